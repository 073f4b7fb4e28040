/*
 * Trims a vertex array to whole vertices and the requested count before DrawImagePoly draws it.
 */
#include "framework/effects/textured_poly.h"

int DrawTexturedPoly(const TImagePtr& image, const std::vector<float>& xyuv, int frame, int count) {
    if (!image) return 0;
    // A trailing partial vertex is dropped: 13 values become 12, three vertices.
    size_t floats = xyuv.size() - xyuv.size() % 4;
    if (count >= 0 && static_cast<size_t>(count) * 4 < floats) floats = static_cast<size_t>(count) * 4;
    if (floats < 6) return 0;
    if (floats == xyuv.size()) {
        DrawImagePoly(image, xyuv, frame);
    } else {
        DrawImagePoly(image, std::vector<float>(xyuv.begin(), xyuv.begin() + static_cast<long>(floats)), frame);
    }
    return 0;
}
