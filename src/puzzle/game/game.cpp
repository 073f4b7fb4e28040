/*
 * Runs one puzzle level from loading to hand-over. Start loads the level and holds it in an
 * opening pause; Update then moves the field and lets TimeCheck, FadeCheck and CompleteCheck judge
 * the result; LevelComplete settles the time and asks for the next level. The stage reached is
 * kept in separate flags: PauseState for the opening, Over for a loss, Complete for a reached
 * goal, LevelCompleted once the closing fade is black. Clear has to run between two levels,
 * because Start leaves flags such as Over, DialogEnd and PausedTime as it finds them.
 */
#include "puzzle/game/game.h"

#include <cmath>
#include <string>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/core/screen_size.h"
#include "framework/effects/particles.h"
#include "framework/effects/poly_anim.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "platform/system.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "puzzle/blocks/block.h"
#include "puzzle/effects/flying_letters.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/game/level_rules.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/level/level.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/player.h"
#include "puzzle/world/ray.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/world.h"
#include "shell/app/startup.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/game_dialog.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/options.h"
#include "shell/dialogs/story_dialog.h"
#include "shell/shell_hooks.h"
#include "shell/text/language.h"
#include "shell/visuals/chain_lights.h"
#include "shell/visuals/count.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/fade_ends.h"
#include "shell/visuals/light.h"
#include "shell/visuals/visuals.h"

std::shared_ptr<TGame> gGame;
namespace {
// The binding happens during static initialisation, and the comma expression only gives the
// constant a value. The lambda reads gGame when it is called, so a game created later, or created
// again after ResetGameGlobals, is found without binding anew.
[[maybe_unused]] const bool kGameBound = (BindScreen(kScreenGame, [] { return TWidgetPtr(gGame); }), true);
}  // namespace

namespace {

// Entries of the interface texts.
constexpr int kTextOutOfTime = 3;
constexpr int kTextLevelDone = 4;
constexpr int kTextRoundDone = 5;
constexpr int kTextStage = 6;
constexpr int kTextRound = 7;
constexpr int kTextGo = 8;
constexpr int kTextLeave = 55;
constexpr int kTextLeaveUndo = 59;  // the same, when the stage has bought buildings since its save

// The confirmation boxes of the in-game menu; their answers arrive as the
// button's id times the box's id.
constexpr int kBoxMainMenu = 1;
constexpr int kBoxIsland = 2;
// A box id of 1 leaves the button ids as they are and 2 doubles them. All four answers are case
// labels next to the menu's button ids in DePress, so any new box id must keep every product
// distinct.
constexpr int kMainMenuYes = TMessageBox::Button_1_ID * kBoxMainMenu;
constexpr int kMainMenuNo = TMessageBox::Button_2_ID * kBoxMainMenu;
constexpr int kIslandYes = TMessageBox::Button_1_ID * kBoxIsland;
constexpr int kIslandNo = TMessageBox::Button_2_ID * kBoxIsland;

// Leaving a level goes back to the stage's save: the question says so when
// that undoes buildings bought since.
std::string LeaveQuestion() { return LeaveStageQuestion(kTextLeave, kTextLeaveUndo); }

constexpr int kLastLevel = 67;      // its completion plays the finale
constexpr int kOpeningLine = 1800;  // ms the critical line takes to draw itself
constexpr int kTitleX = 380;        // titles are centred on this x

// Titles fly in letter by letter in "FONT_02", centred on kTitleX.
void FlyTitle(const std::string& text, int y, int hang, int explode, int wait) {
    // BMTextWidth takes no font and measures with the current one, so the title font is set just
    // for the measurement and the caller's font is put back. A title 200 wide starts at x 280;
    // without a font the width counts as 0 and the text starts at 380 itself.
    TBMFontPtr font = gResManager ? gResManager->GetBMFont("FONT_02") : nullptr;
    TBMFontPtr old = gCurrentBMFont;
    SetBMFont(font);
    const int width = font ? BMTextWidth(text) : 0;
    SetBMFont(old);
    TFlyingChar::CreateFlyingText(text, kTitleX - width / 2, y, hang, 0.02f, font, explode, wait, 1);
}

// The lamp colour of a box kind as the aim shows it; brown and the bonus
// kinds keep the aim's own grey.
void AimColour(int kind) {
    switch (kind) {
    case TBlock::RED: SetColor(200, 0, 0); break;
    case TBlock::GREEN: SetColor(0, 200, 0); break;
    case TBlock::BLUE: SetColor(80, 80, 255); break;
    case TBlock::ORANGE: SetColor(200, 200, 0); break;
    case TBlock::SKY: SetColor(0, 253, 252); break;
    case TBlock::PARAZITE: SetColor(90, 90, 60); break;
    case TBlock::PURPLE: SetColor(200, 0, 200); break;
    default: break;
    }
}

// The bubbles of the thermometer start again from nothing.
void ResetThermometerBubbles() {
    if (!gThermometer || !gThermometer->Effect) return;
    if (TEffectPtr fx = gThermometer->Effect->Config) {
        fx->Lifetime[0] = 0;
        fx->Lifetime[1] = 0;
    }
    gThermometer->Effect->Particles.Clear();
}

// The moving floor, if the level has one, stops for good.
void StopFloor() {
    if (!gWorld || !gWorld->MovingFloor) return;
    gWorld->MovingFloor->dy = 0;
    gWorld->MovingFloor->_dy = 0;
}

// The coin counter shows the player's coins at once, without rolling.
void ShowMoneyNow() {
    if (!gGameInterface || !gGameInterface->Money || !gPlayer) return;
    // Target and shown amount are set to the same value, which leaves the counter no difference to
    // roll through.
    gGameInterface->Money->TargetAmmount = gPlayer->money;
    gGameInterface->Money->Ammount = gPlayer->money;
}

TGameProgress* ProfileData() { return gPuzzleHooks.Progress(); }

}  // namespace

// ---- the round ---------------------------------------------------------

int TGame::Start() {
    FlushInput();
    if (Alarm) Alarm->Remove();
    Alarm = TAlarm::Create(1, 0.01f);
    gPlayer->enabled = 1;
    music = 0;
    if (gThermometer && gThermometer->Effect) {
        gThermometer->CurValue = 0;
        ResetThermometerBubbles();
    }
    Complete = 0;
    Played = 0;
    TimeFreeze = 0;  // a freeze of an earlier level holds no clock of this one
    gFade->set = 0;
    TBrick::Clear();

    // A failed load returns before the clock, the fade-in and the opening pause are set up, so
    // callers must treat -1 as a level that never began.
    if (!gLevel->Load(Level)) {
        // Played, it would be an empty field that counts as won at once.
        Notify("Level " + std::to_string(Level) + " cannot be played: its level pack is missing or damaged.");
        LeaveToMainMenu();
        return -1;
    }
    LevelLengthTime = gLevel->time;
    // Without a profile the limit stays as loaded. A limit of 60000 ms with a skill of 0.5 gives a
    // factor of 1.25 * 0.5 - 1 = -0.375, half of which is taken off: 48750 ms. A skill of 0, as
    // before the first completed level, changes nothing.
    if (const TGameProgress* data = ProfileData()) LevelLengthTime = AdjustLevelTime(LevelLengthTime, data->Skill);
    if (LevelLengthTime <= 0)
        LogWrite("level " + std::to_string(Level) + " has no time limit: it runs without a clock", LOG_WARNING,
                 "ingame");

    TChainLights::Stop();
    gBossTwitchTime = gTime;
    gPlayer->enabled = 1;
    TimeWarning20 = 0;
    TimeWarning10 = 0;
    gInGameInterface->CloudInit = 0;
    started = 1;
    PlayTime = gTime;
    if (gInGameInterface->ClockShadow) gInGameInterface->ClockShadow->SetDrawSector(0, 0);

    // The pause starts at the same gTime as PlayTime, so the whole opening is later booked as
    // paused time and costs the player nothing. PauseState is what makes Pause(0) do nothing until
    // the opening is over; it must be cleared before the call that really starts play.
    Pause(1);
    PauseState = 1;
    Dialog = nullptr;
    if (!CustomLevel) {
        // An id of 0 means the round has no talk, and the titles start at once. Stage 1 round 1
        // finds dialog 1004 with a delay of 1500, while stage 3 round 1 finds none.
        const TRoundDialog d = StartDialogFor(Stage, Round, GameMode);
        if (d.id) Dialog = TDialogGame::Create(d.id, d.delay, d.state);
    }
    if (!Dialog) {
        StartText();
        // This has to follow Pause(1) above, which switches hovering off.
        gPlayer->enable_hover = 1;
    }
    gPlayer->Init();
    return 0;
}

int TGame::StartText() {
    const std::string go = gStringText[kTextGo];
    if (CustomLevel) {
        FlyTitle(gStringText[kTextStage] + " " + std::to_string(Level), 230, 800, 0, 200);
    } else {
        FlyTitle(gStringText[kTextStage] + " " + std::to_string(Stage), 230, 1000, 0, 200);
        FlyTitle(gStringText[kTextRound] + " " + std::to_string(Round), 265, 1000, 0, 200);
    }
    FlyTitle(go, 230, 400, 1, 2000);
    gRedLine->Start(kOpeningLine);
    return 0;
}

int TGame::EndText() {
    // Round is still the one just played, since LevelComplete raises it only later. A custom level
    // has no second round to come, so it gets the level text even when Round is 1.
    const bool firstRound = Round == 1 && !CustomLevel;
    FlyTitle(gStringText[firstRound ? kTextRoundDone : kTextLevelDone], 230, 1200, 0, 0);
    return 0;
}

int TGame::Update(float dt) {
    UpdateMusic(dt);
    TVisuals::UpdateVisuals(dt);

    TBlock::UpdateBlocks(dt);
    TBrick::UpdateBricks(dt);
    gPlayer->Update(dt);
    gInGameInterface->Update(dt);
    gWorld->Update(dt);

    // The checks come after all movement, so they judge the field as this frame leaves it. Update
    // itself does not stop for a pause; the checks test Paused where they need to, which lets
    // FadeCheck run the fade-in during the opening.
    TimeCheck();
    FadeCheck();
    CompleteCheck();

    if (!Paused && !music) {
        // Both waits are measured from PlayTime with pauses included, so a long opening uses them
        // up. The music flag keeps the track from being started again on each frame.
        const bool talkOver = Dialog && Dialog->Dialog && Dialog->Dialog->Death && gTime > PlayTime + 5000;
        const bool quiet = !Dialog && gTime > PlayTime + 3000;
        if (talkOver || quiet) {
            PlayMusic("MUSIC_GAME", 1);
            music = 1;
        }
    }

    if (KeyHit(KEY_ESCAPE)) {
        ShowGameMenu(shared_from_this());
        gMouse->Show();
        gMouse->Center();
    }
    return 0;
}

int TGame::TimeCheck() {
    if (Paused || GameMode == RELAXED || SkipRound) return 0;
    // A level without a limit has no clock to run out.
    if (LevelLengthTime <= 0) return 0;
    // Time played net of pauses: with PlayTime 10000, PausedTime 3000 and gTime 43000, e is 30000.
    const int e = gTime - (PlayTime + PausedTime);
    // The share of the limit is cut to thousandths and turned into degrees: 30000 of 60000 ms
    // gives 0.5 and 180. Because of the cut, the angle first exceeds 360 at 1.001 of the limit,
    // about 60 ms late for a limit of 60000. The early return above also keeps a zero limit out of
    // this division.
    const float a = std::floor(static_cast<float>(e) / static_cast<float>(LevelLengthTime) * 1000.0f) / 1000.0f * 360.0f;
    // A freeze holds the hand, the loss and the warnings together. The value of e still grows with
    // gTime, so the frozen span counts afterwards unless PlayTime or PausedTime has been moved
    // meanwhile.
    if (TimeFreeze) return 0;
    if (!Complete && gInGameInterface->ClockShadow)
        gInGameInterface->ClockShadow->SetDrawSector(static_cast<int>(a), 0);
    if (a > 360 && !Over && !Complete) {
        LogWrite("Out of time", LOG_MESSAGE, "");
        gPlayer->enabled = 0;
        Over = 1;
        StopSound("SOUND_CLOCK_WARNING");
        Timer = gTime;
        FlyTitle(gStringText[kTextOutOfTime], 260, 1200, 0, 0);
    }
    const int left = LevelLengthTime - e;
    // The division cuts towards zero, so 59999 ms shows as 59, and the slight overrun before the
    // time-out is declared still shows 0 rather than a negative number.
    if (!Complete && !Over) gInGameInterface->ClockTime = left / 1000;
    // The two warnings come at 25000 and 15000 ms left, whatever the numbers in the flag names.
    // Each flag makes its warning happen once per level, and a level shorter than a threshold gets
    // that warning on its first running check.
    if (left <= 25000 && !TimeWarning20 && !Complete) {
        auto light = std::make_shared<TLight>();
        light->Init2(91, 216, TColor::Create(200, 30, 50), 3.0f, 1);
        gInGameInterface->ClockLight = light;
        TimeWarning20 = 1;
    }
    if (left <= 15000 && !TimeWarning10 && !Complete) {
        TimeWarning10 = 1;
        PlaySound("SOUND_CLOCK_WARNING", 0, 0);
    }
    return 0;
}

int TGame::FadeCheck() {
    if (started) {
        // Start clears the fade's set flag, so the first pass begins the fade-in and later passes
        // wait for it to clear. Releasing set again at the end matters, because the fade to black
        // after a loss begins only when it is 0.
        if (!gFade->set) {
            gFade->Init(1, -0.01f, 1);
        } else if (FadeIsClear(*gFade)) {
            started = 0;
            gFade->pause = 1;
            gFade->set = 0;
        }
    }
    if (!Paused && Over && gTime > Timer + 2000) {
        if (!gFade->set) gFade->Init(0, 0.008f, 1);
        else if (FadeIsBlack(*gFade)) gPuzzleHooks.ShowGameOver();
    }
    return 0;
}

// The goal of the clearing types: the trolley emptied with enough creatures
// released, or the wall or the obstacles gone with no counting box left.
static bool ClearingGoalReached() {
    if (gCurrentTrolley && gPlayer->ReleasedCreatures >= gWorld->CreaturesToRelease && gCurrentTrolley->Blocks.IsEmpty())
        return true;
    // While the wall has bricks on its list it alone decides, and obstacles are not looked at.
    if (!gBrickWall.empty()) return gBrickCount == 0 && gBlockReleasedCount == 0;
    // The nest count is otherwise refreshed only by drawing the decorations;
    // an update without a drawing (headless play) must still see the nests
    // as they stand now, neither one already broken nor one never drawn.
    TObstacle::Update();
    // A level with neither bricks nor obstacles passes as soon as no counting box is left, which
    // can be true before the first shot. That is why CompleteCheck also asks for Played.
    return gObstacleCount == 0 && gBlockReleasedCount == 0;
}

int TGame::CompleteCheck() {
    const bool talkDone = Dialog && Dialog->Dialog && Dialog->Dialog->Death;
    // DialogEnd lets the closing title and talk start once per level. It waits for the end of a
    // pause, so nothing flies in behind an open menu.
    if (!Paused && Complete && !DialogEnd) {
        DialogEnd = 1;
        EndText();
        if (!CustomLevel) {
            const TRoundDialog d = EndDialogFor(Stage, Round);
            if (d.id) Dialog = TDialogGame::Create(d.id, d.delay, d.state);
        }
    }
    // Skip leaves the completed level paused, and the closing steps below need it running. The
    // pause is lifted once no talk is open, and only if PauseState allows it.
    if (Complete && Paused && (!Dialog || talkDone)) Pause(0);

    if (!Paused && Complete && gTime > Timer + 400) {
        if (!LevelCompleted) {
            // The talk's state is read anew here, because the block above may just have replaced
            // Dialog with the closing talk.
            const bool ready = (Dialog && Dialog->Dialog && Dialog->Dialog->Death) || (!Dialog && gTime > Timer + 2000);
            const bool stageEnd = TLevel::GetInfo(Level + 1, 0) > Stage || CustomLevel;
            if (ready && stageEnd) {
                // The tally is opened once and kept in CompleteForm. LevelCompleteForm runs first
                // so that the time bonus and the coins are settled when the form is shown.
                if (!CompleteForm) {
                    LevelCompleteForm();
                    CompleteForm = gPuzzleHooks.ShowLevelComplete();
                }
            } else if (!gFade->set && gTime > Timer + 2000) {
                FadeToLevelEnd();
            }
        }
        if (LevelEndFading && !LevelCompleted) ScreenChangeAtBlack();
    }

    if (Paused) return 0;
    switch (GameType) {
    case 1:
    case 10:
    case 100:
    case 4:
        // A level is won by playing it: a field emptied before the player's
        // boxes took part (a level that loaded nothing, a pile flown apart or
        // swept off by a trolley in the opening) does not count as cleared.
        if (!Complete && Played && ClearingGoalReached()) {
            Timer = gTime;
            Finish();
        }
        break;
    case 2:
    case 20:
    case 200:
        if (gPlayer->ReleasedCreatures < 0) gPlayer->ReleasedCreatures = 0;
        // Types 2, 20 and 200 have two goals in a row: once enough creatures are released they
        // become 1, 10 and 100, and the clearing goal above decides from the next update on.
        // Capping the count at the target drops any surplus.
        if (gPlayer->ReleasedCreatures >= gWorld->CreaturesToRelease) {
            gPlayer->ReleasedCreatures = static_cast<float>(gWorld->CreaturesToRelease);
            GameType = GameType == 2 ? 1 : GameType == 20 ? 10 : 100;
            TChainLights::Stop();
        }
        break;
    default: break;
    }
    return 0;
}

// What completing and skipping share: the level counts as complete from now.
void TGame::Finish() {
    Complete = 1;
    StopSound("SOUND_CLOCK_WARNING");
    PlaySound("SOUND_THERMOMETER", 0, 0);
    gFade->set = 0;
    CompleteText = 0;
    gPlayer->enabled = 0;
    // The sum is made in float and cut to a whole number, so 10 plus 2.6 released creatures gives
    // 12.
    OrbicsReleased = static_cast<int>(static_cast<float>(OrbicsReleased) + gPlayer->ReleasedCreatures);
    StopFloor();
}

float TGame::TimeRatio() const { return LevelTimeRatio(gTime - PlayTime - PausedTime, LevelLengthTime); }

int TGame::LevelCompleteForm() {
    // Each round adds half of its time ratio, so two rounds at 0.4 and 0.6 sum to 0.2 + 0.3 = 0.5,
    // their mean. A skipped round discards the sum and counts as the full limit used.
    if (SkipRound) BonusTime = 1.0f;
    else BonusTime += TimeRatio() * 0.5f;
    LevelMoney = gPlayer->money - gPlayer->old_money;
    return 0;
}

void TGame::FadeToLevelEnd() {
    LevelEndFading = 1;
    // The request holds only a weak pointer, so a waiting fade does not keep the game alive, and
    // the callback does nothing if the game has gone by then.
    std::weak_ptr<TWidget> self = weak_from_this();
    RequestScreenChosenAtBlack(kScreenGame, {0.008f, TScreenPhase::kAskersUpdate}, [self] {
        if (auto game = std::dynamic_pointer_cast<TGame>(self.lock())) game->LevelEndBlack();
    });
}

void TGame::LevelEndBlack() {
    LevelEndFading = 0;
    // Set before the hand-over so that CompleteCheck starts no second fade or tally. The next
    // level gets it back as 0 through Clear; on the way to the finale it stays set here.
    LevelCompleted = 1;
    if (Level == kLastLevel) gPuzzleHooks.StartFinale();
    else LevelComplete();
}

int TGame::LevelComplete() {
    // A pause still running must be ended first: only then is its length in PausedTime, which the
    // ratio, the skill and the play time below all subtract.
    Pause(0);
    StopSound("SOUND_CLOCK_WARNING");
    // Taken before PlayTime changes its meaning further down, since TimeRatio needs it as a start
    // time.
    const float r = TimeRatio();
    if (SkipRound) {
        BonusTime = 1.0f;
    } else {
        BonusTime += r * 0.5f;
        if (TGameProgress* data = ProfileData())
            data->Skill = NextSkill(data->Skill, gTime - PlayTime - PausedTime, LevelLengthTime);
    }
    // From here until Clear, PlayTime is a length instead of a start. A start at 10000, 5000
    // paused and gTime 95000 give 80000 ms: TotalTime grows by 80 seconds and the log says 1 min
    // 20 sec.
    PlayTime = gTime - PlayTime - PausedTime;
    if (Level > 0) {
        TotalTime += PlayTime / 1000;
        gTotalPlayTime += PlayTime;
        const std::string what = SkipRound ? "Skipped level " : "Level ";
        LogWrite(what + std::to_string(Stage) + " Round " + std::to_string(Round) + " Time: " +
                     std::to_string(PlayTime / 60000) + " min " + std::to_string((PlayTime / 1000) % 60) + " sec",
                 LOG_MESSAGE, "");
    }
    Timer = gTime;
    Round += 1;
    // Clear must come before NextLevel; run after it, it would wipe the boxes and the world of a
    // level started by that call. It also resets SkipRound, which the lines above still needed.
    Clear();
    TLevel::NextLevel();
    return 0;
}

int TGame::Clear() {
    SkipRound = 0;
    // A custom level is counted on its own, while campaign counters run on through the rounds of a
    // stage until SetUpScreen starts them again.
    if (CustomLevel) StartRoundCounters();
    if (CompleteForm) {
        gWidgetManager->RemoveWidget(CompleteForm);
        CompleteForm = nullptr;
    }
    LevelCompleted = 0;
    LevelEndFading = 0;
    Played = 0;
    PauseTime = 0;
    music = 0;
    DialogEnd = 0;
    PausedTime = 0;
    gTrolleyTimeShift = 0;
    // A level left during its opening (the menu's answers cannot end that
    // pause) must not hand its pause on to the next level's clock.
    Paused = 0;
    PauseState = 0;
    // A time freeze caught by the level's end never reaches its own end, which
    // would clear the flag: without this the clock of every later level stood still.
    TimeFreeze = 0;
    gInGameInterface->ClockLight = nullptr;
    TBlock::ClearBlocks();
    TVisuals::ClearVisuals();
    // A ray still on the claw belongs to the level that gave it: the visuals
    // just went with its beam, and left on the claw it would keep the next
    // level's claw without arcs and hold back its boxes.
    if (gPlayer->Handle && gPlayer->Handle->Ray) {
        // The local copy keeps the ray alive for Remove after the claw has let go of it.
        const TRayPtr ray = gPlayer->Handle->Ray;
        gPlayer->Handle->Ray = nullptr;
        ray->Remove();  // gives the claw its arcs back
    }
    if (gGameInterface) gGameInterface->Emitters.Clear();
    gWorld->Clear();
    if (gThermometer) {
        gThermometer->CurValue = 0;
        ResetThermometerBubbles();
    }
    PlayTime = gTime;
    gPlayer->time = gTime;
    gPlayer->MousePressed = 0;
    gPlayer->Wave = 0;
    gPlayer->WaveCount = 0;
    gPlayer->ReleasedCreatures = 0;
    gPlayer->respawned = 0;
    gPlayer->NextBlockClass = 0;
    gPlayer->CurrentBlockClass = 0;
    Over = 0;
    gRedLine->state = 0;
    TObstacle::Clear();
    return 0;
}

void TGame::StartRoundCounters() {
    gPlayer->old_scores = gPlayer->scores;
    gPlayer->old_money = gPlayer->money;
    Combos = 0;
    MaxCombo = 0;
    BonusTime = 0;
    LevelMoney = 0;
}

int TGame::Restart() {
    music = 0;
    PlayTime = gTime;
    Combos = 0;
    MaxCombo = 0;
    BonusTime = 0;
    LevelMoney = 0;
    gFade->set = 0;
    Round = 1;
    // The coins go back to the mark set by StartRoundCounters. Calling that method here instead
    // would overwrite the mark with the coins of the abandoned attempt.
    gPlayer->money = gPlayer->old_money;
    ShowMoneyNow();
    TLevel::SetLevel(TLevel::PrevLevel());
    Start();
    return 0;
}

int TGame::Skip() {
    if (Alarm) Alarm->off = 1;
    // Skipping pays out the money of the boxes still on the field, before the counter is brought
    // up to date below.
    for (auto l = gBlockList.FirstLink(); l; l = l->NextLink()) gPlayer->AddMoney(l->Value()->Money);
    for (auto l = gVisualsList.FirstLink(); l; l = l->NextLink())
        if (std::dynamic_pointer_cast<TFlyingChar>(l->Value())) gVisualsList.RemoveLink(l);
    ShowMoneyNow();
    SkipRound = 1;
    Timer = gTime;
    started = 1;
    // A loss must be withdrawn, or FadeCheck would go on to the game-over box. With started set
    // and the fade released by Finish, the screen fades in again instead.
    Over = 0;
    Finish();
    Pause(1);
    return 0;
}

// ---- pause -------------------------------------------------------------

int TGame::Pause(int on) {
    // The flag is brought to 0 or 1 because it is compared with Paused next. Pauses are not
    // counted: a second Pause(1) changes nothing, and one Pause(0) ends them all.
    on = on ? 1 : 0;
    if (on == Paused) return 0;
    if (!on && PauseState == 1) return 0;
    gPlayer->enable_hover = 0;
    if (gGameInterface) gGameInterface->Pause(on);
    if (on) {
        Paused = 1;
        PauseTime = gTime;
        gPlayer->speed = 0;
        gPlayer->enabled = 0;
    } else {
        // PauseTime turns from the start of the pause into its length. A pause from 20000 to 23000
        // moves Timer and PausedTime on by 3000, so neither the level clock nor the waits after a
        // loss or a win run down behind a menu.
        PauseTime = gTime - PauseTime;
        gTrolleyTimeShift += PauseTime;
        Timer += PauseTime;
        PausedTime += PauseTime;
        // A level already won or lost keeps the player's control off when the pause ends.
        if (!Complete && !Over) gPlayer->enabled = 1;
        Paused = 0;
        if (CompleteForm) gMouse->Show();
        else gMouse->Hide();
    }
    // The effects are told at both ends of a pause, after Paused and PauseTime have taken their
    // new values.
    TEvilSmoke::GamePause();
    TFreezeEffect::GamePause();
    return 0;
}

// ---- the screen --------------------------------------------------------

int TGame::SetHided(int hided) {
    if (QueueScreenChange(shared_from_this(), hided)) return 0;
    if (gGameInterface) gGameInterface->SetHided(hided);
    TWidget::SetHided(hided);
    // Runs on showing as well as on hiding, and before LeaveScreen, which sets CustomLevel to 0
    // while Clear still reads it.
    Clear();
    return hided ? LeaveScreen() : SetUpScreen();
}

int TGame::SetUpScreen() {
    if (Alarm) Alarm->Remove();
    Alarm = TAlarm::Create(1, 0.01f);
    gMouse->Hide();
    TPolyAnim::ClearPoly();
    TPolyAnim::Load("data/img/levels/desert/polyanim_ingame.xml");
    StartRoundCounters();
    LogWrite("Game Mode", LOG_DIVIDER, "ingame");
    return 0;
}

int TGame::LeaveScreen() {
    if (Dialog) {
        gWidgetManager->RemoveWidget(Dialog);
        Dialog = nullptr;
        // The talk's pointer goes with it, whichever screen follows.
        gShellHooks.TutorialHide();
    }
    gMouse->Show();
    TBlock::ClearBlocks();
    CustomLevel = 0;
    if (Alarm) {
        Alarm->Remove();
        Alarm = nullptr;
    }
    return 0;
}

int TGame::AddedToManager() {
    TBlock::Init();
    gGameInterface = std::make_shared<TGameInterface>();
    gGameInterface->Resize(0, 0, kScreenW, kScreenH);
    gGameInterface->MouseSensetive = 0;
    gWidgetManager->AddWidget(gGameInterface);
    return 0;
}

int TGame::DePress(int id) {
    TWidgetPtr self = shared_from_this();
    switch (id) {
    case TGameMenu::Button_RESUME_ID:
        // Pause(0) returns early during the opening and then leaves the pointer alone, so it is
        // hidden here separately.
        gMouse->Hide();
        Pause(0);
        break;
    case TGameMenu::Button_OPTIONS_ID:
        Pause(1);
        ShowOptions(1);
        break;
    case TGameMenu::Button_TOISLAND_ID:
        ShowMessageBox(kBoxIsland, self, LeaveQuestion(), 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
        break;
    case TGameMenu::Button_HELP_ID: gPuzzleHooks.ShowHelp(); break;
    case TGameMenu::Button_MAINMENU_ID:
        ShowMessageBox(kBoxMainMenu, self, LeaveQuestion(), 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
        break;
    case kMainMenuYes: LeaveToMainMenu(); break;
    case kIslandYes:
        FlushInput();
        Pause(0);
        RequestScreen(kScreenVillage, kScreenGame);
        break;
    case kMainMenuNo:
    case kIslandNo: ShowGameMenu(self); break;
    default: break;
    }
    return 0;
}

void TGame::LeaveToMainMenu() {
    if (CustomLevel) {
        // The saved progress has to be read back before Island is taken from it, or the village
        // would be loaded from what the custom level left behind.
        gPuzzleHooks.ReloadProgress();
        if (const TGameProgress* progress = gPuzzleHooks.Progress()) gPuzzleHooks.LoadVillage(progress->Island);
        CustomLevel = 0;
    }
    gShellHooks.TutorialHide();
    Pause(0);
    RequestScreen(kScreenMainMenu, kScreenGame);
    gShellHooks.SubmitScore();
    FlushInput();
    // Pause(0) above hides the pointer when no tally is open, so showing it has to come later.
    if (gMouse) gMouse->Show();
}

int TGame::Draw() {
    SetViewport(0, 0, kScreenW, kScreenH);
    SetColor(255, 255, 255);
    // The order is back to front: the world, the emitters marked DrawUnder, the aim and the cable,
    // then lights, arcs, boxes and player, with the world's upper part last.
    gWorld->Draw();
    if (gGameInterface)
        for (auto l = gGameInterface->Emitters.FirstLink(); l; l = l->NextLink())
            if (l->Value()->DrawUnder) l->Value()->Draw(1.0f);
    DrawAim();
    SetColor(255, 255, 255);
    if (gPlayer->Handle) gPlayer->Handle->DrawCable();
    TBlock::DrawBlockLights();
    TElectro::DrawElectro();
    TBlock::DrawBlocks();
    gPlayer->Draw();
    gWorld->DrawOver();
    return 0;
}

void TGame::DrawAim() {
    if (!gPlayer->Handle || !gPlayer->Aim) return;
    if (gPlayer->Handle->Ray && gPlayer->Handle->Ray->state == 2) return;
    // Both early returns stand before the push, so push and pop stay paired and the aim's blend,
    // alpha and line width do not reach the drawing that follows.
    PushGraphicsState();
    SetColor(200, 200, 200);
    SetBlend(LIGHTBLEND);
    SetAlpha(0.4f);
    SetLineWidth(3);
    int kind = gPlayer->box ? gPlayer->box->class_ : 0;
    // With no box in hand the aim shows the next kind, or the current one while the next is still
    // 0.
    if (!gPlayer->box) kind = gPlayer->NextBlockClass ? gPlayer->NextBlockClass : gPlayer->CurrentBlockClass;
    AimColour(kind);
    if (const TPhysParticlePtr& c = gPlayer->Handle->Connector)
        DrawImage(gPlayer->Aim, c->x - 23, c->y + 144, 0);
    PopGraphicsState();
}

TRoundState* CurrentRound() { return gGame.get(); }

int CurrentStage() { return gGame ? gGame->Stage : 0; }

bool StageHasUnsavedPurchases() {
    const TGameProgress* progress = gPuzzleHooks.Progress();
    return progress && progress->UnsavedPurchases > 0;
}

std::string LeaveStageQuestion(int plain, int undo) {
    return gStringText[StageHasUnsavedPurchases() ? undo : plain];
}

const TRoundState& RoundState() {
    // Callers get a valid reference even with no game, holding the default values. With a game it
    // points into gGame, so it must not be kept beyond the game's life.
    static const TRoundState kNoRound;
    return gGame ? *gGame : kNoRound;
}

// Only this pointer is dropped. CurrentRound then answers null, CurrentStage 0 and RoundState the
// default round.
void ResetGameGlobals() { gGame = nullptr; }
