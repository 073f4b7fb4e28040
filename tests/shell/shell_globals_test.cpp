// The shell's reset puts the shell's globals back and no other folder's:
// ResetAllGlobals (src/app) calls each folder's reset in turn.
#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "shell/shell_globals.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/electro.h"

namespace {

int BusyHook() { return 1; }

TEST(ShellGlobals, ResetPutsTheShellBackAndLeavesTheFrameworkAlone) {
    gCloudStartX = 5;
    TElectro::Create(0, 0, 100, 100, 4);
    gFrameHook = BusyHook;
    gWidgetOffsetX = 12;
    ResetShellGlobals();
    EXPECT_EQ(gCloudStartX, -200.0f);
    EXPECT_TRUE(gElectroList.IsEmpty());
    EXPECT_EQ(gFrameHook(), 1);
    EXPECT_EQ(gWidgetOffsetX, 12);
    gFrameHook = DefaultFrameHook;
    gWidgetOffsetX = 0;
}

}  // namespace
