// Memory the system can hand out now, and the free memory this process
// gives back to it.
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
// Gives the pages the C library holds free back to the system. Blocks freed
// on the heap stay the process's otherwise, for as long as anything lives
// above them: after a list of thousands of photos is cleared, for the
// program's life.
void returnFreeMemory();
}  // namespace kf::platform
