/*
 * Computes the cover flow's numbers in free functions that keep no state, so the caller holds the
 * shown position and the phase between frames. The results feed one another: a phase gives a
 * target, SmoothPosition brings the shown position nearer to it, and PlaceThumbnail and
 * SliderKnobX turn that position into pixels.
 */
#include "dialogs/historyview/history_view_math.h"

#include <algorithm>
#include <cmath>

namespace kfhistoryview {

long long DaysBackOfIndex(int index) {
    static const long long days[] = {0, 7, 30, 90, 365, kAllDays};
    return index >= 0 && index < 6 ? days[index] : kAllDays;
}

// On a 3440 x 1440 screen the heights of about 1548 and 1462 are refused before about 1376 fits.
// The lower bound on l ends the loop on very flat screens.
void ViewSize(int screenWidth, int screenHeight, int* width, int* height) {
    float l = 0.9f;
    int w = int(float(screenWidth) * l);
    int v = int(float(screenWidth) * l * 0.5f);
    l -= 0.05f;
    while (v >= screenHeight && l > 0.05f) {
        w = int(float(screenWidth) * l);
        v = int(float(screenWidth) * l * 0.5f);
        l -= 0.05f;
    }
    *width = w;
    *height = v;
}

float FrameIntervalStep(float measuredMs) {
    if (measuredMs < 16.0f) return 16.66f;
    if (measuredMs < 32.0f) return 33.33f;
    if (measuredMs < 49.0f) return 50.0f;
    if (measuredMs < 65.0f) return 66.66f;
    return 100.0f;
}

float ClampPosition(float position, float last) {
    if (position < 0.0f) position = 0.0f;
    if (position > last) position = last;
    return position;
}

float SwingTarget(float phase, float last) {
    return (std::cos(phase * 2.0f * float(M_PI)) + 1.0f) * 0.5f * last;
}

float NextSwingPhase(float phase, float intervalMs, float last) {
    // Dividing by last keeps the target's speed about the same for long and short lists; the floor
    // of 1 avoids dividing by 0 or by -1.
    phase += (intervalMs / 30.0f * 0.007f) / std::max(1.0f, last);
    if (phase > 1.0f) phase -= 1.0f;
    return phase;
}

float SmoothPosition(float shown, float target, float intervalMs, float last) {
    // At 30 ms a tenth of the remaining way is covered, at 100 ms a third, so the speed hardly
    // depends on the frame rate.
    shown -= (shown - target) * intervalMs / 30.0f * 0.1f;
    return ClampPosition(shown, last);
}

SThumbPlace PlaceThumbnail(int j, float shown, int viewWidth, int viewHeight, int imageWidth, int imageHeight) {
    SThumbPlace p;
    const float w = float(viewWidth), v = float(viewHeight);
    const float frac = shown - std::trunc(shown);
    float x = (float(j) - frac) * w / 6.0f + w / 2.0f;
    const float o = x - w / 2.0f;
    // With w = 1200, j = 1 and no fraction, o is 200, h about 0.89 and x moves from 800 to about
    // 889. Beyond half a view h turns negative, and the clamp of s keeps the scale positive.
    const float h = 1.0f - o * o / (w / 2.0f * w * 0.5f);
    x += o * h * 0.5f;
    p.x = x;
    p.y = v * h * 0.15f + v * 0.5f;
    p.nearness = h;
    if (imageWidth > 0 && imageHeight > 0) {
        const float a = float(imageWidth) / float(imageHeight);
        const float k = std::clamp(std::pow(1.3333334f / a, 0.25f), 0.5f, 1.5f);
        const float s = std::clamp(k * 2.59f * h * (w / 3000.0f), 0.001f, 999.0f);
        p.width = int(float(imageWidth) * s);
        p.height = int(float(imageHeight) * s);
    }
    p.opacity = 0.75f - (1.0f - h) * 0.7f;
    p.mirrorOpacity = 0.09f - (1.0f - h) * 0.085f;
    return p;
}

QString ShortenTitle(const QString& title, int viewWidth) {
    const int limit = viewWidth / 14;
    if (title.size() <= limit) return title;
    const int n = std::max(3, limit / 2 - 2);
    return title.left(n) + QStringLiteral(" ... ") + title.right(n);
}

int SliderKnobX(int viewWidth, float shown, int count) {
    // Fewer than two entries would make the divisor 0 or negative.
    if (count < 2) return 1;
    return int(float(viewWidth - 11) * shown / float(count - 1)) + 1;
}

int BackgroundGrey(int row, int viewHeight) {
    const int half = viewHeight / 2;
    if (row < half || half <= 0) return 23;
    return 23 + 104 * (row - half) / half;
}

}  // namespace kfhistoryview
