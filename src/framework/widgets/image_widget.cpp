/*
 * Draws a still image or a frame animation at the widget's origin, and builds such widgets already
 * sized to their content.
 */
#include "framework/widgets/image_widget.h"

#include "framework/core/graphics_state.h"
#include "framework/widgets/widget_manager.h"

int TImageWidget::Draw() {
    // The push and pop keep this widget's Blend from carrying over to whatever is drawn next.
    PushGraphicsState();
    SetBlend(Blend);
    DrawImage(Image, 0, 0, 0);
    PopGraphicsState();
    return 0;
}

int TAnimImageWidget::Update(float dt) {
    if (Anim) Anim->Update();
    return 0;
}

int TAnimImageWidget::Draw() {
    if (Anim) Anim->Draw(0, 0);
    return 0;
}

TImageWidgetPtr CreateImageWidget(const TImagePtr& image, int x, int y, int add) {
    auto w = std::make_shared<TImageWidget>();
    w->Image = image;
    w->Resize(x, y, ImageWidth(image), ImageHeight(image));
    if (add == 1 && gWidgetManager) gWidgetManager->AddWidget(w);
    return w;
}

TAnimImageWidgetPtr CreateAnimImageWidget(const TAnimImagePtr& anim, int x, int y, int add) {
    auto w = std::make_shared<TAnimImageWidget>();
    w->Anim = anim;
    // A null animation gives a widget of size 0 x 0, which Update and Draw then pass over.
    w->Resize(x, y, anim ? anim->FrameWidth : 0, anim ? anim->FrameHeight : 0);
    if (add == 1 && gWidgetManager) gWidgetManager->AddWidget(w);
    return w;
}
