// The main window's loads through the decoder process: one decoder process
// per photo from the check to the picture, by every road; and a decoder
// that crashes, hangs or lies, or a photo cut while the decoder reads it,
// refuses the new photo while the open one, its project, its undo level and
// its unsaved changes stay as they were.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <unistd.h>

#include "common/paused_decoder.h"
#include "core/mp_settings.h"
#include "error_continuer.h"
#include "gui/dialog_service.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/photo_reader.h"

namespace decoder_load_test {

namespace {

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// A w x h JPEG (or PNG) with a gradient; `seed` makes two files differ.
QString writePhoto(const QString& path, int w, int h, int seed, FREE_IMAGE_FORMAT fif = FIF_JPEG) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + FI_RGBA_RED] = BYTE(40 + (x * 180) / w + seed);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(30 + (y * 200) / h);
            row[x * 3 + FI_RGBA_BLUE] = BYTE((x + y + seed * 7) % 200);
        }
    }
    const bool ok = FreeImage_Save(fif, b, QFile::encodeName(path).constData(), fif == FIF_JPEG ? 90 : 0);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

class DecoderLoad : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        QDir(userFolder()).removeRecursively();
        ask = MP_UI_GetAskToSaveProject();
        MP_UI_SetAskToSaveProject(0);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        w->show();
        first = writePhoto(dir.filePath(QStringLiteral("first.jpg")), 640, 512, 0);
        second = writePhoto(dir.filePath(QStringLiteral("second.jpg")), 800, 600, 30);
        ASSERT_FALSE(first.isEmpty() || second.isEmpty());
    }
    void TearDown() override {
        kfload::SetDecodeProgram(QStringLiteral(KF_PROGRAM_DIR "/kf_decode"));
        CImageLoader::SetTimeBounds(20000, 120000);
        w.reset();
        QDir(userFolder()).removeRecursively();
        GUI::SetDialogService(nullptr);
        MP_UI_SetAskToSaveProject(ask);
        MP_UI_SetAbort(0);
    }

    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<HDRMainWindow> w;
    QTemporaryDir dir;
    QString first, second;
    int ask = 0;
};

}  // namespace

// By every road into a new photo, a load begins one decoder session for
// the file: the check before the open photo is given up and the decode
// after it are one decoder process.
TEST_F(DecoderLoad, OneDecoderProcessPerLoad) {
    const struct {
        const char* name;
        std::function<bool(const QString&)> load;
    } roads[] = {
        {"image path", [&](const QString& f) { return w->loadImage(f, true); }},
        {"list of paths", [&](const QString& f) { return w->loadExposureLatitude({f}, true); }},
        {"open-image action",
         [&](const QString& f) {
             dialogs.AnswerOpenFile(f);
             return w->loadImageFromAction();
         }},
        {"second start",
         [&](const QString& f) {
             w->receiveMessage(f);
             return w->Document().m_pSeries && w->Document().m_pSeries->GetExposure(0) &&
                    w->Document().m_pSeries->GetExposure(0)->GetFilePath() == f;
         }},
    };
    const QString png = writePhoto(dir.filePath(QStringLiteral("third.png")), 700, 520, 60, FIF_PNG);
    for (const auto& road : roads) {
        for (const QString& file : {second, png, first}) {
            SCOPED_TRACE(std::string(road.name) + " " + file.toStdString());
            dialogs.Clear();
            const quint64 before = kfload::DecoderSessionsBegun();
            EXPECT_TRUE(road.load(file));
            EXPECT_EQ(kfload::DecoderSessionsBegun() - before, 1u);
        }
    }
}

// A decoder that crashes, hangs or lies about the new photo: the photo is
// refused as damaged, the program goes on, and the open photo stays on
// screen with its project, undo level and unsaved changes.
TEST_F(DecoderLoad, ADecoderThatFailsLeavesTheOpenPhotoAsItWas) {
    ASSERT_TRUE(w->loadImage(first, true));
    w->setUndo();
    w->saveProjectAct->setEnabled(true);  // changed since
    const CExposureSeries* series = w->Document().m_pSeries;
    const QImage picture = w->LastViewPixmap().toImage();
    const QString title = w->windowTitle();
    const int undo = w->Document().m_iUndoLevel;
    kfload::SetDecodeProgram(QStringLiteral(KF_STAND_IN_DECODER));
    CImageLoader::SetTimeBounds(20000, 800);
    for (const char* mode : {"segfault", "abort", "loop", "huge-width", "no-seals"}) {
        SCOPED_TRACE(mode);
        const QString file = writePhoto(dir.filePath(QString::fromLatin1(mode) + ".png"), 64, 48, 1, FIF_PNG);
        kftest::ErrorContinuer refusal;
        EXPECT_FALSE(w->loadImage(file, true));
        EXPECT_TRUE(refusal.log.contains(QString::fromUtf8("%1.png: Datei ist beschädigt oder abgeschnitten: ihr Bild lässt sich nicht lesen.").arg(QLatin1String(mode))))
            << refusal.log.toStdString();
        EXPECT_EQ(w->Document().m_pSeries, series);
        EXPECT_EQ(w->LastViewPixmap().toImage(), picture);
        EXPECT_EQ(w->windowTitle(), title);
        EXPECT_EQ(w->Document().m_iUndoLevel, undo);
        EXPECT_TRUE(w->saveProjectAct->isEnabled());
    }
}

// A photo cut short the moment the decoder's walk of it begins (the decoder
// then dies of the pages gone under it): refused as changed while it was
// read, and the open photo stays as it was.
TEST_F(DecoderLoad, APhotoCutWhileItIsReadLeavesTheOpenPhotoAsItWas) {
    ASSERT_TRUE(w->loadImage(first, true));
    w->setUndo();
    w->saveProjectAct->setEnabled(true);  // changed since
    const CExposureSeries* series = w->Document().m_pSeries;
    const QImage picture = w->LastViewPixmap().toImage();
    const QString title = w->windowTitle();
    const int undo = w->Document().m_iUndoLevel;
    kftest::CPausingDecoders pausing(QStringLiteral(KF_PROGRAM_DIR "/kf_decode"), dir.path());
    ASSERT_TRUE(pausing.ready());
    kftest::ErrorContinuer refusal;
    bool cut = false;
    {
        kftest::CChangeAtWalk change([&] { ::truncate(QFile::encodeName(second).constData(), 1000); });
        EXPECT_FALSE(w->loadImage(second, true));
        cut = change.done();
    }
    ASSERT_TRUE(cut) << "no decoder stopped at its walk";
    EXPECT_TRUE(refusal.log.contains(QString::fromUtf8("second.jpg: Datei wurde verändert, während sie gelesen wurde.")))
        << refusal.log.toStdString();
    EXPECT_EQ(w->Document().m_pSeries, series);
    EXPECT_EQ(w->LastViewPixmap().toImage(), picture);
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_EQ(w->Document().m_iUndoLevel, undo);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
}

}  // namespace decoder_load_test
