#include "platform/coverage.h"

// Present only when the program is built with --coverage.
extern "C" void __gcov_dump(void) __attribute__((weak));

void WriteCoverageNow() {
    if (__gcov_dump) __gcov_dump();
}
