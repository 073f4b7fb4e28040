// The village screen in a test: the harness (clock, scripted random draws,
// log, every resource id of the program folder, blank effects), the game's
// village (MakeGameVillage) added to the widget manager (the desert graph
// and building list loaded), and the front-end slots recorded.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "driver/dialog_record.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/hud/red_line.h"
#include "puzzle/hud/thermometer.h"
#include "shell/app/resource_binding.h"
#include "support/game_village.h"
#include "support/puzzle_harness.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/village_hooks.h"
#include "village/villagers/villager.h"

// A screen of a higher layer as the village sees it: it counts its showings.
class TCountedScreen : public TWidget {
public:
    explicit TCountedScreen(int& shown) : shown_(shown) {}
    int SetHided(int hidden) override { return shown_ += hidden ? 0 : 1, 0; }

private:
    int& shown_;
};

class VillageScreenTest : public ::testing::Test {
protected:
    TPuzzleHarness h;
    TVillageProgress progress;  // what the profile slot answers
    int saves = 0, loads = 0, menus = 0, scores = 0, trophyRooms = 0;

    void SetUp() override {
        MakeGameVillage();  // the app's wiring first: the slots below record over it
        gInGameInterface = std::make_shared<TInGameInterface>();
        gRedLine = std::make_shared<TRedLine>();
        gThermometer = std::make_shared<TThermometer>();
        gVillageHooks.Progress = [this] { return progress; };
        gVillageHooks.SaveProfile = [this] { return ++saves, 1; };
        gVillageHooks.LoadProfileData = [this] { return ++loads, 1; };
        gVillageHooks.SubmitScore = [this] { ++scores; };
        menuScreen = std::make_shared<TCountedScreen>(menus);
        trophyScreen = std::make_shared<TCountedScreen>(trophyRooms);
        boundMenu = BindScreen(kScreenMainMenu, [this] { return menuScreen; });
        boundTrophyRoom = BindScreen(kScreenTrophyRoom, [this] { return trophyScreen; });
        gEffectSalute = std::make_shared<TEffect>();
        gWidgetManager->AddWidget(gVillage);
        gVillage->SetHided(1);
        gDialogVillageRequests.clear();
    }
    void TearDown() override {
        BindScreen(kScreenMainMenu, boundMenu);
        BindScreen(kScreenTrophyRoom, boundTrophyRoom);
        ResetVillageHooks();
    }
    TWidgetPtr menuScreen, trophyScreen;
    TScreenLookup boundMenu, boundTrophyRoom;

    // Shows the village at a stage (between frames: at once).
    void Show(int stage, int type = VILLAGE_DESERT) {
        gVillage->Load(type);
        gGame->Stage = stage;
        gVillage->SetHided(0);
    }
    // Ordinary villagers (IDs below 1000).
    static int Ordinary() {
        int n = 0;
        if (gCreatureList)
            for (const auto& c : *gCreatureList) n += c->ID < 1000 && c->creature_color != TVillageCreature::BROWNIE_GOOD;
        return n;
    }
    static int WithId(int id) {
        int n = 0;
        if (gCreatureList)
            for (const auto& c : *gCreatureList) n += c->ID == id;
        return n;
    }
    // Frames of 18 ms: the panel, then the screen.
    static void Frames(int n, float dt = 1.0f) {
        for (int i = 0; i < n; ++i) {
            gTime += 18;
            if (gVillage->Panel) gVillage->Panel->Update(dt);
            gVillage->Update(dt);
        }
    }
};
