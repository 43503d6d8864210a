// Owned heap blocks of the core. Blocks go back with free, so a block can be
// handed over to or taken from the core's C style interfaces (texture slots,
// the scratch buffer) without a second kind of ownership; blocks of picture
// size start on a large-page boundary and are marked for large pages
// (platform/large_pages.h). An allocation that fails gives an empty block;
// the caller turns that into its status code.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/large_pages.h"

namespace kf::core {

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

// An owned array of trivially copyable T.
template <typename T>
using HeapBlock = std::unique_ptr<T[], FreeDeleter>;

// count elements, uninitialised; empty for count 0 or when memory is short.
template <typename T>
HeapBlock<T> allocBlock(size_t count) {
    if (count == 0 || count > size_t(-1) / sizeof(T)) return HeapBlock<T>();
    return HeapBlock<T>(static_cast<T*>(kf::platform::allocLargeBlock(count * sizeof(T))));
}

// A block of the given size in bytes (at least one T), uninitialised; empty
// when memory is short.
template <typename T>
HeapBlock<T> allocBlockBytes(size_t bytes) {
    if (bytes == 0) return HeapBlock<T>();
    return HeapBlock<T>(static_cast<T*>(kf::platform::allocLargeBlock(bytes)));
}

// count elements, every byte zero; empty for count 0 or when memory is short.
template <typename T>
HeapBlock<T> allocZeroedBlock(size_t count) {
    if (count == 0 || count > size_t(-1) / sizeof(T)) return HeapBlock<T>();
    if (count * sizeof(T) < kf::platform::kLargePageBytes)
        return HeapBlock<T>(static_cast<T*>(std::calloc(count, sizeof(T))));
    HeapBlock<T> block = allocBlock<T>(count);
    if (block) std::memset(static_cast<void*>(block.get()), 0, count * sizeof(T));
    return block;
}

}  // namespace kf::core
