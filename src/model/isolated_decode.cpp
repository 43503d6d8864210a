/*
 * Reads picture sizes and pixels by running a separate decoder program once per request, so a
 * crash or endless loop there costs one picture and not this process. A request becomes a command
 * line with a mode word (header, check or pixels), the format number and encoded file names. The
 * child answers through its exit code and, for header and pixels, through a temporary file that is
 * checked before its contents are used. The program path is the state the calls share, under a
 * lock. Calls block the calling thread until the child ends, the time bound passes or the user
 * stops.
 */
#include "model/isolated_decode.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/mp_settings.h"
#include "model/image_header.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace kfload {

namespace {

// Guards g_program, which a loader thread may read while another thread sets it.
QMutex g_programLock;
QString g_program;

// The bytes are taken as unsigned, so values from 0x80 up are not sign-extended; 01 02 00 00 gives
// 1 + 2 * 256 = 513 on any host byte order.
quint32 le32IsolatedDecode(const char* p) {
    const auto* b = reinterpret_cast<const uchar*>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// The memory kf_decode may use: what a picture of the largest allowed size
// takes there (16 bytes a pixel is FreeImage's widest pixel type) and the
// program's own footprint, but never more than the machine can give now. A
// decoder that asks for more gets no memory and fails; the file then counts
// as no image rather than filling the machine.
constexpr qint64 kChildBaseBytes = qint64(384) << 20;
constexpr qint64 kChildBytesPerPixel = 16;

// For 100 million pixels this is 402,653,184 + 1,600,000,000 bytes, cut to the base plus the
// available memory if that is less. An available amount of 0 or below sets no cap, and a pixel
// count of 0 leaves just the base.
qint64 childMemoryLimit(qint64 maxPixels) {
    qint64 limit = kChildBaseBytes + std::max<qint64>(0, maxPixels) * kChildBytesPerPixel;
    const qint64 available = AvailableMemoryBytes();
    if (available > 0) limit = std::min(limit, kChildBaseBytes + available);
    return limit;
}

// Runs kf_decode with the arguments under the memory limit; the exit code,
// or -1 when it could not start, crashed, ran out of time or was stopped.
int runChild(const QStringList& arguments, int boundMs, qint64 memoryLimit) {
    const QString program = DecodeProgram();
    const QFileInfo info(program);
    // A relative path is refused, since it would depend on the working directory.
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable()) {
        std::printf("kfload: %s not found - the file is not decoded\n", qPrintable(program));
        return -1;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The limit goes into a copy of the environment, so this process's own variables stay as they
    // are.
    environment.insert(QStringLiteral("KF_DECODE_MEMORY_LIMIT"), QString::number(memoryLimit));
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(info.absoluteFilePath(), arguments, QIODevice::ReadOnly);
    // Starting gets at least a second even under a smaller bound, but the clock already runs, so a
    // slow start uses up the decode's time.
    if (!child.waitForStarted(std::max(1000, boundMs))) return -1;
    // Waits in short steps so that the user's stop ends the wait at once.
    while (!child.waitForFinished(20)) {
        // waitForFinished also returns false for a process that has already ended; without this
        // check the loop would run on to the time bound.
        if (child.state() == QProcess::NotRunning) break;
        if (MP_UI_GetAbort() != 0 || clock.elapsed() > boundMs) {
            // The short wait after the kill lets the child be reaped, so a stop can take up to two
            // seconds more to return.
            child.kill();
            child.waitForFinished(2000);
            return -1;
        }
    }
    // After a crash the exit code means nothing, so it must not reach resultOf.
    if (child.exitStatus() != QProcess::NormalExit) return -1;
    return child.exitCode();
}

// A file name as the decoder takes it: the bytes percent-encoded, so that a
// name that is no UTF-8 (an old Latin-1 name) reaches it unchanged.
QString fileArgument(const QString& path) {
    // The slash stays readable and a percent sign is itself encoded, so decoding is unambiguous:
    // the Latin-1 byte E4 travels as %E4.
    return QString::fromLatin1(kf::platform::encodeFileName(path).toPercentEncoding("/"));
}

// The -1 of runChild lands in the default, so a timeout, a stop and a crash all read as Failed.
EChildResult resultOf(int code) {
    switch (code) {
        case 0: return EChildResult::Ok;
        case 2: return EChildResult::NotAnImage;
        case 3: return EChildResult::TooLarge;
        case 6: return EChildResult::EndsEarly;
        default: return EChildResult::Failed;
    }
}

}  // namespace

// Formats not listed give false, FIF_UNKNOWN included.
bool DecodedInOwnProcess(FREE_IMAGE_FORMAT type) {
    switch (type) {
        case FIF_BMP: case FIF_ICO: case FIF_JNG: case FIF_KOALA: case FIF_IFF: case FIF_MNG:
        case FIF_PBM: case FIF_PBMRAW: case FIF_PCD: case FIF_PCX: case FIF_PGM: case FIF_PGMRAW:
        case FIF_PPM: case FIF_PPMRAW: case FIF_RAS: case FIF_TARGA: case FIF_WBMP: case FIF_PSD:
        case FIF_CUT: case FIF_XBM: case FIF_XPM: case FIF_DDS: case FIF_GIF: case FIF_HDR:
        case FIF_SGI: case FIF_PFM: case FIF_PICT:
            return true;
        default:
            return false;
    }
}

QString DecodeProgram() {
    QMutexLocker lock(&g_programLock);
    if (!g_program.isEmpty()) return g_program;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("kf_decode"));
}

void SetDecodeProgram(const QString& absolutePath) {
    QMutexLocker lock(&g_programLock);
    // Takes effect from the next child started; an empty path brings back the default beside the
    // application.
    g_program = absolutePath;
}

EChildResult ReadSizeInOwnProcess(const QString& path, FREE_IMAGE_FORMAT type, qint64* width, qint64* height,
                                  int boundMs) {
    QTemporaryFile out(QDir::tempPath() + QStringLiteral("/kf_decode_XXXXXX"));
    if (!out.open()) return EChildResult::Failed;
    // Closing keeps the file on disk under its unique name for the child to write; it is removed
    // when `out` goes out of scope, on early returns too.
    out.close();
    const QStringList arguments = {QStringLiteral("header"), QString::number(int(type)), fileArgument(path),
                                   fileArgument(out.fileName())};
    // No pixels are decoded here, so the child gets the base memory alone.
    const EChildResult r = resultOf(runChild(arguments, boundMs, childMemoryLimit(0)));
    if (r != EChildResult::Ok) return r;
    QFile f;
    if (kf::platform::openRegularFile(out.fileName(), std::numeric_limits<int64_t>::max(), &f) !=
        kf::platform::FileRead::Ok)
        return EChildResult::Failed;
    const QByteArray b = f.read(12);
    // Four tag bytes, then width and height as 32-bit values. The outputs are written only once
    // this holds.
    if (b.size() != 12 || !b.startsWith("KFH1")) return EChildResult::Failed;
    *width = le32IsolatedDecode(b.constData() + 4);
    *height = le32IsolatedDecode(b.constData() + 8);
    return EChildResult::Ok;
}

FIBITMAP* DecodeInOwnProcess(const QString& path, FREE_IMAGE_FORMAT type, qint64 maxPixels, int boundMs,
                             bool pixels, EChildResult* result) {
    EChildResult local = EChildResult::Failed;
    EChildResult& r = result ? *result : local;
    const QString limit = QString::number(std::max<qint64>(0, maxPixels));
    if (!pixels) {
        const QStringList arguments = {QStringLiteral("check"), QString::number(int(type)), fileArgument(path), limit};
        r = resultOf(runChild(arguments, boundMs, childMemoryLimit(maxPixels)));
        // A passed check yields a 1 x 1 placeholder that the caller must unload; it says nothing
        // of the picture's size.
        return r == EChildResult::Ok ? FreeImage_Allocate(1, 1, 24) : nullptr;
    }
    QTemporaryFile out(QDir::tempPath() + QStringLiteral("/kf_decode_XXXXXX"));
    if (!out.open()) return nullptr;
    out.close();
    const QStringList arguments = {QStringLiteral("pixels"), QString::number(int(type)), fileArgument(path),
                                   fileArgument(out.fileName()), limit};
    r = resultOf(runChild(arguments, boundMs, childMemoryLimit(maxPixels)));
    if (r != EChildResult::Ok) return nullptr;
    // The child's success is not yet ours: each return below reports Failed until the last row is
    // in.
    r = EChildResult::Failed;
    QFile f;
    if (kf::platform::openRegularFile(out.fileName(), std::numeric_limits<int64_t>::max(), &f) !=
        kf::platform::FileRead::Ok)
        return nullptr;
    // Fixed 40-byte head, then the palette at 4 bytes an entry, then the rows at `pitch` bytes
    // each.
    const QByteArray head = f.read(40);
    if (head.size() != 40 || !head.startsWith("KFD1")) return nullptr;
    const char* h = head.constData();
    const quint32 imageType = le32IsolatedDecode(h + 4), bpp = le32IsolatedDecode(h + 8), w = le32IsolatedDecode(h + 12), ht = le32IsolatedDecode(h + 16);
    const quint32 pitch = le32IsolatedDecode(h + 20), colours = le32IsolatedDecode(h + 36);
    // What comes back is checked like any outside input.
    if (w == 0 || ht == 0 || qint64(w) * ht > maxPixels || bpp == 0 || bpp > 128 || colours > 256 ||
        imageType > FIT_RGBAF)
        return nullptr;
    // The size must match exactly, before a bitmap is allocated: 10 x 4 pixels at 8 bits with 256
    // colours and pitch 12 need 40 + 1024 + 48 = 1112 bytes.
    if (qint64(pitch) < (qint64(w) * bpp + 7) / 8 || f.size() != 40 + qint64(colours) * 4 + qint64(pitch) * ht)
        return nullptr;
    FIBITMAP* bmp = FreeImage_AllocateT(FREE_IMAGE_TYPE(imageType), int(w), int(ht), int(bpp), le32IsolatedDecode(h + 24),
                                        le32IsolatedDecode(h + 28), le32IsolatedDecode(h + 32));
    if (!bmp) return nullptr;
    // Rows are read straight into the scan lines, so a pitch differing from the bitmap's own would
    // write past a row or shift the picture.
    if (FreeImage_GetPitch(bmp) != pitch || FreeImage_GetBPP(bmp) != bpp) {
        FreeImage_Unload(bmp);
        return nullptr;
    }
    bool ok = true;
    if (colours > 0) {
        RGBQUAD* palette = FreeImage_GetPalette(bmp);
        // A palette the bitmap has no room for is skipped, not left unread, so that the file
        // position stands at the first row.
        if (!palette || FreeImage_GetColorsUsed(bmp) < colours)
            ok = f.skip(qint64(colours) * 4) == qint64(colours) * 4;
        else
            ok = f.read(reinterpret_cast<char*>(palette), qint64(colours) * 4) == qint64(colours) * 4;
    }
    for (quint32 y = 0; ok && y < ht; ++y)
        ok = f.read(reinterpret_cast<char*>(FreeImage_GetScanLine(bmp, int(y))), pitch) == qint64(pitch);
    if (!ok) {
        FreeImage_Unload(bmp);
        return nullptr;
    }
    r = EChildResult::Ok;
    return bmp;
}

}  // namespace kfload
