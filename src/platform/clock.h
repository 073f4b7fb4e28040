// The millisecond clock, frame timers and delays.
// CurrentMillis counts from start-up plus 1,000,000 in 32 bits, so the clock
// never starts at 0. Tests swap in a clock of their own.
#pragma once

#include <cstdint>
#include <memory>

class TClockSource {
public:
    virtual ~TClockSource() = default;
    virtual uint32_t Millis() = 0;
    virtual void Delay(int ms) = 0;
};

// Installs a clock (null restores the real one).
void SetClockSource(std::shared_ptr<TClockSource> clock);

uint32_t CurrentMillis();
void DelayMillis(int ms);

// A periodic timer. The period is the whole milliseconds of 1000 / rate
// (55 Hz gives 18 ms); ticks fall on absolute deadlines from its creation.
class TTimer {
public:
    explicit TTimer(double hertz);
    int PeriodMillis() const { return period_; }
    // Ticks since the timer started.
    uint32_t Ticks() const;
    // Blocks until at least one tick has passed since the previous wait and
    // returns the ticks since then. After a long stall it resynchronises.
    int Wait();

private:
    int period_;
    uint32_t start_;
    uint32_t seen_ = 0;
};

std::shared_ptr<TTimer> CreateTimer(double hertz);
int WaitTimer(TTimer& timer);
