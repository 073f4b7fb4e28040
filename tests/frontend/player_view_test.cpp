// The game as a player sees it, in the real screens: the main menu's corner,
// the profile manager with five players, a loading hint, the village MENU
// question, a villager's scroll by the panel (its thought of two lines on its
// paper), building scrolls hovered one after another and left, and a house's
// scroll listing its residents, in and out, with its chimney's smoke rising
// over it. Each frame is saved under build/artefacts/player_view/; the
// frames between the pictures run undrawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/high_scores/scores_box.h"
#include "frontend/persistence/profile.h"
#include "frontend/players/user_options.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"
#include "shell/dialogs/options.h"
#include "shell/visuals/visuals.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "village/buildings/residents.h"
#include "village/buildings/upgrades.h"
#include "village/effects/info_scroll.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/buildings/build_dialog.h"
#include "village/story/dialog_village.h"
#include "frontend/game_over/game_over.h"
#include "village/villagers/villager.h"

namespace {

std::string Shot(const std::string& name) { return ArtefactPath("player_view/" + name); }

bool SaveFrame(const std::string& name) { return SaveLoopFrame("player_view/" + name); }

int BuildingScrolls() {
    int n = 0;
    for (const TVisualsPtr& v : gVisualsList) n += std::dynamic_pointer_cast<TScroll>(v) != nullptr;
    return n;
}

// A point on the screen over the building's own picture (opaque there and
// inside the village view left of the panel), or false.
bool PointOver(const TUpgradePtr& u, float scrollX, int panelLeft, int& sx, int& sy) {
    if (!u->Image || u->Image->frames.empty() || !u->Image->frames[0]) return false;
    const TPixmapPtr& px = u->Image->frames[0];
    for (int dy = u->h / 2; dy < u->h; dy += 4)
        for (int dx = u->w / 4; dx < u->w * 3 / 4; dx += 4) {
            if ((px->ReadPixel(dx, dy) >> 24) <= 200) continue;
            sx = static_cast<int>(u->x + dx + scrollX);
            sy = static_cast<int>(u->y + dy);
            if (sx > 60 && sx < panelLeft - 20 && sy > 120 && sy < 560) return true;
        }
    return false;
}

TEST(player_view, MenusLoadingAndTheVillage) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    CreateDir(ArtefactPath("player_view"), true);
    TScriptedDriver driver;
    driver.drawAll = false;  // only the pictures are drawn
    for (const char* name : {"Anna", "Bruno", "Mira", "Tomasz", "Yolanda"}) ASSERT_TRUE(TProfile::Create(name, 1));
    gProfileList.Clear();
    ASSERT_GE(OpenGameScreens(), 1);

    // The main menu at rest, then the profile manager with five players.
    std::string error;
    ASSERT_TRUE(driver.ParseScript("10 move 300 150\n60 shot " + Shot("main_menu.png") +
                                       "\n70 move 415 578\n72 click 415 578\n140 shot " +
                                       Shot("profile_manager_five.png") + "\n",
                                   error))
        << error;
    driver.Run(141);
    EXPECT_EQ(driver.ShotsWritten().size(), 2u);
    auto manager = std::dynamic_pointer_cast<TUserOptions>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->User_ListBox->Count(), 5);
    manager->DePress(TUserOptions::Button_CANCEL_ID);
    LoopFrames(120, false);

    // The loading screen with the longest hint.
    std::string longest;
    for (const std::string& hint : gStrings->LoadArray)
        if (gFontComics && gFontComics->StringWidth(hint) > (longest.empty() ? 0 : gFontComics->StringWidth(longest)))
            longest = hint;
    gLoadingHint = longest;
    gLoopFrameObserver = [](const char* loop) {
        if (std::string(loop) == "loading") SaveScreenPNG(Shot("loading_hint.png"));
    };
    DrawLoadingScreen(40);
    gLoopFrameObserver = nullptr;

    // The village: a free visit with every building.
    TVillageStart desert;
    desert.stage = 13;
    desert.everyBuilding = true;
    desert.villagers = 6;
    desert.dayPhase = TVillageMode::DAY;
    OpenVillageStage(desert);
    LoopFrames(150, false);
    ASSERT_EQ(gVillage->State.UserInputEnable, 1);
    const int panelLeft = static_cast<int>(gVillage->Panel->_x);

    // Three buildings and the square hovered in turn, then open ground.
    std::vector<std::pair<TUpgradePtr, std::pair<int, int>>> stops;
    TUpgradePtr square;
    for (const TUpgradePtr& u : gUpgradeList) {
        if (u->Hide || !u->built) continue;
        int sx = 0, sy = 0;
        if (u->Class == "center") square = u;
        else if (stops.size() < 3 && u->Class != "road" && u->Class != "road2" && u->Class != "bridge" &&
                 PointOver(u, gVillage->Scroll_x, panelLeft, sx, sy))
            stops.push_back({u, {sx, sy}});
    }
    ASSERT_EQ(stops.size(), 3u) << "three buildings in view";
    int sx = 0, sy = 0;
    if (square && PointOver(square, gVillage->Scroll_x, panelLeft, sx, sy)) stops.push_back({square, {sx, sy}});
    int n = 0;
    for (const auto& [u, at] : stops) {
        InjectMouseMove(at.first, at.second);
        LoopFrames(120, false);
        EXPECT_LE(BuildingScrolls(), 1) << u->upgrade_name;
        EXPECT_TRUE(SaveFrame("hover_" + std::to_string(++n) + "_" + u->Class + ".png"));
    }
    InjectMouseMove(panelLeft / 2, 40);
    LoopFrames(400, false);
    EXPECT_EQ(BuildingScrolls(), 0) << "a scroll is left behind";
    EXPECT_TRUE(SaveFrame("hover_left.png"));

    // The first house again, now the home of three villagers of whom one is
    // in (its chimney smokes) and two are out.
    const TUpgradePtr house = stops.front().first;
    std::vector<TVillageCreaturePtr> residents;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (residents.size() < 3 && c->ID < 1000 && c->sweet_home.expired() && !c->hided) residents.push_back(c);
    ASSERT_EQ(residents.size(), 3u);
    for (const TVillageCreaturePtr& c : residents) ASSERT_EQ(SettleCreature(c, house), 1);
    ASSERT_TRUE(residents[1]->IntoHouse(house));
    LoopFrames(200, false);
    InjectMouseMove(stops.front().second.first, stops.front().second.second);
    LoopFrames(120, false);
    EXPECT_EQ(BuildingScrolls(), 1);
    // Chimney smoke is drawn with the village's emitters above its effects,
    // the scroll among them: it rises over the paper, not behind it.
    ASSERT_TRUE(house->smoke_effect) << "the house has a chimney";
    int smoking = 0;
    for (const TUpgradePtr& u : gUpgradeList)
        if (u->smoke_effect) {
            EXPECT_EQ(u->smoke_effect->DrawUnder, 0) << u->upgrade_name;
            ++smoking;
        }
    std::printf("%d chimneys smoke\n", smoking);
    EXPECT_TRUE(SaveFrame("scroll_residents.png"));
    InjectMouseMove(panelLeft / 2, 40);
    LoopFrames(200, false);

    // A villager's scroll next to the panel.
    TVillageCreaturePtr v;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (!c->hided && c->creature_color != TVillageCreature::PARAZITE) v = c;
    ASSERT_TRUE(v);
    v->x = static_cast<float>(panelLeft - 20) - gVillage->Scroll_x;
    v->y = 420;
    // A shipped thought of two lines, whose second has tails (p, g).
    const std::vector<std::string>& homeless = gStrings->HomeArray;
    const auto sleep = std::find(homeless.begin(), homeless.end(), "Where will I sleep tonight?");
    ASSERT_NE(sleep, homeless.end());
    v->current_thought = *sleep;
    auto scroll = TCreatureScroll::Create(v, gFontComic);
    scroll->state = SCROLL_OPENING;
    LoopFrames(60, false);
    EXPECT_TRUE(SaveFrame("villager_scroll_by_panel.png"));
    scroll->state = SCROLL_CLOSING;
    LoopFrames(60, false);

    // The MENU question.
    gVillage->Panel->DePress(gVillage->Panel->Button_MENU_ID);
    LoopFrames(90, false);
    EXPECT_TRUE(std::dynamic_pointer_cast<TMessageBox>(gWidgetManager->TopModalWidget));
    EXPECT_TRUE(SaveFrame("village_menu_question.png"));
    ChangeDir(previous);
}

// The boxes that hold a figure, a label or a text beside pictures, each
// framed as the player meets it: the build dialog's coins and first offer,
// the game-over sign with its skips left, story boards of one, two, three and
// five speakers, the options with Credits, the high scores with each rank
// beside its name, and the profile manager's delete question.
TEST(player_view, BoxesWithTheirFiguresLabelsAndTexts) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    CreateDir(ArtefactPath("player_view"), true);
    ResetAllGlobals();  // whatever village an earlier test left loaded
    TScriptedDriver driver;
    driver.drawAll = false;  // only the pictures are drawn
    ASSERT_GE(OpenGameScreens(), 1);

    // The build dialog at the second visit, its first offer the Cosy Hut
    // (the visit's story line sent away).
    TVillageStart desert;
    desert.stage = 2;
    desert.dayPhase = TVillageMode::DAY;
    OpenVillageStage(desert);
    LoopFrames(150, false);
    TDialogVillage::Clear();
    gPlayer->money = 150;
    gVillage->Panel->JumpCounters(gPlayer->money, gPlayer->scores);
    const auto& build = gVillage->State.UpgradeDialog;
    ASSERT_TRUE(build);
    build->PrepareUpgrades();
    build->SetHided(0);
    build->StartShow();
    LoopFrames(120, false);
    ASSERT_TRUE(build->CurrentUpgrade);
    EXPECT_EQ(build->CurrentUpgrade->upgrade_name, "hut01");
    EXPECT_TRUE(SaveFrame("build_dialog_coins_and_cosy_hut.png"));
    build->DePress(TUpgradeDialog::Cross_ID);
    LoopFrames(120, false);

    // Story boards: one speaker (1001), two (1003), three (1019), five (2027).
    for (int id : {1001, 1003, 1019, 2027}) {
        TDialogVillage::Clear();
        auto dialog = TDialogVillage::Create(id, 0, 0);
        ASSERT_TRUE(dialog);
        LoopFrames(400, false);
        EXPECT_TRUE(SaveFrame("story_board_" + std::to_string(id) + "_" + std::to_string(dialog->PortraitCount()) +
                              "_speakers.png"));
    }
    TDialogVillage::Clear();
    gVillage->SetHided(1);
    LoopFrames(2, false);

    // The game-over sign with three skips left.
    ASSERT_TRUE(gPlayer->Profile && gPlayer->Profile->data);
    gPlayer->Profile->data->Skips = 3;
    ShowGameOver();
    LoopFrames(120, false);
    EXPECT_TRUE(SaveFrame("game_over_skips_left.png"));
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (std::dynamic_pointer_cast<TGameOver>(w)) gWidgetManager->RemoveWidget(w);
    LoopFrames(2, false);

    // The options from the main menu, Credits unlocked.
    auto options = ShowOptions(0);
    LoopFrames(120, false);
    EXPECT_TRUE(SaveFrame("options_credits.png"));
    options->DePress(TOptions::Button_CANCEL_ID);
    LoopFrames(120, false);

    // The high scores, as the main menu's board opens them.
    ShowScores();
    LoopFrames(120, false);
    auto scores = std::dynamic_pointer_cast<TScores>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(scores);
    EXPECT_TRUE(SaveFrame("high_scores.png"));
    scores->DePress(TScores::Button_OK_ID);
    LoopFrames(120, false);

    // The profile manager's delete question for the player "Tester".
    auto manager = ShowUserOptions();
    LoopFrames(120, false);
    manager->DePress(TUserOptions::Button_DELETE_ID);
    LoopFrames(160, false);
    auto question = std::dynamic_pointer_cast<TMessageBox>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(question);
    EXPECT_NE(question->Text.find("Tester"), std::string::npos) << question->Text;
    EXPECT_TRUE(SaveFrame("delete_question_names_player.png"));
    ChangeDir(previous);
}

}  // namespace
