// Large pages for the picture buffers.
//
// A 24 MP photo passes through a dozen buffers of 50 to 150 MB, most of them
// allocated for one run and freed after it. Each fresh 4 KB page costs a
// page fault on its first touch: about 400,000 faults to open such a photo,
// more than half of the CPU time of a full-size run on a virtual machine.
// Where the kernel gives large (2 MB) pages only to memory marked for them
// ("madvise" mode of transparent huge pages), the program's own large
// buffers are allocated aligned to 2 MB and marked with MADV_HUGEPAGE; in
// the other modes the kernel decides alone and nothing is marked. Nothing
// else of the process (no environment, no other library's memory) changes.
// KEENFRAME_NO_LARGE_PAGES set to a non-empty value turns the marking off.
#pragma once
#include <cstddef>

namespace kf::platform {

// The size of a large page, and the size from which a block gets them.
constexpr size_t kLargePageBytes = size_t(2) << 20;

// Whether the kernel's mode text ("always [madvise] never": the bracketed
// one is in force) gives large pages only to marked memory, and the user has
// not turned the marking off (`optOut` non-empty).
bool largePagesWantAdvice(const char* transparentHugePageMode, const char* optOut);

// largePagesWantAdvice() for this process: the kernel's mode and
// KEENFRAME_NO_LARGE_PAGES, read once.
bool largePagesAdvised();

// A block for a large buffer; std::free gives it back. From kLargePageBytes
// on it starts on a 2 MB boundary, its length is rounded up to whole large
// pages, and it is marked for large pages where largePagesAdvised(); smaller
// blocks come from malloc. Uninitialised; null for 0 bytes or when memory
// is short.
void* allocLargeBlock(size_t bytes);

// Marks the whole large pages inside [block, block + bytes) for large pages
// where largePagesAdvised(), for a block that came from elsewhere (a
// vector's storage) and is not yet touched. Does nothing otherwise.
void adviseLargePages(void* block, size_t bytes);

}  // namespace kf::platform
