#include "decoder/jp2_read.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "decoder/formats/bytes.h"

namespace kfdec {
namespace {

// The file as OpenJPEG reads it: its bytes in memory, a position in them.
struct SMemoryFile {
    const unsigned char* data = nullptr;
    uint64_t size = 0;
    uint64_t at = 0;
};

OPJ_SIZE_T readBytes(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* f = static_cast<SMemoryFile*>(user);
    if (f->at >= f->size) return OPJ_SIZE_T(-1);  // the end, as the library expects it
    const uint64_t n = std::min<uint64_t>(count, f->size - f->at);
    std::memcpy(buffer, f->data + f->at, size_t(n));
    f->at += n;
    return OPJ_SIZE_T(n);
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void* user) {
    auto* f = static_cast<SMemoryFile*>(user);
    if (count < 0) {
        if (uint64_t(-count) > f->at) return -1;
        f->at -= uint64_t(-count);
        return count;
    }
    // A skip past the end lands there: the next read finds nothing.
    const uint64_t n = std::min<uint64_t>(uint64_t(count), f->size - std::min(f->at, f->size));
    f->at += n;
    return OPJ_OFF_T(n);
}

OPJ_BOOL seekTo(OPJ_OFF_T position, void* user) {
    auto* f = static_cast<SMemoryFile*>(user);
    if (position < 0 || uint64_t(position) > f->size) return OPJ_FALSE;
    f->at = uint64_t(position);
    return OPJ_TRUE;
}

// The library's first error message (its later ones follow from it).
void keepError(const char* message, void* user) {
    auto* text = static_cast<std::string*>(user);
    if (!text->empty() || !message) return;
    *text = std::string(message).substr(0, 200);
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
}

void dropMessage(const char*, void*) {}

struct SCodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct SStreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct SImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};

// Whether the components differ in their sampling of the reference grid.
bool componentsDiffer(const opj_image_t& image) {
    for (OPJ_UINT32 c = 1; c < image.numcomps; ++c)
        if (image.comps[c].dx != image.comps[0].dx || image.comps[c].dy != image.comps[0].dy) return true;
    return false;
}

// For each column (or row) of the picture, the component's sample that
// covers it: the one whose cell on the reference grid holds the pixel's
// position there, the first or last where the pixel lies before or behind
// the component's own extent.
std::vector<uint32_t> sampleIndex(uint32_t pictureOrigin, uint32_t count, uint32_t step, uint32_t componentOrigin,
                                  uint32_t componentSize) {
    std::vector<uint32_t> index(count);
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t cell = (int64_t(pictureOrigin) + i) / step - int64_t(componentOrigin);
        index[i] = uint32_t(std::clamp<int64_t>(cell, 0, int64_t(componentSize) - 1));
    }
    return index;
}

}  // namespace

EJp2Outcome DecodeSubsampledJpeg2000(FREE_IMAGE_FORMAT type, const unsigned char* bytes, size_t size,
                                     FIBITMAP** bitmap, std::string* error) {
    *bitmap = nullptr;
    std::string why;
    auto refuse = [&](const std::string& text) {
        if (error) *error = why.empty() ? text : text + " (" + why + ")";
        return EJp2Outcome::Refused;
    };
    if ((type != FIF_JP2 && type != FIF_J2K) || !bytes || size == 0) return EJp2Outcome::NotMine;

    SMemoryFile file{bytes, uint64_t(size), 0};
    std::unique_ptr<opj_stream_t, SStreamDeleter> stream(opj_stream_create(64 * 1024, OPJ_TRUE));
    if (!stream) return refuse("no memory to read the JPEG 2000 file");
    opj_stream_set_read_function(stream.get(), &readBytes);
    opj_stream_set_skip_function(stream.get(), &skipBytes);
    opj_stream_set_seek_function(stream.get(), &seekTo);
    opj_stream_set_user_data(stream.get(), &file, nullptr);
    opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(size));

    std::unique_ptr<opj_codec_t, SCodecDeleter> codec(
        opj_create_decompress(type == FIF_JP2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec) return refuse("no memory to read the JPEG 2000 file");
    opj_set_error_handler(codec.get(), &keepError, &why);
    opj_set_warning_handler(codec.get(), &dropMessage, nullptr);
    opj_set_info_handler(codec.get(), &dropMessage, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) return refuse("the JPEG 2000 decoder could not be set up");
    // On the calling thread only, whatever the environment asks for: the
    // decoder process starts no threads of its own for one picture.
    if (!opj_codec_set_threads(codec.get(), 0)) return refuse("the JPEG 2000 decoder could not be set up");

    opj_image_t* rawImage = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &rawImage);
    std::unique_ptr<opj_image_t, SImageDeleter> image(rawImage);
    // A header OpenJPEG cannot read is the image library's to judge, as
    // every file with components of one size is.
    if (!headerRead || !image || image->numcomps == 0 || !componentsDiffer(*image)) return EJp2Outcome::NotMine;
    // Grey with its alpha: the image library's first-component picture is
    // the photo. Read here: three colour components of one depth, and a
    // fourth (alpha) left aside as the program leaves alpha aside. Any
    // other shape would open as its first component in grey, which is not
    // the photo: refused with what it is.
    const uint32_t count = image->numcomps;
    if (count < 3) return EJp2Outcome::NotMine;
    const std::string shape = "JPEG 2000 pictures whose components differ in size are read as three colour "
                              "components of one depth of up to 16 bits";
    if (count > 4) return refuse(shape + " (this one has " + std::to_string(count) + ")");
    for (int c = 0; c < 3; ++c)
        if (image->comps[c].prec != image->comps[0].prec || image->comps[c].sgnd != image->comps[0].sgnd)
            return refuse(shape + " (these differ in depth)");
    const uint32_t depth = image->comps[0].prec;
    const bool sgnd = image->comps[0].sgnd != 0;
    if (depth < 1 || depth > 16) return refuse(shape + " (this one has " + std::to_string(depth) + " bits)");

    if (image->x1 <= image->x0 || image->y1 <= image->y0)
        return refuse("the JPEG 2000 file claims an empty picture");
    const uint64_t width = uint64_t(image->x1) - image->x0, height = uint64_t(image->y1) - image->y0;
    // The image library counts in ints; the widest row is 6 bytes a pixel.
    if (width > uint64_t(kLargestSide) || height > uint64_t(kLargestSide) ||
        width > uint64_t(std::numeric_limits<int>::max() / 6))
        return refuse("the JPEG 2000 picture is too large (" + std::to_string(width) + " x " + std::to_string(height) +
                      ")");

    if (!opj_decode(codec.get(), stream.get(), image.get())) return refuse("the JPEG 2000 picture cannot be decoded");
    if (!opj_end_decompress(codec.get(), stream.get())) return refuse("the JPEG 2000 picture cannot be decoded");

    // What the decoder delivered is checked before a sample is read (a
    // palette or channel definitions in the boxes make the components anew):
    // the three components there, each with its samples.
    if (image->numcomps != count) return refuse("the JPEG 2000 picture cannot be decoded");
    const opj_image_comp_t* comps = image->comps;
    // A JP2 file's colour space is known once its boxes are read, which
    // the decode does. Other spaces than RGB and YCbCr (CMYK, e-sYCC) with
    // components of different sizes are not read.
    const OPJ_COLOR_SPACE space = image->color_space;
    if (space != OPJ_CLRSPC_UNKNOWN && space != OPJ_CLRSPC_UNSPECIFIED && space != OPJ_CLRSPC_SRGB &&
        space != OPJ_CLRSPC_SYCC)
        return refuse("JPEG 2000 pictures whose components differ in size are read only in RGB or YCbCr");
    // Luma at full size and chroma subsampled without a colour space said
    // is what the writers of such files mean by it: YCbCr.
    const bool chromaOnlySubsampled = comps[0].dx == 1 && comps[0].dy == 1;
    const bool ycc = space == OPJ_CLRSPC_SYCC ||
                     ((space == OPJ_CLRSPC_UNKNOWN || space == OPJ_CLRSPC_UNSPECIFIED) && chromaOnlySubsampled);
    for (int c = 0; c < 3; ++c) {
        const opj_image_comp_t& k = comps[c];
        if (!k.data || k.dx == 0 || k.dy == 0 || k.w == 0 || k.h == 0 || k.prec != depth || (k.sgnd != 0) != sgnd)
            return refuse("the JPEG 2000 picture cannot be decoded");
    }

    const bool deep = depth > 8;
    FIBITMAP* bmp = deep ? FreeImage_AllocateT(FIT_RGB16, int(width), int(height))
                         : FreeImage_Allocate(int(width), int(height), 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                              FI_RGBA_BLUE_MASK);
    if (!bmp) return refuse("no memory for the picture");

    std::vector<uint32_t> columns[3], rows[3];
    for (int c = 0; c < 3; ++c) {
        columns[c] = sampleIndex(image->x0, uint32_t(width), comps[c].dx, comps[c].x0, comps[c].w);
        rows[c] = sampleIndex(image->y0, uint32_t(height), comps[c].dy, comps[c].y0, comps[c].h);
    }
    const int32_t offset = sgnd ? int32_t(1) << (depth - 1) : 0;
    const int32_t top = int32_t((uint32_t(1) << depth) - 1), middle = int32_t(1) << (depth - 1);
    for (uint32_t y = 0; y < uint32_t(height); ++y) {
        const OPJ_INT32* line[3];
        for (int c = 0; c < 3; ++c) line[c] = comps[c].data + size_t(rows[c][y]) * comps[c].w;
        BYTE* out = FreeImage_GetScanLine(bmp, int(height - 1 - y));
        for (uint32_t x = 0; x < uint32_t(width); ++x) {
            int32_t v[3];
            for (int c = 0; c < 3; ++c) v[c] = line[c][columns[c][x]] + offset;
            if (ycc) {
                // Full-range YCbCr as JPEG uses it, rounded to the nearest level.
                const double luma = v[0], cb = v[1] - middle, cr = v[2] - middle;
                v[0] = int32_t(std::lround(luma + 1.402 * cr));
                v[1] = int32_t(std::lround(luma - 0.344136 * cb - 0.714136 * cr));
                v[2] = int32_t(std::lround(luma + 1.772 * cb));
            }
            for (int32_t& s : v) s = std::clamp(s, int32_t(0), top);
            if (deep) {
                auto* px = reinterpret_cast<FIRGB16*>(out) + x;
                px->red = WORD(v[0]);
                px->green = WORD(v[1]);
                px->blue = WORD(v[2]);
            } else {
                BYTE* px = out + size_t(x) * 3;
                px[FI_RGBA_RED] = BYTE(v[0]);
                px[FI_RGBA_GREEN] = BYTE(v[1]);
                px[FI_RGBA_BLUE] = BYTE(v[2]);
            }
        }
    }
    *bitmap = bmp;
    return EJp2Outcome::Decoded;
}

}  // namespace kfdec
