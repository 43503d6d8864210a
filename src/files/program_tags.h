// The program's own IPTC tags on written images, and text tags in general.
// Any thread: touches only the bitmap it is given.
#pragma once

#include <FreeImage.h>

#include <QString>

namespace kf::files {

// One ASCII-typed text tag of the model, the value with its terminating zero.
void SetStringTag(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key, const char* value);
// The texts of the program's tags: the translated program name, and the
// edition with the version.
QString ProgramTagName();
QString ProgramTagVersion();
// The program name and version as IPTC text tags ("OriginatingProgram",
// "ProgramVersion"), in UTF-8.
void AddProgramTags(FIBITMAP* bitmap);

}  // namespace kf::files
