#include "model/image_loader.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QFuture>
#include <vector>

#include "core/statistics.h"
#include "model/helpers.h"
#include "model/model_services.h"

namespace kfload {

namespace {
// The core's multi-threaded converters share one argument block; loader
// threads that convert a RAW preview take turns.
QMutex g_convertLock;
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
