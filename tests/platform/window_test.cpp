// The window helpers and full-screen display, headless.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/sdl_internal.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

// Whether the process has a software OpenGL rasteriser loaded.
bool OpenGLRasteriserLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("swrast") != std::string::npos || line.find("libLLVM") != std::string::npos ||
            line.find("libGLX_mesa") != std::string::npos)
            return true;
    return false;
}

// On a real X display the software renderer's window shows its pixels as
// they are: no OpenGL context is made behind it (on a machine without a GPU
// that loads a software rasteriser of tens of MB). Run in a child process on
// the x11 driver; needs a display (xvfb-run).
TEST(Window, SoftwareRendererMakesNoOpenGLContextOnX11) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    const pid_t pid = fork();
    if (pid == 0) {
        CloseGraphics();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("SDL_RENDER_DRIVER");
        SetGraphicsDriver("dx7");
        if (!Graphics(800, 600, 0, 60) || std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) std::_Exit(2);
        Cls();
        Flip();
        std::_Exit(OpenGLRasteriserLoaded() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no x11 window here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an OpenGL rasteriser was loaded for the software renderer";
}

TEST(Window, TitleIconAndStateQueries) {
    SetWindowTitle("Before the window");
    ASSERT_TRUE(Graphics(800, 600, 0, 60));
    EXPECT_STREQ(SDL_GetWindowTitle(PlatformWindow()), "Before the window");
    SetWindowTitle("Lumo test");
    EXPECT_STREQ(SDL_GetWindowTitle(PlatformWindow()), "Lumo test");
    EXPECT_EQ(AppTitle(), "Lumo test");
    TPixmapPtr icon = CreatePixmap(16, 16);
    SetWindowIcon(icon);
    SetWindowIcon(nullptr);
    // Centring puts the window's middle on the desktop's middle.
    SDL_SetWindowPosition(PlatformWindow(), 0, 0);
    CenterWindow();
    int wx = -1, wy = -1, ww = 0, wh = 0;
    ASSERT_TRUE(GetWindowClientRect(wx, wy, ww, wh));
    EXPECT_EQ(ww, 800);
    EXPECT_EQ(wh, 600);
    EXPECT_EQ(wx, (DesktopWidth() - ww) / 2);
    EXPECT_EQ(wy, (DesktopHeight() - wh) / 2);
    EXPECT_FALSE(WindowMinimized());
    EXPECT_TRUE(WindowHasFocus());
    EXPECT_FALSE(WindowFullScreen());
    EXPECT_GT(DesktopWidth(), 0);
    EXPECT_GT(DesktopHeight(), 0);
    // The dummy display has no system pointer shapes and no desktop
    // pointer: asking for them changes nothing, and the position reads 0, 0.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "dummy") == 0) {
        SDL_Cursor* before = SDL_GetCursor();
        for (int id : {32512, 32649, 32514, 1}) SetSystemCursor(id);
        EXPECT_EQ(SDL_GetCursor(), before);
        SetGlobalMouse(10, 10);
        int x = -1, y = -1;
        GetGlobalMouse(x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    CloseGraphics();
    EXPECT_FALSE(WindowHasFocus());
    EXPECT_FALSE(PlatformWindow());
}

TEST(Window, FullScreenKeepsTheLogicalDisplay) {
    ASSERT_TRUE(Graphics(800, 600, 32, 60));
    EXPECT_TRUE(WindowFullScreen());
    EXPECT_EQ(GraphicsWidth(), 800);
    SetClsColor(0, 0, 0);
    Cls();
    SetViewport(0, 0, 800, 600);
    SetColor(255, 0, 0);
    DrawRect(0, 0, 400, 600);
    TPixmapPtr shot = GrabScreen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 800);
    EXPECT_EQ(shot->Height(), 600);
    EXPECT_EQ(shot->ReadPixel(100, 300), 0xFFFF0000u);
    EXPECT_EQ(shot->ReadPixel(600, 300), 0xFF000000u);
    // Back to a window without losing the display.
    ASSERT_TRUE(Graphics(800, 600, 0, 60));
    EXPECT_FALSE(WindowFullScreen());
    CloseGraphics();
    EXPECT_FALSE(GraphicsOpen());
}

TEST(Window, GraphicsRefusesAnEmptyDisplay) {
    EXPECT_FALSE(Graphics(0, 600, 0, 60));
    EXPECT_FALSE(GraphicsOpen());
    // Drawing with no display does nothing and does not crash.
    DrawRect(0, 0, 10, 10);
    DrawText("x", 0, 0);
    EXPECT_FALSE(GrabScreen());
}

}  // namespace
