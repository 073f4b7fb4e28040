// One copy of the game at a time: a lock file with a fixed name in the
// per-user folder, held (flock) for the life of the process. The kernel drops
// the lock when the process ends, however it ends.
#pragma once

#include <string>

// The lock file's path.
std::string SingleInstanceLockPath();
// Takes the lock. False when another running copy holds it. When the lock
// file cannot be created at all, or its name is taken by something other
// than a plain file (a link is never followed), the game runs anyway (true),
// with a line on stderr: better a second copy than no game.
bool AcquireSingleInstance();
// Lets the lock go (the end of the process does it as well).
void ReleaseSingleInstance();
