/*
 * Carries the game from its first window to its exit: it reads the command line, opens the
 * display, plays the splash logos, loads the "Init" resources, and later handles pausing and the
 * closing fade. InstallLoopHooks hands CheckFocus and ExitGame to the main loop, and from then on
 * the loop drives pausing and ending. gAltScreen says whether the game is paused, and
 * gAltScreenImage is the frozen picture shown meanwhile. Pause and exit both redraw the last
 * frame, grab it and let gFade darken the grab through DrawVeilFrame. OpenDisplay has to come
 * before the splash, since it starts the clock for the first-frame log line.
 */
#include "shell/app/startup.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "framework/text/xml.h"
#include "framework/widgets/widget_manager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stop_signal.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/app/data_folder.h"
#include "shell/app/resource_binding.h"
#include "shell/app/single_instance.h"
#include "shell/shell_hooks.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"
#include "shell/text/dialog_script.h"
#include "shell/text/language.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/visuals.h"

namespace {
// The start values of the start-up's globals, written once: the definitions
// below and ResetStartupGlobals both take them from here.
struct TStartupDefaults {
    // 0 is OpenGL, 1 the software renderer and 2 whatever SDL picks, the same numbers
    // ParseCommandLine gives out.
    int renderer = 2;
    int colorDepth = 32;
    int desktopHz = 60;
    const char* brandingFile = "screenbranding/config.xml";
    int startLevel = 1;
};
// Being constexpr, it has its values before any run-time initialiser starts, so the std::string
// built from it below can rely on it. A std::string member would endanger that, hence the plain
// pointer for the path.
constexpr TStartupDefaults kDefaults;
}  // namespace

int gRenderer = kDefaults.renderer;
int gColorDepth = kDefaults.colorDepth;
int gDesktopHz = kDefaults.desktopHz;
std::string gBrandingFile = kDefaults.brandingFile;
std::string gVersionText = "ver. 1.32";
int gStartLevel = kDefaults.startLevel;
const int gPortalBuild = 0;
const int gStatsPageAtExit = 0;
const int gPlayUrlAtExit = 0;
int gPauseStartTime;
// The undarkened screen, kept for fading back after a pause. Null means that no picture was taken,
// and PauseScreen(0) then skips the fade.
TImagePtr gPauseScreenCopy;
int gTotalPlayTime;
int gStartupWorkMillis = 0;
TLoopFrameObserver gLoopFrameObserver;

namespace {

// Callers announce a frame after drawing it and before Flip, so the observer can still read the
// finished picture from the back buffer.
void NotifyFrame(const char* loop) {
    if (gLoopFrameObserver) gLoopFrameObserver(loop);
}

// Redraws the widgets as the last frame showed them (without updating them),
// so a grab does not depend on what the back buffer holds after a flip.
void RedrawLastFrame() {
    Cls();
    if (gAltScreen && gAltScreenImage) {
        DrawImage(gAltScreenImage, 0, 0);
    } else if (gWidgetManager) {
        gWidgetManager->Draw();
    }
}

// Reads the back buffer, so the wanted picture must be drawn first and not yet flipped. Each call
// makes a new image, so two grabs in a row can be kept and replaced independently.
TImagePtr GrabWholeScreen() {
    TImagePtr image = CreateImage(kScreenW, kScreenH, 1, DYNAMICIMAGE);
    GrabImage(image, 0, 0);
    return image;
}

namespace {
// One frame of the fade's veil over `picture`, with `caption` (if any) on it,
// announced to the frame hook as `frame`.
void DrawVeilFrame(const TImagePtr& picture, const char* frame, const char* caption) {
    if (gFrameTimer) WaitTimer(*gFrameTimer);
    Cls();
    PollSystem();
    // This step moves the fade's alpha. The loops in PauseScreen and ExitGame test that alpha and
    // would not end without it.
    gFade->Update(1);
    DrawImage(picture, 0, 0);
    gFade->Draw();
    if (caption) {
        // Set again after the veil is drawn, so that the caption is fully opaque white whatever
        // colour and alpha the veil used.
        SetColor(255, 255, 255);
        SetAlpha(1);
        // The big title font: the help-line font is too small to read across
        // the darkened screen.
        SetBMFont(gFont02 ? gFont02 : gFontHi);
        // Centres the text on x = 400: a caption 120 wide starts at 400 - 60 = 340.
        BMDrawText(caption, static_cast<float>(400 - BMTextWidth(caption) / 2), 300);
    }
    NotifyFrame(frame);
    Flip(gFlipSync);
}
}  // namespace

// One frame of the pause veil over `picture`, with "Paused" on it.
void DrawPauseFrame(const TImagePtr& picture) { DrawVeilFrame(picture, "pause", "Paused"); }

// When the window opened, for the log line that times the first splash frame.
uint32_t gDisplayOpenedAt = 0;
bool gSplashTimed = false;

// Logs once per opened window: OpenDisplay rearms it, and a start time of 0 means no window has
// been opened yet.
void NoteFirstSplashFrame() {
    if (gSplashTimed || gDisplayOpenedAt == 0) return;
    gSplashTimed = true;
    LogWrite("first splash frame " + std::to_string(CurrentMillis() - gDisplayOpenedAt) + " ms after the window opened",
             LOG_MESSAGE, "resources");
}

// Walks the path one part at a time between slashes and refuses a part that is exactly "..".
// "a/../b" yields "a", then "..", and is refused, while "a..b" is a single part and passes.
// Backslashes are not separators here, so the caller must turn them into slashes first.
bool SafeLogoPath(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// One logo: fade in, hold, fade out; a key or click (when skippable) goes
// straight to the fade-out from wherever it is.
void ShowLogo(const TSplashLogo& logo) {
    TImagePtr image = LoadImage(logo.image);
    if (!image) {
        LogWrite("splash logo not found: " + logo.image, LOG_WARNING, "resources");
        return;
    }
    // Puts the image's handle in its middle, so drawing at 400, 300 centres it at whatever scale
    // the logo has.
    MidHandleImage(image);
    SetClsColor(logo.r, logo.g, logo.b);
    int state = 0;
    float alpha = 0;
    uint32_t heldSince = 0;
    for (;;) {
        Cls();
        SetAlpha(alpha);
        SetScale(logo.scale, logo.scale);
        DrawImage(image, 400, 300);
        NotifyFrame("splash");
        Flip();
        // The first pass draws at alpha 0 and shows only the clear colour, so it does not count as
        // a visible splash frame.
        if (alpha > 0) NoteFirstSplashFrame();
        PollSystem();
        // Only the low byte of skip counts: 256 leaves the logo unskippable. Alpha is kept when
        // the state jumps to 2, so a logo skipped at 0.4 fades out from 0.4 in about 20 frames
        // instead of flashing up to full first.
        if ((logo.skip & 0xFF) != 0 && (AnyKeyDown() || MouseHit(1) || MouseHit(2))) state = 2;
        if (state == 0) {
            alpha += 0.02f;
            if (!(alpha < 1)) {
                alpha = 1;
                heldSince = CurrentMillis();
                state = 1;
            }
        } else if (state == 1) {
            // The difference is read as signed so that a wrap of the 32-bit clock does no harm.
            // Held since 4294967000 for 2000 ms, the end wraps to 1704; a plain comparison would
            // find the clock already past it and cut the hold short.
            if (static_cast<int32_t>(CurrentMillis() - (heldSince + static_cast<uint32_t>(logo.time))) > 0) state = 2;
        } else {
            alpha -= 0.02f;
            if (!(alpha > 0)) break;
        }
        if (gFrameTimer) WaitTimer(*gFrameTimer);
    }
}

}  // namespace

// The options are loaded first because they decide between full screen and a window. The opening
// time is taken only on success, so after a failure the splash timing is not restarted.
bool OpenDisplay() {
    TOptions::LoadOptions();
    if (gFullScreenOption) TOptions::SetFullScreen();
    else TOptions::SetWindowed();
    if (!GraphicsOpen()) return false;
    gDisplayOpenedAt = CurrentMillis();
    gSplashTimed = false;
    return true;
}

// Needs the interface texts loaded beforehand; with entry 53 empty it logs a warning on each call
// and falls back to a fixed name.
std::string GameTitle() {
    if (!gStringText[53].empty()) return gStringText[53];
    LogWrite("the interface texts have no title (entry 53)", LOG_WARNING, "resources");
    return "Lumo";
}

// The words count by position: the renderer only as the first, "16" only as the second. "DX7 16"
// gives renderer 1 and depth 16 with nothing ignored; "16" alone keeps renderer 2 and the default
// depth, and lands in ignored. Ignored words keep their original spelling.
TCommandLine ParseCommandLine(const std::vector<std::string>& words) {
    TCommandLine cl;
    const std::string first = words.size() > 0 ? LowerCase(words[0]) : std::string();
    const std::string second = words.size() > 1 ? LowerCase(words[1]) : std::string();
    cl.renderer = first == "ogl" ? 0 : 2;
    if (first == "dx7") cl.renderer = 1;
    if (second == "16") cl.colorDepth = 16;
    for (size_t i = 0; i < words.size(); ++i) {
        const bool known = (i == 0 && (first == "ogl" || first == "dx7")) || (i == 1 && second == "16");
        if (!known) cl.ignored.push_back(words[i]);
    }
    return cl;
}

// Unlike the other options, help is recognised at any position and in any letter case.
bool AsksForHelp(const std::vector<std::string>& words) {
    for (const std::string& w : words)
        if (const std::string word = LowerCase(w); word == "--help" || word == "-h") return true;
    return false;
}

std::string UsageText() {
    return "Usage: lumo [ogl | dx7] [16]\n"
           "\n"
           "  ogl        draw with OpenGL\n"
           "  dx7        draw with the software renderer\n"
           "             (anything else: the renderer SDL picks)\n"
           "  16         accepted for old shortcuts; ignored\n"
           "  -h, --help show this text and end\n"
           "\n"
           "Environment:\n"
           "  LUMO_HOME          the per-user folder (players, options, scores, log);\n"
           "                     a relative one counts from the folder started in\n"
           "  XDG_DATA_HOME      without LUMO_HOME: the per-user folder is its lumo/\n"
           "                     (an absolute path only; a relative one is ignored)\n"
           "  HOME               without both: ~/.local/share/lumo\n"
           "  DISPLAY, WAYLAND_DISPLAY  the display the window opens on\n"
           "  SDL_VIDEODRIVER    the video driver (dummy: no window)\n"
           "  SDL_RENDER_DRIVER  the renderer, whatever the command line says\n"
           "  SDL_AUDIODRIVER    the sound driver (dummy: no sound)\n"
           "  LUMO_NO_DIALOGS=1  errors go to the terminal, never to a dialog box\n";
}

// Minutes are not split into hours and fractions of a second are dropped: 125900 ms gives 2 min 5
// sec, and 3900000 ms gives 65 min 0 sec.
std::string PlayTimeLine(int totalMs) {
    return "Total play time: " + std::to_string(totalMs / 60000) + " min " + std::to_string((totalMs / 1000) % 60) +
           " sec";
}

int AnyKeyDown() {
    for (int key = 1; key <= 191; ++key)
        if (KeyDown(key)) return 1;
    return 0;
}

// May run before the mouse object exists, hence the test; the platform's own key and mouse queues
// are emptied either way.
int FlushInput() {
    if (gMouse) {
        gMouse->Hide();
        gMouse->Flush();
    }
    FlushKeys();
    FlushMouse();
    return 0;
}

int IdleHook() { return 0; }

// A missing or unreadable file yields an empty list, so start-up goes on without logos. Only
// direct children of the root are looked at, and a refused logo is left out without stopping the
// rest.
std::vector<TSplashLogo> ReadSplashConfig(const std::string& path) {
    std::vector<TSplashLogo> logos;
    if (FileType(path) != FILETYPE_FILE) {
        LogWrite("no splash configuration at " + path, LOG_WARNING, "resources");
        return logos;
    }
    nxXMLnodePtr root = XMLLoad(path);
    if (!root) {
        LogWrite("the splash configuration " + path + " cannot be read", LOG_WARNING, "resources");
        return logos;
    }
    for (nxXMLnodePtr node = root->firstchild; node; node = node->NextNode) {
        if (LowerCase(node->Tag) != "logo") continue;
        TSplashLogo logo;
        logo.image = XMLGetAttr(node, "image", "");
        // Has to come before the path check, which splits at forward slashes only: "..\x.png"
        // becomes "../x.png" and is then refused.
        std::replace(logo.image.begin(), logo.image.end(), '\\', '/');
        if (!SafeLogoPath(logo.image)) {
            LogWrite("splash logo path refused (absolute, empty or outside the program folder): " + logo.image,
                     LOG_WARNING, "resources");
            continue;
        }
        logo.r = XMLGetAttrInt(node, "r", 0);
        logo.g = XMLGetAttrInt(node, "g", 0);
        logo.b = XMLGetAttrInt(node, "b", 0);
        logo.time = XMLGetAttrInt(node, "time", 0);
        // A missing attribute counts as 0, so a logo needs an explicit scale to have any size on
        // screen.
        logo.scale = XMLGetAttrFloat(node, "scale", 0);
        logo.skip = XMLGetAttrInt(node, "skip", 0);
        logos.push_back(logo);
    }
    return logos;
}

int ShowSplashLogos() {
    const std::vector<TSplashLogo> logos = ReadSplashConfig(gBrandingFile);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetAlpha(0);
    // No blank wait before the first logo: the window would stay black for
    // seconds while the player wonders whether the game has started.
    for (const TSplashLogo& logo : logos) {
        ShowLogo(logo);
        // Drops the key or click that skipped this logo, so that it does not skip the next one
        // too.
        FlushInput();
    }
    // The last logo leaves its own scale and clear colour and an alpha near 0; without these
    // resets later drawing would inherit them.
    SetAlpha(1);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetClsColor(0, 0, 0);
    FlushKeys();
    return 0;
}

int LoadResources() {
    LogWrite("loading resources", LOG_DIVIDER, "resources");
    std::string title = "Lumo: Fenwold";
    // Pads the 13-character title to 40 so that the version starts in a fixed column. The max
    // keeps a longer title from being cut by resize.
    title.resize(std::max<size_t>(title.size(), 40), ' ');
    LogWrite(title + gVersionText, LOG_MESSAGE);
    LogWrite(CurrentDate() + ". " + CurrentTime(), LOG_MESSAGE);
    LoadResourceDescriptions("res.xml");
    // The order matters: the descriptions name what the group holds, the group must be loaded
    // before GetInitResources can bind it, and the image handles used just after are null until
    // they are bound.
    gResManager->LoadScope("Init");
    GetInitResources();
    MidHandleImage(gImageLight);
    MidHandleImage(gImageShadow);
    MidHandleImage(gImageHoverup);
    MoveMouse(320, 240);
    SetMaskColor(255, 0, 255);
    gParticleImage = gResManager->GetImage("IMAGE_FLASH");
    return 0;
}

int PauseScreen(int on) {
    const int now = static_cast<int>(CurrentMillis());
    if (on) gPauseStartTime = now;
    else gStartTime += now - gPauseStartTime;
    if (WindowMinimized()) return 0;
    SetBlend(ALPHABLEND);
    if (on) {
        // The frame the widgets showed, not an earlier pause's frozen picture.
        gAltScreenImage = nullptr;
        // CheckFocus has already set gAltScreen, so only the cleared image sends this redraw to
        // the widgets.
        RedrawLastFrame();
        gAltScreenImage = GrabWholeScreen();
        // A second grab, because gAltScreenImage is overwritten with the darkened picture below,
        // while the fade back needs the bright one.
        gPauseScreenCopy = GrabWholeScreen();
        // A screen change under way goes on after the pause.
        gFade->SetPaused(1);
        gFade->Init(0, 0.08f, 1);
        while (gFade->alpha < 0.7f) DrawPauseFrame(gAltScreenImage);
        // The frozen picture the main loop shows for the whole pause.
        gAltScreenImage = GrabWholeScreen();
        return 0;
    }
    // No picture was taken if the window was minimized when the pause began, so there is no veil
    // to lift.
    if (!gPauseScreenCopy) return 0;
    gFade->Init(0.7f, -0.08f, 1);
    while (gFade->alpha > 0) DrawPauseFrame(gPauseScreenCopy);
    gFade->SetPaused(0);
    return 0;
}

// Runs as the frame hook. gAltScreen remembers the last state, so each branch runs once per change
// and not on every frame. The old copy is dropped first, so that a pause that grabs nothing cannot
// fade back from an earlier picture.
int CheckFocus() {
    const bool away = !WindowHasFocus() || AppSuspended();
    if (!gAltScreen && away) {
        gPauseScreenCopy = nullptr;
        gAltScreen = 1;
        if (gMouse && gMouse->custom) ShowMouse();
        PauseAllSounds(1);
        PauseScreen(1);
    } else if (gAltScreen && !away) {
        ResumeAllSounds(1);
        gAltScreen = 0;
        PauseScreen(0);
        if (gMouse && gMouse->custom) HideMouse();
    }
    return 0;
}

void ExitGame() {
    // Asked to stop by a signal, the game ends at once: nobody waits for a fade.
    if (!WindowMinimized() && GraphicsOpen() && !StopSignal()) {
        // While paused, the redrawn picture already carries the pause veil, so a shorter fade is
        // enough.
        const float target = gAltScreen ? 0.3f : 1.0f;
        RedrawLastFrame();
        TImagePtr picture = GrabWholeScreen();
        gFade->Init(0, 0.04f, 1);
        while (gFade->alpha < target) DrawVeilFrame(picture, "exit", nullptr);
    }
    ExitWrites();
    // The distributor flags are all 0: nothing is opened or launched here.
    ShutdownFramework();
}

void ExitWrites() {
    LogWrite(PlayTimeLine(gTotalPlayTime), LOG_DIVIDER, "resources");
    gShellHooks.SubmitScore();
    // Released last, so another copy cannot take the lock while this one is still handing in its
    // score. Calling it again does nothing, as closed locks are marked with -1.
    ReleaseSingleInstance();
}

void InstallLoopHooks() {
    gIdleHook = IdleHook;
    gFrameHook = CheckFocus;
    gTerminateHook = []() -> int { ExitGame(); };
    gPlaySoundHook = [](const std::string& id, float volumeOffset, int allowDuplicate) {
        return PlaySound(id, volumeOffset, allowDuplicate);
    };
}

// splashMillis must lie within the time since begun: begun at 1000, now 9000, with 5500 ms of
// logos gives 2500.
void LogStartupTime(uint32_t begun, uint32_t splashMillis) {
    gStartupWorkMillis = static_cast<int>(CurrentMillis() - begun - splashMillis);
    LogWrite("start-up took " + std::to_string(gStartupWorkMillis) + " ms besides the splash logos", LOG_MESSAGE,
             "resources");
}

// Leaves the loop hooks installed, and keeps gStartupWorkMillis until the next LogStartupTime
// overwrites it.
void ResetStartupGlobals() {
    gDisplayOpenedAt = 0;
    gSplashTimed = false;
    gRenderer = kDefaults.renderer;
    gColorDepth = kDefaults.colorDepth;
    gDesktopHz = kDefaults.desktopHz;
    gBrandingFile = kDefaults.brandingFile;
    gStartLevel = kDefaults.startLevel;
    gPauseStartTime = 0;
    gPauseScreenCopy = nullptr;
    gTotalPlayTime = 0;
    gLoopFrameObserver = nullptr;
}
