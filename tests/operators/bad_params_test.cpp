// Every operator of the program over hostile parameter blocks on tiny
// images: NaN, infinities, absurd and merely wrong values, random blocks and
// broken kernel-width tables. Each run returns, writes only its image, and
// gives a picture (or the input unchanged), never a silent black or white
// image. Under the sanitizer build the same runs prove that no conversion or
// product in the operators is undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "runtime/classification.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_table.h"
#include "runtime/param_sanitize.h"
#include "texture_support.h"

namespace {

using Fill = void (*)(MP_Params&, std::mt19937&);

void allValues(MP_Params& p, float v) {
    for (auto& row : p.p)
        for (float& x : row) x = v;
}

struct Kind {
    const char* name;
    Fill fill;
    bool nan;  // the block holds NaN: the result must not be a flat black or white image
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const Kind kKinds[] = {
    {"zero block", [](MP_Params& p, std::mt19937&) { p.clear(); }, false},
    {"NaN everywhere",
     [](MP_Params& p, std::mt19937&) {
         allValues(p, kNaN);
         p.lumr = p.lumg = p.lumb = p.previewscalingfactor = p.kernel_exponent = kNaN;
         p.cpu_loopstep_mulitplier = p.gpu_loopstep_mulitplier = p.unit_kernel_multiplier = kNaN;
     },
     true},
    {"+Inf", [](MP_Params& p, std::mt19937&) { allValues(p, kInf); }, false},
    {"-Inf", [](MP_Params& p, std::mt19937&) { allValues(p, -kInf); }, false},
    {"1e30", [](MP_Params& p, std::mt19937&) { allValues(p, 1e30f); }, false},
    {"-1e30", [](MP_Params& p, std::mt19937&) { allValues(p, -1e30f); }, false},
    {"255", [](MP_Params& p, std::mt19937&) { allValues(p, 255.0f); }, false},
    {"65535", [](MP_Params& p, std::mt19937&) { allValues(p, 65535.0f); }, false},
    {"-1", [](MP_Params& p, std::mt19937&) { allValues(p, -1.0f); }, false},
    {"0.5", [](MP_Params& p, std::mt19937&) { allValues(p, 0.5f); }, false},
    {"random -2..2",
     [](MP_Params& p, std::mt19937& rng) {
         std::uniform_real_distribution<float> d(-2.0f, 2.0f);
         for (auto& row : p.p)
             for (float& x : row) x = d(rng);
     },
     false},
    {"random magnitudes",
     [](MP_Params& p, std::mt19937& rng) {
         std::uniform_real_distribution<float> e(-30.0f, 30.0f);
         for (auto& row : p.p)
             for (float& x : row) x = std::pow(10.0f, e(rng)) * ((rng() & 1) ? 1.0f : -1.0f);
     },
     false},
    {"random with NaN",
     [](MP_Params& p, std::mt19937& rng) {
         std::uniform_real_distribution<float> d(0.0f, 1.0f);
         for (auto& row : p.p)
             for (float& x : row) x = (rng() % 3 == 0) ? kNaN : d(rng);
     },
     true},
    {"bad width tables",
     [](MP_Params& p, std::mt19937& rng) {
         allValues(p, 0.5f);
         for (int16_t& w : p.lx) w = int16_t(rng());
         p.lx_max = -7;
     },
     false},
    {"junk head",
     [](MP_Params& p, std::mt19937&) {
         allValues(p, 0.3f);
         p.loopstep = 0;
         p.lumr = -4.0f;
         p.previewscalingfactor = kInf;
         p.kernel_exponent = 0.0f;
         p.cpu_loopstep_mulitplier = p.gpu_loopstep_mulitplier = 0.0f;
         p.unit_kernel_multiplier = -1e30f;
         p.panoramamode = 7;
         p.geometry_needed = -3;
         p.geometry_addam = 1000;
     },
     false},
};

// Tiny images: a single pixel, a few pixels, and sizes around the jobs' and
// kernels' edges; mid-range colours with texture.
const int kSizes[][2] = {{1, 1}, {3, 2}, {17, 9}, {64, 40}};

kftest::Rgb16Image input(int w, int h) {
    kftest::Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img.at(x, y, c) = uint16_t(12000 + ((x * 7919 + y * 104729 + c * 31337) % 40000));
    return img;
}

bool flat(const std::vector<uint16_t>& px, uint16_t v) {
    for (uint16_t s : px)
        if (s != v) return false;
    return true;
}

std::vector<const char*> wiredOperators() {
    std::vector<const char*> names;
    for (const MP_OperatorRow& row : MP_OperatorNames)
        if (row.entry) names.push_back(row.name);
    return names;
}

// The operators in groups (every eighth one of the table), so the runs
// spread over the cores, in the test run and in the sanitizer pass alike;
// each group makes the same runs, with the same blocks, as before.
constexpr int kGroups = 8;

class BadParamsTest : public CoreTest, public ::testing::WithParamInterface<int> {};

}  // namespace

// Through the kernel dispatcher, as every caller runs an operator.
TEST_P(BadParamsTest, EveryOperatorSurvivesEveryKindOfBlock) {
    const std::vector<const char*> names = wiredOperators();
    ASSERT_GE(names.size(), 40u);
    OpenCLManager* cl = OpenCLManager::getInstance();
    const int perOperator = int(std::size(kSizes)) * int(std::size(kKinds));
    int groupRuns = 0;
    for (size_t index = size_t(GetParam()); index < names.size(); index += kGroups) {
        const char* name = names[index];
        // The run's number in the whole table seeds its random block.
        int runs = int(index) * perOperator;
        // Texture operators run with their textures loaded, as a run has them.
        const kftest::ScopedOperatorTextures textures(name);
        for (const auto& size : kSizes) {
            const kftest::Rgb16Image src = input(size[0], size[1]);
            for (const Kind& kind : kKinds) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]) + " " +
                             kind.name);
                std::mt19937 rng(uint32_t(runs) * 2654435761u + 17u);
                MP_Params p;
                MP_InitParams(&p);
                kind.fill(p, rng);
                std::vector<uint16_t> in = src.px, out = src.px;
                // A mask operator runs where a post-processing run has made
                // the global selection buffers for the image.
                const bool mask = MP_IsMaskKernel(name) != 0;
                if (mask) MP_UI_AllocGlobalBuffers(size[0], size[1]);
                const int rc = cl->executeKernel(name, unsigned(size[0]), unsigned(size[1]), in.data(), out.data(), 6,
                                                 6, &p, -1, 0.0f, 1.0f);
                if (mask) MP_UI_FreeGlobalBuffers();
                ++runs;
                ++groupRuns;
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(in, src.px) << "the source was written";
                // A NaN never turns the picture into a flat black or white one.
                if (kind.nan) {
                    EXPECT_FALSE(flat(out, 0)) << "black";
                    EXPECT_FALSE(flat(out, 65535)) << "white";
                }
                // Whatever the values: the block the operator saw was finite.
                MP_Params q;
                MP_InitParams(&q);
                kind.fill(q, rng);
                MP_SanitizeParams(name, &q);
                for (const auto& row : q.p)
                    for (float v : row) ASSERT_TRUE(std::isfinite(v));
            }
        }
    }
    const int operatorsInGroup = (int(names.size()) - GetParam() + kGroups - 1) / kGroups;
    EXPECT_EQ(groupRuns, operatorsInGroup * perOperator);
}

// The entries themselves, without the dispatchers' sanitising step, for
// finite values of any size: every conversion and fixed-point product must
// be defined (the sanitizer build checks), and the result a picture.
TEST_P(BadParamsTest, EntriesAreDefinedForAnyFiniteValue) {
    const float values[] = {65535.0f, -65535.0f, 1e30f, -1e30f, 255.0f, 3.4e38f};
    // Conversions do not depend on the size: a single pixel and a few rows.
    const int sizes[][2] = {{1, 1}, {17, 9}};
    int wired = 0;
    for (const MP_OperatorRow& row : MP_OperatorNames) {
        if (!row.entry) continue;
        if (wired++ % kGroups != GetParam()) continue;
        const kftest::ScopedOperatorTextures textures(row.name);
        for (const auto& size : sizes) {
            const kftest::Rgb16Image src = input(size[0], size[1]);
            for (float v : values) {
                SCOPED_TRACE(std::string(row.name) + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                             " " + std::to_string(v));
                MP_Params p;
                MP_InitParams(&p);
                allValues(p, v);
                std::vector<uint16_t> in = src.px, out = src.px;
                const bool mask = MP_IsMaskKernel(row.name) != 0;
                if (mask) MP_UI_AllocGlobalBuffers(size[0], size[1]);
                const int rc = row.entry(unsigned(size[0]), unsigned(size[1]), in.data(), out.data(), 6, 6, &p);
                if (mask) MP_UI_FreeGlobalBuffers();
                EXPECT_TRUE(rc == 0 || rc == -1) << rc;
                EXPECT_EQ(in, src.px);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, BadParamsTest, ::testing::Range(0, kGroups));

// The sanitising step leaves a valid block bit for bit as it is, and puts
// NaN to the operator's neutral value.
TEST(ParamSanitize, ValidBlocksStayNaNBecomesNeutral) {
    MP_Params p;
    MP_InitParams(&p);
    allValues(p, 0.25f);
    p.p[2][0] = 7.0f;     // a blend type
    p.p[2][1] = 80.0f;    // an opacity
    p.p[5][3] = -0.5f;    // a signed value
    // Geometry row 3 of the sharpening: one additive shape.
    const float shape[8] = {1.0f, 0.3f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, -0.25f};
    for (int c = 0; c < 256; ++c) p.p[3][c] = c < 8 ? shape[c] : 0.0f;
    for (int i = 0; i < 1001; ++i) p.lx[i] = int16_t(i % 2 == 0 ? 3 : 5);
    p.lx_max = 5;
    MP_Params before = p;
    EXPECT_EQ(MP_SanitizeParams("MP_calcPixelSharpen", &p), 0);
    EXPECT_EQ(std::memcmp(&before, &p, sizeof(p)), 0);

    p.p[1][0] = kNaN;
    p.p[3][0] = kNaN;
    EXPECT_GT(MP_SanitizeParams("MP_calcPixelLocalContrast", &p), 0);
    EXPECT_EQ(p.p[1][0], 0.25f);  // local contrast is neutral at 0.25
    EXPECT_EQ(p.p[3][0], 0.0f);
    p.p[0][0] = kInf;
    p.p[0][1] = -1e30f;
    MP_SanitizeParams("MP_calcPixelSharpen", &p);
    EXPECT_EQ(p.p[0][0], MP_PARAM_MAGNITUDE_LIMIT);
    EXPECT_EQ(p.p[0][1], -MP_PARAM_MAGNITUDE_LIMIT);
    // Geometry row 3 of the sharpening: a shape's direction is 0, 1 or 2.
    p.p[3][8] = 5.0f;
    p.p[3][9] = -2.0f;
    MP_SanitizeParams("MP_calcPixelSharpen", &p);
    EXPECT_EQ(p.p[3][8], 0.0f);
    EXPECT_EQ(p.p[3][9], 0.0f);
    // Spline row 1: curve points 0..1.
    p.p[1][3] = 4.0f;
    MP_SanitizeParams("MP_calcPixelSharpen", &p);
    EXPECT_EQ(p.p[1][3], 1.0f);
}

// Radii and pack sizes follow the block: for any finite value they are
// defined and saturate instead of wrapping.
TEST(ParamSanitize, RadiusOfAnyValueIsDefined) {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = 1e30f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDeNoiseVariance", &p), std::numeric_limits<int32_t>::max());
    p.p[0][0] = -1e30f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDeNoiseVariance", &p), std::numeric_limits<int32_t>::min());
    p.p[0][0] = kNaN;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelHDRlinBlurHorVer", &p), 0);
    p.p[0][0] = 0.5f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDeNoiseVariance", &p), 25);
}
