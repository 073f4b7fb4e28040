// The contact sheet of the levels: one thumbnail per level frame, in rows,
// each with its level number.
#pragma once

#include <vector>

#include "platform/pixmap.h"

struct TSheetCell {
    int number = 0;
    TPixmapPtr frame;  // the level's picture; null draws an empty cell
};

// Thumbnails a quarter of the frame's size (each an average of 4x4 pixels),
// `columns` to a row, on a dark backing, each numbered in its top-left
// corner. No cell gives a sheet of one empty row.
TPixmapPtr ComposeSheet(const std::vector<TSheetCell>& cells, int columns);
