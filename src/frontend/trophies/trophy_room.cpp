/*
 * Runs the trophy room's screen: a frame slides in from the left with the trophies on it, the
 * hovered trophy shows its text and a large circling picture, and Back slides the frame out before
 * the village is asked for. SetHided handles both entering, through SetUpScreen, and leaving,
 * through LeaveScreen; AddedToManager has to come first, as it makes the frame, button and help
 * text they use. Each Update refreshes the hover from the shapes of the last Draw, then moves the
 * fades and the circle. The day's colours and the stars come from gVillage when there is one.
 */
#include "frontend/trophies/trophy_room.h"

#include <cmath>

#include "framework/core/color.h"
#include "framework/core/geometry.h"
#include "framework/core/main_loop.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "platform/random.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/village_type.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/visuals.h"
#include "village/buildings/build_dialog.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/tutorial.h"

std::shared_ptr<TTrophyRoom> gTrophyRoom;
namespace {
// Registers the screen during static initialisation. The function reads gTrophyRoom when called,
// so it returns whichever room is current, or null after a reset.
[[maybe_unused]] const bool kTrophyRoomBound = (BindScreen(kScreenTrophyRoom, [] { return TWidgetPtr(gTrophyRoom); }), true);
}  // namespace

namespace {

constexpr float kHoverFade = 0.05f;  // per frame: about 20 frames in or out

int FrameWidth(const TImageWidgetPtr& frame) { return frame && frame->Image ? frame->Image->width : 0; }

}  // namespace

std::shared_ptr<TWidgetUpdater> TTrophyRoom::FrameSlide() {
    auto u = TWidgetUpdater::Create(Frame, 0);
    u->x = 1;
    u->pos0 = 0;
    // One frame width to the left of 0 puts the frame just outside the screen; without a picture
    // the width is 0 and the slide goes nowhere.
    u->pos1 = static_cast<float>(-FrameWidth(Frame));
    u->accel0 = 0.5f;
    u->accel1 = 1.0f;
    u->Dir = 1;
    return u;
}

int TTrophyRoom::AddedToManager() {
    Form = ResImage("IMAGE_GUI_TROPHY_ROOM");
    Frame = CreateImageWidget(ResImage("IMAGE_GUI_TROPHY_FRAME"), 0, 0, 1);
    Frame->SetPosition(-FrameWidth(Frame), 0);
    Sky = ResImage("IMAGE_SKY");
    TCloud::SetCloudsColor(gColorWhite);
    Back = CreateButton(0, 0, nullptr, "", Back_ID, shared_from_this(), 0, 0);
    if (gResManager) Back->SetAnim(TAnimImage::Load2("IMAGE_GUI_BUTTON_BACK", -1));
    // The room owns its sparkle and steps it itself, once a frame; the
    // village's clearing of effects cannot take it away.
    Effect = std::make_shared<TBlink>();
    Effect->Init(600, 310);
    HelpText = std::make_shared<THelpText>();
    HelpText->MouseSensetive = 0;
    HelpText->shadow = 1;
    if (gWidgetManager) gWidgetManager->AddWidget(HelpText);
    HelpText->Resize(425, 480, 360, 200);
    HelpText->SetText("");
    if (gResManager) HelpText->font = gResManager->GetBMFont("FONT_COMICS");
    // Rebuilds the list from the table, so flags set earlier are lost and only "key" is won; saved
    // flags have to be applied after this.
    TTrophy::LoadTrophies();
    if (gWidgetManager) gWidgetManager->AddWidget(Back);
    // SetUpScreen places the emitter here, before the first Update has computed a point on the
    // circle.
    currentX = startX;
    currentY = startY;
    radius = 5;
    speed = 2;
    return 0;
}

int TTrophyRoom::RemovedFromManager() {
    if (gWidgetManager) {
        if (Back) gWidgetManager->RemoveWidget(Back);
        if (Frame) gWidgetManager->RemoveWidget(Frame);
        if (HelpText) gWidgetManager->RemoveWidget(HelpText);
    }
    return 0;
}

int TTrophyRoom::Resize(int x, int y, int w, int h) {
    TWidget::Resize(x, y, w, h);
    // Holds only until the next Update while an Updater exists, since that places the button from
    // the frame.
    if (Back) Back->SetPosition(x + Back_x, y + Back_y);
    return 0;
}

int TTrophyRoom::DePress(int id) {
    // Only starts the slide; Update asks for the village once the slide is over.
    if (id == Back_ID) StartHiding();
    return 0;
}

int TTrophyRoom::MouseDown(int button) {
    if (button == 1) IsDown = 1;
    return 0;
}

int TTrophyRoom::MouseUp(int) {
    IsDown = 0;
    return 0;
}

int TTrophyRoom::SetHided(int hidden) {
    // A non-zero answer ends the call before the button, the slide or the emitter is touched.
    if (QueueScreenChange(shared_from_this(), hidden)) return 0;
    if (Back) Back->SetHided(hidden);
    TWidget::SetHided(hidden);
    return hidden ? LeaveScreen() : SetUpScreen();
}

int TTrophyRoom::SetUpScreen() {
    StartShow();
    TEffectPtr effect = gResManager ? gResManager->GetEffect("EFFECT_TROPHY_01") : nullptr;
    if (!effect) LogWrite("Trophy room effect missing: EFFECT_TROPHY_01", LOG_WARNING, "trophies");
    Emitter = effect ? TEmitter::Create(currentX, currentY, effect, 0) : nullptr;
    // Pushes the first new cloud back by a further 3000 on top of CloudGenSpeed, as the sky is
    // filled just below.
    CloudGenTime = gTime + 3000;
    const int n = Rand(10, 14);
    // The loop includes n, so a draw of 10 makes 11 clouds. They are spread across the width at
    // once, while later ones start at -150.
    for (int i = 0; i <= n; ++i) TCloud::Create(static_cast<float>(Rand(-150, 800)), 0, 0, 0);
    // Other village types leave TrophyBack as it was.
    if (gVillageType == VILLAGE_DESERT) TrophyBack = ResImage("IMAGE_GUI_TROPHY_BACK_01");
    else if (gVillageType == VILLAGE_SNOW) TrophyBack = ResImage("IMAGE_GUI_TROPHY_BACK_02");
    return 0;
}

int TTrophyRoom::LeaveScreen() {
    if (Emitter) Emitter->Death = 1;
    return 0;
}

int TTrophyRoom::StartShow() {
    if (gFade) gFade->InitOut(1, -0.03f, 1);
    Updater = FrameSlide();
    Updater->StartShow(4, 0.8f, 0.12f);
    if (gTutorial && gTutorial->id == TUTORIAL_TROPHY) gTutorial->StartHiding();
    return 0;
}

int TTrophyRoom::StartHiding() {
    if (gFade) gFade->Init(0, 0.03f, 1);
    Updater = FrameSlide();
    Updater->StartHiding();
    return 0;
}

// Acts on a change only in the call where the two pointers differ, so TTrophy::Update must run
// exactly once before each call. Coming from no trophy, the picture fades in from 0, even if the
// last one was still fading out.
void TTrophyRoom::UpdateHover(float dt) {
    if (gHoveredTrophy != gPrevHoveredTrophy) {
        if (gHoveredTrophy) {
            hover_alpha = 0;
            if (Effect) Effect->state = 0;
            if (gPrevHoveredTrophy) {
                hover_alpha = 1;  // straight from one trophy to another: no fade
            } else if (Effect) {
                Effect->state = 2;
            }
            hover_state = 1;
            Hovered = gHoveredTrophy;
        } else {
            // Hovered keeps the trophy just left, so Draw still has a picture to fade out.
            hover_state = 2;
            if (Effect) Effect->state = 1;
        }
    }
    if (hover_state == 1) hover_alpha = std::fmin(1.0f, hover_alpha + kHoverFade * dt);
    if (hover_state == 2) hover_alpha = std::fmax(0.0f, hover_alpha - kHoverFade * dt);
}

int TTrophyRoom::Update(float dt) {
    auto keep = shared_from_this();
    if (Updater) {
        Updater->Update(dt);
        if (Back && Frame) Back->SetPosition(static_cast<int>(Frame->_x) + Back_x, static_cast<int>(Frame->_y) + Back_y);
        if (Updater->IsHiding() && Updater->IsDeath()) {
            // Dropped first, so the village is requested once and not again on the next frame.
            Updater = nullptr;
            if (gFade) gFade->Init(1, -0.03f, 1);
            RequestScreen(kScreenVillage, kScreenTrophyRoom);
        }
    }
    if (Effect) Effect->Update(dt);
    TTrophy::Update(dt);
    if (gTime > CloudGenTime + CloudGenSpeed) {
        if (Rand(0, 1) == 1) TCloud::Create(-150, 0, 0, 0);
        // The wait starts over whether or not a cloud was made, so each interval gives one even
        // chance.
        CloudGenTime = gTime;
    }
    if (HelpText) HelpText->SetText(gHoveredTrophy ? gHoveredTrophy->Info : " ");
    if (Emitter) Emitter->Pause = gHoveredTrophy ? 0 : 1;
    UpdateHover(dt);
    // Angle 0 is the top of the circle and 90 its right side, because the screen's y grows
    // downwards: with radius 5 these are (startX, startY - 5) and (startX + 5, startY).
    currentX = startX + radius * std::sin(angle * kDegToRad);
    currentY = startY - radius * std::cos(angle * kDegToRad);
    angle += clockwise ? speed * dt : -speed * dt;
    // Any overshoot is dropped rather than carried over: 359 + 2 = 361 becomes 0, not 1.
    if (angle >= 360) angle = 0;
    else if (angle < 0) angle = 360;
    if (Emitter) Emitter->Update(dt);
    // The village, out of sight, still runs its frame and with it the
    // effects (clouds, the fade); the room steps them only when it does not,
    // so nothing moves at twice its speed.
    if (!gVillage || !gVillage->Enable) TVisuals::UpdateVisuals(dt);
    return 0;
}

int TTrophyRoom::DrawStep() {
    // Carries the village's day on from the room, whose Draw takes its colours from it.
    if (TVillageMode* v = gVillage.get(); v && v->DayColor && v->State.VillageColor) v->AdvanceDay();
    return 0;
}

// Paints from back to front: sky, stars, clouds, the view behind the room, the room itself, then
// trophies and the hovered picture, with the fade last so that it covers them all. Colour, alpha,
// scale and blend are shared state, so each step sets or restores what the next one relies on.
int TTrophyRoom::Draw() {
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    TVillageMode* v = gVillage.get();
    if (v && v->DayColor) v->DayColor->Set();
    if (Sky) TileImage(Sky, 0, -200);
    if (v) {
        const float stars = v->StarsAlpha();
        if (stars >= 0 && v->Night_Sky) {
            SetBlend(LIGHTBLEND);
            SetAlpha(stars);
            TileImage(v->Night_Sky, 0, 0);
        }
        SetAlpha(1);
        SetBlend(ALPHABLEND);
        TCloud::SetCloudsColor(v->State.VillageColor);
    }
    TCloud::DrawClouds(0);
    if (v && v->State.VillageColor) v->State.VillageColor->Set();
    DrawImage(TrophyBack, 440, 189);
    if (v && v->DayColor) {
        const TColor& d = *v->DayColor;
        // Red is replaced by the mean of the three channels, which softens a strongly red day
        // colour: (200, 100, 60) becomes (120, 100, 60).
        SetColor((d.r + d.g + d.b) / 3, d.g, d.b);
    } else {
        SetColor(255, 255, 255);
    }
    DrawImage(Form, 0, 0);
    SetColor(255, 255, 255);
    if (Emitter) Emitter->Draw(1);
    // The frame's x shifts both the pictures and their collision shapes, so trophies slide and can
    // be hovered with the frame: at -50 the key, placed at 122, is drawn at 72.
    TTrophy::Draw(Frame ? Frame->_x : 0);
    SetColor(255, 255, 255);
    if (Effect) Effect->Draw();
    if (Hovered && Hovered->Image) {
        SetAlpha(hover_alpha);
        SetScale(1.5f, 1.5f);
        DrawImage(Hovered->Image, currentX, currentY);
        SetAlpha(1);
        SetScale(1, 1);
    }
    if (gFade) gFade->Draw();
    return 0;
}

void ResetTrophyRoomGlobals() { gTrophyRoom = nullptr; }
