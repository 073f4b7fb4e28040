// The game screen's round: pause accounting, the opening that only the
// critical line ends, leaving during the opening, the clock and the time-out
// (none in the Relaxed mode or without a limit), completion by game type,
// the hand-over to the tally or the next level, and retry and skip.
#include <cmath>

#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/game_over/game_over.h"
#include "puzzle/blocks/block.h"
#include "puzzle/effects/removal_effects.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/hud/red_line.h"
#include "puzzle/hud/thermometer.h"
#include "puzzle/level/level.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/player.h"
#include "puzzle/world/ray.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/world.h"
#include "shell/visuals/visuals.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "support/puzzle_harness.h"
#include "support/test_claw.h"
#include "support/game_village.h"

namespace {

class GameScreen : public ::testing::Test {
protected:
    void SetUp() override {
        gInGameInterface = std::make_shared<TInGameInterface>();
        gRedLine = std::make_shared<TRedLine>();
        gThermometer = std::make_shared<TThermometer>();
        game = gGame;
        gWidgetManager->AddWidget(game);  // makes the head-up display beside it
        game->Level = 3;
        game->Stage = 2;
        game->Round = 1;
        game->GameType = 1;
        game->LevelLengthTime = 60000;
        game->PlayTime = h.Now();
    }
    // Play from now on: the opening is over and nothing holds the level.
    // Play running, the player's boxes have been matched.
    void Playing() {
        game->PauseState = 0;
        game->Paused = 0;
        gPlayer->enabled = 1;
        game->Played = 1;
    }
    bool Listed(const TWidgetPtr& w) const { return w && gWidgetManager->WidgetsList.Contains(w); }
    template <class T>
    std::shared_ptr<T> Top() const {
        for (auto l = gWidgetManager->WidgetsList.LastLink(); l; l = l->PrevLink())
            if (auto t = std::dynamic_pointer_cast<T>(l->Value())) return t;
        return nullptr;
    }

    TPuzzleHarness h;
    std::shared_ptr<TGame> game;
};

TEST_F(GameScreen, PausesStopTheLevelClockTheTrolleysAndTheEndTimer) {
    Playing();
    const int t0 = h.Now();
    game->Timer = t0;
    gTrolleyTimeShift = 500;
    game->Pause(1);
    EXPECT_EQ(gPlayer->enabled, 0);
    h.Advance(4000);
    game->Pause(1);  // a second pause changes nothing
    h.Advance(6000);
    game->Pause(0);
    EXPECT_EQ(game->PausedTime, 10000);
    EXPECT_EQ(game->Timer, t0 + 10000);
    EXPECT_EQ(gTrolleyTimeShift, 10500);
    EXPECT_EQ(gPlayer->enabled, 1);
    game->Over = 1;  // a lost level gets no player back
    game->Pause(1);
    game->Pause(0);
    EXPECT_EQ(gPlayer->enabled, 0);
}

TEST_F(GameScreen, OnlyTheCriticalLineEndsTheOpening) {
    game->Pause(1);
    game->PauseState = 1;
    h.Advance(3000);
    game->Pause(0);
    EXPECT_EQ(game->Paused, 1) << "the menu's resume cannot start play during the opening";
    game->PauseState = 0;  // the line has drawn itself
    game->Pause(0);
    EXPECT_EQ(game->Paused, 0);
    EXPECT_EQ(game->PausedTime, 3000);
}

TEST_F(GameScreen, LeavingDuringTheOpeningHandsNoPauseToTheNextLevel) {
    game->Pause(1);
    game->PauseState = 1;
    h.Advance(2000);
    game->DePress(30002);  // to the island, confirmed
    EXPECT_EQ(game->Paused, 0);
    EXPECT_EQ(game->PauseState, 0);
    // Much later the next level opens and its line ends the opening.
    h.Advance(500000);
    game->SetHided(0);
    game->Pause(1);
    game->PauseState = 1;
    h.Advance(1800);
    game->PauseState = 0;
    game->Pause(0);
    EXPECT_EQ(game->PausedTime, 1800) << "only the new opening counts as paused";
    EXPECT_EQ(gTrolleyTimeShift, 1800);
}

TEST_F(GameScreen, ATimeFreezeCaughtByTheLevelsEndLeavesTheNextLevelsClockRunning) {
    TTimeFreeze::Create();
    EXPECT_EQ(game->TimeFreeze, 1);
    h.Advance(5000);
    game->Clear();  // the level ends while the clock is frozen
    Playing();
    game->GameMode = TGame::NORMAL;
    game->LevelLengthTime = 60000;
    h.Advance(61000);
    game->TimeCheck();
    EXPECT_EQ(game->TimeFreeze, 0);
    EXPECT_EQ(game->Over, 1);
}

TEST_F(GameScreen, ARayLeftOnTheClawAtTheLevelsEndIsGoneInTheNextLevel) {
    if (!gWorld->Physics) gWorld->Physics = std::make_shared<TPhysEngine>();
    gPlayer->Handle = MakeBareClaw(gWorld->Physics.get(), 300, 40);
    TRayPtr ray = TRay::Create();
    gPlayer->Handle->Ray = ray;
    ASSERT_EQ(gPlayer->Handle->LeftElectro->hided, 1);
    game->Clear();  // the level ends with the ray unused
    EXPECT_EQ(gPlayer->Handle->Ray, nullptr);
    EXPECT_EQ(ray->Death, 1);
    ASSERT_TRUE(gPlayer->Handle->LeftElectro && gPlayer->Handle->RightElectro);
    EXPECT_EQ(gPlayer->Handle->LeftElectro->hided, 0) << "the next level's claw has its arcs";
    // With no ray held, the claw gets a box of the new level.
    Playing();
    h.Advance(600);
    gPlayer->Update(1);
    EXPECT_NE(gPlayer->box, nullptr);
    gPlayer->Handle = nullptr;
}

TEST_F(GameScreen, TheClockRunsOutOnlyInNormalModeWithALimit) {
    const struct {
        int mode, limit, elapsed;
        bool lost;
    } cases[] = {{TGame::NORMAL, 60000, 59000, false}, {TGame::NORMAL, 60000, 61000, true},
                 {TGame::RELAXED, 60000, 600000, false}, {TGame::NORMAL, 0, 600000, false},
                 {TGame::NORMAL, -10, 600000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " limit " << c.limit << " after " << c.elapsed);
        game->Clear();
        Playing();
        game->GameMode = c.mode;
        game->LevelLengthTime = c.limit;
        h.Advance(c.elapsed);
        game->TimeCheck();
        EXPECT_EQ(game->Over, c.lost ? 1 : 0);
        EXPECT_EQ(gPlayer->enabled, c.lost ? 0 : 1);
    }
    EXPECT_NE(h.LogText().find("Out of time"), std::string::npos);
}

TEST_F(GameScreen, ALostLevelFadesOutAfterTwoSecondsThenOffersTheGameOverBox) {
    Playing();
    game->Over = 1;
    game->Timer = h.Now();
    gFade->set = 0;
    h.Advance(1900);
    game->FadeCheck();
    EXPECT_EQ(gFade->set, 0) << "nothing before two seconds";
    h.Advance(200);
    game->FadeCheck();
    ASSERT_EQ(gFade->set, 1);
    EXPECT_FALSE(Top<TGameOver>());
    for (int i = 0; i < 200 && gFade->alpha < 1; ++i) gFade->Update(1);
    game->FadeCheck();
    EXPECT_TRUE(Top<TGameOver>());
}

TEST_F(GameScreen, CompletionByGameTypeAndTheFillingFlip) {
    const struct {
        int type, released;  // released: boxes still counting
        float creatures, toRelease;
        int typeAfter, complete;
    } cases[] = {
        {1, 0, 0, 0, 1, 1},     {10, 0, 0, 0, 10, 1},   {100, 0, 0, 0, 100, 1}, {4, 0, 0, 0, 4, 1},
        {1, 2, 0, 0, 1, 0},     {2, 0, 5, 8, 2, 0},     {2, 0, 9, 8, 1, 0},     {20, 0, 8, 8, 10, 0},
        {200, 0, 8, 8, 100, 0}, {6, 0, 9, 8, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        game->Clear();
        Playing();
        game->Complete = 0;
        game->GameType = c.type;
        gBlockReleasedCount = c.released;
        gPlayer->ReleasedCreatures = c.creatures;
        gWorld->CreaturesToRelease = c.toRelease;
        game->CompleteCheck();
        EXPECT_EQ(game->GameType, c.typeAfter);
        EXPECT_EQ(game->Complete, c.complete);
        if (c.typeAfter != c.type) {
            EXPECT_EQ(gPlayer->ReleasedCreatures, c.toRelease) << "the count stops at the goal";
            game->CompleteCheck();  // from now on the clearing rule holds
            EXPECT_EQ(game->Complete, 1);
        }
    }
    // A field empty before the player's boxes took part is no win.
    game->Clear();
    Playing();
    game->Played = 0;
    game->Complete = 0;
    game->GameType = 1;
    gBlockReleasedCount = 0;
    game->CompleteCheck();
    EXPECT_EQ(game->Complete, 0);
    gBlockReleasedCount = 0;
}

// Played without drawing (headless), the nest count is never refreshed by
// the decoration layers: the check must see the nests that stand now.
TEST_F(GameScreen, AClearedPitCompletesOnlyOnceNoNestStandsDrawnOrNot) {
    const struct {
        bool nest;       // a nest still stands
        int staleCount;  // what the last drawing left in the count
        int complete;
    } cases[] = {{true, 0, 0}, {true, 1, 0}, {false, 1, 1}, {false, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "nest " << c.nest << " stale " << c.staleCount);
        game->Clear();
        Playing();
        game->Complete = 0;
        game->GameType = 10;
        gBlockReleasedCount = 0;
        TObstacle::Clear();
        if (c.nest) TObstacle::Create(1)->Parazite = 1;
        TObstacle::Create(2);  // a plain obstacle never holds the level
        gObstacleCount = c.staleCount;
        game->CompleteCheck();
        EXPECT_EQ(game->Complete, c.complete);
    }
    TObstacle::Clear();
    gObstacleCount = 0;
}

TEST_F(GameScreen, AStageEndOpensTheTallyOtherwiseTheFadeLeadsOn) {
    for (int custom : {1, 0}) {
        SCOPED_TRACE(custom);
        game->Clear();
        Playing();
        game->CustomLevel = custom;
        gLevelCount = 10;
        gLevelInfo[4][0] = 2;  // the next level belongs to the same stage
        game->Complete = 1;
        game->DialogEnd = 1;
        game->Timer = h.Now();
        gFade->set = 0;
        gPlayer->old_money = 10;
        gPlayer->money = 25;
        h.Advance(2100);
        game->CompleteCheck();
        if (custom) {
            ASSERT_TRUE(game->CompleteForm);
            EXPECT_TRUE(Listed(game->CompleteForm));
            EXPECT_EQ(game->LevelMoney, 15);
            EXPECT_EQ(gFade->set, 0);
        } else {
            EXPECT_FALSE(game->CompleteForm);
            EXPECT_EQ(gFade->set, 1) << "the fade to black before the next level";
        }
    }
}

TEST_F(GameScreen, SkipCompletesWithoutPlayAndPaysTheBoxes) {
    Playing();
    gPlayer->money = 7;
    game->Skip();
    EXPECT_EQ(game->Complete, 1);
    EXPECT_EQ(game->SkipRound, 1);
    EXPECT_EQ(game->Paused, 1);
    EXPECT_EQ(game->Over, 0);
    EXPECT_EQ(h.Played("SOUND_THERMOMETER"), 1);
    game->LevelCompleteForm();
    EXPECT_FLOAT_EQ(game->BonusTime, 1.0f);
}

TEST_F(GameScreen, ALevelWithoutALimitLeavesFiniteNumbers) {
    Playing();
    game->LevelLengthTime = 0;
    h.Advance(45000);
    game->LevelCompleteForm();
    EXPECT_TRUE(std::isfinite(game->BonusTime));
    EXPECT_FLOAT_EQ(game->BonusTime, 0.5f);
}

// The last level of a stage leads to the village; its PLAY starts the next
// stage's first level, so the campaign plays on.
TEST_F(GameScreen, AStageEndShowsTheVillageWhosePlayStartsTheNextLevel) {
    gLevel = std::make_shared<TLevel>();
    MakeGameVillage();
    gWidgetManager->AddWidget(gVillage);
    gVillage->SetHided(1);
    gLevelCount = 10;
    gLevelInfo[3][0] = 2;
    gLevelInfo[4][0] = 3;
    game->SetHided(0);
    TLevel::NextLevel();
    EXPECT_EQ(game->Level, 4);
    EXPECT_EQ(game->Visible, 0);
    EXPECT_EQ(gVillage->Visible, 1);

    ASSERT_TRUE(gVillage->Panel);
    gBuiltThisVisit = 1;  // past the story's hold at this stage
    gVillage->Panel->DePress(gVillage->Panel->Button_PLAY_ID);
    for (int frame = 0; frame < 2000 && gVillage->Visible; ++frame) {
        gTime += 18;
        TScreenFrameScope scope;  // the director watches the zoom's fade at the frame's end
        if (gVillage->Panel) gVillage->Panel->Update(1);
        gVillage->Update(1);
    }
    EXPECT_EQ(gVillage->Visible, 0);
    EXPECT_EQ(game->Visible, 1);
    EXPECT_EQ(game->Level, 4);
    EXPECT_EQ(game->Round, 1) << "a new stage starts at its first round";
}

}  // namespace
