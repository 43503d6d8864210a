// Seeded scatter, strokes and sprites on 24 MP (6000 x 4000, coffee.png
// scaled up; the synthetic image when it is not installed):
//  - Snow at the largest flake count, Stars with 10,000 stars and the Flash
//    streak tree: their drawing runs on the calling thread, so they are
//    timed on one thread and on all eight;
//  - Ornament on 1, 2, 4, 8 and 16 threads (the strands' keep-the-larger
//    writes contend), and with every slider at its maximum on 8 threads
//    (the longest run a user can ask for);
//  - AnalogGrain on 1 and 8 threads (its stamp layers are always seven
//    jobs) against libvips' gaussnoise followed by gaussblur, the nearest
//    public film-grain pipeline.
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cstdint>
#include <vector>

#include "core/mp_params.h"
#include "operators/common/texture_content.h"
#include "operators/light/light_entries.h"
#include "operators/painterly/painterly_entries.h"

namespace {

using bench::Size;

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("coffee.png")); }

struct OpCase {
    const char* label;
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
    void (*setup)(MP_Params&);
};

const OpCase kOps[] = {
    {"Snow p=1", "MP_calcPixelSnow", MP_calcPixelSnow, 3,
     [](MP_Params& p) {
         p.p[0][0] = 1.0f;
         p.p[1][0] = 0.5f;
         p.p[2][0] = 0.7f;
     }},
    {"Stars 10000", "MP_calcPixelStars", MP_calcPixelStars, 5,
     [](MP_Params& p) {
         p.p[0][0] = 1.0f;
         p.p[1][0] = 0.3f;
         p.p[3][1] = 0.6f;
     }},
    {"Flash", "MP_calcPixelFlash", MP_calcPixelFlash, 8,
     [](MP_Params& p) {
         p.p[0][0] = 0.3f;
         p.p[1][0] = 1.0f;
         p.p[2][0] = 0.6f;
         p.p[3][0] = 0.3f;
         p.p[6][0] = 0.2f, p.p[6][1] = 0.0f, p.p[6][2] = 0.7f, p.p[6][3] = 1.0f;
         p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.9f;
     }},
    {"Ornament", "MP_calcPixelOrnament", MP_calcPixelOrnament, 8,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f;
         p.p[1][0] = 0.2f;
         p.p[2][0] = 0.5f;
         p.p[3][0] = 0.5f;
         p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
     }},
    {"Ornament at the sliders' maximum", "MP_calcPixelOrnament", MP_calcPixelOrnament, 8,
     [](MP_Params& p) {
         for (int row = 0; row < 5; ++row) p.p[row][0] = 1.0f;
         p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
     }},
    {"AnalogGrain", "MP_calcPixelAnalogGrain", MP_calcPixelAnalogGrain, 6,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f;
         p.p[1][0] = 0.5f;
         p.p[2][0] = 0.5f;
         const float curve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
         for (int i = 0; i < 12; ++i) p.p[4][i] = curve[i];
     }},
};

void BM_ScatterOperator(benchmark::State& st) {
    const OpCase& c = kOps[st.range(0)];
    const bench::ThreadScope threads(int(st.range(1)));
    int first = 0, count = 0;
    if (kf::textures::operatorTextureRange(c.name, &first, &count)) kf::textures::ensureTextureSlots(first, count, "");
    const Size sz = bench::kFull;
    std::vector<uint16_t> in = photo(), dst(in.size());
    MP_Params tmpl;
    MP_InitParams(&tmpl, 1.0f);
    c.setup(tmpl);
    tmpl.p[c.layerRow][0] = 0.0f;
    tmpl.p[c.layerRow][1] = 100.0f;
    {  // untimed: sizes the scratch buffer
        MP_Params p = tmpl;
        c.entry(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p);
    }
    for (auto _ : st) {
        MP_Params p = tmpl;
        if (c.entry(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p) != 0) {
            st.SkipWithError("the operator refused the run");
            break;
        }
        benchmark::ClobberMemory();
    }
    st.SetLabel(c.label);
    st.counters["threads"] = double(st.range(1));
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_ScatterOperator)
    ->ArgsProduct({{0, 1, 2}, {1, 8}})
    ->ArgsProduct({{3}, {1, 2, 4, 8, 16}})
    ->ArgsProduct({{4}, {8}})
    ->ArgsProduct({{5}, {1, 8}})
    ->Unit(benchmark::kMillisecond);

#ifdef KF_BENCH_WITH_VIPS
// Film grain as libvips makes it: Gaussian noise, softened, added.
void BM_VipsGrain(benchmark::State& st) {
    vips_concurrency_set(int(st.range(0)));
    const Size sz = bench::kFull;
    const auto& src = photo();
    for (auto _ : st) {
        VipsImage* in = vips_image_new_from_memory(src.data(), src.size() * 2, sz.w, sz.h, 3, VIPS_FORMAT_USHORT);
        VipsImage *noise = nullptr, *soft = nullptr, *sum = nullptr, *cast = nullptr;
        vips_gaussnoise(&noise, sz.w, sz.h, "sigma", 2000.0, "mean", 0.0, nullptr);
        vips_gaussblur(noise, &soft, 1.5, nullptr);
        vips_add(in, soft, &sum, nullptr);
        vips_cast(sum, &cast, VIPS_FORMAT_USHORT, nullptr);
        size_t n = 0;
        void* mem = vips_image_write_to_memory(cast, &n);
        g_free(mem);
        g_object_unref(cast);
        g_object_unref(sum);
        g_object_unref(soft);
        g_object_unref(noise);
        g_object_unref(in);
    }
    st.counters["threads"] = double(st.range(0));
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_VipsGrain)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [&] {
#ifdef KF_BENCH_WITH_VIPS
        VIPS_INIT(argv[0]);
#endif
    });
}
