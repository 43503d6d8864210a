// Settings that must leave a real photograph untouched, sample for sample:
// strength 0 of the denoise operators whose strength is the share of their
// effect, and, for every operator with a layer row, opacity 0 and a
// gradation of 0. A photograph has what synthetic gradients lack: patches
// that are alike without being equal, and nearby pixels whose luminance
// agrees while their colours differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"
#include "core/optables.h"

using kftest::Rgb16Image;
using kftest::flatGradation;

namespace {

// Rows of one operator: its other settings, and where its layer and
// gradation rows are (-1: none).
struct OpRows {
    const char* name;
    std::function<void(MP_Params&)> setup;
    int layerRow;
    int gradationRow;
};

// Rising gradation as the HD stacks use it: every pixel takes part.
void risingGradation(MP_Params& p, int row) {
    const float curve[12] = {0, 0.7f, 0.2f, 0.8f, 0.4f, 0.9f, 0.6f, 1, 0.8f, 1, 1, 1};
    for (int i = 0; i < 12; ++i) p.p[row][i] = curve[i];
}

MP_Params identityBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    return p;
}

// Runs an operator by name into a copy of `current` (the image the operator
// works on; the recover denoise reads it back as its current image).
Rgb16Image run(const char* name, const Rgb16Image& source, const Rgb16Image& current, MP_Params p) {
    Rgb16Image in = source, out = current;
    EXPECT_EQ(MP_calcPixelOnCPU(name, unsigned(in.width), unsigned(in.height), in.data(), out.data(), 6, 6, &p, -1,
                                0.0f, 1.0f),
              0)
        << name;
    return out;
}

size_t changedSamples(const Rgb16Image& a, const Rgb16Image& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
    return n;
}

class PhotoIdentityTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        photo = kftest::photoCrop();
        if (photo.width == 0) GTEST_FAIL() << "no photograph";
    }
    Rgb16Image photo;
};

}  // namespace

// The denoise operators whose strength is the share of their effect give
// the photograph back at strength 0, at every quality, with a gradation that
// lets every pixel take part, also in place. (Average, banding, flatten,
// variance, iterative and the colour/sky smoothing read their strength as an
// exponent; their neutral setting is not strength 0.)
TEST_F(PhotoIdentityTest, StrengthZeroReturnsThePhotographExactly) {
    struct Case {
        const char* name;
        int strengthRow;
        std::function<void(MP_Params&, float quality)> setup;
    };
    const std::vector<Case> cases = {
        {"MP_calcPixelDeNoiseLumHD", 0, [](MP_Params& p, float q) { p.p[1][0] = q; risingGradation(p, 2); p.p[3][1] = 100; }},
        {"MP_calcPixelDeNoiseLumUHD", 0, [](MP_Params& p, float q) { p.p[1][0] = q; risingGradation(p, 2); p.p[3][1] = 100; }},
        {"MP_calcPixelDeNoiseLumIterHD", 0,
         [](MP_Params& p, float q) { p.p[1][0] = q; p.p[2][0] = 3; risingGradation(p, 3); p.p[4][1] = 100; }},
        {"MP_calcPixelDeNoiseHD", 0, [](MP_Params& p, float q) { p.p[1][0] = q; risingGradation(p, 2); p.p[3][1] = 100; }},
        {"MP_calcPixelMaskDeNoiseLumHD", 0,
         [](MP_Params& p, float q) {
             p.p[1][0] = q;
             p.p[2][0] = 0.5f;
             p.p[3][0] = 0.05f;
             p.p[4][0] = 0.5f;
             risingGradation(p, 7);
             p.p[8][1] = 100;
         }},
        {"MP_calcPixelDeNoiseMedian", 0, [](MP_Params& p, float) { risingGradation(p, 1); p.p[2][1] = 100; }},
        {"MP_calcPixelDeNoiseMinMax", 0, [](MP_Params& p, float) { risingGradation(p, 1); p.p[2][1] = 100; }},
        {"MP_calcPixelSubDeNoiseAverage", 0, [](MP_Params& p, float q) { p.p[1][0] = q; }},
        {"MP_calcPixelDeNoiseColor", 1, [](MP_Params& p, float) { p.p[0][0] = 0.3f; risingGradation(p, 2); p.p[3][1] = 100; }},
        {"MP_calcPixelDeNoiseRecover", 1, [](MP_Params& p, float) { p.p[0][0] = 0.3f; risingGradation(p, 2); p.p[3][1] = 100; }},
    };
    for (const Case& c : cases)
        for (float quality : {0.0f, 0.112f, 0.445f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << c.name << " quality " << quality);
            MP_Params p = identityBlock();
            c.setup(p, quality);
            p.p[c.strengthRow][0] = 0.0f;
            const Rgb16Image out = run(c.name, photo, photo, p);
            EXPECT_EQ(changedSamples(out, photo), 0u);
            // In place (source and destination one buffer).
            Rgb16Image inplace = photo;
            MP_Params pi = identityBlock();
            c.setup(pi, quality);
            pi.p[c.strengthRow][0] = 0.0f;
            ASSERT_EQ(MP_calcPixelOnCPU(c.name, unsigned(photo.width), unsigned(photo.height), inplace.data(),
                                        inplace.data(), 6, 6, &pi, -1, 0.0f, 1.0f),
                      0);
            EXPECT_EQ(changedSamples(inplace, photo), 0u);
        }
}

// Opacity 0 of the layer row, and a gradation of 0 where the operator has
// one, give every sample back exactly: the float path reads a sample as
// v / 65535 and must write the same v, not v - 1.
TEST_F(PhotoIdentityTest, OpacityZeroAndGradationZeroKeepEverySample) {
    auto walkRows = [](float radius, float strength) {
        return [=](MP_Params& p) {
            p.p[0][0] = radius;
            p.p[1][0] = strength;
            MP_calcKernelWidthTable(std::max(1, int(radius * 50.0f)), &p);
        };
    };
    const std::vector<OpRows> ops = {
        {"MP_calcPixelDeNoiseLumHD", [](MP_Params& p) { p.p[0][0] = 0.3f; p.p[1][0] = 0.445f; }, 3, 2},
        {"MP_calcPixelDeNoiseLumUHD", [](MP_Params& p) { p.p[0][0] = 0.3f; p.p[1][0] = 0.112f; }, 3, 2},
        {"MP_calcPixelDeNoiseLumIterHD", [](MP_Params& p) { p.p[0][0] = 0.3f; p.p[1][0] = 0.445f; }, 4, 3},
        {"MP_calcPixelDeNoiseHD", [](MP_Params& p) { p.p[0][0] = 0.3f; p.p[1][0] = 0.445f; }, 3, 2},
        {"MP_calcPixelDeNoiseMedian", [](MP_Params& p) { p.p[0][0] = 0.8f; }, 2, 1},
        {"MP_calcPixelDeNoiseAverage", [](MP_Params& p) { p.p[0][0] = 0.5f; }, 2, 1},
        {"MP_calcPixelDeNoiseMinMax", [](MP_Params& p) { p.p[0][0] = 0.5f; }, 2, 1},
        {"MP_calcPixelDeNoiseGapfill", [](MP_Params& p) { p.p[0][0] = 0.1f; p.p[2][0] = 0.5f; }, 4, 3},
        {"MP_calcPixelDeNoiseVariance", walkRows(0.1f, 0.5f), 3, 2},
        {"MP_calcPixelDeNoiseIterative", [](MP_Params& p) { p.p[0][0] = 0.1f; p.p[1][0] = 0.3f; p.p[2][0] = 0.5f;
                                              MP_calcKernelWidthTable(5, &p); }, 4, 3},
        {"MP_calcPixelDeNoiseBanding", walkRows(0.02f, 0.5f), 3, 2},
        {"MP_calcPixelDeNoiseColor", walkRows(0.2f, 0.8f), 3, 2},
        {"MP_calcPixelDeNoiseFlatten", walkRows(0.1f, 0.5f), 3, 2},
        {"MP_calcPixelColorSmooth", [walkRows](MP_Params& p) { walkRows(0.02f, 0.5f)(p); p.p[2][2] = 0.3f; p.p[2][3] = 0.5f; p.p[2][4] = 0.9f; }, 3, -1},
        {"MP_calcPixelSharpen", [](MP_Params& p) { p.p[0][0] = 0.5f; }, 2, 1},
        {"MP_calcPixelHDSharpen", [](MP_Params& p) { p.p[0][0] = 0.5f; p.p[1][0] = 0.112f; }, 3, 2},
        {"MP_calcPixelHDLumSharpen", [](MP_Params& p) { p.p[0][0] = 0.5f; p.p[1][0] = 0.112f; }, 3, 2},
        {"MP_calcPixelUHDLumSharpen", [](MP_Params& p) { p.p[0][0] = 0.5f; p.p[1][0] = 0.112f; }, 3, 2},
        {"MP_calcPixelKernelSharpen", [](MP_Params& p) { p.p[0][0] = 0.2f; p.p[2][0] = 0.7f; p.p[3][0] = 0.33f;
                                           p.p[4][0] = 0.33f; p.p[5][0] = 0.75f; p.p[6][0] = 0.45f; }, 7, -1},
        {"MP_calcPixelGradientHDSharpen", [](MP_Params& p) { p.p[0][0] = 0.06f; p.p[1][0] = 0.5f; p.p[2][0] = 0.3f;
                                               p.p[3][0] = 0.75f; }, 5, 4},
        {"MP_calcPixelGradientSoften", [](MP_Params& p) { p.p[0][0] = 0.06f; p.p[1][0] = 0.8f; p.p[3][0] = 0.5f; }, 5, 4},
    };
    for (const OpRows& o : ops) {
        SCOPED_TRACE(o.name);
        // Opacity 0, normal blend; the gradation (if any) at 1.
        MP_Params p = identityBlock();
        o.setup(p);
        if (o.gradationRow >= 0) flatGradation(p, o.gradationRow, 1.0f);
        p.p[o.layerRow][0] = 0.0f;
        p.p[o.layerRow][1] = 0.0f;
        EXPECT_EQ(changedSamples(run(o.name, photo, photo, p), photo), 0u) << "opacity 0";
        if (o.gradationRow < 0) continue;
        // Gradation 0 at full opacity (the fast output stage).
        MP_Params g = identityBlock();
        o.setup(g);
        flatGradation(g, o.gradationRow, 0.0f);
        g.p[o.layerRow][1] = 100.0f;
        EXPECT_EQ(changedSamples(run(o.name, photo, photo, g), photo), 0u) << "gradation 0";
    }
}
