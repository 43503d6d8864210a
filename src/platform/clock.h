// High-resolution monotonic counter (stand-in for the performance counter).
#pragma once
#include <cstdint>

namespace kf::platform {
// Current counter value in ticks.
int64_t counterNow();
// Ticks per second.
int64_t counterFrequency();
}  // namespace kf::platform
