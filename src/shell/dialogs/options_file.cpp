// The settings' file and the display modes of the options.
#include <cmath>

#include "framework/core/mouse.h"
#include "framework/core/window_helpers.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "shell/app/data_folder.h"
#include "shell/app/startup.h"
#include "shell/app/user_files.h"
#include "shell/dialogs/options.h"

float gSoundVolume = TOptions::DefSoundVol;
float gMusicVolume = TOptions::DefMusicVol;
float gMouseSensitivity = TOptions::DefSens;
int gFullScreenOption = TOptions::DefFullScreen;
int gCustomCursorOption = TOptions::DefCustomCursor;

TDisplayOpener gDisplayOpener;

namespace {

constexpr int kOptionsFileSize = 14;
// The longest damaged options file kept by a copy; a longer one is moved
// aside whole.
constexpr int64_t kMostOptionsFileKept = 1 << 20;

// A value read from the file, within lo..hi; anything that is no number
// gives the default. `fixed` tells whether it had to be changed.
float ClampOption(float v, float lo, float hi, float def, bool& fixed) {
    float out = std::isnan(v) ? def : std::min(std::max(v, lo), hi);
    if (!(out == v)) fixed = true;
    return out;
}

int Flag(int byte, bool& fixed) {
    if (byte != 0 && byte != 1) fixed = true;
    return byte != 0 ? 1 : 0;
}

bool WriteOptionsFile(float sound, float music, float sens, int fullScreen, int customCursor) {
    const std::string path = OptionsFilePath();
    const bool ok = WriteFileAtomic(path, [&](TStream& s) {
        WriteFloat(s, sound);
        WriteFloat(s, music);
        WriteFloat(s, sens);
        WriteByte(s, fullScreen & 0xFF);
        WriteByte(s, customCursor & 0xFF);
    }).ok;
    if (!ok) LogWrite("The options could not be written to " + path, LOG_ERROR);
    return ok;
}

void SetDefaults() {
    gSoundVolume = TOptions::DefSoundVol;
    gMusicVolume = TOptions::DefMusicVol;
    gMouseSensitivity = TOptions::DefSens;
    gFullScreenOption = TOptions::DefFullScreen;
    gCustomCursorOption = TOptions::DefCustomCursor;
}

bool OpenDisplay(int depth, int hertz) {
    if (gDisplayOpener) return gDisplayOpener(depth, hertz);
    return Graphics(kScreenW, kScreenH, depth, hertz) != nullptr;
}

// After a second failure the software renderer is tried once more, and
// stays chosen for the rest of the run.
bool FallBackAndOpen(int depth, int hertz) {
    gRenderer = 1;
    SetGraphicsDriver("dx7");
    return OpenDisplay(depth, hertz);
}

void AfterOpening(bool opened, bool windowed) {
    if (!opened) {
        LogWrite("The display could not be opened", LOG_ERROR);
        return;
    }
    SetBlend(ALPHABLEND);
    gWindowHandle = GetActiveWindowHandle();
    SetWindowIconFromFile("lumo.png", gWindowHandle);
    if (windowed) CenterWindow(gWindowHandle);
}

// The options file found damaged, kept beside as .bad before the next OK
// writes over it (a file too long to read is moved there whole).
void KeepDamagedOptions(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (ReadUserFile(path, kMostOptionsFileKept, bytes) == TFileRead::Read) KeepDamagedFile(path, bytes);
}

}  // namespace

std::string OptionsFilePath() { return JoinPath(DataFolder(), "options.dat"); }

void ResetOptionGlobals() { SetDefaults(); }

int TOptions::CreateDefaultConfig() {
    WriteOptionsFile(DefSoundVol, DefMusicVol, DefSens, DefFullScreen, DefCustomCursor);
    return 0;
}

int TOptions::SaveOptions() {
    return WriteOptionsFile(gSoundVolume, gMusicVolume, gMouseSensitivity, gFullScreenOption, gCustomCursorOption)
               ? 0
               : -1;
}

bool ReadOptionsRecord(TStream& s, std::string& problem) {
    try {
        if (s.Size() - s.Pos() < kOptionsFileSize) throw TStreamError("is too short");
        bool fixed = false;
        const float sound = ClampOption(ReadFloat(s), 0, 1, TOptions::DefSoundVol, fixed);
        const float music = ClampOption(ReadFloat(s), 0, 1, TOptions::DefMusicVol, fixed);
        const float sens = ClampOption(ReadFloat(s), 0, 1, TOptions::DefSens, fixed);
        const int fullScreen = Flag(ReadByte(s), fixed);
        const int customCursor = Flag(ReadByte(s), fixed);
        gSoundVolume = sound;
        gMusicVolume = music;
        gMouseSensitivity = sens;
        gFullScreenOption = fullScreen;
        gCustomCursorOption = customCursor;
        problem = fixed ? "held values out of range; they were corrected" : "";
        return true;
    } catch (const std::exception& e) {
        // The defaults stand until the next OK writes the file again.
        problem = std::string(e.what()) + "; the default options are used";
        SetDefaults();
        return false;
    }
}

int TOptions::LoadOptions() {
    const std::string path = OptionsFilePath();
    if (FileType(path) != FILETYPE_FILE) CreateDefaultConfig();
    std::string problem = "cannot be read; the default options are used";
    if (TStreamPtr s = ReadStream(path)) {
        ReadOptionsRecord(*s, problem);
        CloseStream(s);
    } else {
        SetDefaults();
    }
    if (!problem.empty()) {
        LogWrite(path + " " + problem, LOG_WARNING);
        KeepDamagedOptions(path);
    }
    if (gMouse) gMouse->SetSens(gMouseSensitivity + 0.5f);
    return 0;
}

int TOptions::SetFullScreen() {
    bool opened = OpenDisplay(gColorDepth, gDesktopHz) || OpenDisplay(gColorDepth, gDesktopHz);
    if (!opened) opened = FallBackAndOpen(gColorDepth, gDesktopHz);
    AfterOpening(opened, false);
    gFullScreen = 1;
    return 0;
}

int TOptions::SetWindowed() {
    bool opened = OpenDisplay(0, 60);
    // Only the default renderer gets a second try and the fall-back.
    if (!opened && gRenderer == 2) {
        opened = OpenDisplay(0, 60);
        if (!opened) opened = FallBackAndOpen(0, 60);
    }
    AfterOpening(opened, true);
    gFullScreen = 0;
    return 0;
}
