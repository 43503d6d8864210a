// Saving the result image: the save dialog with the remembered format and
// folder, the offer to leave preview mode so that the full-size image is
// written, and the hand-over to the image writer; and the crop of the
// loaded image itself.
#include <FreeImage.h>

#include <QStandardPaths>
#include <QDir>
#include <QAction>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "dialogs/crop/crop_window.h"
#include "postprocessing/postprocessing_dock.h"
#include "files/color_profiles.h"
#include "files/ini_file.h"
#include "gui/dialog_service.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "pipeline/post_processing.h"
#include "platform/safe_file.h"

namespace {

const char* const kLastSaveFormatFile = "lastsaveformat.ini";
const char* const kFormatKey = "lastSavedFormat";

struct SFormat {
    const char* ending;
    const char* filterText;
};

// Indexed by the format code.
constexpr SFormat kFormats[] = {
    {".tif", "TIF 8-Bit (*.tif)"},
    {".jpg", "Jpeg 8-Bit (*.jpg)"},
    {".tiff", "TIFF 16-Bit (*.tiff)"},
    {".hdr", "Radiance RGBE (*.hdr)"},
    {".exr", "Open EXR (*.exr)"},
    {".tif32", "TIFF 32-Bit (*.tif32 *.tif)"},
    {".pfm", "Portable Floatmap 32-Bit (*.pfm)"},
    {".png", "PNG 16-Bit (*.png)"},
    {".jp2", "Jpeg 16-Bit (*.jp2)"},
    {".ppm", "PPM 16-Bit (*.ppm)"},
};
constexpr int kFormatCount = int(sizeof(kFormats) / sizeof(kFormats[0]));

// The codes the dialog offers, in its order.
constexpr int kDialogCodes[] = {0, 1, 2, 7, 9, 8};

// The name as the writer needs it: a name whose ending names no image format
// ("astronaut", "Hafen.v2") gets the ending of the entry chosen in the
// dialog; a typed ending of a known format is the user's choice and stays.
QString withChosenEnding(const QString& path, const QString& chosenFilter) {
    if (path.isEmpty() || HDRMainWindow::ResultFormatCode(path) >= 0) return path;
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty() &&
        FreeImage_GetFIFFromFilename(QFile::encodeName(QFileInfo(path).fileName()).constData()) != FIF_UNKNOWN)
        return path;
    for (const SFormat& f : kFormats)
        if (chosenFilter == QLatin1String(f.filterText)) return path + QLatin1String(f.ending);
    return path;
}

}  // namespace

QString HDRMainWindow::ResultSaveFilter() {
    QStringList entries;
    for (int code : kDialogCodes) entries << QLatin1String(kFormats[code].filterText);
    return entries.join(QStringLiteral(";;"));
}

int HDRMainWindow::ResultFormatCode(const QString& path) {
    const QString lower = path.toLower();
    for (int code = 0; code < kFormatCount; ++code)
        if (lower.endsWith(QLatin1String(kFormats[code].ending))) return code;
    return -1;
}

QString HDRMainWindow::ResultFormatFilterText(int code) {
    return code >= 0 && code < kFormatCount ? QLatin1String(kFormats[code].filterText) : QString();
}

void HDRMainWindow::ShowMetadataLeftOut(const QString& path, const QStringList& blocks) {
    QStringList names;
    for (const QString& b : blocks)
        names << (b == QLatin1String("ICC") ? tr("Farbprofil (ICC)") : b);
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                      tr("Das Bild wurde gespeichert, aber ohne diese Metadaten der Quelle: %1.")
                              .arg(names.join(QStringLiteral(", "))) +
                          QLatin1Char('\n') + QDir::toNativeSeparators(path),
                      QString(), tr("Ok"));
    box.setObjectName(QStringLiteral("metadata_left_out"));
    GUI::Dialogs().RunMessageBox(box);
}

bool HDRMainWindow::saveResultImage(QString path, bool sendTo) {
    pausePresets();
    const QString formatFile = m_strUserFolder + QLatin1String(kLastSaveFormatFile);
    int code = 1;
    // A file refused by the reader (a link, a pipe) counts as missing.
    if (const kf::platform::CUserSettingsFile file(formatFile); file.status() == kf::platform::FileRead::Ok) {
        const QSettings& ini = file.settings();
        bool ok = true;
        const QVariant v = ini.value(QLatin1String(kFormatKey), 0u);
        code = int(v.toUInt(&ok));
        if (!ok || code >= kFormatCount) {
            kf::log::write("%s: %s is not a format code, using 0\n", kLastSaveFormatFile, kFormatKey);
            code = 0;
        }
    }

    SCropResult cropResult;
    if (path.isEmpty()) {
        // With the post-processing dock in view and the option on, the crop
        // window comes first; cancelling it cancels the save.
        auto* cropWindow = qobject_cast<CCropWindow*>(m_pCropWindow);
        const bool askCrop = cropWindow && m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isVisible() &&
                             m_pOptionsWindow && m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox &&
                             m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->isChecked();
        if (askCrop) {
            cropResult = cropWindow->Show();
            if (cropResult.bCancelled) {
                resumePresets();
                return false;
            }
        }
        QString selected = ResultFormatFilterText(code);
        QString start = DialogStartFolder();
        const QString results = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
        if (!results.isEmpty()) start = results;
        const CExposureSeries* series = m_Document.m_pSeries ? m_Document.m_pSeries : CExposureSeries::GetCurrent();
        QString name = series ? series->GetDefaultFileName(30) : QString();
        if (name.isEmpty()) name = tr("MyImage");
        const QString chosen = GUI::Dialogs().SaveFile(this, tr("Ergebnisbild speichern"),
                                                       start + QLatin1Char('/') + name, ResultSaveFilter(), &selected);
        if (!chosen.isEmpty() && results.isEmpty() && !sendTo)
            SetLastUsedValue(chosen, QStringLiteral("lastDialogPath"), true);
        path = withChosenEnding(chosen, selected);
        if (!path.isEmpty() &&
            !confirmCompletedName(chosen, path, tr("Bild überschreiben?"),
                                  tr("Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?")))
            path.clear();
    }
    if (path.isEmpty()) {
        resumePresets();
        return false;
    }

    if (!sendTo) {
        const int chosen = ResultFormatCode(path);
        if (chosen >= 0) kf::files::WriteIniValuesAtomically(formatFile, {{QLatin1String(kFormatKey), chosen}});
    }

    // The writer gets the record only when it crops or captions.
    const SCropData* crop = (!cropResult.bCancelled &&
                             (cropResult.cropData.bUsed || !cropResult.cropData.strText.isEmpty()))
                                ? &cropResult.cropData
                                : nullptr;

    // A picture left outdated by a stopped run is computed anew with the
    // values the controls show before it is written.
    if (!RenewOutdatedResult()) {
        resumePresets();
        return false;
    }
    bool toggled = false;
    if (kfmodel::PreviewMode() && MP_UI_GetScalingFactor() < 1.0f) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Warnung"),
                          sendTo ? tr("Preview-Modus! Neu berechnen für SendTo?") : tr("Preview-Modus! Neu berechnen?"),
                          tr("Ja"), tr("Nein"));
        box.setObjectName(QStringLiteral("full_size_question"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.setYesDefault();
        if (GUI::Dialogs().RunMessageBox(box) && m_pImagePreview && m_pImagePreview->PreviewModeButton()) {
            // Its toggled signal leaves preview mode and recomputes at full
            // size before the toggle returns.
            m_pImagePreview->PreviewModeButton()->toggle();
            toggled = true;
            // A full-size run the user stopped gives nothing to write.
            if (m_Document.RunState().LastMainRunStopped() && !IsExposureStage()) {
                m_pImagePreview->PreviewModeButton()->toggle();
                resumePresets();
                return false;
            }
        }
    }
    pausePresets();

    int width = 0, height = 0;
    const unsigned short* buffer = GetCurrentImage(width, height);
    const bool seriesResult = IsExposureStage();
    countStatistic("m_iImagesSaved");
    const CExposureSeries* series = m_Document.m_pSeries;
    const QString master = series && series->m_pMaster ? series->m_pMaster->GetFilePath() : QString();
    bool written = false;
    QStringList leftOut;
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(4, false);
        HDRProgressThread::message(4, tr("Speichern wird vorbereitet."), 0, -1.0f);
        HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild speichern"));
        // A photo developed or converted into another colour space than
        // its file's carries that space's profile.
        // The master's metadata as its load read them, never its file again.
        written = SaveImageFile(path, buffer, 100, seriesResult, width, height, master, crop, true, &leftOut,
                                kf::files::PictureProfile(series ? series->m_pMaster : nullptr),
                                series && series->m_pMaster ? series->m_pMaster->m_FileMetadata : nullptr);
    }
    if (toggled) m_pImagePreview->PreviewModeButton()->toggle();
    // The picture is saved; what of the source it could not carry (a colour
    // profile Little CMS refuses, a block too large for the format) the
    // user learns here: a quick save never shows its progress log.
    if (written && !leftOut.isEmpty()) ShowMetadataLeftOut(path, leftOut);
    resumePresets();
    return written;
}

void HDRMainWindow::OnImageCrop() {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(0);
        return;
    }
    countStatistic("m_iOriginalImageCropOpened");
    pausePresets();
    auto* cropWindow = qobject_cast<CCropWindow*>(m_pCropWindowSeries);
    SCropResult result;
    if (cropWindow) result = cropWindow->Show();
    if (result.bCancelled) {
        resumePresets();
        return;
    }
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(24, false);
        HDRProgressThread::setProgressTitle(tr("Bilddaten werden zugeschnitten"));
        HDRProgressThread::stepProgress(24, 0.0f);
        HDRProgressThread::stepProgress(24, 0.01f);
        CropExposureSeriesFromCropData(&result.cropData);
        HDRProgressThread::stepProgress(24, 1.0f);
    }
    geometryClicked();
}
