#include "clock.h"

#include <chrono>
#include <thread>

namespace {

class TRealClock : public TClockSource {
public:
    uint32_t Millis() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                        start_)
                      .count();
        return static_cast<uint32_t>(1000000ull + static_cast<uint64_t>(ms));
    }
    void Delay(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The clock in use and the real one. Never destroyed: a clock scope held by
// a program's own static (a tool's fake clock) puts the clock back while
// exit() runs the destructors, after those of this file would have run.
struct TClocks {
    std::shared_ptr<TClockSource> real = std::make_shared<TRealClock>();
    std::shared_ptr<TClockSource> current = real;
};
TClocks& Clocks() {
    static TClocks* clocks = new TClocks;
    return *clocks;
}

std::shared_ptr<TClockSource>& Clock() { return Clocks().current; }

}  // namespace

void SetClockSource(std::shared_ptr<TClockSource> clock) {
    Clock() = clock ? std::move(clock) : Clocks().real;
}

uint32_t CurrentMillis() { return Clock()->Millis(); }

void DelayMillis(int ms) { Clock()->Delay(ms); }

TTimer::TTimer(double hertz) {
    period_ = hertz > 0 ? static_cast<int>(1000.0 / hertz) : 1000;
    if (period_ < 1) period_ = 1;
    start_ = CurrentMillis();
}

uint32_t TTimer::Ticks() const { return (CurrentMillis() - start_) / static_cast<uint32_t>(period_); }

int TTimer::Wait() {
    uint32_t now = Ticks();
    while (now == seen_) {
        uint32_t deadline = start_ + (seen_ + 1) * static_cast<uint32_t>(period_);
        int wait = static_cast<int>(deadline - CurrentMillis());
        DelayMillis(wait > 0 ? wait : 1);
        now = Ticks();
    }
    int passed = static_cast<int>(now - seen_);
    seen_ = now;
    // After a stall of more than a second, start counting afresh from here.
    if (passed > 1000 / period_) {
        start_ = CurrentMillis();
        seen_ = 0;
    }
    return passed;
}

std::shared_ptr<TTimer> CreateTimer(double hertz) { return std::make_shared<TTimer>(hertz); }

int WaitTimer(TTimer& timer) { return timer.Wait(); }
