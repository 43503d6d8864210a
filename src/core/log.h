// The program's log: plain text on standard output, one call per line. Each
// call writes its text as it is (the text carries its own line end) and
// flushes, so lines of different threads never mix and nothing is lost when
// the program stops abruptly. Lines for diagnosis only are written while the
// core's verbose switch (MP_UI_SetVerbose) is on.
#pragma once

namespace kf::log {

// Writes the printf-style text.
void write(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the printf-style text only while the verbose switch is on.
void verbose(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The verbose switch of the core.
bool verboseOn();

}  // namespace kf::log
