// What of the sky the village's scenery paints over, and the scenery's
// opaque band kept as one picture.
#pragma once

#include <functional>
#include <vector>

#include "platform/graphics.h"

class TVillageMode;

// The first row of the clip rectangle from which the scenery, opaque and
// drawn unscaled on whole pixels, paints over every pixel down to the
// clip's bottom this frame; the clip's bottom when it covers no row. What
// is drawn under the scenery in those rows never shows.
int SceneryCoverTop(const TVillageMode& v);

// Runs draw with the clip rectangle ending above row `bottom`, the clip put
// back afterwards; nothing when no row of the clip is above it.
void DrawAboveRow(int bottom, const std::function<void()>& draw);

// The scenery's covering band (rows `top` down to the clip's bottom) kept in
// a canvas, on the software renderer, once the pieces' places, their tint
// and the clip have held for two frames running: the band is then one plain copy of those pixels
// instead of a tinted blend of every piece.
class TSceneryBand {
public:
    // With the scenery's drawing state set: draws the band as drawPieces
    // would and returns true, or returns false having drawn nothing (the
    // band is not kept this frame, or canvases cannot be drawn into).
    bool Draw(const TVillageMode& v, int top, const std::function<void()>& drawPieces);

private:
    // What the band's pixels follow from: the clip, the band's top, the
    // origin, the tint and each piece with its place.
    struct TKey {
        std::vector<double> numbers;
        std::vector<const TImage*> pieces;
        bool operator==(const TKey& o) const { return numbers == o.numbers && pieces == o.pieces; }
    };
    TImagePtr canvas_;
    uint64_t generation_ = 0;  // the canvas's, when the band was drawn into it
    TKey seen_;                // last frame's
    bool kept_ = false;        // the canvas holds the band for seen_
};
