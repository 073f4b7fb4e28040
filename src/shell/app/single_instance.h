// One copy of the game at a time: a lock file with a fixed name in the
// per-user folder, held (flock) for the life of the process. The kernel drops
// the lock when the process ends, however it ends.
#pragma once

#include <string>

// The lock file's path.
std::string SingleInstanceLockPath();

// What taking the lock found.
enum class TInstanceLock {
    // Held by this copy; also when the lock file cannot be made at all (a
    // folder the player cannot write), with a line on stderr: better a
    // second copy than no game.
    Held,
    // Another running copy holds it.
    AnotherCopy,
    // The lock's name is taken by a link or by something other than a plain
    // file: the lock cannot be taken, and a link is never followed.
    NotOurs,
};
// Takes the lock.
TInstanceLock AcquireSingleInstance();
// Lets the lock go (the end of the process does it as well).
void ReleaseSingleInstance();
