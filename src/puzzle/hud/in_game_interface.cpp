/*
 * Loads, animates and draws the frame around the playfield through a per-frame Update and a Draw
 * that takes one layer per call. Load has to come first, since it creates the animations and the
 * seesaw that the other methods work on. Update reads the claw's speed from gPlayer and turns it
 * into wheel angles, frame steps and Start or Stop calls on the seesaw, then moves the seesaw, the
 * critical line, the clouds and the clock's light on. Draw keeps no timing of its own and shows
 * the state the last Update left.
 */
#include "puzzle/hud/in_game_interface.h"

#include <climits>
#include <cmath>

#include "framework/core/color.h"
#include "framework/core/main_loop.h"
#include "framework/effects/poly_anim.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/backdrop.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/shell_hooks.h"
#include "shell/village_type.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/light.h"

TInGameInterfacePtr gInGameInterface;

namespace {

constexpr float kStill = 0.00001f;  // claw speeds below this count as standing
constexpr int kClockX = 91, kClockY = 216;

// ms per frame for a claw speed: base / |v|, at least `least`; a speed so
// small that the quotient leaves int's range waits as long as int allows.
int FrameTime(float base, float v, int least) {
    float t = base / std::fabs(v);
    int ms = t >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(t);
    return ms < least ? least : ms;
}

// Steps an animation's frame by `by`, wrapping both ways.
void StepFrame(TAnimImage& anim, int by) {
    if (anim.Frames <= 0) return;
    anim.Frame += by;
    // An overshoot lands on the first or last frame without carrying a remainder, which is exact
    // for the steps of 1 and -1 used here.
    if (anim.Frame >= anim.Frames) anim.Frame = 0;
    else if (anim.Frame < 0) anim.Frame = anim.Frames - 1;
}

float PlayerSpeed() { return gPlayer ? gPlayer->speed : 0; }

// A part of the rope machine over its night-coloured shadow.
void DrawShadowed(const TImagePtr& img, float sx, float sy, float x, float y, int frame = 0) {
    // A rotation set by the caller turns the shadow and the part alike. Colour and alpha are back
    // at opaque white on return, which the plain DrawImage of the body between the two wheels
    // relies on.
    SetColor(gColorNight->r, gColorNight->g, gColorNight->b);
    SetAlpha(0.4f);
    DrawImage(img, sx, sy, frame);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawImage(img, x, y, frame);
}

}  // namespace

const char* TInGameInterface::BackgroundId(int level) {
    // Tested from the highest limit down, so the first match decides: level 46 fails 66 and 47 and
    // takes the row for 32. TLevel::SetLevel fills Back from LevelBackgroundId, which repeats
    // these limits, so the two have to change together.
    if (level >= 66) return "IMAGE_SNOW_BACK_EVIL";
    if (level >= 47) return "IMAGE_SNOW_BACK2";
    if (level >= 32) return "IMAGE_SNOW_BACK";
    if (level >= 21) return "IMAGE_BACK_EVIL";
    return "IMAGE_BACK";
}

int TInGameInterface::SetVillage() {
    // Without a game, level 0 falls through to IMAGE_BACK. A village type other than desert and
    // snow leaves the side panels as they were.
    Back = ResImage(BackgroundId(gGame ? gGame->Level : 0));
    ResetPuzzleScenery();
    const int village = gShellHooks.VillageType();
    if (village == VILLAGE_DESERT) {
        LeftPanel = ResImage("IMAGE_LEFT_PANEL");
        RightPanel = ResImage("IMAGE_RIGHT_PANEL");
    } else if (village == VILLAGE_SNOW) {
        LeftPanel = ResImage("IMAGE_SNOW_LEFT_PANEL");
        RightPanel = ResImage("IMAGE_SNOW_RIGHT_PANEL");
    }
    return 0;
}

int TInGameInterface::Load() {
    ClockShadow = TSectorImage::Create(ResImage("IMAGE_CLOCK_SHADOW"), CreateVector(kClockX, kClockY));
    ClockShadow->SetDrawSector(0, 0);
    SwingTop = std::make_shared<TSwing>();
    SwingX = 45;
    SwingY = 312;
    Gears = TAnimImage::Load2("IMAGE_GEARS", -1);
    GearsX = 42;
    GearsY = 0;
    RightGears = TAnimImage::Load2("IMAGE_RIGHT_GEARS", -1);
    RightGearsX = 760;
    RightGearsY = 0;
    LeftPanel = ResImage("IMAGE_LEFT_PANEL");
    LeftPanelX = 0;
    LeftPanelY = 0;
    RightPanel = ResImage("IMAGE_RIGHT_PANEL");
    RightPanelX = 560;
    RightPanelY = 0;
    RightPanelBack = ResImage("IMAGE_RIGHT_PANEL_BACK");
    LevelScore = ResImage("IMAGE_LEVELSCORE");
    Rope = TAnimImage::Load2("IMAGE_SWING_ROPE", 50);
    Body = ResImage("IMAGE_SWING_BODY");
    Platform = ResImage("IMAGE_SWING_PLATFORM");
    BigWheel = ResImage("IMAGE_SWING_BIG_WHEEL");
    Wheel = ResImage("IMAGE_SWING_WHEEL");
    ClockTime = 0;
    ClockPip = ResImage("IMAGE_CLOCK_PIP");
    ClockArrow = ResImage("IMAGE_CLOCK_ARROW");
    ClockCap = ResImage("IMAGE_CLOCK_CAP");
    Back = ResImage("IMAGE_BACK");
    CloudGenSpeed = 3000;
    // Makes the next Update create the opening set of clouds again.
    CloudInit = 0;
    SwingTop->Init();
    Rope->AnimSpeed = 50;
    if (gRedLine) gRedLine->Init();
    Sky = ResImage("IMAGE_SKY");
    ResetPuzzleScenery();
    TCloud::SetCloudsColor(gColorWhite);
    // Update adds CloudGenSpeed once more before it compares, so the first roll comes about 6000
    // ms after loading and later ones about 3000 ms apart.
    CloudGenTime = gTime + CloudGenSpeed;
    return 0;
}

int TInGameInterface::UpdateSwing(float dt) {
    float v = PlayerSpeed();
    float bw = 0, w = 0;
    if (v != 0) {
        if (Rope) Rope->AnimSpeed = FrameTime(200, v, 50);
        // Degrees per frame at dt 1: a speed of 10 gives 3 for the big wheel and 5 for the small
        // one. The cap of 10 is reached at a speed of about 33 and of 20.
        bw = std::fmin(0.3f * std::fabs(v), 10.0f);
        w = std::fmin(0.5f * std::fabs(v), 10.0f);
    }
    if (std::fabs(v) > kStill) {
        // Called on every moving frame, not just the first: a board that is already rocking
        // ignores the 1.0, but Start still takes the throw strength from the current speed.
        if (SwingTop) SwingTop->Start(1.0f);
        // Both wheels turn the same way, whichever way the claw moves.
        bw_angle = std::fmod(bw_angle + bw * dt, 360.0f);
        w_angle = std::fmod(w_angle + w * dt, 360.0f);
        // Above kStill the frame time is at most about 200 / 0.00001 = 20,000,000 ms, so the
        // INT_MAX that FrameTime can return for slower speeds does not enter this sum.
        if (Rope && gTime >= Rope->UpdTime + Rope->AnimSpeed) {
            Rope->UpdTime = gTime;
            StepFrame(*Rope, 1);
        }
    } else if (std::fabs(v) < kStill) {
        // Asked again on every standing frame, because Stop does nothing until the board lies at
        // an end and both heroes stand.
        if (SwingTop) SwingTop->Stop();
    }
    return 0;
}

int TInGameInterface::UpdateGears() {
    float v = PlayerSpeed();
    if (!Gears) return 0;
    if (v != 0) Gears->AnimSpeed = FrameTime(100, v, 10);
    if (std::fabs(v) > kStill && gTime >= Gears->UpdTime + Gears->AnimSpeed) {
        Gears->UpdTime = gTime;
        // The gears run forward or backward with the claw.
        StepFrame(*Gears, v > 0 ? 1 : -1);
    }
    return 0;
}

int TInGameInterface::Update(float dt) {
    // Runs before SwingTop->Update, so that a Start or Stop takes effect in the same frame and
    // Stop can cancel a landing's push before the board moves on it.
    UpdateSwing(dt);
    UpdateGears();
    if (SwingTop) SwingTop->Update(dt);
    TPolyAnim::UpdateAnim(dt);
    if (gRedLine) gRedLine->Update(dt);
    if (CloudInit == 0) {
        int n = Rand(8, 12);
        // The bound is inclusive, so n + 1 clouds are made.
        for (int i = 0; i <= n; ++i) TCloud::Create(static_cast<float>(Rand(200, 600)), 150, 0, 0);
        CloudInit = 1;
    }
    if (gTime > CloudGenTime + CloudGenSpeed) {
        if (Rand(0, 1) == 1) TCloud::Create(200, 150, 0, 0);
        // Restarts the wait whether or not the roll made a cloud.
        CloudGenTime = gTime;
    }
    if (ClockLight) ClockLight->Update(dt);
    return 0;
}

void TInGameInterface::DrawScenery(const std::function<void()>& over) {
    // Sets blend, tint and scale itself, so that what an earlier drawing left does not carry over
    // into the scenery.
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetScale(1, 1);
    DrawPuzzleScenery(Sky, Back, over);
}

int TInGameInterface::Draw(int layer) {
    switch (layer) {
    case -2:
        DrawScenery([] {});
        break;
    case -1:
        DrawImage(RightPanelBack, static_cast<float>(RightPanelX + 40), static_cast<float>(RightPanelY));
        break;
    case 0:
        DrawImage(LeftPanel, static_cast<float>(LeftPanelX), static_cast<float>(LeftPanelY));
        DrawImage(LevelScore, static_cast<float>(LeftPanelX + 25), static_cast<float>(LeftPanelY + 91));
        break;
    case 1:
        DrawRopeMachine();
        break;
    case 2:
        DrawImage(RightPanel, static_cast<float>(RightPanelX), static_cast<float>(RightPanelY));
        if (SwingTop) SwingTop->Draw();
        DrawImage(Platform, 0, 520);
        DrawImage(gImageTruba, 580, 0);
        // Update steps no frame for the right gears. The modulo maps the left gears' frame into
        // their strip, so frame 7 with 4 frames shows 3, and the test for Frames > 0 keeps it from
        // dividing by zero.
        if (RightGears && Gears && RightGears->Frames > 0)
            DrawImage(RightGears->Image, static_cast<float>(RightGearsX), static_cast<float>(RightGearsY),
                      Gears->Frame % RightGears->Frames);
        DrawClock();
        SetBMFont(gFontHelp);
        break;
    case 3:
        DrawImage(gImageProgressbarHolders, static_cast<float>(RightPanelX + 103), static_cast<float>(RightPanelY + 329));
        // The stone goes between two animation layers: it covers layer 2 and is covered by layer
        // 3.
        TPolyAnim::DrawAnim(2);
        DrawImage(gImageStone, 685, 553);
        TPolyAnim::DrawAnim(3);
        if (gRedLine) gRedLine->Draw();
        break;
    default:
        break;
    }
    return 0;
}

void TInGameInterface::DrawRopeMachine() {
    SetColor(255, 255, 255);
    SetAlpha(1);
    if (Gears) DrawImage(Gears->Image, static_cast<float>(GearsX), static_cast<float>(GearsY), Gears->Frame);
    float sx = static_cast<float>(SwingX), sy = static_cast<float>(SwingY);
    if (Rope) DrawShadowed(Rope->Image, sx + 5, sy + 1, sx, sy, Rope->Frame);
    // Rotation stays in force until it is set again, so it goes back to 0 before the body, which
    // would otherwise turn with the wheel.
    SetRotation(bw_angle);
    DrawShadowed(BigWheel, sx + 54, sy + 145, sx + 49, sy + 140);
    SetRotation(0);
    DrawImage(Body, sx - 3, sy + 125);
    SetRotation(w_angle);
    DrawShadowed(Wheel, sx + 52, sy + 10, sx + 48, sy + 7);
    SetRotation(0);
}

void TInGameInterface::DrawClock() {
    if (gGame && gGame->GameMode == TGame::RELAXED) {
        DrawImage(ClockCap, kClockX, kClockY);
        return;
    }
    if (ClockShadow) ClockShadow->Draw();
    if (ClockLight) ClockLight->Draw(0.45f);
    // The hand takes its angle from the shadow's sector, so the two agree on the elapsed time;
    // without a shadow it stays at 0.
    SetRotation(ClockShadow ? ClockShadow->angle : 0);
    DrawImage(ClockArrow, kClockX, kClockY);
    SetRotation(0);
    DrawImage(ClockPip, kClockX, kClockY);
}

void ResetInGameInterfaceGlobals() {
    gInGameInterface = nullptr;
    ResetPuzzleScenery();
}
