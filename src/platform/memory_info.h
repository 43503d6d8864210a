// Memory the system can hand out now.
#pragma once
#include <cstdint>

namespace kf::platform {
// Bytes the kernel estimates can be allocated without swapping
// (MemAvailable of /proc/meminfo). Linux overcommits, so a trial allocation
// says nothing; this figure does. Falls back to free physical pages when the
// line is missing; -1 when neither can be read.
int64_t availableMemoryBytes();
// The MemAvailable figure of a /proc/meminfo text, in bytes; -1 without it.
int64_t parseMemAvailable(const char* meminfoText);
}  // namespace kf::platform
