// Automatic levels, the brightness curve re-stretched by them and the
// equalising tone curve, on synthetic pictures and on photographs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/core_fixture.h"
#include "operators/style/composite.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_shared.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

class Levels : public CoreTest {};

// The gradation through the six diagonal knots (the identity curve).
MP_Params diagonalGradation() {
    MP_Params g = kfstyle::block(KF_ST_GRADATION_LAYER_ROW);
    kfstyle::diagonal(g, 0);
    return g;
}

MP_Params weighed(float clip) {
    MP_Params p = kfstyle::block(KF_ST_WEIGHEDBW_LAYER_ROW);
    p.p[0][0] = clip;
    return p;
}

// Luminance values 0..1 of every pixel (the blocks' weights).
std::vector<float> luminances(const Rgb16Image& img) {
    std::vector<float> l;
    l.reserve(size_t(img.width) * size_t(img.height));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) l.push_back(kfstyle::lum(img, x, y));
    return l;
}

float percentile(std::vector<float> v, float q) {
    std::sort(v.begin(), v.end());
    return v[size_t(q * float(v.size() - 1))];
}

// Largest distance between the luminance distribution and the uniform one.
double kolmogorovToUniform(std::vector<float> l) {
    std::sort(l.begin(), l.end());
    double d = 0.0;
    for (size_t i = 0; i < l.size(); ++i) d = std::max(d, std::fabs(double(i + 1) / double(l.size()) - double(l[i])));
    return d;
}

TEST_F(Levels, WeighedBWStretchesAUniformPictureToWhiteAndKeepsBlack) {
    MP_Params p = weighed(0.0f);
    EXPECT_EQ(kfstyle::run(MP_calcPixelWeighedBW, kftest::uniformImage(13, 11, 30000, 30000, 30000), p).px,
              kftest::uniformImage(13, 11, 65535, 65535, 65535).px);
    MP_Params q = p;
    Rgb16Image in = kftest::uniformImage(13, 11, 30000, 30000, 30000), out(13, 11);
    MP_calcPixelWeighedBW(13, 11, in.data(), out.data(), 6, 6, &q);
    EXPECT_FLOAT_EQ(q.lummin, 29999.0f / 65535.0f);
    EXPECT_FLOAT_EQ(q.lummax, 30000.0f / 65535.0f);
    const Rgb16Image black = kftest::uniformImage(5, 3, 0, 0, 0);
    EXPECT_EQ(kfstyle::run(MP_calcPixelWeighedBW, black, p).px, black.px);
    // Fewer rows than histogram stripes, in place.
    const Rgb16Image thin = kfstyle::colourScene(50, 3);
    EXPECT_EQ(kfstyle::runInPlace(MP_calcPixelWeighedBW, thin, p).px, kfstyle::run(MP_calcPixelWeighedBW, thin, p).px);
}

TEST_F(Levels, WeighedBWOpacityBlendsWithTheSource) {
    const Rgb16Image src = kftest::uniformImage(8, 8, 30000, 30000, 30000);
    MP_Params p = weighed(0.0f);
    p.p[KF_ST_WEIGHEDBW_LAYER_ROW][1] = 0.0f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelWeighedBW, src, p).px, src.px);
    p.p[KF_ST_WEIGHEDBW_LAYER_ROW][1] = 50.0f;
    EXPECT_NEAR(kfstyle::run(MP_calcPixelWeighedBW, src, p).at(3, 3, 1), (30000 + 65535) / 2, 2);
}

// With opacity, a blend mode or a geometry shape the levels result is
// composed with the source: with two buffers it is built in the
// destination, in place in a frame of its own; both give the same codes.
TEST_F(Levels, WeighedBWComposedInPlaceEqualsTwoBuffers) {
    const Rgb16Image src = kfstyle::colourScene(37, 23);
    struct Layer {
        float mode, opacity;
        bool geometry;
    };
    for (const Layer& l : {Layer{0.0f, 40.0f, false}, Layer{3.0f, 100.0f, false}, Layer{0.0f, 100.0f, true}}) {
        MP_Params p = weighed(0.3f);
        p.p[KF_ST_WEIGHEDBW_LAYER_ROW][0] = l.mode;
        p.p[KF_ST_WEIGHEDBW_LAYER_ROW][1] = l.opacity;
        if (l.geometry) {
            const float g[8] = {1.0f, 0.25f, 0.75f, 1.0f, 1.0f, 1.0f, 0.6f, 0.5f};
            for (int i = 0; i < 8; ++i) p.p[KF_ST_WEIGHEDBW_GEOMETRY_ROW][i] = g[i];
        }
        const Rgb16Image apart = kfstyle::run(MP_calcPixelWeighedBW, src, p);
        EXPECT_GT(kftest::maxDiff(apart, src), 0);
        EXPECT_EQ(kfstyle::runInPlace(MP_calcPixelWeighedBW, src, p).px, apart.px) << l.mode << " " << l.opacity;
    }
}

TEST_F(Levels, WeighedBWStretchesASqueezedPhotograph) {
    for (const char* name : {"coffee.png", "astronaut.png"}) {
        const Rgb16Image photo = kftest::skimagePhoto(name);
        if (photo.px.empty()) FAIL() << "python3-skimage photographs not installed (the set-up installs python3-skimage)";
        Rgb16Image squeezed = photo;
        for (uint16_t& v : squeezed.px) v = uint16_t(0.2f * 65535.0f + float(v) * 0.5f);
        // The points of the channel values, which the levels are set from.
        const Rgb16Image out = kfstyle::run(MP_calcPixelWeighedBW, squeezed, weighed(0.0f));
        std::vector<float> v(out.px.begin(), out.px.end());
        for (float& x : v) x /= 65535.0f;
        EXPECT_LT(percentile(v, 0.001f), 0.02f) << name;
        EXPECT_GT(percentile(v, 0.999f), 0.98f) << name;
    }
}

TEST_F(Levels, HistogramEqualizeAtZeroIsTheIdentityAndRewritesItsRows) {
    const Rgb16Image src = kfstyle::colourScene(90, 60);
    MP_Params p = kfstyle::block(KF_ST_HISTEQ_LAYER_ROW);
    p.p[0][0] = 0.0f;
    Rgb16Image in = src, out(src.width, src.height);
    MP_calcPixelHistogramEqualize(90, 60, in.data(), out.data(), 6, 6, &p);
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(p.p[0][2 * k + 1], p.p[0][2 * k]);
    // The identity curve: the picture of the gradation through the diagonal.
    EXPECT_EQ(out.px, kfstyle::run(MP_calcPixelGradationLagrange, src, diagonalGradation()).px);
    // A strength run leaves its curve in row 0, so the same block run again
    // is neutral.
    p.p[0][0] = 0.8f;
    MP_calcPixelHistogramEqualize(90, 60, in.data(), out.data(), 6, 6, &p);
    EXPECT_EQ(p.p[0][0], 0.0f);
    EXPECT_GT(kftest::maxDiff(out, src), 100);
}

TEST_F(Levels, HistogramEqualizeOnBlackOrWhiteKeepsThePicture) {
    for (uint16_t v : {uint16_t(0), uint16_t(65535), uint16_t(10)}) {
        const Rgb16Image src = kftest::uniformImage(9, 7, v, v, v);
        MP_Params p = kfstyle::block(KF_ST_HISTEQ_LAYER_ROW);
        p.p[0][0] = 1.0f;
        Rgb16Image in = src, out(9, 7);
        MP_calcPixelHistogramEqualize(9, 7, in.data(), out.data(), 6, 6, &p);
        for (int k = 0; k < 12; ++k) EXPECT_FALSE(std::isnan(p.p[0][k]));
        for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(p.p[0][2 * k + 1], p.p[0][2 * k]) << v;
        EXPECT_EQ(out.px, kfstyle::run(MP_calcPixelGradationLagrange, src, diagonalGradation()).px) << v;
        if (v == 0) {
            EXPECT_EQ(out.px, src.px);
        }
    }
}

// Luminance weights summing to 1.2 put bright pixels past the last bin of
// the sampled histogram: they count in the last bin.
TEST_F(Levels, WeightsAboveOneStayInsideTheHistogram) {
    const Rgb16Image src = kftest::uniformImage(10, 10, 65535, 65535, 65535);
    MP_Params p = kfstyle::block(KF_ST_HISTEQ_LAYER_ROW);
    p.lumr = 0.4f;
    p.lumg = 0.4f;
    p.lumb = 0.4f;
    p.p[0][0] = 1.0f;
    float y[6];
    MP_HistogramEqualizeCurve(src.data(), 10, 10, &p, 1.0f, y);
    for (float v : y) EXPECT_FALSE(std::isnan(v));
    kfstyle::run(MP_calcPixelHistogramEqualize, src, p);
    MP_Params b = kfstyle::block(KF_ST_BWCORRECTION_LAYER_ROW);
    b.lumr = b.lumg = b.lumb = 0.4f;
    for (int r = 0; r < 8; ++r) b.p[r][0] = 0.5f;
    b.p[0][0] = 0.8f;
    kfstyle::run(MP_calcPixelBWcorrection, src, b);
}

TEST_F(Levels, HistogramEqualizeFlattensAPhotographsHistogramInOrder) {
    for (const char* name : {"coffee.png", "astronaut.png"}) {
        const Rgb16Image photo = kftest::skimagePhoto(name);
        if (photo.px.empty()) FAIL() << "python3-skimage photographs not installed (the set-up installs python3-skimage)";
        MP_Params p = kfstyle::block(KF_ST_HISTEQ_LAYER_ROW);
        p.p[0][0] = 1.0f;
        const Rgb16Image out = kfstyle::run(MP_calcPixelHistogramEqualize, photo, p);
        const std::vector<float> before = luminances(photo), after = luminances(out);
        EXPECT_LT(kolmogorovToUniform(after), kolmogorovToUniform(before)) << name;
        // The order of the luminances stays: the curve is monotone. (A pixel
        // whose gain pushes a channel past white loses that part, so pairs
        // with a clipped channel are left out.)
        auto clipped = [&out](size_t i) {
            return out.px[i * 3] == 65535 || out.px[i * 3 + 1] == 65535 || out.px[i * 3 + 2] == 65535;
        };
        int swapped = 0, pairs = 0;
        for (size_t i = 1; i < before.size(); i += 7) {
            const size_t j = (i * 7919) % before.size();
            if (clipped(i) || clipped(j)) continue;
            ++pairs;
            if (before[i] + 0.002f < before[j] && after[i] > after[j] + 0.002f) ++swapped;
        }
        EXPECT_GT(pairs, 1000);
        EXPECT_EQ(swapped, 0) << name;
    }
}

TEST_F(Levels, DynamicLuminanceCurveIsMonotoneAndNeutralAtHalf) {
    for (float t = 0.0f; t <= 1.0f; t += 0.125f)
        for (float k = 0.0f; k <= 1.0f; k += 0.25f) {
            float y[6];
            MP_DynamicLuminanceCurve(t, k, y);
            for (int i = 1; i < 6; ++i) EXPECT_GT(y[i], y[i - 1]) << t << " " << k;
        }
    float y[6];
    MP_DynamicLuminanceCurve(0.5f, 0.7f, y);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(y[i], 0.2f * float(i));
    MP_DynamicLuminanceCurve(1.0f, 0.0f, y);
    EXPECT_FLOAT_EQ(y[2], 0.61f);
    MP_DynamicLuminanceCurve(0.0f, 0.0f, y);
    EXPECT_FLOAT_EQ(y[3], 0.34f);
}

TEST_F(Levels, DynamicLuminanceAtHalfIsTheStretchAloneAndKeepsTheCallersBlock) {
    const Rgb16Image src = kfstyle::colourScene(64, 48);
    MP_Params p = kfstyle::block(KF_ST_DYNLUM_LAYER_ROW);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.6f;
    const MP_Params before = p;
    Rgb16Image in = src, out(64, 48);
    MP_calcPixelDynamicLuminance(64, 48, in.data(), out.data(), 6, 6, &p);
    EXPECT_EQ(std::memcmp(p.p, before.p, sizeof(p.p)), 0);
    EXPECT_EQ(p.lummin, before.lummin);
    const Rgb16Image curved = kfstyle::run(MP_calcPixelGradationLagrange, src, diagonalGradation());
    EXPECT_EQ(out.px, kfstyle::run(MP_calcPixelWeighedBW, curved, weighed(0.0f)).px);
    // Brighter with t above the middle.
    p.p[0][0] = 0.9f;
    const Rgb16Image bright = kfstyle::run(MP_calcPixelDynamicLuminance, src, p);
    EXPECT_GT(kfstyle::lum(bright, 20, 20), kfstyle::lum(out, 20, 20));
}

TEST_F(Levels, DynamicLuminanceInPlaceEqualsTwoBuffersWithAndWithoutItsLayer) {
    const Rgb16Image src = kfstyle::colourScene(41, 29);
    for (const float opacity : {100.0f, 55.0f}) {
        MP_Params p = kfstyle::block(KF_ST_DYNLUM_LAYER_ROW);
        p.p[0][0] = 0.7f;
        p.p[1][0] = 0.3f;
        p.p[KF_ST_DYNLUM_LAYER_ROW][1] = opacity;
        const Rgb16Image apart = kfstyle::run(MP_calcPixelDynamicLuminance, src, p);
        EXPECT_GT(kftest::maxDiff(apart, src), 0);
        EXPECT_EQ(kfstyle::runInPlace(MP_calcPixelDynamicLuminance, src, p).px, apart.px) << opacity;
    }
}

// At preview size the sampled histogram and the levels' tables are counted
// in bands on all cores: the curves and pictures must not depend on the
// number of threads.
TEST_F(Levels, PreviewSizedLevelsAndCurvesAreTheSameOnAnyThreadCount) {
    const Rgb16Image src = kftest::noisyGradient(1224, 816, 0.05f, 3);
    MP_Params lum = kfstyle::block(KF_ST_WEIGHEDBW_LAYER_ROW);
    struct Result {
        float curve[6];
        uint32_t median;
        std::vector<uint16_t> levels;
    };
    std::vector<Result> results;
    for (const int threads : {1, 8, 3}) {
        MP_UI_ApplyStartValues(threads);
        MP_UI_SetVerbose(0);
        Result r;
        MP_HistogramEqualizeCurve(src.data(), src.width, src.height, &lum, 0.8f, r.curve);
        r.median = kf::style::medianLuminanceBin(src.data(), src.width, src.height, &lum);
        r.levels = kfstyle::run(MP_calcPixelWeighedBW, src, weighed(0.4f)).px;
        results.push_back(std::move(r));
    }
    for (size_t i = 1; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(results[i].curve, results[0].curve, sizeof(results[0].curve)), 0);
        EXPECT_EQ(results[i].median, results[0].median);
        EXPECT_TRUE(results[i].levels == results[0].levels);
    }
}

}  // namespace
