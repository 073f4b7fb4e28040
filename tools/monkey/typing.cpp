#include "monkey/typing.h"

#include <algorithm>
#include <map>

#include <SDL.h>

#include "platform/sdl_internal.h"

namespace {

constexpr float kFrameMs = 1000.0f / 55.0f;

// Where the layout puts a letter: most letters stay at their US place.
SDL_Scancode LetterPlace(TLayout layout, char letter) {
    if (layout == TLayout::Azerty) {
        switch (letter) {
            case 'a': return SDL_SCANCODE_Q;
            case 'q': return SDL_SCANCODE_A;
            case 'z': return SDL_SCANCODE_W;
            case 'w': return SDL_SCANCODE_Z;
            case 'm': return SDL_SCANCODE_SEMICOLON;
            default: break;
        }
    } else if (layout == TLayout::Qwertz) {
        if (letter == 'y') return SDL_SCANCODE_Z;
        if (letter == 'z') return SDL_SCANCODE_Y;
    }
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'a'));
}

// Keys the name box does not take, as the layout labels them (a French
// comma sits where a US "m" is).
struct TStray {
    SDL_Scancode place;
    SDL_Keycode says;
};
const std::vector<TStray>& StrayKeys(TLayout layout) {
    static const std::vector<TStray> us = {{SDL_SCANCODE_SPACE, SDLK_SPACE},     {SDL_SCANCODE_MINUS, SDLK_MINUS},
                                           {SDL_SCANCODE_COMMA, SDLK_COMMA},     {SDL_SCANCODE_PERIOD, SDLK_PERIOD},
                                           {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON}};
    static const std::vector<TStray> azerty = {{SDL_SCANCODE_SPACE, SDLK_SPACE},   {SDL_SCANCODE_MINUS, SDLK_RIGHTPAREN},
                                               {SDL_SCANCODE_M, SDLK_COMMA},       {SDL_SCANCODE_COMMA, SDLK_SEMICOLON},
                                               {SDL_SCANCODE_PERIOD, SDLK_COLON}};
    static const std::vector<TStray> qwertz = {{SDL_SCANCODE_SPACE, SDLK_SPACE},
                                               {SDL_SCANCODE_MINUS, 0xDF},          // sharp s
                                               {SDL_SCANCODE_COMMA, SDLK_COMMA},
                                               {SDL_SCANCODE_SEMICOLON, 0xF6},      // o umlaut
                                               {SDL_SCANCODE_LEFTBRACKET, 0xFC}};  // u umlaut
    return layout == TLayout::Azerty ? azerty : layout == TLayout::Qwertz ? qwertz : us;
}

bool IsShift(int scancode) { return scancode == SDL_SCANCODE_LSHIFT || scancode == SDL_SCANCODE_RSHIFT; }

// A key event at a time; `order` keeps the ones at the same time as planned.
struct TTimed {
    float ms;
    int order;
    TKeyEvent e;
};

}  // namespace

const char* LayoutName(TLayout layout) {
    switch (layout) {
        case TLayout::Azerty: return "AZERTY";
        case TLayout::Qwertz: return "QWERTZ";
        default: return "US";
    }
}

TKeyEvent BackspaceKey(bool down) { return {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, down}; }

bool PushKeyEvent(const TKeyEvent& k) {
    static int shiftsHeld = 0;
    if (IsShift(k.scancode)) shiftsHeld = std::max(0, shiftsHeld + (k.down ? 1 : -1));
    SDL_Event e{};
    e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = PlatformWindow() ? SDL_GetWindowID(PlatformWindow()) : 0;
    e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(k.scancode);
    e.key.keysym.sym = k.keyCode;
    e.key.keysym.mod = shiftsHeld > 0 ? KMOD_LSHIFT : KMOD_NONE;
    return SDL_PushEvent(&e) == 1;
}

void TNameTyping::Apply(const TKeyEvent& e) {
    if (IsShift(e.scancode)) {
        const auto held = std::find(shiftKeys_.begin(), shiftKeys_.end(), e.scancode);
        if (e.down && held == shiftKeys_.end()) shiftKeys_.push_back(e.scancode);
        if (!e.down && held != shiftKeys_.end()) shiftKeys_.erase(held);
        return;
    }
    if (!e.down) return;
    const bool shift = !shiftKeys_.empty();
    const bool room = static_cast<int>(name_.size()) < kMaxLetters;
    if (e.keyCode >= 'a' && e.keyCode <= 'z') {
        if (room) name_ += static_cast<char>(shift ? e.keyCode - 'a' + 'A' : e.keyCode);
    } else if (e.keyCode >= '0' && e.keyCode <= '9' && e.scancode >= SDL_SCANCODE_1 && e.scancode <= SDL_SCANCODE_0) {
        if (room && !shift) name_ += static_cast<char>(e.keyCode);
    } else if (e.keyCode >= SDLK_KP_1 && e.keyCode <= SDLK_KP_0) {
        // The keypad: 1 to 9, then 0.
        if (room && !shift) name_ += static_cast<char>(e.keyCode == SDLK_KP_0 ? '0' : '1' + (e.keyCode - SDLK_KP_1));
    } else if (e.keyCode == SDLK_BACKSPACE) {
        if (!name_.empty()) name_.pop_back();
    }
}

TTypingBurst MakeTypingBurst(std::mt19937& rng, TLayout layout, int strokes, int gapMs) {
    auto rand = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<TTimed> timed;
    int order = 0;
    auto add = [&](float ms, int scancode, int keyCode, bool down) {
        timed.push_back({ms, order++, {scancode, keyCode, down}});
    };
    TTypingBurst burst;
    burst.what = std::string(LayoutName(layout)) + ", " + std::to_string(gapMs) + " ms apart: \"";
    float t = 40;             // room for a Shift pressed just before the first key
    float shiftUp = -1;       // when the Shift held over the last capitals comes up
    int shiftUpOrder = -1;    // and that release's place in the plan
    for (int i = 0; i < strokes; ++i) {
        // Pressed at once, quickly tapped, or held over the next keys.
        const int hold = rand(0, 2) == 0 ? 0 : rand(10, 140);
        const int kind = rand(0, 99);
        bool shifted = false;
        if (kind < 62) {
            const char letter = static_cast<char>('a' + rand(0, 25));
            shifted = rand(0, 3) == 0;
            add(t, LetterPlace(layout, letter), letter, true);
            add(t + hold, LetterPlace(layout, letter), letter, false);
            burst.what += shifted ? static_cast<char>(letter - 'a' + 'A') : letter;
        } else if (kind < 72) {
            const int d = rand(0, 9);
            shifted = rand(0, 4) == 0;
            const int place = d == 0 ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + d - 1;
            add(t, place, '0' + d, true);
            add(t + hold, place, '0' + d, false);
            burst.what += shifted ? "^" + std::to_string(d) : std::to_string(d);
        } else if (kind < 77) {
            const int d = rand(0, 9);
            const int place = d == 0 ? SDL_SCANCODE_KP_0 : SDL_SCANCODE_KP_1 + d - 1;
            const int says = d == 0 ? SDLK_KP_0 : SDLK_KP_1 + d - 1;
            add(t, place, says, true);
            add(t + hold, place, says, false);
            burst.what += "#" + std::to_string(d);
        } else if (kind < 92) {
            add(t, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
            add(t + hold, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false);
            burst.what += "<";
        } else {
            const auto& strays = StrayKeys(layout);
            const TStray s = strays[static_cast<size_t>(rand(0, static_cast<int>(strays.size()) - 1))];
            add(t, s.place, s.says, true);
            add(t + hold, s.place, s.says, false);
            burst.what += "_";
        }
        if (shifted) {
            // Shift goes down a little before the key (or with it) and comes
            // up a little after; capitals in a row share one press.
            const float down = t - static_cast<float>(rand(0, 40));
            const float up = t + static_cast<float>(hold + rand(0, 40));
            if (shiftUp >= down) {
                // Still held from the capital before: it comes up later.
                shiftUp = std::max(shiftUp, up);
                for (TTimed& k : timed)
                    if (k.order == shiftUpOrder) k.ms = shiftUp;
            } else {
                timed.push_back({down, -1 - order++, {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true}});
                shiftUp = up;
                shiftUpOrder = order;
                add(shiftUp, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
            }
        }
        // The next key: up to twice the pace apart, never over 100 ms.
        t += gapMs == 0 ? 0.0f : static_cast<float>(std::min(100, rand(0, 2 * gapMs)));
    }
    burst.what += "\"";
    // In time order; at one time, as planned (a Shift pressed with a key goes first).
    std::stable_sort(timed.begin(), timed.end(), [](const TTimed& a, const TTimed& b) {
        return a.ms != b.ms ? a.ms < b.ms : a.order < b.order;
    });
    // One key cannot go down twice without coming up: a key pressed again
    // while held comes up just before; an up for a key already up goes.
    std::map<int, bool> held;
    std::vector<TTimed> played;
    for (const TTimed& k : timed) {
        bool& down = held[k.e.scancode];
        if (k.e.down && down) played.push_back({k.ms, k.order, {k.e.scancode, k.e.keyCode, false}});
        if (!k.e.down && !down) continue;
        down = k.e.down;
        played.push_back(k);
    }
    // The burst starts with its first key.
    const float start = played.empty() ? 0.0f : played.front().ms;
    for (const TTimed& k : played) {
        const size_t frame = static_cast<size_t>((k.ms - start) / kFrameMs);
        if (burst.frames.size() <= frame) burst.frames.resize(frame + 1);
        burst.frames[frame].push_back(k.e);
    }
    return burst;
}
