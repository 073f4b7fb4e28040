// Linked into the checked game only (build-sanitize/lumo): no library it
// loads is let go until the process ends.
//
// Mesa's OpenGL driver keeps some of what it allocates for good, and SDL
// lets the driver go when the game closes its display. Let go, the driver's
// frames are nameless by the time the leak check reads the allocations at
// exit, so the check can neither pass over them by library
// (tests/lsan_suppressions.txt) nor tell them from ours. Kept loaded, what
// the driver still points at is reachable, and a leak of ours still is not.
//
// The executable's own definition comes first for every library that asks
// for dlclose, SDL's and Mesa's alike.
extern "C" int dlclose(void*) { return 0; }
