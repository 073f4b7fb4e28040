// A new game from the title screen: START, the opening comics played
// through as a hurried player would (Skip on every page, page 9 clicked),
// and the first village visit.
#include <string>

#include "app/app_reset.h"
#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/comics/comics.h"
#include "frontend/comics/comics_level.h"
#include "frontend/main_menu/main_menu.h"
#include "platform/files.h"
#include "support/test_env.h"
#include "village/screen/village_screen.h"

namespace {

TComicsPtr Comics() {
    if (!gWidgetManager) return nullptr;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto c = std::dynamic_pointer_cast<TComics>(w)) return c;
    return nullptr;
}

// A press and release of the left button at (x, y), the pointer moved there first.
void Click(TScriptedDriver& driver, int frame, int x, int y) {
    const TDriverEvent::Kind kinds[] = {TDriverEvent::MOUSE_MOVE, TDriverEvent::BUTTON_DOWN, TDriverEvent::BUTTON_UP};
    for (int i = 0; i < 3; ++i) {
        TDriverEvent e;
        e.kind = kinds[i];
        e.frame = frame + i * 2;
        e.a = x;
        e.b = y;
        e.c = 1;
        driver.Add(e);
    }
}

TEST(ComicsFlow, ANewGamePlaysTheComicsIntoTheVillage) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TScriptedDriver driver;
    driver.drawAll = false;  // no frame of the flow is looked at
    ASSERT_GE(OpenGameScreens(), 1) << "the display did not open";
    // The menu fades in and the first run asks for a name: "A" and Enter.
    std::string error;
    ASSERT_TRUE(driver.ParseScript("30 key 65 press\n80 key 13 press\n", error)) << error;
    driver.Run(120);
    Click(driver, 120, 400, 196);  // the START board
    Click(driver, 170, 400, 265);  // NORMAL in the mode choice
    driver.Run(80);
    int frame = 201;
    bool sawComics = false, sawScene = false;
    int pagesSkipped = 0;
    for (; frame < 12000 && !(gVillage && gVillage->Visible); frame += 20) {
        TComicsPtr c = Comics();
        sawComics = sawComics || c;
        if (c && c->Level) {
            sawScene = true;
            Click(driver, frame, 400, 300);
        } else if (c && c->ButtonSkip && c->ButtonSkip->Visible) {
            Click(driver, frame, 744, 571);
            ++pagesSkipped;
        }
        driver.Run(20);
    }
    EXPECT_GT(pagesSkipped, 10);
    EXPECT_TRUE(sawComics);
    EXPECT_TRUE(sawScene);
    EXPECT_TRUE(gVillage && gVillage->Visible) << "after " << frame << " frames";
    EXPECT_FALSE(Comics());
    ResetAllGlobals();
    ChangeDir(previous);
}

}  // namespace
