// How a benchmark ends when it is asked to stop: as the tools do, by the
// stop signal (SIGTERM, SIGINT, SIGHUP) and without its scratch folders. Call
// InstallStopSignals first thing in main, make scratch folders with
// MakeBenchScratch, call EndIfStopped once a frame; a run in a child process
// goes through RunInChild, which hands the signal on.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/stop_signal.h"

// A new folder "lumo-bench-XXXXXX" in the temporary folder ($TMPDIR or
// /tmp), removed when a stop signal ends the process; "" when it cannot be made.
inline std::string MakeBenchScratch() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "lumo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    RemoveWhenStopped(pattern);
    return pattern;
}

// Removes a folder MakeBenchScratch made, with everything in it.
inline void RemoveBenchScratch(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    ForgetWhenStopped(folder);
}

// Ends the process by the stop signal when one came.
inline void EndIfStopped() {
    if (StopSignal()) EndByStopSignal();
}

// Runs this program again, from its start, in a child process with `extra`
// arguments after its own; the child's exit code, or -1 when a signal ended
// it. The child installs the stop signals itself: a stop signal that comes
// to this process is handed on to it, and this process waits until the child
// (and its scratch folders) are gone before it ends by the signal, however
// long the child takes within its own grace period.
inline int RunInChild(int argc, char** argv, const std::vector<std::string>& extra) {
    std::vector<std::string> args(argv, argv + argc);
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> list;
    for (std::string& a : args) list.push_back(a.data());
    list.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv("/proc/self/exe", list.data());
        std::_Exit(127);
    }
    if (pid < 0) return -1;
    // Should this process's own grace run out first, its watchdog waits for
    // the child before it ends the process.
    SetStopLastWords([pid] {
        kill(pid, StopSignal() ? StopSignal() : SIGTERM);
        waitpid(pid, nullptr, 0);
    });
    int status = 0;
    bool handedOn = false;
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) break;
        if (got < 0) {  // reaped by the watchdog's last words
            status = 0;
            break;
        }
        if (StopSignal() && !handedOn) {
            kill(pid, StopSignal());
            handedOn = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SetStopLastWords(nullptr);
    EndIfStopped();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
