// The finale after the last level, the skip sign of scripted walks and the
// hurry sign's return of the panel.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/mouse.h"
#include "framework/widgets/widget_manager.h"
#include "shell/visuals/visuals.h"
#include "puzzle/level/level.h"
#include "support/puzzle_harness.h"
#include "village/brownie_transform.h"
#include "village/screen/raid.h"
#include "village/skip_sign.h"
#include "village/story/dialog_village.h"
#include "village_fixture.h"
#include "villager_fixture.h"

namespace {

// A game screen that writes down when its level completes and whether the
// finale was still on screen then.
struct RecordingGame : TGame {
    // A list of times rather than a flag, so a second completion shows up as a second entry.
    std::vector<int> completions;
    bool finaleShownAtCompletion = false;
    // Weak, so the recorder does not itself keep the scene alive. If the scene is already
    // destroyed, the lock fails and it counts as not shown.
    std::weak_ptr<TWidget> finale;
    int LevelComplete() override {
        completions.push_back(gTime);
        if (auto f = finale.lock())
            for (const auto& w : gWidgetManager->WidgetsList) finaleShownAtCompletion |= w == f;
        return 0;
    }
};

class finale : public ::testing::Test {
protected:
    // Members are constructed in this order, so the harness is in place before the game screen is
    // created.
    TPuzzleHarness h;
    std::shared_ptr<RecordingGame> game = std::make_shared<RecordingGame>();
    void SetUp() override { gGame = game; }
};

TEST_F(finale, CompletesOnceAfterTheLastFrameAndSevenSecondsHowEverLongTheAnimation) {
    struct {
        // The strips lie on both sides of the hold of seven seconds: 60 frames of 200 ms last 12
        // s, while 10 of 100 ms last one. So each of the two waits decides the end at least once.
        int frames, speed;  // the strip: frames and ms per frame
    } const strips[] = {{10, 100}, {4, 50}, {60, 200}, {1, 100}};
    for (const auto& s : strips) {
        SCOPED_TRACE(std::to_string(s.frames) + " frames of " + std::to_string(s.speed) + " ms");
        game->completions.clear();
        auto t = TBrownieTransform::Create();
        game->finale = t;
        t->Image = std::make_shared<TAnimImage>();
        t->Image->Frames = s.frames;
        t->Image->AnimSpeed = s.speed;
        int animStart = -1, lastFrameAt = -1;
        bool alwaysPaused = true;
        for (int i = 0; i < 5000 && game->completions.empty(); ++i) {
            gTime += 20;
            // Read before the updates, so the frame in which the level completes is not judged by
            // its state afterwards.
            alwaysPaused &= game->Paused == 1;
            TVisuals::UpdateVisuals(1.0f);
            t->Update(1.0f);
            if (t->state == 4 && animStart < 0) animStart = t->UpdTime;
            // The state is part of the test because a strip of one frame stands on its last frame,
            // 0, from the beginning.
            if (t->state >= 4 && lastFrameAt < 0 && t->Image->Frame == std::max(0, s.frames - 1)) lastFrameAt = gTime;
        }
        ASSERT_EQ(game->completions.size(), 1u);
        EXPECT_TRUE(alwaysPaused) << "the puzzle stays paused during the scene";
        EXPECT_FALSE(game->finaleShownAtCompletion) << "the scene is gone before the level completes";
        EXPECT_GE(game->completions[0], animStart + TBrownieTransform::HOLD_AFTER_START_MS);
        EXPECT_GE(game->completions[0], lastFrameAt);
        // The last frame comes after frames - 1 steps: for 60 frames of 200 ms that is 59 * 200 =
        // 11800 ms after the start.
        EXPECT_GE(lastFrameAt, animStart + (s.frames - 1) * s.speed) << "one frame per frame time";
        // Another 6 s of updates after the end, to show that a finished scene does not complete
        // the level again.
        for (int i = 0; i < 300; ++i) {
            gTime += 20;
            t->Update(1.0f);
        }
        EXPECT_EQ(game->completions.size(), 1u) << "never twice";
    }
}

TEST_F(finale, TheBlackComesBeforeTheBrownieAndLiftsAtTheEnd) {
    auto t = TBrownieTransform::Create();
    std::vector<int> phases;
    float maxBlackBeforeBrownie = 0;
    for (int i = 0; i < 5000 && game->completions.empty(); ++i) {
        gTime += 20;
        TVisuals::UpdateVisuals(1.0f);
        t->Update(1.0f);
        // Written down only on a change, so the list shows the order of the states and would
        // reveal one that is skipped or entered twice.
        if (phases.empty() || phases.back() != t->state) phases.push_back(t->state);
        // Measured only while the brownie is still fully transparent; the black must have reached
        // 1 by then.
        if (t->alpha == 0 && t->state <= 3) maxBlackBeforeBrownie = std::max(maxBlackBeforeBrownie, t->Fade2->alpha);
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(maxBlackBeforeBrownie, 1.0f);
    EXPECT_EQ(t->Fade2->alpha, 0.0f);
    EXPECT_EQ(game->completions.size(), 1u);
}

// ---- the skip sign ----

class finale_skip_sign : public VillagerTest {
protected:
    std::shared_ptr<TMouse> savedMouse_ = gMouse;
    void SetUp() override {
        VillagerTest::SetUp();
        // A mouse of its own, so no click from another test can end the sign early.
        gMouse = std::make_shared<TMouse>();
        TVisuals::ClearVisuals();
    }
    void TearDown() override {
        TVisuals::ClearVisuals();
        gMouse = savedMouse_;
        VillagerTest::TearDown();
    }
};

TEST_F(finale_skip_sign, AClickEndsEveryScriptedWalkWithItsEndStepAndTheSignGoes) {
    TVisuals::ClearVisuals();
    TNodePtr a = Node(100, 300), b = Node(300, 300), c = Node(700, 300);
    Link(a, b);
    Link(b, c);
    auto ello = Villager(a), red = Villager(a), far = Villager(a);
    ello->ID = TVillageCreature::Ell_id;
    red->ID = TVillageCreature::Red_id;
    struct {
        TVillageCreaturePtr v;
        int x, y, code;
    } const walks[] = {{ello, 300, 300, 4}, {red, 300, 300, 4}, {far, 700, 300, 1}};
    for (const auto& w : walks) {
        // The first entry marks the walk as scripted and the next two repeat its target; MoveTo
        // alone would be an ordinary stroll.
        w.v->ConstantMove[0] = 1;
        w.v->ConstantMove[1] = w.x;
        w.v->ConstantMove[2] = w.y;
        w.v->MoveTo(w.x, w.y);
        w.v->OnStopCode = w.code;
    }
    TSkipMove::Create();
    // Only requests made by the end steps of the walks may be in the list later.
    gDialogVillageRequests.clear();
    TVisuals::UpdateVisuals(1.0f);
    EXPECT_EQ(CountSkipSigns(), 1) << "walks under way: the sign stays";
    gMouse->Bt1Hit = 1;
    TVisuals::UpdateVisuals(1.0f);
    // The click lasts for one update only; left set, it would count as a new click in the next.
    gMouse->Bt1Hit = 0;
    EXPECT_EQ(CountSkipSigns(), 0);
    // Three frames are far too few to walk 600 units, so the far villager can only be at its
    // target because the click put it there.
    Frames(3);
    for (const auto& w : walks) {
        EXPECT_FLOAT_EQ(w.v->x, static_cast<float>(w.x));
        EXPECT_EQ(w.v->OnStopCode, 0) << "its walk-end step ran";
    }
    std::vector<int> ids;
    for (const auto& r : gDialogVillageRequests) ids.push_back(r.id);
    // The order in which the walks end is not part of the rule, so the ids are sorted before
    // comparing.
    std::sort(ids.begin(), ids.end());
    // Three walks give two requests, because the two villagers with code 4 share one.
    EXPECT_EQ(ids, (std::vector<int>{1002, 1031})) << "the far walker's step and the pair's";
}

TEST_F(finale_skip_sign, WithoutAScriptedWalkTheSignGoesInItsFirstUpdate) {
    TVisuals::ClearVisuals();
    TNodePtr a = Node(100, 300), b = Node(300, 300);
    Link(a, b);
    auto stroller = Villager(a);
    stroller->MoveTo(300, 300);  // walking, but not a scripted walk
    TSkipMove::Create();
    TVisuals::UpdateVisuals(1.0f);
    EXPECT_EQ(CountSkipSigns(), 0);
}

// ---- the hurry sign ----

class finale_hurry_sign : public VillageScreenTest {};

TEST_F(finale_hurry_sign, OutsideARaidItWaitsForAClickThenGivesInputBackWithThreeButtonsLocked) {
    gLevelCount = 10;
    gLevelInfo[7][0] = 5;
    progress = {true, true, 5, 7};
    Show(5);
    Frames(200);
    gVillage->State.ParaziteMode = 0;
    THurry::Create();
    // Creating the sign takes the input away at once, before any update.
    EXPECT_EQ(gVillage->State.UserInputEnable, 0);
    // 600 steps of 100 ms are a full minute, twice the raid's 30 s, so a sign that left by time
    // would be gone.
    for (int i = 0; i < 600; ++i) {
        gTime += 100;
        gVillage->Update(1.0f);
    }
    EXPECT_EQ(CountHurrySigns(), 1) << "no raid: it waits for the player";
    // The raid's clock must be set later than this click, not merely be set.
    const int clickTime = gTime;
    gMouse->Bt1Hit = 1;
    TVisuals::UpdateVisuals(1.0f);
    gMouse->Bt1Hit = 0;
    Frames(40);
    EXPECT_EQ(CountHurrySigns(), 0);
    EXPECT_EQ(gVillage->State.UserInputEnable, 1);
    EXPECT_EQ(gVillage->Hurry, 0);
    EXPECT_GT(gVillage->State.ParaziteModeTime, clickTime) << "the raid's 30 s start again when it goes";
    // Input is back, but these three buttons stay locked; the two are independent of each other.
    EXPECT_TRUE(gVillage->Panel->Button_BUILD->locked);
    EXPECT_TRUE(gVillage->Panel->Button_PLAY->locked);
    EXPECT_TRUE(gVillage->Panel->Button_TROPHY->locked);
}

}  // namespace
