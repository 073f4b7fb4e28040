// Frame animations: stepping by the game clock, one-shot ends, and the
// mirrored strip shared by a resource's animations.
#include <gtest/gtest.h>

#include <vector>

#include "framework/effects/anim_image.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "support/argb_colours.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// A strip of 8x4 frames; frame f has one opaque column at x = f (red for
// frame 0, green for the others).
TImagePtr MakeStrip(int frames) {
    TImagePtr img = CreateImage(8, 4, frames, FILTEREDIMAGE);
    for (int f = 0; f < frames; ++f) {
        TPixmapPtr px = LockImage(img, f);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) px->WritePixel(x, y, x == f ? (f == 0 ? kRed : kGreen) : 0);
        UnlockImage(img, f);
    }
    return img;
}

class AnimImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gResManager;
        gResManager = std::make_shared<TResManager>();
        gTime = 5000;
    }
    void TearDown() override { gResManager = saved_; }

    // Registers a loaded strip resource under id.
    std::shared_ptr<TResAnimImage> AddStrip(const std::string& id, int frames, int speed, float hx = 0) {
        auto rec = std::make_shared<TResAnimImage>();
        rec->FrameWidth = 8;
        rec->FrameHeight = 4;
        rec->FramesNum = frames;
        rec->AnimSpeed = speed;
        TImagePtr img = MakeStrip(frames);
        SetImageHandle(img, hx, 0);
        rec->Data = TResObject(img);
        gResManager->ResAddData("strip.png", id, rec, "Test");
        return rec;
    }

    TResManagerPtr saved_;
};

}  // namespace

TEST_F(AnimImageTest, StepsStrictlyAfterItsSpeedOnTheGameClock) {
    AddStrip("IMAGE_STRIP", 3, 100);
    TAnimImagePtr anim = TAnimImage::Load2("image_strip", -1);  // the strip's own speed
    ASSERT_TRUE(anim->Image);
    EXPECT_EQ(anim->Frames, 3);
    EXPECT_EQ(anim->AnimSpeed, 100);
    EXPECT_EQ(anim->ResName, "image_strip");
    // 18 ms frames: the step comes on the sixth frame (108 ms), then every
    // six frames, wrapping after the last.
    std::vector<int> stepsAt;
    int last = anim->Frame;
    for (int tick = 1; tick <= 24; ++tick) {
        gTime += 18;
        anim->Update();
        if (anim->Frame != last) stepsAt.push_back(tick);
        last = anim->Frame;
    }
    EXPECT_EQ(stepsAt, (std::vector<int>{6, 12, 18, 24}));
    EXPECT_EQ(anim->Frame, 1);  // 0 -> 1 -> 2 -> 0 -> 1

    // Exactly AnimSpeed later is not enough; one call never steps twice.
    anim->UpdTime = gTime;
    gTime += 100;
    anim->Update();
    EXPECT_EQ(anim->Frame, 1);
    gTime += 1000;
    anim->Update();
    anim->Draw(0, 0);
    EXPECT_EQ(anim->Frame, 2);
}

TEST_F(AnimImageTest, SpeedZeroOrNoneNeverSteps) {
    AddStrip("IMAGE_STILL", 3, -1);
    for (int speed : {-1, 0}) {
        TAnimImagePtr anim = TAnimImage::Load2("IMAGE_STILL", speed);
        gTime += 10000;
        anim->Update();
        EXPECT_EQ(anim->Frame, 0) << speed;
    }
}

TEST_F(AnimImageTest, OneShotDrivenByDrawStaysOnItsLastFrame) {
    AddStrip("IMAGE_ONCE", 5, 10);
    TAnimImagePtr anim = TAnimImage::Load2("IMAGE_ONCE", -1);
    anim->OneShoot = 1;
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        gTime += 18;
        anim->Draw(0, 0);
        shown.push_back(anim->Frame);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 4, 4, 4, 4}));
    EXPECT_EQ(anim->Paused, 1);
    EXPECT_EQ(anim->CheckComplete(), 1);
}

TEST_F(AnimImageTest, OneShotDrivenByUpdateRestsOnItsFirstFrame) {
    AddStrip("IMAGE_ONCE", 5, 10);
    TAnimImagePtr anim = TAnimImage::Load2("IMAGE_ONCE", -1);
    anim->OneShoot = 1;
    std::vector<int> shown;
    for (int i = 0; i < 7; ++i) {
        gTime += 18;
        anim->Update();
        anim->Draw(0, 0);  // the same frame: Update has just stepped
        shown.push_back(anim->Frame);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 0, 0, 0}));
    EXPECT_EQ(anim->Paused, 1);
    EXPECT_EQ(anim->CheckComplete(), 0);
}

TEST_F(AnimImageTest, MissingStripDrawsNothingAndNeverSteps) {
    TAnimImagePtr anim = TAnimImage::Load2("IMAGE_NONE", 50);
    EXPECT_FALSE(anim->Image);
    EXPECT_EQ(anim->Frames, 0);
    gTime += 1000;
    anim->Update();
    anim->Draw(10, 10);
    EXPECT_EQ(anim->Frame, 0);
    EXPECT_FALSE(ToggleAnimMirror(anim));
    EXPECT_EQ(anim->Mirrored, 0);
}

TEST_F(AnimImageTest, MirroredStripIsBuiltOnceAndToggledBack) {
    auto rec = AddStrip("IMAGE_FISH", 3, 100, 2);
    TAnimImagePtr a = TAnimImage::Load2("IMAGE_FISH", -1);
    TAnimImagePtr b = TAnimImage::Load2("IMAGE_FISH", -1);
    TImagePtr strip = a->Image;

    EXPECT_EQ(ToggleAnimMirror(a), a) << "the first toggle builds the copy";
    ASSERT_TRUE(rec->MirrorImage);
    EXPECT_EQ(a->Image, rec->MirrorImage);
    EXPECT_EQ(a->Mirrored, 1);
    EXPECT_FALSE(ToggleAnimMirror(b)) << "another animation shares the copy";
    EXPECT_EQ(b->Image, rec->MirrorImage);

    // Every frame is flipped left to right; the handle is mirrored with it.
    ASSERT_EQ(rec->MirrorImage->Frames(), 3);
    for (int f = 0; f < 3; ++f) {
        TPixmapPtr px = LockImage(rec->MirrorImage, f);
        for (int x = 0; x < 8; ++x) EXPECT_EQ(px->ReadPixel(x, 1) != 0, x == 7 - f) << f << "," << x;
        UnlockImage(rec->MirrorImage, f);
    }
    EXPECT_FLOAT_EQ(rec->MirrorImage->handleX, 6);

    EXPECT_FALSE(ToggleAnimMirror(a));
    EXPECT_EQ(a->Image, strip);
    EXPECT_EQ(a->Mirrored, 0);
    EXPECT_FALSE(ToggleAnimMirror(a));
    EXPECT_EQ(a->Image, rec->MirrorImage);
}

TEST_F(AnimImageTest, MirroredStripDrawsMirroredAboutItsHandle) {
    ASSERT_TRUE(OpenTestScreen());

    AddStrip("IMAGE_PIMPO", 2, 0, 2);
    TAnimImagePtr plain = TAnimImage::Load2("IMAGE_PIMPO", 0);
    TAnimImagePtr mirrored = TAnimImage::Load2("IMAGE_PIMPO", 0);
    ToggleAnimMirror(mirrored);
    // Frame 0's red column is 2 pixels left of the handle: at x 98 for a
    // handle on x 100, and at 101 (the mirror image about x = 100) mirrored.
    plain->Draw(100, 50);
    mirrored->Draw(100, 80);
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ReadPixel(98, 51) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(s->ReadPixel(101, 81) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(s->ReadPixel(98, 81) & 0xFFFFFF, 0u);
    CloseGraphics();
}
