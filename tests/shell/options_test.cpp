// The options: the file and its damaged forms, the display modes with their
// retries and fall-back, and the dialog's OK and CANCEL.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "dialog_fixture.h"
#include "support/file_size_limit.h"

#include "framework/core/screen_size.h"
#include "framework/widgets/image_widget.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "shell/app/data_folder.h"
#include "shell/app/startup.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Builds the bytes the tests expect on disk: three floats, then two flag bytes, 3 * 4 + 2 = 14 in
// all. The files are compared with it byte for byte, so a change in the order or size of a saved
// field has to be made here too.
TBytes Record(float sound, float music, float sens, int full, int cursor) {
    TMemoryStream s;
    WriteFloat(s, sound);
    WriteFloat(s, music);
    WriteFloat(s, sens);
    WriteByte(s, full);
    WriteByte(s, cursor);
    return s.Data();
}

// A file that can't be opened gives the same empty result as a file of no bytes, so tests that
// care about the difference ask FileType instead.
TBytes FileBytes(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    if (!s) return {};
    TBytes bytes = ReadAllBytes(*s);
    CloseStream(s);
    return bytes;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and the
// calling test goes on.
void WriteBytesTo(const std::string& path, const TBytes& bytes) {
    TStreamPtr s = WriteStream(path);
    ASSERT_TRUE(s);
    WriteBytes(*s, bytes.data(), bytes.size());
    CloseStream(s);
}

class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetOptionGlobals();
        gMouse = std::make_shared<TMouse>();
    }
    void TearDown() override {
        ResetOptionGlobals();
        gMouse = saved_;
    }
    // Checks the settings in memory, not the file. The pointer must have been told as well: its
    // factor is the setting plus 0.5, so a sensitivity of 0.1 has to arrive in gMouse as 0.6.
    void Expect(float sound, float music, float sens, int full, int cursor) {
        EXPECT_FLOAT_EQ(gSoundVolume, sound);
        EXPECT_FLOAT_EQ(gMusicVolume, music);
        EXPECT_FLOAT_EQ(gMouseSensitivity, sens);
        EXPECT_EQ(gFullScreenOption, full);
        EXPECT_EQ(gCustomCursorOption, cursor);
        EXPECT_FLOAT_EQ(gMouse->sensivity, sens + 0.5f);
    }

    TTempHome home_;
    // Taken while the fixture is constructed, which is before SetUp puts a fresh mouse in gMouse,
    // so TearDown can give the earlier one back.
    std::shared_ptr<TMouse> saved_ = gMouse;
};

TEST_F(OptionsFileTest, FirstStartWritesTheDefaultsAndReadsThem) {
    ASSERT_EQ(FileType(OptionsFilePath()), FILETYPE_NONE);
    // Not the default, so the 0.8 expected below can only come from LoadOptions.
    gSoundVolume = 0.1f;
    TOptions::LoadOptions();
    EXPECT_EQ(FileBytes(OptionsFilePath()), Record(0.8f, 0.5f, 0.5f, 1, 0));
    EXPECT_EQ(ExtractDir(OptionsFilePath()) + "/", DataFolder());
    Expect(0.8f, 0.5f, 0.5f, 1, 0);
}

// Each of the five values differs from its default, and the globals are reset between saving and
// loading, so a field that is not stored or not read back shows up. The second save proves that a
// round trip doesn't shift a float such as 0.1.
TEST_F(OptionsFileTest, SavedSettingsComeBackByteForByte) {
    gSoundVolume = 0.25f;
    gMusicVolume = 0.75f;
    gMouseSensitivity = 0.1f;
    gFullScreenOption = 0;
    gCustomCursorOption = 1;
    TOptions::SaveOptions();
    const TBytes written = FileBytes(OptionsFilePath());
    EXPECT_EQ(written, Record(0.25f, 0.75f, 0.1f, 0, 1));
    ResetOptionGlobals();
    TOptions::LoadOptions();
    Expect(0.25f, 0.75f, 0.1f, 0, 1);
    TOptions::SaveOptions();
    EXPECT_EQ(FileBytes(OptionsFilePath()), written);
}

// Damaged files give usable settings and leave the file as it is until the
// next OK writes it.
TEST_F(OptionsFileTest, DamagedFilesGiveDefaultsOrClampedValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    TBytes longer = Record(0.3f, 0.4f, 0.6f, 0, 1);
    longer.push_back(9);
    // 13 bytes: the three floats are whole and only the last flag is missing. The row below still
    // expects every default, so a short record is dropped as a whole and not used in part.
    TBytes cut = Record(0.3f, 0.3f, 0.3f, 0, 1);
    cut.pop_back();
    // A complete record is mended field by field. NaN gives that field's default and leaves its
    // neighbours alone, numbers are clamped to 0..1 (7 becomes 1, -3 becomes 0, infinity becomes
    // 1), and a flag other than zero counts as 1. Bytes after the record are ignored.
    const struct {
        const char* what;
        TBytes bytes;
        float sound, music, sens;
        int full, cursor;
    } cases[] = {
        {"empty", {}, 0.8f, 0.5f, 0.5f, 1, 0},
        {"short", {0, 0, 0x80, 0x3e, 1}, 0.8f, 0.5f, 0.5f, 1, 0},
        {"one byte short", cut, 0.8f, 0.5f, 0.5f, 1, 0},
        {"NaN sound volume", Record(nan, 0.2f, 0.3f, 0, 1), 0.8f, 0.2f, 0.3f, 0, 1},
        {"NaN sensitivity", Record(0.1f, 0.2f, nan, 1, 0), 0.1f, 0.2f, 0.5f, 1, 0},
        {"out of range", Record(7.0f, -3.0f, inf, 1, 0), 1.0f, 0.0f, 1.0f, 1, 0},
        {"flags beyond one", Record(0.1f, 0.2f, 0.3f, 7, 255), 0.1f, 0.2f, 0.3f, 1, 1},
        {"longer than the record", longer, 0.3f, 0.4f, 0.6f, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytesTo(OptionsFilePath(), c.bytes);
        // No row expects 0.01, so a volume or sensitivity that LoadOptions leaves untouched fails
        // the check.
        gSoundVolume = gMusicVolume = gMouseSensitivity = 0.01f;
        TOptions::LoadOptions();
        Expect(c.sound, c.music, c.sens, c.full, c.cursor);
        EXPECT_EQ(FileBytes(OptionsFilePath()), c.bytes) << "read only";
    }
}

// A file found damaged is kept beside as options.dat.bad before the next OK
// writes over it; a sound one, longer than its record or not, is not.
TEST_F(OptionsFileTest, ADamagedFileIsKeptBesideBeforeOkWritesOverIt) {
    TBytes longer = Record(0.3f, 0.4f, 0.6f, 0, 1);
    longer.push_back(9);
    const struct {
        const char* what;
        TBytes bytes;
        bool kept;
    } cases[] = {
        {"empty", {}, true},
        {"short", {0, 0, 0x80, 0x3e, 1}, true},
        {"out of range", Record(7.0f, -3.0f, 0.5f, 1, 0), true},
        {"sound", Record(0.3f, 0.4f, 0.6f, 0, 1), false},
        {"longer than the record", longer, false},
    };
    const std::string path = OptionsFilePath();
    // The sound rows come after the damaged ones, so they also show that damage found by an
    // earlier load doesn't cause a copy after a later, good one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytesTo(path, c.bytes);
        // The load has to come before the save, since it is the reading that finds the damage.
        TOptions::LoadOptions();
        ASSERT_EQ(TOptions::SaveOptions(), 0);
        if (c.kept) {
            EXPECT_EQ(FileBytes(path + ".bad"), c.bytes);
        } else {
            EXPECT_EQ(FileType(path + ".bad"), FILETYPE_NONE);
        }
        // Without this the copy left by "out of range" would still be there when the "sound" row
        // expects none.
        DeleteFile(path + ".bad");
    }
}

// Here the path exists but can't be read as a file, unlike a first start, where nothing is there.
// The log is closed before it is read back, and only the file's name is looked for, so the wording
// of the entry is free to change.
TEST_F(OptionsFileTest, UnreadableFileGivesTheDefaultsAndALogLine) {
    ASSERT_TRUE(CreateDir(OptionsFilePath(), true));  // a folder where the file should be
    LogOpen();
    gSoundVolume = 0.1f;
    TOptions::LoadOptions();
    LogClose();
    Expect(0.8f, 0.5f, 0.5f, 1, 0);
    const TBytes log = FileBytes(JoinPath(DataFolder(), "log.xml"));
    EXPECT_NE(std::string(log.begin(), log.end()).find("options.dat"), std::string::npos);
}

// The game killed at any moment while it saves: the file is always whole,
// and the temporary files cut short are gone after the next start-up.
TEST_F(OptionsFileTest, KillingTheGameWhileItSavesLeavesAWholeFile) {
    // A child may be killed before its first save is done. This file makes sure there is a whole
    // record to find even then.
    ASSERT_EQ(TOptions::SaveOptions(), 0);
    const std::string path = OptionsFilePath();
    for (int i = 0; i < 200; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves this loop only by being killed, so it never returns into the test
            // framework or runs the fixture's clean-up on the folder it shares with the parent.
            // The volumes stay within 0..0.99, so a whole record is read without a problem being
            // reported.
            for (int k = 0;; ++k) {
                gSoundVolume = static_cast<float>(k % 100) / 100.0f;
                TOptions::SaveOptions();
            }
        }
        // Waits from 300 to 2299 microseconds: 300 for i = 0, 437 for i = 1, and 355 for i = 15,
        // where 2055 wraps round to 55.
        usleep(static_cast<useconds_t>(300 + (i * 137) % 2000));  // a different moment each time
        kill(child, SIGKILL);
        // Besides reaping the child, this makes sure it has ended before the file is read.
        waitpid(child, nullptr, 0);
        const TBytes bytes = FileBytes(path);
        ASSERT_EQ(bytes.size(), 14u) << "kill " << i;
        TMemoryStream in(bytes);
        std::string problem;
        ASSERT_TRUE(ReadOptionsRecord(in, problem)) << "kill " << i;
        EXPECT_EQ(problem, "") << "kill " << i;
    }
    RemoveInterruptedSaves(DataFolder());  // what the next start-up does first
    for (const std::string& name : LoadDir(DataFolder())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// ---- Display modes ----

class DisplayTest : public ::testing::Test {
protected:
    struct TAttempt {
        int depth, hertz;
        std::string driver;
    };
    void SetUp() override {
        savedRenderer_ = gRenderer;
        savedDriver_ = GraphicsDriverName();
        gColorDepth = 32;
        gDesktopHz = 75;
        // Stands in for opening a display. The attempt is noted before it is counted, so the first
        // `failures` calls fail: with 2, calls one and two return false and the third succeeds.
        // The driver name is copied at each call, which shows when the fall-back switched it.
        gDisplayOpener = [this](int depth, int hertz) {
            attempts.push_back({depth, hertz, GraphicsDriverName()});
            return static_cast<int>(attempts.size()) > failures;
        };
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture and must not outlive it.
        gDisplayOpener = nullptr;
        gRenderer = savedRenderer_;
        SetGraphicsDriver(savedDriver_);
        gFullScreen = 0;
    }
    std::vector<TAttempt> attempts;
    int failures = 0;
    int savedRenderer_ = 0;
    std::string savedDriver_;
};

TEST_F(DisplayTest, FailedOpeningsAreRetriedThenTheSoftwareRendererIsTriedOnce) {
    // The usual course is one opening, one retry with the same renderer, then one try with
    // renderer 1. One failure therefore gives 2 attempts and leaves renderer 2 in place, while two
    // failures give 3 attempts and end on renderer 1. Nine failures also stop at 3.
    const struct {
        bool full;
        int renderer, failures;
        size_t attempts;
        int rendererAfter;
    } cases[] = {
        {true, 2, 0, 1, 2}, {true, 2, 1, 2, 2}, {true, 2, 2, 3, 1}, {true, 0, 2, 3, 1},
        {true, 2, 9, 3, 1},  // the last attempt's failure is only logged
        {false, 2, 0, 1, 2}, {false, 2, 1, 2, 2}, {false, 2, 2, 3, 1}, {false, 2, 9, 3, 1},
        {false, 0, 1, 1, 0},  // a window on another renderer is not retried
        {false, 1, 1, 1, 1},  // nor after a fall-back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.full ? "full screen" : "window") << ", renderer " << c.renderer
                                        << ", " << c.failures << " failures");
        attempts.clear();
        failures = c.failures;
        gRenderer = c.renderer;
        // The driver is set to suit the starting renderer. The rows with three attempts start from
        // 2 or 0, so "dx7" among their attempts can only come from the fall-back.
        SetGraphicsDriver(c.renderer == 0 ? "ogl" : c.renderer == 1 ? "dx7" : "");
        if (c.full) TOptions::SetFullScreen();
        else TOptions::SetWindowed();
        // Has to be an ASSERT, because the checks below index into the attempts.
        ASSERT_EQ(attempts.size(), c.attempts);
        EXPECT_EQ(gRenderer, c.rendererAfter);
        EXPECT_EQ(gFullScreen, c.full ? 1 : 0);
        for (const TAttempt& a : attempts) {
            // Each attempt of a row, the fall-back included, must ask for the same mode: the
            // fixture's 32 bits and 75 Hz for full screen, 0 and 60 for a window.
            EXPECT_EQ(a.depth, c.full ? 32 : 0);
            EXPECT_EQ(a.hertz, c.full ? 75 : 60);
        }
        if (c.rendererAfter == 1) {
            EXPECT_EQ(attempts.back().driver, "dx7");
        }
        if (c.attempts == 3) {
            EXPECT_NE(attempts[1].driver, "dx7") << "the fall-back comes only third";
        }
    }
}

// ---- The dialog ----

class OptionsDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked again
        // here.
        if (IsSkipped()) return;
        gDisplayOpener = [this](int depth, int) {
            opened.push_back(depth);
            return true;
        };
        gAudioEnabled = 1;  // the sliders only need the flag
    }
    void TearDown() override {
        gDisplayOpener = nullptr;
        gFullScreen = 0;
        DialogTest::TearDown();
    }
    // Uses EXPECT because ASSERT can't be used in a function that returns a value. A dialog that
    // doesn't settle is reported and still handed back.
    TOptionsPtr Open(int inGame = 0) {
        TOptionsPtr d = ShowOptions(inGame);
        EXPECT_TRUE(FramesUntilSettled(d));
        return d;
    }

    TTempHome home_;
    std::vector<int> opened;  // depths of the display openings
};

TEST_F(OptionsDialogTest, CancelPutsEverySettingBackAndWritesNothing) {
    TOptionsPtr d = Open();
    EXPECT_EQ(d->CB_FullScreen->Checked, 0) << "ticked as the display is now";
    ClickCentre(d->CB_FullScreen);
    EXPECT_EQ(gFullScreenOption, 1);
    d->ScrollBarChanged(TOptions::Scroll_MUSIC_ID, 0.1f);
    d->ScrollBarChanged(TOptions::Scroll_SOUND_ID, 0.2f);
    EXPECT_FLOAT_EQ(gMusicVolume, 0.1f) << "volumes change at once";
    EXPECT_FLOAT_EQ(gSoundVolume, 0.2f);
    ClickCentre(d->BUTTON_CANCEL);
    EXPECT_TRUE(Listed(d)) << "nothing happens before the slide-out";
    ASSERT_TRUE(FramesUntilRemoved(d));
    EXPECT_FLOAT_EQ(gMusicVolume, 0.5f);
    EXPECT_FLOAT_EQ(gSoundVolume, 0.8f);
    EXPECT_EQ(gFullScreenOption, 0) << "the display state at opening";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(gFullScreen, 0);
    EXPECT_EQ(FileType(OptionsFilePath()), FILETYPE_NONE);
    // The controls are looked up one by one, as the dialog's own removal doesn't show that they
    // have left the widget list too.
    for (const TWidgetPtr& w : std::initializer_list<TWidgetPtr>{d->BUTTON_OK, d->BUTTON_CANCEL, d->BUTTON_CREDITS,
                                                                  d->CB_FullScreen, d->CB_CustomCursor,
                                                                  d->Scroll_Music, d->Scroll_Sound, d->Scroll_Sens})
        EXPECT_FALSE(Listed(w));
}

TEST_F(OptionsDialogTest, OkSwitchesTheDisplayAfterTheSlideOutAndWritesTheFile) {
    TOptionsPtr d = Open();
    ClickCentre(d->CB_FullScreen);
    d->ScrollBarChanged(TOptions::Scroll_SENS_ID, 0.25f);
    EXPECT_FLOAT_EQ(gMouse->sensivity, 0.75f);
    PressKey(KEY_ENTER);
    // Enter only starts the slide-out; the display must not be opened until the dialog has gone.
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(FramesUntilRemoved(d));
    EXPECT_EQ(opened, (std::vector<int>{gColorDepth}));
    EXPECT_EQ(gFullScreen, 1);
    EXPECT_EQ(FileBytes(OptionsFilePath()), Record(0.8f, 0.5f, 0.25f, 1, 0));

    // Opened again and closed with OK unchanged: the display stays, the file is written.
    d = Open();
    EXPECT_EQ(d->CB_FullScreen->Checked, 1);
    PressKey(KEY_ENTER);
    ASSERT_TRUE(FramesUntilRemoved(d));
    EXPECT_EQ(opened.size(), 1u);
}

// OK on a full disk: the player is told the settings were not saved, the old
// file stays, and the settings hold for the rest of the run.
TEST_F(OptionsDialogTest, OkOnAFullDiskTellsThePlayerAndKeepsTheOldFile) {
    // The old file differs from the new settings in the sensitivity, 0.5 against 0.25, so the
    // bytes tell which of the two is on disk.
    WriteBytesTo(OptionsFilePath(), Record(0.8f, 0.5f, 0.5f, 0, 0));
    TOptionsPtr d = Open();
    d->ScrollBarChanged(TOptions::Scroll_SENS_ID, 0.25f);
    TStderrPipe stderrPipe;
    TFileSizeLimit full(0);
    PressKey(KEY_ENTER);
    // The result is kept and asserted later, so that the limit is lifted and the error text
    // collected even if the dialog stays.
    const bool removed = FramesUntilRemoved(d);
    full.Lift();
    const std::string err = stderrPipe.Take();
    ASSERT_TRUE(removed);
    EXPECT_NE(err.find(TOptions::kOptionsNotSaved), std::string::npos) << err;
    EXPECT_EQ(FileBytes(OptionsFilePath()), Record(0.8f, 0.5f, 0.5f, 0, 0));
    EXPECT_FLOAT_EQ(gMouseSensitivity, 0.25f);
    EXPECT_EQ(TOptions::SaveOptions(), 0) << "with room again the settings are saved";
}

TEST_F(OptionsDialogTest, EscapeCancelsEvenWhileTheDialogSlidesIn) {
    // Doesn't go through Open, which would wait until the slide-in is over.
    TOptionsPtr d = ShowOptions(0);
    Frame(3);
    d->ScrollBarChanged(TOptions::Scroll_SOUND_ID, 0.3f);
    PressKey(KEY_ESCAPE);
    EXPECT_EQ(d->Updater->IsHiding(), 1);
    ASSERT_TRUE(FramesUntilRemoved(d));
    EXPECT_FLOAT_EQ(gSoundVolume, 0.8f);
}

TEST_F(OptionsDialogTest, SlidersLockWithoutAudioAndSensitivityFollowsThePointerChoice) {
    gAudioEnabled = 0;
    TOptionsPtr d = Open();
    EXPECT_EQ(d->Scroll_Music->Locked, 1);
    EXPECT_EQ(d->Scroll_Sound->Locked, 1);
    EXPECT_EQ(d->Scroll_Sens->Locked, 1) << "the system pointer has no sensitivity of its own";
    ClickCentre(d->CB_CustomCursor);
    EXPECT_EQ(gCustomCursorOption, 1);
    EXPECT_EQ(d->Scroll_Sens->Locked, 0);
    EXPECT_EQ(gMouse->system, 0);
    PressKey(KEY_ESCAPE);
    ASSERT_TRUE(FramesUntilRemoved(d));
    EXPECT_EQ(gCustomCursorOption, 0);
    EXPECT_EQ(gMouse->custom, 0) << "CANCEL gives the system pointer back too";
}

TEST_F(OptionsDialogTest, InGameTheCreditsButtonIsLockedAndDeaf) {
    TOptionsPtr d = Open(1);
    EXPECT_EQ(d->BUTTON_CREDITS->locked, 1);
    ClickCentre(d->BUTTON_CREDITS);
    Frame(30);
    EXPECT_EQ(d->Updater->IsShowing(), 1);
    EXPECT_EQ(d->PressedID, 0);
    ClickCentre(d->BUTTON_OK);
    // OK has already been pressed, so a click that got through would show as another PressedID
    // below.
    ClickCentre(d->BUTTON_CREDITS);  // during the slide-out: still nothing
    ASSERT_TRUE(FramesUntilRemoved(d));
    EXPECT_EQ(d->PressedID, TOptions::Button_OK_ID);
    EXPECT_EQ(FileType(OptionsFilePath()), FILETYPE_FILE);
}

TEST_F(OptionsDialogTest, OptionsDialogPicture) {
    CreateImageWidget(SolidImage(kScreenW, kScreenH, 0xFF3A6EA5), 0, 0, 1);  // a plain screen beneath
    // Set before the dialog opens, since the slider and the tick box are expected to take their
    // state from these globals.
    gMusicVolume = 0.35f;
    gCustomCursorOption = 1;
    TOptionsPtr d = Open();
    Frame(20);  // the veil has risen
    TPixmapPtr pic = FramePicture();
    ASSERT_TRUE(pic);
    ASSERT_TRUE(SavePixmapPNG(pic, ArtefactPath("options_dialog.png")));
    EXPECT_EQ(static_cast<int>(d->_x), 400 - d->_width / 2);
    EXPECT_EQ(static_cast<int>(d->_y), 300 - d->_height / 2);
    EXPECT_EQ(d->BUTTON_OK->_x, d->_x + 40);
    EXPECT_EQ(d->BUTTON_OK->_y, d->_y + 390);
    EXPECT_FLOAT_EQ(d->Scroll_Music->Value, 0.35f);
    EXPECT_EQ(d->CB_CustomCursor->Checked, 1);
    EXPECT_FALSE(Near(Rgb(pic, 400, static_cast<int>(d->_y) + 60), 0x3A6EA5, 40));
}

}  // namespace
