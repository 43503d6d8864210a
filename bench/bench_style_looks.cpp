// The style looks and the basic tone tools: speed goals.
//
// - Each of the eleven looks on a 24 MP photograph with its shipped sliders,
//   on 8 threads. Every stage operator is wrapped in a timing entry, so the
//   run also reports the time of each stage (counter "<k>_<stage>", ms per
//   run) and their sum ("stages_ms"). Goal: the look within 1.15x of the sum
//   of its stages ("frame_ratio" = look time / stages_ms), i.e. the frame's
//   own work (work-buffer fill, block copy, final compose) stays small.
// - BasicTools' table path (flat gradation, no blend) at 24 MP on 8
//   threads, in place. Goal: within 1.5x of libvips' maplut with a
//   65,536-entry 16-bit table on the same picture (run beside it when
//   libvips is built in).
// libvips before Qt (bench_common.h), whose keywords clash with its headers.
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/sharpen/sharpen_entries.h"
#include "operators/style/style_entries.h"
#include "runtime/classification.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_table.h"

namespace {

constexpr int kW = bench::kFull.w, kH = bench::kFull.h;

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("astronaut.png")); }

// ---- timing wrappers around the stage operators ----

const char* const kStages[] = {
    "MP_calcPixelLightShadow",     "MP_calcPixelColorMix",          "MP_calcPixelSepia",
    "MP_calcPixelLocalContrast",   "MP_calcPixelBasicTools",        "MP_calcPixelDynamicLuminance",
    "MP_calcPixelAddGrain",        "MP_calcPixelChromaticMove",     "MP_calcPixelFocus",
    "MP_calcPixelCenterLight",     "MP_calcPixelImageSmooth",       "MP_calcPixelSoftRGBContrast",
    "MP_calcPixelGammaColor",      "MP_calcPixelGradationLagrange", "MP_calcPixelBleachBypass",
    "MP_calcPixelEnhance",         "MP_calcPixelSharpen",           "MP_calcPixelDeNoiseAverage",
    "MP_calcPixelImageBloom",      "MP_calcPixelColorFilter",       "MP_calcPixelColorIntensity",
    "MP_calcPixelColorTint",       "MP_calcPixelWeighedBW",         "MP_calcPixelColorGradation",
    "MP_calcPixelSoftBorderlight", "MP_calcPixelColorTemperature",  "MP_calcPixelColorPalette"};
constexpr int kStageCount = int(std::size(kStages));
MP_OperatorEntry g_real[kStageCount] = {};

struct StageTime {
    const char* name;
    double seconds;
};
std::vector<StageTime> g_times;  // in call order, one run

template <int N>
int timedStage(unsigned int w, unsigned int h, uint16_t* s, uint16_t* d, int bi, int bo, MP_Params* p) {
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = g_real[N](w, h, s, d, bi, bo, p);
    g_times.push_back({kStages[N] + 12, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()});
    return rc;
}
template <int... N>
void wrapStages(std::integer_sequence<int, N...>) {
    ((g_real[N] = MP_ReplaceOperatorEntry(kStages[N], &timedStage<N>)), ...);
}
void unwrapStages() {
    for (int i = 0; i < kStageCount; ++i) MP_ReplaceOperatorEntry(kStages[i], g_real[i]);
}

// ---- the looks with their shipped sliders ----

struct Slider {
    int row, set;
    float value;
};
struct Look {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
    std::vector<Slider> sliders;
};
const std::vector<Look>& looks() {
    static const std::vector<Look> all = {
        {"Buttercream", MP_calcPixelStyleButtercream, 4,
         {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.15f}, {3, 2, 1.0f}, {3, 3, 0.85f}, {3, 4, 0.6f}}},
        {"Holga", MP_calcPixelStyleHolga, 4, {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.25f}, {3, 0, 0.5f}, {3, 1, 0.5f}}},
        {"Orton", MP_calcPixelStyleOrton, 3, {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.0f}}},
        {"Lomo", MP_calcPixelStyleLomo, 4, {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.15f}, {3, 0, 0.5f}, {3, 1, 0.5f}}},
        {"Dragan", MP_calcPixelStyleDragan, 4, {{0, 0, 0.4f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.4f}}},
        {"LithPrint", MP_calcPixelStyleLithPrint, 4,
         {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.25f}, {3, 2, 0.95f}, {3, 3, 0.8f}, {3, 4, 0.65f}}},
        {"Infrared", MP_calcPixelStyleInfrared, 3, {{0, 0, 0.7f}, {1, 0, 0.5f}, {2, 0, 0.25f}}},
        {"HighKey", MP_calcPixelStyleHighKey, 5, {{0, 0, 0.6f}, {1, 0, 0.4f}, {2, 0, 0.8f}, {3, 0, 0.3f}, {4, 0, 0.1f}}},
        {"LowKey", MP_calcPixelStyleLowKey, 4, {{0, 0, 0.6f}, {1, 0, 0.4f}, {2, 0, 0.9f}, {3, 0, 0.3f}}},
        {"Cross", MP_calcPixelStyleCross, 6,
         {{0, 0, 0.6f}, {1, 0, 0.45f}, {2, 0, 0.35f}, {3, 0, 0.5f}, {4, 0, 0.15f}, {5, 0, 0.3f}}},
        {"IndianSummer", MP_calcPixelStyleIndianSummer, 5,
         {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.1f}, {3, 0, 0.5f}, {4, 0, 0.5f}}},
    };
    return all;
}

// The block as the dispatcher hands it to a look: preview scale 1, kernel
// multiplier 0.5, kernel widths for the look's own radius (500 x 0.5), and
// the loop-step multiplier the dispatcher sets from the look's facts (without
// it the area stages sample every pixel of their radius, which no run in the
// program does).
MP_Params lookBlock(const Look& l) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 0.5f;
    const float loopstep =
        MP_GetLoopstepFactor((std::string("MP_calcPixelStyle") + l.name).c_str()) * MP_UI_GetLoopstepMultiplier() *
        MP_LOOPSTEP_CONSTANT;
    p.cpu_loopstep_mulitplier = loopstep;
    p.gpu_loopstep_mulitplier = loopstep;
    for (const Slider& s : l.sliders) p.p[s.row][s.set] = s.value;
    p.p[l.layerRow][1] = 100.0f;
    MP_calcKernelWidthTable(250, &p);
    return p;
}

// range(0): look index.
void BM_StyleLook(benchmark::State& st) {
    bench::ThreadScope threads(8);
    const Look& l = looks()[size_t(st.range(0))];
    st.SetLabel(l.name);
    std::vector<uint16_t> in = photo(), out(in.size());
    wrapStages(std::make_integer_sequence<int, kStageCount>());
    std::vector<double> sums;
    std::vector<const char*> names;
    double runs = 0, lookSeconds = 0;
    for (auto _ : st) {
        g_times.clear();
        MP_Params p = lookBlock(l);
        MP_UI_SetRandomSeed(1);
        const auto t0 = std::chrono::steady_clock::now();
        l.entry(unsigned(kW), unsigned(kH), in.data(), out.data(), 6, 6, &p);
        lookSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(out.data());
        if (sums.empty()) {
            sums.assign(g_times.size(), 0.0);
            for (const StageTime& t : g_times) names.push_back(t.name);
        }
        for (size_t k = 0; k < g_times.size() && k < sums.size(); ++k) sums[k] += g_times[k].seconds;
        runs += 1;
    }
    unwrapStages();
    double total = 0;
    for (size_t k = 0; k < sums.size(); ++k) {
        const double ms = sums[k] / runs * 1e3;
        st.counters[std::to_string(k + 1) + "_" + names[k]] = ms;
        total += ms;
    }
    st.counters["stages_ms"] = total;
    st.counters["look_ms"] = lookSeconds / runs * 1e3;
    st.counters["frame_ratio"] = total > 0 ? lookSeconds / runs * 1e3 / total : 0.0;
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_StyleLook)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// ---- the tone tools' table path against a plain table map ----

MP_Params toneBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.6f;
    for (int k = 0; k < 6; ++k) {
        p.p[3][2 * k] = 0.2f * float(k);
        p.p[3][2 * k + 1] = 1.0f;
    }
    p.p[4][1] = 100.0f;
    return p;
}

void BM_BasicToolsTablePath(benchmark::State& st) {
    bench::ThreadScope threads(int(st.range(0)));
    std::vector<uint16_t> img = photo();
    for (auto _ : st) {
        MP_Params p = toneBlock();
        MP_calcPixelBasicTools(unsigned(kW), unsigned(kH), img.data(), img.data(), 6, 6, &p);
        benchmark::DoNotOptimize(img.data());
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_BasicToolsTablePath)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KF_BENCH_WITH_VIPS
void BM_VipsMaplut(benchmark::State& st) {
    vips_concurrency_set(int(st.range(0)));
    const std::vector<uint16_t>& src = photo();
    std::vector<uint16_t> table(65536);
    for (int i = 0; i < 65536; ++i) table[size_t(i)] = uint16_t(65535 - i);
    VipsImage* in = vips_image_new_from_memory(src.data(), src.size() * sizeof(uint16_t), kW, kH, 3,
                                               VIPS_FORMAT_USHORT);
    VipsImage* lut =
        vips_image_new_from_memory(table.data(), table.size() * sizeof(uint16_t), 65536, 1, 1, VIPS_FORMAT_USHORT);
    auto once = [&] {
        VipsImage* out = nullptr;
        if (vips_maplut(in, &out, lut, nullptr) != 0) return false;
        size_t size = 0;
        g_free(vips_image_write_to_memory(out, &size));
        g_object_unref(out);
        return true;
    };
    once();  // the library's start-up is not measured
    for (auto _ : st) {
        VipsImage* out = nullptr;
        if (vips_maplut(in, &out, lut, nullptr) != 0) {
            st.SkipWithError(vips_error_buffer());
            break;
        }
        size_t size = 0;
        void* pixels = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(pixels);
        g_free(pixels);
        g_object_unref(out);
    }
    g_object_unref(lut);
    g_object_unref(in);
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_VipsMaplut)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
