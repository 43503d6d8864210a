#include "decoder/raw_develop.h"

#include <libraw/libraw.h>

#include <chrono>
#include <memory>

#include "decoder/decode_session.h"

namespace kfdec {

namespace {

// Camera white balance and colour matrix, the output's colour space and
// tone curve (by default sRGB primaries and transfer curve: power 1/2.4
// with a linear toe of slope 12.92), 16 bits, the camera's white level as
// white (no brightening by the histogram), AHD demosaicing as FreeImage
// asks for it. Only options RawOptionsValid passes come here.
void setDevelopment(libraw_output_params_t& p, const SRawOptions& options) {
    p.use_camera_wb = 1;
    p.use_auto_wb = 0;
    p.use_camera_matrix = 1;
    p.output_color = int(options.outputColor);
    p.output_bps = 16;
    p.gamm[0] = options.gammaPower;
    p.gamm[1] = options.toeSlope;
    p.no_auto_bright = 1;
    p.user_qual = 3;
    p.half_size = options.halfSize ? 1 : 0;
}

// LibRaw reads the file from memory; it does not write to it.
int openInMemory(LibRaw& raw, const uint8_t* data, size_t size) {
    return raw.open_buffer(const_cast<uint8_t*>(data), size);
}

}  // namespace

// Writes the developed picture (its tone curve applied, turned upright)
// into rows from `top` on, `step` bytes apart. LibRaw writes rows top row
// first, each after the one before; rows stored bottom row first are
// written as the picture turned upside down, from the lowest row on: the
// turn's bit that mirrors the rows (which after a quarter turn is the one
// LibRaw calls the columns') is flipped while it writes.
int writeRows(LibRaw& raw, uint8_t* top, std::ptrdiff_t step, int height) {
    if (step >= 0) return raw.copy_mem_image(top, int(step), 0);
    int& flip = raw.imgdata.sizes.flip;
    const int turn = flip;
    flip ^= (flip & 4) ? 1 : 2;
    const int rc = raw.copy_mem_image(top + std::ptrdiff_t(height - 1) * step, int(-step), 0);
    flip = turn;
    return rc;
}

SRawThumbnail::~SRawThumbnail() {
    if (image) LibRaw::dcraw_clear_mem(static_cast<libraw_processed_image_t*>(image));
}

bool DevelopRaw(const uint8_t* data, size_t size, const SRawOptions& options, const RawRows& rows,
                SDevelopedRaw* out) {
    const auto start = std::chrono::steady_clock::now();
    out->library = std::string("LibRaw ") + LibRaw::version();
    // A colour space or curve LibRaw is not to be given.
    if (!RawOptionsValid(options)) {
        out->failure = "development options out of range";
        return false;
    }
    std::unique_ptr<LibRaw> raw;
    int rc = LIBRAW_SUCCESS;
    {
        const CLargeBlocksShared own(false);
        raw = std::make_unique<LibRaw>();
        setDevelopment(raw->imgdata.params, options);
        rc = openInMemory(*raw, data, size);
        if (rc == LIBRAW_SUCCESS) rc = raw->unpack();
        if (rc == LIBRAW_SUCCESS) rc = raw->dcraw_process();
    }
    out->make = raw->imgdata.idata.make;
    out->model = raw->imgdata.idata.model;
    if (rc != LIBRAW_SUCCESS) {
        out->failure = libraw_strerror(rc);
        return false;
    }
    int width = 0, height = 0, colours = 0, bits = 0;
    raw->get_mem_image_format(&width, &height, &colours, &bits);
    if (colours != 3 || bits != 16 || width <= 0 || height <= 0) {
        out->failure = "no 16-bit RGB picture";
        return false;
    }
    std::ptrdiff_t step = 0;
    uint8_t* top = rows(width, height, &step);
    if (!top) {
        out->failure = "no memory for the developed picture";
        return false;
    }
    rc = writeRows(*raw, top, step, height);
    if (rc != LIBRAW_SUCCESS) {
        out->failure = libraw_strerror(rc);
        return false;
    }
    out->developed = true;
    out->width = width;
    out->height = height;
    out->milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return true;
}

bool RawPictureSize(const uint8_t* data, size_t size, uint64_t* width, uint64_t* height) {
    const CLargeBlocksShared own(false);
    auto raw = std::make_unique<LibRaw>();
    setDevelopment(raw->imgdata.params, SRawOptions());
    if (openInMemory(*raw, data, size) != LIBRAW_SUCCESS || raw->adjust_sizes_info_only() != LIBRAW_SUCCESS)
        return false;
    // Turned by the orientation as the development turns the picture.
    *width = raw->imgdata.sizes.iwidth;
    *height = raw->imgdata.sizes.iheight;
    return true;
}

bool RawThumbnail(const uint8_t* data, size_t size, SRawThumbnail* out) {
    // LibRaw's blocks, the preview's bytes among them, are working memory;
    // the picture is made of them outside.
    const CLargeBlocksShared own(false);
    auto raw = std::make_unique<LibRaw>();
    setDevelopment(raw->imgdata.params, SRawOptions());
    if (openInMemory(*raw, data, size) != LIBRAW_SUCCESS) return false;
    out->flip = raw->imgdata.sizes.flip;
    {
        // The developed picture's upright size (adjust_sizes_info_only
        // changes the sizes, so it runs on a copy of the reader's state).
        auto sizes = std::make_unique<LibRaw>();
        setDevelopment(sizes->imgdata.params, SRawOptions());
        if (openInMemory(*sizes, data, size) == LIBRAW_SUCCESS && sizes->adjust_sizes_info_only() == LIBRAW_SUCCESS) {
            out->uprightWidth = sizes->imgdata.sizes.iwidth;
            out->uprightHeight = sizes->imgdata.sizes.iheight;
        }
    }
    if (raw->unpack_thumb() != LIBRAW_SUCCESS) return false;
    int rc = LIBRAW_SUCCESS;
    libraw_processed_image_t* image = raw->dcraw_make_mem_thumb(&rc);
    if (!image) return false;
    out->image = image;
    if (image->type == LIBRAW_IMAGE_JPEG) {
        out->jpeg = true;
        out->data = image->data;
        out->size = image->data_size;
        return true;
    }
    if (image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 8 || image->width == 0 ||
        image->height == 0 || size_t(image->width) * image->height * 3 > image->data_size)
        return false;
    out->data = image->data;
    out->size = image->data_size;
    out->width = image->width;
    out->height = image->height;
    return true;
}

}  // namespace kfdec
