// Damaged saves met by the real start-up: however many there are, the player
// is told once, in one box, before the name box; each is kept aside once,
// whatever its name, and the next start says nothing of them; a long
// damaged file beside many copies of its size costs a bounded read; and what
// a file's name carries never reaches the terminal as it is.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/players/name_box.h"
#include "frontend/players/user_options.h"
#include "platform/event_inject.h"
#include "platform/input.h"
#include "shell/app/startup.h"
#include "shell/dialogs/message_box.h"
#include "support/persistence_fixture.h"
#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

// A file of `size` bytes that holds `last` at its end and nothing but zeros
// before: written sparse, so that a hundred of them cost the disk nothing.
void PutSparseFile(const std::string& path, int64_t size, uint8_t last) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(pwrite(fd, &last, 1, size - 1), 1);
    close(fd);
}

// What the start told, until the name box opened or `frames` frames had
// run: the message boxes of the game opened one after another (Enter is
// pressed every few frames, as a player who wants to get on would) and what
// reached stderr. With `shot`, the first box is taken at rest into that
// picture before Enter is pressed.
struct TTold {
    std::vector<std::string> boxes;
    std::string stderrText;
    int frames = 0;
    bool nameBox = false;
};

TTold StartTheGame(int frames, const std::string& shot = {}) {
    TTold told;
    TScriptedDriver driver;
    driver.drawAll = false;  // only the shot's frame is drawn
    testing::internal::CaptureStderr();
    if (OpenGameScreens() < 1) {
        told.stderrText = testing::internal::GetCapturedStderr();
        ADD_FAILURE() << "the game screens did not open";
        return told;
    }
    TMessageBoxPtr last;
    int shotAt = -1;  // the frame the first box is taken at
    for (; told.frames < frames && !told.nameBox; ++told.frames) {
        if (told.frames == shotAt) driver.Add({told.frames, TDriverEvent::SHOT, 0, 0, 0, shot});
        if (told.frames % 5 == 4 && (shot.empty() || (shotAt >= 0 && told.frames > shotAt)))
            InjectKeyPress(KEY_RETURN);
        driver.Run(1);
        if (auto box = std::dynamic_pointer_cast<TMessageBox>(gWidgetManager->TopModalWidget); box && box != last) {
            told.boxes.push_back(box->Text);
            last = box;
            if (shotAt < 0) shotAt = told.frames + 40;
        }
        told.nameBox = std::dynamic_pointer_cast<TInputBox2>(gWidgetManager->TopModalWidget) != nullptr;
    }
    told.stderrText = testing::internal::GetCapturedStderr();
    return told;
}

class DamagedSaves : public TGameFolderTest {
protected:
    TTempHome home;
};

// A hundred damaged saves, one whose name is as long as a file's name may be
// and one whose name holds terminal escape sequences: one box tells them all
// and one key leads on to the name box. Each one's bytes are kept beside it
// (the long name's copy under a name cut to fit) and the file itself stays;
// the next start tells nothing.
TEST_F(DamagedSaves, AHundredAreToldInOneBoxAndKeptOnceWhateverTheirNames) {
    const TBytes golden = SaveFixture("golden.dat");
    ASSERT_GT(golden.size(), 200u);
    // Each cut inside the head or the header, which the players list reads:
    // the golden save's head takes 16 bytes and its header 37.
    constexpr size_t kHeadAndHeader = 16 + 37;
    std::vector<std::pair<std::string, TBytes>> saves;
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%03d.dat", i);
        saves.push_back({name, TBytes(golden.begin(), golden.begin() + i % kHeadAndHeader)});
    }
    std::string longName;
    for (int i = 0; i < 125; ++i) longName += "\xc3\xa9";  // é
    longName += "a.dat";
    ASSERT_EQ(longName.size(), 255u);
    saves.push_back({longName, TBytes(golden.begin(), golden.begin() + kHeadAndHeader - 1)});
    saves.push_back({"\x1b]0;owned\x07\x1b[2J.dat", TBytes(golden.begin(), golden.begin() + 40)});
    for (const auto& [name, bytes] : saves) PutFile(home.File(name), bytes);

    const auto t0 = std::chrono::steady_clock::now();
    CreateDir(ArtefactPath("player_view"), true);
    const TTold first = StartTheGame(600, ArtefactPath("player_view/damaged_saves.png"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%zu damaged saves: %zu box(es), name box after %d frames, %.2f s\n", saves.size(),
                first.boxes.size(), first.frames, seconds);
    ASSERT_TRUE(first.nameBox) << "boxes so far: " << first.boxes.size();
    ASSERT_EQ(first.boxes.size(), 1u);
    EXPECT_EQ(first.boxes[0], "102 saves are damaged, each kept beside itself as .bad.");
    EXPECT_EQ(first.stderrText.find('\x1b'), std::string::npos) << first.stderrText;

    // Every one kept: the file as it was, its bytes in a copy beside it.
    std::string longCopy;
    for (const std::string& entry : LoadDir(home.Path()))
        if (entry.rfind(longName.substr(0, 200), 0) == 0 && ExtractExt(entry) == "bad") longCopy = entry;
    EXPECT_EQ(longCopy.size(), 244u) << "the copy's name: the longest that can be written, cut between characters";
    for (const auto& [name, bytes] : saves) {
        EXPECT_EQ(FileBytes(home.File(name)), bytes) << name;
        EXPECT_EQ(FileBytes(home.File(name == longName ? longCopy : name + ".bad")), bytes) << name;
    }

    const TTold again = StartTheGame(300);
    EXPECT_TRUE(again.nameBox);
    EXPECT_TRUE(again.boxes.empty()) << again.boxes.front();
}

// A save damaged past its header is listed by that header; the player who
// chooses it in the players dialog plays it, so it is read whole then: the
// player is told in the game's box, its bytes are kept beside it, and the
// file stays as it was.
TEST_F(DamagedSaves, ASaveDamagedPastItsHeaderIsToldWhenItsPlayerIsChosen) {
    TSaveFile bob;
    DecodeSaveFile(SaveFixture("golden.dat"), gVersionText, bob);
    TSaveFile anna = bob;
    anna.head.name = "Anna";
    bob.head.name = "Bob";
    TBytes damaged = EncodeSaveFile(bob);
    damaged.resize(damaged.size() / 2);  // well past the header
    PutFile(home.File("Anna.dat"), EncodeSaveFile(anna));
    PutFile(home.File("Bob.dat"), damaged);
    CreateDir(home.File("data"));
    PutFile(home.File("data/user.dat"), {4, 'A', 'n', 'n', 'a'});

    TScriptedDriver driver;
    ASSERT_GE(OpenGameScreens(), 1);
    std::string error;
    ASSERT_TRUE(driver.ParseScript("60 move 415 578\n62 click 415 578\n", error)) << error;
    driver.Run(131);
    auto manager = std::dynamic_pointer_cast<TUserOptions>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(manager) << "the players dialog";
    ASSERT_EQ(manager->User_ListBox->Count(), 2) << "Bob is listed by his header";
    EXPECT_EQ(FileType(home.File("Bob.dat.bad")), FILETYPE_NONE);
    const TWidget& down = *manager->Button_ARROW_DOWN;
    const int dx = static_cast<int>(down._x) + down._width / 2, dy = static_cast<int>(down._y) + down._height / 2;
    // The next frame is 131: down to Bob, then Enter for OK.
    const std::string at = " " + std::to_string(dx) + " " + std::to_string(dy) + "\n";
    ASSERT_TRUE(driver.ParseScript("133 move" + at + "135 click" + at + "145 key 13 press\n", error)) << error;
    TMessageBoxPtr told;
    for (int i = 0; i < 200 && !told; ++i) {
        driver.Run(1);
        told = std::dynamic_pointer_cast<TMessageBox>(gWidgetManager->TopModalWidget);
    }
    ASSERT_TRUE(told) << "the player is told";
    EXPECT_EQ(told->Text, "The save of Bob is damaged. It is kept as Bob.dat.bad.");
    ASSERT_TRUE(gPlayer && gPlayer->Profile);
    EXPECT_EQ(gPlayer->Profile->name, "Bob");
    EXPECT_EQ(gPlayer->Profile->data->Level, 0) << "a new game";
    EXPECT_EQ(FileBytes(home.File("Bob.dat.bad")), damaged);
    EXPECT_EQ(FileBytes(home.File("Bob.dat")), damaged);
}

// One damaged save whose name holds escape sequences and is too long for the
// game's box: the system's box tells it, and its copy on stderr has every
// control character written out.
TEST_F(DamagedSaves, ANameReachesTheTerminalEscaped) {
    const TBytes golden = SaveFixture("golden.dat");
    const std::string stem = "\x1b]0;owned\x07\x1b[2J\x1b[31m" + std::string(60, 'W') + "\x9b" + "1m";
    // Cut before the player's name: the file's name stands for it.
    PutFile(home.File(stem + ".dat"), TBytes(golden.begin(), golden.begin() + 3));
    const TTold told = StartTheGame(300);
    EXPECT_TRUE(told.nameBox);
    EXPECT_TRUE(told.boxes.empty()) << "too long for the game's box: " << told.boxes.front();
    const std::string shown = "\\x1b]0;owned\\x07\\x1b[2J\\x1b[31m" + std::string(60, 'W') + "\\x9b1m";
    EXPECT_NE(told.stderrText.find("The save of " + shown + " is damaged. It is kept as " + shown + ".dat.bad."),
              std::string::npos)
        << told.stderrText;
    for (const char control : {'\x1b', '\x07', '\x9b'})
        EXPECT_EQ(told.stderrText.find(control), std::string::npos) << told.stderrText;
}

// A damaged file too long to be a save beside 99 kept copies of its size,
// each alike up to its last byte, alone or beside a damaged save that can be
// kept: the start compares no more than a bounded part of them, keeps every
// file as it was and tells the player in one box what could not be kept.
TEST_F(DamagedSaves, ALongFileBesideManyCopiesOfItsSizeCostsABoundedRead) {
    constexpr int64_t kSize = int64_t{17} << 20;
    const std::string big = home.File("Big.dat");
    PutSparseFile(big, kSize, 0xff);
    for (int n = 1; n <= 99; ++n)
        PutSparseFile(big + ".bad" + (n > 1 ? std::to_string(n) : ""), kSize, static_cast<uint8_t>(n));
    if (BytesRead() < 0) GTEST_SKIP() << "no /proc/self/io";
    const struct {
        bool bobToo;  // a damaged save of Bob's beside it
        const char* notice;
    } cases[] = {{false, "The save of Big is damaged and could not be kept aside."},
                 {true, "2 saves are damaged. 1 could not be kept aside."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        if (c.bobToo) PutFile(home.File("Bob.dat"), {1, 2, 3});
        const int64_t before = BytesRead();
        const auto t0 = std::chrono::steady_clock::now();
        const TTold told = StartTheGame(300);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const int64_t read = BytesRead() - before;
        std::printf("the start read %.1f MiB in %.2f s\n", read / 1048576.0, seconds);
        EXPECT_LT(read, int64_t{256} << 20);
        EXPECT_TRUE(told.nameBox);
        EXPECT_TRUE((told.boxes.size() == 1 && told.boxes[0] == c.notice) ||
                    (told.boxes.empty() && told.stderrText.find(c.notice) != std::string::npos))
            << told.stderrText;
        EXPECT_EQ(FileSize(big), kSize);
        for (int n = 1; n <= 99; ++n) {
            const std::string copy = big + ".bad" + (n > 1 ? std::to_string(n) : "");
            ASSERT_EQ(FileSize(copy), kSize) << copy;
        }
    }
    EXPECT_EQ(FileBytes(home.File("Bob.dat.bad")), TBytes({1, 2, 3}));
}

}  // namespace
