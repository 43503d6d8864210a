// The batch window: processes a whole folder with the current settings
// (8/16-bit or 32-bit output) or, as the image browser, lets the user pick
// one image to open. It scans the source folder on a worker, loads a small
// preview of every image on loader threads, lists every series with a result
// preview and on Start computes and writes the checked series on a process
// thread, one after the other, through the program's pipeline.
//
// Threads: widgets only on the GUI thread. The folder scan, the loader
// threads and the process thread touch no widget; what they find or finish
// is queued to the GUI thread. The process thread works on a copy of
// everything it needs (series files and titles, target, format, settings),
// taken on the GUI thread before it starts. Every preview and every output
// series runs under the program-wide run lock.
#pragma once

#include <FreeImage.h>

#include <QMutex>
#include <QPointer>
#include <QRecursiveMutex>
#include <QThread>
#include <QVarLengthArray>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "batch/batch_series_widget.h"
#include "files/image_writer.h"
#include "gui/window_bases.h"
#include "model/image_loader.h"

class CExposure;
class HDROperatorDockWidget;
class HDRPresetsDockWidget;
class HDRProgressThread;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
namespace GUI {
class CComboBox;
class QLineEditExt;
}  // namespace GUI

// Loads one file's preview picture.
class HDRBatchLoadThread : public QThread {
    Q_OBJECT
public:
    explicit HDRBatchLoadThread(const QString& path) : m_Path(path) {}
    ~HDRBatchLoadThread() override;
    // Hands the decoded photo to the caller, once: its picture (null when
    // none), why the file gives none and what its header says (the
    // picture's full size, which a camera RAW file's embedded preview does
    // not have).
    SListDecode TakeDecoded();
    // Frees a picture nobody took.
    void UnloadBitmap();
    QString m_Path;

protected:
    void run() override;

private:
    SListDecode m_Decoded;
};

// Paces the result previews: one queued request per series. The photos of
// a series that gave its pictures back are decoded here, off the GUI
// thread, before its request, at most one series ahead of the one the GUI
// thread computes.
class HDRBatchPreviewsThread : public QThread {
    Q_OBJECT
public:
    // files[i]: the photos of series i to decode before its request.
    explicit HDRBatchPreviewsThread(int count, std::vector<QStringList> files = {})
        : m_iCount(count), m_Files(std::move(files)) {}
    ~HDRBatchPreviewsThread() override;
    int m_iCount = 0;
    std::atomic<bool> m_bStop{false};
    // Ends the run early, also while it waits for the GUI thread.
    void Stop();
    // The photos decoded for series i (none when it needed none); the
    // thread then goes on to the next series' photos.
    std::vector<SListDecode> TakeDecoded(int index);

signals:
    void calculatePreview(quint32 index);

protected:
    void run() override;

private:
    std::vector<QStringList> m_Files;
    QMutex m_Lock;
    QWaitCondition m_Taken;
    int m_iReadyIndex = -1;
    std::vector<SListDecode> m_Ready;
};

// Everything a batch run needs, copied on the GUI thread before it starts.
struct SBatchRunJob {
    int index = 0;
    QString title;
    VecSExp files;
};
struct SBatchRunSnapshot {
    std::vector<SBatchRunJob> checked;  // by descending index
    int seriesCount = 0;
    QString targetFolder;
    QString extension;
    int hdr32Mode = 0;
    SBatchSettings settings;
    kf::files::SImageFormatOptions format;
};

class HDRBatchWindow;

// Computes and writes every checked series of the snapshot.
class HDRBatchProcessThread : public QThread {
    Q_OBJECT
public:
    HDRBatchProcessThread(SBatchRunSnapshot snapshot, std::atomic<bool>* cancel,
                          std::function<void(int)> onSeriesDone = {})
        : m_Snapshot(std::move(snapshot)), m_pCancel(cancel), m_OnSeriesDone(std::move(onSeriesDone)) {}
    // The files written, in order (read after the thread ended).
    QStringList m_Written;
    // The photos begun while a stop was pending (read after the thread
    // ended): none when the stop is taken after the photo in progress.
    int m_iBegunAfterStop = 0;
    // Sets the cancel flag (GUI thread). The photos in their files and the
    // one being worked on complete - the photo on its way into its file while
    // that file is not there yet, else the one being computed - and no other
    // starts.
    void RequestStop();

signals:
    void removeBatchExposure(quint32 index);

protected:
    void run() override;

private:
    SBatchRunSnapshot m_Snapshot;
    std::atomic<bool>* m_pCancel;
    std::function<void(int)> m_OnSeriesDone;
    // Guards what a stop request reads of the run and what it decides.
    std::mutex m_StopMutex;
    // Writes that have ended, written or not.
    int m_iWritesEnded = 0;
    // The file of the photo on its way into it (empty when none).
    QString m_InFlight;
    // Photos handed to the writer that still complete after a stop.
    int m_iCompleting = 0;
};

class HDRBatchWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock, HDRPresetsDockWidget* presetsDock);
    ~HDRBatchWindow() override;

    void SetBrowserMode(int mode);
    void SetHDR32Mode(int flag);
    void SetSourcePath(const QString& folder) { m_PendingSourcePath = folder; }

    // Handed back after exec(): the series to open as the project.
    VecSExp m_SelectedSeries;
    QStringList m_SelectedFiles;

    // ---- for the main window and tests ----
    int BrowserMode() const { return m_iBrowserMode; }
    int HDR32Mode() const { return m_iHDR32Mode; }
    QString SourcePath() const { return m_SourcePath; }
    int SeriesCount() const { return m_SeriesWidgets.size(); }
    HDRBatchExposureWidget* SeriesWidget(int i) const {
        return i >= 0 && i < m_SeriesWidgets.size() ? m_SeriesWidgets[i] : nullptr;
    }
    QString ImagesTitle() const;
    QString StatusText() const;
    int ProgressValue() const;
    bool IsLoading() const { return m_bLoading; }
    bool PreviewsDone() const { return m_bPreviewsDone; }
    bool IsRunning() const { return m_pProcessThread != nullptr; }
    // Ends the window for the program's end: a run is asked to stop (the
    // photo in progress completes) and the window closes once it has ended;
    // without a run it closes now. `by` names who asked, for the log.
    void StopAndClose(const char* by);
    // The paths the last scan kept, in load order.
    QStringList ScannedFiles() const { return m_ScannedFiles; }
    // Scans started and scans dropped because a newer path replaced them.
    int ScansStarted() const { return m_iScansStarted; }
    int ScansDropped() const { return m_iScansDropped; }
    // The files the last run wrote.
    QStringList LastWrittenFiles() const { return m_LastWritten; }
    std::atomic<bool>& CancelFlag() { return m_bCancel; }
    // The progress of the running batch (null when none).
    HDRProgressThread* Progress() const { return m_pProgressThread.get(); }
    HDRBatchProcessThread* ProcessThread() const { return m_pProcessThread.get(); }
    // Every progress value the bar showed since the last scan began.
    const std::vector<int>& ProgressHistory() const { return m_ProgressHistory; }
    // A stack to compute with instead of the presets dock's tile (null: the
    // tile the preset combo names).
    std::shared_ptr<const CPostProcessing> m_pPresetOverride;
    // Called on the process thread after each series index was handled
    // (tests cancel or look at a run in progress through it).
    std::function<void(int index)> m_OnSeriesDone;

    // Controls, for the main window's drop handling and the tests.
    GUI::QLineEditExt* m_pSourceEdit = nullptr;
    GUI::QLineEditExt* m_pTargetEdit = nullptr;
    GUI::QLineEditExt* m_pFilterEdit = nullptr;
    GUI::QLineEditExt* m_pMaskEdit = nullptr;
    GUI::CComboBox* m_pMatchCombo = nullptr;
    GUI::CComboBox* m_pFormatCombo = nullptr;
    GUI::CComboBox* m_pTypeCombo = nullptr;
    GUI::CComboBox* m_pOperatorCombo = nullptr;
    GUI::CComboBox* m_pSharpenCombo = nullptr;
    GUI::CComboBox* m_pPresetCombo = nullptr;
    QCheckBox* m_pRecursiveBox = nullptr;
    QCheckBox* m_pResortBox = nullptr;
    QCheckBox* m_pDeleteOriginalsBox = nullptr;
    QCheckBox* m_pSubfolderBox = nullptr;
    QCheckBox* m_pPanoramaBox = nullptr;
    QCheckBox* m_pOptimizerBox = nullptr;
    QGroupBox* m_pSourceGroup = nullptr;
    QGroupBox* m_pTargetGroup = nullptr;
    QGroupBox* m_pFilterGroup = nullptr;
    QGroupBox* m_pProcessGroup = nullptr;
    QGroupBox* m_pImagesGroup = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    QLabel* m_pFormatLabel = nullptr;
    QLabel* m_pMaskLabel = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pStartButton = nullptr;
    QPushButton* m_pCloseBrowserButton = nullptr;
    QPushButton* m_pPrepareButton = nullptr;
    QPushButton* m_pMaskResetButton = nullptr;
    QPushButton* m_pMaskDefaultButton = nullptr;

public slots:
    void selectSource();
    void selectTarget();
    void pathChanged(const QString& text);
    void prepare();
    void recursiveClicked();
    void resetFilterClicked();
    void filterTextChanged();
    void extensionSelected(int index);
    void matchModeSelected(int index);
    void operatorSelected(int index);
    void presetSelected(int index);
    void sharpenSelected(int index);
    void calculatePreview(quint32 index);
    void allActiveClicked();
    void allInactiveClicked();
    void onepicSeriesClicked();
    void loadSelectedClicked() {}
    void defaultClicked();
    void resortOnlyClicked();
    void resortMaskLineEditTextChanged();
    void resortMaskResetButtonClicked();
    void resortMaskDefaultButtonClicked();
    void reloadClicked();
    void stopClicked();
    void cancelClicked();
    void startClicked();
    void removeBatchExposure(quint32 index);
    void disableBatchExposure(quint32 index);
    void batchProcessFinished();
    void loadThreadFinished();
    void previewsThreadFinished();
    void progressCancelRequested();
    void rawDevelopmentClosed();
    void panoramaModeClicked();
    void optimizerModeClicked() {}
    void contextMenuOpenSeriesAsProject();
    void contextMenuRemoveSeries();
    void contextCreateNewSeries(HDRExposureLabel* label);
    void contextMenuCutExposure(HDRExposureLabel* label);
    void contextMenuPasteExposure();
    void contextMenuRemoveExposure(HDRExposureLabel* label);
    void done(int result) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The close box's request while the run's progress window blocks this
    // window (app/blocked_close.h).
    bool event(QEvent* event) override;

private:
    // Selects this window's operator in the merge operator dock (by text,
    // the dock's signals blocked).
    void selectDockOperator();
    void BuildControls();
    void FillOutputFormats();
    void UpdateResortControls();
    void DoShowBatchWindowActions();
    void DoLeaveBatchWindowActions();
    void SetStatus(const QString& text);
    void SetProgress(int value);
    void SetStartButton(const QString& text, bool enabled);
    void HideHover();
    // The settings previews and runs compute with, taken now (GUI thread).
    SBatchSettings CurrentSettings() const;

    // ---- scan, loading and previews ----
    void RescanSequence();
    void ScanSourceFolder();
    void ScanFinished(int generation, const QStringList& paths);
    void CancelScan();
    bool StartLoadWave();
    void StopLoadThreads();
    void StartPreviewsThread(int indexA, int indexB, bool full);
    void StopPreviewsThread();
    // Lists a decoded photo: its own series or one that takes it; returns
    // the widget it went to (null when it was left out).
    HDRBatchExposureWidget* TakeLoadedImage(SListDecode decoded);
    // After a photo joined the widget: its result preview is made and its
    // pictures go, unless the series may still take an image (a grouping
    // mode), which keeps its previews until it is full or the loading ends.
    void FinishListedSeries(HDRBatchExposureWidget* widget);
    // The settings the list's previews are made with while loading.
    const SBatchSettings& ListSettings();
    int MatchMode() const;

    // ---- series list ----
    HDRBatchExposureWidget* AddSeriesWidget(CExposure* exposure);
    void ClearSeriesWidgets();
    void UpdateImagesTitle();
    int IndexOfSender() const;
    void ClearClipboard();

    // ---- run ----
    void StartBatch();
    // Asks the running batch to stop after the photo it is working on;
    // the first request is logged with `by` and shown in the progress window.
    void RequestStop(const char* by);
    void ResortPass();
    SBatchRunSnapshot TakeRunSnapshot() const;

    QPointer<HDROperatorDockWidget> m_pOperatorDock;
    HDRPresetsDockWidget* m_pPresetsDock = nullptr;
    int m_iBrowserMode = 0;
    int m_iHDR32Mode = 0;
    QString m_SourcePath;
    QString m_PendingSourcePath;
    QString m_FilterText;
    QString m_ImagesTitle;
    QVarLengthArray<HDRBatchExposureWidget*, 256> m_SeriesWidgets;
    QVBoxLayout* m_pSeriesLayout = nullptr;
    QWidget* m_pSeriesContent = nullptr;
    std::vector<HDRBatchLoadThread*> m_LoadThreads;
    int m_iLoadsFinished = 0;
    int m_iLoadsRunning = 0;
    bool m_bLoading = false;
    HDRBatchPreviewsThread* m_pPreviewsThread = nullptr;
    bool m_bPreviewsDone = false;
    int m_iPreviewIndexA = -1;
    int m_iPreviewIndexB = -1;
    bool m_bPreviewFull = true;
    SBatchSettings m_PreviewSettings;
    // Counts the changes of the choices the previews are made with (a new
    // scan counts as one): a series whose preview was made with the current
    // generation keeps it.
    int m_iSettingsGeneration = 0;
    SBatchSettings m_ListSettings;
    bool m_bStartRequested = false;
    std::unique_ptr<HDRProgressThread> m_pProgressThread;
    std::atomic<bool> m_bCancel{false};
    std::unique_ptr<HDRBatchProcessThread> m_pProcessThread;
    // Photos the running batch was started with.
    int m_iRunPhotos = 0;
    // A close box or the main window's end asked during the run: the window
    // closes once the run has ended.
    bool m_bCloseAfterRun = false;
    QRecursiveMutex m_Mutex;
    int m_iSavedVerbose = 0;
    int m_iSavedPanorama = 0;
    int m_iSavedToneMappingMultiple = 0;
    int m_iSavedStructureType = 0;
    QString m_SavedInfoText;
    QString m_StoredInfoText;
    // Exposure clipboard of cut and paste.
    HDRBatchExposureWidget* m_pCutSeries = nullptr;
    HDRExposureLabel* m_pCutLabel = nullptr;
    // Folder scan on a worker: the newest request wins.
    struct SScan;
    std::vector<std::shared_ptr<SScan>> m_Scans;
    int m_iScanGeneration = 0;
    int m_iScansStarted = 0;
    int m_iScansDropped = 0;
    QStringList m_ScannedFiles;
    QStringList m_LastWritten;
    std::vector<int> m_ProgressHistory;
};
