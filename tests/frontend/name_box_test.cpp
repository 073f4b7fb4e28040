// The name box: which keys make a name, the names that never become files,
// a name that is taken, Enter while sliding in and with no name, a new
// player's files and greeting, the caret; and the first run of the real
// game, also with a damaged save in the profile folder.
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "frontend/players/name_box.h"
#include "frontend/players/user_options.h"
#include "platform/event_inject.h"
#include "platform/input.h"
#include "players_fixture.h"
#include "shell/app/data_folder.h"
#include "shell/app/startup.h"
#include "shell/dialogs/message_box.h"
#include "support/device_events.h"
#include "support/frame_steps.h"
#include "support/persistence_fixture.h"

namespace {

// One key event of a frame: 'p' a press, 'd' held down, 'u' let go.
struct TKey {
    int code;
    char how;
};
using TFrameKeys = std::vector<TKey>;

constexpr int kShift = KEY_LSHIFT;
constexpr int A = KEY_A, B = KEY_A + 1;

class NameBox : public PlayersTest {
protected:
    // A name box at rest.
    TInputBox2Ptr OpenBox() {
        TInputBox2Ptr box = ShowInputBox2(0);
        EXPECT_TRUE(FramesUntilSettled(box));
        return box;
    }
    void Keys(const TFrameKeys& keys) {
        for (const TKey& k : keys) {
            if (k.how == 'p') InjectKeyPress(k.code);
            else InjectKey(k.code, k.how == 'd');
        }
        Frame();
    }
    // The keys of each frame, then frames until every key is taken.
    void Type(const std::vector<TFrameKeys>& frames) {
        for (const TFrameKeys& f : frames) Keys(f);
        Frame(3);
    }
    // OK pressed on `box`, then frames until it has gone.
    void Confirm(const TInputBox2Ptr& box) {
        box->DePress(TInputBox2::Button_OK_ID);
        ASSERT_TRUE(FramesUntilRemoved(box));
    }
};

TEST_F(NameBox, TakesLettersAndDigitsInTheOrderTypedAndNothingElse) {
    std::vector<TFrameKeys> nine;
    for (int i = 0; i < 9; ++i) nine.push_back({{KEY_A + i, 'p'}});
    std::vector<TFrameKeys> fullThenRoom = nine;
    fullThenRoom.push_back({{KEY_BACKSPACE, 'p'}});
    fullThenRoom.push_back({{KEY_A + 25, 'p'}});
    const struct {
        const char* what;
        std::vector<TFrameKeys> frames;
        const char* name;
    } cases[] = {
        {"a letter", {{{A, 'p'}}}, "a"},
        {"a letter with Shift", {{{kShift, 'd'}, {A, 'p'}}, {{kShift, 'u'}}}, "A"},
        {"right Shift", {{{KEY_RSHIFT, 'd'}, {B, 'p'}}, {{KEY_RSHIFT, 'u'}}}, "B"},
        {"two letters in one frame", {{{A, 'p'}, {B, 'p'}}}, "ab"},
        {"one letter twice in one frame", {{{A, 'p'}, {A, 'p'}, {B, 'p'}}}, "aab"},
        {"Shift let go between two letters of one frame", {{{kShift, 'd'}, {A, 'p'}, {kShift, 'u'}, {B, 'p'}}}, "Ab"},
        {"Shift with a digit, not kept for later", {{{kShift, 'd'}, {KEY_0 + 1, 'p'}}, {{kShift, 'u'}}, {}}, ""},
        {"keypad digits", {{{KEY_NUM0 + 7, 'p'}}, {{KEY_NUM0, 'p'}}, {{KEY_0 + 5, 'p'}}}, "705"},
        {"a digit and its keypad twin", {{{KEY_0 + 3, 'p'}, {KEY_NUM0 + 3, 'p'}}}, "33"},
        {"eight at most", nine, "abcdefgh"},
        {"Backspace makes room for one, the dropped key stays out", fullThenRoom, "abcdefgz"},
        {"Backspace after a letter in the same frame", {{{A, 'p'}}, {{B, 'p'}, {KEY_BACKSPACE, 'p'}}}, "a"},
        {"Backspace before a letter in the same frame", {{{A, 'p'}}, {{KEY_BACKSPACE, 'p'}, {B, 'p'}}}, "b"},
        {"three Backspaces in one frame", {{{A, 'p'}, {B, 'p'}, {A + 2, 'p'}, {A + 3, 'p'}},
                                           {{KEY_BACKSPACE, 'p'}, {KEY_BACKSPACE, 'p'}, {KEY_BACKSPACE, 'p'}}}, "a"},
        {"Backspace on no name", {{{KEY_BACKSPACE, 'p'}}, {{A, 'p'}}}, "a"},
        {"keys outside the filter",
         {{{KEY_SPACE, 'p'}}, {{190, 'p'}}, {{191, 'p'}}, {{189, 'p'}}, {{KEY_ESCAPE, 'p'}}, {{KEY_TAB, 'p'}}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TInputBox2Ptr box = OpenBox();
        Type(c.frames);
        EXPECT_EQ(box->Name, c.name);
        EXPECT_TRUE(box->Updater->IsShowing()) << "no key but Enter closes the box";
        gWidgetManager->RemoveWidget(box);
        FlushKeys();
    }
}

// "abc" typed with "b" held as the window loses the focus and still held
// when it comes back (the system lets go of it as the focus goes, and tells
// its first repeat after as a new press): the name is "abc".
TEST_F(NameBox, AKeyHeldAcrossAChangeOfFocusIsTypedOnce) {
    TInputBox2Ptr box = OpenBox();
    Keys({{A, 'p'}, {B, 'd'}});
    Keys({});
    InjectKey(B, false);
    InjectFocus(false);
    Frame(3);
    InjectFocus(true);
    Keys({{B, 'd'}});
    Keys({});
    Type({{{B, 'u'}}, {{A + 2, 'p'}}});
    EXPECT_EQ(box->Name, "abc");
}

TEST_F(NameBox, HostileNamesNeverBecomeFiles) {
    for (const char* name : {"", ".", "..", "a/b", "../x", "a b", "NineChars", "Zo\xC3\xAB", "x.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TProfile::Create(name, 1), nullptr);
        TInputBox2Ptr box = OpenBox();
        box->Name = name;  // as if the filter had let it through
        box->DePress(TInputBox2::Button_OK_ID);
        if (*name) {
            ASSERT_TRUE(FramesUntilRemoved(box));
        }
        gWidgetManager->RemoveWidget(box);
        EXPECT_FALSE(gPlayer->Profile);
        EXPECT_TRUE(gProfileList.IsEmpty());
    }
    EXPECT_TRUE(SaveFiles().empty());
    EXPECT_EQ(FileType(DataFolder() + "user.dat"), FILETYPE_NONE);
}

TEST_F(NameBox, ATakenNameIsRefusedAndThePlayersOpen) {
    const struct {
        const char* what;
        const char* existing;  // a listed player, or none
        const char* strayFile; // a file the list does not hold, or none
        const char* typed;
    } cases[] = {
        {"same name in other letters", "anna", nullptr, "ANNA"},
        {"a file holding another player", nullptr, "Foo.dat", "foo"},
    };
    // A whole save of the player Bar, filed under another name.
    TSaveFile bar;
    DecodeSaveFile(SaveFixture("golden.dat"), gVersionText, bar);
    bar.head.name = "Bar";
    const TBytes barSave = EncodeSaveFile(bar);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gWidgetManager = std::make_shared<TWidgetManager>();
        gProfileList.Clear();
        gPlayer->Profile = nullptr;
        for (const std::string& f : SaveFiles()) DeleteFile(home_.File(f));
        if (c.existing) AddPlayer(c.existing);
        const TProfilePtr before = gPlayer->Profile;
        if (c.strayFile) PutFile(home_.File(c.strayFile), barSave);
        const std::vector<std::string> files = SaveFiles();

        TInputBox2Ptr box = OpenBox();
        box->Name = c.typed;
        Confirm(box);
        auto message = Top<TMessageBox>();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->Text, gStringText[43]);
        EXPECT_EQ(message->options, 1);
        EXPECT_EQ(SaveFiles(), files);
        if (c.strayFile) {
            EXPECT_EQ(FileBytes(home_.File(c.strayFile)), barSave);
        }
        EXPECT_EQ(gPlayer->Profile, before);

        ASSERT_TRUE(FramesUntilSettled(message));
        PressKey(KEY_ENTER);
        auto manager = FramesUntilTop<TUserOptions>();
        ASSERT_TRUE(manager) << "the profile manager follows the message";
        EXPECT_FALSE(Listed(box));
        EXPECT_EQ(menu->UserInputEnabled, 0) << "the manager holds the menu";
        gWidgetManager->RemoveWidget(manager);
    }
}

TEST_F(NameBox, EnterWhileSlidingInOrWithNoNameDoesNothing) {
    TInputBox2Ptr box = ShowInputBox2(0);
    box->Name = "bo";
    PressKey(KEY_ENTER);
    ASSERT_TRUE(FramesUntilSettled(box));
    Frame(3);
    EXPECT_TRUE(box->Updater->IsShowing()) << "Enter during the slide-in";
    EXPECT_EQ(box->PressedID, 0);

    box->Name.clear();
    PressKey(KEY_ENTER);
    box->DePress(TInputBox2::Button_OK_ID);
    Frame(3);
    EXPECT_TRUE(box->Updater->IsShowing()) << "no name";

    box->Name = "bo";
    PressKey(KEY_ENTER);
    EXPECT_TRUE(box->Updater->IsHiding());
}

TEST_F(NameBox, ANewNameMakesTheSaveTheLastPlayerAndTheGreeting) {
    TInputBox2Ptr box = OpenBox();
    Type({{{kShift, 'd'}, {A, 'p'}}, {{kShift, 'u'}, {KEY_A + 13, 'p'}}, {{KEY_A + 13, 'p'}}, {{A, 'p'}}});
    ASSERT_EQ(box->Name, "Anna");
    PressKey(KEY_ENTER);
    ASSERT_TRUE(FramesUntilRemoved(box));

    ASSERT_TRUE(gPlayer->Profile);
    EXPECT_EQ(gPlayer->Profile->name, "Anna");
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{"Anna.dat"});
    TMemoryStream user(FileBytes(DataFolder() + "user.dat"));
    EXPECT_EQ(ReadUserName(user), "Anna");
    EXPECT_EQ(menu->UserText->text, Greeting("Anna"));
    EXPECT_EQ(menu->UserText->state, 1) << "the greeting fades in";
    EXPECT_EQ(menu->UserInputEnabled, 1);
    EXPECT_FALSE(Listed(box->Button_OK)) << "the button left with the box";
}

TEST(BlinkLine, FadesToATenthAndBackInAboutFortySixUpdates) {
    auto caret = TBlinkLine::Create(20.9f);
    EXPECT_EQ(caret->height, 20);
    float lowest = 1;
    int updates = 0;
    bool fadedOut = false;
    while (!(fadedOut && caret->state == 0) && updates < 100) {
        caret->Update(1);
        lowest = std::min(lowest, caret->alpha);
        fadedOut = fadedOut || caret->state == 1;
        ++updates;
    }
    EXPECT_GE(updates, 45);
    EXPECT_LE(updates, 47);
    EXPECT_GT(lowest, 0.1f - 0.04f);
    EXPECT_LE(lowest, 0.1f);
    EXPECT_GE(caret->alpha, 1.0f);
    EXPECT_LT(caret->alpha, 1.04f);
}

// The real game's first start, its name box at rest waiting for a name,
// and keys typed into it at the times a hand types them: each undrawn frame
// (18 ms of the game's clock) takes what was typed before it began.
class NameBoxTyping : public ::testing::Test {
protected:
    // One key event, `at` milliseconds after the typing began.
    struct TTimedKey {
        int at;
        std::function<bool()> push;
    };

    void SetUp() override {
        if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
        ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
        driver_ = std::make_unique<TScriptedDriver>();
        driver_->drawAll = false;
        ASSERT_GE(OpenGameScreens(), 1);
        driver_->Run(80);
        box_ = std::dynamic_pointer_cast<TInputBox2>(gWidgetManager->TopModalWidget);
        ASSERT_TRUE(box_) << "the name box is open";
    }
    void TearDown() override { ChangeDir(previous_); }

    // The keys of `text` typed `gap` ms apart, each held for `hold` ms (held
    // longer than the gap, the next key goes down before it comes up; a key
    // typed twice comes up in between), a capital with Shift held from its
    // press until the next key's and '\b' a Backspace.
    static std::vector<TTimedKey> Typist(const std::string& text, int gap, int hold) {
        auto keyOf = [](char c) {
            return c == '\b' ? KEY_BACKSPACE : c == ' ' ? KEY_SPACE : c >= 'a' ? c - 'a' + KEY_A : int(c);
        };
        std::vector<TTimedKey> keys;
        for (size_t i = 0; i < text.size(); ++i) {
            const int vk = keyOf(text[i]);
            const int at = static_cast<int>(i) * gap;
            const bool again = i + 1 < text.size() && keyOf(text[i + 1]) == vk;
            const int held = again ? std::min(hold, gap) : hold;
            const bool capital = text[i] >= 'A' && text[i] <= 'Z';
            if (capital) keys.push_back({at, [] { return InjectKey(KEY_LSHIFT, true); }});
            keys.push_back({at, [vk] { return InjectKey(vk, true); }});
            keys.push_back({at + held, [vk] { return InjectKey(vk, false); }});
            if (capital) keys.push_back({at + std::min(held, gap), [] { return InjectKey(KEY_LSHIFT, false); }});
        }
        std::stable_sort(keys.begin(), keys.end(), [](const TTimedKey& a, const TTimedKey& b) { return a.at < b.at; });
        return keys;
    }
    // The keys pushed as their times come, frame by frame, then frames for
    // the box to take the last of them.
    void Type(const std::vector<TTimedKey>& keys) {
        size_t next = 0;
        for (int frame = 0; next < keys.size() || frame < 10; ++frame, LoopFrames(1, false))
            for (; next < keys.size() && keys[next].at <= frame * 18; ++next) ASSERT_TRUE(keys[next].push());
        LoopFrames(3, false);
    }

    TTempHome home_;
    std::string previous_ = CurrentDir();
    std::unique_ptr<TScriptedDriver> driver_;
    TInputBox2Ptr box_;
};

// However quickly a name is typed, from all keys at once to a tenth of a
// second a key, and with each key let go after the next went down: every
// letter and every Backspace counts, in the order typed, Shift makes the
// capitals of the keys it was held for (also right after a quick tap), and
// the box keeps its rules (up to 8 letters and digits, nothing else).
TEST_F(NameBoxTyping, TheNameTypedAtAnySpeedIsTheNameTyped) {
    const struct {
        const char* text;
        const char* name;
    } texts[] = {
        {"Lloyd Anna", "LloydAnn"},
        {"abcde\b\b\bxy", "abxy"},
        {"aB", "aB"},
        {"x\b\b\bzoe", "zoe"},
    };
    const struct {
        int gap, hold;
    } hands[] = {{0, 0}, {5, 2}, {12, 6}, {40, 20}, {100, 50}, {12, 20}, {40, 70}};
    for (const auto& hand : hands)
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(t.text) + " at " + std::to_string(hand.gap) + " ms a key, each held " +
                         std::to_string(hand.hold) + " ms");
            Type(Typist(t.text, hand.gap, hand.hold));
            EXPECT_EQ(box_->Name, t.name);
            ASSERT_TRUE(box_->Updater->IsShowing()) << "no key typed closes the box";
            box_->Name.clear();
        }
}

// The letters are what the keys say in the player's layout, wherever SDL
// puts their places: an AZERTY keyboard's a, z, q, w and m, and a QWERTZ
// keyboard's z and y, as SDL reports them (a key code and a scancode that
// differ). Digits are the number row's, and a letter's place saying a comma
// types nothing.
TEST_F(NameBoxTyping, LettersAreTheLettersOfThePlayersLayout) {
    struct TPlace {
        SDL_Scancode place;
        SDL_Keycode says;
    };
    const struct {
        const char* layout;
        std::vector<TPlace> keys;
        const char* name;
    } layouts[] = {
        {"AZERTY",
         {{SDL_SCANCODE_Q, SDLK_a}, {SDL_SCANCODE_W, SDLK_z}, {SDL_SCANCODE_A, SDLK_q}, {SDL_SCANCODE_Z, SDLK_w},
          {SDL_SCANCODE_SEMICOLON, SDLK_m}, {SDL_SCANCODE_M, SDLK_COMMA}, {SDL_SCANCODE_1, SDLK_1}},
         "azqwm1"},
        {"QWERTZ",
         {{SDL_SCANCODE_Y, SDLK_z}, {SDL_SCANCODE_O, SDLK_o}, {SDL_SCANCODE_E, SDLK_e}, {SDL_SCANCODE_Z, SDLK_y}},
         "zoey"},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.layout);
        std::vector<TTimedKey> keys;
        int at = 0;
        for (const TPlace k : l.keys) {
            keys.push_back({at, [k] { return PushKeyAt(k.place, k.says, true); }});
            keys.push_back({at + 60, [k] { return PushKeyAt(k.place, k.says, false); }});
            at += 150;
        }
        Type(keys);
        EXPECT_EQ(box_->Name, l.name);
        box_->Name.clear();
    }
}

// The game started with an empty per-user folder: the menu opens the name
// box; "Anna" and Enter make Anna's save and greet her.
TEST(NameBoxFirstRun, TheMenuAsksForANameAndGreetsTheNewPlayer) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TScriptedDriver driver;
    ASSERT_GE(OpenGameScreens(), 1);
    driver.Run(80);
    auto box = std::dynamic_pointer_cast<TInputBox2>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(box) << "the name box is open";
    std::string error;
    ASSERT_TRUE(driver.ParseScript("80 key 160 down\n81 key 65 press\n82 key 160 up\n83 key 78 press\n"
                                   "84 key 78 press\n85 key 65 press\n88 shot " + ArtefactPath("name_box.png") +
                                       "\n90 key 13 press\n",
                                   error))
        << error;
    driver.Run(200);
    EXPECT_EQ(FileType(home.File("Anna.dat")), FILETYPE_FILE);
    ASSERT_TRUE(gPlayer && gPlayer->Profile);
    EXPECT_EQ(gPlayer->Profile->name, "Anna");
    ASSERT_TRUE(gMainMenu && gMainMenu->UserText);
    EXPECT_EQ(gMainMenu->UserText->text, gStringText[10] + " Anna!\\n" + gStringText[17]);
    EXPECT_EQ(gMainMenu->UserInputEnabled, 1);
    ChangeDir(previous);
}

// A save the list leaves out because it is damaged (user.dat still naming
// its player), and the options file put in the profile folder: the name box
// takes the name again, the old bytes stay beside it under a name no other
// file had (an older copy is never written over), and the player is told
// where they are.
TEST(NameBoxFirstRun, TheNameOfADamagedSaveCanBeTakenAgainAndThePlayerIsTold) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const TBytes golden = SaveFixture("golden.dat");
    ASSERT_GT(golden.size(), 100u);
    const TBytes damaged(golden.begin(), golden.begin() + golden.size() / 2);
    const TBytes options = {0, 0, 0x80, 0x3f, 0, 0, 0x80, 0x3f, 0, 0, 0x80, 0x3f, 0, 1};
    const struct {
        const char* name;
        const char* keys;  // the driver's script typing the name
        TBytes bytes;      // the file <name>.dat
        TBytes older;      // an older damaged copy already kept, or none
        const char* keptAs;
    } cases[] = {
        {"Bob", "80 key 160 down\n81 key 66 press\n82 key 160 up\n83 key 79 press\n84 key 66 press\n", damaged,
         {9, 9, 9}, "Bob.dat.bad2"},
        {"options",
         "80 key 79 press\n81 key 80 press\n82 key 84 press\n83 key 73 press\n84 key 79 press\n"
         "85 key 78 press\n86 key 83 press\n",
         options, {}, "options.dat.bad"},
    };
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTempHome home;
        const std::string file = home.File(std::string(c.name) + ".dat");
        PutFile(file, c.bytes);
        if (!c.older.empty()) PutFile(file + ".bad", c.older);
        CreateDir(home.File("data"));
        TBytes user = {static_cast<uint8_t>(std::string(c.name).size())};
        user.insert(user.end(), c.name, c.name + std::string(c.name).size());
        PutFile(home.File("data/user.dat"), user);

        TScriptedDriver driver;
        driver.drawAll = false;  // no frame is looked at
        ASSERT_GE(OpenGameScreens(), 1);
        testing::internal::CaptureStderr();
        driver.Run(80);
        const std::string toldFirst = testing::internal::GetCapturedStderr();
        // Told first: in the game's box, closed with Enter, or when the text
        // is too wide for it in the system's.
        const std::string found = "It is kept as " + std::string(c.keptAs) + ".";
        std::string error;
        if (auto box = std::dynamic_pointer_cast<TMessageBox>(gWidgetManager->TopModalWidget)) {
            EXPECT_NE(box->Text.find(found), std::string::npos) << box->Text;
            ASSERT_TRUE(driver.ParseScript("81 key 13 press\n", error)) << error;
        } else {
            EXPECT_NE(toldFirst.find(found), std::string::npos) << toldFirst;
        }
        driver.Run(200);
        ASSERT_TRUE(std::dynamic_pointer_cast<TInputBox2>(gWidgetManager->TopModalWidget)) << "nobody to greet";
        // The same keys, once the name box is at rest: the driver's frames
        // count on from the 280 run so far.
        std::string script;
        std::istringstream keys(std::string(c.keys) + "90 key 13 press\n");
        for (std::string line; std::getline(keys, line);)
            script += std::to_string(std::stoi(line) + 200) + line.substr(line.find(' ')) + "\n";
        ASSERT_TRUE(driver.ParseScript(script, error)) << error;
        testing::internal::CaptureStderr();
        driver.Run(360);
        const std::string told = testing::internal::GetCapturedStderr();

        ASSERT_TRUE(gPlayer && gPlayer->Profile);
        EXPECT_EQ(gPlayer->Profile->name, c.name);
        const std::string notice = "The old save of " + std::string(c.name) +
                                   " was damaged. It is kept beside the new one, as " + c.keptAs + ".";
        EXPECT_NE(told.find(notice), std::string::npos) << "the player is told, headless on stderr: " << told;
        EXPECT_EQ(FileBytes(home.File(c.keptAs)), c.bytes);
        if (!c.older.empty()) {
            EXPECT_EQ(FileBytes(file + ".bad"), c.older) << "the older copy is kept as it was";
        }
        TSaveFile saved;
        DecodeSaveFile(FileBytes(file), gVersionText, saved);
        EXPECT_EQ(saved.head.name, c.name) << "the new player's own save";
        EXPECT_FALSE(gWidgetManager->TopModalWidget) << "nothing stands between the player and the menu";
        EXPECT_EQ(gMainMenu->UserInputEnabled, 1);
    }
    ChangeDir(previous);
}

}  // namespace

namespace {

// The game started with a damaged save in the profile folder, as the last
// player's or beside another player's: before anything else the menu tells
// which player's save it was and the copy it is kept as, in the game's own
// box, once; Enter goes on to the name box or to the other player.
TEST(NameBoxFirstRun, ADamagedSaveFoundAtStartUpIsToldWithItsCopysName) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const TBytes golden = SaveFixture("golden.dat");
    TSaveFile anna;
    DecodeSaveFile(golden, gVersionText, anna);
    anna.head.name = "Anna";
    TSaveFile bob = anna;
    bob.head.name = "Bob";
    const TBytes bobSave = EncodeSaveFile(bob);
    // The last player's save is read whole as the game starts: cut in its
    // village. Another player's is told by its header (the players list reads
    // no more of it): cut there.
    const struct {
        const char* what;
        const char* lastPlayer;
        bool annaToo;  // Anna's whole save beside the damaged one
        size_t cut;
    } cases[] = {{"the last player's", "Bob", false, bobSave.size() / 2}, {"another player's", "Anna", true, 40}};
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TBytes damaged(bobSave.begin(), bobSave.begin() + c.cut);
        TTempHome home;
        PutFile(home.File("Bob.dat"), damaged);
        if (c.annaToo) PutFile(home.File("Anna.dat"), EncodeSaveFile(anna));
        CreateDir(home.File("data"));
        TBytes user = {static_cast<uint8_t>(std::string(c.lastPlayer).size())};
        user.insert(user.end(), c.lastPlayer, c.lastPlayer + std::string(c.lastPlayer).size());
        PutFile(home.File("data/user.dat"), user);

        TScriptedDriver driver;
        ASSERT_GE(OpenGameScreens(), 1);
        driver.Run(80);
        auto told = std::dynamic_pointer_cast<TMessageBox>(gWidgetManager->TopModalWidget);
        ASSERT_TRUE(told) << "the player is told before anything else";
        EXPECT_EQ(told->Text, "The save of Bob is damaged. It is kept as Bob.dat.bad.");
        EXPECT_EQ(FileBytes(home.File("Bob.dat.bad")), damaged);
        std::string error;
        CreateDir(ArtefactPath("player_view"), true);
        ASSERT_TRUE(driver.ParseScript("81 shot " + ArtefactPath(std::string("player_view/damaged_save_") +
                                                                 (c.annaToo ? "other" : "last") + ".png") +
                                           "\n90 key 13 press\n",
                                       error))
            << error;
        driver.Run(120);
        if (c.annaToo) {
            EXPECT_FALSE(gWidgetManager->TopModalWidget) << "Anna's menu, told once";
            ASSERT_TRUE(gPlayer && gPlayer->Profile);
            EXPECT_EQ(gPlayer->Profile->name, "Anna");
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<TInputBox2>(gWidgetManager->TopModalWidget))
                << "then the name box, told once";
        }
        // The next start finds the copy made already and says nothing.
        ResetPersistenceGlobals();
        TProfile::LoadProfiles();
        EXPECT_EQ(TProfile::TakeDamagedSaves().count, 0);
    }
    ChangeDir(previous);
}

}  // namespace
