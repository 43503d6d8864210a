#include "model/image_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QFuture>
#include <cstdint>
#include <vector>

#include "core/statistics.h"
#include "model/helpers.h"
#include "model/model_services.h"

namespace kfload {

namespace {
// The core's multi-threaded converters share one argument block; loader
// threads that convert a RAW preview take turns.
QMutex g_convertLock;

// The Orientation tag (274) of a classic TIFF file's first IFD, the page
// FreeImage decodes; 0 when absent or unreadable. FreeImage keeps the TIFF
// tags it interprets itself out of the bitmap's metadata, so the tag is read
// from the file.
int TiffOrientation(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(8);
    if (head.size() != 8) return 0;
    const bool little = head.startsWith("II");
    if (!little && !head.startsWith("MM")) return 0;
    auto u16 = [little](const char* p) {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        return little ? (uint32_t)(b[0] | b[1] << 8) : (uint32_t)(b[0] << 8 | b[1]);
    };
    auto u32 = [little, &u16](const char* p) {
        return little ? (u16(p) | u16(p + 2) << 16) : (u16(p) << 16 | u16(p + 2));
    };
    if (u16(head.constData() + 2) != 42) return 0;  // BigTIFF and others: not read
    const qint64 ifd = (qint64)u32(head.constData() + 4);
    if (!f.seek(ifd)) return 0;
    const QByteArray countBytes = f.read(2);
    if (countBytes.size() != 2) return 0;
    const qint64 count = (qint64)u16(countBytes.constData());
    const QByteArray entries = f.read(count * 12);
    if (entries.size() != count * 12) return 0;
    for (qint64 i = 0; i < count; ++i) {
        const char* e = entries.constData() + i * 12;
        if (u16(e) != 274) continue;
        // SHORT, at least one value, held in the entry itself.
        if (u16(e + 2) != 3 || u32(e + 4) < 1) return 0;
        const int v = (int)u16(e + 8);
        return v >= 1 && v <= 8 ? v : 0;
    }
    return 0;
}

// Gives a TIFF bitmap the file's orientation as EXIF "Orientation", where
// RotateByExifOrientation and the metadata view look for it.
void AttachTiffOrientation(FIBITMAP* bmp, const QString& path) {
    FITAG* existing = nullptr;
    if (FreeImage_GetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", &existing) && existing) return;
    const int orientation = TiffOrientation(path);
    if (orientation <= 0) return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return;
    const WORD value = (WORD)orientation;
    FreeImage_SetTagKey(tag, "Orientation");
    FreeImage_SetTagID(tag, 274);
    FreeImage_SetTagType(tag, FIDT_SHORT);
    FreeImage_SetTagCount(tag, 1);
    FreeImage_SetTagLength(tag, sizeof(WORD));
    FreeImage_SetTagValue(tag, &value);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", tag);
    FreeImage_DeleteTag(tag);
}
}  // namespace

FREE_IMAGE_FORMAT ReadableType(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(p.constData(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(p.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return FIF_UNKNOWN;
    return fif;
}

FIBITMAP* LoadImageToFiBitmap(const QString& path, float* luminance, FREE_IMAGE_FORMAT* type) {
    if (luminance) *luminance = -1.0f;
    if (type) *type = FIF_UNKNOWN;
    const FREE_IMAGE_FORMAT fif = ReadableType(path);
    if (fif == FIF_UNKNOWN) return nullptr;
    const QByteArray p = QFile::encodeName(path);
    FIBITMAP* bmp = nullptr;
    if (fif == FIF_JPEG) {
        bmp = FreeImage_Load(fif, p.constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
    } else if (fif == FIF_RAW) {
        if (luminance) {
            float lum = -1.0f;
            FIBITMAP* preview = FreeImage_Load(fif, p.constData(), RAW_PREVIEW);
            if (preview) {
                const int w = (int)FreeImage_GetWidth(preview), h = (int)FreeImage_GetHeight(preview);
                std::vector<unsigned short> rgb;
                try {
                    rgb.resize((size_t)w * h * 3);
                } catch (const std::bad_alloc&) {
                    rgb.clear();
                }
                if (!rgb.empty()) {
                    QMutexLocker lock(&g_convertLock);
                    if (own_FreeImage_ConvertToRGB16(preview, rgb.data(), false))
                        lum = MP_UI_GetAverageLuminance((float)w, (float)h, rgb.data());
                }
                FreeImage_Unload(preview);
            }
            *luminance = lum;
        }
        bmp = FreeImage_Load(fif, p.constData(), RAW_DEFAULT);
    } else {
        bmp = FreeImage_Load(fif, p.constData(), 0);
        if (bmp && fif == FIF_TIFF) AttachTiffOrientation(bmp, path);
    }
    if (bmp && type) *type = fif;
    return bmp;
}

FIBITMAP* RotateByExifOrientation(FIBITMAP* bmp) {
    if (!bmp) return bmp;
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", &tag) || !tag) return bmp;
    const char* text = FreeImage_TagToString(FIMD_EXIF_MAIN, tag, nullptr);
    if (!text) return bmp;
    const QString s = QString::fromLatin1(text);
    double angle = 0.0;
    if (s.contains("top, left side")) angle = 0.0;
    if (s.contains("right side, top")) angle = 90.0;
    if (s.contains("left side, bottom")) angle = -90.0;
    if (s.contains("bottom, right side")) angle = 180.0;
    // FreeImage_Rotate turns counter-clockwise; "right side, top" (6) needs
    // a clockwise quarter turn.
    if (std::abs(angle) <= 0.01) return bmp;
    FIBITMAP* rotated = FreeImage_Rotate(bmp, -angle, nullptr);
    if (!rotated) return bmp;
    FreeImage_CloneMetadata(rotated, bmp);
    FreeImage_Unload(bmp);
    return rotated;
}

}  // namespace kfload

CImageLoader::~CImageLoader() {
    for (Entry& e : m_vFiles)
        if (e.result.bitmap) FreeImage_Unload(e.result.bitmap);
}

void CImageLoader::AddFile(const QString& path, bool decodePixels) {
    Entry e;
    e.path = path;
    e.decode = decodePixels;
    m_vFiles.push_back(e);
}

FIBITMAP* CImageLoader::TakeBitmap(int i) {
    if (i < 0 || i >= Count()) return nullptr;
    FIBITMAP* b = m_vFiles[(size_t)i].result.bitmap;
    m_vFiles[(size_t)i].result.bitmap = nullptr;
    return b;
}

void CImageLoader::Process(Entry& e) {
    if (!e.decode) {
        const FREE_IMAGE_FORMAT fif = kfload::ReadableType(e.path);
        bool ok = false;
        if (fif != FIF_UNKNOWN) {
            // Reading the header proves the file can be read as that type.
            FIBITMAP* head = FreeImage_Load(fif, QFile::encodeName(e.path).constData(),
                                            fif == FIF_RAW ? RAW_PREVIEW : FIF_LOAD_NOPIXELS);
            ok = head != nullptr;
            if (head) FreeImage_Unload(head);
        }
        e.result.ok = ok;
        e.result.type = ok ? fif : FIF_UNKNOWN;
        if (!ok)
            kfmodel::Progress().error(-1, QFileInfo(e.path).fileName() + ": " + "Datei ist kein Bild");
        return;
    }
    e.result.bitmap = kfload::LoadImageToFiBitmap(e.path, &e.result.luminance, &e.result.type);
    e.result.ok = e.result.bitmap != nullptr;
}

void CImageLoader::Load() {
    if (m_vFiles.empty()) return;
    kfmodel::Progress().setTitle(-1, "Ladevorgang");
    kfmodel::Progress().info(-1, "Bilder laden", 0.0f);
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    std::vector<QFuture<void>> jobs;
    jobs.reserve(m_vFiles.size());
    for (Entry& e : m_vFiles) jobs.push_back(QtConcurrent::run(&pool, [&e] { Process(e); }));
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].waitForFinished();
        kfmodel::Progress().progress(-1, (float)(i + 1) / (float)jobs.size());
    }
}
