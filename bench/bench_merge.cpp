// The merge of exposures on 24 MP (6000 x 4000): the weight operators of the
// shipped merge panels (constant weight and entropy) against a plain memory
// copy of the same bytes, the other weight operators over a radius sweep,
// the focus-stack members and the weight-map blur, the fusion alone and a
// whole three-exposure merge through the engine (with OpenCV's exposure
// fusion and Laplacian focus measure of the same images beside them where
// the library is installed).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "merge/merge_engine.h"
#include "merge/merge_record.h"
#include "operators/merge/merge_entries.h"
#include "model/exposure_series.h"
#include "runtime/dispatcher.h"

#ifdef KF_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#endif

namespace {

using bench::kFull;

// Three brackets of the shared image at -2, 0 and +2 stops, clipped.
const std::vector<uint16_t>& bracket(int k) {
    static const std::vector<std::vector<uint16_t>> b = [] {
        std::vector<std::vector<uint16_t>> out;
        for (float gain : {0.25f, 1.0f, 4.0f}) {
            std::vector<uint16_t> v = bench::image24();
            for (auto& s : v) s = uint16_t(std::min(65535.0f, float(s) * gain));
            out.push_back(std::move(v));
        }
        return out;
    }();
    return b[size_t(k)];
}

MP_Params rows(float radius) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = radius;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[5][0] = 1.0f;
    return p;
}

// A plain copy of the bytes a weight operator reads and writes.
void BM_MemoryCopy(benchmark::State& st) {
    const auto& src = bench::image24();
    std::vector<uint16_t> dst(src.size());
    std::vector<uint16_t> map(size_t(kFull.w) * kFull.h);
    for (auto _ : st) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint16_t));
        std::memcpy(map.data(), dst.data(), map.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void runWeight(benchmark::State& st, const char* name, float radius) {
    const auto& src = bench::image24();
    std::vector<uint16_t> in = src;
    std::vector<uint16_t> map(size_t(kFull.w) * kFull.h);
    for (auto _ : st) {
        MP_Params p = rows(radius);
        MP_calcPixelOnCPU(name, unsigned(kFull.w), unsigned(kFull.h), in.data(), map.data(), 6, 2, &p, -1, 0.0f,
                          1.0f);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
    st.counters["radius"] = double(int(radius * 50.0f));
}

void BM_HDRaverage(benchmark::State& st) { runWeight(st, "MP_calcPixelHDRaverage", 0.1f); }
void BM_FastHDRentropy(benchmark::State& st) { runWeight(st, "MP_calcPixelFastHDRentropy", 0.1f); }
BENCHMARK(BM_HDRaverage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastHDRentropy)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const kTableMembers[] = {"MP_calcPixelFastHDRmaxentropy", "MP_calcPixelFastHDRabsdist",
                                     "MP_calcPixelFastHDRrgbabsdist", "MP_calcPixelFastHDRdistance",
                                     "MP_calcPixelFastHDRrgrbgb"};
const char* const kWindowMembers[] = {"MP_calcPixelHDRdetail",       "MP_calcPixelHDRrgbdetail",
                                      "MP_calcPixelHDRlinear",       "MP_calcPixelHDRlumrgb",
                                      "MP_calcPixelHDRloglinear",    "MP_calcPixelHDRquadriclinear",
                                      "MP_calcPixelHDRsatlig",       "MP_calcPixelHDRlumentropy"};

void BM_TableMember(benchmark::State& st) { runWeight(st, kTableMembers[st.range(0)], 0.1f); }
BENCHMARK(BM_TableMember)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Window members, radius 1 (cross), 2, 5 and 10 pixels.
void BM_WindowMember(benchmark::State& st) {
    runWeight(st, kWindowMembers[st.range(0)], float(st.range(1)) / 50.0f);
    st.SetLabel(kWindowMembers[st.range(0)] + 12);
}
BENCHMARK(BM_WindowMember)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {1, 2, 5, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Focus stacks: the six single-level sharpness members and the two
// pyramids (three scales) at radius 5, the threshold row at 0.25. Goal: a
// single-level member within twice the time of OpenCV's Laplacian plus box
// filter over the grey plane of the same image (BM_FocusOpenCvLaplacian).
const char* const kFocusMembers[] = {"MP_calcPixelHDRfocusstacklin",        "MP_calcPixelHDRfocusstacklum",
                                     "MP_calcPixelHDRfocusstackrgb",        "MP_calcPixelHDRfocusstackvar",
                                     "MP_calcPixelHDRfocusstackmse",        "MP_calcPixelHDRfocusstackmce",
                                     "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce"};

void BM_FocusMember(benchmark::State& st) {
    runWeight(st, kFocusMembers[st.range(0)], 0.1f);
    st.SetLabel(kFocusMembers[st.range(0)] + 12);
}
BENCHMARK(BM_FocusMember)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The weight-map blur: radius 20 in 4 passes over a 24 MP map, in place.
void BM_WeightMapBlur(benchmark::State& st) {
    const auto& src = bench::image24();
    std::vector<uint16_t> map(size_t(kFull.w) * kFull.h);
    for (size_t i = 0; i < map.size(); ++i) map[i] = src[i * 3 + 1];
    MP_Params p = rows(0.0f);
    p.p[0][0] = 20.0f;
    p.p[1][0] = 4.0f;
    for (auto _ : st) {
        MP_calcPixelHDRlinBlurHorVer(unsigned(kFull.w), unsigned(kFull.h), map.data(), map.data(), 2, 2, &p);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_WeightMapBlur)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KF_BENCH_OPENCV
// The common focus measure of image libraries on the grey plane of the same
// image: absolute Laplacian averaged over an 11 x 11 box (radius 5).
void BM_FocusOpenCvLaplacian(benchmark::State& st) {
    const auto& src = bench::image24();
    cv::Mat grey(kFull.h, kFull.w, CV_16U);
    for (int y = 0; y < kFull.h; ++y) {
        auto* row = grey.ptr<uint16_t>(y);
        const uint16_t* px = src.data() + size_t(y) * kFull.w * 3;
        for (int x = 0; x < kFull.w; ++x, px += 3) row[x] = uint16_t((px[0] + px[1] + px[2]) / 3);
    }
    cv::setNumThreads(bench::allCores());
    cv::Mat lap, measure;
    for (auto _ : st) {
        cv::Laplacian(grey, lap, CV_32F);
        cv::blur(cv::abs(lap), measure, cv::Size(11, 11));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_FocusOpenCvLaplacian)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The fusion of three exposures alone, in its 32 bands.
void BM_Fusion3(benchmark::State& st) {
    const size_t pixels = size_t(kFull.w) * kFull.h;
    std::vector<std::vector<uint16_t>> weights(3, std::vector<uint16_t>(pixels, 20000));
    std::vector<int16_t> correction(pixels, 0);
    std::vector<uint16_t> result(pixels * 3);
    MP_MT_CalcSignedPowerTable(0.5f);
    kf::merge::SMergeData d;
    d.width = kFull.w;
    d.height = kFull.h;
    for (int k = 0; k < 3; ++k) d.entries[size_t(k)] = {bracket(k).data(), weights[size_t(k)].data(), correction.data()};
    d.entryCount = 3;
    d.result = result.data();
    kf::merge::RunMergeBands(kf::merge::EMergeRowOp::FuseRows, d);  // pages of the result in place
    for (auto _ : st) {
        kf::merge::RunMergeBands(kf::merge::EMergeRowOp::FuseRows, d);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_Fusion3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole merge of three exposures: weight maps, fusion (entropy weights).
void BM_Merge3(benchmark::State& st) {
    auto series = std::make_unique<CExposureSeries>();
    for (int k = 0; k < 3; ++k) {
        auto* e = new CExposure();
        e->m_iWidth = e->m_iPreviewWidth = kFull.w;
        e->m_iHeight = e->m_iPreviewHeight = kFull.h;
        e->m_vImage = bracket(k);
        e->m_fAverageLuminance = 0.25f * float(k + 1);
        series->AppendExposure(e);
    }
    series->m_sMergeKernel = QString::fromUtf8(st.range(0) ? "MP_calcPixelFastHDRentropy" : "MP_calcPixelHDRaverage");
    series->m_fParams[0][0] = 0.05f;
    series->m_fParams[1][0] = 0.5f;
    series->m_fParams[3][0] = 0.5f;  // row 5 is each exposure's own exposure value
    series->m_vImage.assign(size_t(kFull.w) * kFull.h * 3, 0);
    kf::merge::CMergeEngine engine;
    engine.merge(series.get(), false);  // weight maps allocated, as on every merge after the first
    for (auto _ : st) {
        engine.merge(series.get(), false);
        benchmark::ClobberMemory();
    }
    st.SetLabel(st.range(0) ? "entropy" : "average");
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_Merge3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KF_BENCH_OPENCV
// OpenCV's exposure fusion of the same three images (8-bit, as it takes
// them).
void BM_MergeMertens3(benchmark::State& st) {
    std::vector<cv::Mat> images;
    for (int k = 0; k < 3; ++k) {
        cv::Mat m(kFull.h, kFull.w, CV_8UC3);
        const auto& b = bracket(k);
        for (int y = 0; y < kFull.h; ++y) {
            auto* row = m.ptr<uint8_t>(y);
            for (int i = 0; i < kFull.w * 3; ++i) row[i] = uint8_t(b[size_t(y) * kFull.w * 3 + size_t(i)] >> 8);
        }
        images.push_back(m);
    }
    cv::setNumThreads(bench::allCores());
    cv::Ptr<cv::MergeMertens> mertens = cv::createMergeMertens();
    cv::Mat out;
    mertens->process(images, out);  // the same warm start as the merge's
    for (auto _ : st) {
        mertens->process(images, out);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_MergeMertens3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
#endif

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
