// One copy of the game at a time: a lock file with a fixed name in the
// per-user folder, held (flock) for the life of the process, and the folder
// itself held the same way, so that a lock file deleted or replaced while a
// copy runs lets no second copy in. The kernel drops the locks when the
// process ends, however it ends.
#pragma once

#include <string>

// The lock file's path.
std::string SingleInstanceLockPath();

// What taking the lock found.
enum class TInstanceLock {
    // Held by this copy, also through a lock file it may only read.
    Held,
    // Another running copy holds it.
    AnotherCopy,
    // The lock's name is taken by a link or by something other than a plain
    // file: the lock cannot be taken, and a link is never followed.
    NotOurs,
    // The lock file can be neither made nor opened (a file of another user
    // that this one may not read, a folder this one may not write): whether
    // another copy runs cannot be known.
    Unknown,
};
// Takes the lock; with Unknown, `error` receives the system's reason and
// `noFile` (when given) whether there was no lock file to open, the folder
// refusing to make one.
TInstanceLock AcquireSingleInstance(int* error = nullptr, bool* noFile = nullptr);
// Lets the lock go (the end of the process does it as well).
void ReleaseSingleInstance();
