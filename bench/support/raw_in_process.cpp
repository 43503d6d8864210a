/*
 * Runs LibRaw's stages on one file, each only after the one before succeeded, and lends the pixels
 * to the sink for the length of that call.
 */
#include "raw_in_process.h"

#include <libraw/libraw.h>

#include <memory>

namespace benchraw {

namespace {

void setDevelopment(libraw_output_params_t& p) {
    p.use_camera_wb = 1;
    p.use_auto_wb = 0;
    p.use_camera_matrix = 1;
    p.output_color = 1;
    p.output_bps = 16;
    p.gamm[0] = 1.0 / 2.4;
    p.gamm[1] = 12.92;
    p.no_auto_bright = 1;
    p.user_qual = 3;
}

}  // namespace

bool DevelopInProcess(const char* path, const std::function<bool(int width, int height, const uint16_t* rgb)>& sink) {
    auto raw = std::make_unique<LibRaw>();
    setDevelopment(raw->imgdata.params);
    int rc = raw->open_file(path);
    if (rc == LIBRAW_SUCCESS) rc = raw->unpack();
    if (rc == LIBRAW_SUCCESS) rc = raw->dcraw_process();
    libraw_processed_image_t* image = rc == LIBRAW_SUCCESS ? raw->dcraw_make_mem_image(&rc) : nullptr;
    if (!image) return false;
    // The sink reads 16-bit RGB triples, so any other layout returns false without calling it. The
    // buffer is freed next: the sink must copy what it keeps.
    const bool taken = image->type == LIBRAW_IMAGE_BITMAP && image->colors == 3 && image->bits == 16 &&
                       sink(image->width, image->height, reinterpret_cast<const uint16_t*>(image->data));
    LibRaw::dcraw_clear_mem(image);
    return taken;
}

}  // namespace benchraw
