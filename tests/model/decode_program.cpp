// The model tests run from the build's tests folder; the decoding program
// is built next to the program, in the build's src folder.
#include <QString>

#include "model/photo_reader.h"

namespace {
const bool g_decodeProgramSet = [] {
    kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
    return true;
}();
}  // namespace
