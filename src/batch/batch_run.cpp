// The batch run: Start, the copy of everything the process thread needs,
// the process thread that computes and writes every checked series (the
// next series' files decoded ahead and the last result written behind, each
// on a thread of its own), the cancel request, the end of a run, and the
// copy-only resort pass.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <system_error>
#include <thread>
#include <vector>

#include "app/progress_service.h"
#include "app/progress_window.h"
#include "batch/batch_host.h"
#include "batch/batch_logic.h"
#include "batch/batch_window.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "gui/controls.h"
#include "model/image_loader.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {
constexpr int kBatchStep = 11;
}

// ---------------------------------------------------------------- start

void HDRBatchWindow::startClicked() {
    int visible = 0;
    if (!m_SourcePath.isEmpty())
        for (HDRBatchExposureWidget* w : m_SeriesWidgets)
            if (w && !w->IsRemoved()) ++visible;
    if (visible == 0) {
        selectSource();
        if (m_SourcePath.isEmpty()) return;
    }
    auto targetMissing = [this] {
        const QString text = m_pTargetEdit->text();
        return text.isEmpty() || QDir::isRelativePath(text) || !kf::platform::isFolder(text);
    };
    if (targetMissing()) {
        selectTarget();
        if (targetMissing()) return;
    }
    QMutexLocker lock(&m_Mutex);
    if (m_bStartRequested && (m_pProcessThread || m_pProgressThread)) return;
    m_bStartRequested = true;
    if (m_bLoading || !m_bPreviewsDone || !m_Scans.empty()) {
        SetStartButton(tr("starte..."), false);
        return;
    }
    StartBatch();
}

SBatchRunSnapshot HDRBatchWindow::TakeRunSnapshot() const {
    SBatchRunSnapshot s;
    s.seriesCount = m_SeriesWidgets.size();
    for (int i = m_SeriesWidgets.size() - 1; i >= 0; --i) {
        HDRBatchExposureWidget* w = m_SeriesWidgets[i];
        if (!w || w->IsRemoved() || w->IsRefused() || (w->isCheckable() && !w->isChecked())) continue;
        s.checked.push_back({i, w->Title(), w->GetFileList()});
    }
    s.targetFolder = m_pTargetEdit->text();
    s.extension = m_pFormatCombo->currentData().toString();
    s.hdr32Mode = m_iHDR32Mode;
    s.settings = CurrentSettings();
    s.format = kfbatch::Host().ImageFormatOptions();
    return s;
}

void HDRBatchWindow::StartBatch() {
    // One run at a time: a start asked for while a run goes on (a second
    // previews pass ending meanwhile) must not replace the running one.
    if (m_pProcessThread || m_pProgressThread) {
        kf::log::write("Batch run: a start during a run is ignored\n");
        return;
    }
    m_pProgressThread = std::make_unique<HDRProgressThread>(1, 0);
    m_bCancel = false;
    HDRProgressThread::beginStep(kBatchStep, true);
    HDRProgressThread::messageText(kBatchStep, tr("Progress Stapelverarbeitung starten"), eMSG_WARNING);
    HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Stapelverarbeitung"));
    for (HDRBatchExposureWidget* w : m_SeriesWidgets)
        if (w) {
            w->BuildFileList();
            w->ReleaseSeries();
        }
    if (m_pResortBox->isChecked()) {
        ResortPass();
        HDRProgressThread::stepProgress(kBatchStep, 1.0f);
        m_pProgressThread.reset();
        defaultClicked();
        return;
    }
    if (HDRProgressWindow* pw = m_pProgressThread->window()) {
        QPushButton* stop = pw->showCancelButton(true);
        connect(stop, &QPushButton::clicked, this, &HDRBatchWindow::progressCancelRequested, Qt::UniqueConnection);
    }
    // The snapshot's settings carry the run's inputs (the dock's values, the
    // options' luminance weights, the stencil painter's table), read here on
    // the GUI thread, so the worker reads no window.
    SBatchRunSnapshot snapshot = TakeRunSnapshot();
    m_iRunPhotos = int(snapshot.checked.size());
    m_bCloseAfterRun = false;
    kf::log::write("Batch run: started, %d photos into %s as %s\n", m_iRunPhotos,
                   kf::platform::encodeFileName(snapshot.targetFolder).constData(),
                   snapshot.extension.toUtf8().constData());
    m_pProcessThread = std::make_unique<HDRBatchProcessThread>(std::move(snapshot), &m_bCancel, m_OnSeriesDone);
    connect(m_pProcessThread.get(), &HDRBatchProcessThread::removeBatchExposure, this,
            &HDRBatchWindow::disableBatchExposure, Qt::QueuedConnection);
    connect(m_pProcessThread.get(), &QThread::finished, this, &HDRBatchWindow::batchProcessFinished,
            Qt::QueuedConnection);
    m_pProcessThread->start(QThread::InheritPriority);
}

// ---------------------------------------------------------------- the thread

namespace {

// One finished photo on its way into its file: the result buffer (8/16-bit
// formats) or the merged bitmap (32-bit formats), owned by the write.
struct SPhotoWrite {
    QString path;
    kf::core::HeapBlock<uint16_t> buffer;
    int width = 0;
    int height = 0;
    kf::files::SImageWriteOptions options;
    FIBITMAP* bitmap = nullptr;
    bool written = false;

    void Write() {
        if (bitmap) {
            written = kf::files::SaveHDRBitmapFile(path, bitmap, options.masterPath, options.masterDpi,
                                                    options.replaceLinkAtTarget, options.colorProfile,
                                                    options.masterMetadata);
            FreeImage_Unload(bitmap);
            bitmap = nullptr;
        } else {
            // The buffer goes as soon as the file's bitmap holds its pixels:
            // the next photo's run needs the memory while this one encodes.
            options.pixelsTaken = [this] { buffer.reset(); };
            written = kf::files::SaveImageFile(path, buffer.get(), width, height, options);
            options.pixelsTaken = nullptr;
            buffer.reset();
        }
    }
};

// Encoding and writing a photo is mostly one thread's work, the run of the
// next photo uses every core: the write goes to a thread of its own while
// the batch thread loads and runs the next photo. At most one photo is on
// its way, so a run holds one result buffer more than one after the other.
// The writer needs no run lock: the batch's formats are filled on Qt's
// thread pool (8/16-bit) or come merged already (32-bit), so no buffer or
// flag of the core's runs is touched, and the file writer keeps no state.
class CPhotoWriter {
public:
    // `done` is called on the writing thread once a photo's write has ended.
    explicit CPhotoWriter(std::function<void()> done) : m_Done(std::move(done)) {}
    ~CPhotoWriter() { Wait(); }
    CPhotoWriter(const CPhotoWriter&) = delete;
    CPhotoWriter& operator=(const CPhotoWriter&) = delete;

    // The photo to fill before Start; after Wait it tells whether it was written.
    SPhotoWrite& Job() { return m_Job; }
    bool Busy() const { return m_Thread.joinable(); }
    void Start() {
        m_Job.written = false;
        try {
            m_Thread = std::thread([this] { Write(); });
        } catch (const std::system_error&) {
            // No thread to be had (a limit on threads): written here, as one
            // after the other.
            Write();
        }
    }
    void Wait() {
        if (m_Thread.joinable()) m_Thread.join();
    }

private:
    void Write() {
        m_Job.Write();
        if (m_Done) m_Done();
    }

    SPhotoWrite m_Job;
    std::thread m_Thread;
    std::function<void()> m_Done;
};

// Decoding a photo file is one thread's work as well: the files of the next
// series are decoded on a thread of their own while the batch thread runs
// the current one, and go into that series' load as if its loader had just
// decoded them. A file that did not decode is left to the load, which reads
// it again and reports why. At most one series is decoded ahead.
class CSeriesReader {
public:
    ~CSeriesReader() { Drop(); }
    CSeriesReader() = default;
    CSeriesReader(const CSeriesReader&) = delete;
    CSeriesReader& operator=(const CSeriesReader&) = delete;

    void Start(const VecSExp& files, size_t job) {
        Drop();
        m_Files = files;
        m_Job = job;
        try {
            m_Thread = std::thread([this] {
                CImageLoader loader;
                for (const SExp& f : m_Files) loader.AddFile(f.path, true);
                loader.Load();
                for (size_t i = 0; i < m_Files.size(); ++i) {
                    FIBITMAP* bitmap = loader.TakeBitmap(int(i));
                    if (!bitmap) continue;
                    const CImageLoader::Result& r = loader.GetResult(int(i));
                    m_Files[i].bitmap = bitmap;
                    m_Files[i].type = r.type;
                    m_Files[i].metadata = r.metadata;
                }
            });
        } catch (const std::system_error&) {
            // Without a thread the series' load decodes its files itself.
            m_Files.clear();
        }
    }
    // Whether the files of job `job` are being decoded.
    bool Holds(size_t job) const { return m_Thread.joinable() && m_Job == job; }
    // The files with their decoded bitmaps; the load they are handed to
    // takes the bitmaps over.
    VecSExp Take() {
        if (m_Thread.joinable()) m_Thread.join();
        VecSExp files;
        files.swap(m_Files);
        return files;
    }
    void Drop() {
        for (SExp& f : Take())
            if (f.bitmap) FreeImage_Unload(f.bitmap);
    }

private:
    VecSExp m_Files;
    size_t m_Job = 0;
    std::thread m_Thread;
};

}  // namespace

void HDRBatchProcessThread::run() {
    const SBatchRunSnapshot& s = m_Snapshot;
    const int j = int(s.checked.size());
    const int n = std::max(1, s.seriesCount);
    MP_UI_SetAnimCount(0.0f);
    int k = 0;
    const double runStart = MP_UI_GetTimeStamp();
    size_t next = 0;
    // The buffer of the last run, on its way to the writer.
    kf::core::HeapBlock<uint16_t> result;
    CPhotoWriter writer([this] {
        std::lock_guard<std::mutex> lock(m_StopMutex);
        ++m_iWritesEnded;
        m_InFlight.clear();
    });
    // Photos handed to the writer so far.
    int handed = 0;
    CSeriesReader reader;
    // A series counts as handled (progress line, its row leaves the list,
    // m_OnSeriesDone) only once its file is written: while a photo is on its
    // way, the series handled after it wait here, in order.
    struct SHandled {
        int index;
        bool photo;
    };
    std::vector<SHandled> waiting;
    auto handled = [&](const SHandled& h) {
        if (h.photo) {
            ++k;
            HDRProgressThread::messageText(kBatchStep, kfbatch::ProgressLine(k, j, MP_UI_GetElapsedMs(runStart)),
                                           eMSG_WARNING);
        }
        emit removeBatchExposure(quint32(h.index));
        HDRProgressThread::stepProgress(kBatchStep, 1.0f - float(h.index) / float(n));
        if (m_OnSeriesDone) m_OnSeriesDone(h.index);
    };
    auto seriesHandled = [&](int index, bool photo) {
        if (writer.Busy())
            waiting.push_back({index, photo});
        else
            handled({index, photo});
    };
    // Waits for the photo on its way and reports it and the series after it.
    auto finishWrite = [&] {
        if (!writer.Busy()) return;
        writer.Wait();
        SPhotoWrite& done = writer.Job();
        if (done.written) m_Written << kf::files::OutputPathFor(done.path, kf::files::ImageEndingOf(done.path));
        std::vector<SHandled> list;
        list.swap(waiting);
        // The series after the written one were passed while it was on its
        // way; a stop requested meanwhile ends the run before them, as it
        // would have one after the other.
        for (size_t a = 0; a < list.size(); ++a) {
            if (a > 0 && m_pCancel && m_pCancel->load()) break;
            handled(list[a]);
        }
    };
    // Hands the finished photo of series `index` to the writer. Its name is
    // chosen only now, after the photo before it is in its file, so the
    // "_0", "_1" rule sees every earlier output. A photo begun while the one
    // before it was still on its way into its file is dropped, as if it had
    // not been started, when the stop came before that file was there (also
    // from m_OnSeriesDone): one after the other, it would not have begun.
    // False then, and the run ends. `master`: what the file takes of the
    // series' master (its metadata as its load read them, its profile).
    auto handOver = [&](int index, const QString& title, const HDRBatchExposureWidget::SOutputMaster& master) {
        finishWrite();
        if (m_pCancel && m_pCancel->load()) {
            std::lock_guard<std::mutex> lock(m_StopMutex);
            if (handed >= m_iCompleting) return false;
        }
        SPhotoWrite& job = writer.Job();
        job.path = kfbatch::FreeOutputPath(s.targetFolder, title, s.extension);
        const QString shown = s.hdr32Mode == 0 ? job.path : QFileInfo(job.path).fileName();
        HDRProgressThread::messageText(kBatchStep, QCoreApplication::translate("HDRBatchWindow", "Speichere") +
                                                       QLatin1Char(' ') + shown, eMSG_INFO);
        job.options = kf::files::SImageWriteOptions();
        job.options.quality = 100;
        job.options.masterPath = master.path;
        job.options.masterMetadata = master.metadata;
        job.options.masterDpi = master.dpi;
        job.options.colorProfile = master.colorProfile;
        // The name was chosen as free: a link that appeared there is refused.
        job.options.replaceLinkAtTarget = false;
        job.options.format = s.format;
        waiting.push_back({index, true});
        {
            std::lock_guard<std::mutex> lock(m_StopMutex);
            m_InFlight = kf::files::OutputPathFor(job.path, kf::files::ImageEndingOf(job.path));
        }
        ++handed;
        writer.Start();
        return true;
    };

    for (int i = s.seriesCount - 1; i >= 0; --i) {
        if (m_pCancel && m_pCancel->load()) break;
        if (next < s.checked.size() && s.checked[next].index == i) {
            if (m_pCancel && m_pCancel->load()) ++m_iBegunAfterStop;
            const size_t current = next++;
            const SBatchRunJob& job = s.checked[current];
            // The files with their bitmaps when they were decoded ahead (the
            // load below takes them over), else as listed.
            const VecSExp files = reader.Holds(current) ? reader.Take() : job.files;
            if (next < s.checked.size()) reader.Start(s.checked[next].files, next);
            MP_UI_AdvanceRandomSeed();
            MP_UI_SetAnimCount(MP_UI_GetAnimCount() + 1.0f);
            bool started = false;
            HDRBatchExposureWidget::SOutputMaster master;
            if (s.hdr32Mode == 0) {
                int w = 0, h = 0;
                if (HDRBatchExposureWidget::LoadAndProcess(files, s.settings, job.title, &result, &w, &h, &master)) {
                    finishWrite();
                    SPhotoWrite& out = writer.Job();
                    out.buffer = std::move(result);
                    out.width = w;
                    out.height = h;
                    out.bitmap = nullptr;
                    if (!handOver(i, job.title, master)) break;
                    started = true;
                }
            } else {
                bool loaded = false;
                if (FIBITMAP* bmp = HDRBatchExposureWidget::LoadAndMerge32(files, s.settings, job.title, &loaded, &master)) {
                    finishWrite();
                    SPhotoWrite& out = writer.Job();
                    out.bitmap = bmp;
                    if (!handOver(i, job.title, master)) {
                        FreeImage_Unload(bmp);
                        out.bitmap = nullptr;
                        break;
                    }
                    started = true;
                } else if (loaded) {
                    HDRProgressThread::messageText(
                        kBatchStep, QCoreApplication::translate("HDRBatchWindow", "Zu wenig Arbeitsspeicher"), eMSG_ERROR);
                }
            }
            if (!started) seriesHandled(i, true);
        } else {
            seriesHandled(i, false);
        }
    }
    finishWrite();
}

// ---------------------------------------------------------------- cancel and end

void HDRBatchProcessThread::RequestStop() {
    std::lock_guard<std::mutex> lock(m_StopMutex);
    if (!m_pCancel || m_pCancel->load()) return;
    // The photos written and the one being worked on complete: that is the
    // photo on its way into its file while its file is not there yet (the
    // user sees the files appear), else the one being computed.
    const bool inItsFile = !m_InFlight.isEmpty() && kf::platform::pathExists(m_InFlight);
    m_iCompleting = m_iWritesEnded + (inItsFile ? 1 : 0) + 1;
    m_pCancel->store(true);
}

void HDRBatchWindow::progressCancelRequested() { RequestStop("stop button"); }

void HDRBatchWindow::RequestStop(const char* by) {
    if (m_bCancel.load()) return;
    if (m_pProcessThread) m_pProcessThread->RequestStop();
    else m_bCancel = true;
    // Said at once, where the user looks and in the log; the run itself
    // ends after the photo it is working on.
    HDRProgressThread::messageText(kBatchStep, tr("Wird abgebrochen"), eMSG_WARNING);
    kf::log::write("Batch run: stop requested (%s); the photo in progress completes, no other starts\n", by);
}

void HDRBatchWindow::StopAndClose(const char* by) {
    if (!m_pProcessThread) {
        close();
        return;
    }
    m_bCloseAfterRun = true;
    RequestStop(by);
}

void HDRBatchWindow::batchProcessFinished() {
    const bool stopped = m_bCancel.load();
    int begunAfterStop = 0;
    if (m_pProcessThread) {
        m_pProcessThread->wait();
        m_LastWritten = m_pProcessThread->m_Written;
        begunAfterStop = m_pProcessThread->m_iBegunAfterStop;
    }
    kf::log::write("Batch run: %s, %d of %d photos written\n", stopped ? "stopped" : "finished",
                   int(m_LastWritten.size()), m_iRunPhotos);
    if (stopped) kf::log::write("Batch run: %d photos begun after the stop request\n", begunAfterStop);
    m_pProgressThread.reset();
    m_pProcessThread.reset();
    // Every choice goes back to its default, the target format included.
    defaultClicked();
    if (m_bCloseAfterRun) {
        m_bCloseAfterRun = false;
        close();
    }
}

// ---------------------------------------------------------------- resort

void HDRBatchWindow::ResortPass() {
    const QString format = kfbatch::ResortFormatOfMask(m_pMaskEdit->text());
    const int n = m_SeriesWidgets.size();
    const bool subfolder = m_pSubfolderBox->isChecked();
    const bool deleteOriginals = m_pDeleteOriginalsBox->isChecked();
    for (int d = n - 1; d >= 0; --d) {
        HDRBatchExposureWidget* w = m_SeriesWidgets[d];
        if (w && !w->IsRemoved() && (!w->isCheckable() || w->isChecked())) {
            QString folder = m_pTargetEdit->text() + QLatin1Char('/');
            if (subfolder) folder += w->Title() + QLatin1Char('/');
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (subfolder) kf::platform::makeFolders(folder);
            const VecSExp files = w->GetFileList();
            for (int m = 1; m <= int(files.size()); ++m) {
                const QString source = files[size_t(m - 1)].path;
                const QString name = QFileInfo(source).fileName();
                const int dot = name.lastIndexOf(QLatin1Char('.'));
                const QString extension = dot >= 0 ? name.mid(dot) : QString();
                const QString target = folder + kfbatch::ResortName(format, n - d, m) + extension;
                // An existing target is never overwritten.
                if (!kf::platform::pathExists(target) &&
                    kf::platform::copyFileSafely(source, target) == kf::platform::FileWrite::Ok && deleteOriginals &&
                    QFileInfo(source).absoluteFilePath() != QFileInfo(target).absoluteFilePath())
                    kf::platform::removeFile(source);
            }
        }
        if (w) {
            w->BuildFileList();
            w->ReleaseSeries();
        }
        removeBatchExposure(quint32(d));
        HDRProgressThread::stepProgress(kBatchStep, 1.0f - float(d) / float(std::max(1, n)));
    }
}
