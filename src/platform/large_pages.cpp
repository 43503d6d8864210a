/*
 * Hands out big buffers on large-page boundaries and marks them with madvise where the kernel
 * waits for that. The choice is made once per process, on first use, and holds for all blocks.
 * Marking is only a hint, so a block is usable without it.
 */
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace kf::platform {

bool largePagesWantAdvice(const char* transparentHugePageMode, const char* optOut) {
    if (optOut && *optOut) return false;
    return transparentHugePageMode && std::strstr(transparentHugePageMode, "[madvise]");
}

bool largePagesAdvised() {
    static const bool advised = [] {
        std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
        if (!in) return false;
        const std::string mode{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return largePagesWantAdvice(mode.c_str(), std::getenv("KEENFRAME_NO_LARGE_PAGES"));
    }();
    return advised;
}

void* allocLargeBlock(size_t bytes) {
    if (bytes == 0) return nullptr;
    if (bytes < kLargePageBytes) return std::malloc(bytes);
    // Keeps the rounding below from wrapping round to a tiny length.
    if (bytes > size_t(-1) - kLargePageBytes) return nullptr;
    // Rounds up, 3 MiB to 4 MiB for instance, so that the last large page belongs wholly to the
    // block.
    const size_t length = (bytes + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    void* block = std::aligned_alloc(kLargePageBytes, length);
    if (block) adviseLargePages(block, length);
    return block;
}

void adviseLargePages(void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (!block || bytes < kLargePageBytes || !largePagesAdvised()) return;
    // Rounds inward, so that neighbouring memory is not marked: 4 MiB starting at address 1 MiB
    // leaves only 2 to 4 MiB.
    const uintptr_t lo = (reinterpret_cast<uintptr_t>(block) + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    const uintptr_t hi = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kLargePageBytes - 1);
    // A refusal only leaves the block on small pages.
    if (hi > lo) (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace kf::platform
