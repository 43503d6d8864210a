// Clone-patch corrections on a 24 MP photograph: the automatic source
// search at the smallest, the default and the largest radius, on a
// textured and on a flat destination, on 1 to 8 threads (with the number of
// candidates abandoned early); painting 200 of the largest stencils; the
// variation view (with a fingerprint of the map, so that a faster version
// can be shown to give the same picture); and one frame of the geometry view
// while a shape is dragged (1536 x 864, 32 shapes). The variation and the
// drag frame run on all cores and on one, so the processor time of the work
// can be told apart from the machine's load. With OpenCV, its masked
// template match on the same ring is printed as a reference.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include "core/views_compare.h"
#include "operators/stencil/stencil_core.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Processor seconds of the whole process (every thread), user and system:
// on a shared machine the wall time says more about the neighbours.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

constexpr int kW = 6000, kH = 4000;
constexpr float kRadii[3] = {0.009f, 0.025f, 0.05f};

const std::vector<uint16_t>& photo24() { return bench::photo24(QStringLiteral("coffee.png")); }

// Destinations: a textured spot (the coffee's rim) and a flat one (the
// table cloth), as fractions.
struct Spot {
    float x, y;
};
constexpr Spot kTextured{0.45f, 0.35f};
constexpr Spot kFlat{0.08f, 0.92f};

void BM_StencilFindBestMatch(benchmark::State& st) {
    const float radius = kRadii[st.range(0)];
    const Spot spot = st.range(1) ? kFlat : kTextured;
    const int threads = int(st.range(2));
    bench::ThreadScope scope(threads);
    const std::vector<uint16_t>& img = photo24();
    SStencilTable t;
    t.count = 1;
    t.dstx[0] = spot.x;
    t.dsty[0] = spot.y;
    t.radius[0] = radius;
    float x = 0, y = 0;
    int rc = 0;
    const double cpu0 = processCpuSeconds();
    for (auto _ : st) rc = MP_StencilFindBestMatch(1, 0, t.dstx, t.dsty, t.radius, kW, kH, img.data(), &x, &y);
    st.counters["cpu_s"] = processCpuSeconds() - cpu0;
    const SStencilSearchStats s = MP_StencilLastSearchStats();
    st.counters["rc"] = rc;
    st.counters["src_x"] = x;
    st.counters["src_y"] = y;
    st.counters["candidates"] = double(s.candidates);
    st.counters["abandoned_pct"] = s.candidates ? 100.0 * double(s.abandoned) / double(s.candidates) : 0.0;
}
BENCHMARK(BM_StencilFindBestMatch)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 8}})
    ->ArgNames({"radius", "flat", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StencilFindBestMatch)
    ->ArgsProduct({{1}, {0}, {2, 4}})
    ->ArgNames({"radius", "flat", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StencilPaint200(benchmark::State& st) {
    const std::vector<uint16_t>& img = photo24();
    std::vector<uint16_t> work = img;
    SStencilTable t;
    t.count = 200;
    for (int i = 0; i < 200; ++i) {
        t.dstx[i] = 0.05f + 0.9f * float((i * 37) % 200) / 200.0f;
        t.dsty[i] = 0.05f + 0.9f * float((i * 91) % 200) / 200.0f;
        t.srcx[i] = 1.0f - t.dstx[i];
        t.srcy[i] = t.dsty[i];
        t.radius[i] = 0.05f;
    }
    const double cpu0 = processCpuSeconds();
    for (auto _ : st) {
        MP_StencilPaint(int(t.count), t.dstx, t.dsty, t.radius, t.srcx, t.srcy, kW, kH, work.data(), work.data());
        benchmark::DoNotOptimize(work.data());
    }
    st.counters["cpu_ms"] = 1000.0 * (processCpuSeconds() - cpu0) / double(st.iterations());
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_StencilPaint200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StencilVariation(benchmark::State& st) {
    bench::ThreadScope scope(int(st.range(0)));
    const std::vector<uint16_t>& img = photo24();
    std::vector<uint16_t> work(img.size());
    double cpu = 0.0;
    for (auto _ : st) {
        std::copy(img.begin(), img.end(), work.begin());
        const double cpu0 = processCpuSeconds();
        MP_StencilVariation(0.5f, kW, kH, work.data(), work.data());
        benchmark::DoNotOptimize(work.data());
        cpu += processCpuSeconds() - cpu0;
    }
    st.counters["cpu_ms"] = 1000.0 * cpu / double(st.iterations());
    bench::setPixelCounters(st, kW, kH);
    // A fingerprint of the map, so that a faster version can be shown to give
    // the same picture.
    uint64_t h = 1469598103934665603ull;
    for (uint16_t v : work) h = (h ^ v) * 1099511628211ull;
    std::fprintf(stderr, "variation map fingerprint %016llx\n", static_cast<unsigned long long>(h));
}
BENCHMARK(BM_StencilVariation)
    ->ArgName("threads")
    ->Arg(8)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame of the geometry view while a shape is dragged: the image fitted
// into 1536 x 864 with the veil of 32 shapes.
void BM_GeometryViewDragFrame(benchmark::State& st) {
    bench::ThreadScope scope(int(st.range(0)));
    const std::vector<uint16_t>& img = photo24();
    constexpr int vw = 1536, vh = 864;
    std::vector<uint32_t> view(size_t(vw) * vh);
    float shapes[256];
    for (int i = 0; i < 32; ++i) {
        float* s = &shapes[8 * i];
        s[0] = i % 3 == 2 ? 2.0f : 1.0f;
        s[1] = 0.05f + 0.005f * float(i % 7);
        s[2] = 0.06f;
        s[3] = 0.5f;
        s[4] = 0.5f;
        s[5] = 1.0f;
        s[6] = 0.1f + 0.8f * float(i % 8) / 7.0f;
        s[7] = 0.15f + 0.7f * float(i / 8) / 3.0f;
    }
    int frame = 0;
    const double cpu0 = processCpuSeconds();
    for (auto _ : st) {
        shapes[6] = 0.1f + 0.001f * float(frame++ % 100);  // the dragged centre moves
        benchmark::DoNotOptimize(MP_UI_RenderGeometryView(vw, vh, view.data(), kW, kH, img.data(), shapes, 256, 0.5f));
    }
    st.counters["cpu_ms"] = 1000.0 * (processCpuSeconds() - cpu0) / double(st.iterations());
    bench::setPixelCounters(st, vw, vh);
}
BENCHMARK(BM_GeometryViewDragFrame)
    ->ArgName("threads")
    ->Arg(8)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KF_BENCH_WITH_OPENCV
// OpenCV's masked squared-difference match of the same ring (0.75 R to R) of
// the textured destination over the whole photograph, as a reference for the
// search's cost. Colour only (no colour-direction term), no forbidden zone.
void BM_OpenCvMatchTemplateRing(benchmark::State& st) {
    const float radius = kRadii[st.range(0)];
    cv::setNumThreads(int(st.range(1)));
    const std::vector<uint16_t>& img = photo24();
    cv::Mat in16(kH, kW, CV_16UC3, const_cast<uint16_t*>(img.data())), in;
    in16.convertTo(in, CV_32FC3);
    const int R = int(float(std::min(kW, kH)) * radius);
    const int cx = int(kW * kTextured.x), cy = int(kH * kTextured.y);
    cv::Mat templ = in(cv::Rect(cx - R, cy - R, 2 * R + 1, 2 * R + 1)).clone();
    cv::Mat mask(2 * R + 1, 2 * R + 1, CV_32FC3, cv::Scalar::all(0));
    for (int y = -R; y <= R; ++y)
        for (int x = -R; x <= R; ++x) {
            const float d = std::sqrt(float(x * x + y * y));
            if (d >= 0.75f * R && d <= R) mask.at<cv::Vec3f>(y + R, x + R) = cv::Vec3f(1, 1, 1);
        }
    cv::Mat result;
    cv::Point best;
    for (auto _ : st) {
        cv::matchTemplate(in, templ, result, cv::TM_SQDIFF, mask);
        double lo = 0;
        cv::minMaxLoc(result, &lo, nullptr, &best, nullptr);
    }
    st.counters["src_x"] = float(best.x + R) / float(kW);
    st.counters["src_y"] = float(best.y + R) / float(kH);
}
BENCHMARK(BM_OpenCvMatchTemplateRing)
    ->ArgsProduct({{0, 1}, {8}})
    ->ArgNames({"radius", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
