// Sector images: a pie-shaped part of a picture, as gauges and clock shadows
// draw it. Angles are degrees clockwise from straight up.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/geometry.h"
#include "platform/graphics.h"

class TSectorImage;
using TSectorImagePtr = std::shared_ptr<TSectorImage>;

class TSectorImage {
public:
    static const int max_triangles = 8;

    TImagePtr image;
    TVectorPtr pos;  // the caller's vector: moving it moves the sector
    float fromdegree = 0, todegree = 0;
    float angle = 0;  // equals todegree

    static TSectorImagePtr Create(const TImagePtr& image, const TVectorPtr& pos);
    void SetPos(const TVectorPtr& pos);
    // Stores the sector, swapping the ends when from > to.
    void SetDrawSector(int from, int to);
    // The sector in at most eight pieces of 45 degrees, each drawn as a
    // textured polygon centred on pos, under the current drawing state.
    void Draw();
    // The pieces Draw draws: four vertices each (x, y, u, v), the centre
    // first and last. A sector wider than 360 degrees stops after eight pieces.
    std::vector<std::vector<float>> Pieces() const;
};
