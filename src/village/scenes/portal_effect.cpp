#include "village/scenes/portal_effect.h"

#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"

int TPortalEffect::Update(float) {
    if (gTime > StartTime + 3000 && gWidgetManager) gWidgetManager->RemoveWidget(shared_from_this());
    return 0;
}

std::shared_ptr<TPortalEffect> TPortalEffect::Create() {
    LogWrite("The portal scene starts (stand-in: nothing is shown)", LOG_MESSAGE, "village");
    auto scene = std::make_shared<TPortalEffect>();
    scene->MouseSensetive = 0;
    scene->StartTime = gTime;
    scene->Resize(0, 0, 800, 600);
    if (gWidgetManager) gWidgetManager->AddWidget(scene);
    return scene;
}
