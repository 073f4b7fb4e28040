// One reset puts every per-run global of the framework back to its start
// value.
#include <gtest/gtest.h>

#include "framework/core/framework_globals.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/particles.h"
#include "framework/effects/poly_anim.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/widget_manager.h"

namespace {

int BusyHook() { return 1; }

// Leaves something of every module's globals as a finished run would.
void Dirty() {
    // Each value differs from the one ExpectClean wants. A new global needs a line here as well as
    // there, or a missing reset would go unnoticed.
    gTime = 5678;
    gRunning = 1;
    gStartTime = 1234;
    gAltScreen = 3;
    gFlipSync = 1;
    gSkipFPSOnce = 1;
    gFrameHook = BusyHook;
    gIdleHook = BusyHook;
    gTerminateHook = BusyHook;
    gPlaySoundHook = [](const std::string&, float, int) { return 7; };
    // These objects exist at the start, so the reset has to create them again and not just clear
    // their fields.
    gFrameSync = nullptr;
    gFrameTimer = nullptr;
    gMouse = nullptr;
    gFullScreen = 1;
    gWidgetManager = nullptr;
    gWidgetOffsetX = 12;
    gWidgetOffsetY = -4;
    // The opposite case: these start out empty, so each is given something that the reset must
    // drop.
    gPolyAnimList = std::make_shared<TList<TPolyAnim>>();
    PushGraphicsState();
    gParticleImage = std::make_shared<TImage>();
    gCurrentBMFont = std::make_shared<TBMFont>();
}

void ExpectClean() {
    EXPECT_EQ(gTime, 0);
    EXPECT_EQ(gRunning, 0);
    EXPECT_EQ(gStartTime, 0);
    EXPECT_EQ(gAltScreen, 0);
    EXPECT_EQ(gFlipSync, 0);
    EXPECT_EQ(gSkipFPSOnce, 0);
    EXPECT_EQ(gFrameHook(), DefaultFrameHook());
    EXPECT_EQ(gIdleHook(), DefaultIdleHook());
    EXPECT_EQ(gTerminateHook(), DefaultTerminateHook());
    EXPECT_EQ(gPlaySoundHook("SOUND_X", 0, 0), 0);
    // Asserted, not just expected, because the next line reads through the pointer.
    ASSERT_TRUE(gFrameSync);
    EXPECT_EQ(gFrameSync->TargetFPS, 60);
    EXPECT_TRUE(gFrameTimer);
    EXPECT_TRUE(gMouse);
    EXPECT_EQ(gFullScreen, 0);
    EXPECT_TRUE(gWidgetManager);
    EXPECT_EQ(gWidgetOffsetX, 0);
    EXPECT_EQ(gWidgetOffsetY, 0);
    EXPECT_FALSE(gPolyAnimList);
    EXPECT_TRUE(gGraphicsStateStack.IsEmpty());
    EXPECT_FALSE(gParticleImage);
    EXPECT_FALSE(gCurrentBMFont);
}

// Dirty has to run first; on untouched globals ExpectClean could pass even if the reset did
// nothing.
TEST(FrameworkGlobals, ResetPutsEveryModuleBack) {
    Dirty();
    ResetFrameworkGlobals();
    ExpectClean();
}

}  // namespace
