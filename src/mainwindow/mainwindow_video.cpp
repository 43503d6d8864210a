// The before/after video of the current image: fourteen wipe frames written
// as JPEG files through the image writer, joined into a QuickTime movie by
// the program's own container writer, and the movie opened with the
// desktop's default application.
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QUrl>
#include <memory>
#include <new>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "app/version.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "files/crop_data.h"
#include "files/video/quicktime_movie.h"
#include "files/video/wipe_frames.h"
#include "gui/dialog_service.h"
#include "mainwindow/mainwindow.h"

namespace {

// Identifies the progress step for the calls in ExportVideo. It is not the number of frames, which
// is kVideoFrameCount.
constexpr int kVideoStep = 14;

// Returns null instead of throwing when memory runs out, so ExportVideo can tell the user. A count
// of 0 also gives null, and the elements start uninitialised.
template <typename T>
std::unique_ptr<T[]> allocateMainwindowVideo(size_t count) {
    return std::unique_ptr<T[]>(count ? new (std::nothrow) T[count] : nullptr);
}

// The program text in the movie's user data: the family and version.
QByteArray movieProgramText() {
    return QByteArray(kfapp::kVersionFamily) + QByteArray::number(kfapp::kVersionMajor) + '.' +
           QByteArray::number(kfapp::kVersionMinor);
}

}  // namespace

// Qt::TextDate gives the time as 14:07:09; without the colons, which Windows does not allow in
// file names, it becomes 140709.
QString HDRMainWindow::DefaultVideoName(const QDateTime& now) {
    return QCoreApplication::translate("Program", "VERSION_NAME keenframe") + QLatin1Char('_') +
           now.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') +
           now.time().toString(Qt::TextDate).remove(QLatin1Char(':'));
}

// Checks images and memory before asking for a name, then renders the frames to disk, joins them
// and removes them again. It returns true only if the movie was written; a cancelled dialog and a
// failure both give false.
bool HDRMainWindow::ExportVideo(int quality, QString author, QString title) {
    int width = 0, height = 0;
    const unsigned short* before = GetHDRImage(width, height);
    int afterWidth = 0, afterHeight = 0;
    // In the post-processing stage the working buffer, else the result again
    // (the movie then shows no change).
    const unsigned short* after = GetCurrentImage(afterWidth, afterHeight);
    // Both pictures must have the same size, because ComposeWipeFrame reads them with one width
    // and height.
    if (!before || !after || width <= 0 || height <= 0 || afterWidth != width || afterHeight != height) return false;

    const kf::files::SVideoFit fit = kf::files::FitVideoFrame(width, height);
    // One set of buffers serves all frames: image size, scaled size and movie size, three channels
    // each. The cast comes before the multiplication because 40000 x 30000 x 3 is 3.6 billion,
    // more than an int holds.
    auto frame = allocateMainwindowVideo<unsigned short>(size_t(width) * size_t(height) * 3);
    auto fitted = allocateMainwindowVideo<unsigned short>(size_t(fit.width) * size_t(fit.height) * 3);
    auto canvas = allocateMainwindowVideo<unsigned short>(size_t(kf::files::kVideoWidth) * kf::files::kVideoHeight * 3);
    if (!frame || !fitted || !canvas) {
        kf::log::write("ExportVideo -> not enough memory for the frames\n");
        GUI::Dialogs().Notice(this, QCoreApplication::translate("IExposure", "Kritischer Fehler"),
                              QCoreApplication::translate("IExposure",
                                                          "Es steht nicht genug Arbeitsspeicher zur Verfügung."),
                              QCoreApplication::translate("IExposure", "Ok"), QMessageBox::Critical);
        return false;
    }

    QString start = DialogStartFolder();
    const QString results = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
    // A results folder set in the options takes precedence over the usual start folder.
    if (!results.isEmpty()) start = results;
    const QString filter = QStringLiteral("Quicktime (*.mov)");
    QString selected = filter;
    const QString chosen =
        GUI::Dialogs().SaveFile(this, tr("Video speichern"),
                                start + QLatin1Char('/') + DefaultVideoName(QDateTime::currentDateTime()), filter,
                                &selected);
    if (chosen.isEmpty()) return false;
    // The movie is written under this name, which can differ from the chosen one, so the
    // confirmation below receives both.
    const QString moviePath = kf::files::MoviePathFor(chosen);
    if (!confirmCompletedName(chosen, moviePath, tr("Video überschreiben?"),
                              tr("Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?")))
        return false;

    // Counted once the user has settled on a name, before it is known whether the movie succeeds.
    countStatistic("m_iVideoCreated");
    SCropData caption;
    caption.bUsed = 1;
    caption.bSubTitleBottom = 1;
    caption.bSubTitleBackground = 1;
    caption.iSubTitleSize = 0;
    caption.strText = kf::files::VideoCaption(title, author);
    // The image writer paints the caption into every frame.

    bool written = false;
    QStringList frames;
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(kVideoStep, false);
        HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Video"));
        // Creates missing parent folders too and accepts a folder that is already there.
        QDir().mkpath(m_strUserFolder);
        bool framesOk = true;
        // The first frame that fails ends the loop, and no movie is then attempted.
        for (int n = 0; n < kf::files::kVideoFrameCount && framesOk; ++n) {
            kf::files::ComposeWipeFrame(before, after, width, height, n, frame.get());
            kf::files::RenderVideoCanvas(frame.get(), width, height, fit, fitted.get(), canvas.get());
            // A stop skips the row bands: the frame is incomplete.
            if (MP_UI_GetAbort()) {
                framesOk = false;
                break;
            }
            // Zero-padded to four digits, so frame 7 becomes 0007.jpg.
            const QString file = m_strUserFolder + QStringLiteral("%1.jpg").arg(n, 4, 10, QLatin1Char('0'));
            // Frames are the program's own names: a link there is refused
            // (and left alone: only frames written are removed below).
            framesOk = SaveImageFile(file, canvas.get(), quality, false, kf::files::kVideoWidth,
                                     kf::files::kVideoHeight, QString(), &caption, false);
            if (framesOk) frames << file;
            // With fourteen frames, n = 6 reports 7/14 x 0.995 = 0.4975. The last frame stops at
            // 0.995, and 1.0 follows once the movie and the clean-up are done.
            HDRProgressThread::stepProgress(kVideoStep, float(n + 1) / kf::files::kVideoFrameCount * 0.995f);
        }
        if (framesOk) {
            QString error;
            // Takes the frames as files in list order, so they may be deleted only after this
            // call.
            written = kf::files::WriteQuickTimeMovie(moviePath, frames, kf::files::kVideoWidth,
                                                     kf::files::kVideoHeight, movieProgramText(), &error);
            if (!written) {
                kf::log::write("ExportVideo -> %s\n", error.toUtf8().constData());
                HDRProgressThread::messageText(kVideoStep,
                                               tr("Dateifehler:") + QLatin1Char(' ') + QDir::toNativeSeparators(moviePath) +
                                                   QLatin1Char(' ') + tr("konnte nicht erstellt werden"),
                                               eMSG_ERROR);
            }
        }
        // Runs after success, failure and abort alike. A file that has already gone is skipped and
        // a failed removal is only logged; neither changes the result.
        for (const QString& f : frames) {
            if (!QFile::exists(f)) continue;
            const bool removed = QFile::remove(f);
            kf::log::write("Removed: %d - %s\n", removed ? 1 : 0, f.toUtf8().constData());
        }
        HDRProgressThread::stepProgress(kVideoStep, 1.0f);
        // Only a movie that exists is handed to the desktop.
        if (written) QDesktopServices::openUrl(QUrl::fromLocalFile(moviePath));
    }
    return written;
}
