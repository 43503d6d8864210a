// The EXIF "Orientation" entry of a bitmap's metadata, where the program's
// turning and metadata view look for a picture's orientation. Shared by the
// decoder (which reports a JPEG XR file's own orientation entry that way)
// and the program (which attaches what the decoder reported).
#pragma once

#include <FreeImage.h>

namespace kfdec {

inline void SetExifOrientation(FIBITMAP* bmp, WORD value) {
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return;
    FreeImage_SetTagKey(tag, "Orientation");
    FreeImage_SetTagID(tag, 0x0112);
    FreeImage_SetTagType(tag, FIDT_SHORT);
    FreeImage_SetTagCount(tag, 1);
    FreeImage_SetTagLength(tag, sizeof(WORD));
    FreeImage_SetTagValue(tag, &value);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", tag);
    FreeImage_DeleteTag(tag);
}

}  // namespace kfdec
