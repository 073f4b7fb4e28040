// Pixel collision layers: only shapes whose solid pixels overlap are reported.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/graphics.h"

namespace {

TCollisionId Id(int v) { return std::make_shared<int>(v); }

std::vector<int> Values(const std::vector<TCollisionId>& ids) {
    std::vector<int> out;
    for (const auto& id : ids) out.push_back(*std::static_pointer_cast<int>(id));
    std::sort(out.begin(), out.end());
    return out;
}

// A 10x10 ring: solid border two pixels wide, transparent inside.
TImagePtr Ring() {
    TPixmapPtr pix = CreatePixmap(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (x < 2 || x >= 8 || y < 2 || y >= 8) pix->WritePixel(x, y, 0xFFFFFFFFu);
    return LoadImage(pix, 0);
}

class Collisions : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCollisions();
        SetScale(1, 1);
        SetRotation(0);
        SetOrigin(0, 0);
        SetHandle(0, 0);
    }
};

TEST_F(Collisions, ReportOnlyOverlappingShapesOfTheTestedLayers) {
    CollideRect(0, 0, 10, 10, 0, 1, Id(1));
    CollideRect(20, 0, 10, 10, 0, 1, Id(2));
    CollideRect(0, 0, 10, 10, 0, 2, Id(3));  // another layer
    EXPECT_EQ(Values(CollideRect(5, 5, 20, 2, 1, 0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(CollideRect(10, 0, 10, 10, 1, 0)), std::vector<int>{});  // edges only touch
    EXPECT_EQ(Values(CollideRect(5, 5, 1, 1, 3, 0)), (std::vector<int>{1, 3}));
    EXPECT_EQ(Values(CollideRect(5, 5, 1, 1, 2, 0)), (std::vector<int>{3}));
}

TEST_F(Collisions, TestsBeforeStoringAndResetsByMask) {
    // The shape is tested against the layer before it is written there.
    EXPECT_TRUE(CollideRect(0, 0, 5, 5, 1, 1, Id(7)).empty());
    EXPECT_EQ(Values(CollideRect(0, 0, 5, 5, 1, 1, Id(8))), std::vector<int>{7});
    CollideRect(0, 0, 5, 5, 0, 4, Id(9));
    ResetCollisions(1);
    EXPECT_TRUE(CollideRect(0, 0, 5, 5, 1, 0).empty());
    EXPECT_EQ(Values(CollideRect(0, 0, 5, 5, 4, 0)), std::vector<int>{9});
    ResetCollisions(0);
    EXPECT_TRUE(CollideRect(0, 0, 5, 5, 0xFFFFFFFFu, 0).empty());
}

TEST_F(Collisions, ImagesCollideByTheirSolidPixels) {
    TImagePtr ring = Ring();
    CollideImage(ring, 100, 100, 0, 0, 1, Id(1));
    EXPECT_TRUE(CollideRect(104, 104, 2, 2, 1, 0).empty());  // inside the hole
    EXPECT_EQ(Values(CollideRect(101, 104, 2, 2, 1, 0)), std::vector<int>{1});
    // A second ring whose hole holds the first one's border: no overlap at
    // the hole, overlap where borders cross.
    EXPECT_EQ(Values(CollideImage(ring, 106, 100, 0, 1, 0)), std::vector<int>{1});
    // Scaled 2x about a centred handle, the ring spans 190..210 with a hole
    // from 194 to 206.
    SetScale(2, 2);
    MidHandleImage(ring);
    CollideImage(ring, 200, 200, 0, 0, 2, Id(2));
    SetScale(1, 1);
    EXPECT_EQ(Values(CollideRect(191, 195, 2, 2, 2, 0)), std::vector<int>{2});
    EXPECT_TRUE(CollideRect(195, 195, 2, 2, 2, 0).empty());
    EXPECT_TRUE(CollideRect(210, 195, 2, 2, 2, 0).empty());
    // The origin moves shapes as it moves drawings.
    SetOrigin(-100, -100);
    EXPECT_TRUE(CollideRect(296, 295, 2, 2, 2, 0).empty());
    EXPECT_EQ(Values(CollideRect(291, 295, 2, 2, 2, 0)), std::vector<int>{2});
}

}  // namespace
