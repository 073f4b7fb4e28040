// The player's settings and the options dialog.
//
// Five values live in globals for the whole run: read once at start-up from
// options.dat in the per-user data folder, changed live by the dialog, and
// written back only by its OK.
//
// options.dat is 14 bytes, little-endian, with no header:
//   0 float32 sound volume, 4 float32 music volume, 8 float32 pointer
//   sensitivity, 12 byte full screen (0/1), 13 byte game-drawn pointer (0/1).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/widgets/button_widget.h"
#include "framework/widgets/check_box.h"
#include "shell/dialogs/sliding_dialog.h"
#include "framework/widgets/scroll_bar.h"
#include "platform/stream.h"


extern float gSoundVolume;       // 0..1, sound effects
extern float gMusicVolume;       // 0..1, music
extern float gMouseSensitivity;  // 0..1; the pointer moves with this + 0.5
extern int gFullScreenOption;    // 1 full screen, 0 window
extern int gCustomCursorOption;  // 1 the game draws its pointer, 0 the system pointer

// Opens the 800x600 display: depth 0 a window, otherwise full screen at that
// depth and refresh rate. True when it opened. Tests put an opener of their
// own here; an empty one restores the drawing layer's.
using TDisplayOpener = std::function<bool(int depth, int hertz)>;
extern TDisplayOpener gDisplayOpener;

// The options dialog, and the settings' file and display functions.
class TOptions : public TSlidingDialog {
public:
    static constexpr float DefSoundVol = 0.8f;
    static constexpr float DefMusicVol = 0.5f;
    static constexpr float DefSens = 0.5f;
    static constexpr int DefFullScreen = 1;
    static constexpr int DefCustomCursor = 0;

    static constexpr int Button_OK_ID = 1;
    static constexpr int Button_CANCEL_ID = 2;
    static constexpr int Button_CREDITS_ID = 3;
    static constexpr int CB_FullScreen_ID = 4;
    static constexpr int CB_CustomCursor_ID = 5;
    static constexpr int Scroll_MUSIC_ID = 6;
    static constexpr int Scroll_SOUND_ID = 7;
    static constexpr int Scroll_SENS_ID = 8;

    TButtonWidgetPtr BUTTON_OK, BUTTON_CANCEL, BUTTON_CREDITS;
    TCheckboxPtr CB_FullScreen, CB_CustomCursor;
    TScrollBarHPtr Scroll_Music, Scroll_Sound, Scroll_Sens;
    int InGame = 0;  // 1 when opened from the in-game menu

    TOptions();

    // Applies the dialog's choices (the display mode when it changed), writes
    // the file and removes the dialog.
    virtual int OK();
    // Puts every setting back as it was when the dialog opened and removes
    // the dialog; writes nothing.
    virtual int CANCEL();

    // Reads options.dat into the settings (creating it with the defaults when
    // missing) and sets the pointer's sensitivity. A short or unreadable file
    // gives the defaults and a log line; values out of range are clamped. A
    // file found damaged either way is kept beside as options.dat.bad.
    static int LoadOptions();
    // Writes the settings to options.dat: 0, or -1 (logged) when the write
    // failed and the old file was kept.
    static int SaveOptions();
    // What OK tells the player when the settings could not be saved.
    static constexpr const char* kOptionsNotSaved =
        "Your settings could not be saved (the disk may be full or read-only). They apply until you quit.";
    static int CreateDefaultConfig();
    // Open the display full screen or in a window, with the retries and the
    // fall-back to the software renderer; then gFullScreen follows.
    static int SetFullScreen();
    static int SetWindowed();

    int Update(float dt) override;
    int Resize(int x, int y, int width, int height) override;
    int SetPosition(int x, int y) override;
    int DePress(int id) override;
    int CheckBoxChecked(int id, int state) override;
    int ScrollBarChanged(int id, float value) override;
    int AddedToManager() override;
    int RemovedFromManager() override;

private:
    // The settings as they were when the dialog opened, for CANCEL.
    float oldSound_ = 0, oldMusic_ = 0, oldSens_ = 0;
    int oldFullScreen_ = 0, oldCustomCursor_ = 0;
    int acted_ = 0;  // the action after the slide-out has run
};
using TOptionsPtr = std::shared_ptr<TOptions>;

// Opens the options dialog; inGame 1 from the in-game menu (CREDITS locked,
// the menu comes back when the dialog closes).
TOptionsPtr ShowOptions(int inGame);

// The path of options.dat.
std::string OptionsFilePath();
// Reads the settings from a stream at the start of options.dat's record.
// Values out of range are clamped (anything that is no number gives the
// default); a record cut short, or a stream that fails, gives every default
// and false. `problem` says what was wrong, "" when nothing.
bool ReadOptionsRecord(TStream& s, std::string& problem);

// Puts the five settings back to their defaults.
void ResetOptionGlobals();
