// The merge of exposures on 24 MP (6000 x 4000): the weight operators of the
// shipped merge panels (constant weight and entropy) against a plain memory
// copy of the same bytes, the other weight operators over a radius sweep,
// the fusion alone and a whole three-exposure merge through the engine
// (with OpenCV's exposure fusion of the same images beside it where the
// library is installed).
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
#include "model/exposure_series.h"
#include "runtime/dispatcher.h"

#ifdef KF_BENCH_OPENCV
#include <opencv2/core.hpp>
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
    series->m_fParams[3][0] = 0.5f;
    series->m_fParams[5][0] = 1.0f;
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
