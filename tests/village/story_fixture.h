// The story tests' village: a clean widget manager and the game's own
// village (MakeGameVillage), the game at a chosen stage, dialog bodies
// written into the script, the portrait slots filled, and the screen's
// story slots recording what they are asked.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "shell/text/dialog_script.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/visuals.h"
#include "support/game_village.h"
#include "support/test_env.h"
#include "village/scenes/gate.h"
#include "village/scenes/quake_effect.h"
#include "village/skip_sign.h"
#include "village/scenes/zeppelin.h"
#include "village/story/dialog_village.h"
#include "village/story/story_hooks.h"
#include "village/story/story_script.h"
#include "village/tutorial.h"
#include "village/village_globals.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

// A tutorial that writes down each pointer it is asked for.
class TRecordingTutorial : public TTutorial {
public:
    std::vector<std::string> shown;
    int Create(int i, int x, int y, int circle) override {
        id = i;
        shown.push_back(std::to_string(i) + "@" + std::to_string(x) + "," + std::to_string(y) + "/" +
                        std::to_string(circle));
        return 0;
    }
};

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedGame_ = gGame;
        savedTutorial_ = gTutorial;
        Fresh();
    }
    // A clean village and widget manager, nothing recorded.
    void Fresh() {
        log.clear();
        trophies.clear();
        gGame = std::make_shared<TGame>();
        gGame->Stage = 3;
        ResetVillageGlobals();
        village_.reset();
        village_ = std::make_unique<TGameVillageScope>();
        ResetWidgetGlobals();
        TNode::Init();
        TVillageCreature::Init();
        TAuthor::Init();
        gDialogText.Clear();
        gVillageType = VILLAGE_DESERT;
        gTime = 100000;
        SeedTestRandom();
        tutorial = std::make_shared<TRecordingTutorial>();
        gTutorial = tutorial;
        // The screen's own slots run as the game runs them; the fixture only
        // notes each call on the way.
        TVillageState& state = VillageState();
        state.ShowPanel = Noting(state.ShowPanel, [this] { log.push_back("panel back"); });
        state.HidePanel = Noting(state.HidePanel, [this] { log.push_back("panel away"); });
        state.LockPanelButton = Noting(state.LockPanelButton, [this](int b, int locked) {
            log.push_back("button " + std::to_string(b) + (locked ? " locked" : " unlocked"));
        });
        state.ScrollTo = Noting(state.ScrollTo, [this](float x, float s) {
            log.push_back("scroll " + std::to_string(static_cast<int>(x)) + " at " + std::to_string(s).substr(0, 3));
        });
        state.StartSalute = Noting(state.StartSalute, [this] { log.push_back("salute"); });
        state.HideFrames = Noting(state.HideFrames, [this] { log.push_back("frames hidden"); });
        raids.clear();
        TVisuals::ClearVisuals();  // no skip sign of an earlier step
        state.StartRaid = Noting(state.StartRaid, [this](int n) { raids.push_back(n); });
        gStoryHooks.TrophyEnable = Noting(gStoryHooks.TrophyEnable, [this](const std::string& name) { trophies.push_back(name); });
    }

    static void Script(int id, const std::string& body) { gDialogText.Set(id - FIRST_DIALOG_ID, body); }

    // The village dialogs in the widget manager.
    static std::vector<TDialogVillagePtr> LiveDialogs() {
        std::vector<TDialogVillagePtr> out;
        for (const auto& w : gWidgetManager->WidgetsList)
            if (auto d = std::dynamic_pointer_cast<TDialogVillage>(w)) out.push_back(d);
        return out;
    }
    // Frames of 20 ms at dt 1, each updating the live dialogs with the
    // input as a frame takes it.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            gTime += 20;
            BeginInputFrame();
            for (const auto& d : LiveDialogs()) d->Update(1.0f);
            EndInputFrame();
        }
    }
    // Frames until the dialog shows a phrase or has gone (at most `limit`).
    static bool UntilTalking(const TDialogVillagePtr& d, int limit = 400) {
        for (int i = 0; i < limit && !d->Phrase; ++i) Frames(1);
        return d->Phrase != nullptr;
    }
    static bool Gone(const TDialogVillagePtr& d) { return !gWidgetManager->WidgetsList.Contains(d); }

    std::vector<std::string> log;
    std::vector<std::string> trophies;
    std::vector<int> raids;  // parasites of each raid the story started
    std::shared_ptr<TRecordingTutorial> tutorial;

private:
    std::shared_ptr<TGame> savedGame_;
    std::shared_ptr<TTutorial> savedTutorial_;
    std::unique_ptr<TGameVillageScope> village_;
};
