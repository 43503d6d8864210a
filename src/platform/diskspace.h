// Size and free space of the file system that holds a path.
#pragma once
#include <cstdint>

namespace kf::platform {
// Total and free bytes (free counts blocks reserved for root as well).
// Returns false and leaves -1/-1 when the path cannot be queried.
bool diskSpace(const char* utf8Path, int64_t* totalBytes, int64_t* freeBytes);
}  // namespace kf::platform
