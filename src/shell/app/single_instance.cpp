#include "shell/app/single_instance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/app/data_folder.h"

namespace {

int gLockFd = -1;
int gFolderLockFd = -1;

// Opens the lock file, making it when it is missing. A link planted under
// the lock's name is not followed (it would create or lock a file elsewhere),
// and a pipe or device does not block here.
int OpenLockFile(const std::string& path, int& error) {
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd >= 0) return fd;
    error = errno;
    // A lock file this player may not write (left by a run under another
    // user, or made read-only) still holds the lock: flock asks for no write
    // access, so it is taken through a handle that only reads.
    if (error != EACCES && error != EPERM && error != EROFS && error != ETXTBSY) return -1;
    const int reading = open(path.c_str(), O_RDONLY | flags);
    if (reading < 0 && errno != ENOENT) error = errno;
    return reading;
}

void Unlock(int& fd) {
    if (fd < 0) return;
    flock(fd, LOCK_UN);
    close(fd);
    fd = -1;
}

// Holds the per-user folder itself: a lock file can be deleted or replaced
// while a copy runs, the folder it lies in cannot be while it holds the
// game's files. False when another copy holds it. A folder this player may
// not open leaves the lock file alone to decide.
bool LockFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    gFolderLockFd = fd;
    return true;
}

TInstanceLock LockFile(int* error, bool* noFile) {
    int why = 0;
    const std::string path = SingleInstanceLockPath();
    const int fd = OpenLockFile(path, why);
    if (fd < 0) {
        if (why == ELOOP || why == EISDIR) return TInstanceLock::NotOurs;
        if (error) *error = why;
        if (noFile) *noFile = access(path.c_str(), F_OK) != 0 && errno == ENOENT;
        return TInstanceLock::Unknown;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return TInstanceLock::NotOurs;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return TInstanceLock::AnotherCopy;
    }
    gLockFd = fd;
    return TInstanceLock::Held;
}

}  // namespace

std::string SingleInstanceLockPath() { return ProfileFolder() + "lumo.lock"; }

TInstanceLock AcquireSingleInstance(int* error, bool* noFile) {
    if (gLockFd >= 0) return TInstanceLock::Held;
    if (!LockFolder(ProfileFolder())) return TInstanceLock::AnotherCopy;
    const TInstanceLock lock = LockFile(error, noFile);
    if (lock != TInstanceLock::Held) Unlock(gFolderLockFd);
    return lock;
}

void ReleaseSingleInstance() {
    Unlock(gLockFd);
    Unlock(gFolderLockFd);
}
