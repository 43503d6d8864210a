// The main window's doors to the image file writer: saving a buffer with the
// options window's format settings and the series' master, the float and
// RGBA exposure exports, the crop of the series from a crop record and the
// depth-map and mask exports with their save dialogs.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <new>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "files/crop_data.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/remembered_choices.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

namespace {

// Qt separates the entries by two semicolons. The preselected text below has to repeat one of them
// letter for letter, or it names no entry of the dialog.
const char* const kExportFilters = "TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png)";
const char* const kExportPreselected = "TIFF 16-Bit (*.tiff)";

// Gives 0 when there is no series or no master, so callers can pass the result on without testing
// either pointer.
int masterDpi(const CExposureSeries* series) {
    return series && series->m_pMaster ? series->m_pMaster->m_iResolutionDpi : 0;
}

}  // namespace

// Each setting is read only if its control exists; the others keep the defaults of the options
// record, and without an options window all of them do.
kf::files::SImageFormatOptions HDRMainWindow::GetImageFormatOptions() const {
    kf::files::SImageFormatOptions o;
    const HDROptionsWindow* w = m_pOptionsWindow;
    if (!w) return o;
    // The position in the list is handed on as the compression value itself, so the order of the
    // combo box entries is part of the contract with the writer. Qt reports -1 when nothing is
    // selected.
    if (w->m_pFFtifCompressionComboBox) o.tifCompression = w->m_pFFtifCompressionComboBox->currentIndex();
    if (w->m_pFFpngCompressionComboBox) o.pngCompression = w->m_pFFpngCompressionComboBox->currentIndex();
    if (w->m_pFFpngInterlaceCheckBox) o.pngInterlace = w->m_pFFpngInterlaceCheckBox->isChecked();
    if (w->m_pFFjpgOptimizeCheckBox) o.jpegOptimize = w->m_pFFjpgOptimizeCheckBox->isChecked();
    if (w->m_pFFjpgProgressiveCheckBox) o.jpegProgressive = w->m_pFFjpgProgressiveCheckBox->isChecked();
    o.jpegQuality = w->getJpegQuality();
    return o;
}

// Gathers the arguments, the format settings and the master's data into one options record for the
// writer. The quality argument and the JPEG quality from the options window travel in separate
// fields.
bool HDRMainWindow::SaveImageFile(const QString& path, const unsigned short* buffer, int quality, bool seriesResult,
                                  int width, int height, const QString& masterPath, const SCropData* crop,
                                  bool replaceLink, QStringList* leftOut, const QByteArray& colorProfile,
                                  const kfmeta::PhotoMetadata& masterMetadata) {
    kf::files::SImageWriteOptions options;
    options.leftOut = leftOut;
    options.colorProfile = colorProfile;
    options.replaceLinkAtTarget = replaceLink;
    options.quality = quality;
    options.seriesResult = seriesResult;
    options.masterPath = masterPath;
    options.masterMetadata = masterMetadata;
    options.crop = crop;
    options.format = GetImageFormatOptions();
    // The resolution may come from the current series when the document has none, so a buffer can
    // be saved without a series in the document.
    CExposureSeries* series = m_Document.m_pSeries ? m_Document.m_pSeries : CExposureSeries::GetCurrent();
    options.masterDpi = masterDpi(series);
    if (seriesResult && series && series->m_pMaster) {
        // The merged exposure data at the working size of the preview mode.
        CExposure* e = series->m_pMaster;
        // The mode is read once and then decides size, image and both maps together, so preview
        // and full-size data are not mixed in one request.
        const bool preview = kfmodel::PreviewMode();
        // A photo alone in its series keeps no full-size maps: they are made
        // for the writer as its merge made them.
        if (!preview) series->EnsureFullWeightMaps();
        // The reference fills the record inside options directly. Its pointers are taken only now,
        // after the full-size maps have been made, because making them may move the vectors'
        // storage.
        kf::files::SMergeSource& m = options.merge;
        m.width = preview ? e->m_iPreviewWidth : e->m_iWidth;
        m.height = preview ? e->m_iPreviewHeight : e->m_iHeight;
        const auto& image = preview ? e->m_vPreviewImage : e->m_vImage;
        const auto& weight = preview ? e->m_vPreviewWeightMap : e->m_vWeightMap;
        const auto& correction = preview ? e->m_vPreviewWeightCorrection : e->m_vWeightCorrection;
        // Negative sides become 0 before the conversion, as they would otherwise turn into huge
        // unsigned numbers. Multiplying as size_t also avoids int overflow: 50000 by 50000 is 2.5
        // billion pixels.
        const size_t pixels = size_t(std::max(0, m.width)) * size_t(std::max(0, m.height));
        // The image holds three values a pixel, the two maps one each: 600 by 400 pixels need
        // 720000 and twice 240000 values. If one of them is too short, none of the pointers is
        // set.
        if (image.size() >= pixels * 3 && weight.size() >= pixels && correction.size() >= pixels) {
            // The pointers lead into the master's own vectors, which must not be resized or freed
            // until the writer has returned.
            m.image = image.data();
            m.weight = weight.data();
            m.correction = correction.data();
        }
    }
    return kf::files::SaveImageFile(path, buffer, width, height, options);
}

bool HDRMainWindow::SaveHDRBitmapFile(const QString& path, FIBITMAP* bitmap) {
    return kf::files::SaveHDRBitmapFile(path, bitmap);
}

// The caller supplies the pixels, maps and metadata; only the master's resolution is looked up
// here.
bool HDRMainWindow::SaveExposureImageFile(const QString& path, const unsigned short* image,
                                          const unsigned short* weight, const short* correction, unsigned width,
                                          unsigned height, int alphaFlag, const QString& masterPath,
                                          const QByteArray& colorProfile, const kfmeta::PhotoMetadata& masterMetadata) {
    const CExposureSeries* series = m_Document.m_pSeries ? m_Document.m_pSeries : CExposureSeries::GetCurrent();
    return kf::files::SaveExposureImageFile(path, image, weight, correction, width, height, alphaFlag, masterPath,
                                            masterDpi(series), colorProfile, masterMetadata);
}

int HDRMainWindow::CalcCropRectCoordsFromCropData(const SCropData* crop, int* x1, int* x2, int* y1, int* y2) {
    const CExposureSeries* series = m_Document.m_pSeries;
    // Without a series in the document the calculation still runs, with no crop record and a size
    // of 0 by 0, so the status comes from the same function in either case.
    if (!series) return kf::files::CalcSeriesCropRect(nullptr, 0, 0, x1, x2, y1, y2);
    return kf::files::CalcSeriesCropRect(crop, series->m_iWidth, series->m_iHeight, x1, x2, y1, y2);
}

// Status -2 ends the crop silently. Status -9 is only reported to the user, and the crop goes on
// with the rectangle that was calculated.
void HDRMainWindow::CropExposureSeriesFromCropData(const SCropData* crop) {
    if (!crop || !m_Document.m_pSeries) return;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const int status = CalcCropRectCoordsFromCropData(crop, &x1, &x2, &y1, &y2);
    if (status == -2) return;
    if (status == -9) {
        // The text is a translation key; a translation may carry the minimum.
        QString text = tr("Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst");
        // The placeholder is looked for first because the key itself has none, and Qt's arg prints
        // a warning when there is nothing to replace.
        if (text.contains(QLatin1String("%1"))) text = text.arg(kf::files::kMinCropSide);
        GUI::Dialogs().Notice(this, tr("Warnung"), text, tr("Ok"), QMessageBox::Warning);
    }
    // Resize takes the corners as x1, y1, x2, y2, while the calculation above delivers x1, x2, y1,
    // y2. A result other than 0 ends the method before the dependent exposures are updated or the
    // button is hidden.
    if (m_Document.m_pSeries->Resize(x1, y1, x2, y2, true) != 0) return;
    m_Document.m_pSeries->UpdateSyntheticExposures();
    if (m_pImagePreview) m_pImagePreview->HidePreviewModeButton();
}

namespace {

// Asks for the export's file (start folder, proposed name, filters) and
// writes a grey image through the writer; value(i) is pixel i's grey.
template <typename Value>
void exportGrey(HDRMainWindow* window, const QString& start, bool rememberFolder, const QString& caption,
                const QString& proposedName, const QString& message, const QString& title, int width, int height,
                Value value) {
    QString selected = QString::fromLatin1(kExportPreselected);
    QString path = GUI::Dialogs().SaveFile(window, caption, start + QLatin1Char('/') + proposedName,
                                           QString::fromLatin1(kExportFilters), &selected);
    // The name is remembered as the dialog returned it, before the ending is completed and before
    // the overwrite question.
    if (!path.isEmpty() && rememberFolder) window->SetLastUsedValue(path, QStringLiteral("lastDialogPath"), true);
    if (path.isEmpty()) return;
    const QString chosen = path;
    path = kfmain::WithFilterSuffix(path, selected);
    // Both names are passed on, so that the question appears when the completed ending leads to an
    // existing file the dialog did not ask about.
    if (!window->confirmCompletedName(chosen, path, HDRMainWindow::tr("Bild überschreiben?"),
                                      HDRMainWindow::tr("Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?")))
        return;

    // Started only after the dialogs are done: a cancelled or declined export leaves without any
    // progress being shown.
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(kf::files::kWriteStep, false);
    HDRProgressThread::messageText(kf::files::kWriteStep, message, eMSG_INFO);
    HDRProgressThread::setProgressTitle(title);
    HDRProgressThread::stepProgress(kf::files::kWriteStep, 0.0f);
    const size_t pixels = size_t(std::max(0, width)) * size_t(std::max(0, height));
    // The writer takes three channels, so each grey value is stored three times, at 6 bytes a
    // pixel: 6000 by 4000 pixels need 144 MB. The nothrow form yields null when that much is not
    // to be had, and the user gets a message instead of an exception.
    unsigned short* buffer = pixels ? new (std::nothrow) unsigned short[pixels * 3] : nullptr;
    if (pixels && !buffer) {
        HDRProgressThread::messageText(kf::files::kWriteStep,
                                       HDRMainWindow::tr("Nicht genug RAM zum Speichern verfügbar."), eMSG_INFO);
    } else {
        // An empty image (a series without depth map) reaches the writer,
        // which says that it cannot save it.
        for (size_t i = 0; i < pixels; ++i) buffer[i * 3] = buffer[i * 3 + 1] = buffer[i * 3 + 2] = value(i);
        // The default name names no file: no metadata are copied.
        window->SaveImageFile(path, buffer, 100, false, buffer ? width : 0, buffer ? height : 0, QString(), nullptr);
        // Deleting a null pointer does nothing in C++, so the empty image needs no case of its
        // own.
        delete[] buffer;
    }
    // Lies after both branches, so the step is also completed when the memory did not suffice.
    HDRProgressThread::stepProgress(kf::files::kWriteStep, 1.0f);
}

// The callers add their own suffix, so that without a usable series name the proposal reads
// "MyImage_depthmap", for example.
QString defaultName(const CExposureSeries* series) {
    const QString name = series ? series->GetDefaultFileName(30) : QString();
    return name.isEmpty() ? QStringLiteral("MyImage") : name;
}

}  // namespace

void HDRMainWindow::SaveDepthMap() {
    const CExposureSeries* series = m_Document.m_pSeries;
    if (!series) return;
    QString start = DialogStartFolder();
    const QString resultsPath = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
    if (!resultsPath.isEmpty()) start = resultsPath;
    const size_t pixels = size_t(std::max(0, series->m_iDepthWidth)) * size_t(std::max(0, series->m_iDepthHeight));
    // The map also stores three values a pixel. A map shorter than its stated size counts as
    // missing, and the export then gets 0 by 0, which keeps the reader below from running past the
    // end.
    const bool hasMap = pixels && series->m_vDepthMap.size() >= pixels * 3;
    exportGrey(this, start, resultsPath.isEmpty(), tr("Tiefenkarte speichern"),
               defaultName(series) + QStringLiteral("_depthmap"), tr("Tiefenkarte wird gespeichert"),
               QCoreApplication::translate("ProgressWindowTitle", "Tiefenkarte speichern"),
               hasMap ? series->m_iDepthWidth : 0, hasMap ? series->m_iDepthHeight : 0,
               [series](size_t i) { return series->m_vDepthMap[i * 3 + 1]; });
}

// The mask holds one value a pixel, at least width times height of them. A null mask is exported
// with size 0, so the lambda is never called on it.
void HDRMainWindow::SaveMask(int width, int height, const unsigned short* mask) {
    QString start = DialogStartFolder();
    const QString resultsPath = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
    if (!resultsPath.isEmpty()) start = resultsPath;
    // Set last, so a known source path wins over the results folder, which in turn wins over the
    // dialogs' start folder.
    if (!m_strSourcePath.isEmpty()) start = m_strSourcePath;
    exportGrey(this, start, resultsPath.isEmpty(), tr("Maske speichern"),
               defaultName(m_Document.m_pSeries) + QStringLiteral("_mask"), tr("Maske wird gespeichert"),
               QCoreApplication::translate("ProgressWindowTitle", "Maske speichern"), mask ? width : 0,
               mask ? height : 0, [mask](size_t i) { return mask[i]; });
}
