// What the decoding libraries say while they decode a picture.
//
// libjpeg, libpng, libtiff and the image library's own readers report
// damage as messages and still hand over a picture: libjpeg fills the rest
// of a cut scan with grey, libtiff leaves a strip it cannot decode black,
// and the image library then warns that the "image may be incomplete". A
// message that says pixels are missing or wrong refuses the file; one about
// something else (a tag it does not know, an ASCII tag without its NUL, data
// trailing the picture) refuses nothing. The rules are here, in one place,
// for every decode.
#pragma once

#include <FreeImage.h>

namespace kfdec {

enum class EReport {
    Note,         // about something other than the pixels: refuses nothing
    MissingData,  // the picture's data ran out or broke off ("ends early")
    WrongPixels,  // the data is there but cannot give the right pixels ("cannot be read")
};

// What one message of the decoding libraries says about the picture being decoded.
EReport ClassifyDecoderMessage(FREE_IMAGE_FORMAT type, const char* message);

}  // namespace kfdec
