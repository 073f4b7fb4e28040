// The text-fit check: every text the game lays into a fixed box is laid out
// with that box's own font and wrap width, the way the game does it, and
// must stay inside the box's inner area.
#pragma once

#include <functional>
#include <string>

// A box the game prints texts into: the font it uses, the width its texts
// are wrapped to and the inner area (from the first line's top left corner)
// they must stay in.
struct TTextBox {
    const char* name;
    const char* font;  // resource id
    int wrap;
    int innerW, innerH;
};

// The story and tutorial bubble (IMAGE_GUI_DIALOG_CLOUD): text from 20 px
// inside its left and top edges, above the tail.
extern const TTextBox kStoryBubble;

// Lays every phrase of the dialog script at scriptPath into the bubble with
// the font read from fontPath, and reports each that does not fit, naming
// the dialog, the phrase, the box and the overflow in pixels. Returns the
// number of texts that do not fit (a missing font or script is one problem).
int CheckStoryBubbles(const std::string& scriptPath, const std::string& fontPath,
                      const std::function<void(const std::string&)>& problem);
