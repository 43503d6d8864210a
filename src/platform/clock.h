// High-resolution monotonic counter (stand-in for the performance counter).
// The counter under it is replaceable so that tests of timing rules (double
// presses, key intervals) advance time instead of sleeping.
#pragma once
#include <cstdint>

namespace kf::platform {
// Current counter value in ticks.
int64_t counterNow();
// Ticks per second.
int64_t counterFrequency();

// Source of the counter. The default reads the monotonic system clock in
// nanoseconds.
class ICounter {
public:
    virtual ~ICounter() = default;
    virtual int64_t now() const = 0;
    virtual int64_t frequency() const = 0;
};

// Installs a counter (not owned); null restores the system clock. Install it
// before the timed code runs and remove it before it is destroyed.
void SetCounter(ICounter* counter);

// A counter that stands still until it is advanced (nanosecond ticks).
class CManualCounter : public ICounter {
public:
    explicit CManualCounter(int64_t start = 1000000000LL) : m_now(start) {}
    int64_t now() const override { return m_now; }
    int64_t frequency() const override { return 1000000000LL; }
    void advanceMs(double ms) { m_now += int64_t(ms * 1.0e6); }

private:
    int64_t m_now;
};

// Installs a manual counter for the lifetime of the scope.
class CScopedManualCounter : public CManualCounter {
public:
    explicit CScopedManualCounter(int64_t start = 1000000000LL) : CManualCounter(start) { SetCounter(this); }
    ~CScopedManualCounter() override { SetCounter(nullptr); }
    CScopedManualCounter(const CScopedManualCounter&) = delete;
    CScopedManualCounter& operator=(const CScopedManualCounter&) = delete;
};
}  // namespace kf::platform
