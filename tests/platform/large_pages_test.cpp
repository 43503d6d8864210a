#include <gtest/gtest.h>

#include "platform/large_pages.h"

namespace {

struct TunablesCase {
    const char* name;
    const char* tunables;
    const char* mode;
    const char* optOut;
    const char* preload;
    const char* expected;  // nullptr: no restart
};

TEST(LargePages, RestartsOnlyWhenTheTunableWouldTakeEffect) {
    const char* madvise = "always [madvise] never\n";
    const TunablesCase cases[] = {
        {"madvise mode, nothing set", nullptr, madvise, nullptr, nullptr, "glibc.malloc.hugetlb=1"},
        {"empty tunables", "", madvise, nullptr, nullptr, "glibc.malloc.hugetlb=1"},
        {"the user's tunables are kept", "glibc.malloc.arena_max=2", madvise, nullptr, nullptr,
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // After the restart the tunable is there: no second restart.
        {"already restarted", "glibc.malloc.hugetlb=1", madvise, nullptr, nullptr, nullptr},
        {"the user chose otherwise", "glibc.malloc.hugetlb=0", madvise, nullptr, nullptr, nullptr},
        {"every mapping gets large pages", nullptr, "[always] madvise never\n", nullptr, nullptr, nullptr},
        {"large pages off", nullptr, "always madvise [never]\n", nullptr, nullptr, nullptr},
        {"mode unreadable", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"mode text empty", nullptr, "", nullptr, nullptr, nullptr},
        {"opted out", nullptr, madvise, "1", nullptr, nullptr},
        {"empty opt-out is no opt-out", nullptr, madvise, "", nullptr, "glibc.malloc.hugetlb=1"},
        {"under valgrind", nullptr, madvise, nullptr, "/usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so",
         nullptr},
        {"under the address sanitizer's preload", nullptr, madvise, nullptr, "/usr/lib/libasan.so.8", nullptr},
        {"an unrelated preload", nullptr, madvise, nullptr, "/usr/lib/libfakeroot.so", "glibc.malloc.hugetlb=1"},
    };
    for (const TunablesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> got = kf::platform::largePageTunables(c.tunables, c.mode, c.optOut, c.preload);
        if (c.expected) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_FALSE(got.has_value()) << *got;
        }
    }
}

}  // namespace
