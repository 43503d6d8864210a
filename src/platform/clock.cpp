/*
 * Answers time queries through one atomic pointer, falling back to the monotonic clock in
 * nanoseconds while it is null.
 */
#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace kf::platform {
namespace {
std::atomic<ICounter*> g_counter{nullptr};

int64_t systemNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000LL + int64_t(ts.tv_nsec);
}
}  // namespace

int64_t counterNow() {
    // Acquire pairs with the release in SetCounter, so a counter set up before its installation is
    // seen complete here.
    const ICounter* c = g_counter.load(std::memory_order_acquire);
    return c ? c->now() : systemNow();
}
int64_t counterFrequency() {
    const ICounter* c = g_counter.load(std::memory_order_acquire);
    return c ? c->frequency() : 1000000000LL;
}
void SetCounter(ICounter* counter) { g_counter.store(counter, std::memory_order_release); }
}  // namespace kf::platform
