/*
 * Cuts a pie-shaped part out of a picture by covering it with fans of textured vertices.
 * SetDrawSector stores the ordered angles, Pieces turns them and the current pos into vertex
 * arrays, and Draw sends each array to DrawTexturedPoly.
 */
#include "framework/effects/sector_image.h"

#include <algorithm>
#include <cmath>

#include "framework/core/geometry.h"
#include "framework/effects/textured_poly.h"

namespace {

// A vertex on the ellipse inscribed in the picture, at angle a clockwise from up.
void AddRimVertex(std::vector<float>& out, float cx, float cy, float w, float h, int a) {
    // Angle 90 gives ox = w/2 and oy = 0, the middle of the right edge, with texture coordinates
    // (1, 0.5).
    float ox = w / 2 * std::sin(a * kDegToRad);
    float oy = -h / 2 * std::cos(a * kDegToRad);
    out.insert(out.end(), {cx + ox, cy + oy, (ox + w / 2) / w, (oy + h / 2) / h});
}

}  // namespace

TSectorImagePtr TSectorImage::Create(const TImagePtr& image, const TVectorPtr& pos) {
    auto s = std::make_shared<TSectorImage>();
    s->image = image;
    s->pos = pos;
    return s;
}

void TSectorImage::SetPos(const TVectorPtr& p) { pos = p; }

void TSectorImage::SetDrawSector(int from, int to) {
    if (from > to) std::swap(from, to);
    fromdegree = static_cast<float>(from);
    todegree = static_cast<float>(to);
    angle = todegree;
}

std::vector<std::vector<float>> TSectorImage::Pieces() const {
    std::vector<std::vector<float>> pieces;
    if (!image || !pos || image->width <= 0 || image->height <= 0) return pieces;
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    const float cx = pos->x, cy = pos->y;
    int a = static_cast<int>(fromdegree);
    for (int k = 0; k < max_triangles; ++k) {
        std::vector<float> piece = {cx, cy, 0.5f, 0.5f};
        AddRimVertex(piece, cx, cy, w, h, a);
        a += 45;
        bool last = false;
        // The last piece is cut to the sector's end: 30 to 100 gives the pieces 30 to 75 and 75 to
        // 100. Equal ends still yield one piece, of no width.
        if (a >= todegree) {
            a = static_cast<int>(todegree);
            last = true;
        }
        AddRimVertex(piece, cx, cy, w, h, a);
        piece.insert(piece.end(), {cx, cy, 0.5f, 0.5f});
        pieces.push_back(std::move(piece));
        if (last) break;
    }
    return pieces;
}

void TSectorImage::Draw() {
    for (const auto& piece : Pieces()) DrawTexturedPoly(image, piece, 0, -1);
}
