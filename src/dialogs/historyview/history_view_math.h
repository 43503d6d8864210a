// The arithmetic of the history browser's cover flow, apart from any widget:
// view size, frame-rate steps, the automatic swing, the smoothing toward the
// target, the place and size of each thumbnail, the slider, the title
// shortening and the clamps of the positions.
#pragma once

#include <QString>

namespace kfhistoryview {

// Days back of the day filter's items 0..5 (any other index: all).
constexpr long long kAllDays = 134217727;
long long DaysBackOfIndex(int index);

// Size of the drawing area for a screen: 90 % of its width and half as high,
// narrowed in steps of 5 % while it would be as high as the screen.
void ViewSize(int screenWidth, int screenHeight, int* width, int* height);

// The refresh interval (ms) for a measured one: 16.66, 33.33, 50, 66.66 or 100.
float FrameIntervalStep(float measuredMs);

// A position clamped to [0, last], the lower bound tested first, so an empty
// list (last -1) gives -1.
float ClampPosition(float position, float last);

// Automatic swing: the target for a phase 0..1 (the newest entry at 0, the
// oldest at 0.5) and the next phase after one frame of the interval.
float SwingTarget(float phase, float last);
float NextSwingPhase(float phase, float intervalMs, float last);

// One frame's step of the shown position toward the target, clamped.
float SmoothPosition(float shown, float target, float intervalMs, float last);

// Place of the thumbnail j (-5..5) around the shown position e in a view of
// w x v for a picture of the given size: centre x, baseline y, the nearness
// to the centre (1 there, 0 half a view away) and the drawn size.
struct SThumbPlace {
    float x = 0.0f;
    float y = 0.0f;
    float nearness = 0.0f;
    int width = 0;
    int height = 0;
    float opacity = 0.0f;        // of the thumbnail when not hovered
    float mirrorOpacity = 0.0f;  // of its mirror image
};
SThumbPlace PlaceThumbnail(int j, float shown, int viewWidth, int viewHeight, int imageWidth, int imageHeight);

// The title cut to "first n ... last n" when longer than w / 14 characters.
QString ShortenTitle(const QString& title, int viewWidth);

// Left x of the slider knob for the shown position in a list of `count`.
int SliderKnobX(int viewWidth, float shown, int count);

// Grey of row r of the background: 23 in the upper half, rising to about
// 127 at the bottom row.
int BackgroundGrey(int row, int viewHeight);

}  // namespace kfhistoryview
