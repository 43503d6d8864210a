#include "files/image_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <vector>

#include "core/freeimage_convert.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"
#include "core/split_preview.h"
#include "files/crop_caption.h"
#include "files/crop_data.h"
#include "files/float_primaries.h"
#include "files/metadata_carry.h"
#include "model/metadata.h"
#include "pipeline/run_lock.h"
#include "platform/safe_file.h"

namespace kf::files {

namespace {

constexpr int kInfo = 0;
constexpr int kError = 2;

QString TImageWriter(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

const char* const kNoMemory = QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar.");

void reportNoMemory() { kf::core::message(kWriteStep, TImageWriter(kNoMemory), kError, 1.0f); }

void reportFileError(const QString& path) {
    kf::core::message(kWriteStep,
                      TImageWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "Dateifehler:")) + QLatin1Char(' ') + path +
                          QLatin1Char(' ') + TImageWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "konnte nicht erstellt werden")),
                      kError, -1.0f);
}

void reportSuccess() {
    kf::core::message(kWriteStep, TImageWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "Speichern erfolgreich")), kInfo, 1.0f);
}

// A path whose ending names no format this writer knows: nothing is written,
// and the caller is told so instead of finding no file later.
void reportUnknownEnding(const QString& path) {
    kf::core::message(kWriteStep,
                      TImageWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "Unbekanntes Dateiformat:")) + QLatin1Char(' ') + path,
                      kError, 1.0f);
}

// The shared scratch buffer belongs to the calculation that runs on the GUI
// thread; worker threads (batch output) never free it, and neither does the
// GUI thread while another thread's run holds it.
void freeScratchBufferIfOwned() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    kfpipeline::CRunGuard guard(kfpipeline::CRunGuard::TryOnly);
    if (!guard.owns()) return;
    MP_UI_FreeBuffer();
}

struct SEndingInfo {
    FREE_IMAGE_FORMAT fif;
    FREE_IMAGE_TYPE type;
    int bpp;
    const char* message;
};

SEndingInfo infoFor(EImageEnding e) {
    switch (e) {
        case EImageEnding::eTif8:
            return {FIF_TIFF, FIT_BITMAP, 24, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .tif gespeichert.")};
        case EImageEnding::ePn8:
            return {FIF_PNG, FIT_BITMAP, 24, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .png gespeichert.")};
        case EImageEnding::eJpg:
            return {FIF_JPEG, FIT_BITMAP, 24, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .jpg gespeichert.")};
        case EImageEnding::eTiff16:
            return {FIF_TIFF, FIT_RGB16, 48, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .tiff gespeichert.")};
        case EImageEnding::ePng16:
            return {FIF_PNG, FIT_RGB16, 48, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .png gespeichert.")};
        case EImageEnding::eJp2:
            return {FIF_JP2, FIT_RGB16, 48, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .jp2 gespeichert.")};
        case EImageEnding::ePpm:
            return {FIF_PPMRAW, FIT_RGB16, 48, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .ppm gespeichert.")};
        case EImageEnding::eHdr:
            return {FIF_HDR, FIT_RGBF, 96, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als HDR .hdr gespeichert.")};
        case EImageEnding::eExr:
            return {FIF_EXR, FIT_RGBF, 96, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als OpenEXR .exr gespeichert.")};
        case EImageEnding::eTif32:
            return {FIF_TIFF, FIT_RGBF, 96, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .tif32 gespeichert.")};
        case EImageEnding::ePfm:
            return {FIF_PFM, FIT_RGBF, 96, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .pfm gespeichert.")};
        case EImageEnding::eUnknown: break;
    }
    return {FIF_UNKNOWN, FIT_UNKNOWN, 0, ""};
}

bool isFloatEnding(EImageEnding e) {
    return e == EImageEnding::eHdr || e == EImageEnding::eExr || e == EImageEnding::eTif32 || e == EImageEnding::ePfm;
}

// Formats that carry the master's metadata (the others never open it).
bool takesMetadata(EImageEnding e) {
    return e != EImageEnding::ePpm && e != EImageEnding::ePfm && e != EImageEnding::eExr && e != EImageEnding::eHdr;
}

bool takesThumbnail(EImageEnding e) {
    return e == EImageEnding::eTif8 || e == EImageEnding::eJpg || e == EImageEnding::eTiff16;
}

struct BitmapDeleter {
    void operator()(FIBITMAP* b) const {
        if (b) FreeImage_Unload(b);
    }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The master's metadata the output takes: those its load read, else (a
// file no load read) the decoder's reading of the file now: a regular file
// only, looked at by the name's bytes (a photo whose name is no UTF-8, an
// old Latin-1 name, is no file to Qt's file classes, and its output would
// silently lose every metadata block). Null without a master.
kfmeta::PhotoMetadata masterMetadataOf(const kfmeta::PhotoMetadata& given, const QString& path) {
    if (given) return given;
    if (path.isEmpty() || kf::platform::checkRegularFile(path, INT64_MAX) != kf::platform::FileRead::Ok) return nullptr;
    kf::log::verbose("Metadata of %s read for the output: no load of it named them\n", qPrintable(path));
    return kfmeta::ReadPhotoMetadata(path);
}

// The output's resolution: the given one (the series master exposure's),
// else the master's own, else 300 dpi.
double outputDpi(int masterDpi, const kfmeta::SPhotoMetadata* master) {
    if (masterDpi > 0) return double(masterDpi);
    if (master) return double(kfmeta::MetadataOf(master).resolutionDpi);
    return 300.0;
}

void setBitmapDpi(FIBITMAP* bitmap, double dpi) {
    const auto dpm = unsigned(std::lround(dpi / 0.0254));
    FreeImage_SetDotsPerMeterX(bitmap, dpm);
    FreeImage_SetDotsPerMeterY(bitmap, dpm);
}

// The user is told which metadata blocks the file lacks: the picture was
// written, but without them.
void reportLeftOut(const QString& path, const QStringList& blocks) {
    if (blocks.isEmpty()) return;
    kf::core::message(kWriteStep,
                      path + QLatin1Char(' ') +
                          TImageWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "gespeichert, ohne diese Metadaten:")) +
                          QLatin1Char(' ') + blocks.join(QStringLiteral(", ")),
                      1, -1.0f);
}

// PFM keeps its rows bottom to top, little-endian here (scale -1). The
// library's own PFM writer stores the top row first, which every other
// reader shows upside down, so the file is written here. The bitmap's scan
// line 0 is the picture's bottom row: the rows go out in scan-line order.
bool writePfm(FIBITMAP* bitmap, QByteArray* out) {
    if (FreeImage_GetImageType(bitmap) != FIT_RGBF) return false;
    const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    const QByteArray header = QByteArray("PF\n") + QByteArray::number(width) + ' ' + QByteArray::number(height) +
                              QByteArray("\n-1.0\n");
    try {
        out->reserve(header.size() + qsizetype(width) * qsizetype(height) * 12);
    } catch (const std::bad_alloc&) {
        return false;
    }
    *out = header;
    std::vector<uint8_t> row(size_t(width) * 12);
    for (unsigned y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, int(y)));
        for (size_t i = 0; i < size_t(width) * 3; ++i) {
            uint32_t bits = 0;
            std::memcpy(&bits, line + i, 4);
            for (int b = 0; b < 4; ++b) row[i * 4 + size_t(b)] = uint8_t(bits >> (8 * b));
        }
        out->append(reinterpret_cast<const char*>(row.data()), qsizetype(row.size()));
    }
    return true;
}

// The primaries of the master's colour profile for the float formats that
// name primaries in their header instead of carrying a profile. A profile
// the master holds that gives no primaries (damaged, or not an RGB one) is
// left out of the file as in the other formats, and named in *leftOut so
// the user is told so alike.
// A picture whose values are in another colour than its master's names the
// primaries of its own profile.
std::optional<SPrimaries> headerPrimaries(EImageEnding e, const QString& masterPath,
                                          const kfmeta::SPhotoMetadata* master, const QByteArray& profile,
                                          QStringList* leftOut) {
    if (e != EImageEnding::eExr && e != EImageEnding::eHdr) return std::nullopt;
    if (!profile.isEmpty()) {
        QString why;
        std::optional<SPrimaries> p = PrimariesOfProfile(profile, &why);
        if (!p) {
            kf::log::write("Colour primaries of the picture's profile not told: %s\n", qPrintable(why));
            *leftOut << QStringLiteral("ICC");
        }
        return p;
    }
    if (!master) return std::nullopt;
    std::optional<SPrimaries> p = PrimariesOfSource(master->icc, masterPath);
    if (!p && (!master->icc.isEmpty() || master->profileRefused)) *leftOut << QStringLiteral("ICC");
    return p;
}

// The patch naming the primaries in the encoded header; an empty one (the
// file as encoded, with a log line) when the header is not what it expects.
SHeaderPatch primariesPatch(FREE_IMAGE_FORMAT fif, const QByteArray& encoded, const SPrimaries& primaries,
                            const QString& path) {
    QString why = QStringLiteral("no primaries in this format");
    std::optional<SHeaderPatch> patch;
    if (fif == FIF_EXR) patch = ExrChromaticitiesPatch(encoded, primaries, &why);
    if (fif == FIF_HDR) patch = HdrPrimariesPatch(encoded, primaries, &why);
    if (patch) return *patch;
    kf::log::write("Colour primaries not written into %s: %s\n", qPrintable(path), qPrintable(why));
    return {};
}

// The library encodes into memory, never to a path (its writer would
// follow a link planted at any name it is given). The bytes, with the
// master's metadata when `carry` is given or with a header naming
// `primaries`, then go through the safe writer: a fresh temporary file
// created exclusively beside the target, synced and renamed over it. A link
// in the target's place is replaced, never written through. Temporary files
// of earlier saves that were killed are removed from the folder first. The
// metadata blocks the file went out without are named in *leftOutBlocks.
bool saveAtomically(FREE_IMAGE_FORMAT fif, FIBITMAP* bitmap, const QString& path, int flags,
                    const SCarryTarget* carry = nullptr, bool replaceLink = true,
                    const std::optional<SPrimaries>& primaries = std::nullopt,
                    QStringList* leftOutBlocks = nullptr, const QStringList* headerLeftOut = nullptr) {
    const QStringList none;
    if (!headerLeftOut) headerLeftOut = &none;
    if (leftOutBlocks) leftOutBlocks->clear();
    QByteArray encoded;
    FIMEMORY* memory = nullptr;
    if (fif == FIF_PFM) {
        if (!writePfm(bitmap, &encoded)) return false;
    } else {
        memory = FreeImage_OpenMemory();
        BYTE* data = nullptr;
        DWORD size = 0;
        if (!memory || !FreeImage_SaveToMemory(fif, bitmap, memory, flags) ||
            !FreeImage_AcquireMemory(memory, &data, &size)) {
            if (memory) FreeImage_CloseMemory(memory);
            kf::log::write("Image library could not encode %s\n", qPrintable(path));
            return false;
        }
        encoded = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    const SHeaderPatch patch = primaries ? primariesPatch(fif, encoded, *primaries, path) : SHeaderPatch();
    kf::platform::removeAbandonedTemporaryFiles(QFileInfo(path).absolutePath());
    kf::platform::CSafeFileWriter writer(path);
    writer.setReplaceLink(replaceLink);
    bool ok = writer.open();
    if (ok) {
        const ByteSink sink = [&writer](const char* data, qint64 size) { return writer.write(data, size); };
        QStringList leftOut = *headerLeftOut;
        if (carry) {
            ok = WriteWithMetadata(encoded, *carry, sink, &leftOut);
        } else {
            ok = (patch.head.isEmpty() || sink(patch.head.constData(), patch.head.size())) &&
                 sink(encoded.constData() + patch.replaced, encoded.size() - patch.replaced);
            // Primaries that did not go into the header: the profile is lost.
            if (primaries && patch.head.isEmpty() && !leftOut.contains(QStringLiteral("ICC")))
                leftOut << QStringLiteral("ICC");
        }
        ok = ok && writer.commit();
        if (ok) reportLeftOut(path, leftOut);
        if (ok && leftOutBlocks) *leftOutBlocks = leftOut;
    }
    if (!ok) kf::log::write("%s\n", qPrintable(writer.errorText()));
    encoded.clear();
    if (memory) FreeImage_CloseMemory(memory);
    return ok;
}

// Runs fn(row) for rows [begin, end) on the thread pool; independent of the
// core's stop flag, so a file is never written half filled.
template <typename Fn>
void forRows(int begin, int end, Fn fn) {
    if (end <= begin) return;
    std::vector<int> rows(size_t(end - begin));
    std::iota(rows.begin(), rows.end(), begin);
    QtConcurrent::blockingMap(rows, [&fn](int& y) { fn(y); });
}

// Fills an 8- or 16-bit bitmap from the buffer (bitmap row k is buffer row
// height - 1 - k), reporting progress about twenty times.
void fillIntegerBitmap(FIBITMAP* bitmap, const uint16_t* buffer, int width, int height, bool eightBit) {
    const int every = height / 20 + 1;
    const size_t rowValues = size_t(width) * 3;
    for (int start = 0; start < height; start += every) {
        kf::core::stepProgress(kWriteStep, float(start) / float(height) * 0.5f);
        forRows(start, std::min(height, start + every), [&](int k) {
            const uint16_t* src = buffer + size_t(height - 1 - k) * rowValues;
            BYTE* line = FreeImage_GetScanLine(bitmap, k);
            if (eightBit) {
                for (int x = 0; x < width; ++x) {
                    line[x * 3 + FI_RGBA_BLUE] = BYTE(src[x * 3 + 2] >> 8);
                    line[x * 3 + FI_RGBA_GREEN] = BYTE(src[x * 3 + 1] >> 8);
                    line[x * 3 + FI_RGBA_RED] = BYTE(src[x * 3 + 0] >> 8);
                }
            } else {
                std::memcpy(line, src, rowValues * sizeof(uint16_t));
            }
        });
    }
}

template <typename TImageWriter>
TImageWriter* tryAllocate(size_t count, bool zero) {
    TImageWriter* p = new (std::nothrow) TImageWriter[count];
    if (p && zero) std::memset(p, 0, count * sizeof(TImageWriter));
    return p;
}

// Narrows the rectangle to the aspect ratio around its centre, shifts it back
// inside width x height and clamps it.
void correctAspect(float aspect, int width, int height, int& x1, int& y1, int& x2, int& y2) {
    kf::log::verbose("Initial Ratio: %f\n", double(float(x2 - x1) / float(y2 - y1)));
    const float dx = float(x2 - x1), dy = float(y2 - y1);
    const float cx = float(x1 + x2) * 0.5f, cy = float(y1 + y2) * 0.5f;
    if (std::fabs(aspect - 1.0f) < 0.001f) {
        if (dx > dy) {
            x1 = int(cx - dy * 0.5f);
            x2 = int(cx + dy * 0.5f);
        } else if (dy > dx) {
            y1 = int(cy - dx * 0.5f);
            y2 = int(cy + dx * 0.5f);
        }
    } else if (dy > 0.0f) {
        const float r = dx / dy;
        if (r > aspect) {
            x1 = int(cx - dy * 0.5f * aspect);
            x2 = int(cx + dy * 0.5f * aspect);
        } else if (r < aspect) {
            y1 = int(cy - dx * 0.5f / aspect);
            y2 = int(cy + dx * 0.5f / aspect);
        }
    }
    if (x1 < 0) {
        x2 -= x1;
        x1 = 0;
    }
    if (x2 > width) {
        x1 += width - x2;
        x2 = width;
    }
    if (y1 < 0) {
        y2 -= y1;
        y1 = 0;
    }
    if (y2 > height) {
        y1 += height - y2;
        y2 = height;
    }
    x1 = std::clamp(x1, 0, width);
    x2 = std::clamp(x2, 0, width);
    y1 = std::clamp(y1, 0, height);
    y2 = std::clamp(y2, 0, height);
    kf::log::verbose("Final Ratio: %f\n", double(float(x2 - x1) / float(y2 - y1)));
}

// The cropped (and captioned) copy of the buffer; null when the record asks
// for no crop or the memory is missing (then the whole buffer is saved).
struct SCroppedImage {
    std::unique_ptr<uint16_t[]> pixels;
    int width = 0;
    int height = 0;
};

void paintCaptionMask(const SCropData& crop, uint16_t* mask, int w, int h) {
    const double start = MP_UI_GetTimeStamp();
    int f = 1, sw = w, sh = h;
    while (sw > 32767 || sh > 32767 || double(sw) * double(sw) > 536870911.0) {
        sw /= 2;
        sh /= 2;
        f *= 2;
    }
    sw = std::max(sw, 1);
    sh = std::max(sh, 1);
    kf::log::write("QImage scaling Faktor: %d - %d,%d\n", f, sw, sh);
    QImage image(sw, sh, QImage::Format_RGB32);
    if (!image.isNull()) {
        image.fill(QColor(0, 0, 0));
        {
            QPainter p(&image);
            PaintSubTitleOnDevice(&p, crop);
        }
        forRows(0, h, [&](int y) {
            const int iy = f == 1 ? y : int(int64_t(y) * sh / h);
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(std::min(iy, sh - 1)));
            uint16_t* m = mask + size_t(y) * size_t(w) * 3;
            for (int x = 0; x < w; ++x) {
                const int ix = f == 1 ? x : int(int64_t(x) * sw / w);
                if ((line[std::min(ix, sw - 1)] & 0xFFFFFFu) != 0) m[x * 3] = m[x * 3 + 1] = m[x * 3 + 2] = 65535;
            }
        });
    }
    kf::log::write("CropData.strText=%s\n", crop.strText.toUtf8().constData());
    kf::log::write("%d ms - Paint subtitle to QImage\n", int(MP_UI_GetElapsedMs(start)));
}

SCroppedImage cropAndCaption(const SCropData& crop, const uint16_t* buffer, int W, int H) {
    SCroppedImage out;
    const SPixelRect rc = OutputCropRect(crop, W, H);
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0) return out;
    const bool drawCaption = !crop.strText.isEmpty();

    const size_t cropValues = size_t(w) * size_t(h) * 3;
    std::unique_ptr<uint16_t[]> pixels(tryAllocate<uint16_t>(cropValues, drawCaption));
    // The effects of a caption change a full copy of the image; without one
    // the input is read as it is.
    std::unique_ptr<uint16_t[]> copy;
    if (pixels && drawCaption) {
        copy.reset(tryAllocate<uint16_t>(size_t(W) * size_t(H) * 3, false));
        if (copy) std::memcpy(copy.get(), buffer, size_t(W) * size_t(H) * 3 * sizeof(uint16_t));
    }
    if (!pixels || (drawCaption && !copy)) {
        kf::core::message(kWriteStep,
                          TImageWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.")),
                          kInfo, -1.0f);
        return out;
    }
    uint16_t* mask = pixels.get();
    if (drawCaption) paintCaptionMask(crop, mask, w, h);
    kf::log::write("Crop Dimension: %d,%d to %d,%d\n", W, H, w, h);

    const uint16_t* source = buffer;
    if (drawCaption) {
        double t = MP_UI_GetTimeStamp();
        int left = rc.x2, right = rc.x1, top = rc.y2, bottom = rc.y1;
        for (int j = 0; j < h; ++j) {
            const uint16_t* m = mask + size_t(j) * size_t(w) * 3;
            for (int i = 0; i < w; ++i) {
                if (m[i * 3] == 0) continue;
                left = std::min(left, rc.x1 + i);
                right = std::max(right, rc.x1 + i);
                top = std::min(top, rc.y1 + j);
                bottom = std::max(bottom, rc.y1 + j);
            }
        }
        kf::log::write("%d ms - Find minimum rectangle of Text (%d,%d)-(%d,%d)\n", int(MP_UI_GetElapsedMs(t)), left,
                       top, right, bottom);
        // A caption that rendered no pixel leaves the image as it is.
        if (left <= right && top <= bottom) {
            t = MP_UI_GetTimeStamp();
            MP_MT_PaintTextShadow(copy.get(), mask, W, w, h, left, right, top, bottom, rc.x1, rc.x2, rc.y1, rc.y2);
            kf::log::write("%d ms - Paint Text Shadows\n", int(MP_UI_GetElapsedMs(t)));
            if (crop.bSubTitleBackground) {
                t = MP_UI_GetTimeStamp();
                const int pad = std::max(2, int(MP_pow(float((bottom - top) / 6), 0.8f)) + 1);
                left -= pad;
                right += pad;
                top -= pad;
                bottom += pad;
                for (int pass = 0; pass < 4; ++pass) {
                    left = std::max(left, rc.x1);
                    right = std::min(right, rc.x2 - 1);
                    top = std::max(top, rc.y1);
                    bottom = std::min(bottom, rc.y2 - 1);
                    for (int y = top; y < bottom; ++y) {
                        uint16_t* row = copy.get() + (size_t(y) * size_t(W) + size_t(left)) * 3;
                        for (int v = 0; v < (right - left) * 3; ++v) row[v] = uint16_t((uint32_t(row[v]) * 240u) >> 8);
                    }
                    --left;
                    ++right;
                    --top;
                    ++bottom;
                }
                kf::log::write("%d ms - Paint Text Background\n", int(MP_UI_GetElapsedMs(t)));
            }
        }
        source = copy.get();
    }

    const double t = MP_UI_GetTimeStamp();
    forRows(0, h, [&](int j) {
        const uint16_t* src = source + (size_t(rc.y1 + j) * size_t(W) + size_t(rc.x1)) * 3;
        uint16_t* dst = pixels.get() + size_t(j) * size_t(w) * 3;
        if (!drawCaption) {
            std::memcpy(dst, src, size_t(w) * 3 * sizeof(uint16_t));
            return;
        }
        for (int i = 0; i < w; ++i) {
            uint16_t* d = dst + i * 3;
            const uint16_t* s = src + i * 3;
            if (d[0] == 0) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            } else {
                for (int c = 0; c < 3; ++c) d[c] = uint16_t((uint32_t(s[c]) * 76u + uint32_t(d[c]) * 180u) >> 8);
            }
        }
    });
    kf::log::write("%d ms - Copy Text to Image\n", int(MP_UI_GetElapsedMs(t)));
    out.pixels = std::move(pixels);
    out.width = w;
    out.height = h;
    return out;
}

}  // namespace

EImageEnding ImageEndingOf(const QString& path) {
    const QString p = path.toLower();
    if (p.endsWith(QLatin1String(".tif32"))) return EImageEnding::eTif32;
    if (p.endsWith(QLatin1String(".tiff"))) return EImageEnding::eTiff16;
    static const struct {
        const char* ending;
        EImageEnding e;
    } four[] = {{".tif", EImageEnding::eTif8}, {".pn8", EImageEnding::ePn8}, {".jpg", EImageEnding::eJpg},
                {".png", EImageEnding::ePng16}, {".jp2", EImageEnding::eJp2}, {".ppm", EImageEnding::ePpm},
                {".hdr", EImageEnding::eHdr},  {".exr", EImageEnding::eExr}, {".pfm", EImageEnding::ePfm}};
    for (const auto& f : four)
        if (p.endsWith(QLatin1String(f.ending))) return f.e;
    return EImageEnding::eUnknown;
}

QString OutputPathFor(const QString& path, EImageEnding ending) {
    if (ending == EImageEnding::ePn8) return path.left(path.size() - 4) + QStringLiteral(".png");
    if (ending == EImageEnding::eTif32) return path.left(path.size() - 6) + QStringLiteral(".tif");
    return path;
}

int TiffSaveFlags(int index) {
    switch (index) {
        case 0: return TIFF_NONE;
        case 1: return TIFF_PACKBITS;
        case 2: return TIFF_DEFLATE;
        case 3: return TIFF_LZW;
        default: return 0;
    }
}

int PngSaveFlags(int index, bool interlace) {
    int flags = 0;
    switch (index) {
        case 0: flags = PNG_Z_NO_COMPRESSION; break;
        case 1: flags = PNG_Z_BEST_SPEED; break;
        case 2: flags = PNG_Z_DEFAULT_COMPRESSION; break;
        case 3: flags = PNG_Z_BEST_COMPRESSION; break;
        default: flags = 0; break;
    }
    if (interlace) flags |= PNG_INTERLACED;
    return flags;
}

int JpegSaveFlags(int quality, const SImageFormatOptions& format) {
    int flags = quality >= 1 && quality <= 99 ? quality : std::clamp(format.jpegQuality, 1, 100);
    if (format.jpegOptimize) flags |= JPEG_OPTIMIZE;
    if (format.jpegProgressive) flags |= JPEG_PROGRESSIVE;
    // At high qualities the colour keeps full resolution (4:4:4), as common
    // encoders do; halving it would cost more than the quality setting buys.
    flags |= (flags & 0x7F) >= 90 ? JPEG_SUBSAMPLING_444 : JPEG_SUBSAMPLING_420;
    return flags;
}

SPixelRect OutputCropRect(const SCropData& crop, int W, int H) {
    SPixelRect r;
    if (W <= 0 || H <= 0) return r;
    r.x1 = std::clamp(int(crop.rcCrop.x1.value * float(W)), 0, W - 1);
    r.x2 = std::clamp(int(crop.rcCrop.x2.value * float(W)), 1, W);
    r.y1 = std::clamp(int(crop.rcCrop.y1.value * float(H)), 0, H - 1);
    r.y2 = std::clamp(int(crop.rcCrop.y2.value * float(H)), 1, H);
    if (crop.fAspect > 0.0f) correctAspect(crop.fAspect, W, H, r.x1, r.y1, r.x2, r.y2);
    return r;
}

int CalcSeriesCropRect(const SCropData* crop, int W, int H, int* px1, int* px2, int* py1, int* py2) {
    auto put = [&](int a, int b, int c, int d) {
        if (px1) *px1 = a;
        if (px2) *px2 = b;
        if (py1) *py1 = c;
        if (py2) *py2 = d;
    };
    if (!crop || W <= 0 || H <= 0) {
        put(0, kMinCropSide, 0, kMinCropSide);
        return -2;
    }
    const auto& rc = crop->rcCrop;
    int x1 = int(rc.x1.value * float(W)), x2 = int(rc.x2.value * float(W));
    int y1 = int(rc.y1.value * float(H)), y2 = int(rc.y2.value * float(H));
    kf::log::write("Crop_f: %f,%f - %f,%f\n", double(rc.x1.value), double(rc.x2.value), double(rc.y1.value),
                   double(rc.y2.value));
    kf::log::write("Crop_i: %d,%d - %d,%d\n", x1, y1, x2, y2);
    if (crop->fAspect > 0.0f) {
        correctAspect(crop->fAspect, W, H, x1, y1, x2, y2);
        kf::log::write("Corrected: %d,%d - %d,%d - s(%d,%d)\n", x1, y1, x2, y2, W, H);
    }
    // Values outside the record's usual 0..1 stay inside the series.
    x1 = std::clamp(x1, 0, W);
    x2 = std::clamp(x2, 0, W);
    y1 = std::clamp(y1, 0, H);
    y2 = std::clamp(y2, 0, H);
    const int status = (x2 - x1 < kMinCropSide || y2 - y1 < kMinCropSide) ? -9 : 0;
    // Grows by a pixel on each side per round; stops at the series' edges.
    while (x2 - x1 < kMinCropSide && (x1 > 0 || x2 < W)) {
        x1 = std::max(0, x1 - 1);
        x2 = std::min(W, x2 + 1);
    }
    while (y2 - y1 < kMinCropSide && (y1 > 0 || y2 < H)) {
        y1 = std::max(0, y1 - 1);
        y2 = std::min(H, y2 + 1);
    }
    put(x1, x2, y1, y2);
    return status;
}

bool SaveImageFile(const QString& path, const uint16_t* buffer, int width, int height,
                   const SImageWriteOptions& options) {
    freeScratchBufferIfOwned();
    const EImageEnding ending = ImageEndingOf(path);
    if (ending == EImageEnding::eUnknown) {
        reportUnknownEnding(path);
        return false;
    }
    const SEndingInfo info = infoFor(ending);
    const bool merge = isFloatEnding(ending) && options.seriesResult && !options.crop && options.merge.IsValid();
    if (!merge && (!buffer || width <= 0 || height <= 0)) {
        reportNoMemory();
        return false;
    }

    // Crop and caption.
    SCroppedImage cropped;
    if (options.crop && !merge) {
        cropped = cropAndCaption(*options.crop, buffer, width, height);
    } else if (!options.crop) {
        kf::log::verbose("CropData=NULL\n");
    }
    const uint16_t* pixels = cropped.pixels ? cropped.pixels.get() : buffer;
    int w = cropped.pixels ? cropped.width : width;
    int h = cropped.pixels ? cropped.height : height;
    if (merge) {
        w = options.merge.width;
        h = options.merge.height;
    }

    // Read (for a master no load read) only for the formats that carry it.
    const kfmeta::PhotoMetadata masterMetadata =
        takesMetadata(ending) || ending == EImageEnding::eExr || ending == EImageEnding::eHdr
            ? masterMetadataOf(options.masterMetadata, options.masterPath)
            : nullptr;
    const bool master = takesMetadata(ending) && masterMetadata;
    // The picture's own profile goes in even without a master file.
    const bool carried = master || (takesMetadata(ending) && !options.colorProfile.isEmpty());

    BitmapPtr bitmap(FreeImage_AllocateT(info.type, w, h, info.bpp));
    if (!bitmap) {
        reportNoMemory();
        return false;
    }
    if (info.type == FIT_RGBF) {
        if (merge) {
            MP_MergeBitmapData data;
            data.width = w;
            data.height = h;
            data.image = options.merge.image;
            data.weight = options.merge.weight;
            data.ghost = options.merge.correction;
            data.bitmap = bitmap.get();
            if (MP_UI_MergeExposuresToBitmap(&data, 0, h, kWriteStep) != 0) {
                reportNoMemory();
                return false;
            }
        } else {
            MP_MT_CopyRowsGamma(w, h, bitmap.get(), pixels);
        }
        // A stop requested meanwhile skips the core's row jobs: the bitmap
        // is then incomplete and must not become a file.
        if (MP_UI_GetAbort()) {
            reportFileError(path);
            return false;
        }
    } else {
        fillIntegerBitmap(bitmap.get(), pixels, w, h, info.type == FIT_BITMAP);
    }
    cropped = SCroppedImage();
    if (options.pixelsTaken) options.pixelsTaken();

    kf::core::message(kWriteStep, path + QLatin1Char(' ') + TImageWriter(info.message), kInfo, 0.5f);
    SCarryTarget carry;
    if (carried) {
        if (master) carry.source = masterMetadata;
        carry.sourceName = options.masterPath;
        carry.dpi = outputDpi(options.masterDpi, carry.source.get());
        carry.width = w;
        carry.height = h;
        carry.profile = options.colorProfile;
        setBitmapDpi(bitmap.get(), carry.dpi);
    }
    if (takesThumbnail(ending)) {
        if (FIBITMAP* thumb = FreeImage_MakeThumbnail(bitmap.get(), 100, TRUE)) {
            FreeImage_SetThumbnail(bitmap.get(), thumb);
            FreeImage_Unload(thumb);
        }
    }

    int flags = 0;
    switch (ending) {
        case EImageEnding::eTif8:
        case EImageEnding::eTiff16:
        case EImageEnding::eTif32: flags = TiffSaveFlags(options.format.tifCompression); break;
        case EImageEnding::ePn8:
            flags = MP_UI_GetPreviewGenerationMode() ? PNG_Z_NO_COMPRESSION
                                                     : PngSaveFlags(options.format.pngCompression, options.format.pngInterlace);
            break;
        case EImageEnding::ePng16: flags = PngSaveFlags(options.format.pngCompression, options.format.pngInterlace); break;
        case EImageEnding::eJpg: flags = JpegSaveFlags(options.quality, options.format); break;
        case EImageEnding::eExr: flags = EXR_NONE; break;
        // A 16-bit archival format: reversible wavelet, compression ratio 1.
        case EImageEnding::eJp2: flags = kJp2Lossless; break;
        default: flags = 0; break;
    }
    QStringList headerLeftOut;
    const std::optional<SPrimaries> primaries =
        headerPrimaries(ending, options.masterPath, masterMetadata.get(), options.colorProfile, &headerLeftOut);
    const bool ok = saveAtomically(info.fif, bitmap.get(), OutputPathFor(path, ending), flags, carried ? &carry : nullptr,
                                   options.replaceLinkAtTarget, primaries, options.leftOut, &headerLeftOut);
    bitmap.reset();
    if (ok)
        reportSuccess();
    else
        reportFileError(path);
    return ok;
}

bool SaveHDRBitmapFile(const QString& path, FIBITMAP* bitmap, const QString& masterPath, int masterDpi,
                       bool replaceLinkAtTarget, const QByteArray& colorProfile,
                       const kfmeta::PhotoMetadata& masterMetadata) {
    const EImageEnding ending = ImageEndingOf(path);
    if (!isFloatEnding(ending)) {
        reportUnknownEnding(path);
        return false;
    }
    if (!bitmap) {
        reportNoMemory();
        return false;
    }
    kf::log::write("Saving %s\n", path.toUtf8().constData());
    const SEndingInfo info = infoFor(ending);
    kf::core::message(kWriteStep, path + QLatin1Char(' ') + TImageWriter(info.message), kInfo, 0.5f);
    int flags = 0;
    if (ending == EImageEnding::eExr) flags = EXR_NONE;
    if (ending == EImageEnding::eTif32) flags = TIFF_LZW;
    // The 32-bit TIFF carries the master's metadata as the other TIFFs do.
    SCarryTarget carry;
    const kfmeta::PhotoMetadata source =
        ending == EImageEnding::ePfm ? nullptr : masterMetadataOf(masterMetadata, masterPath);
    const bool master = takesMetadata(ending) && source;
    const bool carried = master || (takesMetadata(ending) && !colorProfile.isEmpty());
    if (carried) {
        if (master) carry.source = source;
        carry.sourceName = masterPath;
        carry.dpi = outputDpi(masterDpi, carry.source.get());
        carry.width = int(FreeImage_GetWidth(bitmap));
        carry.height = int(FreeImage_GetHeight(bitmap));
        carry.profile = colorProfile;
        setBitmapDpi(bitmap, carry.dpi);
    }
    QStringList headerLeftOut;
    const std::optional<SPrimaries> primaries =
        headerPrimaries(ending, masterPath, source.get(), colorProfile, &headerLeftOut);
    const bool ok = saveAtomically(info.fif, bitmap, OutputPathFor(path, ending), flags, carried ? &carry : nullptr,
                                   replaceLinkAtTarget, primaries, nullptr, &headerLeftOut);
    if (ok)
        reportSuccess();
    else
        reportFileError(path);
    return ok;
}

bool SaveExposureImageFile(const QString& path, const uint16_t* image, const uint16_t* weight,
                           const int16_t* correction, unsigned width, unsigned height, int alphaFlag,
                           const QString& masterPath, int masterDpi, const QByteArray& colorProfile,
                           const kfmeta::PhotoMetadata& masterMetadata) {
    const EImageEnding ending = ImageEndingOf(path);
    if (ending != EImageEnding::eTif8 && ending != EImageEnding::eTiff16) {
        reportUnknownEnding(path);
        return false;
    }
    const bool eightBit = ending == EImageEnding::eTif8;
    const kfmeta::PhotoMetadata source = masterMetadataOf(masterMetadata, masterPath);
    const bool master = bool(source);
    const bool carried = master || !colorProfile.isEmpty();
    BitmapPtr bitmap;
    if (image && width > 0 && height > 0)
        bitmap.reset(eightBit ? FreeImage_AllocateT(FIT_BITMAP, int(width), int(height), 32)
                              : FreeImage_AllocateT(FIT_RGBA16, int(width), int(height), 64));
    if (!bitmap) {
        kf::core::message(kWriteStep, TImageWriter(kNoMemory), kError, -1.0f);
        return false;
    }
    const bool weighted = alphaFlag != 0;
    forRows(0, int(height), [&](int k) {
        const size_t row = size_t(height - 1 - unsigned(k)) * width;
        const uint16_t* src = image + row * 3;
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), k);
        for (unsigned x = 0; x < width; ++x) {
            uint32_t alpha = 65535;
            if (weighted && weight) {
                const int32_t v = int32_t(weight[row + x]) + (correction ? int32_t(correction[row + x]) : 0);
                alpha = uint32_t(std::clamp(v, 0, 65535));
            }
            if (eightBit) {
                BYTE* p = line + x * 4;
                p[FI_RGBA_BLUE] = BYTE(src[x * 3 + 2] >> 8);
                p[FI_RGBA_GREEN] = BYTE(src[x * 3 + 1] >> 8);
                p[FI_RGBA_RED] = BYTE(src[x * 3 + 0] >> 8);
                p[FI_RGBA_ALPHA] = BYTE(alpha >> 8);
            } else {
                FIRGBA16* p = reinterpret_cast<FIRGBA16*>(line) + x;
                p->red = src[x * 3 + 0];
                p->green = src[x * 3 + 1];
                p->blue = src[x * 3 + 2];
                p->alpha = uint16_t(alpha);
            }
        }
    });
    SCarryTarget carry;
    if (carried) {
        if (master) carry.source = source;
        carry.sourceName = masterPath;
        carry.dpi = outputDpi(masterDpi, carry.source.get());
        carry.width = int(width);
        carry.height = int(height);
        carry.profile = colorProfile;
        setBitmapDpi(bitmap.get(), carry.dpi);
    }
    const bool ok = saveAtomically(FIF_TIFF, bitmap.get(), path, TIFF_NONE, carried ? &carry : nullptr);
    if (!ok) reportFileError(path);
    return ok;
}

}  // namespace kf::files
