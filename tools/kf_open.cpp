// kf_open: opens image files through the program's own loader, one after
// the other, for the damaged-file runs of scripts/fuzz_decode.py.
//
//   kf_open [--decoder <kf_decode>] [--start-each] < paths
//
// Reads one path a line on standard input and answers each with one line of
// JSON on standard output, in the order given:
//   {"file", "outcome": "opened" | "refused" | "too-small" | "given-up",
//    "stage": "check" | "decode" (where it was refused),
//    "state", "damage", "message" (a refusal, as the program reports it),
//    "format", "width", "height", "type", "bpp" (an opened picture),
//    "hash" (of the decoded bitmap's bytes), "thumb" (16 x 16 block means,
//    RGBA, 8 bits, hex, top row first), "ms", "peak_kb" (this process's
//    peak resident memory during the file), "child_peak_kb" (the largest
//    decoder process so far, when this file raised it)}
//
// Each file goes the program's way: the header check of the open dialog's
// files (CImageLoader in check mode), then the decode (CImageLoader in
// decode mode, which calls kfload::LoadImageToFiBitmap), then the smallest
// size a series takes. The core starts as in the program, in its CPU mode.
// Whatever the libraries and the log print goes to standard error, before
// each file a line "kf_open: <path>", so a crash's report there names the
// file; standard output carries the answers alone. With --start-each every
// file's decoder is started as a program, not forked by the fork server (to
// compare the two).
#include <FreeImage.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QThread>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "core/image_library_log.h"
#include "core/mp_core.h"
#include "core/mp_settings.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/photo_reader.h"
#include "operators/families.h"
#include "platform/file_names.h"

namespace {

const char* headerName(kfload::EHeader s) {
    switch (s) {
        case kfload::EHeader::Ok: return "Ok";
        case kfload::EHeader::NotAFile: return "NotAFile";
        case kfload::EHeader::NotAnImage: return "NotAnImage";
        case kfload::EHeader::TooLarge: return "TooLarge";
        case kfload::EHeader::NotEnoughMemory: return "NotEnoughMemory";
        case kfload::EHeader::Damaged: return "Damaged";
        case kfload::EHeader::Changed: return "Changed";
        case kfload::EHeader::NoDecoder: return "NoDecoder";
    }
    return "?";
}

const char* damageName(kfload::EDamage d) {
    switch (d) {
        case kfload::EDamage::None: return "None";
        case kfload::EDamage::TooFewBytes: return "TooFewBytes";
        case kfload::EDamage::EndsEarly: return "EndsEarly";
        case kfload::EDamage::Undecodable: return "Undecodable";
    }
    return "?";
}

const char* typeName(FREE_IMAGE_TYPE t) {
    switch (t) {
        case FIT_BITMAP: return "BITMAP";
        case FIT_UINT16: return "UINT16";
        case FIT_INT16: return "INT16";
        case FIT_UINT32: return "UINT32";
        case FIT_INT32: return "INT32";
        case FIT_FLOAT: return "FLOAT";
        case FIT_DOUBLE: return "DOUBLE";
        case FIT_COMPLEX: return "COMPLEX";
        case FIT_RGB16: return "RGB16";
        case FIT_RGBA16: return "RGBA16";
        case FIT_RGBF: return "RGBF";
        case FIT_RGBAF: return "RGBAF";
        default: return "UNKNOWN";
    }
}

// Peak resident memory of this process since the last reset, in kB. The
// kernel resets the mark on "5" written to clear_refs; where it cannot, the
// figure is the process's peak so far.
void resetPeak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    const ssize_t n = ::write(fd, "5", 1);
    (void)n;
    ::close(fd);
}

long long peakKb() {
    std::FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return -1;
    char line[256];
    long long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atoll(line + 6);
    std::fclose(f);
    return kb;
}

long long childrenPeakKb() {
    rusage u{};
    return getrusage(RUSAGE_CHILDREN, &u) == 0 ? (long long)u.ru_maxrss : -1;
}

// The bitmap's own bytes (type, size, the palette's colours, the meaningful
// bytes of each row), so that two decodes of the same picture hash alike. A
// palette entry's fourth byte is no part of the picture (every reader leaves
// it aside) and stays out.
QString bitmapHash(FIBITMAP* b) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    const unsigned w = FreeImage_GetWidth(b), ht = FreeImage_GetHeight(b), bpp = FreeImage_GetBPP(b);
    const unsigned head[4] = {unsigned(FreeImage_GetImageType(b)), w, ht, bpp};
    h.addData(QByteArrayView(reinterpret_cast<const char*>(head), sizeof head));
    if (const RGBQUAD* pal = FreeImage_GetPalette(b))
        for (unsigned i = 0; i < FreeImage_GetColorsUsed(b); ++i) {
            const char rgb[3] = {char(pal[i].rgbRed), char(pal[i].rgbGreen), char(pal[i].rgbBlue)};
            h.addData(QByteArrayView(rgb, 3));
        }
    const qsizetype rowBytes = (qsizetype(w) * bpp + 7) / 8;
    for (unsigned y = 0; y < ht; ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(FreeImage_GetScanLine(b, int(y))), rowBytes));
    return QString::fromLatin1(h.result().toHex().left(16));
}

// 16 x 16 block means of the picture as RGBA in [0, 1] (float pictures
// clamped), 8 bits a sample, top row first: what scripts/fuzz_decode.py
// compares with the other readers' pixels.
QString thumbnail(FIBITMAP* b) {
    FIBITMAP* f = FreeImage_ConvertToRGBAF(b);
    if (!f) return QString();
    const int w = int(FreeImage_GetWidth(f)), h = int(FreeImage_GetHeight(f));
    constexpr int kGrid = 16;
    std::vector<double> sum(kGrid * kGrid * 4, 0.0);
    std::vector<long long> count(kGrid * kGrid, 0);
    for (int y = 0; y < h; ++y) {
        // FreeImage's rows run bottom-up.
        const auto* row = reinterpret_cast<const FIRGBAF*>(FreeImage_GetScanLine(f, h - 1 - y));
        const int gy = int((long long)y * kGrid / h);
        for (int x = 0; x < w; ++x) {
            const int gx = int((long long)x * kGrid / w), cell = gy * kGrid + gx;
            const float v[4] = {row[x].red, row[x].green, row[x].blue, row[x].alpha};
            for (int c = 0; c < 4; ++c) sum[size_t(cell) * 4 + size_t(c)] += std::isfinite(v[c]) ? std::clamp(v[c], 0.0f, 1.0f) : 0.0f;
            ++count[size_t(cell)];
        }
    }
    FreeImage_Unload(f);
    QByteArray bytes(kGrid * kGrid * 4, '\0');
    for (int cell = 0; cell < kGrid * kGrid; ++cell)
        for (int c = 0; c < 4; ++c) {
            const double mean = count[size_t(cell)] ? sum[size_t(cell) * 4 + size_t(c)] / double(count[size_t(cell)]) : 0.0;
            bytes[cell * 4 + c] = char(std::lround(mean * 255.0));
        }
    return QString::fromLatin1(bytes.toHex());
}

void refusal(QJsonObject& out, const char* stage, const QString& path, const CImageLoader::Result& r) {
    out["outcome"] = r.abandoned ? "given-up" : "refused";
    out["stage"] = stage;
    out["state"] = headerName(r.state);
    out["damage"] = damageName(r.header.damage);
    out["message"] = kfload::RefusalMessage(path, r.state, r.header);
    if (r.header.type != FIF_UNKNOWN) out["format"] = FreeImage_GetFormatFromFIF(r.header.type);
    out["width"] = double(r.header.width);
    out["height"] = double(r.header.height);
}

QJsonObject openFile(const QString& path) {
    QJsonObject out;
    out["file"] = path;
    CImageLoader check;
    check.AddFile(path, false);
    check.Load();
    const CImageLoader::Result& checked = check.GetResult(0);
    if (!checked.ok) {
        refusal(out, "check", path, checked);
        return out;
    }
    CImageLoader decode;
    decode.AddFile(path, true);
    decode.Load();
    const CImageLoader::Result& decoded = decode.GetResult(0);
    FIBITMAP* bmp = decode.TakeBitmap(0);
    if (!bmp) {
        refusal(out, "decode", path, decoded);
        return out;
    }
    const unsigned w = FreeImage_GetWidth(bmp), h = FreeImage_GetHeight(bmp);
    out["format"] = FreeImage_GetFormatFromFIF(decoded.type);
    out["width"] = double(w);
    out["height"] = double(h);
    out["type"] = typeName(FreeImage_GetImageType(bmp));
    out["bpp"] = double(FreeImage_GetBPP(bmp));
    out["hash"] = bitmapHash(bmp);
    out["thumb"] = thumbnail(bmp);
    if (CExposureSeries::LargeEnough(w, h)) {
        out["outcome"] = "opened";
    } else {
        out["outcome"] = "too-small";
        out["message"] = CExposureSeries::TooSmallRefusal(path);
    }
    FreeImage_Unload(bmp);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // The answers get a descriptor of their own; the log, which writes to
    // standard output, and everything else go to standard error.
    const int answers = ::dup(STDOUT_FILENO);
    if (answers < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 2;
    std::FILE* reply = ::fdopen(answers, "w");
    if (!reply) return 2;

    QCoreApplication app(argc, argv);
    QString decoder = QStringLiteral(KF_DECODE_PROGRAM);
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--decoder") && i + 1 < args.size()) {
            decoder = args[++i];
        } else if (args[i] == QLatin1String("--start-each")) {
            kfload::SetDecoderForkServer(false);
        } else {
            std::fprintf(stderr, "usage: kf_open [--decoder <kf_decode>] [--start-each] < paths\n");
            return 2;
        }
    }
    kfload::SetDecodeProgram(decoder);

    // The program's start, as far as loading depends on it: the operator
    // families, the core, the CPU mode with its largest picture, and the
    // image libraries' messages routed to the log.
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", QThread::idealThreadCount());
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    kf::core::RouteTiffMessagesToLog();

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        const QString path = kf::platform::decodeFileName(QByteArray::fromStdString(line));
        std::fprintf(stderr, "kf_open: %s\n", line.c_str());
        std::fflush(stderr);
        resetPeak();
        const long long childrenBefore = childrenPeakKb();
        QElapsedTimer clock;
        clock.start();
        QJsonObject out = openFile(path);
        out["ms"] = double(clock.elapsed());
        out["peak_kb"] = double(peakKb());
        const long long children = childrenPeakKb();
        if (children > childrenBefore) out["child_peak_kb"] = double(children);
        const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Compact);
        std::fwrite(text.constData(), 1, size_t(text.size()), reply);
        std::fputc('\n', reply);
        std::fflush(reply);
    }
    MP_UI_Exit();
    return 0;
}
