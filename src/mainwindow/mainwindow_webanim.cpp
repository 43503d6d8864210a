// The web animation of the current image: the fourteen wipe frames as JPEG
// files and the page that shows them in a loop, opened in the browser.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <memory>
#include <new>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "core/image_ops.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "dialogs/crop/crop_window.h"
#include "files/crop_data.h"
#include "files/export/web_animation.h"
#include "files/video/wipe_frames.h"
#include "gui/dialog_service.h"
#include "gui/info_windows.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "pipeline/post_processing.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {

constexpr int kWebAnimationStep = 14;

template <typename T>
std::unique_ptr<T[]> allocateMainwindowWebanim(size_t count) {
    return std::unique_ptr<T[]>(count ? new (std::nothrow) T[count] : nullptr);
}

// The homepage as the page's link writes it after "http://".
QString homepageHost(QString url) {
    for (const char* scheme : {"http://", "https://"})
        if (url.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return url.mid(int(qstrlen(scheme)));
    return url;
}

}  // namespace

bool HDRMainWindow::SaveWebAnimation(int quality, QString author, QString title) {
    MP_UI_FreeBuffer();
    // Without a series there is nothing to animate (and every buffer would
    // be empty).
    if (!m_Document.m_pSeries) return false;
    int w = 0, h = 0;
    const unsigned short* before = GetHDRImage(w, h);
    int aw = 0, ah = 0;
    // In the post-processing stage the working buffer; while the exposure
    // dock shows, the series image again (every frame is the same).
    const unsigned short* after = GetCurrentImage(aw, ah);
    if (!IsExposureStage()) {
        m_Document.RunState().WorkBufferSize(&aw, &ah);
        if (aw != w || ah != h) after = nullptr;
    }
    if (!before || !after || w <= 0 || h <= 0) {
        kf::log::write("SaveWebAnimation -> no image of %d x %d to animate\n", w, h);
        return false;
    }
    const QSize out = kf::files::WebAnimationSize(w, h);
    auto frame = allocateMainwindowWebanim<unsigned short>(size_t(w) * size_t(h) * 3);
    auto scaled = allocateMainwindowWebanim<unsigned short>(size_t(out.width()) * size_t(out.height()) * 3);
    if (!frame || !scaled) return false;

    QString start = DialogStartFolder();
    const QString results = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
    if (!results.isEmpty()) start = results;
    const QString folder = GUI::Dialogs().ChooseFolder(this, tr("Speicherpfad auswählen"), start);
    if (folder.isEmpty()) return false;

    SCropResult crop;
    if (auto* cropWindow = qobject_cast<CCropWindow*>(m_pCropWindow)) {
        crop = cropWindow->Show();
        if (crop.bCancelled) return false;
    } else {
        crop.bCancelled = 0;
    }
    const SCropData* cropData = crop.cropData.bUsed || !crop.cropData.strText.isEmpty() ? &crop.cropData : nullptr;

    countStatistic("m_iWebAnimCreated");
    const QDateTime now = m_fnWebAnimationNow ? m_fnWebAnimationNow() : QDateTime::currentDateTime();
    const QString base = folder + QLatin1Char('/') +
                         kf::files::WebAnimationFolderName(
                             QCoreApplication::translate("Program", "VERSION_NAME keenframe"), now) +
                         QLatin1Char('/');
    const QString sequence = base + QStringLiteral("ImageSequence");
    const QString pagePath = base + QStringLiteral("Web.html");
    bool pageWritten = false;
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(kWebAnimationStep, false);
        HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Web-Animation"));
        if (!kf::platform::makeFolders(sequence)) {
            HDRProgressThread::messageText(kWebAnimationStep,
                                           tr("Dateifehler:") + QLatin1Char(' ') + QDir::toNativeSeparators(sequence) +
                                               QLatin1Char(' ') + tr("konnte nicht erstellt werden"),
                                           eMSG_ERROR);
            HDRProgressThread::stepProgress(kWebAnimationStep, 1.0f);
            return false;
        }
        // Every name in the animation's folder is the program's own: a link
        // standing at one is refused, and a frame that could not be written
        // ends the animation as a failure (the writer told why).
        for (int k = 0; k < kf::files::kWebAnimationFrames; ++k) {
            kf::files::ComposeWipeFrame(before, after, w, h, k, frame.get());
            MP_MT_zoomPreviewPicture(float(out.width()), float(out.height()), float(out.width()), float(w), float(h),
                                     0.0f, 0.0f, float(w), float(h), frame.get(), scaled.get());
            // The writer takes JPEG qualities 1..99 as they are; 100 (the
            // slider's top) writes with the options' JPEG quality.
            if (!SaveImageFile(sequence + QStringLiteral("/%1.jpg").arg(k, 4, 10, QLatin1Char('0')), scaled.get(),
                               quality, false, out.width(), out.height(), QString(), cropData, false)) {
                HDRProgressThread::stepProgress(kWebAnimationStep, 1.0f);
                return false;
            }
            HDRProgressThread::stepProgress(kWebAnimationStep,
                                            float(k + 1) / float(kf::files::kWebAnimationFrames) * 0.995f);
        }

        kf::files::SWebPageTexts texts;
        texts.pageTitle = GUI::ProgramVersionLine();
        texts.title = title;
        texts.author = author;
        texts.dateText = m_webAnimationLocale.toString(now.date(), QStringLiteral("ddd MMM d yyyy"));
        texts.timeText = m_webAnimationLocale.toString(now.time(), QStringLiteral("HH:mm:ss"));
        texts.createdWith = tr("Erstellt mit");
        texts.homepage = homepageHost(getHomepageUrl());
        const kf::platform::FileWrite written =
            kf::platform::writeFileSafely(pagePath, kf::files::BuildWebAnimationPage(texts));
        pageWritten = written == kf::platform::FileWrite::Ok;
        if (!pageWritten) {
            kf::log::write("SaveWebAnimation -> %s\n", qPrintable(kf::platform::describe(written, pagePath)));
            HDRProgressThread::messageText(kWebAnimationStep,
                                           tr("Dateifehler:") + QLatin1Char(' ') + QDir::toNativeSeparators(pagePath) +
                                               QLatin1Char(' ') + tr("konnte nicht erstellt werden"),
                                           eMSG_ERROR);
        }
        HDRProgressThread::stepProgress(kWebAnimationStep, 1.0f);
        if (pageWritten) QDesktopServices::openUrl(QUrl::fromLocalFile(pagePath));
    }
    return pageWritten;
}
