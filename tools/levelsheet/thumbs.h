// The level pictures of level select: each level's opening frame, cut to a
// square about the playing field and shrunk to 160 x 160, as a JPEG.
#pragma once

#include <string>

#include "platform/pixmap.h"

constexpr int kThumbSize = 160;

// The square of the frame the picture shows (its left edge and side), and
// the picture: every pixel the average of the frame pixels it covers.
void ThumbSquare(int frameW, int frameH, int& left, int& top, int& side);
TPixmapPtr MakeThumbnail(const TPixmap& frame);
// Writes an opaque JPEG; false when the file cannot be written.
bool SaveThumbnailJPEG(const TPixmap& picture, const std::string& path, int quality = 88);
