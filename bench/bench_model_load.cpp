// Loading and converting large images: decoding with FreeImage, conversion
// into the 16-bit RGB exposure, preview building - each stage timed alone
// and the whole path through the series.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "core/mp_core.h"
#include "model/exposure_series.h"
#include "model/helpers.h"
#include "model/image_loader.h"

namespace {
// Both paths stay empty until prepare() has run, so it must come before any benchmark that reads
// them.
QString g_tiff, g_jpeg;
constexpr int kW = bench::kFull.w, kH = bench::kFull.h;  // 24 MP

// The caller owns the bitmap and must unload it. Any type but FIT_BITMAP is filled as FIRGB16
// pixels, so FIT_RGB16 is the only other type that fits.
FIBITMAP* makeImage(FREE_IMAGE_TYPE type) {
    FIBITMAP* bmp = type == FIT_BITMAP ? FreeImage_Allocate(kW, kH, 24) : FreeImage_AllocateT(type, kW, kH);
    for (int y = 0; y < kH; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < kW; ++x) {
            // Ramps across and down the image: at x = 5999 of 6000 columns v is 65524. The int
            // product x * 65535 does not overflow up to x = 32768.
            const unsigned v = (unsigned)(x * 65535 / kW), u = (unsigned)(y * 65535 / kH);
            if (type == FIT_BITMAP) {
                line[x * 3 + 0] = (BYTE)(u >> 8);
                line[x * 3 + 1] = (BYTE)((x ^ y) & 0xFF);
                line[x * 3 + 2] = (BYTE)(v >> 8);
            } else {
                FIRGB16* p = (FIRGB16*)line + x;
                // Green wraps at 16 bits: x = 2200, y = 0 gives 68200, stored as 2664.
                p->red = (WORD)v, p->green = (WORD)((x * 31 + y * 17) & 0xFFFF), p->blue = (WORD)u;
            }
        }
    }
    return bmp;
}

void prepare(const QString& folder) {
    g_tiff = folder + "/bench16.tif";
    g_jpeg = folder + "/bench8.jpg";
    // Saved without compression, so decoding the TIFF involves no decompression, unlike the JPEG.
    FIBITMAP* t = makeImage(FIT_RGB16);
    FreeImage_Save(FIF_TIFF, t, QFile::encodeName(g_tiff).constData(), TIFF_NONE);
    FreeImage_Unload(t);
    FIBITMAP* j = makeImage(FIT_BITMAP);
    FreeImage_Save(FIF_JPEG, j, QFile::encodeName(g_jpeg).constData(), JPEG_QUALITYGOOD);
    FreeImage_Unload(j);
}

const QString& fileOf(int which) { return which == 0 ? g_tiff : g_jpeg; }

// Freeing the bitmap is inside the timed loop, as each pass decodes a new one.
void BM_Decode(benchmark::State& state) {
    for (auto _ : state) {
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(fileOf((int)state.range(0)));
        benchmark::DoNotOptimize(bmp);
        FreeImage_Unload(bmp);
    }
    state.SetLabel(state.range(0) == 0 ? "TIFF 16-bit" : "JPEG");
}

// Decoding and the buffer allocation stay outside the loop.
void BM_Convert(benchmark::State& state) {
    FIBITMAP* bmp = kfload::LoadImageToFiBitmap(fileOf((int)state.range(0)));
    std::vector<unsigned short> rgb((size_t)kW * kH * 3);
    for (auto _ : state) own_FreeImage_ConvertToRGB16(bmp, rgb.data(), true);
    FreeImage_Unload(bmp);
    // Counts output bytes, three 16-bit samples a pixel: 144,000,000 per pass. The cast comes
    // first because an int product would overflow from 15 passes on.
    state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 6);
    state.SetLabel(state.range(0) == 0 ? "TIFF 16-bit" : "JPEG");
}

void BM_Preview(benchmark::State& state) {
    FIBITMAP* bmp = kfload::LoadImageToFiBitmap(g_tiff);
    CExposure e;
    e.SetFromBitmap(bmp);
    FreeImage_Unload(bmp);
    for (auto _ : state) {
        e.UpdatePreview();
        e.UpdateAverageLuminance();
    }
}

// Each pass builds and destroys its own series, and both count in the time.
void BM_LoadSeries(benchmark::State& state) {
    for (auto _ : state) {
        CExposureSeries s;
        VecSExp list(1);
        list[0].path = fileOf((int)state.range(0));
        benchmark::DoNotOptimize(s.LoadImages(list));
    }
    state.SetLabel(state.range(0) == 0 ? "TIFF 16-bit" : "JPEG");
}
}  // namespace

BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Must outlive the run: its destructor removes the folder with the test images.
    QTemporaryDir dir;
    return bench::runBenchmarks(argc, argv, [&dir] { prepare(dir.path()); });
}
