// The decoder process's allocator, in a test program of its own (it
// replaces the program's malloc and memset): a large block reads as zero
// wherever nothing wrote, and a clearing clears what was written, whether
// the block's pages were made or not, while its pages are being made, and
// after it grew; a large block is shared memory only while blocks are to be
// shared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decoder/decode_session.h"

namespace {

// The helpers that make large blocks' pages run as in kf_decode.
const bool g_helpersStarted = [] {
    kfdec::StartLargeBlockHelpers();
    return true;
}();

constexpr size_t kMB = size_t(1) << 20;

// Every byte of [p, p + n) is `value`; the first one that is not, else -1.
long long firstOther(const unsigned char* p, size_t n, unsigned char value) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] != value) return static_cast<long long>(i);
    return -1;
}

// Bytes written all over a block, at page starts, ends and in between.
void scribble(unsigned char* p, size_t n) {
    if (n == 0) return;
    for (size_t i = 0; i < n; i += 4093) p[i] = static_cast<unsigned char>(1 + i % 251);
    p[n - 1] = 7;
}

// volatile: the compiler must not see through the calls under test.
void* (*volatile clearBytes)(void*, int, size_t) = &std::memset;

TEST(LargeBlocks, AClearingClearsWhatWasWrittenAndLeavesTheRest) {
    struct SCase {
        const char* what;
        size_t bytes, from, length;
        bool written;
    };
    const SCase cases[] = {
        {"a fresh 40 MB block, all of it", 40 * kMB, 0, 40 * kMB, false},
        {"a written 40 MB block, all of it", 40 * kMB, 0, 40 * kMB, true},
        {"a written 40 MB block, an unaligned middle part", 40 * kMB, 4097, 33 * kMB + 123, true},
        {"a written 17 MB block, from one byte on", 17 * kMB, 1, 17 * kMB - 1, true},
        {"a written 3 MB block, all of it", 3 * kMB, 0, 3 * kMB, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* p = static_cast<unsigned char*>(std::malloc(c.bytes));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(firstOther(p, c.bytes, 0), -1) << "a new block reads as zero";
        if (c.written) scribble(p, c.bytes);
        std::vector<unsigned char> before(p, p + c.bytes);
        clearBytes(p + c.from, 0, c.length);
        EXPECT_EQ(firstOther(p + c.from, c.length, 0), -1);
        EXPECT_EQ(std::memcmp(p, before.data(), c.from), 0) << "the bytes before the range are kept";
        const size_t after = c.from + c.length;
        EXPECT_EQ(std::memcmp(p + after, before.data() + after, c.bytes - after), 0)
            << "the bytes after the range are kept";
        // A clearing to another value is a plain one.
        clearBytes(p, 0x5a, c.bytes);
        EXPECT_EQ(firstOther(p, c.bytes, 0x5a), -1);
        std::free(p);
    }
}

TEST(LargeBlocks, WritesWhilePagesAreBeingMadeStayAndBlocksComeAndGo) {
    // A block cleared while fresh has its pages made behind the caller's
    // back: what the caller writes meanwhile stays, a second clearing
    // clears it, and freeing or growing the block at once is safe.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const size_t bytes = (24 + round) * kMB;
        auto* p = static_cast<unsigned char*>(std::malloc(bytes));
        ASSERT_NE(p, nullptr);
        clearBytes(p, 0, bytes);
        if (round % 4 == 0) {
            std::free(p);
            continue;
        }
        scribble(p, bytes);
        EXPECT_EQ(p[bytes - 1], 7);
        EXPECT_EQ(p[4093 * 3], static_cast<unsigned char>(1 + (4093 * 3) % 251));
        if (round % 4 == 1) {
            auto* q = static_cast<unsigned char*>(std::realloc(p, bytes + 9 * kMB));
            ASSERT_NE(q, nullptr);
            EXPECT_EQ(q[bytes - 1], 7) << "the bytes written before it grew are kept";
            EXPECT_EQ(firstOther(q + bytes, 9 * kMB, 0), -1) << "its new bytes read as zero";
            p = q;
            clearBytes(p, 0, bytes + 9 * kMB);
            EXPECT_EQ(firstOther(p, bytes + 9 * kMB, 0), -1);
        } else {
            clearBytes(p, 0, bytes);
            EXPECT_EQ(firstOther(p, bytes, 0), -1);
        }
        std::free(p);
    }
}

// The name of the mapping of this process that holds `p` ("" for none
// with a name): a memfd shows as "/memfd:<its name> (deleted)".
std::string mappingHolding(const void* p) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return "?";
    std::string found = "?";
    char line[512];
    const auto at = reinterpret_cast<uintptr_t>(p);
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0, to = 0;
        int name = 0;
        if (std::sscanf(line, "%llx-%llx %*s %*s %*s %*s %n", &from, &to, &name) < 2 || at < from || at >= to) continue;
        found = std::string(line + name);
        while (!found.empty() && (found.back() == '\n' || found.back() == ' ')) found.pop_back();
        break;
    }
    std::fclose(maps);
    return found;
}

TEST(LargeBlocks, OnlyBlocksAllocatedWhileSharingAreSharedMemory) {
    // A library's working blocks are this process's own memory, zero,
    // growing in place of a copy; blocks that may be handed over are
    // shared memory blocks. Small blocks are glibc's either way.
    struct SCase {
        const char* what;
        bool shared;
        size_t bytes;
        bool memfd;
    };
    const SCase cases[] = {
        {"a working block", false, 48 * kMB, false},
        {"a working block of one megabyte", false, kMB, false},
        {"a block to hand over", true, 48 * kMB, true},
        {"a small block to hand over", true, 4096, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char* p = nullptr;
        {
            const kfdec::CLargeBlocksShared setting(c.shared);
            p = static_cast<unsigned char*>(std::calloc(1, c.bytes));
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(mappingHolding(p).rfind("/memfd:", 0) == 0, c.memfd) << mappingHolding(p);
        EXPECT_EQ(firstOther(p, c.bytes, 0), -1) << "a new block reads as zero";
        scribble(p, c.bytes);
        // Grown: what was written is kept, the new bytes read as zero.
        auto* q = static_cast<unsigned char*>(std::realloc(p, 2 * c.bytes + 123));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q[c.bytes - 1], 7);
        EXPECT_EQ(q[4093], static_cast<unsigned char>(1 + 4093 % 251));
        EXPECT_EQ(firstOther(q + c.bytes, c.bytes + 123, 0), -1);
        std::free(q);
    }
    EXPECT_TRUE(kfdec::LargeBlocksShared()) << "the setting before is back";
}

}  // namespace
