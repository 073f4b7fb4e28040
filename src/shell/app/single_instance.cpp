#include "shell/app/single_instance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/app/data_folder.h"

namespace {

int gLockFd = -1;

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

}  // namespace

std::string SingleInstanceLockPath() { return ProfileFolder() + "lumo.lock"; }

TInstanceLock AcquireSingleInstance(int* error) {
    if (gLockFd >= 0) return TInstanceLock::Held;
    int why = 0;
    const int fd = OpenLockFile(SingleInstanceLockPath(), why);
    if (fd < 0) {
        if (why == ELOOP || why == EISDIR) return TInstanceLock::NotOurs;
        if (error) *error = why;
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

void ReleaseSingleInstance() {
    if (gLockFd < 0) return;
    flock(gLockFd, LOCK_UN);
    close(gLockFd);
    gLockFd = -1;
}
