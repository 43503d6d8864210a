// Large pages for the picture buffers.
//
// A 24 MP photo passes through a dozen buffers of 50 to 150 MB, most of them
// allocated for one run and freed after it. The C library maps each one
// afresh, and every 4 KB page then costs a page fault on first touch: about
// 400,000 faults to open such a photo, more than half of the CPU time of a
// full-size run on a virtual machine. On kernels that give large pages only
// to memory marked for them ("madvise" mode of transparent huge pages), the
// C library marks its mappings when its tunable asks for it, which it reads
// only when a process starts; so the program starts itself once more with
// the tunable set, before it has done anything else.
#pragma once
#include <optional>
#include <string>

namespace kf::platform {

// The tunables text to restart with, or nothing when a restart would not
// help: the tunable is already set (by an earlier restart or by the user),
// the kernel gives large pages to every mapping anyway or to none,
// KEENFRAME_NO_LARGE_PAGES is set, or the process runs under a tool that
// preloads itself (a restart would leave the tool behind).
std::optional<std::string> largePageTunables(const char* currentTunables, const char* transparentHugePageMode,
                                             const char* optOut, const char* preload);

// Restarts the running program (same file, same arguments, same process)
// with the large-page tunable when largePageTunables() asks for it; returns
// only when it does not restart. Call it first in main(), before any thread
// or window exists.
void restartWithLargePages(char** argv);

}  // namespace kf::platform
