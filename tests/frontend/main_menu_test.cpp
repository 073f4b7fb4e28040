// The title screen: its scene from data/world/menu.xml, the boards' click
// squares and press rule, the fades that lead off it, the light and the
// logo, the quit question, the name box for a first run, damaged scenes, and
// the zeppelin and the hopping figures.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "frontend/main_menu/main_menu.h"
#include "frontend/main_menu/menu_creatures.h"
#include "frontend/map/map_mode.h"
#include "frontend/game_select/game_select.h"
#include "frontend/players/name_box.h"
#include "frontend/persistence/profile.h"
#include "framework/core/main_loop.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "puzzle/world/player.h"
#include "shell/app/startup.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"
#include "shell/dialog_fixture.h"
#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

// Runs the title screen on its own scene and on damaged ones, and checks its boards, fades, texts
// and questions. The fixture lists a menu and a hidden map; a test sets a player, shows the menu
// with SetHided(0), which reads the scene again, and then feeds it pointer states, keys or direct
// calls. A decision shows in PressedID and in MainMenuUpdater, and its result, such as the map or
// an erased save, comes after the fade to black. The zeppelin and the figures are tested without a
// menu, on controlled random numbers.
std::string ReadText(const std::string& path) {
    // Binary keeps the bytes as they were written. A file that cannot be opened gives an empty
    // string and no error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const int kBoardY[] = {196, 256, 316, 376};  // START, OPTIONS, SCORES, QUIT

class MainMenuTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        // Loads the menu's pictures and its two fonts alone. The fonts are fetched below, so this
        // has to come first.
        for (const auto& res : gResManager->Resources) {
            const std::string& n = res->Name;
            if (n.rfind("image_mainmenu", 0) == 0 || n.rfind("image_cloud", 0) == 0 || n == "image_sky" ||
                n == "font_hi" || n == "font_help")
                res->Load();
        }
        LoadLanguageTexts();
        gFontHi = gResManager->GetBMFont("FONT_HI");
        gFontHelp = gResManager->GetBMFont("FONT_HELP");
        gPlayer = std::make_shared<TPlayer>();
        menu = std::make_shared<TMainMenu>();
        gMainMenu = menu;
        menu->Resize(0, 0, 800, 600);
        gWidgetManager->AddWidget(menu);
        // START leads to the map for a player at level 2, so a hidden map must be there to be
        // shown.
        gMapMode = std::make_shared<TMapMode>();
        gMapMode->Resize(0, 0, 800, 600);
        gWidgetManager->AddWidget(gMapMode);
        gMapMode->SetHided(1);
    }
    void TearDown() override {
        // Closes a log that a failed assertion may have left open, since the temporary folder it
        // was written to ends with the test body.
        LogClose();
        menu = nullptr;
        DialogTest::TearDown();
    }
    void SetPlayer(const std::string& name, int level) {
        auto p = std::make_shared<TProfile>();
        p->name = name;
        // A negative level makes a profile that has a name but no save data.
        if (level >= 0) {
            p->data = std::make_shared<TGameData>();
            p->data->Level = level;
        }
        gPlayer->Profile = p;
    }
    // The pointer state the menu reads, as one frame would leave it.
    void Pointer(int x, int y, int hit, int down, int up) {
        gMouse->x = static_cast<float>(x);
        gMouse->y = static_cast<float>(y);
        gMouse->Bt1Hit = hit;
        gMouse->Bt1Down = down;
        gMouse->Bt1Up = up;
        // The menu reads the state at once and no frame runs, so a test can lay out press, hold
        // and release one by one.
        menu->UserInput();
    }
    // Frames until the menu's fade to black has run out (at most `limit`).
    void FramesUntilBlack(int limit = 60) {
        // Stops when the updater is gone, when it has ended or at the limit. The two frames after
        // it give the menu time to act on the finished fade.
        for (int i = 0; i < limit && menu->MainMenuUpdater && !menu->MainMenuUpdater->IsDeath(); ++i) Frame();
        Frame(2);
    }
    // An updater alone does not mean that the menu is leaving; it has to be in its hiding phase.
    bool Leaving() const { return menu->MainMenuUpdater && menu->MainMenuUpdater->IsHiding(); }

    std::shared_ptr<TMainMenu> menu;
    TTempHome home_;  // the name box writes the first player's save
};

TEST_F(MainMenuTest, ButtonAtCoversEveryParticleSquareOfTheBoards) {
    menu->Load();
    ASSERT_EQ(menu->Buttons.size(), 4u);
    // A board is hit through squares around its particles. The centre square reaches 20 each way
    // with its edge included, so START at 400,196 still answers at 420,216. At y 226, 30 from both
    // START and OPTIONS, nothing answers.
    const struct {
        int x, y, id;  // 0: no board
    } cases[] = {
        {400, 196, 1}, {400, 256, 2}, {400, 316, 3}, {400, 376, 4},  // the centres
        {420, 216, 1},                                               // the centre square's corner, edge included
        {326, 180, 1}, {474, 392, 4},                                // the corner particles' squares
        {400, 226, 0}, {400, 346, 0},                                // between two boards
        {200, 300, 0}, {600, 196, 0}, {400, 420, 0},
    };
    for (const auto& c : cases) {
        const TPhysButtonPtr b = menu->ButtonAt(c.x, c.y);
        EXPECT_EQ(b ? b->ID : 0, c.id) << c.x << "," << c.y;
    }
}

TEST_F(MainMenuTest, BoardsHangStillInTheirPlacesWithoutInput) {
    menu->Load();
    // Puts the force far to the left of the boards, so that 300 steps show how they hang when
    // nothing pushes them.
    menu->Force->x = -1000;
    for (int i = 0; i < 300; ++i) menu->Physics->Update(1.0f);
    for (int i = 0; i < 4; ++i) {
        const TPhysButtonPtr& b = menu->Buttons[i];
        EXPECT_LT(std::hypot(b->Center->x - 400, b->Center->y - kBoardY[i]), 12.0f) << b->ID;
        // The squares move with the particles, so a board that sagged or drifted could no longer
        // be pressed where the player sees it.
        const TPhysButtonPtr at = menu->ButtonAt(400, kBoardY[i]);
        EXPECT_EQ(at ? at->ID : 0, b->ID);
    }
}

TEST_F(MainMenuTest, ThePointerPushesTheBoardAndItSwingsBack) {
    SetPlayer("Anna", 1);
    menu->SetHided(0);
    const TPhysButtonPtr quit = menu->Buttons[3];
    const float restX = quit->Center->x;
    float farthest = 0;
    // The pointer comes in by 26 small moves of 4 pixels, as a hand would, so that it pushes the
    // board instead of appearing on top of it.
    for (int x = 300; x <= 400; x += 4) {  // the pointer sweeps into the board from the left
        Move(x, 376);
        // The largest push is kept, because the board may already be swinging back when the sweep
        // ends.
        farthest = std::max(farthest, quit->Center->x - restX);
    }
    EXPECT_GT(farthest, 4.0f) << "the board moved away from the pointer";
    // The pointer goes well away from the boards before the 300 frames, or it would go on holding
    // the board aside.
    Move(700, 100);
    Frame(300);
    EXPECT_LT(std::fabs(quit->Center->x - restX), 12.0f) << "it swings back to its place";
}

TEST_F(MainMenuTest, ABoardActsOnlyOnAPressAndAReleaseOverIt) {
    SetPlayer("Anna", 1);
    menu->Load();
    menu->Force->x = -1000;
    // Pressed beside the board, released on it.
    Pointer(200, 196, 1, 1, 0);
    Pointer(400, 196, 0, 1, 0);
    Pointer(400, 196, 0, 0, 1);
    EXPECT_FALSE(Leaving());
    // Pressed on it, left it while held, back on it and released.
    Pointer(400, 196, 1, 1, 0);
    Pointer(400, 196, 0, 1, 0);
    Pointer(200, 196, 0, 1, 0);
    Pointer(400, 196, 0, 1, 0);
    Pointer(400, 196, 0, 0, 1);
    EXPECT_FALSE(Leaving());
    // Coming back over the board while the button is held must not revive a press that has left
    // it.
    EXPECT_EQ(menu->PressedID, 0);
    // Pressed, held and released on START: the mode choice opens, and
    // NORMAL there starts the new game.
    Pointer(400, 196, 1, 1, 0);
    Pointer(400, 196, 0, 1, 0);
    Pointer(400, 196, 0, 0, 1);
    auto choice = std::dynamic_pointer_cast<TGameSelect>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(choice);
    // At level 1 START opens the mode choice and the menu waits. It begins to leave when a mode is
    // pressed, with no frame needed in between.
    EXPECT_FALSE(Leaving());
    choice->DePress(TGameSelect::BUTTON_NORMAL_ID);
    EXPECT_TRUE(Leaving());
    EXPECT_EQ(menu->PressedID, TMainMenu::Button_START_ID);
}

TEST_F(MainMenuTest, TheLightPulsesWithinItsRangeAndTheLogoSwaysSideways) {
    SetPlayer("Anna", 1);
    menu->SetHided(0);
    // Both start outside the light's range on the wrong side, so the first value replaces them.
    float lo = 1, hi = -1;
    for (int i = 0; i < 400; ++i) {
        menu->Update(1.0f);
        lo = std::min(lo, menu->LightAlpha);
        hi = std::max(hi, menu->LightAlpha);
    }
    // The ends must be met exactly, so the light may neither stop short of 0 and 0.3 nor run past
    // them by part of a step.
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(hi, 0.3f);

    TPhysLogo logo;
    logo.Load();
    float xlo = 1000, xhi = -1000;
    for (int i = 0; i < 500; ++i) {
        // Every third step is 2.5 and the others 1.0, so the angle has to wrap at 360 even when a
        // step jumps over it.
        logo.Update(i % 3 ? 1.0f : 2.5f);
        xlo = std::min(xlo, logo.currentX + logo.currentY);
        xhi = std::max(xhi, logo.currentX + logo.currentY);
        ASSERT_GE(logo.angle, 0.0f);
        ASSERT_LT(logo.angle, 360.0f);
    }
    // The sum has to stay within 2.9 of 180. The tighter pair below makes sure that the logo moves
    // at all, by at least 2 to either side.
    EXPECT_GE(xlo, 177.1f);
    EXPECT_LE(xhi, 182.9f);
    EXPECT_LT(xlo, 178.0f);
    EXPECT_GT(xhi, 182.0f);
}

TEST_F(MainMenuTest, StartLeadsByTheSavedLevelAndLogsThePlayerOnlyOnLeaving) {
    TTempDir logs;
    LogOpen(logs.Path());
    const std::string logFile = logs.File("log.xml");
    // Level 1: the mode choice opens over the menu; NORMAL there starts the
    // new game, which fades the menu out once the choice has gone.
    SetPlayer("Anna<&>", 1);
    menu->SetHided(0);
    // Takes the menu past its fade-in before the press.
    Frame(25);
    menu->PressButton(menu->Buttons[0]);
    auto choice = std::dynamic_pointer_cast<TGameSelect>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(choice);
    choice->DePress(TGameSelect::BUTTON_NORMAL_ID);
    EXPECT_TRUE(Leaving());
    for (int i = 0; i < 100 && gWidgetManager->WidgetsList.Contains(choice); ++i) Frame();
    // The choice is gone but the menu is still fading, so the player must not be in the log yet.
    EXPECT_EQ(ReadText(logFile).find("Player:"), std::string::npos);
    FramesUntilBlack();
    EXPECT_FALSE(menu->Visible);
    EXPECT_EQ(gPlayer->Profile->data->Level, 0) << "a new game erased the progress";

    // Level 2: the menu fades to black and shows the map.
    SetPlayer("Anna<&>", 2);
    menu->SetHided(0);
    Frame(25);
    menu->PressButton(menu->Buttons[0]);
    EXPECT_TRUE(Leaving());
    // The press starts the fade and nothing else: the menu stays visible until black, and the map
    // appears after that.
    EXPECT_TRUE(menu->Visible);
    FramesUntilBlack();
    EXPECT_FALSE(menu->Visible);
    EXPECT_TRUE(gMapMode->Visible);
    LogClose();
    // Read after LogClose, when everything has been written.
    const std::string log = ReadText(logFile);
    // The name goes into an XML file, where a bare less-than sign or ampersand would break it.
    EXPECT_NE(log.find("Player: Anna&lt;&amp;&gt;"), std::string::npos) << "escaped: " << log;
    EXPECT_EQ(log.find("Anna<&>"), std::string::npos);
}

TEST_F(MainMenuTest, EscapeAsksToQuitEvenWithInputOffAndYesEndsTheFade) {
    SetPlayer("Anna", 1);
    menu->SetHided(0);
    // Turned off by hand to show that Escape does not depend on it.
    menu->UserInputEnabled = 0;
    PressKey(27);
    TMessageBoxPtr box;
    for (const auto& w : gWidgetManager->WidgetsList)
        if (auto b = std::dynamic_pointer_cast<TMessageBox>(w)) box = b;
    ASSERT_TRUE(box) << "the quit question is open";
    // The answers are handed straight to the menu, as the box would report them, so both can be
    // tried on one question.
    menu->DePress(ANSWER_NO);
    EXPECT_FALSE(Leaving());
    menu->DePress(ANSWER_YES);
    EXPECT_TRUE(Leaving());
    EXPECT_EQ(menu->PressedID, ANSWER_YES);
    // Leaving must not turn the input on again, or the boards would take presses during the fade.
    EXPECT_EQ(menu->UserInputEnabled, 0);
}

TEST_F(MainMenuTest, WithoutAPlayerTheNameBoxOpensOnceTheFadeInIsOver) {
    menu->SetHided(0);
    // No player was set. Five frames are still inside the fade-in and the next 25 go past it.
    Frame(5);
    EXPECT_EQ(menu->UserInputEnabled, 0);
    EXPECT_FALSE(gPlayer->Profile) << "not during the fade-in";
    Frame(25);
    auto box = std::dynamic_pointer_cast<TInputBox2>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(box) << "the name box";
    Frame(5);
    // A second box would have taken the top place, so finding the same one there after five frames
    // shows that the menu asked once.
    EXPECT_EQ(gWidgetManager->TopModalWidget, box) << "one box only";
    box->Name = "Mira";
    box->DePress(TInputBox2::Button_OK_ID);
    for (int i = 0; i < 100 && gWidgetManager->WidgetsList.Contains(box); ++i) Frame();
    ASSERT_TRUE(gPlayer->Profile) << "the name box made the first player";
    // The menu needs a frame after the box has gone to see the new player, turn its input on and
    // write the greeting.
    Frame(1);
    EXPECT_EQ(menu->UserInputEnabled, 1);
    EXPECT_NE(menu->UserText->text.find("Mira"), std::string::npos);
}

TEST_F(MainMenuTest, ShowingAgainKeepsOneForceOneHelpLineAndOnePlayerLine) {
    SetPlayer("Anna", 1);
    // Showing the menu loads the scene again, so whatever it adds without removing the old one
    // would pile up. After these three rounds and a fourth show, four of each would be found.
    for (int i = 0; i < 3; ++i) {
        menu->SetHided(0);
        Frame(3);
        menu->SetHided(1);
    }
    menu->SetHided(0);
    EXPECT_EQ(menu->Physics->Forces.Count(), 1u);
    int lines = 0;
    // The help line and the player line are both THelpText, so two in the list means one of each.
    for (const auto& w : gWidgetManager->WidgetsList) lines += std::dynamic_pointer_cast<THelpText>(w) != nullptr;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(menu->Buttons.size(), 4u);
}

TEST_F(MainMenuTest, AHeaderThatCannotBeReadAgainKeepsTheProgressInMemory) {
    SetPlayer("Anna", 7);
    // The temporary folder ends with this statement, so the path names a file that is not there.
    gPlayer->Profile->path = TTempDir().File("gone.dat");
    menu->SetHided(0);
    // Showing the menu tries to read the save's header again. When that fails, the level in memory
    // must stay 7 and not drop to zero.
    EXPECT_EQ(gPlayer->Profile->data->Level, 7);
}

// Damaged scenes: whatever the file lacks is left out, with a log line each,
// and the menu still runs, draws and asks to quit.
TEST_F(MainMenuTest, ADamagedSceneLeavesOutWhatIsMissing) {
    // QUIT is whole, with its centre and four particles. START has a centre alone, which is not
    // enough for a board, so the scene yields one board and not two.
    const std::string oneBoard =
        "<world><group name=\"button_quit\"><particle name=\"center\" x=\"400\" y=\"300\" radius=\"20\"/>"
        "<particle name=\"particle(1)\" x=\"340\" y=\"284\"/><particle name=\"particle(2)\" x=\"460\" y=\"284\"/>"
        "<particle name=\"particle(3)\" x=\"340\" y=\"316\"/><particle name=\"particle(4)\" x=\"460\" y=\"316\"/>"
        "</group><group name=\"button_start\"><particle name=\"center\" x=\"400\" y=\"200\"/></group></world>";
    // The same scene padded with blanks up to the reader's bound, and one byte past it.
    const std::string atBound = oneBoard + std::string(kXMLMaxBytes - oneBoard.size(), ' ');
    // The bound is 4 times 1024 times 1024, or 4194304 bytes. Blanks after the root element are
    // valid XML, so the scene padded to the bound loads as the short one does, and one blank more
    // has it refused unread.
    const struct {
        const char* name;
        std::string xml;  // empty: no file at all
        size_t boards;
        const char* logged;  // also in the log
    } cases[] = {
        {"missing", "", 0, "could not be read"},
        {"not xml", "this is not a world", 0, "could not be read"},
        {"other root", "<group name=\"button_start\"/>", 0, "could not be read"},
        {"one board short", oneBoard, 1, "button_options"},
        {"one board short at the XML bound", atBound, 1, "button_options"},
        {"past the XML bound", atBound + " ", 0, "XML refused: 4194305 bytes, more than the 4194304"},
    };
    SetPlayer("Anna", 1);
    for (const auto& c : cases) {
        TProgramFolder folder;
        // An empty text writes nothing, which makes the case of the missing file.
        if (!c.xml.empty()) {
            ASSERT_TRUE(WriteTextFile(kMainMenuWorld, c.xml));
        }
        TTempDir logs;
        LogOpen(logs.Path());
        menu->SetHided(0);
        Frame(30);
        EXPECT_EQ(menu->Buttons.size(), c.boards) << c.name;
        // This is where the incomplete START board has its centre, so it would be hit if it had
        // been kept.
        EXPECT_EQ(menu->ButtonAt(400, 200), nullptr) << c.name << ": a board that is not whole cannot be pressed";
        PressKey(27);
        bool asked = false;
        for (const auto& w : gWidgetManager->WidgetsList) asked |= std::dynamic_pointer_cast<TMessageBox>(w) != nullptr;
        EXPECT_TRUE(asked) << c.name;
        LogClose();
        const std::string log = ReadText(logs.File("log.xml"));
        // No scene here has a whole START board or a left rope, so both names are expected in
        // every log. The third text tells the cases apart.
        EXPECT_NE(log.find("button_start"), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find("left_rope"), std::string::npos) << c.name;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name;
        for (const auto& w : gWidgetManager->WidgetsList)
            if (auto b = std::dynamic_pointer_cast<TMessageBox>(w)) gWidgetManager->RemoveWidget(b);
        menu->SetHided(1);
    }
}

// Pictures of a headless run: the menu greeting its player, the pointer
// pushing QUIT aside, and the quit question over the menu.
TEST_F(MainMenuTest, PicturesOfTheMenu) {
    SetPlayer("Anna", 1);
    menu->SetHided(0);
    Move(700, 120);
    Frame(40);
    ASSERT_TRUE(SavePixmapPNG(FramePicture(), ArtefactPath("main_menu.png")));
    const float restX = menu->Buttons[3]->Center->x;
    // The same slow sweep from the left as in the push test, here 27 moves of 5 pixels at the
    // height of QUIT.
    for (int x = 250; x <= 380; x += 5) Move(x, 380);
    ASSERT_TRUE(SavePixmapPNG(FramePicture(), ArtefactPath("main_menu_push.png")));
    EXPECT_GT(menu->Buttons[3]->Center->x - restX, 4.0f);
    Move(700, 120);
    PressKey(27);
    Frame(40);
    ASSERT_TRUE(SavePixmapPNG(FramePicture(), ArtefactPath("main_menu_quit.png")));
}

// The eye in the lower right corner, in every frame, leaves the version
// text's letters uncovered.
TEST_F(MainMenuTest, TheEyeKeepsClearOfTheVersionText) {
    menu->SetHided(0);
    ASSERT_TRUE(menu->Eye && menu->Eye->Image && gFontHelp);
    // BMTextWidth takes no font and measures with the one set here.
    SetBMFont(gFontHelp);
    int top = 1000, bottom = -1000;
    // Finds the rows that the letters really cover. Characters without a glyph or with no height,
    // such as a blank might be, are left out. The cast keeps bytes above 127 from turning
    // negative.
    for (const char ch : gVersionText)
        if (TBMCharPtr c = gFontHelp->FindChar(static_cast<unsigned char>(ch)); c && c->height > 0) {
            top = std::min(top, c->yoffset);
            bottom = std::max(bottom, c->yoffset + c->height);
        }
    // The text ends at x 790, so its left edge is 790 less its width. Its line starts at y 575,
    // and the glyph offsets are added to that.
    const int textLeft = 790 - BMTextWidth(gVersionText), textTop = 575 + top, textBottom = 575 + bottom;
    const TImagePtr& eye = menu->Eye->Image;
    int covered = 0;
    // The eye is animated and its frames may cover different pixels, so all of them are tried.
    for (size_t f = 0; f < eye->frames.size(); ++f)
        for (int y = 0; y < eye->frames[f]->Height(); ++y)
            for (int x = 0; x < eye->frames[f]->Width(); ++x) {
                // A frame is drawn with its handle at 713,542, so the handle is taken off to find
                // where pixel x,y lands on the screen.
                const int sx = 713 - static_cast<int>(eye->handleX) + x, sy = 542 - static_cast<int>(eye->handleY) + y;
                // The top byte is alpha, so a pixel that is not fully clear counts. The right and
                // bottom edges of the text lie just outside it.
                if ((eye->frames[f]->ReadPixel(x, y) >> 24) > 0 && sx >= textLeft && sx < 790 && sy >= textTop &&
                    sy < textBottom)
                    ++covered;
            }
    EXPECT_EQ(covered, 0) << "eye pixels over the version text";
}

TEST_F(MainMenuTest, YesToTheQuitQuestionEndsTheProgramWithStatusZero) {
    // In this style the child process runs the test binary anew up to the statement, instead of
    // going on from a fork of the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetPlayer("Anna", 1);
    menu->SetHided(0);
    Frame(25);
    // The statement runs in a child process, so ending the program does not end the tests. The 40
    // frames are for the fade; status 7 would mean that the menu was still running after them.
    EXPECT_EXIT(
        {
            menu->DePress(ANSWER_YES * TMainMenu::QUIT_BOX_ID);
            Frame(40);
            std::exit(7);  // not reached when the menu ends the program
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- The zeppelin and the figures.

TEST(MenuZeppelin, StaysOnItsCircleAndIsDroppedPastTheRightEdge) {
    // A fixed seed gives the same 20 zeppelins in every run, so a failure can be repeated.
    SeedTestRandom(7);
    for (int run = 0; run < 20; ++run) {
        const TMenuZeppelinPtr z = TMenuZeppelin::Create();
        // At full scale it starts 100 pixels beyond the left edge, and at any other scale right at
        // it.
        EXPECT_EQ(z->x, z->scale == 1.0f ? -100.0f : 0.0f);
        int frames = 0;
        // The frame limit ends the test if a zeppelin never reaches the edge.
        while (!z->death && frames < 20000) {
            z->Update(1.0f);
            ++frames;
            ASSERT_GE(z->y, z->start_y - z->radius - 1e-3f);
            ASSERT_LE(z->y, z->start_y + z->radius + 1e-3f);
            // It is dropped on the step that passes 900, so x can be over by no more than one step
            // of dx.
            ASSERT_LE(z->x, 900.0f + z->dx);
        }
        EXPECT_EQ(z->death, 1);
        EXPECT_GT(z->x, 900.0f);
    }
}

TEST(MenuCreature, HopsItsSeriesThenStandsThenHopsASecondSeries) {
    // The figures' list and times are global, so they are reset before the test and again after
    // it.
    ResetMenuCreatureGlobals();
    SeedTestRandom(3);
    const TMenuCreaturePtr c = TMenuCreature::Create();
    c->x = 0;
    // Replaces the drawn values with known ones: three hops, then 2000 ms of standing.
    c->jumps_num = 3;
    c->StopTime = 2000;
    int landings = 0, frames = 0;
    while (c->jump_state != 0 && frames < 2000) {
        const int before = c->jumps;
        c->Update(1.0f);
        // The hop count changes at a landing, so each change adds one here.
        landings += c->jumps != before;
        ++frames;
    }
    EXPECT_EQ(landings, 3);
    // The figure started at 0, so a third of the way is the length of one hop.
    const float hop = c->x / 3;
    EXPECT_GT(hop, 50.0f);
    EXPECT_EQ(c->frame, 5);
    // Moves the clock past the 2000 ms of standing, so that a single update starts the next
    // series.
    gTime += 2500;
    c->Update(1.0f);
    EXPECT_EQ(c->frame, 6) << "the second series begins";
    EXPECT_GE(c->jumps_num, 2);
    EXPECT_LE(c->jumps_num, 8);
    // Landing uses "reaches or crosses the ground": any impulse lands.
    for (float impulse : {-3.2f, -3.33333f, -3.5f, -3.4712f}) {
        TMenuCreature k;
        k.def_jump_impulse = impulse;
        k.jumps_num = 1;
        k.jump_state = 1;
        k.dx = 0;
        // The limit ends the loop for a figure that falls past the ground, and its state then
        // fails the check.
        for (int i = 0; i < 200 && k.jump_state != 0; ++i) k.Update(1.0f);
        EXPECT_EQ(k.jump_state, 0) << impulse;
    }
    ResetMenuCreatureGlobals();
}

TEST(MenuCreature, TheSpawnerMakesOneFigureABurstAndDropsTheDead) {
    ResetMenuCreatureGlobals();
    // Returns the lower bound of each draw, which makes the spawner's waits exact.
    SetRandHook([](int lo, int) { return lo; });  // every wait at its shortest
    // Starts the spawner's count now, with 5 seconds to the first burst and one figure in it.
    gMenuCreatureTime = gTime;
    gMenuCreatureWait = 5000;
    gMenuCreatureBurstSize = 1;
    std::vector<int> births;
    for (int ms = 0; ms <= 60000; ms += 100) {
        gTime += 100;
        const size_t before = gMenuCreatureList.Count();
        // A step of 0 keeps the figures in place, so none reaches the edge and the count can only
        // grow.
        TMenuCreature::UpdateCreatures(0.0f);  // nobody moves
        // The clock was moved on before the update, so the time since the start is ms plus 100.
        if (gMenuCreatureList.Count() > before) births.push_back(ms + 100);
    }
    SetRandHook(nullptr);
    // A burst starts after 5 s, its one figure 1.5 s later; the next burst
    // 15 s after that, and so on.
    ASSERT_GE(births.size(), 3u);
    // The births should come at about 6.5, 23, 39.5 and 56 seconds, so a minute holds the three
    // asked for. The 200 ms allow for the steps of 100.
    EXPECT_NEAR(births[0], 5000 + 1500, 200);
    EXPECT_NEAR(births[1] - births[0], 15000 + 1500, 200);
    TMenuCreature::UpdateCreatures(1.0f);  // every figure takes off
    // Past the right edge, so the next update has to drop them from the list while it goes through
    // it.
    for (const auto& c : gMenuCreatureList) c->x = 950;
    TMenuCreature::UpdateCreatures(1.0f);
    EXPECT_EQ(gMenuCreatureList.Count(), 0u) << "the figures past the edge left the list";
    ResetMenuCreatureGlobals();
}

}  // namespace
