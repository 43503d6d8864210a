/*
 * Looks up the TIFF library's two handler setters by name in the running process and installs one
 * handler for warnings and one for errors. Both feed a shared formatter, which writes to the
 * verbose log and calls the receiver held by the thread the message arrives on. One process-wide
 * installation thus serves each thread separately.
 */
#include "core/image_library_log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "core/log.h"

namespace kf::core {

namespace {

// libtiff's handler type and setters, looked up in the process: the library
// comes in with the image library, without headers of its own in the build.
using TiffHandler = void (*)(const char* module, const char* format, va_list args);
using TiffSetHandler = TiffHandler (*)(TiffHandler);

thread_local TiffMessageReceiver t_receiver = nullptr;

void logMessage(const char* kind, const char* module, const char* format, va_list args) {
    const TiffMessageReceiver receiver = t_receiver;
    // Formatting is skipped when neither the log nor this thread would take the text.
    if (!kf::log::verboseOn() && !receiver) return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    if (kf::log::verboseOn())
        kf::log::verbose("TIFF %s: %s%s%s\n", kind, module ? module : "", module ? ": " : "", text);
    if (receiver) {
        // Holds the full 1023 characters of text, the separator and a module name of up to 174.
        char message[1200];
        std::snprintf(message, sizeof message, "%s%s%s", module && *module ? module : "", module && *module ? ": " : "",
                      text);
        receiver(message);
    }
}

void warning(const char* module, const char* format, va_list args) { logMessage("warning", module, format, args); }
void error(const char* module, const char* format, va_list args) { logMessage("error", module, format, args); }

}  // namespace

bool RouteTiffMessagesToLog() {
    auto setWarning = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetWarningHandler"));
    auto setError = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetErrorHandler"));
    // Both setters are checked before either is called, so a failure leaves the handlers
    // unchanged.
    if (!setWarning || !setError) return false;
    setWarning(&warning);
    setError(&error);
    return true;
}

TiffMessageReceiver SetThreadTiffMessageReceiver(TiffMessageReceiver receiver) {
    const TiffMessageReceiver previous = t_receiver;
    t_receiver = receiver;
    return previous;
}

}  // namespace kf::core
