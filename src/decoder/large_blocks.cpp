// kf_decode's allocator: every block from kLargeBlockBytes up lives in a
// shared memory block of its own (memfd), every other one comes from
// glibc's allocator; all of them zero-filled.
//
// The decoded picture (FreeImage allocates a bitmap's header, palette and
// rows in one block; LibRaw its developed picture) is then handed to the
// program as it is, sealed against shrinking: the program maps those very
// pages, nothing copies them on the way. And a picture never holds
// memory the file did not fill: a damaged file that leaves rows undecoded
// gives the same picture on every load.
//
// glibc lets a program replace its allocator by defining malloc, free,
// calloc, realloc and the aligned and size queries; the small blocks are
// delegated to glibc's own through __libc_calloc and __libc_free. Every
// block carries a small header in front of it. Built into kf_decode only,
// never under AddressSanitizer (which brings its own allocator).
#if !defined(__SANITIZE_ADDRESS__)

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "decoder/decode_session.h"

extern "C" {
void* __libc_calloc(size_t, size_t);
void __libc_free(void*);
}

namespace {

constexpr size_t kLargeBlockBytes = size_t(1) << 20;
#if defined(MADV_POPULATE_WRITE)
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;  // Linux 5.14; an older kernel ignores it
#endif
constexpr uint64_t kSmallMagic = 0x6b66736d616c6c31ull;
constexpr uint64_t kLargeMagic = 0x6b666c6172676531ull;

// Right in front of every block.
struct alignas(16) SHead {
    uint64_t magic;
    uint64_t size;      // the caller's bytes
    uint8_t* base;      // what glibc gave, or where the memfd is mapped
    uint64_t mapped;    // large: bytes of the mapping
    int32_t fd;         // large: the memfd
    uint32_t offset;    // large: where the caller's bytes begin in the mapping
};
static_assert(sizeof(SHead) % 16 == 0, "blocks stay aligned to 16 bytes");

// The large blocks, for the finder: few live at once.
struct SEntry {
    uint8_t* base;
    uint64_t mapped;
    int fd;
};
constexpr int kEntries = 4096;
SEntry g_entries[kEntries];
std::atomic_flag g_entriesLock = ATOMIC_FLAG_INIT;

struct SLocked {
    SLocked() {
        while (g_entriesLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~SLocked() { g_entriesLock.clear(std::memory_order_release); }
};

bool remember(uint8_t* base, uint64_t mapped, int fd) {
    SLocked lock;
    for (SEntry& e : g_entries)
        if (!e.base) {
            e = SEntry{base, mapped, fd};
            return true;
        }
    return false;
}

void forget(uint8_t* base) {
    SLocked lock;
    for (SEntry& e : g_entries)
        if (e.base == base) {
            e = SEntry{nullptr, 0, -1};
            return;
        }
}

void moved(uint8_t* from, uint8_t* to, uint64_t mapped) {
    SLocked lock;
    for (SEntry& e : g_entries)
        if (e.base == from) {
            e.base = to;
            e.mapped = mapped;
            return;
        }
}

// Takes the large block holding [first, first + bytes) from the allocator:
// forgotten, its memfd and its mapping the caller's (it must not be freed
// any more).
bool takeShared(const void* first, uint64_t bytes, kfdec::SSharedBlock* out) {
    const auto* p = static_cast<const uint8_t*>(first);
    SEntry taken{nullptr, 0, -1};
    {
        SLocked lock;
        for (SEntry& e : g_entries)
            if (e.base && p >= e.base && p < e.base + e.mapped && bytes <= uint64_t(e.base + e.mapped - p)) {
                taken = e;
                e = SEntry{nullptr, 0, -1};
                break;
            }
    }
    if (!taken.base) return false;
    out->fd = taken.fd;
    out->offset = uint64_t(p - taken.base);
    out->size = taken.mapped;
    return true;
}

const bool g_finderSet = [] {
    kfdec::SetSharedBlockTaker(&takeShared);
    return true;
}();

size_t pageBytes() {
    static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    return page;
}

uint64_t roundUp(uint64_t n, uint64_t to) { return (n + to - 1) / to * to; }

SHead* headOf(void* p) { return reinterpret_cast<SHead*>(static_cast<uint8_t*>(p) - sizeof(SHead)); }

void* refused() {
    kfdec::NoteMemoryBoundReached();
    errno = ENOMEM;
    return nullptr;
}

void* allocateSmall(size_t n, size_t alignment) {
    const size_t extra = sizeof(SHead) + (alignment > 16 ? alignment : 0);
    if (n > SIZE_MAX - extra) return refused();
    auto* raw = static_cast<uint8_t*>(__libc_calloc(1, n + extra));
    if (!raw) return refused();
    uint8_t* user = raw + sizeof(SHead);
    if (alignment > 16) user = reinterpret_cast<uint8_t*>(roundUp(uint64_t(user), alignment));
    SHead* h = headOf(user);
    h->magic = kSmallMagic;
    h->size = n;
    h->base = raw;
    h->mapped = 0;
    h->fd = -1;
    h->offset = 0;
    return user;
}

// ---- making a large block's pages side by side ----

// Faulting a picture's pages in is what its allocation costs most; the
// kernel makes them side by side on as many cores as the process may use.
// Helpers started with the process (none are started inside an allocation)
// each make a part of a large block while the allocating thread makes the
// first.
constexpr size_t kSideBySideBytes = size_t(16) << 20;
constexpr unsigned kMaxHelpers = 3;

void makePages(uint8_t* at, size_t bytes) {
    if (bytes > 0) ::madvise(at, bytes, kPopulateWrite);
}

class CPageMakers {
public:
    CPageMakers() {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        const int usable = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
        const unsigned wanted = unsigned(std::clamp(usable - 1, 0, int(kMaxHelpers)));
        // Small stacks: the memory bound counts address space.
        pthread_attr_t small;
        ::pthread_attr_init(&small);
        ::pthread_attr_setstacksize(&small, size_t(64) << 10);
        ::pthread_attr_setdetachstate(&small, PTHREAD_CREATE_DETACHED);
        for (unsigned i = 0; i < wanted; ++i) {
            m_starts[i] = SStart{this, i};
            pthread_t thread;
            // No helper, no harm: its part is made by the allocating thread.
            if (::pthread_create(&thread, &small, &CPageMakers::start, &m_starts[i]) != 0) break;
            ++m_helpers;
        }
        ::pthread_attr_destroy(&small);
    }

    void make(uint8_t* at, size_t bytes) {
        const unsigned helpers = bytes >= kSideBySideBytes ? m_helpers : 0;
        if (helpers == 0) {
            makePages(at, bytes);
            return;
        }
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        const size_t part = (bytes / (helpers + 1) + page - 1) / page * page;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (unsigned i = 0; i < helpers; ++i) {
                const size_t begin = std::min(bytes, part * (i + 1));
                m_parts[i] = SPart{at + begin, std::min(part, bytes - begin), true};
            }
            m_busy = helpers;
        }
        m_wake.notify_all();
        makePages(at, std::min(part, bytes));
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait(lock, [this] { return m_busy == 0; });
    }

private:
    struct SPart {
        uint8_t* at;
        size_t bytes;
        bool waiting;
    };

    struct SStart {
        CPageMakers* makers;
        unsigned index;
    };
    static void* start(void* what) {
        const SStart* s = static_cast<const SStart*>(what);
        s->makers->serve(s->index);
        return nullptr;
    }

    void serve(unsigned i) {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return m_parts[i].waiting; });
            const SPart part = m_parts[i];
            m_parts[i].waiting = false;
            lock.unlock();
            makePages(part.at, part.bytes);
            lock.lock();
            if (--m_busy == 0) m_done.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    SPart m_parts[kMaxHelpers] = {};
    SStart m_starts[kMaxHelpers] = {};
    unsigned m_busy = 0;
    unsigned m_helpers = 0;
};

CPageMakers& pageMakers() {
    // Never destroyed: its helpers wait on it to the process's end.
    static CPageMakers* makers = new CPageMakers();
    return *makers;
}

// Started with the process, before any allocation asks for them.
const bool g_pageMakersStarted = [] {
    pageMakers();
    return true;
}();

void* allocateLarge(size_t n, size_t alignment) {
    const uint64_t offset = roundUp(sizeof(SHead), alignment > 64 ? alignment : 64);
    if (offset >= pageBytes() * 16 || n > (uint64_t(1) << 46)) return allocateSmall(n, alignment);
    const uint64_t mapped = roundUp(offset + n, pageBytes());
    const int fd = ::memfd_create("kf block", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    // Out of descriptors: glibc's heap holds it (handed over as a copy).
    if (fd < 0) return allocateSmall(n, alignment);
    if (::ftruncate(fd, off_t(mapped)) != 0) {
        ::close(fd);
        return refused();
    }
    void* at = ::mmap(nullptr, size_t(mapped), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
        ::close(fd);
        return refused();
    }
    // Its pages made at once: one call instead of a fault per page as the
    // decoder first writes them (what a picture's allocation costs most).
    if (kfdec::LargeBlocksMadeWhole()) pageMakers().make(static_cast<uint8_t*>(at), size_t(mapped));
    auto* base = static_cast<uint8_t*>(at);
    if (!remember(base, mapped, fd)) {
        ::munmap(at, size_t(mapped));
        ::close(fd);
        return allocateSmall(n, alignment);
    }
    uint8_t* user = base + offset;
    SHead* h = headOf(user);
    h->magic = kLargeMagic;
    h->size = n;
    h->base = base;
    h->mapped = mapped;
    h->fd = fd;
    h->offset = uint32_t(offset);
    return user;
}

void* allocate(size_t n, size_t alignment) {
    return n >= kLargeBlockBytes ? allocateLarge(n, alignment) : allocateSmall(n, alignment);
}

void release(void* p) {
    if (!p) return;
    SHead* h = headOf(p);
    if (h->magic == kSmallMagic) {
        h->magic = 0;
        __libc_free(h->base);
    } else if (h->magic == kLargeMagic) {
        h->magic = 0;
        uint8_t* base = h->base;
        const uint64_t mapped = h->mapped;
        const int fd = h->fd;
        forget(base);
        ::munmap(base, size_t(mapped));
        ::close(fd);
    } else {
        // Not one of these blocks (none should come here).
        __libc_free(p);
    }
}

size_t sizeOf(void* p) {
    if (!p) return 0;
    const SHead* h = headOf(p);
    return h->magic == kSmallMagic || h->magic == kLargeMagic ? size_t(h->size) : 0;
}

bool validAlignment(size_t alignment) { return alignment != 0 && (alignment & (alignment - 1)) == 0; }

}  // namespace

extern "C" {

void* malloc(size_t n) { return allocate(n, 16); }

void free(void* p) { release(p); }

void* calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return allocate(count * size, 16);
}

void* realloc(void* p, size_t n) {
    if (!p) return allocate(n, 16);
    if (n == 0) {
        release(p);
        return nullptr;
    }
    SHead* h = headOf(p);
    if (h->magic != kSmallMagic && h->magic != kLargeMagic) return nullptr;
    const size_t old = size_t(h->size);
    if (n <= old) {
        // Smaller: the bytes let go read as zero should the block grow again.
        std::memset(static_cast<uint8_t*>(p) + n, 0, old - n);
        h->size = n;
        return p;
    }
    if (h->magic == kLargeMagic) {
        // Larger: the memfd grows (its new bytes are zero) and its mapping
        // moves where it must, without a copy.
        const uint64_t mapped = roundUp(uint64_t(h->offset) + n, pageBytes());
        uint8_t* base = h->base;
        const uint64_t oldMapped = h->mapped;
        const int fd = h->fd;
        const uint32_t offset = h->offset;
        if (::ftruncate(fd, off_t(mapped)) != 0) return refused();
        void* at = ::mremap(base, size_t(oldMapped), size_t(mapped), MREMAP_MAYMOVE);
        if (at == MAP_FAILED) return refused();
        auto* to = static_cast<uint8_t*>(at);
        if (kfdec::LargeBlocksMadeWhole()) pageMakers().make(to + oldMapped, size_t(mapped - oldMapped));
        moved(base, to, mapped);
        uint8_t* user = to + offset;
        SHead* moved = headOf(user);
        moved->base = to;
        moved->mapped = mapped;
        moved->size = n;
        return user;
    }
    void* q = allocate(n, 16);
    if (!q) return nullptr;
    std::memcpy(q, p, old);
    release(p);
    return q;
}

void* memalign(size_t alignment, size_t n) {
    if (!validAlignment(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return allocate(n, alignment);
}

void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }

int posix_memalign(void** out, size_t alignment, size_t n) {
    if (!validAlignment(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    void* p = allocate(n, alignment);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t n) { return allocate(n, pageBytes()); }

void* pvalloc(size_t n) { return allocate(size_t(roundUp(n, pageBytes())), pageBytes()); }

size_t malloc_usable_size(void* p) { return sizeOf(p); }

}  // extern "C"

#endif  // !__SANITIZE_ADDRESS__
