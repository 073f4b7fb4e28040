// A clock moved by hand, for scripted runs and tests: frame timers finish at
// once and land exactly on their deadlines.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/clock.h"

// Delay advances the clock instead of waiting.
class TFakeClock : public TClockSource {
public:
    explicit TFakeClock(uint32_t start = 1000000) : now_(start) {}
    uint32_t Millis() override { return now_; }
    void Delay(int ms) override {
        if (ms > 0) now_ += static_cast<uint32_t>(ms);
        ++delays_;
    }
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }
    int Delays() const { return delays_; }

private:
    uint32_t now_;
    int delays_ = 0;
};

// Installs a fake clock for the scope's lifetime.
class TFakeClockScope {
public:
    explicit TFakeClockScope(uint32_t start = 1000000) : clock_(std::make_shared<TFakeClock>(start)) {
        SetClockSource(clock_);
    }
    ~TFakeClockScope() { SetClockSource(nullptr); }
    TFakeClock& operator*() { return *clock_; }
    TFakeClock* operator->() { return clock_.get(); }

private:
    std::shared_ptr<TFakeClock> clock_;
};
