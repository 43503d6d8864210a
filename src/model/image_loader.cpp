#include "model/image_loader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "core/freeimage_load.h"
#include "core/calculation_lock.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/statistics.h"
#include "model/helpers.h"
#include "model/image_extent.h"
#include "model/import_conversion.h"
#include "model/isolated_decode.h"
#include "model/model_services.h"
#include "model/raw_develop.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace kfload {

namespace {

// The Orientation tag (274) of a classic TIFF file's first IFD, the page
// FreeImage decodes; 0 when absent or unreadable. FreeImage keeps the TIFF
// tags it interprets itself out of the bitmap's metadata, so the tag is read
// from the file.
int TiffOrientation(const QString& path) {
    QFile f;
    if (kf::platform::openRegularFile(path, INT64_MAX, &f) != kf::platform::FileRead::Ok) return 0;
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

int ExifOrientation(FIBITMAP* bmp) {
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", &tag) || !tag) return 0;
    if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) < 1 || !FreeImage_GetTagValue(tag))
        return 0;
    const int v = (int)*static_cast<const WORD*>(FreeImage_GetTagValue(tag));
    return v >= 1 && v <= 8 ? v : 0;
}

void SetUprightTag(FIBITMAP* bmp) {
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return;
    const WORD one = 1;
    FreeImage_SetTagKey(tag, "Orientation");
    FreeImage_SetTagID(tag, 274);
    FreeImage_SetTagType(tag, FIDT_SHORT);
    FreeImage_SetTagCount(tag, 1);
    FreeImage_SetTagLength(tag, sizeof(WORD));
    FreeImage_SetTagValue(tag, &one);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", tag);
    FreeImage_DeleteTag(tag);
}

// Turns a decoded bitmap upright by its EXIF orientation (all eight values,
// mirrored ones too, as the JPEG decoder does) and marks it upright, so the
// picture is the same whatever format it came in and no later step turns it
// twice. Returns the bitmap to use; the given one is unloaded when replaced.
FIBITMAP* TurnUpright(FIBITMAP* bmp) {
    const int orientation = ExifOrientation(bmp);
    if (orientation <= 1) return bmp;
    FIBITMAP* out = bmp;
    // FreeImage_Rotate turns counter-clockwise for positive angles.
    auto rotate = [&](double angle) {
        FIBITMAP* r = FreeImage_Rotate(out, angle, nullptr);
        if (!r) return false;
        FreeImage_CloneMetadata(r, out);
        if (out != bmp) FreeImage_Unload(out);
        out = r;
        return true;
    };
    bool ok = true;
    switch (orientation) {
        case 2: ok = FreeImage_FlipHorizontal(out) != 0; break;
        case 3: ok = rotate(180.0); break;
        case 4: ok = FreeImage_FlipVertical(out) != 0; break;
        case 5: ok = rotate(-90.0) && FreeImage_FlipHorizontal(out); break;  // transpose
        case 6: ok = rotate(-90.0); break;
        case 7: ok = rotate(-90.0) && FreeImage_FlipVertical(out); break;  // transverse
        case 8: ok = rotate(90.0); break;
        default: break;
    }
    if (!ok) {
        // Nothing half turned leaves here: the stored picture with its tag.
        if (out != bmp) FreeImage_Unload(out);
        return bmp;
    }
    if (out != bmp) FreeImage_Unload(bmp);
    SetUprightTag(out);
    return out;
}
}  // namespace

FREE_IMAGE_FORMAT ReadableType(const QString& path) {
    // Opening a pipe would wait for a writer; folders and devices are no images.
    if (!IsReadableRegularFile(path)) return FIF_UNKNOWN;
    const QByteArray p = kf::platform::encodeFileName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(p.constData(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(p.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return FIF_UNKNOWN;
    return fif;
}

FIBITMAP* LoadImageToFiBitmap(const QString& path, FREE_IMAGE_FORMAT* type, EHeader* state, SHeaderInfo* header,
                              int rawTarget) {
    if (type) *type = FIF_UNKNOWN;
    // The header first: a file that is no regular file, cut short or claims
    // a picture beyond the limit never reaches the decoder.
    SHeaderInfo info;
    const EHeader inspected = InspectImageFile(path, &info);
    if (state) *state = inspected;
    if (header) *header = info;
    if (inspected != EHeader::Ok) return nullptr;
    const FREE_IMAGE_FORMAT fif = info.type;
    FIBITMAP* bmp = nullptr;
    // The decoder's own report that the picture's data ran out before its
    // last row: the rest would open as grey or black.
    bool missingData = false;
    if (fif == FIF_JPEG) {
        bmp = DecodeWhole(fif, path, JPEG_ACCURATE | JPEG_EXIFROTATE, &missingData);
        if (bmp && ExifOrientation(bmp) > 1) SetUprightTag(bmp);
    } else if (fif == FIF_RAW) {
        // Developed to the brightness and colour of the scene as the camera
        // saw it.
        const kfmodel::SRawDevelopment development = kfmodel::RawDevelopmentFor(rawTarget);
        DevelopRaw(path, [&bmp](int w, int h, const uint16_t* rgb) {
            bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
            if (!bmp) return false;
            // FreeImage's rows run bottom-up.
            for (int y = 0; y < h; ++y)
                std::memcpy(FreeImage_GetScanLine(bmp, h - 1 - y), rgb + size_t(y) * size_t(w) * 3, size_t(w) * 6);
            return true;
        }, development.output);
        kfmodel::MarkColorSpace(bmp, development.space);
    } else if (DecodedInOwnProcess(fif)) {
        EChildResult child = EChildResult::Failed;
        bmp = DecodeInOwnProcess(path, fif, MaxPicturePixels(), CImageLoader::DecodeBoundMs(), true, &child);
        missingData = child == EChildResult::EndsEarly;
        // PFM stores its rows bottom to top; the library reads the first
        // stored row as the top one, so its picture comes upside down.
        if (bmp && fif == FIF_PFM && !FreeImage_FlipVertical(bmp)) {
            FreeImage_Unload(bmp);
            bmp = nullptr;
        }
    } else {
        bmp = DecodeWhole(fif, path, 0, &missingData);
        if (bmp && fif == FIF_TIFF) AttachTiffOrientation(bmp, path);
        if (bmp) bmp = TurnUpright(bmp);
    }
    if (bmp && missingData) {
        FreeImage_Unload(bmp);
        bmp = nullptr;
    }
    if (bmp && type) *type = fif;
    // The header announced a picture the decoder could not read: damaged.
    if (!bmp && state) *state = EHeader::Damaged;
    if (!bmp && header) header->damage = missingData ? EDamage::EndsEarly : EDamage::Undecodable;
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

// One file's work, shared between the loader and the file's thread, so
// that a thread the loader stopped waiting for still has somewhere to write.
struct CImageLoader::Entry {
    QString path;
    bool decode = false;
    Result result;
    std::mutex lock;
    bool done = false;
    bool abandoned = false;
};

namespace {
// The files' queue and the news of their threads, shared between the loader
// and the threads: one the loader gave up on may end after the loader is
// gone. A fixed set of threads takes files from the queue one after the
// other; a thread whose file was given up ends after that file, and the
// loader starts another in its place.
struct Waker {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<std::shared_ptr<CImageLoader::Entry>> files;
    size_t next = 0;              // the next file to take
    bool closed = false;          // no file is taken any more
    std::vector<size_t> started;  // taken since the loader last looked
    std::vector<size_t> ended;    // finished since the loader last looked
};
}  // namespace

namespace {
std::atomic<int> g_checkBoundMs{20000};
std::atomic<int> g_decodeBoundMs{120000};
std::atomic<CImageLoader::Worker> g_worker{nullptr};
std::atomic<int> g_threadsRunning{0};

void processFile(const QString& path, bool decode, CImageLoader::Result* r) {
    if (!decode) {
        // The header alone tells whether the file is a readable image.
        r->state = kfload::InspectImageFile(path, &r->header);
        // Where FreeImage cannot read a header alone, the size came from our
        // own reading of it; only decoding proves the rest of the file (its
        // size is known to be within the limit by now).
        if (r->state == kfload::EHeader::Ok && !FreeImage_FIFSupportsNoPixels(r->header.type)) {
            bool missingData = false;
            kfload::EChildResult child = kfload::EChildResult::Failed;
            FIBITMAP* whole =
                kfload::DecodedInOwnProcess(r->header.type)
                    ? kfload::DecodeInOwnProcess(path, r->header.type, kfload::MaxPicturePixels(),
                                                 CImageLoader::CheckBoundMs(), false, &child)
                    : kfload::DecodeWhole(r->header.type, path, 0, &missingData);
            missingData = missingData || child == kfload::EChildResult::EndsEarly;
            if (whole && missingData) {
                FreeImage_Unload(whole);
                whole = nullptr;
            }
            if (!whole) {
                r->state = kfload::EHeader::Damaged;
                r->header.damage = missingData ? kfload::EDamage::EndsEarly : kfload::EDamage::Undecodable;
            }
            else FreeImage_Unload(whole);
        }
        r->ok = r->state == kfload::EHeader::Ok;
        r->type = r->ok ? r->header.type : FIF_UNKNOWN;
        return;
    }
    r->bitmap = kfload::LoadImageToFiBitmap(path, &r->type, &r->state, &r->header,
                                            kfmodel::TargetColorSpace(kfmodel::ImportSettings().settings()));
    r->ok = r->bitmap != nullptr;
}
}  // namespace

void CImageLoader::SetTimeBounds(int checkMs, int decodeMs) {
    g_checkBoundMs = std::max(1, checkMs);
    g_decodeBoundMs = std::max(1, decodeMs);
}
int CImageLoader::CheckBoundMs() { return g_checkBoundMs; }
int CImageLoader::DecodeBoundMs() { return g_decodeBoundMs; }
void CImageLoader::SetWorkerForTest(Worker w) { g_worker = w; }
int CImageLoader::ThreadsRunning() { return g_threadsRunning.load(); }

CImageLoader::~CImageLoader() {
    for (Result& r : m_vResults)
        if (r.bitmap) FreeImage_Unload(r.bitmap);
}

void CImageLoader::AddFile(const QString& path, bool decodePixels) {
    auto e = std::make_shared<Entry>();
    e->path = path;
    e->decode = decodePixels;
    m_vFiles.push_back(e);
    m_vResults.emplace_back();
}

FIBITMAP* CImageLoader::TakeBitmap(int i) {
    if (i < 0 || i >= Count()) return nullptr;
    FIBITMAP* b = m_vResults[(size_t)i].bitmap;
    m_vResults[(size_t)i].bitmap = nullptr;
    return b;
}

void CImageLoader::Load() {
    if (m_vFiles.empty()) return;
    kfmodel::Progress().setTitle(-1, QCoreApplication::translate("CExposureSeries", "Ladevorgang"));
    kfmodel::Progress().info(-1, QCoreApplication::translate("CExposureSeries", "Bilder laden"), 0.0f);
    const size_t n = m_vFiles.size();
    const size_t parallel = std::min(n, (size_t)std::max(1, QThread::idealThreadCount()));
    const Worker work = g_worker.load() ? g_worker.load() : &processFile;
    auto waker = std::make_shared<Waker>();
    waker->files = m_vFiles;
    std::vector<QElapsedTimer> started(n);
    std::vector<size_t> running;  // started, not yet settled: at most one per thread
    std::vector<char> settled(n, 0);
    size_t ended = 0;

    auto startThread = [waker, work] {
        g_threadsRunning.fetch_add(1);
        std::thread([waker, work] {
            struct SCount {
                ~SCount() { g_threadsRunning.fetch_sub(1); }
            } count;
            for (;;) {
                std::shared_ptr<Entry> e;
                size_t i = 0;
                {
                    std::lock_guard<std::mutex> w(waker->lock);
                    if (waker->closed || waker->next >= waker->files.size()) return;
                    i = waker->next++;
                    e = waker->files[i];
                    waker->started.push_back(i);
                    waker->wake.notify_all();
                }
                Result r;
                work(e->path, e->decode, &r);
                bool givenUp = false;
                {
                    std::lock_guard<std::mutex> g(e->lock);
                    e->done = true;
                    givenUp = e->abandoned;
                    if (givenUp) {
                        // Nobody waits for this file any more.
                        if (r.bitmap) FreeImage_Unload(r.bitmap);
                    } else {
                        e->result = r;
                    }
                }
                std::lock_guard<std::mutex> w(waker->lock);
                waker->ended.push_back(i);
                waker->wake.notify_all();
                // The loader started another thread in this one's place.
                if (givenUp) return;
            }
        }).detach();
    };

    // Takes the result of a finished file, or gives up on a running one
    // (true: a thread was lost to it). `stopping`: the user stopped the load
    // (or a newer file replaced it), which says nothing about the file.
    auto settle = [&](size_t i, bool giveUp, bool stopping) {
        Entry& e = *m_vFiles[i];
        // The flag is read again: a file whose work the stop cut short (a
        // decoder in its own process is ended by it) may have ended after
        // the pass looked.
        stopping = stopping || MP_UI_GetAbort() != 0;
        bool lost = false;
        {
            std::lock_guard<std::mutex> g(e.lock);
            if (e.done) {
                m_vResults[i] = e.result;
                e.result.bitmap = nullptr;
            } else if (giveUp) {
                e.abandoned = true;
                lost = true;
                m_vResults[i] = Result();
                m_vResults[i].abandoned = true;
                kf::log::write(stopping ? "CImageLoader::Load() -> %s: stopped before its end, given up.\n"
                                        : "CImageLoader::Load() -> %s: no result in time, given up.\n",
                               qPrintable(kfload::DisplayName(e.path)));
                std::fflush(stdout);
            } else {
                return false;
            }
        }
        settled[i] = 1;
        ++ended;
        if (!m_vResults[i].ok && stopping) {
            // Not a refusal: the file was not looked at to its end. The
            // caller drops a stopped load's files, and the user, who asked
            // for the stop, is told nothing about them.
            if (!m_vResults[i].abandoned)
                kf::log::write("CImageLoader::Load() -> %s: ended by the stop, no result.\n",
                               qPrintable(kfload::DisplayName(e.path)));
            m_vResults[i].abandoned = true;
        } else if (!e.decode && !m_vResults[i].ok) {
            kfmodel::Progress().error(-1, kfload::RefusalMessage(e.path, m_vResults[i].state, m_vResults[i].header));
        }
        kfmodel::Progress().progress(-1, (float)ended / (float)n);
        return lost;
    };

    // Stopped before it began: no file is started.
    const bool stoppedAtStart = MP_UI_GetAbort() != 0;
    if (!stoppedAtStart)
        for (size_t t = 0; t < parallel; ++t) startThread();
    std::vector<size_t> news;
    while (ended < n) {
        bool stop = stoppedAtStart || MP_UI_GetAbort() != 0;
        {
            // Woken by every file that starts or ends; the time-out looks at
            // the bounds and the abort flag.
            std::unique_lock<std::mutex> w(waker->lock);
            waker->wake.wait_for(w, std::chrono::milliseconds(20),
                                 [&] { return !waker->started.empty() || !waker->ended.empty(); });
            for (size_t i : waker->started) {
                started[i].start();
                running.push_back(i);
            }
            waker->started.clear();
            news.swap(waker->ended);
            waker->ended.clear();
            stop = stop || MP_UI_GetAbort() != 0;
            if (stop && !waker->closed) {
                // Files not taken yet are never started.
                waker->closed = true;
                for (size_t i = waker->next; i < n; ++i) {
                    m_vResults[i] = Result();
                    m_vResults[i].abandoned = true;
                    settled[i] = 1;
                    ++ended;
                }
            }
        }
        // Reported while waiting too: the progress service then hands the
        // user's stop (Escape, the stop button) to the abort flag.
        kfmodel::Progress().progress(-1, (float)ended / (float)n);
        for (size_t i : news)
            if (!settled[i]) settle(i, false, stop);
        news.clear();
        // Only the running files: the work per pass does not grow with the
        // number of files.
        size_t lost = 0;
        for (size_t k = 0; k < running.size();) {
            const size_t i = running[k];
            if (!settled[i]) {
                const int bound = m_vFiles[i]->decode ? g_decodeBoundMs.load() : g_checkBoundMs.load();
                if (stop || started[i].elapsed() > bound) lost += settle(i, true, stop) ? 1 : 0;
            }
            if (settled[i]) {
                running[k] = running.back();
                running.pop_back();
            } else {
                ++k;
            }
        }
        if (!stop)
            for (size_t t = 0; t < lost; ++t) startThread();
    }
    // Threads still taking files end at the closed queue.
    std::lock_guard<std::mutex> w(waker->lock);
    waker->closed = true;
}
