// For a tool that runs the game's framework and ends by returning from main:
// held in main, it stops the framework's threads as main returns, before the
// program's globals are destroyed (the game itself ends through
// ShutdownFramework, which stops them).
#pragma once

#include "framework/core/main_loop.h"

struct TFrameworkThreadsEnd {
    TFrameworkThreadsEnd() = default;
    TFrameworkThreadsEnd(const TFrameworkThreadsEnd&) = delete;
    TFrameworkThreadsEnd& operator=(const TFrameworkThreadsEnd&) = delete;
    ~TFrameworkThreadsEnd() { StopFrameworkThreads(); }
};
