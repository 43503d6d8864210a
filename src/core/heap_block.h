// Owned heap blocks of the core. Blocks come from malloc/calloc and go back
// with free, so a block can be handed over to or taken from the core's C
// style interfaces (texture slots, the scratch buffer) without a second kind
// of ownership. An allocation that fails gives an empty block; the caller
// turns that into its status code.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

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
    return HeapBlock<T>(static_cast<T*>(std::malloc(count * sizeof(T))));
}

// A block of the given size in bytes (at least one T), uninitialised; empty
// when memory is short.
template <typename T>
HeapBlock<T> allocBlockBytes(size_t bytes) {
    if (bytes == 0) return HeapBlock<T>();
    return HeapBlock<T>(static_cast<T*>(std::malloc(bytes)));
}

// count elements, every byte zero; empty for count 0 or when memory is short.
template <typename T>
HeapBlock<T> allocZeroedBlock(size_t count) {
    if (count == 0 || count > size_t(-1) / sizeof(T)) return HeapBlock<T>();
    return HeapBlock<T>(static_cast<T*>(std::calloc(count, sizeof(T))));
}

}  // namespace kf::core
