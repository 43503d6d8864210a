// FreeImage's readers over a photo file held in memory (the descriptor the
// program handed over, mapped read-only): no system call per read, the reads
// that begin at or beyond the file's end counted, and the file shown to each
// reader as it can take it: its format's module (formats/) says how (a JPEG,
// PNG or GIF with the end marker it lacks, a WebP up to its container's end,
// a TIFF with the entries that trip the reader hidden, a BMP with a newer
// header as version 3, a Photoshop, OpenEXR or SGI file with a mended table,
// a PNM with its sample scale, a PCX with its encoding byte, a PICT with its
// pixel map's bounds or last row's count mended).
#pragma once

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decoder/formats/bytes.h"

namespace kfdec {

// The file as one reader sees it, through FreeImage's handle interface.
class CPhotoStream {
public:
    // The whole file for `type`, shaped as its module says.
    CPhotoStream(const SFileBytes& file, FREE_IMAGE_FORMAT type);
    FreeImageIO* io() { return &m_io; }
    fi_handle handle() { return static_cast<fi_handle>(this); }
    // False when the file cannot be shown as the type needs (a WebP whose
    // container claims more than the file holds), or is no picture its
    // reader may be given (a TIFF with fewer samples than its colours).
    bool usable() const { return m_shape.usable; }
    // Reads that began at or beyond the end: a decoder that ran out of the
    // file's data (those of several formats fill the rest with whatever their
    // buffers held and report nothing).
    int readsPastEnd() const { return m_pastEnd; }
    // The largest sample value of a PGM or PPM file shown to the reader as
    // the full value (255 or 65535): its samples come as stored and are the
    // caller's to scale; 0 for any other file.
    uint32_t storedMaxValue() const { return m_shape.storedMaxValue; }

private:
    static unsigned DLL_CALLCONV read(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static unsigned DLL_CALLCONV write(void*, unsigned, unsigned, fi_handle);
    static int DLL_CALLCONV seek(fi_handle handle, long offset, int origin);
    static long DLL_CALLCONV tell(fi_handle handle);

    FreeImageIO m_io{};
    const uint8_t* m_data = nullptr;
    SStreamShape m_shape;
    uint64_t m_length = 0;  // as the reader sees the file: the head, the file's bytes, the end
    uint64_t m_at = 0;
    int m_pastEnd = 0;
};

// The type FreeImage reads the file as: by its content, else (*byContent
// false) by the name's ending; FIF_UNKNOWN when neither gives a type it
// reads.
FREE_IMAGE_FORMAT IdentifyType(const SFileBytes& file, const char* name, bool* byContent);

// FreeImage_LoadFromHandle over the file shown as CPhotoStream shows it;
// *pastEnd (when given) receives its reads beyond the end.
FIBITMAP* LoadBitmap(FREE_IMAGE_FORMAT type, const SFileBytes& file, int flags, int* pastEnd = nullptr);

// Hands the TIFF library's warnings and errors ("module: text") to
// `receiver` as messages of FIF_TIFF. The image library installs handlers
// of its own that drop them all, though some say that a strip or tile could
// not be decoded (and the reader then gives it black). False when the TIFF
// library is not loaded in this process.
bool RouteTiffMessages(FreeImage_OutputMessageFunction receiver);

}  // namespace kfdec
