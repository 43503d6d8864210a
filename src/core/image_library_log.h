// The TIFF library that the image library reads and writes TIFF files with
// reports through process-wide handlers whose default prints on standard
// error; writing photos with camera metadata makes it complain about every
// EXIF tag it does not know in the main directory. Its messages are
// diagnostics for us, not for the person at the terminal.
#pragma once

namespace kf::core {

// Routes the TIFF library's warnings and errors into the program's log as
// diagnostic lines (written while the verbose switch is on). False when the
// TIFF library is not loaded in this process.
bool RouteTiffMessagesToLog();

}  // namespace kf::core
