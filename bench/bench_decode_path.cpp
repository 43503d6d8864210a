// Reading a photo through the decoder process (kfload::LoadImageToFiBitmap:
// the file handed over, its type, structure and header judged, the pixels
// back in shared memory) beside the program's former load in its own
// process: a 24 MP JPEG, PNG, 16-bit TIFF and camera RAW (DNG), and a
// 3.4 MP PPM and SGI beside the same photo as PNG.
//
// The former load is done as the program did it: the type by the file's
// content, the walks of the file's structure and the picture's extent and
// the header's size (the walks the decoder runs now, run here in the
// program's process over the file mapped), the size limit and the memory
// check, then the decode
// (FreeImage's reader by the file's name; the camera file developed by
// LibRaw and copied into a bitmap bottom row first). What it leaves out:
// the orientation tag of a TIFF read on its own and the turn upright (the
// photos here are upright), and the PPM and SGI decoded here, where the
// former program decoded them in a child process.
//
// BM_DecodePath loads one photo both ways in turn (in-process, decoder,
// then decoder, in-process, ...), so that what the rest of a shared machine
// does falls on both alike, and takes the medians. Goals: the decoder way
// no more than 5 % slower than the former load, the peak memory of program
// and decoder together no higher; the PPM and the SGI within a second of
// the PNG. Counters: `in_process_ms`, `decoder_ms` (medians; the picture's
// pages read once as a caller would), `ratio` (decoder / in-process), and,
// each measured on one load in a fresh process, `in_process_MB` (the peak
// of the process's resident memory above what it held before the load),
// `together_MB` (the program's peak above what it held before plus its
// decoder process's, the picture's pages, mapped by both, counted once)
// and `idle_decoder_MB` (a decoder kept waiting, before any photo). At the
// end a table of all photos. KF_BENCH_ROUNDS sets the loads of each way
// (default 11). Run it on all cores and under `taskset -c 4,5`.
// BM_SeriesLoad gives the program's peak of a whole load into a series
// per pixel (`program_bytes_per_pixel`, what kfload::WorkingBytes counts).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/image_library_log.h"
#include "decoder/freeimage_load.h"
#include "decoder/photo_walk.h"
#include "dng_fixtures.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "support/raw_in_process.h"

namespace {

// ---- the photos ----

struct SFiles {
    QString jpeg, png, tiff, dng, ppm, sgi, smallPng;
};
QTemporaryDir* g_folder = nullptr;
SFiles g_files;

bool smoke() { return std::getenv("KF_BENCH_SMOKE") != nullptr; }

// The skimage photograph scaled to w x h (a smooth 24 MP photo), with a
// little noise so that the coders have detail to code.
FIBITMAP* photo(int w, int h) {
    FIBITMAP* source = FreeImage_Load(FIF_PNG, "/usr/lib/python3/dist-packages/skimage/data/astronaut.png", 0);
    FIBITMAP* rgb = source ? FreeImage_ConvertTo24Bits(source) : FreeImage_Allocate(512, 512, 24);
    if (source) FreeImage_Unload(source);
    FIBITMAP* out = FreeImage_Rescale(rgb, w, h, FILTER_BILINEAR);
    FreeImage_Unload(rgb);
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(out, y);
        for (int x = 0; x < w * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = BYTE(std::min(255, std::max(0, int(row[x]) + int(seed >> 29) - 4)));
        }
    }
    return out;
}

void save(FIBITMAP* b, FREE_IMAGE_FORMAT fif, const QString& path, int flags = 0) {
    FreeImage_Save(fif, b, QFile::encodeName(path).constData(), flags);
}

// A plain uncompressed SGI file of the bitmap (FreeImage writes none).
void saveSgi(FIBITMAP* b, const QString& path) {
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    QByteArray bytes(512, '\0');
    bytes[0] = char(0x01), bytes[1] = char(0xDA), bytes[3] = 1, bytes[5] = 3;
    bytes[6] = char(w >> 8), bytes[7] = char(w & 0xFF), bytes[8] = char(h >> 8), bytes[9] = char(h & 0xFF);
    bytes[11] = 3, bytes[19] = char(0xFF);
    // Channel planes of rows, bottom row first.
    for (int c : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE})
        for (int y = 0; y < h; ++y) {
            const BYTE* row = FreeImage_GetScanLine(b, y);
            for (int x = 0; x < w; ++x) bytes.append(char(row[x * 3 + c]));
        }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void prepare() {
    // The TIFF library's complaints about the writer's EXIF tags go to the
    // log, as in the program.
    kf::core::RouteTiffMessagesToLog();
    g_folder = new QTemporaryDir();
    const QString d = g_folder->path();
    const int w = smoke() ? 1500 : bench::kFull.w, h = smoke() ? 1000 : bench::kFull.h;
    FIBITMAP* big = photo(w, h);
    g_files.jpeg = d + "/photo.jpg", g_files.png = d + "/photo.png", g_files.tiff = d + "/photo16.tif";
    save(big, FIF_JPEG, g_files.jpeg, 92);
    save(big, FIF_PNG, g_files.png, PNG_Z_DEFAULT_COMPRESSION);
    FIBITMAP* wide = FreeImage_ConvertToRGB16(big);
    save(wide, FIF_TIFF, g_files.tiff, TIFF_NONE);
    FreeImage_Unload(wide);
    FreeImage_Unload(big);
    kfdngtest::SDngSpec dng;
    dng.width = w;
    dng.height = h;
    dng.scene = [w, h](int x, int y) {
        return std::array<double, 3>{0.2 + 0.6 * x / w, 0.3 + 0.4 * y / h, 0.5 + 0.2 * ((x / 64 + y / 64) % 2)};
    };
    g_files.dng = d + "/photo.dng";
    kfdngtest::WriteDng(g_files.dng, dng);
    // 3.4 MP: 2256 x 1504.
    FIBITMAP* small = photo(2256, 1504);
    g_files.ppm = d + "/photo.ppm", g_files.sgi = d + "/photo.sgi", g_files.smallPng = d + "/photo-small.png";
    save(small, FIF_PPMRAW, g_files.ppm);
    saveSgi(small, g_files.sgi);
    save(small, FIF_PNG, g_files.smallPng, PNG_Z_DEFAULT_COMPRESSION);
    FreeImage_Unload(small);
}

// ---- memory ----

// A line of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
long statusKiB(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long value = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, std::strlen(key)) == 0) value = std::atol(line + std::strlen(key));
    std::fclose(f);
    return value;
}

// The resident memory (KiB) of this process's children, the decoder kept
// waiting among them.
long childrenKiB() {
    long total = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& pid : f.readAll().split(' ')) {
            if (pid.trimmed().isEmpty()) continue;
            QFile status(QStringLiteral("/proc/%1/status").arg(QString::fromLatin1(pid.trimmed())));
            if (!status.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:")) total += line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return total;
}

// ---- the two ways ----

enum EFile { kJpeg, kPng, kTiff, kDng, kPpm, kSgi, kSmallPng };
const char* const kNames[] = {"JPEG 24 MP", "PNG 24 MP", "TIFF 16-bit 24 MP", "DNG 24 MP", "PPM 3.4 MP", "SGI 3.4 MP",
                              "PNG 3.4 MP"};
const FREE_IMAGE_FORMAT kTypes[] = {FIF_JPEG, FIF_PNG, FIF_TIFF, FIF_RAW, FIF_PPMRAW, FIF_SGI, FIF_PNG};

const QString& fileOf(int which) {
    switch (which) {
        case kJpeg: return g_files.jpeg;
        case kPng: return g_files.png;
        case kTiff: return g_files.tiff;
        case kDng: return g_files.dng;
        case kPpm: return g_files.ppm;
        case kSgi: return g_files.sgi;
        default: return g_files.smallPng;
    }
}

// The former decode, in this process.
FIBITMAP* decodeInProcess(int which) {
    const QByteArray path = QFile::encodeName(fileOf(which));
    switch (which) {
        case kJpeg: return FreeImage_Load(FIF_JPEG, path.constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
        case kDng: {
            FIBITMAP* bmp = nullptr;
            benchraw::DevelopInProcess(path.constData(), [&bmp](int w, int h, const uint16_t* rgb) {
                bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
                if (!bmp) return false;
                for (int y = 0; y < h; ++y)
                    std::memcpy(FreeImage_GetScanLine(bmp, h - 1 - y), rgb + size_t(y) * size_t(w) * 3, size_t(w) * 6);
                return true;
            });
            return bmp;
        }
        default: return FreeImage_Load(kTypes[which], path.constData(), 0);
    }
}

// The former load, in this process: its header check (the type by the
// file's content, the walks of its structure and the picture's extent, the
// header's size: the decoder's own walk, run here over the file mapped),
// then the size limit, the memory check and the decode. Null when the check
// refuses the photo.
FIBITMAP* loadInProcess(int which) {
    const QString& path = fileOf(which);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* mapped = ::fstat(fd, &st) == 0 && st.st_size > 0
                       ? ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                       : MAP_FAILED;
    ::close(fd);
    if (mapped == MAP_FAILED) return nullptr;
    kfdec::SFileBytes bytes;
    bytes.data = static_cast<const uint8_t*>(mapped);
    bytes.size = uint64_t(st.st_size);
    bool byContent = false;
    const FREE_IMAGE_FORMAT fif = kfdec::IdentifyType(bytes, name.constData(), &byContent);
    const kfdec::SWalkResult walk = fif == FIF_UNKNOWN ? kfdec::SWalkResult() : kfdec::WalkPhoto(fif, bytes);
    ::munmap(mapped, size_t(st.st_size));
    // (Every PNM file is FreeImage's PBM type by its content: one reader
    // takes them all.)
    if (fif == FIF_UNKNOWN || walk.verdict != kfdec::EVerdict::Holds || !walk.sized) return nullptr;
    const qint64 w = qint64(walk.width), h = qint64(walk.height);
    if (w * h > kfload::MaxPicturePixels()) return nullptr;
    const qint64 available = kfload::AvailableMemoryBytes();
    if (available >= 0 && kfload::WorkingBytes(w, h, fif) > available) return nullptr;
    return decodeInProcess(which);
}

// The peaks of one load in a fresh process (this program started again
// with --measure): its own resident memory above what it held before the
// load, the largest of its decoder processes, a decoder kept waiting, and
// the bytes of the picture when its pages were mapped from the decoder's
// block (counted in both processes' peaks). Earlier work of a process
// would hide a load's peak behind memory it held already.
struct SPeaks {
    double programMB = -1, decoderMB = -1, idleDecoderMB = -1, sharedMB = 0;
};
SPeaks measure(const char* how, int which) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--measure"), QString::fromLatin1(how), QString::number(which), fileOf(which)});
    SPeaks peaks;
    if (!child.waitForFinished(600000)) {
        child.kill();
        child.waitForFinished();
        return peaks;
    }
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (words.size() == 5 && words[0] == "peaks") {
        peaks.programMB = words[1].toDouble() / 1024.0;
        peaks.decoderMB = words[2].toDouble() / 1024.0;
        peaks.idleDecoderMB = words[3].toDouble() / 1024.0;
        peaks.sharedMB = words[4].toDouble() / 1024.0;
    }
    return peaks;
}

// Reads one byte of every page of the picture, as the caller's first pass
// over it would: a way that left pages to be made on first touch pays for
// them here, inside the measured time.
void touchPages(FIBITMAP* bmp) {
    const BYTE* bits = FreeImage_GetBits(bmp);
    const size_t bytes = size_t(FreeImage_GetPitch(bmp)) * FreeImage_GetHeight(bmp);
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; i += 4096) sum += bits[i];
    benchmark::DoNotOptimize(sum);
}

int rounds() {
    if (smoke()) return 1;
    const char* set = std::getenv("KF_BENCH_ROUNDS");
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : 11;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One row of the closing table.
struct SRow {
    const char* name;
    double inProcessMs, decoderMs, inProcessMB, togetherMB;
};
std::vector<SRow> g_rows;

// One load one way, timed (ms); negative when the photo did not load.
// Then a pause, as between a user's loads, outside the time: the decoder
// for the next load, started as this one's session began, has its
// libraries loaded before the next load, whichever way it goes.
double timedLoad(int which, bool decoderProcess) {
    const auto start = std::chrono::steady_clock::now();
    FIBITMAP* bmp = decoderProcess ? kfload::LoadImageToFiBitmap(fileOf(which)) : loadInProcess(which);
    if (bmp) touchPages(bmp);
    const auto end = std::chrono::steady_clock::now();
    if (!bmp) return -1;
    FreeImage_Unload(bmp);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_DecodePath(benchmark::State& state) {
    if (!g_folder) prepare();
    const int which = int(state.range(0));
    kfload::KeepDecoderReady();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // One load each way first, untimed: the libraries' first use.
    if (timedLoad(which, false) < 0 || timedLoad(which, true) < 0) {
        state.SkipWithError("the photo did not load");
        return;
    }
    std::vector<double> inProcess, decoder;
    int round = 0;
    for (auto _ : state) {
        double total = 0;
        for (const bool way : {round % 2 == 1, round % 2 == 0}) {
            const double ms = timedLoad(which, way);
            if (ms < 0) {
                state.SkipWithError("the photo did not load");
                return;
            }
            (way ? decoder : inProcess).push_back(ms);
            total += ms;
        }
        state.SetIterationTime(total / 1000.0);
        ++round;
    }
    const SPeaks former = measure("in-process", which);
    const SPeaks now = measure("decoder", which);
    SRow row{kNames[which], median(inProcess), median(decoder), former.programMB,
             now.programMB + now.decoderMB - now.sharedMB};
    state.counters["in_process_ms"] = row.inProcessMs;
    state.counters["decoder_ms"] = row.decoderMs;
    state.counters["ratio"] = row.decoderMs / std::max(1e-9, row.inProcessMs);
    state.counters["in_process_MB"] = row.inProcessMB;
    state.counters["together_MB"] = row.togetherMB;
    state.counters["idle_decoder_MB"] = now.idleDecoderMB;
    state.SetLabel(kNames[which]);
    g_rows.push_back(row);
}

void printTable() {
    if (g_rows.empty()) return;
    std::printf("\n%-18s %14s %11s %7s %15s %22s\n", "photo", "in-process ms", "decoder ms", "ratio", "in-process MB",
                "program + decoder MB");
    for (const SRow& r : g_rows)
        std::printf("%-18s %14.0f %11.0f %7.3f %15.0f %22.0f\n", r.name, r.inProcessMs, r.decoderMs,
                    r.decoderMs / std::max(1e-9, r.inProcessMs), r.inProcessMB, r.togetherMB);
    std::printf("(medians of %d loads each way in turn; peaks of one load in a fresh process)\n", rounds());
    std::fflush(stdout);
}

// A whole load into a series through the decoder process (the decode, the
// 16-bit working picture, its preview and weight maps): the program's peak
// per pixel is what kfload::WorkingBytes counts for a picture.
void BM_SeriesLoad(benchmark::State& state) {
    if (!g_folder) prepare();
    const int which = int(state.range(0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CExposureSeries series;
        VecSExp one(1);
        one[0].path = fileOf(which);
        if (series.LoadImages(one) != 1) {
            state.SkipWithError("the photo did not load");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const SPeaks peaks = measure("series", which);
    kfload::SHeaderInfo info;
    kfload::InspectImageFile(fileOf(which), &info);
    state.counters["program_MB"] = peaks.programMB;
    state.counters["decoder_MB"] = peaks.decoderMB;
    state.counters["program_bytes_per_pixel"] =
        peaks.programMB * 1048576.0 / double(std::max<qint64>(1, info.width * info.height));
    state.SetLabel(kNames[which]);
}

// The --measure run: one load, then its peaks (KiB) on the last line.
int measureOnce(int argc, char** argv) {
    if (argc != 5) return 2;
    const QString how = QString::fromLatin1(argv[2]);
    const int which = std::atoi(argv[3]);
    const QString file = QString::fromLocal8Bit(argv[4]);
    if (which == kDng) g_files.dng = file;
    else if (which == kJpeg) g_files.jpeg = file;
    else if (which == kPng) g_files.png = file;
    else if (which == kTiff) g_files.tiff = file;
    else if (which == kPpm) g_files.ppm = file;
    else if (which == kSgi) g_files.sgi = file;
    else g_files.smallPng = file;
    kfload::KeepDecoderReady();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long idle = childrenKiB();
    const long before = statusKiB("VmRSS:");
    long shared = 0;
    if (how == QLatin1String("series")) {
        CExposureSeries series;
        VecSExp one(1);
        one[0].path = file;
        if (series.LoadImages(one) != 1) return 1;
    } else {
        FIBITMAP* bmp = how == QLatin1String("decoder") ? kfload::LoadImageToFiBitmap(file) : loadInProcess(which);
        if (!bmp) return 1;
        // A picture on the decoder's pages is counted in both peaks.
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (how == QLatin1String("decoder") && maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/memfd:kf "))
            shared = long(size_t(FreeImage_GetPitch(bmp)) * FreeImage_GetHeight(bmp) / 1024);
        FreeImage_Unload(bmp);
    }
    // The decoder ends on its own after its delivery: reaped here, so that
    // its peak is counted.
    for (int i = 0; how != QLatin1String("in-process") && i < 400 && ::waitpid(-1, nullptr, WNOHANG) <= 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    rusage children {};
    ::getrusage(RUSAGE_CHILDREN, &children);
    std::printf("peaks %ld %ld %ld %ld\n", statusKiB("VmHWM:") - before, long(children.ru_maxrss), idle, shared);
    std::fflush(stdout);
    return 0;
}

void files(benchmark::internal::Benchmark* b) {
    for (int i = kJpeg; i <= kSmallPng; ++i) b->Arg(i);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(rounds());
}

}  // namespace

BENCHMARK(BM_DecodePath)->Apply(files);
BENCHMARK(BM_SeriesLoad)->Arg(kJpeg)->Arg(kTiff)->Arg(kDng)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.01);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--measure") == 0)
        return bench::runBenchmarks(1, argv, [argc, argv] { std::_Exit(measureOnce(argc, argv)); });
    return bench::runBenchmarks(argc, argv, {}, [] {
        printTable();
        delete g_folder;
    });
}
