// Exposure alignment on a 24 MP pair (6000 x 4000, a photograph scaled up;
// the second exposure a stop darker and moved): shift, rotation, zoom and
// detail alignment at qualities 0 to 3, the level map and the banded
// congruence, and beside them OpenCV's median-threshold shift
// (AlignMTB::calculateShift) and its enhanced-correlation transform
// (findTransformECC, Euclidean, full size) on the same pair where the
// library is installed.
//
// Goals on the 8-core machine: AlignScroll at quality 1 within 2x of
// calculateShift; AlignRotate plus AlignZoom at quality 1 faster than
// findTransformECC.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/mp_align_settings.h"
#include "core/mp_core.h"
#include "core/samplers.h"
#include "merge/align.h"
#include "merge/align_maps.h"

#ifdef KF_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <opencv2/video/tracking.hpp>
#endif

namespace {

using bench::kFull;
constexpr int W = kFull.w, H = kFull.h;

const std::vector<uint16_t>& reference() { return bench::photo24(QStringLiteral("coffee.png")); }

// The reference about one stop darker.
std::vector<uint16_t> darker(const std::vector<uint16_t>& src) {
    std::vector<uint16_t> lut(65536);
    for (int i = 0; i < 65536; ++i) lut[size_t(i)] = uint16_t(std::lround(std::pow(i / 65535.0, 1.4) * 65535.0));
    std::vector<uint16_t> out(src.size());
    for (size_t i = 0; i < src.size(); ++i) out[i] = lut[src[i]];
    return out;
}

// The darker exposure moved by (3, -2), edges repeated.
const std::vector<uint16_t>& shiftedPair() {
    static const std::vector<uint16_t> img = [] {
        const std::vector<uint16_t> d = darker(reference());
        std::vector<uint16_t> out(d.size());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int sx = std::min(W - 1, std::max(0, x - 3)), sy = std::min(H - 1, std::max(0, y + 2));
                std::memcpy(&out[(size_t(y) * W + size_t(x)) * 3], &d[(size_t(sy) * W + size_t(sx)) * 3], 6);
            }
        return out;
    }();
    return img;
}

// The darker exposure turned by 1 degree and scaled by 1.01 about the
// centre (bilinear).
const std::vector<uint16_t>& turnedPair() {
    static const std::vector<uint16_t> img = [] {
        const std::vector<uint16_t> d = darker(reference());
        std::vector<uint16_t> out(d.size());
        const float a = -1.0f * 3.14159265f / 180.0f, z = 1.0f / 1.01f;
        const float c = std::cos(a) * z, s = std::sin(a) * z, cx = W * 0.5f, cy = H * 0.5f;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float sx = cx + (x - cx) * c - (y - cy) * s, sy = cy + (x - cx) * s + (y - cy) * c;
                float rgb[3];
                MP_GetPixel16Bilinear(sx, sy, W, H, d.data(), rgb);
                for (int k = 0; k < 3; ++k) out[(size_t(y) * W + size_t(x)) * 3 + size_t(k)] = uint16_t(rgb[k] * 65535.0f);
            }
        return out;
    }();
    return img;
}

const std::vector<uint8_t>& referenceMap() {
    static const std::vector<uint8_t> map = [] {
        std::vector<uint8_t> m(size_t(W) * H), tmp(m.size());
        MP_UI_ConvertRGB16ToGrey8(reference().data(), m.data(), W, H, nullptr, nullptr, nullptr);
        MP_UI_ReduceGrey8(2, W, H, m.data(), tmp.data());
        return m;
    }();
    return map;
}

// A job's image and scratch block.
struct Job {
    std::vector<uint16_t> image;
    std::vector<uint8_t> scratch = std::vector<uint8_t>(size_t(8) * W * H);
    float before = 0, after = 0;
    int x0 = 0, y0 = 0, x1 = W, y1 = H;
    void reset(const std::vector<uint16_t>& src) {
        image = src;
        x0 = y0 = 0;
        x1 = W;
        y1 = H;
    }
};

struct QualityScope {
    explicit QualityScope(int q) { MP_UI_SetAlignQuality(q); }
    ~QualityScope() { MP_UI_SetAlignQuality(1); }
};

void BM_LevelMap(benchmark::State& st) {
    std::vector<uint8_t> map(size_t(W) * H);
    for (auto _ : st) MP_UI_ConvertRGB16ToGrey8(reference().data(), map.data(), W, H, nullptr, nullptr, nullptr);
    bench::setPixelCounters(st, W, H);
}
BENCHMARK(BM_LevelMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlurRadius2(benchmark::State& st) {
    std::vector<uint8_t> map = referenceMap(), tmp(map.size());
    for (auto _ : st) MP_UI_ReduceGrey8(2, W, H, map.data(), tmp.data());
    bench::setPixelCounters(st, W, H);
}
BENCHMARK(BM_BlurRadius2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CongruenceBanded(benchmark::State& st) {
    std::vector<uint8_t> other = referenceMap();
    for (size_t i = 0; i < other.size(); i += 5) other[i] = uint8_t((other[i] + 1) & 3);
    float c = 0;
    for (auto _ : st) benchmark::DoNotOptimize(c = MP_MT_CalcBitmapCongruence(referenceMap().data(), other.data(), W, H));
    bench::setPixelCounters(st, W, H);
}
BENCHMARK(BM_CongruenceBanded)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times `align` on a fresh copy of the pair at the quality of the
// benchmark's argument (the copy is not timed).
template <class Align>
void timeAlignment(benchmark::State& st, const std::vector<uint16_t>& pair, Align align) {
    QualityScope q(int(st.range(0)));
    Job job;
    int rc = 0;
    for (auto _ : st) {
        st.PauseTiming();
        job.reset(pair);
        st.ResumeTiming();
        rc = align(job);
    }
    st.counters["result"] = rc;
    st.counters["after"] = job.after;
}

int scroll(Job& j) {
    return AlignScroll(j.scratch.data(), reference().data(), j.image.data(), W, H, 1.0f, &j.before, &j.after, &j.x0,
                       &j.y0, &j.x1, &j.y1, referenceMap().data());
}
int rotate(Job& j) {
    return AlignRotate(j.scratch.data(), reference().data(), j.image.data(), W, H, 1, &j.before, &j.after, &j.x0,
                       &j.y0, &j.x1, &j.y1, referenceMap().data());
}
int zoom(Job& j) {
    return AlignZoom(j.scratch.data(), reference().data(), j.image.data(), W, H, 1, &j.before, &j.after, &j.x0, &j.y0,
                     &j.x1, &j.y1, referenceMap().data());
}

void BM_AlignScroll(benchmark::State& st) { timeAlignment(st, shiftedPair(), scroll); }
BENCHMARK(BM_AlignScroll)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlignRotate(benchmark::State& st) { timeAlignment(st, turnedPair(), rotate); }
BENCHMARK(BM_AlignRotate)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlignZoom(benchmark::State& st) { timeAlignment(st, turnedPair(), zoom); }
BENCHMARK(BM_AlignZoom)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Rotation then zoom on one image and rectangle: the pair to hold against
// findTransformECC.
void BM_AlignRotateZoom(benchmark::State& st) {
    timeAlignment(st, turnedPair(), [](Job& j) {
        rotate(j);
        return zoom(j);
    });
}
BENCHMARK(BM_AlignRotateZoom)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Detail alignment with cell 64 and the patch of quality arg / 3.
void BM_AlignDetail(benchmark::State& st) {
    const float quality = float(st.range(0)) / 3.0f;
    timeAlignment(st, turnedPair(), [quality](Job& j) {
        return AlignDetail(j.scratch.data(), reference().data(), j.image.data(), W, H, 1, quality, 1.0f, 64, 0.9f,
                           &j.before, &j.after, referenceMap().data());
    });
}
BENCHMARK(BM_AlignDetail)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_AlignMicroDetail(benchmark::State& st) {
    timeAlignment(st, turnedPair(), [](Job& j) {
        return AlignMicroDetail(j.scratch.data(), reference().data(), j.image.data(), W, H, 1, &j.before, &j.after,
                                referenceMap().data());
    });
}
BENCHMARK(BM_AlignMicroDetail)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

#ifdef KF_BENCH_OPENCV
cv::Mat grey8(const std::vector<uint16_t>& img) {
    cv::Mat m16(H, W, CV_16UC3, const_cast<uint16_t*>(img.data())), m8, g;
    m16.convertTo(m8, CV_8UC3, 1.0 / 257.0);
    cv::cvtColor(m8, g, cv::COLOR_RGB2GRAY);
    return g;
}

// The shift on 8-bit grey images made beforehand (OpenCV's input; the
// conversion is not timed).
void BM_CvAlignMTBShift(benchmark::State& st) {
    const cv::Mat a = grey8(reference()), b = grey8(shiftedPair());
    cv::Ptr<cv::AlignMTB> mtb = cv::createAlignMTB();
    cv::Point p;
    for (auto _ : st) p = mtb->calculateShift(a, b);
    st.counters["dx"] = p.x;
    st.counters["dy"] = p.y;
}
BENCHMARK(BM_CvAlignMTBShift)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same from the 16-bit RGB exposure, as AlignScroll starts.
void BM_CvAlignMTBShiftFrom16(benchmark::State& st) {
    const cv::Mat a = grey8(reference());
    cv::Ptr<cv::AlignMTB> mtb = cv::createAlignMTB();
    for (auto _ : st) benchmark::DoNotOptimize(mtb->calculateShift(a, grey8(shiftedPair())));
}
BENCHMARK(BM_CvAlignMTBShiftFrom16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CvFindTransformECC(benchmark::State& st) {
    cv::Mat a, b;
    grey8(reference()).convertTo(a, CV_32F);
    grey8(turnedPair()).convertTo(b, CV_32F);
    double rho = 0;
    for (auto _ : st) {
        cv::Mat warp = cv::Mat::eye(2, 3, CV_32F);
        rho = cv::findTransformECC(a, b, warp, cv::MOTION_EUCLIDEAN,
                                   cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 50, 0.001),
                                   cv::noArray(), 5);
        cv::Mat out;
        cv::warpAffine(b, out, warp, b.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP);
    }
    st.counters["rho"] = rho;
}
BENCHMARK(BM_CvFindTransformECC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
#endif

}  // namespace

int main(int argc, char** argv) {
    // The pairs and the reference map are built before any timing.
    return bench::runBenchmarks(argc, argv, [] {
        reference();
        shiftedPair();
        turnedPair();
        referenceMap();
    });
}
