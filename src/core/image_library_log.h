// The TIFF library that the image library reads and writes TIFF files with
// reports through process-wide handlers whose default prints on standard
// error; writing photos with camera metadata makes it complain about every
// EXIF tag it does not know in the main directory. Its messages are
// diagnostics for us, not for the person at the terminal. The image library
// passes none of them on to its own message receivers either, though some
// say that a strip could not be decoded: a decode that must know installs a
// receiver of its own for its thread.
#pragma once

namespace kf::core {

// Routes the TIFF library's warnings and errors into the program's log as
// diagnostic lines (written while the verbose switch is on), and to the
// calling thread's receiver when it has one. False when the TIFF library is
// not loaded in this process.
bool RouteTiffMessagesToLog();

// Receives every message of the TIFF library given on the thread that set
// it ("module: text"), as long as it is set; nullptr ends it. Returns the
// receiver it replaces. Works once RouteTiffMessagesToLog has succeeded.
using TiffMessageReceiver = void (*)(const char* message);
TiffMessageReceiver SetThreadTiffMessageReceiver(TiffMessageReceiver receiver);

}  // namespace kf::core
