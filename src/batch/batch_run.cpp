// The batch run: Start, the copy of everything the process thread needs,
// the process thread that computes and writes every checked series, the
// cancel request, the end of a run, and the copy-only resort pass.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "app/progress_service.h"
#include "app/progress_window.h"
#include "batch/batch_host.h"
#include "batch/batch_logic.h"
#include "batch/batch_window.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "gui/controls.h"

namespace {
constexpr int kBatchStep = 11;
}

// ---------------------------------------------------------------- start

void HDRBatchWindow::startClicked() {
    int visible = 0;
    if (!m_SourcePath.isEmpty())
        for (HDRBatchExposureWidget* w : m_SeriesWidgets)
            if (w && !w->isHidden()) ++visible;
    if (visible == 0) {
        selectSource();
        if (m_SourcePath.isEmpty()) return;
    }
    auto targetMissing = [this] {
        const QDir dir(m_pTargetEdit->text());
        return m_pTargetEdit->text().isEmpty() || dir.isRelative() || !dir.exists();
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
        if (!w || w->isHidden() || (w->isCheckable() && !w->isChecked())) continue;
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
    m_pProcessThread = std::make_unique<HDRBatchProcessThread>(TakeRunSnapshot(), &m_bCancel, m_OnSeriesDone);
    connect(m_pProcessThread.get(), &HDRBatchProcessThread::removeBatchExposure, this,
            &HDRBatchWindow::disableBatchExposure, Qt::QueuedConnection);
    connect(m_pProcessThread.get(), &QThread::finished, this, &HDRBatchWindow::batchProcessFinished,
            Qt::QueuedConnection);
    m_pProcessThread->start(QThread::InheritPriority);
}

// ---------------------------------------------------------------- the thread

void HDRBatchProcessThread::run() {
    const SBatchRunSnapshot& s = m_Snapshot;
    const int j = int(s.checked.size());
    const int n = std::max(1, s.seriesCount);
    MP_UI_SetAnimCount(0.0f);
    int k = 0;
    double sumMs = 0.0;
    size_t next = 0;
    std::vector<uint16_t> result;
    for (int i = s.seriesCount - 1; i >= 0; --i) {
        if (m_pCancel && m_pCancel->load()) break;
        if (next < s.checked.size() && s.checked[next].index == i) {
            const SBatchRunJob& job = s.checked[next++];
            MP_UI_AdvanceRandomSeed();
            MP_UI_SetAnimCount(MP_UI_GetAnimCount() + 1.0f);
            const double t0 = MP_UI_GetTimeStamp();
            if (s.hdr32Mode == 0) {
                int w = 0, h = 0;
                if (HDRBatchExposureWidget::LoadAndProcess(job.files, s.settings, job.title, &result, &w, &h)) {
                    const QString path = kfbatch::FreeOutputPath(s.targetFolder, job.title, s.extension);
                    HDRProgressThread::messageText(kBatchStep, QCoreApplication::translate("HDRBatchWindow", "Speichere") +
                                                                   QLatin1Char(' ') + path, eMSG_INFO);
                    kf::files::SImageWriteOptions options;
                    options.quality = 100;
                    options.masterPath = job.files.empty() ? QString() : job.files.front().path;
                    options.format = s.format;
                    if (kf::files::SaveImageFile(path, result.data(), w, h, options))
                        m_Written << kf::files::OutputPathFor(path, kf::files::ImageEndingOf(path));
                }
            } else {
                bool loaded = false;
                if (FIBITMAP* bmp = HDRBatchExposureWidget::LoadAndMerge32(job.files, s.settings, job.title, &loaded)) {
                    // An existing file is never overwritten: the same "_0",
                    // "_1" rule as the 8/16-bit formats, also for the source
                    // folder as target.
                    const QString path = kfbatch::FreeOutputPath(s.targetFolder, job.title, s.extension);
                    HDRProgressThread::messageText(kBatchStep, QCoreApplication::translate("HDRBatchWindow", "Speichere") +
                                                                   QLatin1Char(' ') + QFileInfo(path).fileName(),
                                                   eMSG_INFO);
                    if (kf::files::SaveHDRBitmapFile(path, bmp))
                        m_Written << kf::files::OutputPathFor(path, kf::files::ImageEndingOf(path));
                    FreeImage_Unload(bmp);
                } else if (loaded) {
                    HDRProgressThread::messageText(
                        kBatchStep, QCoreApplication::translate("HDRBatchWindow", "Zu wenig Arbeitsspeicher"), eMSG_ERROR);
                }
            }
            ++k;
            sumMs += MP_UI_GetElapsedMs(t0);
            HDRProgressThread::messageText(kBatchStep, kfbatch::ProgressLine(k, j, sumMs), eMSG_WARNING);
        }
        emit removeBatchExposure(quint32(i));
        HDRProgressThread::stepProgress(kBatchStep, 1.0f - float(i) / float(n));
        if (m_OnSeriesDone) m_OnSeriesDone(i);
    }
}

// ---------------------------------------------------------------- cancel and end

void HDRBatchWindow::progressCancelRequested() {
    if (!m_bCancel.exchange(true))
        HDRProgressThread::messageText(kBatchStep, tr("Wird abgebrochen"), eMSG_WARNING);
}

void HDRBatchWindow::batchProcessFinished() {
    if (m_pProcessThread) {
        m_pProcessThread->wait();
        m_LastWritten = m_pProcessThread->m_Written;
    }
    m_pProgressThread.reset();
    m_pProcessThread.reset();
    defaultClicked();
}

// ---------------------------------------------------------------- resort

void HDRBatchWindow::ResortPass() {
    const QString format = kfbatch::ResortFormatOfMask(m_pMaskEdit->text());
    const int n = m_SeriesWidgets.size();
    const bool subfolder = m_pSubfolderBox->isChecked();
    const bool deleteOriginals = m_pDeleteOriginalsBox->isChecked();
    for (int d = n - 1; d >= 0; --d) {
        HDRBatchExposureWidget* w = m_SeriesWidgets[d];
        if (w && !w->isHidden() && (!w->isCheckable() || w->isChecked())) {
            QString folder = m_pTargetEdit->text() + QLatin1Char('/');
            if (subfolder) folder += w->Title() + QLatin1Char('/');
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (subfolder) QDir().mkpath(folder);
            const VecSExp files = w->GetFileList();
            for (int m = 1; m <= int(files.size()); ++m) {
                const QString source = files[size_t(m - 1)].path;
                const QString name = QFileInfo(source).fileName();
                const int dot = name.lastIndexOf(QLatin1Char('.'));
                const QString extension = dot >= 0 ? name.mid(dot) : QString();
                const QString target = folder + kfbatch::ResortName(format, n - d, m) + extension;
                // QFile::copy never overwrites an existing target.
                if (QFile::copy(source, target) && deleteOriginals &&
                    QFileInfo(source).absoluteFilePath() != QFileInfo(target).absoluteFilePath())
                    QFile::remove(source);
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
