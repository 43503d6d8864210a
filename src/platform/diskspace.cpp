/*
 * Turns the block counts of statvfs into bytes, each output being optional.
 */
#include "platform/diskspace.h"

#include <sys/statvfs.h>

namespace kf::platform {
bool diskSpace(const char* utf8Path, int64_t* totalBytes, int64_t* freeBytes) {
    if (totalBytes) *totalBytes = -1;
    if (freeBytes) *freeBytes = -1;
    if (!utf8Path || !*utf8Path) return false;
    struct statvfs st {};
    if (statvfs(utf8Path, &st) != 0) return false;
    // Blocks are counted in units of f_frsize; both factors are widened to 64 bits before
    // multiplying.
    if (totalBytes) *totalBytes = int64_t(st.f_blocks) * int64_t(st.f_frsize);
    if (freeBytes) *freeBytes = int64_t(st.f_bfree) * int64_t(st.f_frsize);
    return true;
}
}  // namespace kf::platform
