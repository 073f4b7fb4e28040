// A folder that refuses the game's writes for the length of a scope, as a
// player's folder may: on a full disk (TFileSizeLimit: no file may grow), or
// read-only (mode 0555, and the calling thread without the rights by which
// root writes anywhere, so the mode holds for root too). The rights are
// taken from this thread's effective set only and given back at the end:
// the game writes its files on the thread that runs its frames.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "support/file_size_limit.h"

enum class TRefusal { Full, ReadOnly };

class TRefusingFolder {
public:
    TRefusingFolder(const std::string& folder, TRefusal how) : folder_(folder) {
        if (how == TRefusal::Full) {
            full_ = std::make_unique<TFileSizeLimit>(0);
            holds_ = true;
            return;
        }
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0) return;
        mode_ = st.st_mode & 07777;
        chmod(folder.c_str(), 0555);
        chmoded_ = true;
        if (geteuid() == 0) {
            if (syscall(SYS_capget, &head_, saved_) != 0) return;
            __user_cap_data_struct narrowed[2] = {saved_[0], saved_[1]};
            for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                narrowed[cap / 32].effective &= ~(1u << (cap % 32));
            if (syscall(SYS_capset, &head_, narrowed) != 0) return;
            narrowed_ = true;
        }
        // A probe, as the game would write (access() asks with root's rights).
        const std::string probe = folder + "/.refusal-probe";
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        holds_ = fd < 0;
        if (fd >= 0) {
            close(fd);
            unlink(probe.c_str());
        }
    }
    ~TRefusingFolder() { Lift(); }
    // Whether the folder refuses writes (false: this process could not be
    // kept from writing it; the test is then skipped).
    bool Holds() const { return holds_; }
    // Ends the refusal before the scope does.
    void Lift() {
        full_.reset();
        if (narrowed_) syscall(SYS_capset, &head_, saved_);
        narrowed_ = false;
        if (chmoded_) chmod(folder_.c_str(), mode_);
        chmoded_ = false;
    }
    TRefusingFolder(const TRefusingFolder&) = delete;
    TRefusingFolder& operator=(const TRefusingFolder&) = delete;

private:
    std::string folder_;
    std::unique_ptr<TFileSizeLimit> full_;
    __user_cap_header_struct head_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    mode_t mode_ = 0755;
    bool chmoded_ = false, narrowed_ = false, holds_ = false;
};
