// A stop signal ends the process soon after its grace time, by the signal, and takes
// its scratch folders with it: whether the program notices the signal at its
// next frame or is stuck in work that never looks (a load that never ends).
// And a tool's fake clock still installed when exit() runs the destructors
// puts the real clock back without touching freed memory.
#include "platform/stop_signal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "driver/fake_clock.h"
#include "platform/files.h"
#include "support/test_env.h"

namespace {

// Made before main, as a tool's global clock holder is: destroyed after the
// clock's own statics, which are made on first use.
std::unique_ptr<TFakeClockScope> gHeldClock;

// What the child does after the signal: a frame loop that looks, or work
// that never does.
[[noreturn]] void Child(const std::string& scratch, bool looks) {
    InstallStopSignals();
    RemoveWhenStopped(scratch);
    kill(getpid(), SIGTERM);
    volatile unsigned long work = 0;
    for (;;) {
        if (looks && StopSignal()) EndByStopSignal();
        work = work + 1;
    }
}

TEST(StopSignalWatchdog, EndsTheProcessBySignalSoonAfterItsGraceAndRemovesScratchFolders) {
    for (const bool looks : {true, false}) {
        SCOPED_TRACE(looks ? "a loop that looks" : "work that never looks");
        TTempDir dir;
        const std::string scratch = dir.File("scratch");
        ASSERT_TRUE(CreateDir(scratch + "/inner", true));
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EXIT(Child(scratch, looks), testing::KilledBySignal(SIGTERM), looks ? "" : "still busy");
        // The child's own start-up is in this time too, and on a busy machine
        // that alone can take most of a second: the bound is the grace time
        // with room to spare, which still tells a watchdog from none.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                  kStopGraceMs / 1000.0 + 4.5);
        EXPECT_EQ(FileType(scratch), FILETYPE_NONE);
    }
}

TEST(StopSignalClockAtExit, AFakeClockHeldByAGlobalIsPutBackSafelyByExit) {
    EXPECT_EXIT(
        {
            CurrentMillis();
            gHeldClock = std::make_unique<TFakeClockScope>();
            std::exit(7);
        },
        testing::ExitedWithCode(7), "");
}

}  // namespace
