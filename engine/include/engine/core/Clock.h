#pragma once
// Where the engine reads the time from. The host uses SteadyClock; tests use FakeClock and
// advance it by hand, so nothing ever waits on the wall clock.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never decreases.
    virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class FakeClock final : public Clock {
public:
    explicit FakeClock(double start = 0) : now_(start) {}
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

}  // namespace engine
