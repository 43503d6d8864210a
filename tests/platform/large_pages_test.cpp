#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/large_pages.h"

namespace {

struct AdviceCase {
    const char* name;
    const char* mode;
    const char* optOut;
    bool expected;
};

TEST(LargePages, MarksOnlyWhereTheKernelWantsAdvice) {
    const char* madvise = "always [madvise] never\n";
    const AdviceCase cases[] = {
        {"madvise mode", madvise, nullptr, true},
        {"every mapping gets large pages", "[always] madvise never\n", nullptr, false},
        {"large pages off", "always madvise [never]\n", nullptr, false},
        {"no mode file", nullptr, nullptr, false},
        {"unbracketed text", "always madvise never\n", nullptr, false},
        {"opted out", madvise, "1", false},
        {"empty opt-out is no opt-out", madvise, "", true},
    };
    for (const AdviceCase& c : cases)
        EXPECT_EQ(kf::platform::largePagesWantAdvice(c.mode, c.optOut), c.expected) << c.name;
}

// The VmFlags line of the mapping that holds `p` in /proc/self/smaps.
std::string vmFlagsOf(const void* p) {
    std::ifstream in("/proc/self/smaps");
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        unsigned long lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-' && line.find(':') > line.find(' ')) {
            inside = a >= lo && a < hi;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return std::string();
}

bool markedHuge(const void* p) {
    std::istringstream flags(vmFlagsOf(p));
    std::string f;
    while (flags >> f)
        if (f == "hg") return true;
    return false;
}

// A picture-sized block starts on a large page, is marked for large pages
// exactly where the kernel wants the mark, and goes back with free; small
// blocks are plain malloc blocks and never marked.
TEST(LargePages, LargeBlocksAreAlignedAndMarkedWhereAdvised) {
    const size_t bytes = 3 * kf::platform::kLargePageBytes + 4096;
    void* block = kf::platform::allocLargeBlock(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kf::platform::kLargePageBytes, 0u);
    std::memset(block, 0x5a, bytes);
    EXPECT_EQ(markedHuge(block), kf::platform::largePagesAdvised());
    EXPECT_EQ(markedHuge(static_cast<char*>(block) + bytes - 1), kf::platform::largePagesAdvised());
    std::free(block);

    void* small = kf::platform::allocLargeBlock(4096);
    ASSERT_NE(small, nullptr);
    std::memset(small, 1, 4096);
    std::free(small);
    EXPECT_EQ(kf::platform::allocLargeBlock(0), nullptr);
}

// A block from elsewhere (a vector's storage) gets the mark on its whole
// large pages only.
TEST(LargePages, AdvisesTheWholeLargePagesOfAForeignBlock) {
    const size_t bytes = 6 * kf::platform::kLargePageBytes;
    char* block = static_cast<char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    kf::platform::adviseLargePages(block, bytes);
    const uintptr_t inner = (reinterpret_cast<uintptr_t>(block) + kf::platform::kLargePageBytes - 1) &
                            ~uintptr_t(kf::platform::kLargePageBytes - 1);
    EXPECT_EQ(markedHuge(reinterpret_cast<void*>(inner)), kf::platform::largePagesAdvised());
    std::free(block);
}

}  // namespace
