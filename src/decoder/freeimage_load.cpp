#include "decoder/freeimage_load.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "decoder/formats/bmp.h"
#include "decoder/formats/exr.h"
#include "decoder/formats/gif.h"
#include "decoder/formats/hdr.h"
#include "decoder/formats/jpeg.h"
#include "decoder/formats/pcd.h"
#include "decoder/formats/pcx.h"
#include "decoder/formats/pict.h"
#include "decoder/formats/png.h"
#include "decoder/formats/pnm.h"
#include "decoder/formats/psd.h"
#include "decoder/formats/sgi.h"
#include "decoder/formats/tiff.h"
#include "decoder/formats/webp.h"

namespace kfdec {
namespace {

// libtiff's handler type and setters, looked up in the process: the library
// comes in with the image library.
using TiffHandler = void (*)(const char* module, const char* format, va_list args);
using TiffSetHandler = TiffHandler (*)(TiffHandler);

std::atomic<FreeImage_OutputMessageFunction> g_tiffReceiver{nullptr};

void tiffMessage(const char* module, const char* format, va_list args) {
    const FreeImage_OutputMessageFunction receiver = g_tiffReceiver.load();
    if (!receiver) return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    char message[1200];
    std::snprintf(message, sizeof message, "%s%s%s", module && *module ? module : "", module && *module ? ": " : "",
                  text);
    receiver(FIF_TIFF, message);
}

// The library reads every kind of PNM file under any of these types.
bool isPnm(FREE_IMAGE_FORMAT type) {
    return type == FIF_PBM || type == FIF_PBMRAW || type == FIF_PGM || type == FIF_PGMRAW || type == FIF_PPM ||
           type == FIF_PPMRAW;
}

}  // namespace

bool RouteTiffMessages(FreeImage_OutputMessageFunction receiver) {
    auto setWarning = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetWarningHandler"));
    auto setError = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetErrorHandler"));
    if (!setWarning || !setError) return false;
    g_tiffReceiver = receiver;
    setWarning(&tiffMessage);
    setError(&tiffMessage);
    return true;
}

CPhotoStream::CPhotoStream(const SFileBytes& file, FREE_IMAGE_FORMAT type) {
    m_io.read_proc = &CPhotoStream::read;
    m_io.write_proc = &CPhotoStream::write;
    m_io.seek_proc = &CPhotoStream::seek;
    m_io.tell_proc = &CPhotoStream::tell;
    m_data = file.data;
    m_shape.size = file.size;
    switch (type) {
        case FIF_JPEG: ShapeJpegStream(file, &m_shape); break;
        case FIF_PNG: ShapePngStream(file, &m_shape); break;
        case FIF_GIF: ShapeGifStream(file, &m_shape); break;
        case FIF_WEBP: ShapeWebpStream(file, &m_shape); break;
        case FIF_TIFF: ShapeTiffStream(file, &m_shape); break;
        case FIF_PSD: ShapePsdStream(file, &m_shape); break;
        case FIF_EXR: ShapeExrStream(file, &m_shape); break;
        case FIF_SGI: ShapeSgiStream(file, &m_shape); break;
        case FIF_BMP: ShapeBmpStream(file, &m_shape); break;
        case FIF_PCX: ShapePcxStream(file, &m_shape); break;
        case FIF_HDR: ShapeHdrStream(file, &m_shape); break;
        case FIF_PICT: ShapePictStream(file, &m_shape); break;
        default:
            if (isPnm(type)) ShapePnmStream(file, &m_shape);
            break;
    }
    m_length = m_shape.head.size() + (m_shape.size - m_shape.from) + m_shape.endBytes;
}

unsigned DLL_CALLCONV CPhotoStream::read(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* s = static_cast<CPhotoStream*>(handle);
    if (size == 0 || count == 0) return 0;
    if (s->m_at >= s->m_length) {
        ++s->m_pastEnd;
        return 0;
    }
    const SStreamShape& shape = s->m_shape;
    const uint64_t wanted = std::min<uint64_t>(uint64_t(size) * count, s->m_length - s->m_at);
    auto* out = static_cast<uint8_t*>(buffer);
    // As the reader sees the file: the head, the file's bytes from `from`
    // on, the end marker.
    const uint64_t headBytes = shape.head.size(), body = headBytes + (shape.size - shape.from);
    for (uint64_t k = 0; k < wanted;) {
        const uint64_t p = s->m_at + k;
        uint64_t n = 0;
        if (p < headBytes) {
            n = std::min(wanted - k, headBytes - p);
            std::memcpy(out + k, shape.head.data() + p, n);
        } else if (p < body) {
            n = std::min(wanted - k, body - p);
            std::memcpy(out + k, s->m_data + (p - headBytes + shape.from), n);
        } else {
            n = std::min(wanted - k, s->m_length - p);
            std::memcpy(out + k, shape.end + (p - body), n);
        }
        k += n;
    }
    for (const uint64_t field : shape.masked)
        for (uint64_t p = field; p < field + 2; ++p)
            if (p >= s->m_at && p < s->m_at + wanted) out[p - s->m_at] = 0;
    if (shape.endOfPicture >= 0 && uint64_t(shape.endOfPicture) >= s->m_at &&
        uint64_t(shape.endOfPicture) < s->m_at + wanted)
        out[uint64_t(shape.endOfPicture) - s->m_at] = 1;
    // Whole items only, as a stream would count them; the position moves by
    // what was copied.
    s->m_at += wanted;
    return unsigned(wanted / size);
}

unsigned DLL_CALLCONV CPhotoStream::write(void*, unsigned, unsigned, fi_handle) { return 0; }

int DLL_CALLCONV CPhotoStream::seek(fi_handle handle, long offset, int origin) {
    auto* s = static_cast<CPhotoStream*>(handle);
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? int64_t(s->m_at) : int64_t(s->m_length);
    const int64_t to = base + int64_t(offset);
    // A position behind the end may be taken (as a file allows); reading
    // there reads nothing.
    if (to < 0) return -1;
    s->m_at = uint64_t(to);
    return 0;
}

long DLL_CALLCONV CPhotoStream::tell(fi_handle handle) { return long(static_cast<CPhotoStream*>(handle)->m_at); }

FREE_IMAGE_FORMAT IdentifyType(const SFileBytes& file, const char* name, bool* byContent) {
    *byContent = false;
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    {
        CPhotoStream stream(file, FIF_UNKNOWN);
        fif = FreeImage_GetFileTypeFromHandle(stream.io(), stream.handle(), 0);
    }
    if (fif == FIF_UNKNOWN && PcxWithOtherEncoding(file)) {
        // A PCX header but for its encoding byte, which the library's check
        // refuses: read as the run-length coded picture others read.
        CPhotoStream stream(file, FIF_PCX);
        if (FreeImage_ValidateFromHandle(FIF_PCX, stream.io(), stream.handle())) fif = FIF_PCX;
    }
    // A Photo CD image pack has a signature the library does not check, and
    // LibRaw takes a pack holding only the base picture for a headerless
    // camera file of the same size; so it does a .pcd file whose signature
    // is damaged, which is judged by its name instead.
    if ((fif == FIF_UNKNOWN || fif == FIF_RAW) && PcdSigned(file))
        fif = FIF_PCD;
    else if (fif == FIF_RAW && name && *name && FreeImage_GetFIFFromFilename(name) == FIF_PCD)
        fif = FIF_UNKNOWN;
    if (fif != FIF_UNKNOWN) {
        *byContent = true;
    } else if (name && *name) {
        fif = FreeImage_GetFIFFromFilename(name);
    }
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return FIF_UNKNOWN;
    // A DNG is developed as the camera RAW file it is: the image library
    // takes one whose main picture its RAW reader cannot find for a plain
    // TIFF and would give its raw samples as a dark grey picture.
    if (fif == FIF_TIFF && CarriesDngVersion(file)) return FIF_RAW;
    return fif;
}

FIBITMAP* LoadBitmap(FREE_IMAGE_FORMAT type, const SFileBytes& file, int flags, int* pastEnd) {
    CPhotoStream stream(file, type);
    if (!stream.usable()) return nullptr;
    FIBITMAP* bmp = FreeImage_LoadFromHandle(type, stream.io(), stream.handle(), flags);
    if (pastEnd) *pastEnd = stream.readsPastEnd();
    if (bmp && FreeImage_HasPixels(bmp) && stream.storedMaxValue() != 0) ScaleToMaxValue(bmp, stream.storedMaxValue());
    return bmp;
}

}  // namespace kfdec
