// Typing as people type: a burst of keys on a keyboard of some layout, the
// keys pressed 0 to 100 ms apart and held for a while (so several may land
// in one frame, the next may go down before the last came up), capitals
// with a Shift held over them, slips taken back with Backspace, and keys the
// name box does not take. The keys reach the game as SDL reports them for
// that layout: the key's place (scancode) and what it says (key code) differ
// where the layout moves letters (an AZERTY "a" sits at a US "q").
#pragma once

#include <random>
#include <string>
#include <vector>

enum class TLayout { Us, Azerty, Qwertz };
const char* LayoutName(TLayout layout);

// One key going down or up, as SDL reports it.
struct TKeyEvent {
    int scancode = 0;  // the key's place
    int keyCode = 0;   // what it says in the layout
    bool down = false;
};

// Backspace going down or up, on any layout.
TKeyEvent BackspaceKey(bool down);

// Pushes the key event into SDL's queue, with the Shift modifier while a
// Shift key pushed this way is held.
bool PushKeyEvent(const TKeyEvent& e);

// What the name box makes of the keys, by the game's rules: letters (upper
// case while a Shift key is held), digits of the number row and the keypad
// (nothing while Shift is held), up to kMaxLetters characters, Backspace
// taking the last one back; every other key is ignored.
class TNameTyping {
public:
    static constexpr int kMaxLetters = 8;
    void Start(const std::string& name) { name_ = name, shiftKeys_.clear(); }
    void Apply(const TKeyEvent& e);
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::vector<int> shiftKeys_;  // Shift keys held, by place
};

// A burst of typing as frames of key events (a frame every kFrameMs), with
// a line that says what was typed and how.
struct TTypingBurst {
    std::vector<std::vector<TKeyEvent>> frames;
    std::string what;
};

// `strokes` keys in `layout`, `gapMs` apart on average (0: all at once).
TTypingBurst MakeTypingBurst(std::mt19937& rng, TLayout layout, int strokes, int gapMs);
