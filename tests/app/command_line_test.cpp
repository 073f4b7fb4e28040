// The game's executable as a player starts it from a terminal, in a scrubbed
// environment with a temporary home: --help prints what the game accepts
// and ends; without any display the game says so and ends at once, leaving
// no per-user folder behind; without a sound card it says once that it
// plays silently, not the sound library's own complaints. Every run is cut
// short by `timeout`, so a game that keeps running fails instead of hanging.
// On OpenGL under an X server, the window closed as a window manager closes
// it ends the game with exit code 0: in the checked build, the leak check's
// word that nothing of ours leaked.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "support/program_folder.h"
#include "support/run_tool.h"
#include "support/test_env.h"
#include "support/x_server.h"

namespace {

// The game run with nothing in its environment but a home folder, a PATH
// and `env`; stopped after `seconds` (exit 124 then).
int RunGame(const TTempDir& home, const std::string& env, const std::string& args, int seconds,
            std::string* output) {
    return RunTool("env -i HOME='" + home.Path() + "' PATH=/usr/bin:/bin " + env + " timeout -k 5 " +
                       std::to_string(seconds) + " '" + LUMO_GAME_EXE + "' " + args,
                   output);
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(CommandLine, HelpPrintsWhatTheGameAcceptsAndEnds) {
    TTempDir home;
    for (const char* word : {"--help", "-h", "ogl --help"}) {
        std::string out;
        EXPECT_EQ(RunGame(home, "", word, 20, &out), 0) << word << "\n" << out;
        for (const char* accepted : {"ogl", "dx7", "LUMO_HOME", "SDL_VIDEODRIVER", "XDG_DATA_HOME"})
            EXPECT_NE(out.find(accepted), std::string::npos) << word << ": " << accepted << " missing\n" << out;
        EXPECT_EQ(FileType(home.File(".local")), FILETYPE_NONE) << word << " made a per-user folder";
    }
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoAndEnds) {
    TTempDir home;
    std::string out;
    EXPECT_EQ(RunGame(home, "", "", 20, &out), 1) << out;
    EXPECT_NE(out.find("no display found"), std::string::npos) << out;
    EXPECT_EQ(FileType(home.File(".local/share/lumo")), FILETYPE_NONE);
}

TEST(CommandLine, WithoutASoundCardTheGameSaysSoOnceInItsOwnWords) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempDir home;
    std::string out;
    // No window (dummy video), the sound library's own choice of device; the
    // game plays until `timeout` stops it.
    RunGame(home, "SDL_VIDEODRIVER=dummy LUMO_NO_DIALOGS=1 LUMO_HOME='" + home.File("lumo") + "'", "", 4, &out);
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
    EXPECT_LE(Count(out, "playing silently"), 1) << out;
}

// Whether the process maps Mesa's OpenGL driver.
bool MapsMesasDriver(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("_dri.so") != std::string::npos || line.find("libgallium") != std::string::npos) return true;
    return false;
}

// Asks every top-level window on the display to close, as a window manager
// does when its close button is pressed.
void CloseWindows(Display* display) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = children[i];
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(deleteWindow);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, children[i], False, NoEventMask, &e);
    }
    if (children) XFree(children);
    XFlush(display);
}

TEST(CommandLine, ClosedOnOpenGLTheGameEndsWithExitCodeZero) {
    if (FileType(kGameDir + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TXServer server;
    if (!server.Start()) {
        server.End();
        GTEST_SKIP() << "no X server to start";
    }
    Display* display = XOpenDisplay(server.display.c_str());
    if (!display) {
        server.End();
        GTEST_SKIP() << "the X server takes no connection";
    }
    TTempDir home;
    const std::string out = home.File("out.txt"), log = home.File("lumo/data/log.xml");
    // The game with nothing in its environment but its home, the display and
    // the checks' own settings.
    std::vector<std::string> env = {"HOME=" + home.Path(), "PATH=/usr/bin:/bin", "DISPLAY=" + server.display,
                                    "LUMO_HOME=" + home.File("lumo"), "LUMO_NO_DIALOGS=1", "SDL_AUDIODRIVER=dummy"};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t game = fork();
    if (game == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        char exe[] = LUMO_GAME_EXE, ogl[] = "ogl";
        char* argv[] = {exe, ogl, nullptr};
        execve(exe, argv, envp.data());
        std::_Exit(127);
    }
    ASSERT_GT(game, 0);

    // Once the main menu is up, the window is closed, again every second
    // until the game has ended; a game still running after two minutes fails.
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::minutes(2);
    bool drawnByTheDriver = false, atTheMenu = false;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(game, &status, WNOHANG)) == 0 && Clock::now() < limit) {
        if (!atTheMenu) {
            atTheMenu = ReadTextFile(log).find("<divider>Main Menu</divider>") != std::string::npos;
            drawnByTheDriver = drawnByTheDriver || MapsMesasDriver(game);
        }
        if (atTheMenu) CloseWindows(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(atTheMenu ? 1000 : 100));
    }
    if (ended == 0) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
    }
    XCloseDisplay(display);
    server.End();
    const std::string printed = ReadTextFile(out);
    EXPECT_TRUE(atTheMenu) << "the main menu never came\n" << printed;
    if (!drawnByTheDriver) GTEST_SKIP() << "no OpenGL driver of Mesa's to draw through\n" << printed;
    ASSERT_NE(ended, 0) << "the game did not end when its window was closed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
    EXPECT_EQ(printed.find("Sanitizer"), std::string::npos) << printed;
    EXPECT_NE(ReadTextFile(log).find("<divider>Total play time:"), std::string::npos) << "the exit sequence ran";
}

}  // namespace
