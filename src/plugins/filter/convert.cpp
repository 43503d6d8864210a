/*
 * Maps the six document formats to channel counts, file headers and converter objects. The file
 * side is RGB with 16-bit or float samples whatever the document is, so grey documents are widened
 * on the way out and averaged on the way back.
 */
#include "plugins/filter/convert.h"

#include <new>

namespace kfpi::filter {

uint32_t ChannelsOf(int32_t format) {
    if (format == kFormatNone) throw kError;
    if (format >= 1 && format <= 3) return 3;
    if (format >= 4 && format <= 6) return 1;
    return 0;
}

SPnmHeader HeaderOf(int32_t format, int32_t width, int32_t height) {
    SPnmHeader h;
    h.width = width;
    h.height = height;
    if (format == kRgb16 || format == kGrey16) {
        h.magic = "P6";
        h.maxval = 65535;
    } else if (format == kRgbFloat || format == kGreyFloat) {
        h.magic = "PF";
        // This ends up as PFM's scale field, where a minus sign marks little-endian samples.
        h.maxval = -1;
    } else {
        h.magic = "P6";
        h.maxval = 255;
    }
    return h;
}

int32_t FileFormatFor(int32_t documentFormat) {
    return documentFormat == kRgbFloat || documentFormat == kGreyFloat ? kRgbFloat : kRgb16;
}

std::unique_ptr<IConvertBuffer> MakeWriter(int32_t f) {
    // Constructed as (format B, format A).
    switch (f) {
    case kRgb8:
    case kGrey8: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<uint16_t, uint8_t, 0>(kRgb16, f));
    case kRgb16:
    case kGrey16: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<uint16_t, uint16_t, 0>(kRgb16, f));
    case kRgbFloat:
    case kGreyFloat: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<float, float, 0>(kRgbFloat, f));
    default: return nullptr;
    }
}

// The mirror of MakeWriter: f is now side B, and the input type is that of the file, so kGrey8
// reads 16-bit RGB and gives one byte per pixel.
std::unique_ptr<IConvertBuffer> MakeReader(int32_t f) {
    switch (f) {
    case kRgb8:
    case kGrey8: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<uint8_t, uint16_t, 1>(f, kRgb16));
    case kRgb16:
    case kGrey16: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<uint16_t, uint16_t, 1>(f, kRgb16));
    case kRgbFloat:
    case kGreyFloat: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<float, float, 1>(f, kRgbFloat));
    default: return nullptr;
    }
}

}  // namespace kfpi::filter
