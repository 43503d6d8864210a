// kf_decode's allocator: every block from kLargeBlockBytes up lives in a
// mapping of its own, every other one comes from glibc's allocator; all of
// them zero-filled.
//
// A large block allocated while large blocks are to be shared
// (kfdec::LargeBlocksShared) is a shared memory block (memfd). The decoded
// picture (FreeImage allocates a bitmap's header, palette and rows in one
// block) is then handed to the program as it is, sealed against shrinking:
// the program maps those very pages, nothing copies them on the way. Any
// other large block (LibRaw's working blocks, none of which is handed
// over) is anonymous memory of this process, whose pages cost less to make
// than a shared block's, and fewer of them: it asks for huge pages. And a
// picture never holds memory the file did not fill: a damaged file that
// leaves rows undecoded gives the same picture on every load.
//
// glibc lets a program replace its allocator by defining malloc, free,
// calloc, realloc and the aligned and size queries; the small blocks are
// delegated to glibc's own through __libc_calloc and __libc_free. Every
// block carries a small header in front of it. memset is replaced too, so
// that clearing a large shared block costs no more than what the block
// holds. Built into kf_decode only, never under AddressSanitizer (which
// brings its own allocator).
//
// The system calls it makes: mmap, munmap, mremap and madvise; for shared
// blocks memfd_create, ftruncate, lseek (SEEK_DATA and SEEK_HOLE on its own
// memfds) and close; and the page helpers' threads (clone, futex,
// sched_getaffinity). It opens no file.
#if !defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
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
constexpr uint64_t kOwnMagic = 0x6b666f776e626c31ull;

// Right in front of every block.
struct alignas(16) SHead {
    uint64_t magic;
    uint64_t size;      // the caller's bytes
    uint8_t* base;      // what glibc gave, or where the block's own mapping begins
    uint64_t mapped;    // large: bytes of the mapping
    int32_t fd;         // large and shared: the memfd; else -1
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

// The entry of the large block holding [p, p + bytes), or null; the
// caller holds the entries' lock.
SEntry* entryHolding(const uint8_t* p, uint64_t bytes) {
    for (SEntry& e : g_entries)
        if (e.base && p >= e.base && p < e.base + e.mapped && bytes <= uint64_t(e.base + e.mapped - p)) return &e;
    return nullptr;
}

void settlePages(const uint8_t* at, size_t bytes);

// Takes the large block holding [first, first + bytes) from the allocator:
// forgotten, its memfd and its mapping the caller's (it must not be freed
// any more).
bool takeShared(const void* first, uint64_t bytes, kfdec::SSharedBlock* out) {
    const auto* p = static_cast<const uint8_t*>(first);
    SEntry taken{nullptr, 0, -1};
    {
        SLocked lock;
        if (SEntry* e = entryHolding(p, bytes)) {
            taken = *e;
            *e = SEntry{nullptr, 0, -1};
        }
    }
    if (!taken.base) return false;
    settlePages(taken.base, size_t(taken.mapped));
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

// ---- making a large block's pages ----

// Faulting a picture's pages in is what its allocation costs most, and a
// shared memory block's pages cost more than anonymous ones (each is added
// to the block's page cache). A block of a few megabytes has its pages made
// at once, in one call instead of a fault per page. A larger one is left
// empty: FreeImage clears every bitmap it allocates, and that clearing
// (see memset below) finds the block's pages not made yet, so zero
// already; it is skipped, and helper threads (started with the session)
// make the pages from the block's end on while the decoding goes on. The
// decoders write a bitmap's rows from its end (the bottom row is stored
// first) and the helpers keep ahead of them, so the decoding thread seldom
// waits for a page. A block nothing clears has its pages faulted in as it
// is written.
//
// A block whose pages are still being made is settled (the helpers stopped
// on it after the pieces in hand) before it is freed, moved or handed over.
constexpr size_t kMadeAtOnceBytes = size_t(16) << 20;
constexpr size_t kPieceBytes = size_t(2) << 20;
constexpr unsigned kMaxHelpers = 3;

void makePages(uint8_t* at, size_t bytes) {
    if (bytes > 0) ::madvise(at, bytes, kPopulateWrite);
}

class CPageMaker {
public:
    // The helpers start when asked (StartLargeBlockHelpers), once.
    void start() {
        if (m_helpers > 0) return;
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
            // No helper, no harm: the allocating thread makes the pages.
            if (::pthread_create(&thread, &small, &CPageMaker::start, &m_starts[i]) != 0) break;
            ++m_helpers;
        }
        ::pthread_attr_destroy(&small);
    }

    // The pages of [at, at + bytes) are made, last first: by the helpers
    // while the caller goes on, or here, at once, with none.
    void make(uint8_t* at, size_t bytes) {
        if (bytes == 0) return;
        if (m_helpers > 0) {
            std::lock_guard<std::mutex> lock(m_lock);
            for (SJob& job : m_jobs)
                if (!job.at) {
                    job = SJob{at, bytes};
                    m_wake.notify_all();
                    return;
                }
        }
        makePages(at, bytes);
    }

    // The helpers no longer make pages of [at, at + bytes): those they have
    // not made yet are left to faults.
    void settle(const uint8_t* at, size_t bytes) {
        if (m_helpers == 0) return;
        std::unique_lock<std::mutex> lock(m_lock);
        for (SJob& job : m_jobs)
            if (job.at && job.at < at + bytes && at < job.at + job.bytes) job = SJob{};
        m_settled.wait(lock, [&] {
            for (const SPiece& p : m_making)
                if (p.at && p.at < at + bytes && at < p.end) return false;
            return true;
        });
    }

private:
    struct SJob {
        uint8_t* at = nullptr;
        size_t bytes = 0;  // the part not taken by a helper yet
    };
    struct SPiece {
        const uint8_t* at = nullptr;
        const uint8_t* end = nullptr;
    };
    struct SStart {
        CPageMaker* maker;
        unsigned index;
    };

    static void* start(void* what) {
        const SStart* s = static_cast<const SStart*>(what);
        s->maker->serve(s->index);
        return nullptr;
    }

    // Each helper takes the next piece from the end of the first job.
    void serve(unsigned i) {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            SJob* job = nullptr;
            m_wake.wait(lock, [&] {
                for (SJob& j : m_jobs)
                    if (j.at) {
                        job = &j;
                        return true;
                    }
                return false;
            });
            const size_t piece = std::min(kPieceBytes, job->bytes);
            job->bytes -= piece;
            uint8_t* at = job->at + job->bytes;
            if (job->bytes == 0) *job = SJob{};
            m_making[i] = SPiece{at, at + piece};
            lock.unlock();
            makePages(at, piece);
            lock.lock();
            m_making[i] = SPiece{};
            m_settled.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake, m_settled;
    SJob m_jobs[8];
    SPiece m_making[kMaxHelpers];
    SStart m_starts[kMaxHelpers] = {};
    unsigned m_helpers = 0;
};

CPageMaker& pageMaker() {
    // Never destroyed: its helpers wait on it to the process's end.
    static CPageMaker* maker = new CPageMaker();
    return *maker;
}

void settlePages(const uint8_t* at, size_t bytes) { pageMaker().settle(at, bytes); }


// The large block holding [at, at + bytes), if any: its mapping and memfd.
bool blockHolding(const uint8_t* at, size_t bytes, SEntry* out) {
    SLocked lock;
    const SEntry* e = entryHolding(at, bytes);
    if (e) *out = *e;
    return e != nullptr;
}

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
    // A few megabytes' pages made at once; a larger block's when it is
    // cleared (see above).
    auto* base = static_cast<uint8_t*>(at);
    if (mapped < kMadeAtOnceBytes) makePages(base, size_t(mapped));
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

// A large block of this process's own memory: an anonymous mapping, zero
// until written, its pages made as they are written; in huge pages where
// the system gives them (one fault where there would be 512).
void* allocateOwn(size_t n, size_t alignment) {
    const uint64_t offset = roundUp(sizeof(SHead), alignment > 64 ? alignment : 64);
    if (offset >= pageBytes() * 16 || n > (uint64_t(1) << 46)) return allocateSmall(n, alignment);
    const uint64_t mapped = roundUp(offset + n, pageBytes());
    void* at = ::mmap(nullptr, size_t(mapped), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return refused();
    ::madvise(at, size_t(mapped), MADV_HUGEPAGE);
    auto* base = static_cast<uint8_t*>(at);
    uint8_t* user = base + offset;
    SHead* h = headOf(user);
    h->magic = kOwnMagic;
    h->size = n;
    h->base = base;
    h->mapped = mapped;
    h->fd = -1;
    h->offset = uint32_t(offset);
    return user;
}

void* allocate(size_t n, size_t alignment) {
    if (n < kLargeBlockBytes) return allocateSmall(n, alignment);
    return kfdec::LargeBlocksShared() ? allocateLarge(n, alignment) : allocateOwn(n, alignment);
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
        settlePages(base, size_t(mapped));
        ::munmap(base, size_t(mapped));
        ::close(fd);
    } else if (h->magic == kOwnMagic) {
        h->magic = 0;
        ::munmap(h->base, size_t(h->mapped));
    } else {
        // Not one of these blocks (none should come here).
        __libc_free(p);
    }
}

size_t sizeOf(void* p) {
    if (!p) return 0;
    const SHead* h = headOf(p);
    return h->magic == kSmallMagic || h->magic == kLargeMagic || h->magic == kOwnMagic ? size_t(h->size) : 0;
}

// ---- clearing ----

using MemsetFunction = void* (*)(void*, int, size_t);

// glibc's memset; while it is being looked up (the lookup may clear memory
// itself), a plain loop.
MemsetFunction libcMemset() {
    static std::atomic<MemsetFunction> real{nullptr};
    static thread_local bool lookingUp = false;
    MemsetFunction f = real.load(std::memory_order_acquire);
    if (f || lookingUp) return f;
    lookingUp = true;
    f = reinterpret_cast<MemsetFunction>(::dlsym(RTLD_NEXT, "memset"));
    lookingUp = false;
    real.store(f, std::memory_order_release);
    return f;
}

void* setBytes(void* to, int value, size_t n) {
    if (const MemsetFunction f = libcMemset()) return f(to, value, n);
    volatile unsigned char* p = static_cast<unsigned char*>(to);
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(value);
    return to;
}

// Clears [to, to + n) inside a large block by clearing only what its memfd
// holds: a hole (a page never made) reads as zero already. The holes' pages
// are then made by the helpers. False when the range is not in one large
// block or the block cannot tell its holes (the caller clears it all).
bool clearHoles(void* to, size_t n) {
    auto* at = static_cast<uint8_t*>(to);
    SEntry e;
    if (!blockHolding(at, n, &e)) return false;
    const uint64_t page = pageBytes();
    const uint64_t begin = roundUp(uint64_t(at - e.base), page);
    const uint64_t end = uint64_t(at + n - e.base) / page * page;
    if (begin >= end) return false;
    // Where the block first holds data at or after `from` (end: nowhere).
    bool told = true;
    auto dataFrom = [&](uint64_t from, int whence) -> uint64_t {
        const off_t found = ::lseek(e.fd, off_t(from), whence);
        if (found >= 0) return std::min(uint64_t(found), end);
        if (errno != ENXIO) told = false;
        return end;
    };
    uint64_t from = begin;
    bool holes = false;
    while (from < end) {
        const uint64_t data = dataFrom(from, SEEK_DATA);
        if (!told) break;
        holes = holes || data > from;
        if (data >= end) {
            from = end;
            break;
        }
        const uint64_t hole = dataFrom(data, SEEK_HOLE);
        if (!told) break;
        setBytes(e.base + data, 0, size_t(hole - data));
        from = hole;
    }
    if (!told) {
        // The block could not say where its data lies: all of the rest cleared.
        setBytes(e.base + from, 0, size_t(end - from));
    }
    setBytes(at, 0, size_t(e.base + begin - at));
    setBytes(e.base + end, 0, size_t(at + n - (e.base + end)));
    if (holes) pageMaker().make(e.base + begin, size_t(end - begin));
    return true;
}

bool validAlignment(size_t alignment) { return alignment != 0 && (alignment & (alignment - 1)) == 0; }

}  // namespace

extern "C" {

void* malloc(size_t n) { return allocate(n, 16); }

// Every memset of the process comes here; a large clearing of a large
// block clears only what the block holds (see clearHoles).
void* memset(void* to, int value, size_t n) {
    if (value == 0 && n >= kMadeAtOnceBytes && clearHoles(to, n)) return to;
    return setBytes(to, value, n);
}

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
    if (h->magic != kSmallMagic && h->magic != kLargeMagic && h->magic != kOwnMagic) return nullptr;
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
        settlePages(base, size_t(oldMapped));
        if (::ftruncate(fd, off_t(mapped)) != 0) return refused();
        void* at = ::mremap(base, size_t(oldMapped), size_t(mapped), MREMAP_MAYMOVE);
        if (at == MAP_FAILED) return refused();
        auto* to = static_cast<uint8_t*>(at);
        makePages(to + oldMapped, size_t(mapped - oldMapped));
        moved(base, to, mapped);
        uint8_t* user = to + offset;
        SHead* moved = headOf(user);
        moved->base = to;
        moved->mapped = mapped;
        moved->size = n;
        return user;
    }
    if (h->magic == kOwnMagic) {
        // Larger: the mapping grows (its new pages are zero), moving where
        // it must, without a copy.
        const uint32_t offset = h->offset;
        const uint64_t mapped = roundUp(uint64_t(offset) + n, pageBytes());
        void* at = ::mremap(h->base, size_t(h->mapped), size_t(mapped), MREMAP_MAYMOVE);
        if (at == MAP_FAILED) return refused();
        auto* to = static_cast<uint8_t*>(at);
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

// Started once the process is confined, before the first photo byte is read.
void kfdec::StartLargeBlockHelpers() { pageMaker().start(); }

#else

#include "decoder/decode_session.h"

// AddressSanitizer's allocator stands in for this one: nothing to start.
void kfdec::StartLargeBlockHelpers() {}

#endif  // !__SANITIZE_ADDRESS__
