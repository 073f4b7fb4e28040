#include "stop_signal.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/coverage.h"

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t gSignal = 0;
int gWake[2] = {-1, -1};  // the handler writes a byte; the watchdog reads it

// Never destroyed: the watchdog may still read it while exit() runs the
// destructors of the program's statics.
struct TStopState {
    std::mutex lock;
    std::vector<std::string> folders;
    std::function<void()> lastWords;
};
TStopState& StopState() {
    static TStopState* state = new TStopState;
    return *state;
}

void OnStopSignal(int sig) {
    if (gSignal == 0) gSignal = sig;
    const int saved = errno;
    const char byte = 1;
    if (write(gWake[1], &byte, 1) < 0) {
    }
    errno = saved;
}

void RemoveFolders() {
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> hold(StopState().lock);
        folders = StopState().folders;
    }
    for (const std::string& folder : folders) {
        // The program may still be writing into it: further passes take
        // what came in while the first one ran, until it stays gone a moment.
        std::error_code ec;
        for (int pass = 0, gone = 0; pass < 50 && gone < 3; ++pass) {
            if (std::filesystem::exists(folder, ec)) {
                std::filesystem::remove_all(folder, ec);
                gone = 0;
            } else {
                ++gone;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }
}

[[noreturn]] void EndBy(int sig) {
    std::fflush(nullptr);
    WriteCoverageNow();
    RemoveFolders();
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: the default action ends the process
}

// Waits for a stop signal; if the program has not ended within the grace
// period, ends it.
void Watch() {
    char byte = 0;
    while (read(gWake[0], &byte, 1) < 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopGraceMs));
    std::fprintf(stderr, "lumo: still busy %d ms after the stop signal; ending now\n", kStopGraceMs);
    std::function<void()> lastWords;
    {
        std::lock_guard<std::mutex> hold(StopState().lock);
        lastWords = StopState().lastWords;
    }
    if (lastWords) lastWords();
    EndBy(gSignal ? gSignal : SIGTERM);
}

}  // namespace

void InstallStopSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) {
            std::perror("lumo: no stop-signal pipe");
            return;
        }
        // The watchdog blocks on the pipe; only the handler's write wakes it.
        const int flags = fcntl(gWake[0], F_GETFL);
        fcntl(gWake[0], F_SETFL, flags & ~O_NONBLOCK);
        // SDL would turn these signals into a quit event seen only by the
        // next frame; the game's own handler takes them instead.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int sig : kStopSignals) sigaction(sig, &action, nullptr);
        std::thread(Watch).detach();
    });
}

int StopSignal() { return gSignal; }

void RemoveWhenStopped(const std::string& folder) {
    if (folder.empty()) return;
    std::lock_guard<std::mutex> hold(StopState().lock);
    StopState().folders.push_back(folder);
}

void ForgetWhenStopped(const std::string& folder) {
    std::lock_guard<std::mutex> hold(StopState().lock);
    auto& folders = StopState().folders;
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
}

void SetStopLastWords(std::function<void()> lastWords) {
    std::lock_guard<std::mutex> hold(StopState().lock);
    StopState().lastWords = std::move(lastWords);
}

void EndByStopSignal() { EndBy(gSignal ? gSignal : SIGTERM); }
