// Side-by-side comparison of the per-pixel operators with their nearest
// OpenCV and libvips equivalents on the same 24 MP 16-bit RGB image, in one
// process, the three libraries interleaved round by round (so a load change
// on the machine hits all of them alike). Prints per operation the median
// time of each library and the ratios (project / peer, lower is better),
// the per-pixel operators against a plain copy of the same bytes, the
// CPU time of the whole process during each run (all threads, so a peer's
// own thread pool counts too: on a loaded machine it is steadier than the
// wall time), the project's thread scaling at 1, 2, 4 and 8 threads and the peak extra
// resident memory of each project operator over the image size.
//
//   bench_compare [--rounds N] [--width W --height H] [--skip-nlm] [--only TEXT]
//
// --only keeps the operations whose name contains TEXT (for a profile).
//
// Built only where OpenCV (core, imgproc, photo) and libvips are found;
// scripts/kf.sh bench installs both and runs it.
// glib's headers must come before Qt's signal keywords.
#if defined(KF_BENCH_WITH_OPENCV) && defined(KF_BENCH_WITH_VIPS)
#include <vips/vips.h>
#endif

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/blur.h"
#include "core/image_ops.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/mp_taskpool.h"
#include "core/scratch_pool.h"
#include "core/split_preview.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/families.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_entries.h"
#include "operators/sharpen/sharpen_shared.h"

#if defined(KF_BENCH_WITH_OPENCV) && defined(KF_BENCH_WITH_VIPS)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// CPU time of the process (every thread), in ms.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resident set and its peak, in bytes; writing 5 to clear_refs resets the peak.
size_t statusBytes(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(f, line))
        if (line.compare(0, n, key) == 0) return size_t(std::strtoull(line.c_str() + n + 1, nullptr, 10)) * 1024;
    return 0;
}
bool resetPeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    return bool(f);
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint16_t> src, dst;
    std::vector<uint32_t> argb;
    std::vector<uint16_t> preview;
    cv::Mat cvSrc, cvDst, cvTmp;
    VipsImage* vSrc = nullptr;
};

// A vips pipeline is lazy: the result is written into memory to run it.
void vipsRun(VipsImage* out, void* buffer, size_t bytes) {
    if (!out) return;
    size_t size = 0;
    void* mem = vips_image_write_to_memory(out, &size);
    if (mem && buffer) std::memcpy(buffer, mem, std::min(size, bytes));
    g_free(mem);
    g_object_unref(out);
}

struct Case {
    const char* name;
    std::function<void()> kf, cv, vips;
    bool perPixel = false;  // compared with a plain copy of the same bytes
    size_t bytesMoved = 0;
};

MP_Params layerParams(int gradationRow, int layerRow) {
    MP_Params p = bench::gradationParams(gradationRow, layerRow);
    p.unit_kernel_multiplier = 1.0f;
    return p;
}

// The Gaussian width the sharpener deconvolves at on an image: its share of
// the blur the PSF estimate measures (at least 0.3).
double sharpenSigma(const Image& m) {
    MP_Params p = layerParams(KF_SH_SHARPEN_SPLINE_ROW, KF_SH_SHARPEN_LAYER_ROW);
    const float measured = MP_calcPSFKernel(m.w, m.h, m.src.data(), nullptr, &p) * 100.0f;
    return measured > 0.0f ? std::clamp(0.8 * double(measured), 0.3, 8.0) : 1.5;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5, W = bench::kFull.w, H = bench::kFull.h;
    bool nlm = true;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--width" && i + 1 < argc) W = std::max(16, std::atoi(argv[++i]));
        else if (a == "--height" && i + 1 < argc) H = std::max(16, std::atoi(argv[++i]));
        else if (a == "--skip-nlm") nlm = false;
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
    }
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", bench::allCores());
    MP_UI_SetVerbose(0);
    if (VIPS_INIT(argv[0]) != 0) return 3;
    vips_cache_set_max(0);

    Image im;
    im.w = W;
    im.h = H;
    im.src = (W == bench::kFull.w && H == bench::kFull.h) ? bench::photo24(QStringLiteral("astronaut.png"))
                                                          : bench::makeNoisyGradient(W, H, 0.07f);
    im.dst.resize(im.src.size());
    im.argb.resize(size_t(W) * size_t(H));
    const int pw = bench::kPreview.w, ph = std::max(1, int(int64_t(H) * pw / W));
    im.preview.resize(size_t(pw) * size_t(ph) * 3);
    im.cvSrc = cv::Mat(H, W, CV_16UC3, im.src.data());
    im.cvDst = cv::Mat(H, W, CV_16UC3);
    im.vSrc = vips_image_new_from_memory(im.src.data(), im.src.size() * 2, W, H, 3, VIPS_FORMAT_USHORT);
    if (!im.vSrc) return 4;
    // The same photo tiled at its native sharpness (the full size only).
    Image sharp;
    if (W == bench::kFull.w && H == bench::kFull.h && &bench::photoTiled24(QStringLiteral("astronaut.png")) !=
                                                          &bench::image24()) {
        sharp.w = W;
        sharp.h = H;
        sharp.src = bench::photoTiled24(QStringLiteral("astronaut.png"));
        sharp.dst.resize(sharp.src.size());
        sharp.cvSrc = cv::Mat(H, W, CV_16UC3, sharp.src.data());
        sharp.cvDst = cv::Mat(H, W, CV_16UC3);
        sharp.vSrc = vips_image_new_from_memory(sharp.src.data(), sharp.src.size() * 2, W, H, 3, VIPS_FORMAT_USHORT);
        if (!sharp.vSrc) return 4;
    }
    const size_t imageBytes = im.src.size() * sizeof(uint16_t);

    std::vector<Case> cases;
    // 3x3 median (strength 1, gradation 1: the plain median).
    cases.push_back({"median 3x3",
                     [&] {
                         MP_Params p = layerParams(KF_DN_MEDIAN_SPLINE_ROW, KF_DN_MEDIAN_LAYER_ROW);
                         p.p[0][0] = 1.0f;
                         MP_calcPixelDeNoiseMedian(unsigned(W), unsigned(H), im.src.data(), im.dst.data(), 6, 6, &p);
                     },
                     [&] { cv::medianBlur(im.cvSrc, im.cvDst, 3); },
                     [&] {
                         VipsImage* out = nullptr;
                         vips_median(im.vSrc, &out, 3, nullptr);
                         vipsRun(out, im.dst.data(), imageBytes);
                     }});
    // Two radius-2 box passes, about a Gaussian of sigma 2.
    cases.push_back({"blur sigma 2",
                     [&] { MP_MT_BoxBlurRGB16(4, 2, W, H, im.src.data(), im.dst.data(), 0, 6); },
                     [&] { cv::GaussianBlur(im.cvSrc, im.cvDst, cv::Size(0, 0), 2.0); },
                     [&] {
                         VipsImage* out = nullptr;
                         vips_gaussblur(im.vSrc, &out, 2.0, "precision", VIPS_PRECISION_INTEGER, nullptr);
                         vipsRun(out, im.dst.data(), imageBytes);
                     }});
    // The sharpener deconvolves at the blur it measures: on the 8-12x
    // enlarged photo that is several pixels wide, so besides the fixed
    // sigma 1.5 unsharp mask it is also set against one of its own width,
    // and run on the tiled photo at its native sharpness (a camera file's
    // case).
    const auto sharpen = [W, H](Image& m) {
        MP_Params p = layerParams(KF_SH_SHARPEN_SPLINE_ROW, KF_SH_SHARPEN_LAYER_ROW);
        p.p[0][0] = 0.6f;
        MP_calcPixelSharpen(unsigned(W), unsigned(H), m.src.data(), m.dst.data(), 6, 6, &p);
    };
    const auto unsharpMask = [](Image& m, double sigma) {
        cv::GaussianBlur(m.cvSrc, m.cvTmp, cv::Size(0, 0), sigma);
        cv::addWeighted(m.cvSrc, 1.6, m.cvTmp, -0.6, 0.0, m.cvDst);
    };
    const double ownSigma = sharpenSigma(im);
    cases.push_back({"sharpen / unsharp mask", [&] { sharpen(im); }, [&] { unsharpMask(im, 1.5); },
                     [&] {
                         VipsImage* out = nullptr;
                         vips_sharpen(im.vSrc, &out, "sigma", 1.5, nullptr);
                         vipsRun(out, im.dst.data(), imageBytes);
                     }});
    cases.push_back({"sharpen / USM of its sigma", [&] { sharpen(im); }, [&] { unsharpMask(im, ownSigma); },
                     [&] {
                         VipsImage* out = nullptr;
                         vips_sharpen(im.vSrc, &out, "sigma", ownSigma, nullptr);
                         vipsRun(out, im.dst.data(), imageBytes);
                     }});
    if (!sharp.src.empty())
        cases.push_back({"sharpen, native-sharp photo", [&] { sharpen(sharp); }, [&] { unsharpMask(sharp, 1.5); },
                         [&] {
                             VipsImage* out = nullptr;
                             vips_sharpen(sharp.vSrc, &out, "sigma", 1.5, nullptr);
                             vipsRun(out, sharp.dst.data(), imageBytes);
                         }});
    if (nlm)
        cases.push_back({"HD denoise / non-local means",
                         [&] {
                             MP_Params p = layerParams(2, 3);
                             p.p[0][0] = 0.25f;
                             p.p[1][0] = 0.112f;
                             MP_calcPixelDeNoiseLumHD(unsigned(W), unsigned(H), im.src.data(), im.dst.data(), 6, 6,
                                                      &p);
                         },
                         [&] {
                             // The 16-bit form needs the L1 norm; h per channel.
                             const std::vector<float> hs{2000.0f, 2000.0f, 2000.0f};
                             cv::fastNlMeansDenoising(im.cvSrc, im.cvDst, hs, 7, 21, cv::NORM_L1);
                         },
                         {}});
    cases.push_back({"resize to preview",
                     [&] {
                         MP_MT_zoomPreviewPicture(float(pw), float(ph), float(pw), float(W), float(H), 0.0f, 0.0f,
                                                  float(W), float(H), im.src.data(), im.preview.data());
                     },
                     [&] {
                         cv::Mat out(ph, pw, CV_16UC3, im.preview.data());
                         cv::resize(im.cvSrc, out, out.size(), 0, 0, cv::INTER_AREA);
                     },
                     [&] {
                         VipsImage* out = nullptr;
                         vips_resize(im.vSrc, &out, double(pw) / double(W), nullptr);
                         vipsRun(out, im.preview.data(), im.preview.size() * 2);
                     }});
    cases.push_back({"RGB16 -> 8-bit",
                     [&] { MP_UI_RGB16ToARGB32(W, H, im.src.data(), im.argb.data()); },
                     [&] {
                         cv::Mat out(H, W, CV_8UC3, im.argb.data());
                         im.cvSrc.convertTo(out, CV_8U, 1.0 / 257.0);
                     },
                     [&] {
                         VipsImage* shifted = nullptr;
                         VipsImage* out = nullptr;
                         vips_rshift_const1(im.vSrc, &shifted, 8.0, nullptr);
                         if (shifted) vips_cast_uchar(shifted, &out, nullptr);
                         if (shifted) g_object_unref(shifted);
                         vipsRun(out, im.argb.data(), im.argb.size() * 4);
                     },
                     true, imageBytes + im.argb.size() * 4});

    if (!only.empty())
        cases.erase(std::remove_if(cases.begin(), cases.end(),
                                   [&](const Case& c) { return std::string(c.name).find(only) == std::string::npos; }),
                    cases.end());
    if (cases.empty()) return 5;

    std::vector<uint16_t> copyDst(im.src.size());
    auto copyBytes = [&](size_t bytes) {
        const size_t n = std::min(bytes, imageBytes);
        std::memcpy(copyDst.data(), im.src.data(), n);
    };

    auto timeOnce = [](const std::function<void()>& f) {
        const auto t0 = Clock::now();
        f();
        return msSince(t0);
    };

    // Warm-up: every path once (first-touch of the buffers, lazy set-up).
    for (const Case& c : cases) {
        c.kf();
        if (c.cv) c.cv();
        if (c.vips) c.vips();
    }

    // The plain 3x3 median must be OpenCV's sample for sample (edges replicated
    // there, clamped here: the same windows).
    bool medianSame = false;
    if (std::string(cases[0].name) == "median 3x3") {
        cases[0].kf();
        cases[0].cv();
        medianSame = std::memcmp(im.dst.data(), im.cvDst.data, imageBytes) == 0;
    }

    std::vector<std::vector<double>> tk(cases.size()), tc(cases.size()), tv(cases.size()), tcopy(cases.size());
    std::vector<std::vector<double>> ck(cases.size()), cc(cases.size()), cvp(cases.size());
    auto timeBoth = [&](const std::function<void()>& f, std::vector<double>& wall, std::vector<double>& cpu) {
        const double c0 = cpuMs();
        wall.push_back(timeOnce(f));
        cpu.push_back(cpuMs() - c0);
    };
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < cases.size(); ++i) {
            timeBoth(cases[i].kf, tk[i], ck[i]);
            if (cases[i].cv) timeBoth(cases[i].cv, tc[i], cc[i]);
            if (cases[i].vips) timeBoth(cases[i].vips, tv[i], cvp[i]);
            // Copy of the operator's bytes (read the image, write the result).
            const size_t moved = cases[i].bytesMoved ? cases[i].bytesMoved : 2 * imageBytes;
            tcopy[i].push_back(timeOnce([&] { copyBytes(moved / 2); }) * 2.0);
        }

    std::printf("\n%d x %d 16-bit RGB, %d rounds, %d threads, median times\n", W, H, rounds, bench::allCores());
    std::printf("sharpener's sigma: %.2f on the enlarged photo", ownSigma);
    if (!sharp.src.empty()) std::printf(", %.2f on the native-sharp one", sharpenSigma(sharp));
    std::printf("\n");
    std::printf("%-30s %10s %10s %10s %9s %9s %9s\n", "operation", "project", "OpenCV", "libvips", "/OpenCV",
                "/libvips", "/copy");
    for (size_t i = 0; i < cases.size(); ++i) {
        const double k = median(tk[i]), c = median(tc[i]), v = median(tv[i]), cp = median(tcopy[i]);
        std::printf("%-30s %8.1fms %8.1fms %8.1fms %9.2f %9.2f %9.2f\n", cases[i].name, k, c, v, c > 0 ? k / c : 0.0,
                    v > 0 ? k / v : 0.0, cp > 0 ? k / cp : 0.0);
    }
    if (std::string(cases[0].name) == "median 3x3")
        std::printf("median 3x3 output identical to cv::medianBlur: %s\n", medianSame ? "yes" : "NO");
    std::printf("\nCPU time of the process per run (all threads), median\n");
    std::printf("%-30s %10s %10s %10s %9s %9s\n", "operation", "project", "OpenCV", "libvips", "/OpenCV", "/libvips");
    for (size_t i = 0; i < cases.size(); ++i) {
        const double k = median(ck[i]), c = median(cc[i]), v = median(cvp[i]);
        std::printf("%-30s %8.1fms %8.1fms %8.1fms %9.2f %9.2f\n", cases[i].name, k, c, v, c > 0 ? k / c : 0.0,
                    v > 0 ? k / v : 0.0);
    }

    std::printf("\nthread scaling of the project (speed-up over 1 thread; the 1-thread time, which a loaded "
                "machine disturbs least)\n%-30s %10s",
                "operation", "1 thread");
    const int counts[] = {1, 2, 4, 8};
    for (int n : counts) std::printf(" %8d", n);
    std::printf("\n");
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<double> speedUps;
        double one = 0.0;
        for (int n : counts) {
            bench::setThreadCount(n);
            std::vector<double> t;
            for (int r = 0; r < std::max(3, rounds); ++r) t.push_back(timeOnce(cases[i].kf));
            const double m = median(t);
            if (n == 1) one = m;
            speedUps.push_back(m > 0 ? one / m : 0.0);
        }
        std::printf("%-30s %8.1fms", cases[i].name, one);
        for (const double s : speedUps) std::printf(" %8.2f", s);
        std::printf("\n");
    }
    // A copy of the image on the same threads: where it stops scaling, the
    // memory is full and a pass that moves as many bytes cannot scale on.
    {
        std::vector<uint16_t> target(im.src.size());
        const auto copyAll = [&] {
            MP_MT_ForRowBands(0, H, [&](int y0, int y1) {
                const size_t row = size_t(W) * 3;
                std::memcpy(target.data() + size_t(y0) * row, im.src.data() + size_t(y0) * row,
                            size_t(y1 - y0) * row * sizeof(uint16_t));
            });
        };
        copyAll();
        std::vector<double> speedUps;
        double one = 0.0;
        for (int n : counts) {
            bench::setThreadCount(n);
            std::vector<double> t;
            for (int r = 0; r < std::max(3, rounds); ++r) t.push_back(timeOnce(copyAll));
            const double m = median(t);
            if (n == 1) one = m;
            speedUps.push_back(m > 0 ? one / m : 0.0);
        }
        std::printf("%-30s %8.1fms", "(copy of the image)", one);
        for (const double s : speedUps) std::printf(" %8.2f", s);
        std::printf("\n");
    }
    bench::setThreadCount(bench::allCores());

    std::printf("\npeak extra resident memory of the project over the image size (%.0f MB)\n",
                double(imageBytes) / 1048576.0);
    for (size_t i = 0; i < cases.size(); ++i) {
        MP_UI_FreeScratchPool();
        MP_UI_FreeBuffer();
        const size_t before = statusBytes("VmRSS:");
        if (!resetPeak()) break;
        cases[i].kf();
        const size_t peak = statusBytes("VmHWM:");
        std::printf("%-30s %8.2f\n", cases[i].name, double(peak > before ? peak - before : 0) / double(imageBytes));
    }

    // Repeated runs keep the resident memory flat; freeing the pool returns it.
    MP_UI_FreeScratchPool();
    const size_t rss0 = statusBytes("VmRSS:");
    size_t rss20 = rss0;
    for (int r = 0; r < 20; ++r) {
        cases[0].kf();
        if (r == 1) rss20 = statusBytes("VmRSS:");
    }
    const size_t rssEnd = statusBytes("VmRSS:");
    MP_UI_FreeScratchPool();
    const size_t rssFreed = statusBytes("VmRSS:");
    std::printf("\n%s 20 times: resident %+.0f MB after 2 runs, %+.0f MB after 20, %+.0f MB after the pool is "
                "freed\n",
                cases[0].name, (double(rss20) - double(rss0)) / 1048576.0, (double(rssEnd) - double(rss0)) / 1048576.0,
                (double(rssFreed) - double(rss0)) / 1048576.0);

    g_object_unref(im.vSrc);
    vips_shutdown();
    MP_UI_Exit();
    return 0;
}

#else
int main() {
    std::printf("bench_compare needs OpenCV and libvips development files\n");
    return 0;
}
#endif
