// Synthetic exposure series and the export of the series' exposures: files
// numbered after a chosen name, written through the image writers and handed
// to the external editor chosen in the options window.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include <new>
#include <vector>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "files/color_profiles.h"
#include "files/series/synthetic_series.h"
#include "gui/dialog_service.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"
#include "platform/file_names.h"
#include "mainwindow/remembered_choices.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

namespace {

constexpr int kCreateStep = 18;
constexpr int kExportStep = 4;

// These texts are looked up in the "CExposureSeries" translation context, which tr() of the main
// window would not search.
QString seriesText(const char* text) { return QCoreApplication::translate("CExposureSeries", text); }

void logExport(const QString& name) { kf::log::write("Exportiere %s\n", name.toUtf8().constData()); }

}  // namespace

// Leaves preview mode while a series is written when the image is held below
// full size, so that the files get every pixel; enters it again at the end.
class HDRMainWindow::CFullSizeScope {
public:
    // Toggles only when preview mode is on and the scale is really reduced: a factor of 0.5 leads
    // to a toggle, a factor of 1.0 does not, because the image is then already at full size.
    explicit CFullSizeScope(HDRMainWindow* w) : m_pWindow(w) {
        QPushButton* button = w->m_pImagePreview ? w->m_pImagePreview->PreviewModeButton() : nullptr;
        if (button && kfmodel::PreviewMode() && MP_UI_GetScalingFactor() < 1.0f) {
            // Its toggled signal leaves preview mode and recomputes at full
            // size before the toggle returns.
            button->toggle();
            // Remembers that this scope made the change, so the destructor leaves a mode alone
            // that it did not touch.
            m_bToggled = true;
        }
    }
    // Runs on every way out of the block, including a failed write. The preview and its button are
    // looked up again instead of being kept from the constructor.
    ~CFullSizeScope() {
        if (m_bToggled && m_pWindow->m_pImagePreview && m_pWindow->m_pImagePreview->PreviewModeButton())
            m_pWindow->m_pImagePreview->PreviewModeButton()->toggle();
    }
    // A copy would carry the flag along and toggle the button a second time.
    CFullSizeScope(const CFullSizeScope&) = delete;
    CFullSizeScope& operator=(const CFullSizeScope&) = delete;

private:
    // Not owned; the window has to outlive the scope.
    HDRMainWindow* m_pWindow;
    bool m_bToggled = false;
};

// Both series commands use this when they were called without a path, and both take an empty
// result as a cancelled dialog.
QString HDRMainWindow::askSeriesPath() {
    QString start = DialogStartFolder();
    const QString results = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
    // A results folder set in the options takes precedence over the general start folder of the
    // dialogs.
    if (!results.isEmpty()) start = results;
    const CExposureSeries* series = m_Document.m_pSeries;
    QString name = series ? series->GetDefaultFileName(30) : QString();
    if (name.isEmpty()) name = tr("MyImage");
    // Goes into the dialog as the preselected filter and afterwards names the filter the user left
    // it on, from which the file's suffix is settled below.
    QString selected = QStringLiteral("TIFF 16-Bit (*.tiff)");
    const QString path = GUI::Dialogs().SaveFile(this, tr("Belichtungsreihe exportieren"),
                                                 start + QLatin1Char('/') + name,
                                                 QStringLiteral("TIF 8-Bit (*.tif);;TIFF 16-Bit (*.tiff)"), &selected);
    // The folder is remembered only while the options name no fixed results folder, since that one
    // would win next time anyway.
    if (!path.isEmpty() && results.isEmpty()) SetLastUsedValue(path, QStringLiteral("lastDialogPath"), true);
    return kfmain::WithFilterSuffix(path, selected);
}

// Asks once for all files together and returns true at once if none exists. The count must be the
// number of files the caller will write, and the names come from the same SeriesFileName(path, k)
// with k from 0, so the question covers exactly those files.
bool HDRMainWindow::confirmSeriesFiles(const QString& path, int count) {
    QStringList existing;
    for (int k = 0; k < count; ++k) {
        const QString name = kf::files::SeriesFileName(path, k);
        if (kf::platform::pathExists(name)) existing << QDir::toNativeSeparators(name);
    }
    if (existing.isEmpty()) return true;
    // The save dialog asked about the name chosen, not about the numbered
    // files written beside it.
    return GUI::Dialogs().Question(this, tr("Dateien überschreiben?"),
                                   tr("Folgende Dateien existieren bereits und werden ersetzt:") +
                                       QStringLiteral("\n") + existing.join(QLatin1Char('\n')),
                                   tr("Ja"), tr("Nein"), false, QMessageBox::Warning);
}

// Hands all files to the editor in a single start. If no editor is selected, the options offer the
// choice once; if the path is still empty, false is returned and nothing is counted.
bool HDRMainWindow::startSelectedEditor(const QStringList& files) {
    if (!m_pOptionsWindow) return false;
    QString editor = m_pOptionsWindow->getSelectedEditorPath();
    if (editor.isEmpty()) {
        m_pOptionsWindow->selectExternalClicked();
        m_pOptionsWindow->applyClicked();
        editor = m_pOptionsWindow->getSelectedEditorPath();
    }
    if (editor.isEmpty()) return false;
    // Counts one exported series, however many files it has.
    countStatistic("m_iExposureSeriesExported");
    return StartDetached(QDir::toNativeSeparators(editor), files);
}

// Makes several exposures out of the current image: the number is asked first, then the path, then
// leave to overwrite, and only after that does the work begin. True means that every file was
// written, whatever the user answers about opening them.
bool HDRMainWindow::createExposureSeries(QString path) {
    if (!m_Document.m_pSeries || m_Document.m_pSeries->GetExposureCount() < 1) return false;

    const QString choiceTitle = QCoreApplication::translate("CExposureSeries", "Belichtungsreihe erzeugen");
    QMessageBox box(QMessageBox::Question, choiceTitle, choiceTitle, QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("exposure_series_choice"));
    box.setInformativeText(
        QCoreApplication::translate("CExposureSeries", "Wie viele Belichtungen soll die Belichtungsreihe beinhalten?"));
    // The position in this array is the index of the choice, which is how the clicked button is
    // turned back into a choice below.
    QPushButton* choices[kf::files::kSeriesChoiceCount] = {};
    for (int i = 0; i < kf::files::kSeriesChoiceCount; ++i)
        choices[i] = box.addButton(seriesText(kf::files::SeriesChoice(i).text), QMessageBox::ActionRole);
    box.addButton(QCoreApplication::translate("CExposureSeries", "Abbrechen"), QMessageBox::RejectRole);
    box.setStyleSheet(MessageBoxStyleSheet(160));
    box.adjustSize();
    box.move(mapToGlobal(rect().center()) - QPoint(340, 50));
    GUI::Dialogs().RunDialog(box);
    // Stays -1 when the dialog is cancelled or closed, since no button of the array matches then.
    int choice = -1;
    for (int i = 0; i < kf::files::kSeriesChoiceCount; ++i)
        if (box.clickedButton() == choices[i]) choice = i;
    if (choice < 0) return false;
    const kf::files::SSeriesChoice& c = kf::files::SeriesChoice(choice);

    if (path.isEmpty()) path = askSeriesPath();
    // The overwrite question is also asked for a path passed in by the caller, which never went
    // through the save dialog.
    if (path.isEmpty() || !confirmSeriesFiles(path, c.count)) return false;

    // The images come from the exposure curves alone; the merge operator
    // dock's dynamics slider is not involved and stays as it is.
    QStringList written;
    bool complete = false;
    {
        // Must come before GetCurrentImage(), so that the full-size image is the one fetched. As
        // the first object of the block it is also destroyed last: the progress object goes first,
        // then preview mode returns.
        CFullSizeScope fullSize(this);
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(kCreateStep, true);
        HDRProgressThread::setProgressTitle(
            QCoreApplication::translate("ProgressWindowTitle", "Belichtungsreihe erzeugen"));
        HDRProgressThread::message(kCreateStep, tr("Belichtungsreihe wird erzeugt."), eMSG_INFO, 0.0f);

        int width = 0, height = 0;
        const unsigned short* source = GetCurrentImage(width, height);
        // Three values per pixel: 6000 x 4000 pixels make 72,000,000 values. The factors are
        // widened before multiplying because the product of large images would not fit into an
        // int.
        const size_t values = source ? size_t(width) * size_t(height) * 3 : 0;
        // The nothrow form gives null instead of an exception, so that a lack of memory can be
        // reported below. Null also results when there is no source, which is why the source is
        // tested first.
        std::unique_ptr<unsigned short[]> buffer(values ? new (std::nothrow) unsigned short[values] : nullptr);
        std::vector<uint16_t> curve(kf::files::kCurveEntries);
        if (!source || width <= 0 || height <= 0) {
            kf::log::write("createExposureSeries -> no image to make the series from\n");
        } else if (!buffer) {
            // Nothing is written: equal copies of the source would pass for a series.
            HDRProgressThread::message(kCreateStep, tr("Nicht genug Arbeitsspeicher zum Speichern verfügbar."),
                                       eMSG_ERROR, 1.0f);
        } else {
            complete = true;
            for (int k = 0; k < c.count && complete; ++k) {
                const QString name = kf::files::SeriesFileName(path, k);
                // Each curve is applied to the unchanged source and not to the previous result, so
                // rounding does not add up from file to file. The table and the buffer are reused
                // for every exposure.
                kf::files::BuildExposureCurve(kf::files::SeriesExponent(c, k), curve.data());
                kf::files::MapThroughCurve(source, buffer.get(), width, height, curve.data());
                // A stop skips the row bands: the image is incomplete.
                if (MP_UI_GetAbort()) {
                    complete = false;
                    break;
                }
                // The first failed write ends the series. Files written before it stay on the
                // disk, but the method then returns false and no editor is offered.
                complete = SaveImageFile(name, buffer.get(), 100, false, width, height, QString(), nullptr);
                if (!complete) break;
                logExport(name);
                // With three files the bar stands at 1/3, 2/3 and 1 after each of them.
                HDRProgressThread::stepProgress(kCreateStep, float(k + 1) / float(c.count));
                written << QDir::toNativeSeparators(name);
            }
            HDRProgressThread::stepProgress(kCreateStep, 1.0f);
        }
    }
    // Checked after the block, when the progress display has gone and preview mode is back, so the
    // question below appears over the normal window.
    if (!complete) return false;

    HDRMessageBox question(this, QMessageBox::Question, tr("Automatisch öffnen"),
                           tr("Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?"),
                           tr("Ja"), tr("Nein"));
    question.setObjectName(QStringLiteral("open_series_question"));
    question.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    if (GUI::Dialogs().RunMessageBox(question)) startSelectedEditor(written);
    return true;
}

// Writes the exposures of the loaded series itself, each with its weight map and weight
// correction, instead of deriving new images. The editor is started afterwards without a question.
bool HDRMainWindow::exportExposureSeries(QString path) {
    CExposureSeries* series = m_Document.m_pSeries;
    if (!series || series->GetExposureCount() < 1) return false;
    if (path.isEmpty()) path = askSeriesPath();
    if (path.isEmpty() || !confirmSeriesFiles(path, series->GetExposureCount())) return false;

    QStringList written;
    // Starts as true here and is cleared by the first exposure that cannot be written.
    bool complete = true;
    {
        CFullSizeScope fullSize(this);
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(kExportStep, false);
        HDRProgressThread::messageText(kExportStep, tr("Belichtungsreihe wird exportiert."), eMSG_INFO);
        HDRProgressThread::setProgressTitle(
            QCoreApplication::translate("ProgressWindowTitle", "Belichtungsreihe exportieren"));
        HDRProgressThread::stepProgress(kExportStep, 0.0f);
        // Without a master exposure the files get an empty master path and no metadata, and the
        // export goes on.
        const QString master = series->m_pMaster ? series->m_pMaster->GetFilePath() : QString();
        const kfmeta::PhotoMetadata masterMetadata = series->m_pMaster ? series->m_pMaster->m_FileMetadata : nullptr;
        const int count = series->GetExposureCount();
        // Always the full-size buffers: they are the image the files stand for.
        const int width = series->m_iWidth, height = series->m_iHeight;
        // Negative sizes are raised to 0 first, since as size_t they would become huge numbers. A
        // count of 0 then fails the check in the loop, so nothing is written.
        const size_t pixels = size_t(std::max(0, width)) * size_t(std::max(0, height));
        // Each file carries its exposure's maps: a photo alone in its series
        // has them made now, as its merge made them.
        series->EnsureFullWeightMaps();
        for (int k = 0; k < count && complete; ++k) {
            const CExposure* e = series->GetExposure(k);
            const QString name = kf::files::SeriesFileName(path, k);
            // The writer gets bare pointers with width and height, so shorter buffers would be
            // read past their end. For 6000 x 4000 pixels the image needs 72,000,000 values and
            // each map 24,000,000.
            const bool held = e && pixels && e->m_vImage.size() >= pixels * 3 && e->m_vWeightMap.size() >= pixels &&
                              e->m_vWeightCorrection.size() >= pixels;
            if (!held) {
                HDRProgressThread::messageText(kExportStep, tr("Nicht genug Arbeitsspeicher zum Speichern verfügbar."),
                                               eMSG_ERROR);
                complete = false;
                break;
            }
            // Master path and metadata are the same for every file, whereas the colour profile is
            // taken from the exposure being written.
            complete = SaveExposureImageFile(name, e->m_vImage.data(), e->m_vWeightMap.data(),
                                             e->m_vWeightCorrection.data(), unsigned(width), unsigned(height), k,
                                             master, kf::files::PictureProfile(e), masterMetadata);
            if (!complete) break;
            logExport(name);
            HDRProgressThread::stepProgress(kExportStep, float(k + 1) / float(count));
            written << QDir::toNativeSeparators(name);
        }
        HDRProgressThread::stepProgress(kExportStep, 1.0f);
    }
    if (!complete) return false;
    // The result is ignored on purpose of the return value: true stands for the written files,
    // even if no editor could be started.
    startSelectedEditor(written);
    return true;
}
