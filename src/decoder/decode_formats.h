// Which decoder reads which format, in one place: the header readers, the
// decoding for each purpose, and the turn that brings a picture upright.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <memory>
#include <string>

#include "decoder/decode_protocol.h"
#include "decoder/freeimage_load.h"
#include "decoder/raw_develop.h"

namespace kfdec {

// The formats FreeImage decodes with its own small readers, which fill what
// they cannot read with whatever their buffers held and report nothing:
// a read beyond the file's end means the picture ends early. They get the
// file as it is (no end marker added, no entry hidden) and their pictures
// as stored (FreeImage keeps no orientation of theirs), but for PFM and
// Photo CD, which the decoder turns as their formats and the other readers
// have them.
bool CountsReadsPastEnd(FREE_IMAGE_FORMAT type);

// Whether the picture's size can be read from the header alone.
bool HasHeaderReader(FREE_IMAGE_FORMAT type);

// The picture's size from its header; false when the header does not read.
// *photo (when given) receives what the picture decoded as a photo
// (EPurpose::Photo) will most likely be, as far as the header tells: its
// type, bits per pixel, colour masks and upright size (imageType 0 when the
// header does not tell). *why (when given) receives what is wrong with a
// header that does not read, where the reader says.
bool ReadHeader(FREE_IMAGE_FORMAT type, const SFileBytes& file, uint64_t* width, uint64_t* height,
                SPicture* photo = nullptr, std::string* why = nullptr);

// A decoded picture: a FreeImage bitmap, a developed camera RAW picture's
// too.
struct SDecoded {
    FIBITMAP* bitmap = nullptr;
    // A camera RAW development's notes (its picture is the bitmap when it
    // succeeded, else its `failure` says why not).
    std::unique_ptr<SDevelopedRaw> raw;
    // The EXIF orientation the pixels carry (SPicture::orientation).
    int orientation = 0;
    // The decoder read beyond the file's end (CountsReadsPastEnd formats).
    bool endsEarly = false;
    // Why no picture came out, where the decoder says so itself (JPEG XR,
    // JPEG 2000 with components of different sizes):
    // the file's data end early (cutShort) or are damaged.
    std::string failure;
    bool cutShort = false;
    SDecoded() = default;
    SDecoded(const SDecoded&) = delete;
    SDecoded& operator=(const SDecoded&) = delete;
    ~SDecoded();
    bool empty() const { return !bitmap; }
};

// Decodes the file for the purpose into *out (left empty when no picture
// came out).
void DecodePicture(FREE_IMAGE_FORMAT type, const SFileBytes& file, EPurpose purpose, const SRawOptions& raw,
                   SDecoded* out);

// The EXIF orientation FreeImage read into the bitmap's metadata, 0 for none.
int ExifOrientation(FIBITMAP* bmp);

// Turns the bitmap upright by an EXIF orientation (all eight values, the
// mirrored ones too, as the JPEG decoder does). Returns the bitmap to use:
// the given one or a new one (the given one is then unloaded); *turned
// tells whether it is upright now (false for a turn that failed: nothing
// half turned comes back, the stored picture does).
FIBITMAP* TurnByOrientation(FIBITMAP* bmp, int orientation, bool* turned);

}  // namespace kfdec
