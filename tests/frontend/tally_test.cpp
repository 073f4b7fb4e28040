// The level-complete tally: what it settles when it opens (time bonus,
// score, record, stars), its counting numbers, its timeline and its close.
#include <gtest/gtest.h>

#include <set>

#include "framework/effects/particles.h"
#include "framework/text/log.h"
#include "frontend/persistence/level_record.h"
#include "frontend/persistence/profile.h"
#include "frontend/tally/level_complete.h"
#include "platform/files.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialog_fixture.h"
#include "shell/text/language.h"
#include "support/persistence_fixture.h"
#include "support/test_env.h"

namespace {

// Checks the level-complete tally from its bare arithmetic up to the whole widget. SettleTally and
// TallyStars are first tried alone on tables of figures. The fixture then puts a won level into
// gPlayer and gGame, and ShowLevelComplete settles score, record and stars from those globals at
// once, before any animation. Frames are stepped until state 14, where the timeline ends, and
// closing slides the box out before the screen fades. Won has to run before each opening, since
// opening changes the figures it reads.
TEST(TallySettlement, TimeBonusByModeAndTimeShare) {
    struct Case {
        float time;
        int mode;
        int bonus;
        float held, clock;
    } cases[] = {
        {0.25f, 0, 1500, 0.25f, 90},   // Normal: a quarter of the time used
        {0.25f, 1, 0, 0.25f, 90},      // Relaxed has no time bonus
        {1.3f, 0, 0, 1.0f, 468},       // over time: held at the whole time, the clock keeps the turn and more
        {0.0f, 0, 2000, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " mode " << c.mode);
        TTallyFigures f;
        f.BonusTime = c.time;
        f.GameMode = c.mode;
        const TTallySettlement s = SettleTally(f);
        // The Normal rows fit 2000 times the unused share of the time: 0.25 leaves 0.75, which
        // gives 1500, and 1.3 is held at 1.0, which leaves nothing.
        EXPECT_EQ(s.BonusScore, c.bonus);
        EXPECT_FLOAT_EQ(s.BonusTime, c.held);
        // The angle comes from the time before it is held: 1.3 times 360 is 468, although
        // BonusTime itself is cut to 1.0.
        EXPECT_FLOAT_EQ(s.ClockAngle, c.clock);
    }
}

TEST(TallySettlement, StarsFollowCombosLongestComboTimeAndStage) {
    struct Case {
        int combos, orbics, maxCombo;
        float time;
        int stage, stars;
    } cases[] = {
        {12, 40, 5, 0.5f, 3, 5},  // 36 per 120
        {12, 40, 2, 0.5f, 3, 4},  // longest combo under 3
        {12, 40, 5, 0.9f, 3, 4},  // slow
        {12, 40, 5, 0.8f, 3, 5},  // 0.8 is not above 0.8
        {2, 100, 5, 0.5f, 3, 3},  // 2.4 -> held at 3
        {1, 40, 5, 0.5f, 3, 3},
        {1, 40, 5, 0.5f, 1, 4},   // stage 1 raises 3 to 4
        {0, 0, 0, 0.5f, 3, 3},    // none freed
        {0, 0, 0, 0.5f, 1, 4},
        {4, 100, 5, 0.2f, 3, 4},  // 4.8 truncates to 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.combos << "/" << c.orbics << " max " << c.maxCombo << " t " << c.time
                                        << " stage " << c.stage);
        // The rate is combos times 120 over orbics, cut to a whole number and kept within 3 to 5:
        // 12 over 40 gives 36, so five stars, and 2 over 100 gives 2.4, so three. A longest combo
        // under 3 or a time above 0.8 turns the five into four. With no orbics there is nothing to
        // divide by, and the result is the lowest rating.
        EXPECT_EQ(TallyStars(c.combos, c.orbics, c.maxCombo, c.time, c.stage), c.stars);
    }
}

// Fixture for the widget itself: it loads the tally's art and effects, builds a fresh player and
// game for each test, and records the sounds that are started. Without WithPlayer the player has
// no profile, which is a case of its own.
class Tally : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        // Comes before the loading loop because the list below names effects as well as images and
        // a font.
        InstallEffectLoader();
        const std::set<std::string> used = {
            "image_complete_frame", "image_clock", "image_clock_shadow", "image_clock_pip", "image_clock_arrow",
            "image_score", "image_combos", "image_max_combo", "image_orbics", "image_coins", "image_time_bonus",
            "image_total_score", "image_no", "image_star", "font_complete_scores", "effect_salute",
            "effect_salute_burst", "effect_time_bonus", "effect_stars_04"};
        for (const auto& res : gResManager->Resources)
            if (used.count(res->Name)) res->Load();
        gFontCompleteScores = gResManager->GetBMFont("FONT_COMPLETE_SCORES");
        gEffectSalute = gResManager->GetEffect("EFFECT_SALUTE");
        gEffectStars04 = gResManager->GetEffect("EFFECT_STARS_04");
        gEffectTimeBonus = gResManager->GetEffect("EFFECT_TIME_BONUS");
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // these pointers again.
        ASSERT_TRUE(gFontCompleteScores && gEffectSalute && gEffectStars04);
        gStrings = std::make_shared<TStrings>();
        gStrings->NamesArray = {"Pip"};
        gPlayer = std::make_shared<TPlayer>();
        gGame = std::make_shared<TGame>();
        gSoundTap = [this](const std::string& id, int, int stop) {
            // Calls that stop a sound pass through the tap too. They are left out so that Count
            // gives the number of starts.
            if (!stop) played.push_back(id);
        };
    }
    void TearDown() override {
        // The tap holds a pointer to this fixture and must not outlive it. Both hooks are cleared
        // here rather than in the tests, because a failed ASSERT leaves a test early.
        gSoundTap = nullptr;
        SetRandHook(nullptr);
        LogClose();
        DialogTest::TearDown();
    }
    // A won level: 30000 points, 12 combos over 40 lights, 25 coins.
    void Won(float time, int mode, int maxCombo = 5) {
        // The level is worth the difference between the two totals: 31000 less 1000 is 30000.
        gPlayer->old_scores = 1000;
        gPlayer->scores = 31000;
        gGame->Combos = 12;
        gGame->MaxCombo = maxCombo;
        gGame->OrbicsReleased = 40;
        gGame->LevelMoney = 25;
        gGame->BonusTime = time;
        gGame->GameMode = mode;
        gGame->Level = 7;
        gGame->Stage = 3;
    }
    void WithPlayer() {
        auto p = std::make_shared<TProfile>();
        p->name = "Anna";
        p->data = std::make_shared<TGameData>();
        gPlayer->Profile = p;
    }
    // One frame of the game screen paused for the tally: the effects list,
    // then the widgets.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            TVisuals::UpdateVisuals(1);
            Frame();
        }
    }
    int Count(const std::string& id) const { return static_cast<int>(std::count(played.begin(), played.end(), id)); }

    TTempHome home_;
    std::vector<std::string> played;
};

TEST_F(Tally, OpeningSettlesScoreAndRecordWithTheTimeBonus) {
    struct Case {
        float time;
        int mode;
        int bonus;
    } cases[] = {{0.25f, 0, 1500}, {0.25f, 1, 0}, {1.3f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " mode " << c.mode);
        // The first and third cases share level 7 in mode 0 but total 31500 and 30000, so the
        // records in memory are emptied before each case.
        ResetLevelRecordGlobals();
        WithPlayer();
        Won(c.time, c.mode);
        auto tally = ShowLevelComplete();
        EXPECT_EQ(tally->LevelScore, 30000);
        EXPECT_EQ(tally->BonusScore, c.bonus);
        // The running total takes the bonus on opening: 31000 and 1500 make 32500. The record
        // further down holds the level alone, 30000 and 1500, which is 31500.
        EXPECT_EQ(gPlayer->scores, 31000 + c.bonus);
        // Opening uses up the count of freed orbics, so a second opening without Won would rate
        // the level as if none had been freed.
        EXPECT_EQ(gGame->OrbicsReleased, 0);
        EXPECT_LE(gGame->BonusTime, 1.0f);
        const TLevelRecordPtr r = TLevelRecord::GetRecord(7, c.mode);
        EXPECT_EQ(r->name[0], "Anna");
        EXPECT_EQ(r->scores[0], 30000 + c.bonus);
        // Written at once: a fresh read of the file holds it.
        ResetLevelRecordGlobals();
        TLevelRecord::Load();
        EXPECT_EQ(TLevelRecord::GetRecord(7, c.mode)->scores[0], 30000 + c.bonus);
        gWidgetManager->RemoveWidget(tally);
    }
}

TEST_F(Tally, WithoutAPlayerTheFiguresShowAndNoRecordIsStored) {
    Won(0.25f, 0);
    auto tally = ShowLevelComplete();
    EXPECT_EQ(tally->BonusScore, 1500);
    EXPECT_EQ(gPlayer->scores, 32500);
    EXPECT_TRUE(gLevelRecords.IsEmpty());
    EXPECT_NE(FileType(RecordsFilePath()), FILETYPE_FILE);
    // The limit of 1500 frames turns a stuck timeline into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 1500 && tally->state != 14; ++i) Step();
    EXPECT_EQ(tally->state, 14);
}

TEST_F(Tally, OverTimeTheClockDrawsOneWholeTurn) {
    WithPlayer();
    Won(1.3f, 0);
    auto tally = ShowLevelComplete();
    EXPECT_FLOAT_EQ(tally->ClockAngle, 468);
    // The stored angle keeps the excess, 468, and only the drawing is held at one turn. The shadow
    // follows the held angle.
    EXPECT_FLOAT_EQ(tally->ClockDrawAngle(), 360);
    EXPECT_FLOAT_EQ(tally->ClockShadow->todegree, 360);
    EXPECT_EQ(tally->ClockShadow->Pieces().size(), 8u);
}

TEST_F(Tally, TheFireworksColourTheirOwnCopyNotTheSharedEffect) {
    WithPlayer();
    Won(0.5f, 0);
    // Copied by value before the tally opens, so a write to the shared colour would show up in the
    // comparison at the end.
    const TColor before = *gEffectSalute->Color;
    // Random picks return their upper bound, which makes the red channel a known 255.
    SetRandHook([](int, int hi) { return hi; });
    auto tally = ShowLevelComplete();
    ASSERT_TRUE(tally->Salute);
    EXPECT_NE(tally->Salute->Config, gEffectSalute);
    EXPECT_EQ(tally->Salute->Config->Color->r0, 255);
    // The colour is a separate object behind a pointer, so a copy of the config alone would still
    // share it with the global effect.
    EXPECT_NE(tally->Salute->Config->Color, gEffectSalute->Color);
    EXPECT_EQ(gEffectSalute->Color->r0, before.r0);
    EXPECT_EQ(gEffectSalute->Color->g1, before.g1);
}

TEST_F(Tally, CountersCountInStepsSizedByTheDistance) {
    auto parent = std::make_shared<TLevelComplete>();
    // The parent is built by hand and never opened, so it needs this layer for the counter's burst
    // to go into.
    parent->EffectsOver = std::make_shared<TEffectsWidget>();
    struct Case {
        int start, target;
        float speed;
        int minUpdates, maxUpdates, bursts;
        bool sound;
    } cases[] = {
        {0, 500, 3.0f, 55, 65, 1, true},     // 180 / 3
        {0, 0, 3.0f, 1, 1, 0, false},        // a zero line is done at once, silent
        {0, 40, 2.0f, 70, 80, 1, true},      // 150 / 2
        {0, 123456, 3.0f, 90, 100, 1, true}, // 280 / 3
        {500, 200, 3.0f, 55, 65, 1, true},   // counting down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
        // The parent and the sound list serve all the cases, so bursts and sounds of the case
        // before must be cleared.
        parent->EffectsOver->Emitters.Clear();
        played.clear();
        auto count = TCount2::CreateCount(parent, 40, 99, c.start, c.target, gFontCompleteScores, c.speed, 2, 0, 0,
                                          250);
        count->Start();
        int updates = 0;
        while (!count->done && updates < 1000) {
            count->Update(1.0f);
            ++updates;
        }
        // The number of updates grows far more slowly than the distance: 40 takes about 150 / 2 =
        // 75, 500 about 180 / 3 = 60 and 123456 about 280 / 3 = 93. The ranges leave a few updates
        // of slack for rounding.
        EXPECT_GE(updates, c.minUpdates);
        EXPECT_LE(updates, c.maxUpdates);
        EXPECT_EQ(count->Ammount, static_cast<float>(c.target));
        EXPECT_FLOAT_EQ(count->Progress, 1.0f);
        // One update past the end: a counter that burst again after finishing would show two
        // emitters here.
        count->Update(1.0f);
        EXPECT_EQ(parent->EffectsOver->Emitters.Count(), c.bursts);
        EXPECT_EQ(Count("SOUND_SCORE_COUNT") > 0, c.sound);
    }
}

TEST_F(Tally, ACounterGivenANewRangeCountsOnAtOnce) {
    auto parent = std::make_shared<TLevelComplete>();
    auto count = TCount2::CreateCount(parent, 0, 0, 0, 0, gFontCompleteScores, 3, 2, 0, 0, 250);
    count->Update(1);
    EXPECT_EQ(count->done, 1);
    EXPECT_EQ(count->started, 0) << "done without being started";
    count->Start();
    // Init clears done but the earlier Start still holds, so the very next update already moves
    // the number up from 100.
    count->Init(0, 0, 100, 200, gFontCompleteScores, 2, 2, 0, 0, 250);
    EXPECT_EQ(count->done, 0);
    count->Update(1);
    EXPECT_GT(count->Ammount, 100);
}

TEST_F(Tally, TheTimelineEndsWithTheStarsThenOkFadesAfterTheSlideOut) {
    WithPlayer();
    Won(0.25f, 0, 2);  // 36 per 120 with a short longest combo: four stars
    auto tally = ShowLevelComplete();
    ASSERT_EQ(tally->Stars, 4);
    for (int i = 0; i < 1500 && tally->state != 14; ++i) Step();
    ASSERT_EQ(tally->state, 14);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(tally->StarImg[k]) << k;
    EXPECT_FALSE(tally->StarImg[4]);
    // The total line shows this level's 30000 and 1500, not the player's running total of 32500.
    EXPECT_EQ(static_cast<int>(tally->TotalScoreCount->Ammount), 31500) << "score and time bonus";
    EXPECT_EQ(Count("SOUND_COMPLETE_STARS"), 4);
    EXPECT_EQ(Count("SOUND_COMPLETE_CLOCK"), 1);
    EXPECT_TRUE(tally->TimeBonus && tally->TimeBonus->GenerationStop);
    Step(40);  // the last star settles
    SaveArtefact("tally.png");

    // Cleared so that the loop below can tell a fade begun by the closing tally from one set
    // earlier.
    gFade->set = 0;
    PressKey(KEY_ENTER);
    EXPECT_EQ(tally->PressedID, TLevelComplete::Button_OK_ID);
    EXPECT_EQ(tally->Fade_flag, 0);
    int frames = 0;
    // Fade_flag turns 1 only when the slide-out is over. Until then each pass checks that the fade
    // has not begun, and the limit of 300 frames ends the wait if it never does.
    while (!tally->Fade_flag && frames < 300) {
        EXPECT_EQ(gFade->set, 0) << "no fade while it slides out";
        Step();
        ++frames;
    }
    ASSERT_EQ(tally->Fade_flag, 1);
    EXPECT_TRUE(tally->Updater->IsDeath());
    EXPECT_EQ(gFade->set, 1);
    EXPECT_FLOAT_EQ(gFade->speed, 0.008f);
    EXPECT_FLOAT_EQ(gFade->max_alpha, 1.0f);
}

// The finished tally as the player sees it in each mode: the clock (Normal)
// and the "No" sign (Relaxed) on the time-bonus line.
TEST_F(Tally, PlayerViewInBothModes) {
    WithPlayer();
    CreateDir(std::string(LUMO_ARTEFACTS) + "/player_view", true);
    for (const auto& [mode, name] : {std::pair{0, "tally_normal.png"}, std::pair{1, "tally_relaxed.png"}}) {
        SCOPED_TRACE(name);
        // Filled again for each mode, because the opening before it changed the score and used up
        // the orbics.
        Won(0.25f, mode, 2);
        auto tally = ShowLevelComplete();
        for (int i = 0; i < 1500 && tally->state != 14; ++i) Step();
        ASSERT_EQ(tally->state, 14);
        EXPECT_EQ(tally->NoImg != nullptr, mode == 1);
        Step(40);
        SaveArtefact(std::string("player_view/") + name);
        gWidgetManager->RemoveWidget(tally);
        Step();
    }
}

TEST_F(Tally, EnterWhileSlidingInClosesItAtOnce) {
    WithPlayer();
    Won(0.25f, 1);
    auto tally = ShowLevelComplete();
    Step();
    // After a single frame the box has not arrived, so Enter has to jump from state 0 straight to
    // 14.
    ASSERT_EQ(tally->state, 0) << "still sliding in";
    PressKey(KEY_ENTER);
    EXPECT_EQ(tally->state, 14);
    EXPECT_TRUE(tally->Updater->IsHiding());
    // Score and record are settled on opening, so cutting the animation short loses neither.
    EXPECT_EQ(gPlayer->scores, 31000) << "Relaxed: no bonus, score already settled";
    EXPECT_EQ(TLevelRecord::GetRecord(7, 1)->scores[0], 30000);
    for (int i = 0; i < 300 && !tally->Fade_flag; ++i) Step();
    EXPECT_EQ(tally->Fade_flag, 1);
    EXPECT_FALSE(tally->ScoreImg) << "nothing pops in once closed";
}

TEST_F(Tally, ClosingTakesTheButtonAndTheEffectLayersAway) {
    WithPlayer();
    Won(0.25f, 0);
    auto tally = ShowLevelComplete();
    ASSERT_TRUE(Listed(tally->BUTTON_OK) && Listed(tally->Effects) && Listed(tally->EffectsOver));
    EXPECT_EQ(tally->child, tally->Effects);
    // A pointer of its own keeps the layer at hand for the checks after the removal, whatever the
    // tally does with its member.
    auto effects = tally->Effects;
    gWidgetManager->RemoveWidget(tally);
    EXPECT_FALSE(Listed(tally->BUTTON_OK));
    EXPECT_FALSE(Listed(effects));
    EXPECT_TRUE(effects->Emitters.IsEmpty());
    // The counters are not looked up in the widget list. Their end shows in the Death mark that
    // the removal sets.
    EXPECT_EQ(tally->ScoreCount->Death, 1);
}

}  // namespace
