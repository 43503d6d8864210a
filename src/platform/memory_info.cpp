/*
 * Takes the kernel's own estimate from /proc/meminfo first and asks sysconf for free pages only
 * when that gives no figure.
 */
#include "platform/memory_info.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kf::platform {

int64_t parseMemAvailable(const char* text) {
    if (!text) return -1;
    const char* p = std::strstr(text, "MemAvailable:");
    if (!p) return -1;
    p += std::strlen("MemAvailable:");
    char* end = nullptr;
    // strtoll skips the padding blanks and stops at the unit: "MemAvailable:   2048 kB" gives
    // 2048, returned as 2097152.
    const long long kb = std::strtoll(p, &end, 10);
    if (end == p || kb < 0) return -1;
    return int64_t(kb) * 1024;
}

int64_t availableMemoryBytes() {
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        // One byte stays spare for the terminator the text search needs.
        char buf[4096];
        const size_t n = std::fread(buf, 1, sizeof(buf) - 1, f);
        std::fclose(f);
        buf[n] = '\0';
        const int64_t v = parseMemAvailable(buf);
        if (v >= 0) return v;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    if (pages < 0 || size <= 0) return -1;
    return int64_t(pages) * int64_t(size);
}

void returnFreeMemory() { ::malloc_trim(0); }

}  // namespace kf::platform
