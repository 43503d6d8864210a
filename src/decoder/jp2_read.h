// JPEG 2000 pictures whose components differ in size, decoded with
// OpenJPEG, for the decoder process.
//
// The image library's reader loads only the first component of such a file
// (a YCbCr picture with its chroma at half size, as several writers make
// them, would open as its luma in grey). Here every component is brought to
// the picture's full size (each sample covering its dx x dy cell of the
// reference grid, from the component's own origin), YCbCr becomes RGB, and
// the bitmap is the one the library gives for a file whose components share
// one size: FIT_BITMAP 24 bit for samples of up to 8 bits, FIT_RGB16 for up
// to 16, the samples as stored (signed ones moved up by half their range),
// rows bottom-up.
//
// The codestream is read from the bytes in memory; OpenJPEG is kept to the
// calling thread.
#pragma once

#include <FreeImage.h>

#include <cstddef>
#include <string>

namespace kfdec {

enum class EJp2Outcome {
    NotMine,  // components of one size, or none of the shapes read here: the image library's
    Decoded,  // *bitmap holds the picture
    Refused,  // damaged, too large or a shape not read here; *error says why
};

// `type` is FIF_JP2 (boxes) or FIF_J2K (a bare codestream).
EJp2Outcome DecodeSubsampledJpeg2000(FREE_IMAGE_FORMAT type, const unsigned char* bytes, size_t size,
                                     FIBITMAP** bitmap, std::string* error);

}  // namespace kfdec
