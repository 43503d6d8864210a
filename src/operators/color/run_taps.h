// Bilinear taps along a run of pixels, shared by the operators that resample
// their source a run at a time (chromatic shift, RAW geometry).
#pragma once

namespace kf::color {

// Pixels per run of the vector loops.
constexpr int kTapRun = 128;

// Bilinear taps of one source along a run: column and row pairs, their
// 14-bit fractions and whether the position lies in the image at all.
struct RunTaps {
    int x0[kTapRun], x1[kTapRun], fx[kTapRun];
    int y0[kTapRun], y1[kTapRun], fy[kTapRun];
    int inside[kTapRun];
};

// The taps of run pixel i at source position (sx, sy). Inside (at least 0
// and below limitX / limitY) a position truncates to its floor, so the taps
// are those of the clamped sampler; outside they are those of position
// `park` and are not used (a value rather than a constant keeps the
// conversions unconditional, so the callers' loops vectorise). Inlined into
// the callers' vector loops, whatever their floating-point options.
[[gnu::always_inline]] inline void setRunTap(RunTaps* __restrict taps, int i, float sx, float sy, float limitX,
                                             float limitY, float park, int lastX, int lastY) {
    const bool in = (sx >= 0.0f) & (sx < limitX) & (sy >= 0.0f) & (sy < limitY);
    const float px = in ? sx : park, py = in ? sy : park;
    const int ix = int(px), iy = int(py);
    taps->x0[i] = ix;
    taps->x1[i] = ix + 1 > lastX ? lastX : ix + 1;
    taps->fx[i] = int((px - float(ix)) * 16384.0f);
    taps->y0[i] = iy;
    taps->y1[i] = iy + 1 > lastY ? lastY : iy + 1;
    taps->fy[i] = int((py - float(iy)) * 16384.0f);
    taps->inside[i] = in ? 1 : 0;
}

}  // namespace kf::color
