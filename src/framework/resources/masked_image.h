// Pictures whose transparency comes from a separate mask picture: the
// colour picture's pixels with the mask's brightness (its blue channel) as
// their opacity. Both pictures are opened with OpenResourceStream.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

// A one-frame image; null (with a system message) when either picture is
// missing. Alpha = (colour alpha XOR 255) XOR mask blue, so over an opaque
// colour picture a white mask gives 255, black 0, grey its brightness. Mask
// pixels outside the mask picture read as black.
TImagePtr LoadMaskedImage(const std::string& colorPath, const std::string& maskPath);
// A picture decoded from OpenResourceStream(path); null, quietly, when it is
// missing or cannot be decoded, or (maxPixels above 0) when its header claims
// more pixels than that.
TPixmapPtr LoadResourcePixmap(const std::string& path, int64_t maxPixels = 0);
// The same from pictures already decoded; null (quietly) when either is null.
TImagePtr LoadMaskedImage(const TPixmapPtr& color, const TPixmapPtr& mask);
// The same combined picture cut into count cells of cellW x cellH, row by
// row, from cell first.
TImagePtr LoadMaskedImageAnim(const std::string& colorPath, const std::string& maskPath, int cellW, int cellH,
                              int first, int count);
