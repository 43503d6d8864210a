// Stacking dark, flat or light frames into a master frame: the questions,
// the file choice, the stacking itself (files/stacking) under a progress
// window, the save dialog and the offer to load the result.
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "core/log.h"
#include "core/mp_align_settings.h"
#include "core/mp_settings.h"
#include "files/stacking/frame_stack.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "gui/raw/raw_development_window.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"

namespace {

constexpr int kStackStep = 1;

// Indexed with the frame type minus 1, so the order must match the buttons in StackImages() and
// the words below. The macro only marks the texts for translation; tr() translates them where they
// are used.
const char* const kFrameCaptions[] = {QT_TRANSLATE_NOOP("HDRMainWindow", "DARKframes auswählen"),
                                      QT_TRANSLATE_NOOP("HDRMainWindow", "FLATframes auswählen"),
                                      QT_TRANSLATE_NOOP("HDRMainWindow", "LIGHTframes auswählen")};
const char* const kMasterWords[] = {QT_TRANSLATE_NOOP("HDRMainWindow", "Masterdark"),
                                    QT_TRANSLATE_NOOP("HDRMainWindow", "Masterflat"),
                                    QT_TRANSLATE_NOOP("HDRMainWindow", "Masterlight")};

// Looks the text up in the "CExposureSeries" context, where the texts of the first dialog are
// marked.
QString seriesTextMainwindowStacking(const char* text) { return QCoreApplication::translate("CExposureSeries", text); }

}  // namespace

// With a series loaded, newProject() has to succeed first; if it returns false, stacking does not
// begin. Without a series it is not called at all.
void HDRMainWindow::loadAndStackImages() {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(1);
        return;
    }
    if (m_Document.m_pSeries && !newProject()) return;
    StackImages();
}

// The user can leave at the frame type or at the file choice, both before any processing setting
// is changed. From the alignment quality onwards the method has to run through to the restoring
// step, so later failures only leave the saved path empty instead of returning.
void HDRMainWindow::StackImages() {
    // 1. The kind of frames.
    QMessageBox box(QMessageBox::Question, seriesTextMainwindowStacking(QT_TRANSLATE_NOOP("CExposureSeries", "Bildsequenz stapeln")), seriesTextMainwindowStacking(QT_TRANSLATE_NOOP("CExposureSeries", "Bildsequenz stapeln")),
                    QMessageBox::NoButton, nullptr);
    box.setObjectName(QStringLiteral("stack_frame_type"));
    box.setInformativeText(seriesTextMainwindowStacking(QT_TRANSLATE_NOOP("CExposureSeries", "Welche Art von Bildern wollen Sie stapeln?")));
    // The button position decides the frame type: dark is 1, flat is 2 and light is 3.
    QPushButton* kinds[3] = {box.addButton(seriesTextMainwindowStacking(QT_TRANSLATE_NOOP("CExposureSeries", "Darkframes")), QMessageBox::ActionRole),
                             box.addButton(seriesTextMainwindowStacking(QT_TRANSLATE_NOOP("CExposureSeries", "Flatframes")), QMessageBox::ActionRole),
                             box.addButton(seriesTextMainwindowStacking(QT_TRANSLATE_NOOP("CExposureSeries", "Lightframes")), QMessageBox::ActionRole)};
    box.addButton(seriesTextMainwindowStacking(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")), QMessageBox::RejectRole);
    // Takes effect only while the sheet contains exactly "min-height: 20px"; otherwise the text
    // stays as it is.
    box.setStyleSheet(MessageBoxStyleSheet(150).replace(QStringLiteral("min-height: 20px"),
                                                        QStringLiteral("min-height: 30px")));
    GUI::Dialogs().RunDialog(box);
    // 0 stands for cancelled or closed, because the real types begin at 1.
    int type = 0;
    for (int i = 0; i < 3; ++i)
        if (box.clickedButton() == kinds[i]) type = i + 1;
    if (type == 0) return;

    // 2. The alignment settings of the preparation dialog (its defaults
    // without it).
    HDRRAWDevelopmentWindow* raw = m_pRAWDevelopmentWindow;
    const int quality = raw ? raw->GetAlignmentQuality() : 1;

    // 3. The files.
    QString start = DialogStartFolder();
    const QString singles = m_pOptionsWindow ? m_pOptionsWindow->getSingleImagesPath() : QString();
    if (!singles.isEmpty()) start = singles;
    // Type 2, for instance, reads entry 1, the caption for flat frames.
    QStringList files = GUI::Dialogs().OpenFiles(this, tr(kFrameCaptions[type - 1]), start, m_strImageOpenFilter);
    if (files.isEmpty()) return;
    if (!m_pOptionsWindow || m_pOptionsWindow->getSeriesPath().isEmpty())
        SetLastUsedValue(files.first(), QStringLiteral("lastDialogPath"), true);

    // 4. Preparation.
    files = kf::files::PrepareStackList(files);
    float wr = 0, wg = 0, wb = 0;
    // Read before stacking, because the hook below lets the stacking change these weights; step 8
    // puts these values back.
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    kf::files::SStackSettings settings;
    settings.type = type;
    // A missing window or slider counts as 0.5, here and for the accuracy below.
    settings.radius = kf::files::MapAlignSlider(raw && raw->m_pAlignmentSearchRadiusSlider
                                                     ? raw->m_pAlignmentSearchRadiusSlider->getValueF()
                                                     : 0.5f);
    settings.accuracy = kf::files::MapAlignSlider(
        raw && raw->m_pAlignmentAccuracySlider ? raw->m_pAlignmentAccuracySlider->getValueF() : 0.5f);
    settings.interpolation =
        raw && raw->m_pAlignmentReduceArtifactsComboBox ? raw->m_pAlignmentReduceArtifactsComboBox->currentIndex() : 0;
    // At least one frame per batch, even if the thread count is reported as 0.
    settings.batch = std::max(1, MP_UI_GetThreadCount());
    MP_UI_SetAlignQuality(quality);
    // The table for the chosen interpolation has to be ready before StackFrames() runs; index 0
    // does without it.
    if (settings.interpolation >= 1) MP_UI_CalcZoomTable(settings.interpolation);
    // Kept so that the raised level lasts only for the stacking and the saving.
    const int verbose = MP_UI_GetVerbose();
    MP_UI_SetVerbose(1);

    // Declared outside the block, so that the image outlives the progress display, which must be
    // gone before the save dialog opens.
    kf::files::SStackResult result;
    {
        HDRProgressThread progress(1, GetProgressDelay());
        HDRProgressThread::beginStep(kStackStep, false);
        const QString title = QCoreApplication::translate("ProgressWindowTitle", "Bildsequenz Stapeln");
        HDRProgressThread::setProgressTitle(title);
        kf::files::SStackHooks hooks;
        hooks.rotate = [this](FIBITMAP* b) { return RotateByExifOrientation(b); };
        // For frame 3 of 12 the title gains " - 3/12" and the bar stands at 0.25. A count of 0
        // gives 0 instead of a division by zero.
        hooks.progress = [title](int j, int count) {
            HDRProgressThread::setProgressTitle(title + QString::asprintf(" - %d/%d", j, count));
            HDRProgressThread::stepProgress(kStackStep, count > 0 ? float(j) / float(count) : 0.0f);
        };
        hooks.error = [](const QString& text) { HDRProgressThread::messageText(kStackStep, text, eMSG_ERROR); };
        // Goes through the options window when there is one, so that its setter is used, and sets
        // the weights directly otherwise. Step 8 restores them along the same two ways.
        hooks.setLuminanceWeights = [this](float r, float g, float b) {
            if (m_pOptionsWindow) m_pOptionsWindow->setLuminanceWeights(r, g, b);
            else MP_UI_SetLuminanceWeights(r, g, b);
        };
        result = kf::files::StackFrames(files, settings, hooks);
        HDRProgressThread::stepProgress(kStackStep, 1.0f);
    }
    kf::log::write("%s", kf::files::StackTimingSummary(result.times).toUtf8().constData());

    // 7. The result.
    QString saved;
    // An empty image or no usable frame skips the saving, but not the restoring of the settings.
    if (!result.image.empty() && result.used > 0) {
        QString selected = QStringLiteral("TIFF 16-Bit (*.tiff)");
        QString folder = DialogStartFolder();
        const QString results = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
        if (!results.isEmpty()) folder = results;
        kf::log::write("%s\n", folder.toUtf8().constData());
        // The suggested name is built from the number of frames really used, which can differ from
        // the number selected.
        const QString name = kf::files::StackedImageName(result.masterPath, result.used, tr(kMasterWords[type - 1]));
        saved = GUI::Dialogs().SaveFile(this, tr("gestapeltes Bild speichern"), folder + QLatin1Char('/') + name,
                                        QStringLiteral("TIF 8-Bit (*.tif)") + QStringLiteral(";;Jpeg 8-Bit (*.jpg)") +
                                            QStringLiteral(";;TIFF 16-Bit (*.tiff)") +
                                            QStringLiteral(";;PNG 16-Bit (*.png)"),
                                        &selected);
        // An empty path means the dialog was cancelled; the stacked image is then dropped when the
        // method ends.
        if (!saved.isEmpty()) {
            // As with the other dialogs, the folder is remembered only if the options set no
            // results folder.
            if (results.isEmpty()) SetLastUsedValue(saved, QStringLiteral("lastDialogPath"), true);
            if (!SaveImageFile(saved, result.image.data(), 100, false, result.width, result.height,
                               result.masterPath, nullptr, true, nullptr, QByteArray(), result.masterMetadata))
                saved.clear();  // the writer reported why; nothing to load
        }
    }

    // 8. Back to the settings of before.
    MP_UI_SetAlignQuality(raw ? raw->GetAlignmentQuality() : 1);
    if (m_pOptionsWindow) m_pOptionsWindow->setLuminanceWeights(wr, wg, wb);
    else MP_UI_SetLuminanceWeights(wr, wg, wb);
    MP_UI_SetVerbose(verbose);

    // 9. Load it?
    if (saved.isEmpty()) return;
    HDRMessageBox question(this, QMessageBox::Question, tr("Gestapeltes Bild einladen"),
                           tr("Wollen Sie das gestapelte Ergebnisbild einladen?"), tr("Ja"), tr("Nein"));
    question.setObjectName(QStringLiteral("stack_load_question"));
    question.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    question.setYesDefault();
    // Loading comes after the restoring step, so the image is loaded under the user's own weights
    // and not those left by the stacking.
    if (GUI::Dialogs().RunMessageBox(question)) loadImage(saved, true);
}
