/*
 * Shows the credits as a full-screen widget driven by two clocks: dt moves the text, the hint and
 * the fade, while gTime times the change of background. ShowCredits registers the widget before
 * starting its music and opening fade. Any key or mouse click leads to StartHiding, which asks the
 * screen director for the main menu and leaves a callback that closes the credits. Until that
 * callback runs, Update and Draw go on as before.
 */
#include "frontend/credits/credits.h"

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/text_box.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/language.h"
#include "shell/visuals/fade_ends.h"
#include "shell/visuals/visuals.h"

namespace {

constexpr int kTextHint = 19;  // "press any key" under the credits
constexpr int kBackPeriod = 20000;
constexpr float kTextStartY = 500;

}  // namespace

int TCredits::AddedToManager() {
    if (gResManager) {
        Backs[0] = gResManager->GetImage("IMAGE_CREDITS_BACK_01");
        Backs[1] = gResManager->GetImage("IMAGE_CREDITS_BACK_02");
        Text = gResManager->GetImage("IMAGE_CREDITS_TEXT");
    }
    Back = Backs[1];
    // Showing starts with the second background, so the first change brings up Backs[0].
    y = kTextStartY;
    // The first background keeps its full turn, however long the game ran.
    ChangeTime = gTime;
    return 0;
}

int TCredits::RemovedFromManager() {
    Backs[0] = Backs[1] = Back = Text = nullptr;
    return 0;
}

int TCredits::StartShow() {
    PlayMusic("MUSIC_CREDITS", 1);
    if (gFade) gFade->InitOut(1.0f, -0.02f, 1.0f);
    return 0;
}

int TCredits::StartHiding() {
    PlayMusic("MUSIC_MENU", 1);
    // The callback holds only a weak pointer, so a request still pending does not keep the widget
    // alive and does nothing if the widget has already gone.
    std::weak_ptr<TWidget> self = weak_from_this();
    RequestScreen(kScreenMainMenu, kScreenNone, {0.04f}, [self] {
        if (auto credits = std::dynamic_pointer_cast<TCredits>(self.lock())) credits->Close();
    });
    hiding = 1;
    return 0;
}

int TCredits::DePress(int) { return StartHiding(); }

int TCredits::Close() {
    // StartHiding can run several times and leave several callbacks, so only the first Close may
    // remove the widget.
    if (closed_) return 0;
    closed_ = true;
    TWidgetPtr self = shared_from_this();
    if (gWidgetManager) gWidgetManager->RemoveWidget(self);
    return 0;
}

int TCredits::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    UpdateMusic(dt);
    // A held key starts the fade again every frame: the credits close once
    // it is let go. The keyboard alone counts here; clicks come as hits.
    if (AnyKeyDown()) StartHiding();
    if (gMouse && (gMouse->Bt1Hit || gMouse->Bt2Hit)) StartHiding();
    if (gFade) gFade->Update(dt);
    y += dy * dt;
    // The text starts over once its lower edge has passed y 0. A picture 1000 high travels from
    // 500 to -1000, which at 0.4 per unit of dt takes 3750 units.
    if (Text && y < -static_cast<float>(Text->height)) y = kTextStartY;
    // The hint pulses between 0 and 1: at 0.02 per unit of dt it takes 50 units to rise and 50 to
    // fall. Clamping at each end keeps a long frame from pushing alpha out of range.
    if (alpha_state == 0) {
        alpha += alpha_speed * dt;
        if (alpha > 1) {
            alpha = 1;
            alpha_state = 1;
        }
    } else {
        alpha -= alpha_speed * dt;
        if (alpha < 0) {
            alpha = 0;
            alpha_state = 0;
        }
    }
    if (gTime - ChangeTime > kBackPeriod) {
        ChangeTime = gTime;
        Back = Back == Backs[1] ? Backs[0] : Backs[1];
    }
    return 0;
}

int TCredits::Draw() {
    PushGraphicsState();
    SetViewport(0, 50, 800, 500);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    if (Back) DrawImage(Back, static_cast<float>(400 - Back->width / 2), static_cast<float>(300 - Back->height / 2));
    if (Text) DrawImage(Text, static_cast<float>(400 - Text->width / 2), y);
    SetViewport(0, 550, 800, 50);
    if (gFontHi) {
        SetBMFont(gFontHi);
        SetAlpha(alpha);
        const std::string& hint = gStringText[kTextHint];
        DrawTextBox(400 - BMTextWidth(hint) / 2, 560, hint, 500, 0, 1);
    }
    SetAlpha(1);
    // The full viewport has to be back before the fade is drawn, or the fade would be confined to
    // the hint's strip.
    SetViewport(0, 0, 800, 600);
    if (gFade) gFade->Draw();
    PopGraphicsState();
    return 0;
}

int ShowCredits() {
    auto credits = std::make_shared<TCredits>();
    if (gWidgetManager) gWidgetManager->AddWidget(credits);
    credits->Resize(0, 0, 800, 600);
    credits->StartShow();
    return 0;
}
