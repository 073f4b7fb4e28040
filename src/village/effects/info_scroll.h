// Info scrolls: parchment rolls that unroll above what the player points
// at. A building's scroll (TScroll) lists who lives there and who is
// inside; a villager's (TCreatureScroll) shows its portrait, name and
// current thought. Both are effects of gVisualsList drawn with the
// village's drawing origin. Their owners open them (state 1) and close them
// (state 3) and drop them once Death is set.
#pragma once

#include <memory>

#include "framework/text/bmfont.h"
#include "platform/graphics.h"
#include "shell/visuals/visuals.h"

class TUpgrade;
class TVillageCreature;

// The states both scrolls share.
enum { SCROLL_MADE = 0, SCROLL_OPENING = 1, SCROLL_OPEN = 2, SCROLL_CLOSING = 3 };

// The fields both scrolls share, their unrolling and their paper.
class TScrollBase : public TVisuals {
public:
    float x = 0, y = 0;   // top-left
    float w = 0;          // width of the top picture
    float th = 0, bh = 0; // heights of the top and bottom pictures
    float target_length = 0;
    float length = 0;
    float speed = 0;      // pixels per unit of dt
    TImagePtr top, bottom;
    int state = SCROLL_MADE;

    // The paper runs kPaperLeft pixels in from the scroll's left edge and is
    // kPaperTrim pixels narrower than the scroll.
    static constexpr int kPaperLeft = 5, kPaperTrim = 11;

    int Update(float dt) override;

protected:
    void Init(float x, float y, float speed);
    // The rolls and the paper, then the text area's clip (extra pixels below
    // the paper); the caller draws the content and pops the state.
    void DrawPaper(float extra);
};

class TScroll : public TScrollBase {
public:
    TBMFontPtr Font;
    std::weak_ptr<TUpgrade> Upgrade;

    int Update(float dt) override;
    int Draw() override;
    static std::shared_ptr<TScroll> Create(const std::shared_ptr<TUpgrade>& building);
};
using TScrollPtr = std::shared_ptr<TScroll>;

class TCreatureScroll : public TScrollBase {
public:
    std::weak_ptr<TVillageCreature> Creature;
    TBMFontPtr Font;

    // The thought is wrapped kTextMargin pixels narrower than the scroll and
    // laid from kThoughtX pixels in, one name line and kThoughtGap pixels
    // below the paper's top.
    static constexpr int kTextMargin = 25, kThoughtX = 15, kThoughtGap = 5;

    int Draw() override;
    static std::shared_ptr<TCreatureScroll> Create(const std::shared_ptr<TVillageCreature>& creature,
                                                   const TBMFontPtr& font);
    // The paper that holds the name line, the gap and a thought laid
    // `textHeight` high in a font of line height `lineHeight`.
    static float ThoughtPaperLength(int textHeight, int lineHeight);
};
using TCreatureScrollPtr = std::shared_ptr<TCreatureScroll>;

// The paper length a building's scroll wants for line height h: a line per
// resident, else per visitor (one more in a hut), the tower's residents and
// visitors (but Orbus) plus 8 pixels, and never less than one line.
float ScrollTargetLength(const TUpgrade& building, int h);
