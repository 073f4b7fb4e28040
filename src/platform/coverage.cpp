#include "platform/coverage.h"

#ifdef LUMO_COVERAGE
// The coverage runtime's own call, there only in a build with --coverage.
extern "C" void __gcov_dump(void);
#endif

void WriteCoverageNow() {
#ifdef LUMO_COVERAGE
    __gcov_dump();
#endif
}
