// A project's pixel files on 24 MP (6000 x 4000): the coding of one image
// (mode 8, encode and decode, single-threaded as a job runs it) against
// OpenCV's 8x8 cosine transform over the same blocks of the three planes, a
// project save of three exposures through the job pool against the same
// save one exposure after another, and the de-ghosting of one preview-size
// exposure with the local and the global threshold builder.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/mp_settings.h"
#include "merge/buffer_coding.h"
#include "merge/deghost.h"
#include "merge/pixel_files.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

#ifdef KF_BENCH_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using bench::kFull;
using bench::kPreview;

constexpr double kImageBytes = double(kFull.w) * double(kFull.h) * 6.0;

void BM_EncodeBufferMode8(benchmark::State& st) {
    std::vector<uint16_t> buf;
    for (auto _ : st) {
        st.PauseTiming();
        buf = bench::photo24("coffee.png");
        st.ResumeTiming();
        MP_UI_EncodeBuffer(buf.data(), kFull.w, kFull.h, 8);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(double(st.iterations()) * kImageBytes));
}
BENCHMARK(BM_EncodeBufferMode8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DecodeBufferMode8(benchmark::State& st) {
    std::vector<uint16_t> coded = bench::photo24("coffee.png");
    MP_UI_EncodeBuffer(coded.data(), kFull.w, kFull.h, 8);
    std::vector<uint16_t> buf;
    for (auto _ : st) {
        st.PauseTiming();
        buf = coded;
        st.ResumeTiming();
        MP_UI_DecodeBuffer(buf.data(), kFull.w, kFull.h, 8);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(double(st.iterations()) * kImageBytes));
}
BENCHMARK(BM_DecodeBufferMode8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

#ifdef KF_BENCH_OPENCV
// cv::dct (forward or inverse) on every full 8x8 block of the three channel
// planes, the planes already in float: the transform alone, without the
// regrouping the coding adds.
void dctAllBlocks(benchmark::State& st, int flags) {
    cv::setNumThreads(1);
    const std::vector<uint16_t>& img = bench::photo24("coffee.png");
    std::vector<cv::Mat> planes(3);
    for (int c = 0; c < 3; ++c) {
        planes[size_t(c)].create(kFull.h, kFull.w, CV_32F);
        for (int y = 0; y < kFull.h; ++y) {
            float* row = planes[size_t(c)].ptr<float>(y);
            for (int x = 0; x < kFull.w; ++x) row[x] = float(img[(size_t(y) * kFull.w + size_t(x)) * 3 + size_t(c)]);
        }
    }
    cv::Mat out(8, 8, CV_32F);
    for (auto _ : st) {
        for (const cv::Mat& p : planes)
            for (int by = 0; by + 8 <= kFull.h; by += 8)
                for (int bx = 0; bx + 8 <= kFull.w; bx += 8) cv::dct(p(cv::Rect(bx, by, 8, 8)), out, flags);
        benchmark::ClobberMemory();
    }
    cv::setNumThreads(bench::allCores());
    st.SetBytesProcessed(int64_t(double(st.iterations()) * kImageBytes));
}
void BM_OpenCvDct8x8Forward(benchmark::State& st) { dctAllBlocks(st, 0); }
void BM_OpenCvDct8x8Inverse(benchmark::State& st) { dctAllBlocks(st, cv::DCT_INVERSE); }
BENCHMARK(BM_OpenCvDct8x8Forward)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenCvDct8x8Inverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

// Three 24 MP exposures of different brightness.
std::unique_ptr<CExposureSeries> series3() {
    auto s = std::make_unique<CExposureSeries>(false);
    const std::vector<uint16_t>& img = bench::photo24("coffee.png");
    for (float gain : {0.5f, 1.0f, 1.6f}) {
        auto* e = new CExposure();
        if (!e->Allocate(kFull.w, kFull.h)) {
            delete e;
            return nullptr;
        }
        for (size_t i = 0; i < img.size(); ++i) e->m_vImage[i] = uint16_t(std::min(65535.0f, float(img[i]) * gain));
        e->UpdatePreview();
        e->UpdateAverageLuminance();
        s->AppendExposure(e);
    }
    return s;
}

void saveProject(benchmark::State& st, bool pooled) {
    std::unique_ptr<CExposureSeries> s = series3();
    if (!s) {
        st.SkipWithError("not enough memory for three 24 MP exposures");
        return;
    }
    QTemporaryDir dir;
    const QString data = dir.path() + "/p.data";
    QDir().mkpath(data);
    MP_UI_SetCompression(1);
    kfmodel::SetProjectCodingMode(8);
    kf::merge::InstallPixelFileServices();
    if (!pooled) kfmodel::SetPixelFileJobs(nullptr);  // one exposure after another
    for (auto _ : st) {
        QSettings ini(dir.path() + "/p.ini", QSettings::IniFormat);
        s->Save(&ini, data);
    }
    kfmodel::SetPixelFileJobs(nullptr);
    kfmodel::SetBufferCodec(nullptr);
}
void BM_ProjectSave3x24MP_Pool(benchmark::State& st) { saveProject(st, true); }
void BM_ProjectSave3x24MP_OneAfterAnother(benchmark::State& st) { saveProject(st, false); }
BENCHMARK(BM_ProjectSave3x24MP_Pool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ProjectSave3x24MP_OneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// De-ghosting of one preview-size exposure against a reference that differs
// in a band, with the builder the flag chooses.
void deGhostPreview(benchmark::State& st, int local) {
    MP_UI_SetDeGhostBitmapMode(local);
    const int w = kPreview.w, h = kPreview.h;
    const std::vector<uint16_t>& ref = bench::image(kPreview);
    std::vector<uint16_t> img = ref;
    for (int y = h / 3; y < h / 2; ++y)
        for (int x = 0; x < w * 3; ++x) img[size_t(y) * size_t(w) * 3 + size_t(x)] ^= 0x5555;
    std::vector<uint8_t> bitmap(size_t(w) * size_t(h));
    MP_CalcDeGhostBitmap(ref.data(), bitmap.data(), w, h, nullptr, nullptr);
    std::vector<int16_t> preview(size_t(w) * size_t(h)), full(size_t(kFull.w) * size_t(kFull.h));
    for (auto _ : st) {
        std::fill(preview.begin(), preview.end(), 0);
        benchmark::DoNotOptimize(
            DeGhost(w, h, kFull.w, kFull.h, img.data(), bitmap.data(), preview.data(), full.data(), 0.5f));
    }
    MP_UI_SetDeGhostBitmapMode(1);
}
void BM_DeGhostPreview_Local(benchmark::State& st) { deGhostPreview(st, 1); }
void BM_DeGhostPreview_Global(benchmark::State& st) { deGhostPreview(st, 0); }
BENCHMARK(BM_DeGhostPreview_Local)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeGhostPreview_Global)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
