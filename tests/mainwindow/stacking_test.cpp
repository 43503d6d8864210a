// Stacking frames from the main window: the frame-type question, the file
// choice, the save dialog with its proposed name and format, the question
// to load the master and the refusal in filter plug-in mode.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "error_continuer.h"
#include "gui_support.h"
#include "image_slots_support.h"

using namespace kfimgtest;

namespace {

// Writes a grey 16-bit TIFF whose samples rise by one per column, value + x, so a shifted or
// mirrored result shows up as a wrong number. The sum is cast back to 16 bits and would wrap above
// 65535; the largest used here is 9000 + 31. A failed save returns an empty string in place of the
// path.
QString writeGrey(const QString& path, int w, int h, uint16_t value) {
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
        for (int x = 0; x < w; ++x) row[x].red = row[x].green = row[x].blue = uint16_t(value + x);
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok ? path : QString();
}

class StackingTest : public ImageWindowTest {
protected:
    // The base fixture is set up first, so that shots is the dialog service in force when a test
    // begins.
    void SetUp() override {
        ImageWindowTest::SetUp();
        GUI::SetDialogService(&shots);
    }
    // Queues the answer to the frame-type question; nothing is clicked until the program opens
    // that dialog. The cast is unchecked, so the dialog this answer meets must be a QMessageBox.
    // With a shot name the box is shown and painted before its picture is taken.
    void answerKind(const QString& button, const QString& shot = QString()) {
        shots.AnswerDialog([button, shot](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            if (!shot.isEmpty()) {
                box.show();
                QApplication::processEvents();
                kftest::Screenshot(&box, shot);
            }
            // The caption must match exactly: with other wording no button is clicked.
            for (QAbstractButton* b : box.buttons())
                if (b->text() == button) b->click();
        });
    }
    kftest::ShootingDialogs shots;
};

}  // namespace

// The frames are as large as the smallest picture the program loads, so
// the master can be loaded at the end. An error on the way would hold the
// progress window for a click: the continuer gives it and keeps the log.
TEST_F(StackingTest, ThreeDarkFramesAreOfferedAsMasterAndLoaded) {
    const int fw = 520, fh = 500;
    // The frames are listed as b, a, c on purpose. The proposed name checked below starts with "a"
    // and counts two more frames, so it doesn't follow the order in which the files were chosen.
    const QStringList frames = {writeGrey(dir.filePath("b.tif"), fw, fh, 3000),
                                writeGrey(dir.filePath("a.tif"), fw, fh, 1000),
                                writeGrey(dir.filePath("c.tif"), fw, fh, 5000)};
    kftest::ErrorContinuer errors;
    // An open picture (600 wide) gives way to the master.
    Load(600, 500);
    // The answers are queued in the order the dialogs appear, before the call, because
    // loadAndStackImages asks all its questions before it returns.
    answerKind(QStringLiteral("Darkframes"), QStringLiteral("stacking_frame_type"));
    shots.AnswerOpenFiles(frames);
    const QString saved = dir.filePath(QStringLiteral("master.tiff"));
    shots.AnswerSaveFile(saved);
    shots.shots << QStringLiteral("stacking_load_question");
    shots.AnswerYes();
    w->loadAndStackImages();

    const QList<GUI::SDialogRequest>& r = shots.Requests();
    // An assertion, since the at() calls below need all four requests: frame type, frames, save
    // name, load question.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r.at(0).objectName, QStringLiteral("stack_frame_type"));
    EXPECT_EQ(r.at(1).title, QStringLiteral("DARKframes auswählen"));
    EXPECT_EQ(r.at(2).title, QStringLiteral("gestapeltes Bild speichern"));
    EXPECT_EQ(r.at(2).selectedFilter, QStringLiteral("TIFF 16-Bit (*.tiff)"));
    EXPECT_TRUE(r.at(2).value.endsWith(QStringLiteral("/a_plus_2_Masterdark"))) << r.at(2).value.toStdString();
    EXPECT_EQ(r.at(3).title, QStringLiteral("Gestapeltes Bild einladen"));
    EXPECT_EQ(r.at(3).text, QStringLiteral("Wollen Sie das gestapelte Ergebnisbild einladen?"));

    FIBITMAP* bmp = FreeImage_Load(FIF_TIFF, QFile::encodeName(saved).constData());
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(bmp), FIT_RGB16);
    const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(bmp, 0));
    // Column x holds 1000 + x, 3000 + x and 5000 + x in the three frames, so the middle value is
    // 3000 + x: 3000, 3010 and 3519 at the columns read.
    for (int x : {0, 10, fw - 1}) EXPECT_EQ(row[x].green, 3000 + x) << x;
    FreeImage_Unload(bmp);
    EXPECT_TRUE(errors.log.isEmpty()) << errors.log.toStdString();
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    // One exposure with the frames' width of 520 shows that the master replaced the 600 wide
    // picture and was not added to it.
    EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
    EXPECT_EQ(w->Document().m_pSeries->m_iWidth, fw);
    EXPECT_EQ(w->Document().m_pSeries->m_iHeight, fh);
}

// Each round stops one dialog later than the one before, so the number of requests, 1, 2 and then
// 3, tells how far the command went. Clear between the rounds lets the count start again from
// zero.
TEST_F(StackingTest, CancelledStepsWriteNothingAndFilterModeRefuses) {
    answerKind(QStringLiteral("Abbrechen"));
    w->loadAndStackImages();
    EXPECT_EQ(shots.Requests().size(), 1);

    shots.Clear();
    answerKind(QStringLiteral("Flatframes"));
    shots.AnswerOpenFiles({});
    w->loadAndStackImages();
    ASSERT_EQ(shots.Requests().size(), 2);
    EXPECT_EQ(shots.Requests().at(1).title, QStringLiteral("FLATframes auswählen"));

    shots.Clear();
    answerKind(QStringLiteral("Lightframes"));
    shots.AnswerOpenFiles({writeGrey(dir.filePath("l.tif"), 32, 32, 9000)});
    // An empty file name stands for a cancelled save dialog. No fourth request follows, and the
    // document still has no series.
    shots.AnswerSaveFile(QString());
    w->loadAndStackImages();
    ASSERT_EQ(shots.Requests().size(), 3);
    EXPECT_TRUE(shots.Requests().at(2).value.endsWith(QStringLiteral("/l_plus_0_Masterlight")));
    EXPECT_EQ(w->Document().m_pSeries, nullptr);

    shots.Clear();
    w->SetPluginType(QStringLiteral("FILTER"));
    w->loadAndStackImages();
    ASSERT_EQ(shots.Requests().size(), 1);
    EXPECT_EQ(shots.Requests().at(0).text,
              QStringLiteral("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."));
    w->SetPluginType(QString());
}
