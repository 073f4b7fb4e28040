/*
 * Plays a list of timed input events into the game's main loop and saves the screenshots the list
 * asks for. Scripts are parsed up front into events stamped with a frame number, and Run compares
 * those stamps with a frame counter that carries on from call to call. The environment has to be
 * set before the display opens, and the framework or a game scene has to be up before Run. Results
 * build up in two lists, shots written and shots failed.
 */
#include "driver/scripted_driver.h"

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stop_signal.h"
#include "platform/stream.h"
#include "app/app_reset.h"

// Call before SDL starts, as it reads these variables when it opens its drivers. The first three
// keep a value the caller has set; the last is forced.
void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("LUMO_NO_DIALOGS", "1", 1);
}

// Returns the folder's real path, which the caller needs to remove it, or an empty string when it
// could not be made. mkdtemp replaces the X's of pattern in place.
std::string UseScratchHome(const std::string& tool) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / ("lumo-" + tool + "-XXXXXX")).string();
    if (ec || !mkdtemp(pattern.data())) return "";
    RemoveWhenStopped(pattern);
    // Held for the whole run.
    const int handle = open(pattern.c_str(), O_PATH | O_DIRECTORY);
    // LUMO_HOME names the folder through the open handle, so once the folder has been removed, a
    // late write fails instead of making it again under its old name. The handle is therefore not
    // closed here. If it could not be opened, the plain path serves.
    setenv("LUMO_HOME", handle >= 0 ? ("/proc/self/fd/" + std::to_string(handle)).c_str() : pattern.c_str(), 1);
    return pattern;
}

bool ResetFramework() {
    FrameworkInit();
    // The reset closes the display an earlier run left open: each run draws
    // on a display of its own, as the game's start does.
    ResetAllGlobals();
    if (!Graphics(kScreenW, kScreenH)) return false;
    // Waiting events are pumped first so that the flushes can drop them; otherwise the first frame
    // could see input from before the run.
    PollSystem();
    FlushKeys();
    FlushMouse();
    // Close requests of an earlier run are dropped; a stop signal is not.
    while (!StopSignal() && AppTerminate()) {
    }
    StartMainLoop();
    return true;
}

// The scope is a member, so the fake clock stays installed until the driver is destroyed. Without
// fakeClock the clock source is left alone.
TScriptedDriver::TScriptedDriver(bool fakeClock) {
    if (fakeClock) clock_ = std::make_unique<TFakeClockScope>();
}

TScriptedDriver::~TScriptedDriver() = default;

// Events may come in any order of frames, as Run searches the whole list each frame. One stamped
// with a frame already played does nothing.
void TScriptedDriver::Add(const TDriverEvent& e) { events_.push_back(e); }

// Stops at the first bad line and puts it in error as written, comment included. Events of the
// lines before it stay in the list. A '#' starts a comment anywhere, even inside a path, and words
// after a complete command are ignored.
bool TScriptedDriver::ParseScript(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string original = line;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        int frame = 0;
        std::string cmd;
        if (!(in >> frame)) {
            // A line of blanks (or a comment) is fine; anything else is not.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = original;
            return false;
        }
        TDriverEvent e;
        e.frame = frame;
        bool ok = static_cast<bool>(in >> cmd) && frame >= 0;
        std::string word;
        if (ok && cmd == "key") {
            ok = static_cast<bool>(in >> e.a >> word);
            if (word == "down") e.kind = TDriverEvent::KEY_DOWN;
            else if (word == "up") e.kind = TDriverEvent::KEY_UP;
            else if (word == "press") e.kind = TDriverEvent::KEY_PRESS;
            else ok = false;
        } else if (ok && cmd == "move") {
            e.kind = TDriverEvent::MOUSE_MOVE;
            ok = static_cast<bool>(in >> e.a >> e.b);
        } else if (ok && cmd == "button") {
            int button = 0;
            ok = static_cast<bool>(in >> button >> word >> e.a >> e.b) && button >= 1 && button <= 3;
            e.c = button;
            // The word only picks the kind; it cannot make good a failed read or a button outside
            // 1 to 3.
            if (word == "down") e.kind = TDriverEvent::BUTTON_DOWN;
            else if (word == "up") e.kind = TDriverEvent::BUTTON_UP;
            else ok = false;
        } else if (ok && cmd == "click") {
            ok = static_cast<bool>(in >> e.a >> e.b);
            if (ok) {
                // A click becomes two events, so the button is held over a frame: "12 click 100
                // 200" presses at frame 12 and releases at frame 13. Both are added here, hence
                // the continue past the common push_back.
                TDriverEvent up = e;
                e.kind = TDriverEvent::BUTTON_DOWN;
                e.c = 1;
                up.kind = TDriverEvent::BUTTON_UP;
                up.c = 1;
                up.frame = frame + 1;
                events_.push_back(e);
                events_.push_back(up);
                continue;
            }
        } else if (ok && cmd == "quit") {
            e.kind = TDriverEvent::QUIT;
        } else if (ok && cmd == "shot") {
            e.kind = TDriverEvent::SHOT;
            ok = static_cast<bool>(in >> e.path);
            // Relative to the folder current now: the run may change folders.
            if (ok && e.path[0] != '/') e.path = JoinPath(CurrentDir(), e.path);
        } else {
            ok = false;
        }
        if (!ok) {
            error = original;
            return false;
        }
        events_.push_back(e);
    }
    return true;
}

// Events are added to those already held, so several scripts can be loaded one after another.
bool TScriptedDriver::LoadScript(const std::string& path, std::string& error) {
    TStreamPtr in = ReadStream(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::vector<uint8_t> bytes = ReadAllBytes(*in);
    CloseStream(in);
    return ParseScript(std::string(bytes.begin(), bytes.end()), error);
}

// Returns the shots written by this call alone. After Run(10), a Run(5) plays the next five frames
// and does not start the script again. A stop signal ends the run before the next frame.
int TScriptedDriver::Run(int frames) {
    const int written = static_cast<int>(written_.size());
    for (int n = 0; n < frames && !StopSignal(); ++n, ++frame_) {
        // Input goes in ahead of the hooks and the frame, so this frame already sees it. Events of
        // one frame are sent in list order.
        for (const TDriverEvent& e : events_) {
            if (e.frame != frame_) continue;
            switch (e.kind) {
                case TDriverEvent::KEY_DOWN: InjectKey(e.a, true); break;
                case TDriverEvent::KEY_UP: InjectKey(e.a, false); break;
                case TDriverEvent::KEY_PRESS: InjectKeyPress(e.a); break;
                case TDriverEvent::MOUSE_MOVE: InjectMouseMove(e.a, e.b); break;
                case TDriverEvent::BUTTON_DOWN: InjectMouseButton(e.c, true, e.a, e.b); break;
                case TDriverEvent::BUTTON_UP: InjectMouseButton(e.c, false, e.a, e.b); break;
                case TDriverEvent::QUIT: InjectQuit(); break;
                case TDriverEvent::SHOT: break;
            }
        }
        if (hooks) RunLoopHooks();
        bool draw = drawAll;
        // A frame with a shot must be drawn even when drawAll is off, and this has to be known
        // before BeginFrame.
        for (const TDriverEvent& e : events_) draw = draw || (e.frame == frame_ && e.kind == TDriverEvent::SHOT);
        const uint32_t start = BeginFrame(draw);
        // Shots are saved after the frame is drawn and before FinishFrame ends it.
        for (const TDriverEvent& e : events_) {
            if (e.frame != frame_ || e.kind != TDriverEvent::SHOT) continue;
            if (SaveScreenPNG(e.path)) written_.push_back(e.path);
            else failed_.push_back(e.path);
        }
        FinishFrame(start, draw);
    }
    return static_cast<int>(written_.size()) - written;
}
