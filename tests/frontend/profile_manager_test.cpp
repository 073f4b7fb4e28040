// The profile manager: the arrows wrap, NEW stops at five players, DELETE
// with yes removes one player and that file only, deleting the last player
// leaves nobody current until the name box has made one, OK and CANCEL, an
// empty list, and removals that come twice.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "app/app_reset.h"
#include "support/frame_steps.h"
#include "support/test_screen.h"
#include "frontend/game_select/game_select.h"
#include "frontend/players/dialog_parts.h"
#include "frontend/players/name_box.h"
#include "frontend/players/user_options.h"
#include "frontend/persistence/scores_file.h"
#include "players_fixture.h"
#include "shell/app/data_folder.h"
#include "shell/dialogs/message_box.h"
#include "support/persistence_fixture.h"
#include "support/program_folder.h"

namespace {

// Keeps what a name box reports.
class TNameRecorder : public TWidget {
public:
    // One entry per report, so a test can check how often the box reported as well as what it
    // said.
    std::vector<std::string> inputs;
    int InputFinished(int, const std::string& text) override {
        inputs.push_back(text);
        return 0;
    }
};

// The helpers follow the order a test needs: add players, open the manager and let it settle,
// press and let it slide out, then answer the question that came up. A fatal check inside a helper
// ends that helper but not the test that called it.
class ProfileManager : public PlayersTest {
protected:
    // The last name given becomes the current player.
    void AddPlayers(const std::vector<std::string>& names) {
        for (const std::string& n : names) ASSERT_TRUE(AddPlayer(n));
    }
    TUserOptionsPtr OpenManager() {
        TUserOptionsPtr manager = ShowUserOptions();
        // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
        // value. The wait lets the manager finish sliding in before a test presses anything.
        EXPECT_TRUE(FramesUntilSettled(manager));
        return manager;
    }
    // A press on the manager, then frames until its slide-out has acted.
    void PressAndSlideOut(const TUserOptionsPtr& manager, int id) {
        manager->DePress(id);
        // DePress just starts the slide-out. The loop runs until the updater says that hiding has
        // ended, for at most 200 frames, and the one frame after it lets the manager act: open a
        // question or leave the screen.
        for (int i = 0; i < 200 && !(manager->Updater->IsHiding() && manager->Updater->IsDeath()); ++i) Frame();
        Frame();
    }
    // Answers the question box on top with Enter (yes) or Escape (no).
    void Answer(int key) {
        auto question = Top<TMessageBox>();
        ASSERT_TRUE(question);
        // The key goes in after the box has settled, and the helper returns when the box is gone,
        // so the lines after a call see the effects of the answer.
        ASSERT_TRUE(FramesUntilSettled(question));
        PressKey(key);
        ASSERT_TRUE(FramesUntilRemoved(question));
    }
    std::string LastPlayerFile() {
        // user.dat is where the name of the player in use is kept between runs, so this tells who
        // would be current next time.
        TMemoryStream in(FileBytes(DataFolder() + "user.dat"));
        return ReadUserName(in);
    }
};

TEST_F(ProfileManager, TheArrowsMoveTheSelectionAndWrapAround) {
    AddPlayers({"Ann", "Bo", "Cid"});
    TUserOptionsPtr manager = OpenManager();
    EXPECT_EQ(manager->User_ListBox->Selected, 3) << "the current player";
    // Rows count from 1. With three names, up from 1 gives 3 and down from 3 gives 1; the other
    // two cases are plain steps from the middle.
    const struct {
        int from, id, to;
    } cases[] = {{1, TUserOptions::Button_ARROW_UP_ID, 3},
                 {3, TUserOptions::Button_ARROW_DOWN_ID, 1},
                 {2, TUserOptions::Button_ARROW_UP_ID, 1},
                 {2, TUserOptions::Button_ARROW_DOWN_ID, 3}};
    for (const auto& c : cases) {
        manager->User_ListBox->Selected = c.from;
        manager->DePress(c.id);
        EXPECT_EQ(manager->User_ListBox->Selected, c.to) << c.from << " " << c.id;
    }
    // The cases call DePress directly, while this goes through a real mouse click. The last case
    // left row 3 selected, so one step down wraps to 1.
    ClickCentre(manager->Button_ARROW_DOWN);
    EXPECT_EQ(manager->User_ListBox->Selected, 1) << "the button reports the same";
    EXPECT_TRUE(manager->Updater->IsShowing()) << "the arrows do not close the manager";
}

TEST_F(ProfileManager, NewStopsAtFivePlayers) {
    AddPlayers({"Ann", "Bo", "Cid", "Dee", "Eve"});
    TUserOptionsPtr manager = OpenManager();
    PressAndSlideOut(manager, TUserOptions::Button_NEW_ID);
    auto message = Top<TMessageBox>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Text, gStringText[24]);
    // For this message the manager leaves the widget list altogether. For the delete question it
    // stays listed but hidden.
    EXPECT_FALSE(Listed(manager));
    Answer(KEY_ENTER);
    // The old pointer is of no use any more: the answer brings up a new manager, which may take
    // some frames to reach the top.
    manager = FramesUntilTop<TUserOptions>();
    ASSERT_TRUE(manager) << "a fresh manager follows";
    EXPECT_EQ(manager->User_ListBox->Count(), 5);

    ASSERT_TRUE(FramesUntilSettled(manager));
    // Deleting one of the five brings the count to four, and the same NEW button must then lead to
    // the name box and not to the message.
    PressAndSlideOut(manager, TUserOptions::Button_DELETE_ID);
    Answer(KEY_ENTER);
    manager = FramesUntilTop<TUserOptions>();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(FramesUntilSettled(manager));
    PressAndSlideOut(manager, TUserOptions::Button_NEW_ID);
    EXPECT_TRUE(Top<TInputBox2>()) << "with four players the name box opens";
    EXPECT_FALSE(Listed(manager));
}

TEST_F(ProfileManager, DeleteWithYesRemovesThatPlayerAndFileOnly) {
    AddPlayers({"Ann", "Bo", "Cid"});
    TUserOptionsPtr manager = OpenManager();
    // Row 2 is Bo while Cid is current, so the test tells deleting the selected player apart from
    // deleting the current one.
    manager->User_ListBox->Selected = 2;
    PressAndSlideOut(manager, TUserOptions::Button_DELETE_ID);
    // The doubled backslash puts a backslash and an n into the text, two characters and not a
    // newline. The game's texts mark their line breaks this way.
    EXPECT_EQ(Top<TMessageBox>()->Text, "Delete Bo\\nand all of their progress?") << "it names the player";
    EXPECT_TRUE(Listed(manager)) << "out of sight until the answer";
    Answer(KEY_ENTER);

    // The vectors are compared in order, so this also depends on LoadDir listing the folder by
    // name.
    EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"Ann.dat", "Cid.dat"}));
    ASSERT_EQ(gProfileList.Count(), 2u);
    EXPECT_EQ(gPlayer->Profile->name, "Cid");
    EXPECT_EQ(menu->UserText->text, Greeting("Cid")) << "the greeting behind the panels follows";
    auto fresh = FramesUntilTop<TUserOptions>();
    ASSERT_TRUE(fresh);
    // The test still holds the old manager, so its address cannot have been used again and
    // different pointers do mean a new manager.
    EXPECT_NE(fresh, manager);
    EXPECT_EQ(fresh->User_ListBox->Count(), 2);
    EXPECT_EQ(fresh->User_ListBox->GetSelected(), "Cid") << "the current player is selected";

    // No keeps everyone.
    ASSERT_TRUE(FramesUntilSettled(fresh));
    PressAndSlideOut(fresh, TUserOptions::Button_DELETE_ID);
    Answer(KEY_ESCAPE);
    EXPECT_EQ(SaveFiles().size(), 2u);
    EXPECT_TRUE(FramesUntilTop<TUserOptions>());
}

TEST_F(ProfileManager, DeletingTheOnlyPlayerLeavesNobodyUntilANameIsGiven) {
    AddPlayers({"Solo"});
    // The greeting is filled in first. Otherwise the later check that "Solo" is gone from it would
    // pass on a text that never named anyone.
    GreetCurrentPlayer(0);
    ASSERT_EQ(menu->UserText->text, Greeting("Solo")) << "the menu greets them";
    TUserOptionsPtr manager = OpenManager();
    PressAndSlideOut(manager, TUserOptions::Button_DELETE_ID);
    Answer(KEY_ENTER);

    EXPECT_TRUE(SaveFiles().empty());
    EXPECT_FALSE(gPlayer->Profile) << "no current player";
    EXPECT_EQ(menu->UserText->text.find("Solo"), std::string::npos) << "the greeting names nobody";
    // Without a current profile SubmitScore returns 0 before it touches the table, so no
    // scores.dat appears either.
    EXPECT_EQ(SubmitScore(), 0) << "closing the window now enters no score";
    EXPECT_EQ(FileType(DataFolder() + "scores.dat"), FILETYPE_NONE);
    // With nobody left to list, the name box comes up in place of a fresh manager.
    auto box = Top<TInputBox2>();
    ASSERT_TRUE(box) << "the name box";
    EXPECT_FALSE(Listed(manager));
    EXPECT_FALSE(Top<TUserOptions>());

    ASSERT_TRUE(FramesUntilSettled(box));
    PressKey(KEY_ESCAPE);
    // Thirty frames give a box that did accept Escape time to start leaving.
    Frame(30);
    EXPECT_TRUE(Listed(box)) << "it cannot be cancelled";
    // The name is set directly instead of being typed; Enter then takes the same path as for a
    // player.
    box->Name = "Duo";
    PressKey(KEY_ENTER);
    ASSERT_TRUE(FramesUntilRemoved(box));
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{"Duo.dat"});
    EXPECT_EQ(gPlayer->Profile->name, "Duo");
    EXPECT_EQ(menu->UserText->text, Greeting("Duo"));
    EXPECT_EQ(menu->UserInputEnabled, 1);
}

TEST_F(ProfileManager, OkPlaysAsTheSelectedPlayerAndCancelKeepsTheCurrentOne) {
    const struct {
        int press;
        const char* current;
    } cases[] = {{TUserOptions::Button_OK_ID, "Ann"}, {TUserOptions::Button_CANCEL_ID, "Bo"}};
    AddPlayers({"Ann", "Bo"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        // The OK turn leaves Ann current, so each turn goes back to Bo first. Without this the
        // CANCEL turn would expect Bo and find Ann.
        gPlayer->Profile = TProfile::SearchByName("Bo");
        gPlayer->Profile->SetUser();
        TUserOptionsPtr manager = OpenManager();
        // Row 1 is Ann, who is not current, so OK and CANCEL must end with different players.
        manager->User_ListBox->Selected = 1;
        PressAndSlideOut(manager, c.press);
        EXPECT_FALSE(Listed(manager));
        EXPECT_EQ(gPlayer->Profile->name, c.current);
        EXPECT_EQ(LastPlayerFile(), c.current);
        EXPECT_EQ(menu->UserText->text, Greeting(c.current));
        // The fixture starts the menu with input switched off, so a 1 here shows that the closing
        // manager handed control back.
        EXPECT_EQ(menu->UserInputEnabled, 1);
    }
}

TEST_F(ProfileManager, WithNoPlayersDeleteAndOkDoNothing) {
    TUserOptionsPtr manager = OpenManager();
    EXPECT_EQ(manager->User_ListBox->Count(), 0);
    manager->DePress(TUserOptions::Button_ARROW_UP_ID);
    // Called directly, without the button and its question, to check that removal itself copes
    // with an empty list.
    manager->DeleteUser();
    EXPECT_EQ(manager->User_ListBox->Count(), 0);
    PressAndSlideOut(manager, TUserOptions::Button_OK_ID);
    EXPECT_FALSE(Listed(manager));
    EXPECT_FALSE(gPlayer->Profile);
    // OK with nothing selected must not record a player, so user.dat is not made.
    EXPECT_EQ(FileType(DataFolder() + "user.dat"), FILETYPE_NONE);
}

TEST_F(ProfileManager, EveryPanelMayBeRemovedTwice) {
    AddPlayers({"Ann"});
    // The list is built in full before the loop starts, so all three panels are open when the
    // manager, the first one opened, is removed. The vector keeps the panels alive, which makes
    // the second removal a call on a valid widget that is no longer listed.
    for (const TWidgetPtr& panel : std::vector<TWidgetPtr>{ShowUserOptions(), ShowInputBox2(0), ShowGameSelect(1)}) {
        gWidgetManager->RemoveWidget(panel);
        gWidgetManager->RemoveWidget(panel);
    }
    EXPECT_TRUE(gWidgetManager->WidgetsList.IsEmpty()) << "every button and list left with its panel";
    EXPECT_FALSE(gWidgetManager->TopModalWidget);
    EXPECT_EQ(menu->UserInputEnabled, 1);
    // A few frames are run with no panels left, so that anything still referring to a removed one
    // would show up.
    Frame(3);
}

TEST_F(ProfileManager, TheTwoButtonNameBoxReportsAndTheManagerAnswers) {
    AddPlayers({"Ann"});
    TUserOptionsPtr manager = OpenManager();
    // The older box: OK reports the name, CANCEL and Escape an empty one.
    const struct {
        int key;
        const char* name;
        const char* reported;
    } boxes[] = {{KEY_ENTER, "Kim", "Kim"}, {KEY_ESCAPE, "Lou", ""}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        // Each box gets its own recorder, so a size of 1 means that this box reported exactly
        // once.
        auto recorder = std::make_shared<TNameRecorder>();
        TInputBoxPtr box = ShowInputBox(recorder);
        ASSERT_TRUE(FramesUntilSettled(box));
        box->Name = b.name;
        PressKey(b.key);
        ASSERT_TRUE(FramesUntilRemoved(box));
        ASSERT_EQ(recorder->inputs.size(), 1u);
        // "Lou" was in the box when Escape was pressed, yet the report is empty: cancelling drops
        // the text.
        EXPECT_EQ(recorder->inputs[0], b.reported);
        EXPECT_TRUE(Top<TUserOptions>()) << "the box leaves for the players";
    }

    // The manager is called the way a name box would call it. "ANN" collides with the saved "Ann"
    // because names are compared without regard to case, so a message appears and the list keeps
    // one player.
    manager->InputFinished(0, "ANN");
    auto message = Top<TMessageBox>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Text, gStringText[43]);
    EXPECT_EQ(gProfileList.Count(), 1u);
    gWidgetManager->RemoveWidget(message);

    manager = ShowUserOptions();
    manager->InputFinished(0, "Kim");
    EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"Ann.dat", "Kim.dat"}));
    EXPECT_EQ(gPlayer->Profile->name, "Kim");
    EXPECT_EQ(manager->User_ListBox->GetSelected(), "Kim");

    // Clearing the list leaves nobody to go back to, so a cancelled name, reported as an empty
    // one, has to lead to the box that insists on a name.
    gProfileList.Clear();
    manager->InputFinished(0, "");
    EXPECT_TRUE(Top<TInputBox2>()) << "an empty name with nobody left";
}

TEST_F(ProfileManager, DraggedItStaysOnTheScreenAndTakesItsControlsAlong) {
    AddPlayers({"Ann"});
    TUserOptionsPtr manager = OpenManager();
    // The grab point lies 20 px right and 30 px down from the panel's corner, and the drag asks
    // for 600 px up and left. The panel stops at 0,0 instead of leaving the screen.
    const int x = static_cast<int>(manager->_x) + 20, y = static_cast<int>(manager->_y) + 30;
    Move(x, y);
    Button(1, true, x, y);
    Move(x - 300, y - 300);
    Move(x - 600, y - 600);
    Button(1, false, x - 600, y - 600);
    EXPECT_EQ(manager->_x, 0);
    EXPECT_EQ(manager->_y, 0);
    // With the panel at 0,0 a control's screen position equals its offset in the panel, so these
    // numbers also fix the layout. A control left behind by the drag would keep its old position.
    EXPECT_EQ(manager->BUTTON_OK->_x, 41);
    EXPECT_EQ(manager->BUTTON_OK->_y, 267);
    EXPECT_EQ(manager->User_ListBox->_x, 60);
    EXPECT_EQ(manager->Button_ARROW_DOWN->_y, 158);
}

TEST_F(ProfileManager, FiveNamesEndAboveNewAndDelete) {
    AddPlayers({"Ann", "Bo", "Cid", "Dee", "Eve"});
    TUserOptionsPtr manager = OpenManager();
    const float listTop = manager->User_ListBox->_y - manager->_y;
    // Both sides are measured from the panel's top, so the check does not depend on where the
    // panel stands.
    EXPECT_LE(listTop + 5 * manager->User_ListBox->RowHeight(), manager->Button_NEW->_y - manager->_y);
}

// Five names as the list draws them: each name's letters stay inside its
// row, the selector bar keeps clear of the names above and below, and the
// fifth name ends inside the list's well (98 to 218 down the panel, 2 px rim).
TEST_F(ProfileManager, RowsKeepTheirNamesApartInsideTheWell) {
    AddPlayers({"Ann", "Bo", "Cid", "Dee", "Eve"});
    TUserOptionsPtr manager = OpenManager();
    const TListboxPtr& list = manager->User_ListBox;
    ASSERT_TRUE(list->Font && list->Selector);
    // The start values lie outside any glyph's extent, so the first letter replaces both.
    int top = 1000, bottom = -1000;
    for (const TBMCharPtr& c : list->Font->Chars)
        if (c && c->height > 0 && c->id < 128 && std::isalnum(c->id)) {
            // These become the highest and lowest pixel rows that any ASCII letter or digit
            // reaches, measured from the top of its row. The id < 128 test comes before isalnum,
            // which is undefined for values beyond an unsigned char.
            top = std::min(top, c->yoffset);
            bottom = std::max(bottom, c->yoffset + c->height);
        }
    const float r = list->RowHeight();
    EXPECT_LE(bottom - top, r) << "a name's letters reach into the next row";
    // The bar hangs from its handle, placed 4 px below the middle of the row, so subtracting
    // handleY gives its top edge relative to the row.
    const float barTop = r / 2 + 4 - list->Selector->handleY;
    const float barBottom = barTop + ImageHeight(list->Selector);
    // The row above starts r higher, so its letters end at bottom - r. With rows of 24 px and
    // letters reaching down to 22, for instance, the bar may not start above -2.
    EXPECT_GE(barTop, bottom - r) << "the bar covers the name above";
    EXPECT_LE(barBottom, r + top) << "the bar covers the name below";
    const float listTop = list->_y - manager->_y;
    // Four full rows lie above the fifth name, and 216 is the well's lower edge at 218 less its 2
    // px rim.
    EXPECT_LE(listTop + 4 * r + bottom, 216) << "the fifth name runs into the well's edge";
}

// The real game with saves named `names` in the per-user folder (the last
// one current): the player link opens the manager, whose picture is kept as
// `picture`. The manager on top, or null.
TUserOptionsPtr OpenOnTheMenu(const std::vector<std::string>& names, TScriptedDriver& driver,
                              const std::string& picture) {
    for (const std::string& name : names) EXPECT_TRUE(TProfile::Create(name, 1)) << name;
    // Create also lists the players in memory. Emptying the list makes the game find them in the
    // folder, as it does at a real start.
    gProfileList.Clear();
    EXPECT_GE(OpenGameScreens(), 1);
    std::string error;
    EXPECT_TRUE(driver.ParseScript("60 move 415 578\n62 click 415 578\n130 shot " + ArtefactPath(picture) + "\n",
                                   error))
        << error;
    // The picture is due at frame 130 and frames count from 0, so 131 are needed to reach it.
    driver.Run(131);
    EXPECT_EQ(driver.ShotsWritten().size(), 1u);
    // The cast gives null when something else is on top, so callers must check before using it.
    return std::dynamic_pointer_cast<TUserOptions>(gWidgetManager->TopModalWidget);
}

class ProfileManagerPicture : public TGameFolderTest {
protected:
    TTempHome home_;
};

TEST_F(ProfileManagerPicture, ThreePlayers) {
    TScriptedDriver driver;
    TUserOptionsPtr manager = OpenOnTheMenu({"Anna", "Bruno", "Mira"}, driver, "profile_manager.png");
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->User_ListBox->Count(), 3);
}

// Where the list draws outside the panel's well (98 to 218 down the panel,
// 52 to 282 across): the list drawn alone, as the widget manager draws it,
// onto a black screen.
std::string DrawnOutsideTheWell(const TUserOptionsPtr& manager) {
    const int left = static_cast<int>(manager->_x) + 52, right = static_cast<int>(manager->_x) + 282;
    const int top = static_cast<int>(manager->_y) + 98, bottom = static_cast<int>(manager->_y) + 218;
    SetClsColor(0, 0, 0);
    Cls();
    // Just the list is drawn on the cleared screen, so any pixel that is not black comes from it.
    gWidgetManager->DrawWidget(manager->User_ListBox);
    const TPixmapPtr pic = GrabScreen();
    if (!pic) return "no picture";
    int drawn = 0;
    std::string out;
    for (int y = 0; y < pic->Height(); ++y)
        for (int x = 0; x < pic->Width(); ++x) {
            if (Rgb(pic, x, y) == 0) continue;
            ++drawn;
            // The length limit stops the report after a handful of points; a list drawn far out of
            // place would otherwise give thousands.
            if ((x < left || x > right || y < top || y > bottom) && out.size() < 120)
                out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    // The empty string is the one good result. A list that drew nothing gives its own text, so a
    // blank screen cannot pass for a tidy one.
    return drawn ? out : "nothing drawn";
}

// Saves copied into the folder beyond the five the game makes: the list
// shows the five names its well holds, its arrows scroll through the rest
// with the selection always in view, a click picks the name it lands on,
// and nothing is drawn over the buttons or below the panel.
TEST_F(ProfileManagerPicture, MoreSavesThanTheListShowsScrollInsideItsWell) {
    // One name too many, a few pages, and far more than anyone would scroll through.
    for (int saves : {6, 20, 1000}) {
        SCOPED_TRACE(saves);
        // Each size gets its own folder; otherwise the saves of the earlier turns would be counted
        // too.
        TTempHome home;
        std::vector<std::string> names;
        // Adding 10000 gives all names five digits, so sorting by name equals sorting by number.
        // As P2 and P10 they would change places, and the last name made would not be the last
        // listed.
        for (int i = 1; i <= saves; ++i) names.push_back("P" + std::to_string(10000 + i));
        TScriptedDriver driver;
        TUserOptionsPtr manager =
            OpenOnTheMenu(names, driver, "profile_manager_" + std::to_string(saves) + ".png");
        ASSERT_TRUE(manager);
        const TListboxPtr list = manager->User_ListBox;
        ASSERT_EQ(list->Count(), saves);
        EXPECT_EQ(list->Rows(), 5) << "the well holds five names";
        EXPECT_LE(list->_y + list->_height, manager->Button_NEW->_y);
        // The last save made is current, at the end of the list, in view.
        EXPECT_EQ(list->GetSelected(), names.back());
        // Top is the number of the first row shown, counted from 1: with Top at 2 and five rows,
        // names 2 to 6 are in view.
        auto inView = [&] { return list->Selected >= list->Top && list->Selected < list->Top + list->Rows(); };
        EXPECT_TRUE(inView()) << list->Selected << " from " << list->Top;
        EXPECT_EQ(DrawnOutsideTheWell(manager), "");

        // Down from the last wraps to the first; down again moves within
        // the view, and on past its bottom the view follows.
        const struct {
            // The clicks add up from the last name. The first wraps to 1, four more reach 5 on the
            // bottom row, and the sixth selects 6, which moves the view to start at 2. The
            // smallest list has six names, so the steps suit all three sizes.
            int clicks, selected, top;
        } steps[] = {{1, 1, 1}, {4, 5, 1}, {1, 6, 2}};
        int clicked = 0;
        for (const auto& step : steps) {
            for (int i = 0; i < step.clicks; ++i) ClickScreenAt(static_cast<int>(manager->Button_ARROW_DOWN->_x) + 10,
                                                                static_cast<int>(manager->Button_ARROW_DOWN->_y) + 10);
            clicked += step.clicks;
            EXPECT_EQ(list->Selected, step.selected) << "after " << clicked << " clicks down";
            EXPECT_EQ(list->Top, step.top) << "after " << clicked << " clicks down";
            EXPECT_EQ(DrawnOutsideTheWell(manager), "") << "after " << clicked << " clicks down";
        }
        // Up from the first wraps to the last, shown at the bottom.
        for (int i = 0; i < 6; ++i) ClickScreenAt(static_cast<int>(manager->Button_ARROW_UP->_x) + 10,
                                                  static_cast<int>(manager->Button_ARROW_UP->_y) + 10);
        // The selection stood at 6, so five clicks up reach 1 and the sixth wraps.
        EXPECT_EQ(list->Selected, saves);
        // Five rows that end with the last name start four before it: for 20 saves the view shows
        // 16 to 20.
        EXPECT_EQ(list->Top, saves - 4);
        // A click on the second line shown picks that name.
        ClickScreenAt(static_cast<int>(list->_x) + list->_width / 2,
                      static_cast<int>(list->_y + 1.5f * list->RowHeight()));
        // The click landed one and a half rows down, in the middle of the second row, which is Top
        // + 1: 17 for 20 saves.
        EXPECT_EQ(list->Selected, saves - 3);
        EXPECT_EQ(DrawnOutsideTheWell(manager), "");
        if (saves == 20) {
            EXPECT_TRUE(SaveLoopFrame("profile_manager_20_scrolled.png"));
        }

        // The next turn opens the whole game again in a new folder, so this game's widgets,
        // profiles and settings have to go first.
        ResetAllGlobals();
    }
}

}  // namespace
