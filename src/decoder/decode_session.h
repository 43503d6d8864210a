// The decoder's side of a session (decode_protocol.h): one photo, read from
// the descriptor the program handed over, its type, header, metadata and
// pixels.
#pragma once

#include <cstdint>

namespace kfdec {

// Serves the one session of this process on `socket` until the program
// closes its end or the picture has been delivered; the process's exit code.
int ServeSession(int socket);

// A block the decoder allocated that lives in a shared memory block of its
// own (kf_decode's allocator keeps large blocks so), taken from the
// allocator to be handed over: the memfd (now the taker's to close), where
// the bytes begin in it, and its size (mapped at the bytes' address less
// the offset; the taker's to unmap). Nothing may free the block then.
// Without a taker every picture is copied into a new block.
struct SSharedBlock {
    int fd = -1;
    uint64_t offset = 0;
    uint64_t size = 0;
};
using SharedBlockTaker = bool (*)(const void* first, uint64_t bytes, SSharedBlock* out);
void SetSharedBlockTaker(SharedBlockTaker taker);

// Whether the allocator gives a large block a shared memory block of its
// own, one that can be handed over without a copy, or takes it from this
// process's own memory, whose pages cost less to make and whose block is
// never handed over. Shared (the default) while an image library's reader
// runs: it allocates the bitmap it returns among its other blocks. Not
// shared while LibRaw develops: none of its working blocks is the picture,
// which the decoder allocates itself, shared. The setting holds for every
// thread of the process (a library's helper threads allocate as well).
void SetLargeBlocksShared(bool shared);
bool LargeBlocksShared();

// The setting above for as long as it lives, the one before restored.
class CLargeBlocksShared {
public:
    explicit CLargeBlocksShared(bool shared) : m_before(LargeBlocksShared()) { SetLargeBlocksShared(shared); }
    ~CLargeBlocksShared() { SetLargeBlocksShared(m_before); }
    CLargeBlocksShared(const CLargeBlocksShared&) = delete;
    CLargeBlocksShared& operator=(const CLargeBlocksShared&) = delete;

private:
    bool m_before;
};

// Starts the allocator's helper threads (they make large blocks' pages
// ahead of the decoder). Called once the process is confined: until then
// it has a single thread. Without them the decoding thread makes the pages.
void StartLargeBlockHelpers();

// Told by the allocator when the memory bound refused it memory; a decode
// that then fails is reported as stopped by the bound.
void NoteMemoryBoundReached();
bool MemoryBoundReached();

}  // namespace kfdec
