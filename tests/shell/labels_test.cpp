/*
 * Steps help texts, pop-in images, floating labels and glints through their updates by hand and
 * checks state, alpha, scale and place after each step or run. Help texts are local objects driven
 * by SetText and then Update, while the other effects are created into the shared visuals list and
 * advanced together by TVisuals::UpdateVisuals. Because that list and the fonts are global, the
 * fixture resets all globals before each test. Two tests also draw to a real screen and compare
 * its pixels, and these are skipped where no display can be opened.
 */
#include "framework/core/screen_size.h"
#include "shell/visuals/labels.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/app/resource_binding.h"
#include "app/app_reset.h"
#include "shell/visuals/shared_effects.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

class LabelsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllGlobals(); }
};

// ---- Help texts ----

// Asks for `wanted` every frame for n frames; returns the state of each frame.
std::vector<int> Ask(THelpText& help, const std::string& wanted, int n) {
    std::vector<int> states;
    for (int i = 0; i < n; ++i) {
        help.SetText(wanted);
        help.Update(1);
        states.push_back(help.state);
    }
    return states;
}

// Counts the frames of a state wherever they stand in the run, so a fade that started twice would
// show as too high a number.
int FramesIn(const std::vector<int>& states, int state) {
    int n = 0;
    for (int s : states) n += s == state;
    return n;
}

TEST_F(LabelsTest, HelpTextFadesTheOldTextOutBeforeTheNewOneIn) {
    THelpText help;
    auto first = Ask(help, "Drop the box", 30);
    // The state is noted after Update, so the update that ends a fade is already noted under the
    // next state. Hence the + 1: 14 frames in state 1 and the one that turns to state 2 make 15.
    EXPECT_EQ(FramesIn(first, 1) + 1, 15);  // shown at 1 on the update that passes 1.5
    EXPECT_EQ(help.state, 2);
    // The fade-in runs on to 1.5, but the resting text is set back to exactly 1.
    EXPECT_EQ(help.alpha, 1);

    // 10 updates out and 15 in use 25 of the 40 frames, so the new text has come to rest well
    // before the end.
    auto change = Ask(help, "Build a house", 40);
    EXPECT_EQ(FramesIn(change, 3) + 1, 10);  // the old text fades out first
    EXPECT_EQ(FramesIn(change, 1) + 1, 15);
    EXPECT_EQ(help.text, "Build a house");
    EXPECT_EQ(help.state, 2);
}

TEST_F(LabelsTest, EmptyHelpTextFadesAShownTextAndLeavesAHiddenOne) {
    THelpText help;
    // Nothing is shown yet, so asking for an empty text must not start a fade: state 0 is kept.
    Ask(help, "", 5);
    EXPECT_EQ(help.state, 0);
    EXPECT_EQ(help.text, "");

    Ask(help, "Hello", 20);
    ASSERT_EQ(help.state, 2);
    // The fade-out takes 10 updates, so 12 are enough to reach the hidden state.
    Ask(help, "", 12);
    EXPECT_EQ(help.state, 0);
    EXPECT_EQ(help.alpha, 0);
}

TEST_F(LabelsTest, HelpTextEmptiesAtOnceWhenFlushedOrHidden) {
    THelpText help;
    Ask(help, "Hello", 20);
    help.Flush();
    EXPECT_EQ(help.state, 0);
    EXPECT_EQ(help.text, "");
    EXPECT_EQ(help.alpha, 0);

    // Three frames stop inside the 15-frame fade-in, so hiding is tried on a half-shown text,
    // while Flush above met one at rest.
    Ask(help, "Hello", 3);
    help.SetHided(1);
    EXPECT_EQ(help.state, 0);
    EXPECT_EQ(help.alpha, 0);
    EXPECT_EQ(help.Visible, 0);
}

TEST_F(LabelsTest, HelpTextAboveFullAlphaDrawsOpaque) {
    if (!OpenTestScreen(0, 0, 0)) GTEST_SKIP() << "no display";
    THelpText help;
    help.font = TBMFont::Load(FixturePath("fonts/fixture.xml"));
    ASSERT_TRUE(help.font);
    help._width = 200;
    help.align = 0;
    help.text = "AAAA";
    help.alpha = 1.0f;
    help.Draw();
    TPixmapPtr full = GrabScreen();
    // The second drawing must start from an empty screen too, or the first text would still be
    // there and the pictures would agree whatever the second one drew.
    Cls();
    help.alpha = 1.5f;  // as it is at the end of its fade-in
    help.Draw();
    TPixmapPtr over = GrabScreen();
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            EXPECT_EQ(over->ReadPixel(x, y), full->ReadPixel(x, y)) << x << "," << y;
            // The mask drops the top byte and keeps the colour. The count proves that text was
            // drawn at all, as two black pictures would also be equal.
            lit += (full->ReadPixel(x, y) & 0xFFFFFF) != 0;
        }
    EXPECT_GT(lit, 0);
}

// ---- Pop-in images ----

TEST_F(LabelsTest, PopInGrowsWobblesAndRestsAtFullSize) {
    auto image = CreateImage(40, 20);
    auto pop = TShowImage::Create(image, 100, 50, nullptr);
    // 100 plus half the width of 40 gives 120.
    EXPECT_EQ(pop->x, 120);  // drawn about its centre
    EXPECT_EQ(pop->Drawable, 0);
    std::vector<int> states;
    // Both start at full size, so the strict checks below hold only if the scale really went past
    // 1 on either side.
    float lowest = 1, highest = 1;
    for (int i = 0; i < 60; ++i) {
        TVisuals::UpdateVisuals(1);
        states.push_back(pop->state);
        // The growth before this state runs below full size anyway and would spoil the lowest
        // value.
        if (pop->state == 2) {
            lowest = std::min(lowest, pop->scale);
            highest = std::max(highest, pop->scale);
        }
    }
    EXPECT_EQ(FramesIn(states, 0), 9);  // full size on the 10th update
    EXPECT_EQ(FramesIn(states, 1), 1);
    // 9 + 1 + about 27 updates bring it to rest near the 37th, which leaves some 23 of the 60
    // frames in state 3.
    EXPECT_NEAR(FramesIn(states, 2), 27, 1);
    EXPECT_GT(highest, 1);  // overshoots
    EXPECT_LT(lowest, 1);
    EXPECT_EQ(pop->state, 3);
    // An exact comparison: the wobble must end on full size itself, not merely close to it.
    EXPECT_EQ(pop->scale, 1.0f);
}

TEST_F(LabelsTest, KilledPopInLeavesAndDrawsNothing) {
    auto pop = TShowImage::Create(CreateImage(8, 8), 0, 0, nullptr);
    TVisuals::UpdateVisuals(1);
    // Kill drops the picture at once, but the image leaves the list only with a later
    // UpdateVisuals. In between it can still be drawn and updated, so both calls must cope with
    // the missing picture.
    pop->Kill();
    EXPECT_EQ(pop->Image, nullptr);
    pop->Draw();
    pop->Update(1);
    TVisuals::UpdateVisuals(1);
    EXPECT_FALSE(gVisualsList.Contains(pop));
}

// ---- Floating labels ----

TEST_F(LabelsTest, LabelGrowsToItsTargetThenFadesAway) {
    for (int kind = 1; kind <= 2; ++kind) {
        auto label = kind == 1 ? TAdvancedMessageLabel::CreateLabel("+50", 300, 300, nullptr, gColorWhite, 1, 1.5f, 0.01f)
                               : TAdvancedMessageLabel::CreateLabel2("+50", 300, 300, nullptr, gColorWhite, 1, 1.5f, 0.01f);
        int firstFade = -1, gone = -1;
        // Counting from 1 makes firstFade and gone numbers of updates run, not indices.
        for (int i = 1; i <= 200 && gone < 0; ++i) {
            TVisuals::UpdateVisuals(1);
            if (firstFade < 0 && label->alpha < 1) firstFade = i;
            if (!gVisualsList.Contains(label)) gone = i;
        }
        // Growing from 1 to 1.5 by 0.01 an update takes 0.5 / 0.01 = 50 updates, and the fade
        // starts there. About 25 more take the label off the list.
        EXPECT_NEAR(firstFade, 50, 1) << kind;
        EXPECT_NEAR(gone - firstFade, 25, 1) << kind;
        EXPECT_LT(label->y, 300) << kind;  // it rose
        if (kind == 2) {
            EXPECT_EQ(label->x, 300);  // straight up
        }
    }
}

// Every label starts where its caller puts it and at rest, however many
// live labels of its font already stand there (a long chain over one spot,
// two buildings finished together): only its own random drift parts it from
// them.
TEST_F(LabelsTest, ALabelStartsWhereItsCallerPutsItOverLiveOnes) {
    const TBMFontPtr font = TBMFont::Load(FixturePath("fonts/fixture.xml"));
    ASSERT_TRUE(font);
    for (int kind = 1; kind <= 2; ++kind) {
        SCOPED_TRACE(kind);
        // Emptied for each kind, so the second chain stands over labels of its own kind alone.
        gVisualsList.Clear();
        std::vector<TAdvancedMessageLabelPtr> chain;
        for (int i = 0; i < 40; ++i) {
            // The fixture font's letters stand for the points.
            chain.push_back(kind == 1 ? TAdvancedMessageLabel::CreateLabel("AB", 300, 120, font, gColorWhite, 0.6f,
                                                                           0.6f, 0.015f)
                                      : TAdvancedMessageLabel::CreateLabel2("AB", 300, 120, font, gColorWhite, 0.6f,
                                                                            0.6f, 0.015f));
            const TAdvancedMessageLabel& l = *chain.back();
            EXPECT_EQ(l.x, 300) << i;
            EXPECT_EQ(l.y, 120) << i;
            EXPECT_EQ(l.dy, 0) << i;
            if (kind == 1) {
                EXPECT_GE(l._dy, -0.12f) << i;
                EXPECT_LE(l._dy, -0.08f) << i;
                EXPECT_GE(l.dx, -0.2f) << i;
                EXPECT_LE(l.dx, 0.2f) << i;
            } else {
                EXPECT_GE(l._dy, -0.02f) << i;
                EXPECT_LE(l._dy, -0.015f) << i;
                EXPECT_EQ(l.dx, 0) << i;
            }
        }
        // The whole chain still stands where it was put after a frame.
        TVisuals::UpdateVisuals(1);
        // One frame of drift is far less than a pixel, so a bound one pixel above the start at 120
        // tells drift from a label pushed out of the way.
        for (const TAdvancedMessageLabelPtr& l : chain) EXPECT_GT(l->y, 119) << "a label was lifted off its spot";
    }
    gVisualsList.Clear();
}

// ---- Glints ----

TEST_F(LabelsTest, GlintComesInThenShimmersInItsBands) {
    auto blink = TBlink::Create(200, 200);
    EXPECT_EQ(blink->Drawable, 0);
    EXPECT_EQ(blink->state, 1);
    // Set by hand to make the glint come in; it turns to 0 by itself once it is fully there. The
    // limit of 500 keeps a stuck glint from hanging the test.
    blink->state = 2;
    int n = 0;
    while (blink->state == 2 && n < 500) {
        TVisuals::UpdateVisuals(1);
        ++n;
    }
    EXPECT_EQ(blink->state, 0);
    EXPECT_NEAR(n, 100, 1);  // alpha takes longest: 1 / 0.01
    float alphaLo = 1, alphaHi = 0, scaleLo = 2, scaleHi = 0;
    // Long enough to run through both bands from end to end. The checks need the extremes to be
    // reached, not just respected: alpha from 0.8 to 1, scale from 1.3 to 1.4.
    for (int i = 0; i < 2000; ++i) {
        TVisuals::UpdateVisuals(1);
        alphaLo = std::min(alphaLo, blink->alpha);
        alphaHi = std::max(alphaHi, blink->alpha);
        scaleLo = std::min(scaleLo, blink->Scale);
        scaleHi = std::max(scaleHi, blink->Scale);
    }
    EXPECT_NEAR(alphaLo, 0.8f, 0.01f);
    EXPECT_NEAR(alphaHi, 1.0f, 0.01f);
    EXPECT_NEAR(scaleLo, 1.3f, 0.001f);
    EXPECT_NEAR(scaleHi, 1.4f, 0.001f);
    EXPECT_EQ(blink->alpha_light, 1);
}

TEST_F(LabelsTest, GlintGoesOutButKeepsTurning) {
    auto blink = TBlink::Create(200, 200);
    blink->state = 2;
    // Coming in takes about 100 updates, so 150 leave the glint shimmering before it is sent out
    // again.
    for (int i = 0; i < 150; ++i) TVisuals::UpdateVisuals(1);
    blink->state = 1;
    for (int i = 0; i < 150; ++i) TVisuals::UpdateVisuals(1);
    EXPECT_EQ(blink->alpha, 0);
    EXPECT_EQ(blink->Scale, 0);
    EXPECT_EQ(blink->alpha_light, 0);
    float before = blink->angle;
    TVisuals::UpdateVisuals(1);
    EXPECT_NE(blink->angle, before);
    // The angle goes on changing with nothing visible, so it must stay within one turn however
    // long the glint is out.
    EXPECT_GE(blink->angle, 0);
    EXPECT_LE(blink->angle, 360);
}

// A data set missing the effects' pictures and fonts: every effect still
// runs and draws, showing nothing.
TEST_F(LabelsTest, EffectsWithoutTheirPicturesOrFontsDrawNothing) {
    if (!OpenTestScreen(0, 0, 0)) GTEST_SKIP() << "no display";
    gImageFlash = gImageLight = gImageRedLamp = nullptr;
    gFontHelp = nullptr;
    // The current font goes as well, so that a label created with no font cannot draw with one
    // that was left set.
    SetBMFont(nullptr);
    TCloud::Create(100, 100, 1, 1);
    TFlash::CreateFlash(50, 50, 1, 1, gColorWhite, 1, 0);
    TCount::CreateCount(10, 10, 0, 99, nullptr, 0, 1, 0, 1)->started = 1;
    TAdvancedMessageLabel::CreateLabel("+5", 10, 10, nullptr, nullptr, 1, 2, 0.1f);
    TChainLights::CreateChain(0, 0, 100, 0, 3, 0);
    auto blink = TBlink::Create(300, 300);
    blink->state = 2;
    auto pop = TShowImage::Create(nullptr, 10, 10, nullptr);
    THelpText help;
    help.Resize(0, 0, 200, 50);
    TLight light;
    light.Init2(20, 20, nullptr, 3, 1);
    for (int i = 0; i < 30; ++i) {
        TVisuals::UpdateVisuals(1);
        help.SetText("Hint");
        help.Update(1);
        TCloud::DrawClouds(1);
        TVisuals::DrawVisuals();
        // Glints and pop-in images are created with Drawable at 0, so their Draw is called by hand
        // here.
        blink->Draw();
        pop->Draw();
        help.Draw();
        light.Draw(1);
    }
    TPixmapPtr screen = GrabScreen();
    // Samples one pixel in 49. The loop above has no Cls, so the mark of an earlier round would
    // still be found, and ASSERT stops at the first one.
    for (int y = 0; y < kScreenH; y += 7)
        for (int x = 0; x < kScreenW; x += 7) ASSERT_EQ(screen->ReadPixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
}

}  // namespace
