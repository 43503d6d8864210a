/*
 * Turns printf-style calls into flushed standard output through one shared helper; the diagnostic
 * variant asks the core's switch first.
 */
#include "core/log.h"

#include <cstdarg>
#include <cstdio>

#include "core/mp_settings.h"

namespace kf::log {

namespace {
void writeList(const char* format, va_list args) {
    // One locked stream operation for the text and its flush.
    flockfile(stdout);
    // The stream lock is recursive, so vfprintf and fflush can take it again on this thread.
    std::vfprintf(stdout, format, args);
    std::fflush(stdout);
    funlockfile(stdout);
}
}  // namespace

void write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeList(format, args);
    va_end(args);
}

void verbose(const char* format, ...) {
    if (!verboseOn()) return;
    va_list args;
    va_start(args, format);
    writeList(format, args);
    va_end(args);
}

bool verboseOn() { return MP_UI_GetVerbose() != 0; }

}  // namespace kf::log
