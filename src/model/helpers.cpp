#include "model/helpers.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/freeimage_convert.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/preview_render.h"
#include "core/scratch_pool.h"
#include "core/statistics.h"
#if __has_include("core/histogram_view.h")
#include "core/histogram_view.h"
#define KF_HAVE_HISTOGRAM 1
#endif
#include "model/model_services.h"

namespace Helper {

bool FitSizeIntoBox(int* boxW, int* boxH, int srcW, int srcH) {
    if (!boxW || !boxH) return false;
    if (*boxW <= 0 || *boxH <= 0 || srcW <= 0 || srcH <= 0) {
        *boxW = srcW;
        *boxH = srcH;
        return false;
    }
    // Largest size of the source's aspect inside the box, in 64-bit integers.
    const qint64 bw = *boxW, bh = *boxH;
    if (bw * srcH <= bh * srcW) {
        *boxH = (int)std::max<qint64>(1, bw * srcH / srcW);
    } else {
        *boxW = (int)std::max<qint64>(1, bh * srcW / srcH);
    }
    return true;
}

namespace {
void releaseBlock(void* block) { std::free(block); }
void returnPooledBlock(void* holder) { delete static_cast<kf::core::PooledBlock*>(holder); }

// Views from this size on get a block from the core's scratch pool. The C
// library maps blocks this large afresh and gives them back on free, so
// each new view of a full-size picture (one per change while the 1:1 view
// is shown) would be faulted in and cleared by the kernel again; the pool
// hands back one already resident, on large pages. Smaller views are served
// again from the C library's heap, where rounding them up to whole large
// pages would only cost memory (a list of small previews holds dozens).
constexpr size_t kLargeViewBytes = size_t(32) << 20;

// A tw x th image of 32-bit pixels over a block of its own. The renderers
// write every pixel of it, so what a pooled block held before never shows;
// pixmaps made from the image share the block, and the last of them gives
// it back (to the pool for a large view). Null when memory is short.
QImage ownImage(int tw, int th, QImage::Format format) {
    const size_t bytes = size_t(tw) * size_t(th) * 4;
    if (bytes >= kLargeViewBytes) {
        auto* holder = new (std::nothrow) kf::core::PooledBlock(kf::core::acquirePooled(bytes));
        if (!holder) return QImage();
        if (!*holder) {
            delete holder;
            return QImage();
        }
        QImage img(holder->as<uchar>(), tw, th, qsizetype(tw) * 4, format, returnPooledBlock, holder);
        if (img.isNull()) delete holder;
        return img;
    }
    auto* block = static_cast<uchar*>(std::malloc(bytes));
    if (!block) return QImage();
    QImage img(block, tw, th, qsizetype(tw) * 4, format, releaseBlock, block);
    if (img.isNull()) std::free(block);
    return img;
}

uint32_t* pixelsOf(QImage& img) {
    // QImage's accessors detach when shared: taken while this is the only copy.
    return reinterpret_cast<uint32_t*>(img.bits());
}

QPixmap toPixmap(const QImage& img) {
    if (img.isNull()) return QPixmap();
    return kfmodel::Pixmaps().fromImage(img);
}

void borderOf(const uint32_t* view, int tw, int th, unsigned char border[3]) {
    if (!border) return;
    uint8_t r = 46, g = 46, b = 46;
    MP_UI_GetBorderColor(tw, th, view, &r, &g, &b);
    border[0] = r;
    border[1] = g;
    border[2] = b;
}

// Pixmaps take the view as RGB32: every rendered pixel is opaque, and an
// ARGB32 image would make QPixmap scan it for alpha and then copy it once
// more to relabel it as RGB32.
QImage render(const unsigned short* rgb, int w, int h, int tw, int th, bool gamma, unsigned char border[3],
              QImage::Format format) {
    if (!rgb || w <= 0 || h <= 0 || tw <= 0 || th <= 0) return QImage();
    QImage img = ownImage(tw, th, format);
    if (img.isNull()) return img;
    uint32_t* view = pixelsOf(img);
    MP_UI_RenderPreview(tw, th, tw, (float)w, 0.0f, 0.0f, (float)w, (float)h, rgb, view, gamma ? 1 : 0);
    borderOf(view, tw, th, border);
    return img;
}
}  // namespace

QImage ImageFromRGB48(const unsigned short* rgb, int w, int h, int tw, int th, bool gamma) {
    return render(rgb, w, h, tw, th, gamma, nullptr, QImage::Format_ARGB32);
}

QPixmap PixmapFromRGB48(const unsigned short* rgb, int w, int h, int tw, int th, bool gamma,
                        unsigned char border[3]) {
    return toPixmap(render(rgb, w, h, tw, th, gamma, border, QImage::Format_RGB32));
}

QPixmap PixmapFromRGB48(const unsigned short* rgb, int w, int h, int tw, int th) {
    return PixmapFromRGB48(rgb, w, h, tw, th, kfmodel::DisplayGamma(), nullptr);
}

QPixmap PixmapFromWeightMap(const unsigned short* weight, const short* correction, int w, int h,
                            int tw, int th, unsigned char border[3]) {
    if (!weight || !correction || w <= 0 || h <= 0 || tw <= 0 || th <= 0) return QPixmap();
    QImage img = ownImage(tw, th, QImage::Format_RGB32);
    if (img.isNull()) return QPixmap();
    uint32_t* view = pixelsOf(img);
    MP_UI_RenderWeightMapView(tw, th, tw, (float)w, (float)h, 0.0f, 0.0f, (float)w, (float)h, weight, correction,
                              view);
    borderOf(view, tw, th, border);
    return toPixmap(img);
}

QPixmap HistogramPixmapFromRGB48(const unsigned short* rgb, int w, int h, int pw, int ph, bool lum,
                                 bool r, bool g, bool b, bool cumulative) {
    if (!rgb || w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return QPixmap();
    QImage img(pw, ph, QImage::Format_ARGB32);
    if (img.isNull()) return QPixmap();
    img.fill(0xFF2E2E2Eu);
#ifdef KF_HAVE_HISTOGRAM
    const int rc = MP_UI_calcHistogram(rgb, (uint32_t*)img.bits(), (int)(img.bytesPerLine() / 4), w, h, pw, ph,
                                       lum, r, g, b, cumulative, 1);
    if (rc != 0) return QPixmap();
#endif
    kfmodel::SetBorderColor(0x2E, 0x2E, 0x2E);
    return toPixmap(img);
}

}  // namespace Helper

bool own_FreeImage_ConvertToRGB16(FIBITMAP* bmp, unsigned short* dst, bool setFloatSource) {
    if (!bmp || !dst) return false;
    const int w = (int)FreeImage_GetWidth(bmp);
    const int h = (int)FreeImage_GetHeight(bmp);
    if (w <= 0 || h <= 0) return false;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bmp);
    FIBITMAP* tmp = nullptr;
    FIBITMAP* src = bmp;
    bool isFloat = false;
    switch (type) {
        case FIT_RGB16:
            break;
        case FIT_BITMAP: {
            const unsigned bpp = FreeImage_GetBPP(bmp);
            const FREE_IMAGE_COLOR_TYPE ct = FreeImage_GetColorType(bmp);
            const bool direct = (bpp == 24 && ct == FIC_RGB) || (bpp == 32 && (ct == FIC_RGB || ct == FIC_RGBALPHA));
            if (!direct) {
                tmp = FreeImage_ConvertTo24Bits(bmp);
                if (!tmp) return false;
                src = tmp;
            }
            break;
        }
        case FIT_UINT16:
        case FIT_RGBA16:
            tmp = FreeImage_ConvertToRGB16(bmp);
            if (!tmp) return false;
            src = tmp;
            break;
        case FIT_RGBF:
            isFloat = true;
            break;
        case FIT_FLOAT:
        case FIT_RGBAF:
            tmp = FreeImage_ConvertToRGBF(bmp);
            if (!tmp) return false;
            src = tmp;
            isFloat = true;
            break;
        default:
            return false;
    }
    if (setFloatSource) MP_UI_SetFloatSource(isFloat ? 1 : 0);
    const int pitch = (int)FreeImage_GetPitch(src);
    switch (FreeImage_GetImageType(src)) {
        case FIT_RGB16: MP_MT_RGB16BitmapToRGB16(w, h, src, pitch, dst); break;
        case FIT_RGBF: MP_MT_RGBFToRGB16(w, h, src, pitch, dst); break;
        default: MP_MT_Bitmap8ToRGB16(w, h, src, pitch, dst); break;
    }
    if (tmp) FreeImage_Unload(tmp);
    return true;
}

namespace kfgeom {

namespace {
struct GeomArgs {
    const uint16_t* src;
    uint16_t* dst;
    int w, h, c;
    bool right;
};

// Destination rows y0..y1 of the turned image (size h x w).
void rotateRows(TaskFuncParams p) {
    const GeomArgs& a = *(const GeomArgs*)p.args;
    const int dw = a.h;  // destination width
    for (int y = p.y0; y < p.y1; ++y) {
        uint16_t* out = a.dst + (size_t)y * dw * a.c;
        for (int x = 0; x < dw; ++x) {
            // Right turn: dst(x, y) = src(y, h - 1 - x); left turn: src(w - 1 - y, x).
            const int sx = a.right ? y : a.w - 1 - y;
            const int sy = a.right ? a.h - 1 - x : x;
            const uint16_t* in = a.src + ((size_t)sy * a.w + sx) * a.c;
            for (int k = 0; k < a.c; ++k) out[(size_t)x * a.c + k] = in[k];
        }
    }
}

void mirrorRows(TaskFuncParams p) {
    const GeomArgs& a = *(const GeomArgs*)p.args;
    for (int y = p.y0; y < p.y1; ++y) {
        uint16_t* row = a.dst + (size_t)y * a.w * a.c;
        for (int x = 0; x < a.w / 2; ++x)
            for (int k = 0; k < a.c; ++k)
                std::swap(row[(size_t)x * a.c + k], row[(size_t)(a.w - 1 - x) * a.c + k]);
    }
}

void flipRows(TaskFuncParams p) {
    const GeomArgs& a = *(const GeomArgs*)p.args;
    const size_t rowLen = (size_t)a.w * a.c;
    for (int y = p.y0; y < p.y1; ++y)
        std::swap_ranges(a.dst + (size_t)y * rowLen, a.dst + (size_t)(y + 1) * rowLen,
                         a.dst + (size_t)(a.h - 1 - y) * rowLen);
}
}  // namespace

void Rotate90(const uint16_t* src, uint16_t* dst, int w, int h, int channels, bool right) {
    if (!src || !dst || w <= 0 || h <= 0) return;
    GeomArgs a{src, dst, w, h, channels, right};
    TaskFuncParams t;
    t.args = &a;
    MP_MT_RunRowBands(rotateRows, t, w);  // the turned image has w rows
}

void Mirror(uint16_t* buf, int w, int h, int channels) {
    if (!buf || w <= 0 || h <= 0) return;
    GeomArgs a{buf, buf, w, h, channels, false};
    TaskFuncParams t;
    t.args = &a;
    MP_MT_RunRowBands(mirrorRows, t, h);
}

void Flip(uint16_t* buf, int w, int h, int channels) {
    if (!buf || w <= 0 || h <= 0) return;
    GeomArgs a{buf, buf, w, h, channels, false};
    TaskFuncParams t;
    t.args = &a;
    MP_MT_RunRowBands(flipRows, t, h / 2);
}

}  // namespace kfgeom
