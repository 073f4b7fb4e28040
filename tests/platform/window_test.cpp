// The window helpers and full-screen display, headless.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/sdl_internal.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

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
    CenterWindow();
    EXPECT_FALSE(WindowMinimized());
    EXPECT_TRUE(WindowHasFocus());
    EXPECT_FALSE(WindowFullScreen());
    EXPECT_GT(DesktopWidth(), 0);
    EXPECT_GT(DesktopHeight(), 0);
    for (int id : {32512, 32649, 32514, 1}) SetSystemCursor(id);
    int x = -1, y = -1;
    GetGlobalMouse(x, y);
    SetGlobalMouse(10, 10);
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
