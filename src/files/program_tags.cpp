/*
 * Stamps a bitmap with the translated program name and version as IPTC text, building, attaching
 * and freeing one tag per text.
 */
#include "files/program_tags.h"

#include <QCoreApplication>
#include <QString>
#include <cstring>

namespace kf::files {

void SetStringTag(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key, const char* value) {
    if (!bitmap || !key || !value) return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return;
    // Bytes, not characters, plus the terminating zero: "ü" in UTF-8 gives 3.
    const DWORD length = DWORD(std::strlen(value) + 1);
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagLength(tag, length);
    FreeImage_SetTagCount(tag, length);
    // Must follow type and length, which tell FreeImage how many bytes to copy.
    FreeImage_SetTagValue(tag, value);
    FreeImage_SetMetadata(model, bitmap, FreeImage_GetTagKey(tag), tag);
    FreeImage_DeleteTag(tag);
}

QString ProgramTagName() { return QCoreApplication::translate("Program", "VERSION_NAME keenframe"); }

QString ProgramTagVersion() {
    // One arg call fills both places, so a "%2" inside the first translation stays text.
    return QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "keenframe VERSION_NORMAL"),
                                       QCoreApplication::translate("Program", "V1.19.02658"));
}

void AddProgramTags(FIBITMAP* bitmap) {
    const QString name = ProgramTagName();
    const QString version = ProgramTagVersion();
    // The temporary UTF-8 array lives until the call returns; the tag has its own copy by then.
    SetStringTag(FIMD_IPTC, bitmap, "OriginatingProgram", name.toUtf8().constData());
    SetStringTag(FIMD_IPTC, bitmap, "ProgramVersion", version.toUtf8().constData());
}

}  // namespace kf::files
