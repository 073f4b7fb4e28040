#include "shell/app/single_instance.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/app/data_folder.h"

namespace {

int gLockFd = -1;

}  // namespace

std::string SingleInstanceLockPath() { return ProfileFolder() + "lumo.lock"; }

TInstanceLock AcquireSingleInstance() {
    if (gLockFd >= 0) return TInstanceLock::Held;
    const std::string path = SingleInstanceLockPath();
    // A link planted under the lock's name is not followed (it would create
    // or lock a file elsewhere), and a pipe or device does not block here.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        if (errno == ELOOP || errno == EISDIR) return TInstanceLock::NotOurs;
        std::fprintf(stderr, "lumo: cannot create the lock file %s (%s); not checking for another copy\n",
                     path.c_str(), std::strerror(errno));
        return TInstanceLock::Held;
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
