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

#include "core/calculation_lock.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/statistics.h"
#include "model/camera_table.h"
#include "model/helpers.h"
#include "model/import_conversion.h"
#include "model/model_services.h"
#include "model/photo_reader.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace kfload {

namespace {

QString cameraText(const kfdec::SRawDevelopment& raw) {
    const kfcamera::SCamera camera = kfcamera::Recognise(QString::fromUtf8(raw.make), QString::fromUtf8(raw.model));
    if (camera.name().isEmpty()) return QStringLiteral("unknown camera");
    return camera.name() + (camera.known() ? QStringLiteral(" (in the camera table)")
                                           : QStringLiteral(" (not in the camera table)"));
}

}  // namespace

FREE_IMAGE_FORMAT ReadableType(const QString& path) {
    // Opening a pipe would wait for a writer; folders and devices are no images.
    CPhotoReader reader(path);
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    bool byContent = false, headerReader = false;
    return reader.identify(HeaderBoundMs(), &fif, &byContent, &headerReader) == EDecoderAnswer::Ok ? fif
                                                                                                  : FIF_UNKNOWN;
}

FIBITMAP* DecodePhoto(CPhotoReader& reader, kfdec::EPurpose purpose, int boundMs, EHeader* state,
                      SHeaderInfo* header, int rawTarget, kfmeta::PhotoMetadata* metadata) {
    const QString name = DisplayName(reader.path());
    // The metadata first: once the pixels are delivered the session is over.
    if (metadata) *metadata = kfmeta::TakePhotoMetadata(reader, HeaderBoundMs());
    EDecoderAnswer answer = EDecoderAnswer::Failed;
    SDecoderNotes notes;
    const bool photo = purpose == kfdec::EPurpose::Photo;
    // A quick look keeps sRGB; the photo is developed for the target space.
    const kfmodel::SRawDevelopment development = kfmodel::RawDevelopmentFor(photo ? rawTarget : 0);
    FIBITMAP* bmp = reader.pixels(purpose, boundMs, MaxPicturePixels(), &answer, &notes, development.options);
    if (notes.raw.tried && photo) {
        // Developed to the brightness and colour of the scene as the camera
        // saw it, in the space asked for; the picture says which.
        if (bmp && notes.raw.developed) {
            kfmodel::MarkColorSpace(bmp, development.space);
            kf::log::write("RAW development: %s: %s, camera white balance, %s; %s; %u x %u pixels; %llu ms\n",
                           qPrintable(name), notes.raw.library, kfmodel::ColorSpaceFacts(development.space)->name,
                           qPrintable(cameraText(notes.raw)), FreeImage_GetWidth(bmp), FreeImage_GetHeight(bmp),
                           (unsigned long long)notes.raw.milliseconds);
        } else if (!notes.raw.developed) {
            kf::log::write("RAW development: %s: %s cannot develop it (%s)\n", qPrintable(name), notes.raw.library,
                           notes.raw.failure);
        }
    }
    // The decoder's own report that the picture is not the file's (its data
    // ran out before its last row: the rest would open as grey or black).
    if (notes.report != kfdec::EReportKind::None)
        kf::log::write("Decoder: %s: the decoding library reports: %s\n", qPrintable(name),
                       qPrintable(notes.reportText.simplified()));
    if (bmp) return bmp;
    if (answer == EDecoderAnswer::Changed) {
        if (state) *state = EHeader::Changed;
        return nullptr;
    }
    if (answer == EDecoderAnswer::NoDecoder) {
        if (state) *state = EHeader::NoDecoder;
        return nullptr;
    }
    const bool missingData = answer == EDecoderAnswer::EndsEarly || notes.report == kfdec::EReportKind::MissingData;
    // The header announced a picture the decoder could not read: damaged.
    if (state) *state = EHeader::Damaged;
    if (header) header->damage = missingData ? EDamage::EndsEarly : EDamage::Undecodable;
    return nullptr;
}

FIBITMAP* LoadImageToFiBitmap(const QString& path, FREE_IMAGE_FORMAT* type, EHeader* state, SHeaderInfo* header,
                              int rawTarget, kfmeta::PhotoMetadata* metadata) {
    if (type) *type = FIF_UNKNOWN;
    // The header first: a file that is no regular file, cut short or claims
    // a picture beyond the limit never reaches the decoder's pixels.
    CPhotoReader reader(path);
    SHeaderInfo info;
    const EHeader inspected = InspectPhoto(reader, &info, HeaderBoundMs());
    if (state) *state = inspected;
    if (header) *header = info;
    if (inspected != EHeader::Ok) return nullptr;
    FIBITMAP* bmp =
        DecodePhoto(reader, kfdec::EPurpose::Photo, CImageLoader::DecodeBoundMs(), state, header, rawTarget, metadata);
    if (bmp && type) *type = info.type;
    return bmp;
}

QImage LoadSmallPicture(const QString& path, qint64 maxFileBytes) {
    CPhotoReader reader(path);
    if (!reader.isOpen() || reader.fileBytes() > maxFileBytes) return QImage();
    SHeaderInfo info;
    if (InspectPhoto(reader, &info, HeaderBoundMs()) != EHeader::Ok) return QImage();
    FIBITMAP* bmp = DecodePhoto(reader, kfdec::EPurpose::Photo, CImageLoader::DecodeBoundMs(), nullptr, nullptr);
    if (!bmp) return QImage();
    FIBITMAP* standard = FreeImage_GetImageType(bmp) == FIT_BITMAP ? bmp : FreeImage_ConvertToType(bmp, FIT_BITMAP, TRUE);
    FIBITMAP* rgba = standard ? FreeImage_ConvertTo32Bits(standard) : nullptr;
    if (standard && standard != bmp) FreeImage_Unload(standard);
    FreeImage_Unload(bmp);
    if (!rgba) return QImage();
    const int w = int(FreeImage_GetWidth(rgba)), h = int(FreeImage_GetHeight(rgba));
    QImage image(w, h, QImage::Format_ARGB32);
    // FreeImage's rows run bottom-up; its 32-bit pixels are laid out as
    // QImage's (blue, green, red, alpha in memory).
    if (!image.isNull())
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(y), FreeImage_GetScanLine(rgba, h - 1 - y), size_t(w) * 4);
    FreeImage_Unload(rgba);
    return image;
}

void ReportRefusal(const QString& path, EHeader state, const SHeaderInfo& info) {
    if (state == EHeader::NoDecoder && !FirstRefusalWithoutDecoder())
        kfmodel::Progress().error(-1, ShortRefusalMessage(path, state, info));
    else
        kfmodel::Progress().error(-1, RefusalMessage(path, state, info));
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
    std::shared_ptr<kfload::CPhotoReader> reader;  // decode mode: the file as the check opened it
    Result result;
    std::mutex lock;
    bool done = false;
    bool abandoned = false;
    // Raised with `abandoned`: the file's decoder ends at once.
    std::atomic<bool> givenUp{false};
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
// A decoder that does not answer in time is ended at its bound by its
// reader, which refuses the file; the loader gives up on the file's work
// only this long after that.
constexpr int kGiveUpAfterBoundMs = 1000;
std::atomic<int> g_checkBoundMs{120000};
std::atomic<int> g_decodeBoundMs{600000};
std::atomic<CImageLoader::Worker> g_worker{nullptr};
std::atomic<int> g_threadsRunning{0};

void processFile(const QString& path, bool decode, CImageLoader::Result* r) {
    std::shared_ptr<kfload::CPhotoReader> reader = std::move(r->reader);
    r->reader.reset();
    if (!decode) {
        // The header alone tells whether the file is a readable image; the
        // file stays open, its decoder waiting, for a decode that follows.
        reader = std::make_shared<kfload::CPhotoReader>(path);
        QElapsedTimer clock;
        clock.start();
        const int bound = CImageLoader::CheckBoundMs();
        r->state = kfload::InspectPhoto(*reader, &r->header, bound);
        // Where the format's library cannot read a header alone, the size
        // came from the decoder's own reading of it; only decoding proves
        // the rest of the file
        // (its size is known to be within the limit by now). The picture
        // stays with the decoder for the decode.
        if (r->state == kfload::EHeader::Ok && !reader->headerReader()) {
            kfload::SDecoderNotes notes;
            const kfload::EDecoderAnswer answer =
                reader->check(int(std::max<qint64>(1, bound - clock.elapsed())), kfload::MaxPicturePixels(), &notes);
            if (notes.report != kfdec::EReportKind::None)
                kf::log::write("Decoder: %s: the decoding library reports: %s\n", qPrintable(kfload::DisplayName(path)),
                               qPrintable(notes.reportText.simplified()));
            if (answer == kfload::EDecoderAnswer::Changed) {
                r->state = kfload::EHeader::Changed;
            } else if (answer == kfload::EDecoderAnswer::NoDecoder) {
                r->state = kfload::EHeader::NoDecoder;
            } else if (answer != kfload::EDecoderAnswer::Ok || notes.report != kfdec::EReportKind::None) {
                const bool missingData =
                    answer == kfload::EDecoderAnswer::EndsEarly || notes.report == kfdec::EReportKind::MissingData;
                r->state = kfload::EHeader::Damaged;
                r->header.damage = missingData ? kfload::EDamage::EndsEarly : kfload::EDamage::Undecodable;
            }
        }
        r->ok = r->state == kfload::EHeader::Ok;
        r->type = r->ok ? r->header.type : FIF_UNKNOWN;
        if (r->ok) r->reader = std::move(reader);
        return;
    }
    // A camera RAW file is developed for the import's colour space.
    const int rawTarget = kfmodel::TargetColorSpace(kfmodel::ImportSettings().settings());
    if (reader && reader->isOpen() && reader->type() != FIF_UNKNOWN) {
        // Checked before: the same decoder goes on to the pixels.
        r->state = kfload::EHeader::Ok;
        r->header = kfload::SHeaderInfo();
        r->header.type = reader->type();
        r->header.fileBytes = reader->fileBytes();
        r->bitmap = kfload::DecodePhoto(*reader, kfdec::EPurpose::Photo, CImageLoader::DecodeBoundMs(), &r->state,
                                        &r->header, rawTarget, &r->metadata);
        r->type = r->bitmap ? reader->type() : FIF_UNKNOWN;
    } else {
        r->bitmap = kfload::LoadImageToFiBitmap(path, &r->type, &r->state, &r->header, rawTarget, &r->metadata);
    }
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

void CImageLoader::AddFile(const QString& path, bool decodePixels, std::shared_ptr<kfload::CPhotoReader> reader) {
    auto e = std::make_shared<Entry>();
    e->path = path;
    e->decode = decodePixels;
    if (decodePixels) e->reader = std::move(reader);
    m_vFiles.push_back(e);
    m_vResults.emplace_back();
}

FIBITMAP* CImageLoader::TakeBitmap(int i) {
    if (i < 0 || i >= Count()) return nullptr;
    FIBITMAP* b = m_vResults[(size_t)i].bitmap;
    m_vResults[(size_t)i].bitmap = nullptr;
    return b;
}

std::shared_ptr<kfload::CPhotoReader> CImageLoader::TakeReader(int i) {
    if (i < 0 || i >= Count()) return nullptr;
    return std::move(m_vResults[(size_t)i].reader);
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
                r.reader = std::move(e->reader);
                {
                    const kfload::CStopScope stop(&e->givenUp);
                    work(e->path, e->decode, &r);
                }
                // A decode's reader is done with (its decoder ends here).
                if (e->decode) r.reader.reset();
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
                e.givenUp = true;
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
            kfload::ReportRefusal(e.path, m_vResults[i].state, m_vResults[i].header);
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
                const int bound =
                    (m_vFiles[i]->decode ? g_decodeBoundMs.load() : g_checkBoundMs.load()) + kGiveUpAfterBoundMs;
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
