// The game's reset is one chain: the shell's reset starts with the
// framework's.
#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "shell/shell_globals.h"

namespace {

int BusyHook() { return 1; }

TEST(ShellGlobals, ResetAlsoPutsTheFrameworkBack) {
    gFrameHook = BusyHook;
    gWidgetOffsetX = 12;
    gWidgetManager = nullptr;
    ResetShellGlobals();
    EXPECT_EQ(gFrameHook(), DefaultFrameHook());
    EXPECT_EQ(gWidgetOffsetX, 0);
    EXPECT_TRUE(gWidgetManager);
}

}  // namespace
