// Light structures and levels on 24 MP (6000 x 4000, coffee.png scaled up;
// the synthetic image when it is not installed), 1 and 8 threads:
//  - StructureLight and StructureGlow end to end, and the glow's layer blur
//    alone (its share); reference: libvips' Gaussian blur plus add at the
//    same radius;
//  - BlackWhite at p[0][0] = 0.1 and 0.5; reference: libvips' rank filter
//    with the same window and percentile on a copy thinned by the same loop
//    step;
//  - percentbwpoint; reference: libvips' histogram plus table map.
// libvips (through glib) names a member "signals", which Qt defines as a
// keyword: it comes before any Qt header.
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/blur.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "operators/common/texture_content.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_structures.h"

namespace {

using bench::Size;

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("coffee.png")); }

void curve(MP_Params& p, int row, float y) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = y;
    }
}

MP_Params lightParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.3f;
    p.p[3][0] = 0.7f;
    p.p[4][0] = p.p[4][1] = 0.5f;
    curve(p, 5, 0.8f);
    p.p[6][1] = 100.0f;
    return p;
}
MP_Params glowParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[1][0] = 0.4f;
    p.p[2][0] = 0.4f;
    p.p[3][0] = 0.7f;
    p.p[4][0] = p.p[5][0] = 0.5f;
    p.p[6][0] = p.p[6][1] = 0.5f;
    curve(p, 7, 1.0f);
    p.p[8][1] = 100.0f;
    return p;
}
MP_Params bwParams(float radius) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    p.p[0][0] = radius;
    p.p[1][0] = 0.5f;
    curve(p, 2, 0.8f);
    p.p[3][1] = 100.0f;
    return p;
}
MP_Params percentParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    p.p[3][1] = 100.0f;
    return p;
}

struct OpCase {
    const char* name;
    MP_OperatorEntry entry;
    MP_Params (*params)();
};
MP_Params bw01() { return bwParams(0.1f); }
MP_Params bw05() { return bwParams(0.5f); }
const OpCase kOps[] = {{"StructureLight", MP_calcPixelStructureLight, lightParams},
                       {"StructureGlow", MP_calcPixelStructureGlow, glowParams},
                       {"BlackWhite p=0.1", MP_calcPixelBlackWhite, bw01},
                       {"BlackWhite p=0.5", MP_calcPixelBlackWhite, bw05},
                       {"percentbwpoint", MP_calcPixelpercentbwpoint, percentParams}};

void BM_LightStructure(benchmark::State& st) {
    const OpCase& c = kOps[st.range(0)];
    const bench::ThreadScope threads(int(st.range(1)));
    kf::textures::ensureTextureSlots(kf::light::kLightFirst, kf::light::kLightCount, "");
    kf::textures::ensureTextureSlots(kf::light::kGlowFirst, kf::light::kGlowCount, "");
    const Size sz = bench::kFull;
    std::vector<uint16_t> in = photo(), dst(in.size());
    const MP_Params tmpl = c.params();
    for (auto _ : st) {
        MP_Params p = tmpl;
        if (c.entry(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p) != 0) {
            st.SkipWithError("the operator refused the run");
            break;
        }
        benchmark::ClobberMemory();
    }
    st.SetLabel(c.name);
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_LightStructure)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 8}})->Unit(benchmark::kMillisecond);

// The glow's blur of its layer after the first pass: radius
// trunc(min(w, h) * 0.48) in four box passes.
int glowRadius() { return int(std::fmin(float(bench::kFull.w), float(bench::kFull.h)) * 0.48f); }

void BM_GlowLayerBlur(benchmark::State& st) {
    const bench::ThreadScope threads(int(st.range(0)));
    const Size sz = bench::kFull;
    std::vector<uint16_t> layer = photo();
    for (auto _ : st) {
        MP_MT_BoxBlurRGB16(glowRadius(), 4, sz.w, sz.h, layer.data(), layer.data(), 6, 6);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_GlowLayerBlur)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

#ifdef KF_BENCH_WITH_VIPS
VipsImage* vipsImage(const std::vector<uint16_t>& src, Size sz) {
    return vips_image_new_from_memory(src.data(), src.size() * 2, sz.w, sz.h, 3, VIPS_FORMAT_USHORT);
}
void vipsRealise(VipsImage* img) {
    size_t n = 0;
    void* mem = vips_image_write_to_memory(img, &n);
    g_free(mem);
}

// Gaussian blur with the sigma of four box passes of radius R / 4, added
// to the image.
void BM_VipsGaussAdd(benchmark::State& st) {
    vips_concurrency_set(int(st.range(0)));
    const Size sz = bench::kFull;
    VipsImage* in = vipsImage(photo(), sz);
    const int r = glowRadius() / 4;
    const double sigma = std::sqrt(4.0 * (double(2 * r + 1) * (2 * r + 1) - 1.0) / 12.0);
    for (auto _ : st) {
        VipsImage *blurred = nullptr, *sum = nullptr;
        vips_gaussblur(in, &blurred, sigma, nullptr);
        vips_add(in, blurred, &sum, nullptr);
        vipsRealise(sum);
        g_object_unref(sum);
        g_object_unref(blurred);
    }
    g_object_unref(in);
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_VipsGaussAdd)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// Median of the window on a copy thinned by the loop step S.
void BM_VipsRank(benchmark::State& st) {
    vips_concurrency_set(int(st.range(1)));
    const Size sz = bench::kFull;
    const float p = st.range(0) == 0 ? 0.1f : 0.5f;
    const int R = int(p * 500.0f), S = 1 + R / 17;
    VipsImage* in = vipsImage(photo(), sz);
    VipsImage* thin = nullptr;
    vips_subsample(in, &thin, S, S, nullptr);
    const int window = 2 * (R / S) + 1;
    for (auto _ : st) {
        VipsImage* out = nullptr;
        vips_rank(thin, &out, window, window, window * window / 2, nullptr);
        vipsRealise(out);
        g_object_unref(out);
    }
    g_object_unref(thin);
    g_object_unref(in);
    st.SetLabel(p < 0.3f ? "p=0.1" : "p=0.5");
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_VipsRank)->ArgsProduct({{0, 1}, {1, 8}})->Unit(benchmark::kMillisecond);

// Histogram of the luminance and a table map of the image.
void BM_VipsHistMap(benchmark::State& st) {
    vips_concurrency_set(int(st.range(0)));
    const Size sz = bench::kFull;
    VipsImage* in = vipsImage(photo(), sz);
    for (auto _ : st) {
        VipsImage *grey = nullptr, *hist = nullptr, *cum = nullptr, *out = nullptr;
        vips_extract_band(in, &grey, 1, nullptr);
        vips_hist_find(grey, &hist, nullptr);
        vips_hist_cum(hist, &cum, nullptr);
        vips_maplut(in, &out, cum, nullptr);
        vipsRealise(out);
        g_object_unref(out);
        g_object_unref(cum);
        g_object_unref(hist);
        g_object_unref(grey);
    }
    g_object_unref(in);
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_VipsHistMap)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
#endif

// One slot of each light structure texture family generated.
const int kFamilyFirstSlots[] = {kf::light::kLightFirst, kf::light::kToneFirst,     kf::light::kDoubleFirst,
                                 kf::light::kGlowFirst,  kf::light::kGlowFirst + 11, kf::light::kBorderFirst,
                                 kf::light::kLeakFirst,  kf::light::kFireworkFirst,  kf::light::kSpotFirst};

void BM_GenerateStructureTexture(benchmark::State& st) {
    const int slot = kFamilyFirstSlots[st.range(0)];
    kf::textures::TextureFormat f;
    kf::textures::textureFormat(slot, &f);
    std::vector<unsigned char> data(f.bytes());
    for (auto _ : st) {
        kf::textures::generateTexture(slot, data.data());
        benchmark::ClobberMemory();
    }
    st.SetLabel(kf::textures::textureFileName(slot));
    st.SetItemsProcessed(int64_t(st.iterations()) * f.width * f.height);
}
BENCHMARK(BM_GenerateStructureTexture)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [&] {
#ifdef KF_BENCH_WITH_VIPS
        VIPS_INIT(argv[0]);
#endif
    });
}
