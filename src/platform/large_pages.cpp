#include "platform/large_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kf::platform {

namespace {
constexpr const char* kTunable = "glibc.malloc.hugetlb";
}

std::optional<std::string> largePageTunables(const char* currentTunables, const char* transparentHugePageMode,
                                             const char* optOut, const char* preload) {
    if (optOut && *optOut) return std::nullopt;
    // Memory checkers and profilers preload their own library; the restarted
    // program would run without them.
    if (preload && (std::strstr(preload, "vgpreload") || std::strstr(preload, "libasan") ||
                    std::strstr(preload, "libtsan") || std::strstr(preload, "heaptrack")))
        return std::nullopt;
    const std::string current = currentTunables ? currentTunables : "";
    if (current.find(kTunable) != std::string::npos) return std::nullopt;
    // The kernel's mode reads "always [madvise] never": only the bracketed
    // one is in force.
    if (!transparentHugePageMode || !std::strstr(transparentHugePageMode, "[madvise]")) return std::nullopt;
    std::string tunables = current;
    if (!tunables.empty()) tunables += ':';
    tunables += kTunable;
    tunables += "=1";
    return tunables;
}

void restartWithLargePages(char** argv) {
    if (!argv || !argv[0]) return;
    std::string mode;
    {
        std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
        if (!in) return;
        mode.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::optional<std::string> tunables = largePageTunables(
        std::getenv("GLIBC_TUNABLES"), mode.c_str(), std::getenv("KEENFRAME_NO_LARGE_PAGES"), std::getenv("LD_PRELOAD"));
    if (!tunables) return;
    const char* before = std::getenv("GLIBC_TUNABLES");
    const std::string kept = before ? before : "";
    if (setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv);
    // The restart failed (no /proc, say): go on as started, without the tunable.
    if (before)
        setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

}  // namespace kf::platform
