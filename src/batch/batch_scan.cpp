// The batch window's folder scan (on a worker: a new path cancels the
// previous scan), the loader threads that read a fast preview of each file,
// the grouping of the loaded images into series, and the previews thread
// that paces the result previews.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <cmath>
#include <cstdio>

#include "batch/batch_logic.h"
#include "batch/batch_window.h"
#include "core/statistics.h"
#include "gui/controls.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/model_services.h"
#include "model/photo_reader.h"
#include "platform/file_names.h"
#include "platform/memory_info.h"

namespace {

void logText(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

}  // namespace

// ---------------------------------------------------------------- loader thread

HDRBatchLoadThread::~HDRBatchLoadThread() {
    wait();
    UnloadBitmap();
}

SListDecode HDRBatchLoadThread::TakeDecoded() { return std::move(m_Decoded); }

void HDRBatchLoadThread::UnloadBitmap() {
    if (m_Decoded.bitmap) FreeImage_Unload(m_Decoded.Take());
}

void HDRBatchLoadThread::run() { m_Decoded = DecodeForList(m_Path); }

// ---------------------------------------------------------------- previews thread

HDRBatchPreviewsThread::~HDRBatchPreviewsThread() {
    Stop();
    wait();
}

void HDRBatchPreviewsThread::Stop() {
    m_bStop = true;
    QMutexLocker lock(&m_Lock);
    m_Taken.wakeAll();
}

std::vector<SListDecode> HDRBatchPreviewsThread::TakeDecoded(int index) {
    QMutexLocker lock(&m_Lock);
    if (index != m_iReadyIndex) return {};
    m_iReadyIndex = -1;
    m_Taken.wakeAll();
    return std::move(m_Ready);
}

void HDRBatchPreviewsThread::run() {
    for (int i = 0; i < m_iCount && !m_bStop.load(); ++i) {
        if (size_t(i) < m_Files.size() && !m_Files[size_t(i)].isEmpty()) {
            // One series ahead at most: the GUI thread takes the photos of
            // the one before first.
            {
                QMutexLocker lock(&m_Lock);
                while (!m_bStop.load() && m_iReadyIndex >= 0) m_Taken.wait(&m_Lock);
            }
            std::vector<SListDecode> decoded;
            for (const QString& path : m_Files[size_t(i)])
                if (!m_bStop.load()) decoded.push_back(DecodeForList(path));
            if (m_bStop.load()) break;
            QMutexLocker lock(&m_Lock);
            m_Ready = std::move(decoded);
            m_iReadyIndex = i;
        }
        emit calculatePreview(quint32(i));
    }
}

// ---------------------------------------------------------------- scan

struct HDRBatchWindow::SScan {
    int generation = 0;
    std::atomic<bool> cancel{false};
    QThread* thread = nullptr;
};

void HDRBatchWindow::pathChanged(const QString&) {
    const QString text = m_pSourceEdit->text();
    if (text.isEmpty() || QDir::isRelativePath(text) || !kf::platform::isFolder(text)) {
        CancelScan();
        StopLoadThreads();
        StopPreviewsThread();
        m_SourcePath.clear();
        ClearSeriesWidgets();
        SetStatus(tr("Bitte gültigen Quell & Zielordner wählen..."));
        return;
    }
    if (text == m_SourcePath) return;
    StopLoadThreads();
    StopPreviewsThread();
    ClearSeriesWidgets();
    m_SourcePath = text;
    ScanSourceFolder();
}

void HDRBatchWindow::RescanSequence() {
    StopLoadThreads();
    StopPreviewsThread();
    ClearSeriesWidgets();
    ScanSourceFolder();
}

void HDRBatchWindow::recursiveClicked() { RescanSequence(); }
void HDRBatchWindow::extensionSelected(int) { RescanSequence(); }
void HDRBatchWindow::matchModeSelected(int) { RescanSequence(); }
void HDRBatchWindow::reloadClicked() { RescanSequence(); }

void HDRBatchWindow::filterTextChanged() {
    if (m_pFilterEdit->text() == m_FilterText) return;
    m_FilterText = m_pFilterEdit->text();
    RescanSequence();
}

void HDRBatchWindow::resetFilterClicked() {
    m_pFilterEdit->clear();
    filterTextChanged();
}

void HDRBatchWindow::stopClicked() {
    // During a run it stops the run, as the progress window's stop button
    // does; the previews the run started from stay as they are.
    if (IsRunning()) {
        RequestStop("stop slot");
        return;
    }
    StopLoadThreads();
    for (HDRBatchExposureWidget* w : m_SeriesWidgets)
        if (w) w->m_bPreviewsReady = true;
    StartPreviewsThread(-1, -1, true);
}

void HDRBatchWindow::CancelScan() {
    for (const std::shared_ptr<SScan>& s : m_Scans) s->cancel = true;
    for (const std::shared_ptr<SScan>& s : m_Scans) {
        s->thread->wait();
        delete s->thread;
    }
    m_Scans.clear();
}

void HDRBatchWindow::ScanSourceFolder() {
    StopLoadThreads();
    SetStatus(tr("Der Quellordner wird nach Dateien durchsucht."));
    logText(QStringLiteral("LoadPath: ") + m_SourcePath);
    // Listing a folder, above all with its subfolders, can take long (a "/"
    // typed into the edit names the whole disk): it runs on a worker, and a
    // newer scan cancels this one. The list is filled on the GUI thread.
    for (const std::shared_ptr<SScan>& s : m_Scans) s->cancel = true;
    auto scan = std::make_shared<SScan>();
    scan->generation = ++m_iScanGeneration;
    ++m_iScansStarted;
    const QString folder = m_SourcePath;
    const bool recursive = m_pRecursiveBox->isChecked();
    QPointer<HDRBatchWindow> self(this);
    scan->thread = QThread::create([folder, recursive, scan = scan.get(), self]() {
        QStringList paths = kfbatch::ListFolderFiles(folder, recursive, &scan->cancel);
        if (scan->cancel) return;
        const int generation = scan->generation;
        QMetaObject::invokeMethod(
            qApp, [self, generation, paths]() {
                if (self) self->ScanFinished(generation, paths);
            },
            Qt::QueuedConnection);
    });
    m_Scans.push_back(scan);
    scan->thread->start();
    // Finished scans are reaped as later ones start.
    for (auto it = m_Scans.begin(); it != m_Scans.end();) {
        if ((*it)->cancel && (*it)->thread->isFinished()) {
            ++m_iScansDropped;
            delete (*it)->thread;
            it = m_Scans.erase(it);
        } else {
            ++it;
        }
    }
}

void HDRBatchWindow::ScanFinished(int generation, const QStringList& paths) {
    // Only the newest scan's list counts.
    if (generation != m_iScanGeneration) {
        ++m_iScansDropped;
        return;
    }
    for (auto it = m_Scans.begin(); it != m_Scans.end(); ++it)
        if ((*it)->generation == generation) {
            (*it)->thread->wait();
            delete (*it)->thread;
            m_Scans.erase(it);
            break;
        }
    logText(QStringLiteral("Batchfiles before Extension Filter: %1").arg(paths.size()));
    const QStringList kept = kfbatch::FilterFiles(paths, m_pTypeCombo->currentData().toInt(), m_pFilterEdit->text());
    logText(QStringLiteral("Batchfiles after Extension Filter: %1").arg(kept.size()));
    m_ScannedFiles = kept;
    m_ProgressHistory.clear();
    // The list's previews are made with the settings as they are now.
    ++m_iSettingsGeneration;
    if (kept.isEmpty()) {
        SetStatus(tr("Der Quellordner enthält keine Bilddateien."));
        return;
    }
    StopLoadThreads();
    for (const QString& p : kept) {
        auto* t = new HDRBatchLoadThread(p);
        connect(t, &QThread::finished, this, &HDRBatchWindow::loadThreadFinished, Qt::QueuedConnection);
        m_LoadThreads.push_back(t);
    }
    SetStatus(tr("Order wird nach Bildmaterial durchsucht..."));
    m_bLoading = StartLoadWave();
    if (m_bLoading) {
        SetProgress(0);
        m_pProgressBar->setEnabled(true);
    }
}

// ---------------------------------------------------------------- loading

int HDRBatchWindow::MatchMode() const { return m_pMatchCombo->currentData().toInt(); }

bool HDRBatchWindow::StartLoadWave() {
    QMutexLocker lock(&m_Mutex);
    const int n = MatchMode();
    const int limit = n > 0 ? n : std::max(1, QThread::idealThreadCount());
    int started = 0;
    for (HDRBatchLoadThread* t : m_LoadThreads) {
        if (started >= limit) break;
        if (t->isRunning() || t->isFinished()) continue;
        // Low, not idle: an idle thread (SCHED_IDLE on Linux) gets no time
        // at all while other programs keep the cores busy, and the window
        // then waited for its photos for minutes.
        t->start(QThread::LowPriority);
        ++started;
    }
    m_iLoadsRunning += started;
    return started > 0;
}

void HDRBatchWindow::loadThreadFinished() {
    QMutexLocker lock(&m_Mutex);
    if (!m_bLoading) return;
    // The sender is looked up by address only: a thread deleted by a rescan
    // may still have its end queued.
    // sender() once: it locks and walks the connections, and asked for each
    // of a folder's threads at each photo's end it took most of the GUI
    // thread's time listing thousands of photos.
    QObject* const from = sender();
    HDRBatchLoadThread* thread = nullptr;
    for (HDRBatchLoadThread* t : m_LoadThreads)
        if (static_cast<QObject*>(t) == from && t->isFinished()) thread = t;
    SListDecode decoded;
    if (thread) {
        decoded = thread->TakeDecoded();
        ++m_iLoadsFinished;
        --m_iLoadsRunning;
    }
    // The next wave decodes while this photo is converted and its previews
    // are made here: the wave's picture and this one are all the loading
    // holds.
    const bool started = m_iLoadsRunning == 0 && StartLoadWave();
    if (thread) {
        FinishListedSeries(TakeLoadedImage(std::move(decoded)));
        SetProgress(int(double(m_pProgressBar->maximum()) * 0.8 * m_iLoadsFinished / double(m_LoadThreads.size())));
    }
    // A rescan or a stop while the photo was listed ended the loading.
    if (!m_bLoading || m_iLoadsRunning > 0 || started) return;
    if (MatchMode() == 0)
        for (HDRBatchExposureWidget* w : m_SeriesWidgets)
            if (w) w->RefreshThumbnails();
    SetProgress(int(double(m_pProgressBar->maximum()) * 0.8));
    m_bLoading = false;
    // What the photos' conversions left free on the heap goes back.
    kf::platform::returnFreeMemory();
    for (HDRBatchExposureWidget* w : m_SeriesWidgets)
        if (w) w->m_bPreviewsReady = true;
    StartPreviewsThread(-1, -1, true);
}

const SBatchSettings& HDRBatchWindow::ListSettings() {
    if (m_ListSettings.generation != m_iSettingsGeneration) m_ListSettings = CurrentSettings();
    return m_ListSettings;
}

void HDRBatchWindow::FinishListedSeries(HDRBatchExposureWidget* w) {
    if (!w || !w->Series()) return;
    if (w->IsRefused()) {
        // Its thumbnail is made; nothing is computed for it.
        w->ReleasePictures();
        return;
    }
    const int n = MatchMode();
    if (n > 1 && w->CanTakeExposure() && w->ExposureCount() < n) {
        // The list shows previews only and a run loads its photos again at
        // full size: the full-size picture and weight maps would only sit
        // in memory, 20 photos of 12 MP more than a gigabyte.
        w->ReleaseFullSize();
        return;
    }
    w->UpdatePreview(true, ListSettings());
}

HDRBatchExposureWidget* HDRBatchWindow::TakeLoadedImage(SListDecode decoded) {
    FIBITMAP* bmp = decoded.bitmap;
    const QString& path = decoded.path;
    // A file the run could not process is listed before the run, unchecked
    // and marked with the reason the run would refuse it for.
    if (!bmp) {
        HDRBatchExposureWidget* w = AddSeriesWidget(nullptr);
        w->MarkRefused(kfload::RefusalMessage(path, decoded.state, decoded.header));
        return w;
    }
    auto* e = new CListedExposure();
    const bool ok = e->Load(path, decoded.header.type, decoded.metadata) && e->SetImage(bmp);
    const int bw = int(FreeImage_GetWidth(bmp)), bh = int(FreeImage_GetHeight(bmp));
    // The exposure holds its own copy.
    FreeImage_Unload(decoded.Take());
    if (!ok) {
        delete e;
        HDRBatchExposureWidget* w = AddSeriesWidget(nullptr);
        w->MarkRefused(kfload::RefusalMessage(path, kfload::EHeader::NotEnoughMemory, decoded.header));
        return w;
    }
    // The header's size is the picture's; the preview read here may be smaller.
    if (!CExposureSeries::LargeEnough(decoded.header.width, decoded.header.height)) {
        HDRBatchExposureWidget* w = AddSeriesWidget(e);
        w->MarkRefused(CExposureSeries::TooSmallRefusal(path));
        return w;
    }
    const int n = MatchMode();
    if (n > 0) {
        HDRBatchExposureWidget* target = nullptr;
        for (int i = m_SeriesWidgets.size() - 1; i >= 0 && !target; --i) {
            HDRBatchExposureWidget* w = m_SeriesWidgets[i];
            if (w && w->CanTakeExposure() && w->ExposureCount() < n && w->Series()->m_iWidth == bw &&
                w->Series()->m_iHeight == bh)
                target = w;
        }
        if (!target) return AddSeriesWidget(e);
        if (!target->AddExposure(e)) delete e;
        return target;
    }
    const float L = MP_UI_GetAverageLuminanceFull(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight),
                                                  e->GetPreviewImage());
    if (L < 0.01f || L >= 0.95f) {
        delete e;
        return nullptr;
    }
    float T = 0.5f;
    if (L >= 0.8f) T = 0.5f - std::fabs(L - 0.8f);
    if (L <= 0.2f) T = T - std::fabs(L - 0.2f);
    HDRBatchExposureWidget* best = nullptr;
    float bestScore = T;
    for (int i = m_SeriesWidgets.size() - 1; i >= 0; --i) {
        HDRBatchExposureWidget* w = m_SeriesWidgets[i];
        // Candidates: visible series that can still take an image.
        if (!w || w->IsRemoved() || !w->CanTakeExposure()) continue;
        const float score = w->CalcSimilarity(e);
        if (score >= 0.99f) {
            best = w;
            break;
        }
        if (score > bestScore || (score == bestScore && best && score > T)) {
            bestScore = score;
            best = w;
        }
    }
    if (!best) return AddSeriesWidget(e);
    if (!best->AddExposure(e)) delete e;
    return best;
}

void HDRBatchWindow::StopLoadThreads() {
    QMutexLocker lock(&m_Mutex);
    for (HDRBatchLoadThread* t : m_LoadThreads) {
        t->blockSignals(true);
        // A thread that ended but whose end was not handled yet still holds
        // its bitmap: it is freed with the thread, so memory stays flat.
        t->wait();
        t->UnloadBitmap();
        delete t;
    }
    m_LoadThreads.clear();
    m_iLoadsFinished = 0;
    m_iLoadsRunning = 0;
    m_bLoading = false;
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
}

// ---------------------------------------------------------------- previews

void HDRBatchWindow::StartPreviewsThread(int indexA, int indexB, bool full) {
    if (m_bLoading) return;
    m_bPreviewFull = full;
    if (!m_SeriesWidgets.isEmpty()) {
        StopPreviewsThread();
        m_iPreviewIndexA = indexA;
        m_iPreviewIndexB = indexB;
        m_PreviewSettings = CurrentSettings();
        SetStatus(tr("Previews der gefundenen Bilder werden erzeugt..."));
        // The photos of the series whose previews are to be made again and
        // that gave their pictures back: the thread decodes them ahead.
        std::vector<QStringList> files(size_t(m_SeriesWidgets.size()));
        for (int i = 0; i < m_SeriesWidgets.size(); ++i) {
            HDRBatchExposureWidget* w = m_SeriesWidgets[i];
            const bool chosen = (indexA == -1 && indexB == -1) || i == indexA || i == indexB;
            if (chosen && w && !w->IsRefused() && !w->IsRemoved() &&
                w->PreviewGeneration() != m_PreviewSettings.generation)
                files[size_t(i)] = w->FilesToReload();
        }
        m_pPreviewsThread = new HDRBatchPreviewsThread(m_SeriesWidgets.size(), std::move(files));
        connect(m_pPreviewsThread, &HDRBatchPreviewsThread::calculatePreview, this, &HDRBatchWindow::calculatePreview,
                Qt::QueuedConnection);
        connect(m_pPreviewsThread, &QThread::finished, this, &HDRBatchWindow::previewsThreadFinished,
                Qt::QueuedConnection);
        m_pPreviewsThread->start(QThread::LowPriority);
    } else {
        SetStatus(tr("Der Quellordner enthält keine Bilddateien."));
        SetProgress(0);
        m_bPreviewsDone = true;
        SetStartButton(tr("Starten"), true);
    }
}

void HDRBatchWindow::calculatePreview(quint32 index) {
    if (sender() != m_pPreviewsThread || !m_pPreviewsThread || m_pPreviewsThread->m_bStop) return;
    const int i = int(index);
    std::vector<SListDecode> decoded = m_pPreviewsThread->TakeDecoded(i);
    if ((m_iPreviewIndexA == -1 && m_iPreviewIndexB == -1) || i == m_iPreviewIndexA || i == m_iPreviewIndexB)
        if (HDRBatchExposureWidget* w = SeriesWidget(i))
            w->UpdatePreview(m_bPreviewFull, m_PreviewSettings, std::move(decoded));
    const double max = m_pProgressBar->maximum();
    SetProgress(int(max * 0.8 + max * double(0.19999999f) * (i + 1) / double(std::max(1, int(m_SeriesWidgets.size())))));
}

void HDRBatchWindow::previewsThreadFinished() {
    if (sender() != m_pPreviewsThread) return;
    SetProgress(m_pProgressBar->maximum());
    m_iPreviewIndexA = m_iPreviewIndexB = -1;
    SetStatus(m_iBrowserMode ? tr("Bildersuche abgeschlossen") : tr("Bilder anpassen oder Berechnung starten"));
    logText(QStringLiteral("Batch window: the previews of %1 series are done").arg(m_SeriesWidgets.size()));
    QMutexLocker lock(&m_Mutex);
    m_bPreviewsDone = true;
    if (m_bStartRequested) StartBatch();
}

void HDRBatchWindow::StopPreviewsThread() {
    m_bPreviewsDone = false;
    if (m_pPreviewsThread) {
        m_pPreviewsThread->Stop();
        m_pPreviewsThread->wait();
        delete m_pPreviewsThread;
        m_pPreviewsThread = nullptr;
    }
    m_iPreviewIndexA = m_iPreviewIndexB = -1;
}
