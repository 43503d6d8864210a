/*
 * Builds the pictures of the before/after video, its caption and its file name. ComposeWipeFrame
 * joins two equally sized images at the column WipeSplitColumn gives, FitVideoFrame works out
 * where such a frame sits on the canvas, and RenderVideoCanvas resamples it to that place. Nothing
 * is kept between calls: the caller owns the buffers and has to size them beforehand.
 */
#include "files/video/wipe_frames.h"

#include <algorithm>
#include <cstring>

#include "core/image_ops.h"
#include "core/mp_taskpool.h"

namespace kf::files {

int WipeSplitColumn(int frame, int width) {
    int k = 0;
    if (frame >= 1 && frame <= 4) k = frame;
    else if (frame >= 10 && frame <= 13) k = frame - 9;
    // With width 800, frames 2 and 11 both give k = 2 and column 320; the 64-bit product keeps a
    // large width from overflowing.
    return int((long long)k * width / 5);
}

void ComposeWipeFrame(const uint16_t* before, const uint16_t* after, int width, int height, int frame,
                      uint16_t* out) {
    if (!before || !after || !out || width <= 0 || height <= 0) return;
    const int split = WipeSplitColumn(frame, width);
    // The sides swap at frame 5 just as the split falls back to 0, so frame 5 is entirely the
    // after image and frames 10 to 13 uncover the before image from the left.
    const uint16_t* left = frame <= 4 ? after : before;
    const uint16_t* right = frame <= 4 ? before : after;
    const size_t row = size_t(width) * 3;
    const size_t leftValues = size_t(split) * 3;
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const size_t at = size_t(y) * row;
            std::memcpy(out + at, left + at, leftValues * sizeof(uint16_t));
            std::memcpy(out + at + leftValues, right + at + leftValues, (row - leftValues) * sizeof(uint16_t));
        }
    });
}

SVideoFit FitVideoFrame(int width, int height) {
    SVideoFit fit;
    if (width <= 0 || height <= 0) return fit;
    int q = int(float(height) * float(kVideoWidth) / float(width));
    int r = kVideoWidth;
    // A 3000 x 4000 picture gives q = 1066, so r becomes 450 and the result sits at left 175, top
    // 0.
    if (q > kVideoHeight) {
        r = int(float(r) * float(kVideoHeight) / float(q));
        q = kVideoHeight;
    }
    fit.width = std::min(r, kVideoWidth);
    fit.height = std::min(q, kVideoHeight);
    fit.left = (kVideoWidth - fit.width) / 2;
    fit.top = (kVideoHeight - fit.height) / 2;
    return fit;
}

void RenderVideoCanvas(const uint16_t* frame, int width, int height, const SVideoFit& fit, uint16_t* fitted,
                       uint16_t* canvas) {
    if (!canvas) return;
    // Cleared first, so the bars around the picture are black and the early return below still
    // leaves a defined canvas.
    std::memset(canvas, 0, size_t(kVideoWidth) * kVideoHeight * 3 * sizeof(uint16_t));
    if (!frame || !fitted || fit.width <= 0 || fit.height <= 0) return;
    const float w = float(width), h = float(height);
    MP_MT_zoomPreviewPicture(float(fit.width), float(fit.height), float(fit.width), w, h, 0.03f * w, 0.03f * h,
                             0.97f * w, 0.97f * h, frame, fitted);
    const size_t rowValues = size_t(fit.width) * 3;
    for (int y = 0; y < fit.height; ++y)
        std::memcpy(canvas + (size_t(fit.top + y) * kVideoWidth + size_t(fit.left)) * 3, fitted + size_t(y) * rowValues,
                    rowValues * sizeof(uint16_t));
}

QString VideoCaption(const QString& title, const QString& author) {
    if (!title.isEmpty() && !author.isEmpty()) return title + QStringLiteral(" - ") + author;
    return title.isEmpty() ? author : title;
}

QString MoviePathFor(const QString& chosen) {
    if (chosen.endsWith(QLatin1String(".mov"), Qt::CaseInsensitive)) return chosen;
    return chosen + QStringLiteral(".mov");
}

}  // namespace kf::files
