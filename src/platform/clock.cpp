#include "platform/clock.h"

#include <ctime>

namespace kf::platform {
int64_t counterNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000LL + int64_t(ts.tv_nsec);
}
int64_t counterFrequency() { return 1000000000LL; }
}  // namespace kf::platform
