// Keyboard, mouse and application state driven by injected SDL events
// through the same path as the system's own.
#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl_internal.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        PollSystem();
        FlushKeys();
        FlushMouse();
        while (AppTerminate()) {
        }
        Focus(true);
        PollSystem();
    }

    static void Key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static void Button(Uint8 sdlButton, bool down, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = sdlButton;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static void Focus(bool gained) {
        Window(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
    }
};

TEST(KeyMap, ScancodesGiveWindowsKeyCodes) {
    struct {
        SDL_Scancode sc;
        int vk;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 27},    {SDL_SCANCODE_RETURN, 13},    {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_SPACE, 32},     {SDL_SCANCODE_BACKSPACE, 8},  {SDL_SCANCODE_LSHIFT, 160},
        {SDL_SCANCODE_RSHIFT, 161},   {SDL_SCANCODE_LEFT, 37},      {SDL_SCANCODE_UP, 38},
        {SDL_SCANCODE_RIGHT, 39},     {SDL_SCANCODE_DOWN, 40},      {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_1, 49},         {SDL_SCANCODE_9, 57},         {SDL_SCANCODE_A, 65},
        {SDL_SCANCODE_Z, 90},         {SDL_SCANCODE_KP_0, 96},      {SDL_SCANCODE_KP_1, 97},
        {SDL_SCANCODE_KP_9, 105},     {SDL_SCANCODE_F1, 112},       {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_DELETE, 46},    {SDL_SCANCODE_SLASH, 191},    {SDL_SCANCODE_LCTRL, 162},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFor(c.sc, SDL_GetKeyFromScancode(c.sc)), c.vk) << SDL_GetScancodeName(c.sc);
    EXPECT_EQ(VirtualKeyFor(-1, 0), 0);
    EXPECT_EQ(VirtualKeyFor(SDL_NUM_SCANCODES, SDLK_a), 0);
}

TEST_F(InputTest, KeyHitCountsPressesAndIgnoresRepeats) {
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_SPACE, true, true);
    Key(SDL_SCANCODE_SPACE, true, true);
    Key(SDL_SCANCODE_SPACE, false);
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_SPACE, false);
    for (int poll = 0; poll < 3; ++poll) PollSystem();
    EXPECT_EQ(KeyHit(KEY_SPACE), 2);
    EXPECT_EQ(KeyHit(KEY_SPACE), 0) << "a query takes the presses it reports";
    EXPECT_EQ(KeyHit(0), 0);
    EXPECT_EQ(KeyHit(256), 0);
}

TEST_F(InputTest, KeyDownHoldsUntilRelease) {
    Key(SDL_SCANCODE_A, true);
    PollSystem();
    EXPECT_TRUE(KeyDown(KEY_A));
    Key(SDL_SCANCODE_A, true, true);
    PollSystem();
    EXPECT_TRUE(KeyDown(KEY_A));
    EXPECT_FALSE(KeyDown(KEY_A + 1));
    Key(SDL_SCANCODE_A, false);
    PollSystem();
    EXPECT_FALSE(KeyDown(KEY_A));
    EXPECT_EQ(KeyHit(KEY_A), 1) << "a press is counted even when released before the query";
}

TEST_F(InputTest, EitherShiftAnswersTheGenericCodeAndTwoKeysShareOneCode) {
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_RSHIFT, true);
    PollSystem();
    Key(SDL_SCANCODE_LSHIFT, false);
    PollSystem();
    EXPECT_FALSE(KeyDown(KEY_LSHIFT));
    EXPECT_TRUE(KeyDown(KEY_RSHIFT));
    EXPECT_TRUE(KeyDown(KEY_SHIFT));
    EXPECT_EQ(KeyHit(KEY_SHIFT), 2);
    Key(SDL_SCANCODE_RSHIFT, false);
    // Return and keypad Enter both give 13: it stays down while either is held.
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_KP_ENTER, true);
    Key(SDL_SCANCODE_RETURN, false);
    PollSystem();
    EXPECT_FALSE(KeyDown(KEY_SHIFT));
    EXPECT_TRUE(KeyDown(KEY_RETURN));
    PollSystem();
    EXPECT_TRUE(KeyDown(KEY_RETURN)) << "Return let go, keypad Enter still held";
    Key(SDL_SCANCODE_KP_ENTER, false);
    EXPECT_FALSE(KeyDown(KEY_RETURN)) << "queries take queued events first";
}

// Presses and releases that come faster than the polls play out one change
// of a button per poll, in order, each where it happened, and nothing
// overtakes them; what still waits at the second poll after it came is taken
// then, every press counted. A flipped wheel counts the other way.
TEST_F(InputTest, PressesAndReleasesPlayOutInOrderAndNothingWaitsMoreThanTwoPolls) {
    const int z0 = MouseZ();
    Button(SDL_BUTTON_LEFT, true, 10, 20);
    Button(SDL_BUTTON_LEFT, false, 10, 20);
    Button(SDL_BUTTON_RIGHT, true, 12, 22);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 640;
    m.motion.y = 480;
    SDL_PushEvent(&m);
    Button(SDL_BUTTON_MIDDLE, true, 640, 480);
    Button(SDL_BUTTON_MIDDLE, false, 640, 480);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 3;
    SDL_PushEvent(&w);
    w.wheel.y = 1;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&w);
    const struct {
        bool left, right, middle;
        int x, y, hitsLeft, hitsRight, hitsMiddle, wheel;
    } polls[] = {
        {true, false, false, 10, 20, 1, 0, 0, 0},
        {false, false, false, 10, 20, 0, 0, 0, 0},        // one button changes a poll
        {false, true, false, 640, 480, 0, 1, 1, 2},       // the rest, taken at the second poll
        {false, true, false, 640, 480, 0, 0, 0, 2},
    };
    for (const auto& p : polls) {
        SCOPED_TRACE(&p - polls);
        PollSystem();
        EXPECT_EQ(MouseDown(1), p.left);
        EXPECT_EQ(MouseDown(2), p.right);
        EXPECT_EQ(MouseDown(3), p.middle);
        EXPECT_EQ(MouseX(), p.x);
        EXPECT_EQ(MouseY(), p.y);
        EXPECT_EQ(MouseHit(1), p.hitsLeft);
        EXPECT_EQ(MouseHit(2), p.hitsRight);
        EXPECT_EQ(MouseHit(3), p.hitsMiddle);
        EXPECT_EQ(MouseZ() - z0, p.wheel);
    }
    EXPECT_FALSE(MouseDown(0));
    EXPECT_EQ(MouseHit(4), 0);
    FlushMouse();
    EXPECT_FALSE(MouseDown(2));
    w.wheel.y = 2;
    w.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&w);
    EXPECT_EQ(MouseZ() - z0, 4);
}

// A query between two frames (the main loop asks about a close request and
// the focus there) takes the queue, and still each frame after it sees the
// press, then the release, of a tap, and a key tapped while Shift is held is
// typed with Shift. Presses a frame does not ask about end with it.
TEST_F(InputTest, ATapTakenBetweenFramesIsSeenByTheNextFrames) {
    Button(SDL_BUTTON_LEFT, true, 30, 40);
    Button(SDL_BUTTON_LEFT, false, 30, 40);
    EXPECT_EQ(AppTerminate(), 0);
    BeginInputFrame();
    EXPECT_TRUE(MouseDown(1));
    EXPECT_EQ(MouseHit(1), 1);
    EXPECT_EQ(MouseX(), 30);
    EndInputFrame();
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, false);
    Key(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(AppSuspended(), 0);
    BeginInputFrame();
    EXPECT_FALSE(MouseDown(1));
    EXPECT_TRUE(KeyDown(KEY_SHIFT));
    EXPECT_TRUE(KeyDown(KEY_A));
    ASSERT_EQ(KeyPresses().size(), 2u);
    EXPECT_EQ(KeyPresses()[1].key, KEY_A);
    EXPECT_TRUE(KeyPresses()[1].shift);
    EndInputFrame();
    EXPECT_EQ(AppTerminate(), 0);
    BeginInputFrame();
    EXPECT_FALSE(KeyDown(KEY_SHIFT));
    EXPECT_FALSE(KeyDown(KEY_A));
    EXPECT_EQ(KeyHit(KEY_A), 0) << "the press ended with its frame";
    EXPECT_TRUE(KeyPresses().empty());
    EndInputFrame();
}

// Events that come together, and what each frame after them sees: a state
// a person could have made. A key or button changes once a frame, one
// button a frame, the pointer moves on after a click in the frame after,
// every key typed keeps the Shift it was typed with, and nothing waits
// beyond the third frame.
TEST_F(InputTest, EachFrameSeesAStateAPersonCouldHaveMade) {
    // One event: a key ('k', an SDL scancode), a button ('b', SDL's number)
    // or a move ('m'), down or up, and where.
    struct TEvent {
        char kind;
        int code;
        bool down;
        int x = 0, y = 0;
    };
    // What a frame sees: the buttons down (1 left, 2 right, 4 middle), the
    // pointer's x, and the keys typed (a letter, upper case with Shift; '^'
    // Shift itself).
    struct TSeen {
        int buttons, x;
        const char* typed;
    };
    const TEvent L = {'b', SDL_BUTTON_LEFT, true, 10, 20}, l = {'b', SDL_BUTTON_LEFT, false, 10, 20};
    const TEvent R = {'b', SDL_BUTTON_RIGHT, true, 10, 20}, r = {'b', SDL_BUTTON_RIGHT, false, 10, 20};
    const TEvent M = {'b', SDL_BUTTON_MIDDLE, true, 10, 20};
    const TEvent A = {'k', SDL_SCANCODE_A, true}, a = {'k', SDL_SCANCODE_A, false};
    const TEvent B = {'k', SDL_SCANCODE_B, true}, b = {'k', SDL_SCANCODE_B, false};
    const TEvent S = {'k', SDL_SCANCODE_LSHIFT, true}, s = {'k', SDL_SCANCODE_LSHIFT, false};
    const TEvent move = {'m', 0, false, 50, 60};
    const struct {
        const char* what;
        std::vector<TEvent> events;
        std::vector<TSeen> frames;
    } cases[] = {
        {"a right tap, then the right and the middle button pressed",
         {R, r, R, M},
         {{2, 10, ""}, {0, 10, ""}, {6, 10, ""}, {6, 10, ""}}},
        {"a right tap, then a left press", {R, r, L}, {{2, 10, ""}, {0, 10, ""}, {1, 10, ""}}},
        {"a click, then a move", {L, l, move}, {{1, 10, ""}, {0, 10, ""}, {0, 50, ""}}},
        {"a tap, then Shift and a letter", {A, a, S, B, b, s}, {{0, 10, "a"}, {0, 10, "^B"}, {0, 10, ""}}},
        {"two keys together, one let go", {A, B, a}, {{0, 10, "ab"}, {0, 10, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Button(SDL_BUTTON_LEFT, false, 10, 20);
        PollSystem();
        PollSystem();
        for (const TEvent& e : c.events) {
            if (e.kind == 'k') Key(static_cast<SDL_Scancode>(e.code), e.down);
            if (e.kind == 'b') Button(static_cast<Uint8>(e.code), e.down, e.x, e.y);
            if (e.kind != 'm') continue;
            SDL_Event m{};
            m.type = SDL_MOUSEMOTION;
            m.motion.x = e.x;
            m.motion.y = e.y;
            SDL_PushEvent(&m);
        }
        for (const TSeen& seen : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(&seen - c.frames.data()));
            BeginInputFrame();
            EXPECT_EQ(MouseDown(1) + 2 * MouseDown(2) + 4 * MouseDown(3), seen.buttons);
            EXPECT_EQ(MouseX(), seen.x);
            std::string typed;
            for (const TKeyPress& k : KeyPresses()) {
                if (k.key == KEY_LSHIFT) typed += '^';
                else typed += static_cast<char>(k.shift ? k.key : k.key - KEY_A + 'a');
            }
            EXPECT_EQ(typed, seen.typed);
            EndInputFrame();
        }
        FlushKeys();
        FlushMouse();
    }
}

TEST_F(InputTest, MoveMouseSetsThePositionAtOnce) {
    MoveMouse(400, 300);
    EXPECT_EQ(MouseX(), 400);
    EXPECT_EQ(MouseY(), 300);
    HideMouse();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ShowMouse();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Showing or hiding the pointer leaves its position alone.
    EXPECT_EQ(MouseX(), 400);
    EXPECT_EQ(MouseY(), 300);
}

TEST_F(InputTest, PointerIsKeptInScreenSpaceWhateverTheWindowSize) {
    ASSERT_TRUE(Graphics(800, 600));
    SDL_Window* window = PlatformWindow();
    ASSERT_TRUE(window);
    SDL_SetWindowSize(window, 1200, 900);
    PollSystem();
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = SDL_GetWindowID(window);
    m.motion.x = 600;
    m.motion.y = 225;
    SDL_PushEvent(&m);
    EXPECT_EQ(MouseX(), 400);
    EXPECT_EQ(MouseY(), 150);
    // The warp lands on the same screen point once mapped back.
    MoveMouse(200, 450);
    EXPECT_EQ(MouseX(), 200);
    EXPECT_EQ(MouseY(), 450);
    PollSystem();
    EXPECT_EQ(MouseX(), 200);
    EXPECT_EQ(MouseY(), 450);
    CloseGraphics();
}

TEST_F(InputTest, ActivationChangesClearKeysAndButtons) {
    for (bool gained : {false, true}) {
        Key(SDL_SCANCODE_ESCAPE, true);
        Button(SDL_BUTTON_LEFT, true);
        PollSystem();
        ASSERT_TRUE(KeyDown(KEY_ESCAPE));
        Focus(gained);
        PollSystem();
        EXPECT_FALSE(KeyDown(KEY_ESCAPE));
        EXPECT_EQ(KeyHit(KEY_ESCAPE), 0);
        EXPECT_FALSE(MouseDown(1));
        EXPECT_EQ(MouseHit(1), 0);
        EXPECT_EQ(AppSuspended(), gained ? 0 : 1);
        // A release that arrives later finds nothing to undo.
        Key(SDL_SCANCODE_ESCAPE, false);
        PollSystem();
        EXPECT_FALSE(KeyDown(KEY_ESCAPE));
    }
}

// The keys typed by the next few frames, as letters.
std::string TypedByFrames() {
    std::string typed;
    for (int f = 0; f < 4; ++f) {
        BeginInputFrame();
        for (const TKeyPress& k : KeyPresses()) typed += static_cast<char>(k.key - KEY_A + 'a');
        EndInputFrame();
    }
    return typed;
}

// "abc" typed with "b" held as the window loses the focus and still held
// when it comes back: the system lets go of "b" as the focus goes and tells
// its first repeat after the focus came back as a new press. It is typed
// once. A key let go in the other window and pressed again a while after
// the focus came back is typed again.
TEST_F(InputTest, AKeyHeldAcrossAChangeOfFocusIsTypedOnce) {
    const unsigned letGo = HoldsLetGo();
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, false);
    Key(SDL_SCANCODE_B, true);
    std::string typed = TypedByFrames();
    Key(SDL_SCANCODE_B, false);
    Focus(false);
    typed += TypedByFrames();
    Focus(true);
    Key(SDL_SCANCODE_B, true);
    Key(SDL_SCANCODE_B, true, true);
    typed += TypedByFrames();
    EXPECT_TRUE(KeyDown(KEY_A + 1)) << "still held";
    Key(SDL_SCANCODE_B, false);
    Key(SDL_SCANCODE_C, true);
    Key(SDL_SCANCODE_C, false);
    typed += TypedByFrames();
    EXPECT_EQ(typed, "abc");
    EXPECT_EQ(HoldsLetGo(), letGo + 2);

    Key(SDL_SCANCODE_B, true);
    EXPECT_EQ(TypedByFrames(), "b");
    Key(SDL_SCANCODE_B, false);
    Focus(false);
    Focus(true);
    PollSystem();
    SDL_Delay(1100);
    Key(SDL_SCANCODE_B, true);
    Key(SDL_SCANCODE_B, false);
    EXPECT_EQ(TypedByFrames(), "b");
}

// A device taken for one that reports where it is (warped from near the
// screen's edge, it jumped back to where it was) that then goes on as a
// mouse (a virtual machine that took the pointer) moves the game's hidden
// pointer by the mouse's travel, from the warp and from then on.
TEST_F(InputTest, ADeviceTakenForAPlacePointerIsReadAsAMouseAgain) {
    ASSERT_TRUE(Graphics(800, 600));
    const auto report = [](int x) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.windowID = SDL_GetWindowID(PlatformWindow());
        m.motion.x = x;
        m.motion.y = 300;
        SDL_PushEvent(&m);
        PollSystem();
        const int moved = MouseX() - 400;
        MoveMouse(400, 300);  // the game puts its pointer back at the middle, as over the claw
        return moved;
    };
    HideMouse();
    MoveMouse(400, 300);
    EXPECT_EQ(report(700), 300) << "first seen at the right";
    EXPECT_EQ(report(690), -10) << "jumped back after the warp: a device that reports where it is";
    EXPECT_EQ(report(420), 20) << "went on from the warp: a mouse";
    EXPECT_EQ(report(450), 30);
    ShowMouse();
    CloseGraphics();
}

TEST_F(InputTest, MinimisedWindowIsSuspended) {
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(AppSuspended(), 1);
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(AppSuspended(), 0);
}

TEST_F(InputTest, CloseRequestIsReportedOnce) {
    EXPECT_EQ(AppTerminate(), 0);
    Window(SDL_WINDOWEVENT_CLOSE);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);  // SDL follows a last window's close with a quit
    PollSystem();
    EXPECT_EQ(AppTerminate(), 1);
    EXPECT_EQ(AppTerminate(), 0);
    SDL_PushEvent(&q);
    EXPECT_EQ(AppTerminate(), 1);
}

TEST_F(InputTest, FlushKeysForgetsPressesAndHeldKeys) {
    Key(SDL_SCANCODE_B, true);
    PollSystem();
    FlushKeys();
    EXPECT_EQ(KeyHit(KEY_A + 1), 0);
    EXPECT_FALSE(KeyDown(KEY_A + 1));
    // Still held: the key's repeats say so again, without a press.
    Key(SDL_SCANCODE_B, true, true);
    EXPECT_TRUE(KeyDown(KEY_A + 1));
    EXPECT_EQ(KeyHit(KEY_A + 1), 0);
    PollSystem();
    Key(SDL_SCANCODE_B, false);
    EXPECT_FALSE(KeyDown(KEY_A + 1));
    PollSystem();
    Key(SDL_SCANCODE_B, true);
    EXPECT_EQ(KeyHit(KEY_A + 1), 1);
    Key(SDL_SCANCODE_B, false);
}

}  // namespace
