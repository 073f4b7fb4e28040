// The input monkey's model of typing: what the name box must show for the
// keys typed (its check would cry wolf, or stay quiet, if the model were
// wrong), and bursts a keyboard can make.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "monkey/typing.h"

namespace {

TKeyEvent Down(SDL_Scancode place, SDL_Keycode says) { return {place, says, true}; }
TKeyEvent Up(SDL_Scancode place, SDL_Keycode says) { return {place, says, false}; }

// A key pressed and released.
std::vector<TKeyEvent> Tap(SDL_Scancode place, SDL_Keycode says) { return {Down(place, says), Up(place, says)}; }

std::vector<TKeyEvent> operator+(std::vector<TKeyEvent> a, const std::vector<TKeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct TTyped {
    const char* what;
    std::string before;
    std::vector<TKeyEvent> keys;
    std::string name;
};

const TKeyEvent kShiftDown = Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), kShiftUp = Up(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
const TKeyEvent kRightShiftDown = Down(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT),
                kRightShiftUp = Up(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
const auto kA = Tap(SDL_SCANCODE_A, SDLK_a), kB = Tap(SDL_SCANCODE_B, SDLK_b);
const auto kBackspace = Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);

TEST(MonkeyTyping, TheNameIsWhatTheKeysMakeByTheBoxsRules) {
    const TTyped cases[] = {
        {"letters in the order typed", "", kA + kB + kA, "aba"},
        {"Shift held gives capitals", "", std::vector<TKeyEvent>{kShiftDown} + kA + std::vector<TKeyEvent>{kShiftUp} + kB,
         "Ab"},
        {"Shift counts as it is at the key's press", "", std::vector<TKeyEvent>{Down(SDL_SCANCODE_A, SDLK_a), kShiftDown,
                                                                               Up(SDL_SCANCODE_A, SDLK_a), kShiftUp},
         "a"},
        {"either Shift; one let go, the other still holds", "",
         std::vector<TKeyEvent>{kShiftDown, kRightShiftDown, kShiftUp} + kA + std::vector<TKeyEvent>{kRightShiftUp} + kA,
         "Aa"},
        {"digits of the number row and the keypad", "",
         Tap(SDL_SCANCODE_1, SDLK_1) + Tap(SDL_SCANCODE_0, SDLK_0) + Tap(SDL_SCANCODE_KP_7, SDLK_KP_7) +
             Tap(SDL_SCANCODE_KP_0, SDLK_KP_0),
         "1070"},
        {"a digit under Shift gives nothing", "x",
         std::vector<TKeyEvent>{kShiftDown} + Tap(SDL_SCANCODE_5, SDLK_5) + Tap(SDL_SCANCODE_KP_5, SDLK_KP_5) +
             std::vector<TKeyEvent>{kShiftUp},
         "x"},
        {"Backspace takes the last back, nothing from an empty name", "ab", kBackspace + kBackspace + kBackspace + kA,
         "a"},
        {"eight characters at most", "abcdefg", kA + kB + kA + kBackspace + kB, "abcdefgb"},
        {"keys the box does not take", "",
         Tap(SDL_SCANCODE_SPACE, SDLK_SPACE) + Tap(SDL_SCANCODE_MINUS, SDLK_MINUS) + Tap(SDL_SCANCODE_RETURN, SDLK_RETURN),
         ""},
        // The letter on the key, wherever its place: an AZERTY "a" at a US
        // "q", "m" at the US semicolon, and its comma where a US "m" is.
        {"AZERTY letters by what they say", "",
         Tap(SDL_SCANCODE_Q, SDLK_a) + Tap(SDL_SCANCODE_SEMICOLON, SDLK_m) + Tap(SDL_SCANCODE_M, SDLK_COMMA) +
             Tap(SDL_SCANCODE_W, SDLK_z),
         "amz"},
        {"QWERTZ letters by what they say", "", Tap(SDL_SCANCODE_Y, SDLK_z) + Tap(SDL_SCANCODE_Z, SDLK_y), "zy"},
    };
    for (const TTyped& c : cases) {
        TNameTyping typing;
        typing.Start(c.before);
        for (const TKeyEvent& k : c.keys) typing.Apply(k);
        EXPECT_EQ(typing.Name(), c.name) << c.what;
    }
}

// Every burst is one a keyboard makes: each key goes down before it comes
// up, never down twice without coming up, and every key is up at the end;
// the keys are those of the layout (an AZERTY "a", "z", "q", "w" or "m"
// never at its US place); typed all at once they go down in one frame.
TEST(MonkeyTyping, BurstsAreWhatAKeyboardSends) {
    const TLayout layouts[] = {TLayout::Us, TLayout::Azerty, TLayout::Qwertz};
    std::mt19937 rng(7);
    for (int n = 0; n < 300; ++n) {
        const TLayout layout = layouts[n % 3];
        const int gap = n % 2 ? 0 : std::uniform_int_distribution<int>(0, 100)(rng);
        const TTypingBurst burst = MakeTypingBurst(rng, layout, 1 + n % 12, gap);
        std::map<int, bool> held;
        int downs = 0;
        size_t firstKeyFrame = burst.frames.size();
        for (size_t f = 0; f < burst.frames.size(); ++f) {
            for (const TKeyEvent& k : burst.frames[f]) {
                ASSERT_NE(held[k.scancode], k.down) << burst.what << ": key " << k.scancode << " in frame " << f;
                held[k.scancode] = k.down;
                if (!k.down) continue;
                ++downs;
                if (k.scancode != SDL_SCANCODE_LSHIFT) firstKeyFrame = std::min(firstKeyFrame, f);
                if (gap == 0 && k.scancode != SDL_SCANCODE_LSHIFT) {
                    EXPECT_EQ(f, firstKeyFrame) << burst.what;
                }
                const bool moved = (k.keyCode == SDLK_a && k.scancode == SDL_SCANCODE_A) ||
                                   (k.keyCode == SDLK_q && k.scancode == SDL_SCANCODE_Q) ||
                                   (k.keyCode == SDLK_z && k.scancode == SDL_SCANCODE_Z) ||
                                   (k.keyCode == SDLK_w && k.scancode == SDL_SCANCODE_W) ||
                                   (k.keyCode == SDLK_m && k.scancode == SDL_SCANCODE_M);
                EXPECT_FALSE(layout == TLayout::Azerty && moved) << burst.what;
            }
        }
        for (const auto& [key, down] : held) EXPECT_FALSE(down) << burst.what << ": key " << key << " left down";
        EXPECT_GE(downs, 1 + n % 12) << burst.what;
    }
}

}  // namespace
