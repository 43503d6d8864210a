// How fast and how cheaply hostile input is refused: a 4 KiB TIFF whose
// header claims 65535 x 65535 pixels (12.9 GB once decoded), an OpenEXR file
// cut to 16 bytes (its decoder would loop for ever), a PNG whose text chunk
// claims 2 GB (libpng would allocate it while reading the header), an
// OpenEXR file whose offset table names one chunk 9000 times (81 megapixels
// decoded from a few bytes), a 9 KB OpenEXR file of 9000 x 9000 pixels whose
// chunks are all in place and empty, a 35-byte PNG claiming 30000 x 30000
// pixels, a 600 x 400 JPEG whose frame claims 2000 x 2000 (only its decode
// tells: it costs the claimed picture's decode, no more), run-length coded
// BMP, PCX and GIF files whose headers claim 640 x 30000, 32768 x 400 and
// 65535 x 65535 over the data of a 600 x 400 picture, and a project
// claiming 12000 x 12000 pixels without its pixel files (1.4 GB per
// exposure if the buffers came first). Each within a second and 200 MB
// above the program's resting memory. "peak_MB" is the process's peak
// resident memory so far: it stays at what the program itself needs.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "model/exposure_series.h"
#include "model/image_loader.h"
#include "model/model_services.h"

namespace {

QString g_tiff, g_exr, g_project, g_data, g_giantText, g_repeated, g_emptyChunks, g_headerOnly, g_claimingJpeg;
QString g_tallBmp, g_widePcx, g_giantGif;

struct QuietSink : kfmodel::IProgressSink {};
QuietSink g_sink;

void put16(QByteArray& b, uint32_t v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// Baseline TIFF of 4096 bytes, 16-bit RGB, one strip inside the file.
QByteArray hugeTiff() {
    const uint32_t e[][4] = {{256, 4, 1, 65535}, {257, 4, 1, 65535}, {258, 3, 1, 16}, {259, 3, 1, 1},
                             {262, 3, 1, 2},     {273, 4, 1, 4032},  {277, 3, 1, 3},  {278, 4, 1, 65535},
                             {279, 4, 1, 64}};
    QByteArray b("II*\0", 4);
    put32(b, 8);
    put16(b, 9);
    for (const auto& x : e) {
        put16(b, x[0]);
        put16(b, x[1]);
        put32(b, x[2]);
        put32(b, x[3]);
    }
    put32(b, 0);
    b.append(QByteArray(4096 - b.size(), '\0'));
    return b;
}

QByteArray be32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}
QByteArray le32(uint32_t v) {
    QByteArray b;
    put32(b, v);
    return b;
}
uint32_t crc32(const QByteArray& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}
QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type, 4) + data;
    return be32(uint32_t(data.size())) + body + be32(crc32(body));
}
QByteArray encoded(FIBITMAP* b, FREE_IMAGE_FORMAT fif, int flags) {
    FIMEMORY* m = FreeImage_OpenMemory();
    QByteArray out;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(fif, b, m, flags) && FreeImage_AcquireMemory(m, &data, &size))
        out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    FreeImage_CloseMemory(m);
    return out;
}
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A picture with texture, so its files are of a photograph's size.
FIBITMAP* texture(int w, int h) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = BYTE((x / 3 + y) / 4 + (seed >> 28));
        }
    }
    return b;
}

// Scan-line OpenEXR of 9000 x 9000 half RGB. Uncompressed, with an offset
// table that names the first row's chunk for every row; or ZIP coded (16
// rows a chunk), every chunk in its place and empty.
QByteArray hostileExr(bool empty) {
    const int w = 9000, h = 9000;
    auto attribute = [](const char* name, const char* type, const QByteArray& value) {
        return QByteArray(name) + '\0' + QByteArray(type) + '\0' + le32(uint32_t(value.size())) + value;
    };
    QByteArray channels;
    for (const char* c : {"B", "G", "R"}) channels += QByteArray(c) + '\0' + le32(1) + le32(0) + le32(1) + le32(1);
    channels += '\0';
    const QByteArray window = le32(0) + le32(0) + le32(w - 1) + le32(h - 1);
    const float one = 1.0f;
    QByteArray b = QByteArray("\x76\x2f\x31\x01", 4) + le32(2);
    b += attribute("channels", "chlist", channels);
    b += attribute("compression", "compression", QByteArray(1, empty ? '\x03' : '\0'));
    b += attribute("dataWindow", "box2i", window);
    b += attribute("displayWindow", "box2i", window);
    b += attribute("lineOrder", "lineOrder", QByteArray(1, '\0'));
    b += attribute("pixelAspectRatio", "float", QByteArray(reinterpret_cast<const char*>(&one), 4));
    b += attribute("screenWindowCenter", "v2f", QByteArray(8, '\0'));
    b += attribute("screenWindowWidth", "float", QByteArray(reinterpret_cast<const char*>(&one), 4));
    b += '\0';
    if (empty) {
        const int chunks = (h + 15) / 16;
        const uint64_t first = uint64_t(b.size()) + uint64_t(chunks) * 8;
        for (int i = 0; i < chunks; ++i) b += le32(uint32_t(first + 8 * i)) + le32(uint32_t((first + 8 * i) >> 32));
        for (int i = 0; i < chunks; ++i) b += le32(uint32_t(16 * i)) + le32(0);
        return b;
    }
    const uint64_t first = uint64_t(b.size()) + uint64_t(h) * 8;
    for (int y = 0; y < h; ++y) b += le32(uint32_t(first)) + le32(uint32_t(first >> 32));
    b += le32(0) + le32(w * 6) + QByteArray(w * 6, '\x38');
    return b;
}

// A 24-bit PCX file of the picture (three planes, run-length coded: bytes
// of 0xC0 and above as runs of one).
QByteArray pcx(FIBITMAP* b) {
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    QByteArray out(128, '\0');
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    out[8] = char((w - 1) & 0xFF);
    out[9] = char((w - 1) >> 8);
    out[10] = char((h - 1) & 0xFF);
    out[11] = char((h - 1) >> 8);
    out[65] = 3;
    out[66] = char(w & 0xFF);
    out[67] = char(w >> 8);
    for (int y = h - 1; y >= 0; --y)
        for (int c = 2; c >= 0; --c)
            for (int x = 0; x < w; ++x) {
                const BYTE v = FreeImage_GetScanLine(b, y)[x * 3 + c];
                if (v >= 0xC0) out.append(char(0xC1));
                out.append(char(v));
            }
    return out;
}

void prepare(const QString& folder) {
    kfmodel::SetProgressSink(&g_sink);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    g_tiff = folder + "/huge.tif";
    QFile t(g_tiff);
    t.open(QIODevice::WriteOnly);
    t.write(hugeTiff());
    t.close();

    g_exr = folder + "/cut.exr";
    FIBITMAP* f = FreeImage_AllocateT(FIT_RGBF, 64, 64);
    FreeImage_Save(FIF_EXR, f, QFile::encodeName(folder + "/whole.exr").constData(), 0);
    FreeImage_Unload(f);
    QFile whole(folder + "/whole.exr");
    whole.open(QIODevice::ReadOnly);
    QFile cut(g_exr);
    cut.open(QIODevice::WriteOnly);
    cut.write(whole.read(16));
    cut.close();

    FIBITMAP* photo = texture(600, 400);
    const QByteArray png = encoded(photo, FIF_PNG, 0);
    QByteArray jpeg = encoded(photo, FIF_JPEG, 90);
    FIBITMAP* palette = FreeImage_ColorQuantize(photo, FIQ_WUQUANT);
    QByteArray bmp = encoded(palette, FIF_BMP, BMP_SAVE_RLE), gif = encoded(palette, FIF_GIF, 0);
    QByteArray wide = pcx(photo);
    FreeImage_Unload(palette);
    FreeImage_Unload(photo);
    bmp.replace(18, 8, le32(640) + le32(30000));
    g_tallBmp = folder + "/tall.bmp";
    writeFile(g_tallBmp, bmp);
    wide[8] = char(0xFF);
    wide[9] = char(0x7F);
    g_widePcx = folder + "/wide.pcx";
    writeFile(g_widePcx, wide);
    // The logical screen and the first picture (behind the palette and the
    // extensions) claiming 65535 x 65535.
    gif.replace(6, 4, QByteArray(4, char(0xFF)));
    qsizetype at = 13 + ((uint8_t(gif[10]) & 0x80) ? 3 * (2 << (gif[10] & 7)) : 0);
    while (uint8_t(gif[at]) == 0x21) {
        at += 2;
        while (gif[at] != 0) at += 1 + uint8_t(gif[at]);
        ++at;
    }
    gif.replace(at + 5, 4, QByteArray(4, char(0xFF)));
    g_giantGif = folder + "/giant.gif";
    writeFile(g_giantGif, gif);
    QByteArray text = pngChunk("tEXt", QByteArray("Comment\0a photograph", 20));
    text.replace(0, 4, be32(0x7FFFFFF0u));
    g_giantText = folder + "/giant-text.png";
    writeFile(g_giantText, png.left(33) + text + png.mid(33));
    g_repeated = folder + "/repeated.exr";
    writeFile(g_repeated, hostileExr(false));
    g_emptyChunks = folder + "/empty-chunks.exr";
    writeFile(g_emptyChunks, hostileExr(true));
    g_headerOnly = folder + "/header-only.png";
    writeFile(g_headerOnly, QByteArray("\x89PNG\r\n\x1a\n", 8) +
                                pngChunk("IHDR", be32(30000) + be32(30000) + QByteArray("\x08\x02\0\0\0", 5)) +
                                QByteArray(2, '\0'));
    for (int i = 2; i + 9 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == 0xC0) {
            jpeg[i + 5] = char(2000 >> 8);
            jpeg[i + 6] = char(2000 & 0xFF);
            jpeg[i + 7] = char(2000 >> 8);
            jpeg[i + 8] = char(2000 & 0xFF);
            break;
        }
    g_claimingJpeg = folder + "/claiming.jpg";
    writeFile(g_claimingJpeg, jpeg);

    g_project = folder + "/huge.keenframeProject";
    g_data = folder + "/huge.keenframedata";
    QDir().mkpath(g_data);
    QSettings st(g_project, QSettings::IniFormat);
    st.setValue("ExposureSeries/Count", 2);
    st.setValue("ExposureSeries/Width", 12000);
    st.setValue("ExposureSeries/Height", 12000);
}

void peakCounter(benchmark::State& state) {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
}

void refuseImage(benchmark::State& state, const QString& file) {
    for (auto _ : state) {
        CExposureSeries s;
        VecSExp list(1);
        list[0].path = file;
        if (s.LoadImages(list) != 0) state.SkipWithError("the file was loaded");
    }
    peakCounter(state);
}

void BM_RefuseTiffClaiming65535Squared(benchmark::State& state) { refuseImage(state, g_tiff); }
void BM_RefuseExrCutTo16Bytes(benchmark::State& state) { refuseImage(state, g_exr); }
void BM_RefusePngWithGiantTextChunk(benchmark::State& state) { refuseImage(state, g_giantText); }
void BM_RefuseExrWithRepeatedOffsets(benchmark::State& state) { refuseImage(state, g_repeated); }
void BM_RefuseExrWithEmptyChunks(benchmark::State& state) { refuseImage(state, g_emptyChunks); }
void BM_RefuseRle8BmpClaiming640x30000(benchmark::State& state) { refuseImage(state, g_tallBmp); }
void BM_RefusePcxClaiming32768Wide(benchmark::State& state) { refuseImage(state, g_widePcx); }
void BM_RefuseGifClaiming65535Squared(benchmark::State& state) { refuseImage(state, g_giantGif); }
void BM_RefusePngHeaderClaiming30000Squared(benchmark::State& state) { refuseImage(state, g_headerOnly); }
void BM_RefuseJpegFrameClaimingMoreThanItsScan(benchmark::State& state) { refuseImage(state, g_claimingJpeg); }

void BM_RefuseProjectWithoutPixelFiles(benchmark::State& state) {
    for (auto _ : state) {
        CExposureSeries s;
        QSettings st(g_project, QSettings::IniFormat);
        s.Load(&st, g_data);
        if (!s.LastLoadFailed()) state.SkipWithError("the project was loaded");
    }
    peakCounter(state);
}

}  // namespace

BENCHMARK(BM_RefuseTiffClaiming65535Squared)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseExrCutTo16Bytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefusePngWithGiantTextChunk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseExrWithRepeatedOffsets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseExrWithEmptyChunks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseRle8BmpClaiming640x30000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefusePcxClaiming32768Wide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseGifClaiming65535Squared)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefusePngHeaderClaiming30000Squared)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseJpegFrameClaimingMoreThanItsScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseProjectWithoutPixelFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QTemporaryDir dir;
    return bench::runBenchmarks(argc, argv, [&dir] { prepare(dir.path()); },
                                [] { kfmodel::SetProgressSink(nullptr); });
}
