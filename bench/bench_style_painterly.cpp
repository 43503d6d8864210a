// Painted and mosaic looks at 24 MP on 8 threads: speed figures and their
// references.
//
// - Painting at region size 1 (paths of 1001 steps). Recorded beside it,
//   when OpenCV is built in: pyrMeanShiftFiltering on the 8-bit picture
//   (spatial radius 10, colour radius 20).
// - Paintbrush with 100 passes.
// - ChalkPaint on an edge-rich photo. Goal: within 4x of OpenCV's
//   grey-scale dilate with a disc of the cone stage's largest radius (the
//   same max-splat over the same footprint), recorded beside it.
// - FotoMosaik: cells per second and peak memory (the tile set alone is
//   about 260 MB at cells of 3 %), with the vectorised row error and with
//   the plain loop (the same tile is chosen; the tests check it). Goal: the
//   vectorised error at least 4x the plain loop (the row error alone is
//   measured as well).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/mp_params.h"
#include "operators/common/texture_content.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kThreads = 8;

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("coffee.png")); }

MP_Params block(int layerRow) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 0.5f;
    p.p[layerRow][1] = 100.0f;
    return p;
}

void peakCounter(benchmark::State& st) {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    st.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
}

void run(benchmark::State& st, MP_OperatorEntry entry, const MP_Params& params, const std::vector<uint16_t>& src) {
    bench::ThreadScope threads(kThreads);
    const bench::Size s = bench::kFull;
    std::vector<uint16_t> in = src, out(src.size());
    for (auto _ : st) {
        MP_Params p = params;
        entry(unsigned(s.w), unsigned(s.h), in.data(), out.data(), 6, 6, &p);
        benchmark::DoNotOptimize(out.data());
    }
    bench::setPixelCounters(st, s.w, s.h);
}

void BM_Painting(benchmark::State& st) {
    MP_Params p = block(KF_ST_PAINTING_LAYER_ROW);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.1f;
    run(st, MP_calcPixelPainting, p, photo());
}
BENCHMARK(BM_Painting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Paintbrush100(benchmark::State& st) {
    kf::textures::ensureTextureSlots(KF_ST_BRUSH_FIRST_SLOT, KF_ST_BRUSH_SLOT_COUNT, "");
    MP_Params p = block(KF_ST_PAINTBRUSH_LAYER_ROW);
    p.p[0][0] = 0.3f;
    p.p[1][0] = 1.0f;  // 100 passes
    p.p[2][0] = 0.1f;
    p.p[3][0] = 0.8f;
    p.p[4][0] = 0.2f;
    run(st, MP_calcPixelPaintbrush, p, photo());
}
BENCHMARK(BM_Paintbrush100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

constexpr float kChalkStroke = 0.5f;

void BM_ChalkPaint(benchmark::State& st) {
    kf::textures::ensureTextureSlots(KF_ST_CHALK_FIRST_SLOT, KF_ST_CHALK_SLOT_COUNT, "");
    MP_Params p = block(KF_ST_CHALK_LAYER_ROW);
    p.p[1][0] = 0.5f;
    p.p[2][0] = kChalkStroke;
    p.p[3][0] = 0.2f;
    p.p[4][0] = 0.4f;
    p.p[5][2] = p.p[5][3] = p.p[5][4] = 0.9f;
    run(st, MP_calcPixelChalkPaint, p, photo());
}
BENCHMARK(BM_ChalkPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// range(0): 1 = vectorised row error, 0 = the plain loop.
void BM_FotoMosaik(benchmark::State& st) {
    kf::style::useScalarMosaicErrorForTests(st.range(0) == 0);
    MP_Params p = block(KF_ST_MOSAIC_LAYER_ROW);
    p.p[0][0] = 0.0f;   // cells of 3 %: 180 x 120
    p.p[1][0] = 0.3f;   // 3 x 3 regions: 180 tiles
    p.p[2][0] = 0.5f;
    run(st, MP_calcPixelFotoMosaik, p, photo());
    kf::style::useScalarMosaicErrorForTests(false);
    const double cells = double((6000 + 179) / 180) * double((4000 + 119) / 120);
    st.counters["cells/s"] = benchmark::Counter(cells * double(st.iterations()), benchmark::Counter::kIsRate);
    peakCounter(st);
}
BENCHMARK(BM_FotoMosaik)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The row error alone over one cell row of 180 pixels (540 samples):
// range(0) 1 = vectorised, 0 = the plain loop.
void BM_MosaicRowError(benchmark::State& st) {
    std::vector<uint16_t> a(540), b(540);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = uint16_t((i * 40503u) & 0xFFFF);
        b[i] = uint16_t((i * 2654435761u) >> 16);
    }
    const auto error = st.range(0) ? kf::style::mosaicRowError : kf::style::mosaicRowErrorScalar;
    uint32_t sum = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(a.data());
        sum += error(a.data(), b.data(), 540);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
    st.SetItemsProcessed(int64_t(st.iterations()) * 540);
}
BENCHMARK(BM_MosaicRowError)->Arg(1)->Arg(0);

#ifdef KF_BENCH_WITH_OPENCV
cv::Mat photo8(bool grey) {
    const std::vector<uint16_t>& src = photo();
    const bench::Size s = bench::kFull;
    cv::Mat m(s.h, s.w, grey ? CV_8UC1 : CV_8UC3);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const uint16_t* c = src.data() + (size_t(y) * size_t(s.w) + size_t(x)) * 3;
            if (grey)
                m.at<uint8_t>(y, x) = uint8_t((c[0] + 2 * c[1] + c[2]) >> 10);
            else
                m.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(c[2] >> 8), uint8_t(c[1] >> 8), uint8_t(c[0] >> 8));
        }
    return m;
}

void BM_OpenCvMeanShift(benchmark::State& st) {
    cv::setNumThreads(kThreads);
    const cv::Mat src = photo8(false);
    cv::Mat out;
    for (auto _ : st) {
        cv::pyrMeanShiftFiltering(src, out, 10, 20);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setPixelCounters(st, src.cols, src.rows);
}
BENCHMARK(BM_OpenCvMeanShift)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The cone stage's largest radius at 24 MP: max(7, 0.02 x 6000) x ((1 -
// s) x 0.5 + 0.5).
void BM_OpenCvDilateDisc(benchmark::State& st) {
    cv::setNumThreads(kThreads);
    const cv::Mat src = photo8(true);
    const int r = int(std::max(7.0f, 0.02f * 6000.0f) * ((1.0f - kChalkStroke) * 0.5f + 0.5f));
    const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * r + 1, 2 * r + 1));
    cv::Mat out;
    for (auto _ : st) {
        cv::dilate(src, out, disc);
        benchmark::DoNotOptimize(out.data);
    }
    st.counters["radius"] = r;
    bench::setPixelCounters(st, src.cols, src.rows);
}
BENCHMARK(BM_OpenCvDilateDisc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
#endif

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
