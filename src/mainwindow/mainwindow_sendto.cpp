// Sending the result to other programs: an editor of the options, a family
// application or, after a plug-in hand-off, the host that started this
// program. The result is written first; the other program is started only
// with a file that really exists.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "app/options_window.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "files/export/export_target.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

namespace {

// The ending of the options' export format (index 0, 1, 2; anything else
// keeps the 16-bit TIFF).
QString exportEnding(const HDROptionsWindow* options) {
    // A missing options window or combo box counts as index 2, and a combo box without a selection
    // reports -1, so each of these cases falls through to the default and gives ".tiff".
    const int index = options && options->m_pExportFormatComboBox ? options->m_pExportFormatComboBox->currentIndex() : 2;
    switch (index) {
        case 0: return QStringLiteral(".tif");
        case 1: return QStringLiteral(".jpg");
        default: return QStringLiteral(".tiff");
    }
}

// Without an options window or its check box the answer is false, which sends the result to the
// private export folder instead.
bool exportNextToSource(const HDROptionsWindow* options) {
    return options && options->m_pOriginalPathCheckBox && options->m_pOriginalPathCheckBox->isChecked();
}

// An editor or family program is any existing executable file.
bool isProgram(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

}  // namespace

// The target is settled in one of three ways: the place named by the plug-in, the folder of the
// source image, or the private export folder. The parameters nextToSource, ending and program have
// no effect in plug-in mode, because that branch sets its own folder, name and ending and starts
// nothing. True means that the file was written; the outcome of the program start is not passed
// on.
bool HDRMainWindow::saveResultImageAndSendTo(QString program, bool nextToSource, QString ending) {
    const bool filterMode = IsFilterPluginMode();
    // Logs the reason, shows it and returns false, so that a branch can report and leave the
    // method in a single return statement.
    auto refuse = [this](const QString& text) {
        kf::log::write("SendTo: %s\n", text.toUtf8().constData());
        HDRMessageBox box(this, QMessageBox::Critical, tr("Export nicht möglich"), text, QString(), tr("Ok"));
        box.setObjectName(QStringLiteral("send_to_error"));
        box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
        GUI::Dialogs().RunMessageBox(box);
        return false;
    };

    const CExposureSeries* series = m_Document.m_pSeries;
    QString name = series ? series->GetDefaultFileName(30) : QString();
    if (name.isEmpty()) name = tr("MyImage");

    // This is only the starting value: the plug-in branch and the next-to-source branch both
    // replace it.
    QString folder = kf::files::PrivateExportFolder();
    if (filterMode) {
        // The plug-in waits for exactly this file; without a place to write
        // it the image would be lost, so the window stays open.
        if (m_strExportPath.isEmpty() || m_strExportImage.isEmpty())
            return refuse(tr("Das Filter-Plugin hat keinen Speicherort für das Ergebnisbild angegeben. Das Bild "
                             "wurde nicht übergeben."));
        // All three parts of the path come from the plug-in here, so the default name and the
        // ending chosen in the options are dropped.
        const kf::files::SExportTarget t = kf::files::FilterPluginTarget(m_strExportPath, m_strExportImage);
        folder = t.folder;
        name = t.name;
        ending = t.ending;
    } else if (nextToSource) {
        const QString master = series && series->m_pMaster ? series->m_pMaster->GetFilePath() : QString();
        // The master exposure's path serves only when no source path was recorded. If both are
        // empty the folder is empty too, and the check below refuses the export.
        folder = kf::files::FolderOfPath(m_strSourcePath.isEmpty() ? master : m_strSourcePath);
        kf::log::write("MasterPath: %s\n", folder.toUtf8().constData());
        // Prefix and suffix belong to this branch alone; files in the private folder and those for
        // the plug-in keep their plain names.
        name = kf::files::ApplyExportAffixes(name, m_pOptionsWindow ? m_pOptionsWindow->getExportPrefix() : QString(),
                                             m_pOptionsWindow ? m_pOptionsWindow->getExportSuffix() : QString());
        kf::log::write("MasterName: %s\n", name.toUtf8().constData());
        if (folder.isEmpty()) return refuse(tr("Der Ordner des Originalbildes ist nicht bekannt."));
    } else {
        QString why;
        // The folder must be prepared before anything in it is cleaned or written. The technical
        // reason goes to the log, while the user is told which folder is concerned.
        if (!kf::files::PreparePrivateFolder(folder, &why)) {
            kf::log::write("SendTo: %s\n", why.toUtf8().constData());
            return refuse(tr("Der Exportordner %1 kann nicht sicher verwendet werden.")
                              .arg(QDir::toNativeSeparators(folder)));
        }
        // Cleaning comes before the new name is chosen and the file is written, so this export's
        // own file cannot be among those removed.
        for (const QString& removed : kf::files::CleanExportFolder(folder))
            kf::log::write("Remove File: %s\n", removed.toUtf8().constData());
    }

    // The plug-in's file is replaced; anywhere else an earlier export keeps
    // its name and the new one gets a free one.
    const QDateTime now = m_fnExportNow ? m_fnExportNow() : QDateTime::currentDateTime();
    // The plug-in path is joined without a separator, so the folder from FilterPluginTarget has to
    // end with one.
    QString target = filterMode ? folder + name + ending : kf::files::UniqueExportPath(folder, name, ending, now);

    const bool written = saveResultImage(target, true);
    // The writer receives the full ending, and only afterwards are the last two characters cut for
    // the log and the started program: "photo.tif32" has 11 characters, 9 are kept, which gives
    // "photo.tif".
    if (target.endsWith(QLatin1String(".tif32"), Qt::CaseInsensitive)) target = target.left(target.size() - 2);
    if (!written) {
        if (filterMode)
            return refuse(tr("Das Ergebnisbild konnte nicht geschrieben werden. Das Filter-Plugin hat noch kein Bild "
                             "erhalten."));
        kf::log::write("SendTo: %s was not written, nothing started\n", target.toUtf8().constData());
        return false;
    }
    countStatistic("m_iImagesExported");

    if (filterMode) {
        // The flag has to be cleared before close(), because close() handles the close event at
        // once, before it returns.
        MP_UI_SetAskToSaveProject(0);
        close();
        return true;
    }
    // The callers have already checked outside plug-in mode that the program is an executable
    // file; this method does not check it again.
    StartDetached(QDir::toNativeSeparators(program), {QDir::toNativeSeparators(target)});
    return true;
}

void HDRMainWindow::showExampleExportRefusal() {
    HDRMessageBox box(this, QMessageBox::Information, tr("Export nicht möglich"),
                      tr("Beispielprojekte können nicht exportiert werden."), QString(), tr("Ok"));
    box.setObjectName(QStringLiteral("example_export_refusal"));
    box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
    GUI::Dialogs().RunMessageBox(box);
}

// Example projects are turned away first, so that the user is not asked for an editor in vain. The
// editor is settled before the export, so a missing one leaves no file behind.
void HDRMainWindow::sendResultImageTo() {
    if (Document().m_bExampleProject) {
        showExampleExportRefusal();
        return;
    }
    if (!m_pOptionsWindow) return;
    QString program = m_pOptionsWindow->getSelectedEditorPath();
    // In plug-in mode the host takes the file, so no editor is needed. Otherwise an unusable path
    // gives the user one chance to pick another in the options, and the path is read again because
    // that choice may have changed it.
    if (!IsFilterPluginMode() && !isProgram(program)) {
        m_pOptionsWindow->selectExternalClicked();
        m_pOptionsWindow->applyClicked();
        program = m_pOptionsWindow->getSelectedEditorPath();
        if (!isProgram(program)) {
            // An empty path just means that nothing was chosen, so only a path that fails the
            // check is logged.
            if (!program.isEmpty())
                kf::log::write("SendTo: %s is no executable file\n", program.toUtf8().constData());
            return;
        }
    }
    saveResultImageAndSendTo(program, exportNextToSource(m_pOptionsWindow), exportEnding(m_pOptionsWindow));
}

// Slots count from 0. With refuseInFilterMode set, plug-in mode ends in a message; without it the
// call goes through and the result reaches the host.
void HDRMainWindow::sendResultImageToSlot(int slot, bool refuseInFilterMode) {
    if (refuseInFilterMode && IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(5);
        return;
    }
    // The selection must come first, since sendResultImageTo() reads the path of whichever editor
    // is selected at that moment.
    if (m_pOptionsWindow) m_pOptionsWindow->selectEditor(unsigned(slot));
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo1() { sendResultImageToSlot(0, false); }
void HDRMainWindow::sendResultImageToNo2() { sendResultImageToSlot(1, false); }
void HDRMainWindow::sendResultImageToNo3() { sendResultImageToSlot(2, false); }
void HDRMainWindow::sendResultImageToNo4() { sendResultImageToSlot(3, false); }
void HDRMainWindow::sendResultImageToNo1Action() { sendResultImageToSlot(0, true); }
void HDRMainWindow::sendResultImageToNo2Action() { sendResultImageToSlot(1, true); }
void HDRMainWindow::sendResultImageToNo3Action() { sendResultImageToSlot(2, true); }
void HDRMainWindow::sendResultImageToNo4Action() { sendResultImageToSlot(3, true); }

// Takes its program from the combo box instead of the editor slots, and offers no second choice
// when that program cannot be used.
void HDRMainWindow::sendResultImageToLumora() {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(5);
        return;
    }
    if (Document().m_bExampleProject) {
        showExampleExportRefusal();
        return;
    }
    if (!m_pLumoraComboBox) return;
    const int index = m_pLumoraComboBox->currentIndex();
    // The combo box index is used directly on the application list, so both must keep the same
    // order. It is -1 when nothing is selected.
    if (index < 0 || index >= m_listLumoraApplications.size()) return;
    const QString program = m_listLumoraApplications.at(index);
    if (!isProgram(program)) {
        kf::log::write("SendTo: %s is no executable file\n", program.toUtf8().constData());
        return;
    }
    saveResultImageAndSendTo(program, exportNextToSource(m_pOptionsWindow), exportEnding(m_pOptionsWindow));
}

// The name is compared exactly, including upper and lower case; any other name does nothing.
// "Photoshop" gives slot 1, the same one that sendResultImageToNo2() uses.
void HDRMainWindow::SendResultToImportApplication() {
    int slot = -1;
    if (m_strImportApplication == QLatin1String("Photoshop")) slot = 1;
    else if (m_strImportApplication == QLatin1String("Lightroom")) slot = 2;
    else if (m_strImportApplication == QLatin1String("Photoshop Elements")) slot = 3;
    if (slot < 0) return;
    // The host gets the full-size result: preview mode is left for the
    // export (its button recomputes at full size) and taken up again.
    QPushButton* button = m_pImagePreview ? m_pImagePreview->PreviewModeButton() : nullptr;
    // The state is noted before the toggle, so that the last line can compare against it.
    const bool preview = kfmodel::PreviewMode();
    if (preview && button) button->toggle();
    sendResultImageToSlot(slot, false);
    // Toggles only if the mode now differs from the one noted: preview on at the start and off
    // after the export means one more toggle, while preview off throughout means none.
    if (button && kfmodel::PreviewMode() != preview) button->toggle();
}
