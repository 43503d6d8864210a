// Helpers of the style family's tests: blocks with the family's layer rows
// set, a coloured synthetic image, entry runs and a progress recorder.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/test_images.h"
#include "core/mp_params.h"
#include "core/progress_hook.h"
#include "runtime/operator_entries.h"

namespace kfstyle {

// A block as the dispatcher hands it over: luminance weights, full preview
// scale, every row zero; `layerRow` at no blend and 100 % opacity.
inline MP_Params block(int layerRow) {
    MP_Params p;
    p.clear();
    p.lumr = 0.3f;
    p.lumg = 0.59f;
    p.lumb = 0.11f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 4.0f;
    p.unit_kernel_multiplier = 0.5f;
    if (layerRow >= 0) p.p[layerRow][1] = 100.0f;
    return p;
}

// Six knots (x, y) of a curve into row `row`.
inline void knots(MP_Params& p, int row, const float (&xy)[12]) {
    for (int i = 0; i < 12; ++i) p.p[row][i] = xy[i];
}
// Knots on the diagonal.
inline void diagonal(MP_Params& p, int row) {
    for (int k = 0; k < 6; ++k) p.p[row][2 * k] = p.p[row][2 * k + 1] = 0.2f * float(k);
}
// An increasing S-curve.
inline void sCurve(MP_Params& p, int row) {
    const float xy[12] = {0.0f, 0.0f, 0.2f, 0.12f, 0.4f, 0.33f, 0.6f, 0.67f, 0.8f, 0.88f, 1.0f, 1.0f};
    knots(p, row, xy);
}

// Colour ramps and a few hard edges: R follows x, G follows y, B a mix,
// with a dark square and a bright bar.
inline kftest::Rgb16Image colourScene(int w, int h) {
    kftest::Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = w > 1 ? float(x) / float(w - 1) : 0.5f;
            const float fy = h > 1 ? float(y) / float(h - 1) : 0.5f;
            float r = 0.1f + 0.8f * fx, g = 0.15f + 0.7f * fy, b = 0.5f + 0.4f * std::sin(float(x + 2 * y) * 0.05f);
            if (x > w / 4 && x < w / 2 && y > h / 4 && y < h / 2) r = g = b = 0.05f;
            if (x > w / 2 && x < w / 2 + 4) r = g = b = 0.95f;
            img.at(x, y, 0) = uint16_t(std::clamp(r, 0.0f, 1.0f) * 65535.0f);
            img.at(x, y, 1) = uint16_t(std::clamp(g, 0.0f, 1.0f) * 65535.0f);
            img.at(x, y, 2) = uint16_t(std::clamp(b, 0.0f, 1.0f) * 65535.0f);
        }
    return img;
}

// Runs an entry from `src` into a new image (the block is copied, as the
// dispatcher does).
inline kftest::Rgb16Image run(MP_OperatorEntry entry, const kftest::Rgb16Image& src, MP_Params p, int* status = nullptr) {
    kftest::Rgb16Image in = src, out(src.width, src.height);
    const int rc = entry(unsigned(src.width), unsigned(src.height), in.data(), out.data(), 6, 6, &p);
    if (status) *status = rc;
    return out;
}
// The same in place.
inline kftest::Rgb16Image runInPlace(MP_OperatorEntry entry, const kftest::Rgb16Image& src, MP_Params p) {
    kftest::Rgb16Image img = src;
    entry(unsigned(src.width), unsigned(src.height), img.data(), img.data(), 6, 6, &p);
    return img;
}

// Records the step reports of operator runs.
class ProgressRecorder : public kf::core::IProgressHook {
public:
    ProgressRecorder() { kf::core::setProgressHook(this); }
    ~ProgressRecorder() override { kf::core::setProgressHook(nullptr); }
    void stepProgress(int step, float progress) override {
        if (step >= 0) reports.push_back(progress);
    }
    std::vector<float> reports;
};

// Luminance 0..1 of a pixel with the blocks' weights.
inline float lum(const kftest::Rgb16Image& img, int x, int y) {
    return (0.3f * img.at(x, y, 0) + 0.59f * img.at(x, y, 1) + 0.11f * img.at(x, y, 2)) / 65535.0f;
}

}  // namespace kfstyle
