// A full disk for the length of a scope: the process may write no file
// beyond `bytes` (RLIMIT_FSIZE), and the signal that limit raises is ignored,
// so writes fail with an error as they would on a full disk.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit() { Lift(); }
    // Ends the limit before the scope does.
    void Lift() {
        if (lifted_) return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool lifted_ = false;
};

// Catches what is written to stderr during a scope in a pipe, which (unlike
// the file gtest's own capture uses) no file size limit stops.
class TStderrPipe {
public:
    TStderrPipe() {
        std::fflush(stderr);
        if (pipe(fds_) != 0) return;
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        saved_ = dup(2);
        dup2(fds_[1], 2);
    }
    ~TStderrPipe() { Take(); }
    // Everything written so far; stderr is given back.
    std::string Take() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
            close(fds_[1]);
            saved_ = -1;
            char buf[4096];
            for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;) text_.append(buf, static_cast<size_t>(n));
            close(fds_[0]);
        }
        return text_;
    }
    TStderrPipe(const TStderrPipe&) = delete;
    TStderrPipe& operator=(const TStderrPipe&) = delete;

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
    std::string text_;
};
