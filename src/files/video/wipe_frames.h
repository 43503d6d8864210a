// The pictures of the before/after video: fourteen frames in which the
// processed image sweeps in from the left over the unprocessed one, stays,
// and gives way again, each fitted into a black 800 x 600 canvas.
#pragma once

#include <QString>
#include <cstdint>

namespace kf::files {

constexpr int kVideoFrameCount = 14;
constexpr int kVideoWidth = 800;
constexpr int kVideoHeight = 600;

// The column where frame n (0..13) changes from one image to the other:
// 0 for frames 0 and 5..9; k * width / 5 for frames k = 1..4 and 9 + k.
int WipeSplitColumn(int frame, int width);

// Frame n of the wipe (width x height x 3 values each, rows top-down):
// frames 0..4 show the after image left of the split column, frames 5..13
// the before image left of it. Rows run in bands on the core's task pool.
void ComposeWipeFrame(const uint16_t* before, const uint16_t* after, int width, int height, int frame,
                      uint16_t* out);

// Where a width x height picture sits in the canvas: its fitted size (the
// whole canvas width unless that would make it taller than the canvas) and
// its top-left corner, centred.
struct SVideoFit {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};
SVideoFit FitVideoFrame(int width, int height);

// The frame's central 94 % resampled to the fitted size (into `fitted`,
// fit.width x fit.height x 3 values) and placed on the black canvas
// (kVideoWidth x kVideoHeight x 3 values).
void RenderVideoCanvas(const uint16_t* frame, int width, int height, const SVideoFit& fit, uint16_t* fitted,
                       uint16_t* canvas);

// The caption of the frames: "title - author", the one that is given, or
// nothing.
QString VideoCaption(const QString& title, const QString& author);

// The movie's path: the chosen one with ".mov" appended unless it already
// ends in ".mov" in any letter case.
QString MoviePathFor(const QString& chosen);

}  // namespace kf::files
