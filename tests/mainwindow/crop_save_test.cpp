// The crop windows in the main window: both are built with their names,
// their keyboard moves installed and reset with the geometry action; saving
// the result shows the output crop window first (a 2 : 1 crop with a caption
// gives a file of the cropped size with the caption in its bottom band, a
// cancelled window cancels the save), and the series crop crops the series.
// A save that could not carry the source's colour profile says so.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QtEndian>
#include <QShortcut>
#include <vector>

#include "app/options_window.h"
#include "dialogs/crop/crop_window.h"
#include "gui_support.h"
#include "image_slots_support.h"

namespace {

using kfimgtest::ImageWindowTest;

// The RGB values of a 16-bit TIFF, rows top-down.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint16_t> rgb;
    explicit Picture(const QString& path) {
        FIBITMAP* b = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
        if (!b) return;
        width = int(FreeImage_GetWidth(b));
        height = int(FreeImage_GetHeight(b));
        rgb.resize(size_t(width) * size_t(height) * 3);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, height - 1 - y));
            for (int x = 0; x < width; ++x) {
                uint16_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
                p[0] = row[x].red;
                p[1] = row[x].green;
                p[2] = row[x].blue;
            }
        }
        FreeImage_Unload(b);
    }
};

class CropSave : public ImageWindowTest {
protected:
    void SetUp() override {
        CCropWindow::SetScreenSize(QSize(1920, 1080));
        ImageWindowTest::SetUp();
    }
    void TearDown() override {
        ImageWindowTest::TearDown();
        CCropWindow::SetScreenSize(QSize());
    }
    CCropWindow* crop(const char* name) { return w->findChild<CCropWindow*>(QLatin1String(name)); }
    // The post-processing stage of a 2000 x 1500 image with the window shown,
    // so that the dock is in view.
    void ready() {
        CProgramSettings::Instance()->SetPreviewMode(false);
        Load(2000, 1500);
        EnterPostProcessing();
        w->updateCurrentPostProcessing();
        kftest::ShowAndWait(w.get());
        ASSERT_TRUE(w->m_pPostProcessingDockWidget->isVisible());
    }
    // The output crop window's answer: preset 2 : 1 and the caption, then
    // the file name.
    void answerCrop(const QString& caption, const QString& file) {
        dialogs.AnswerDialog([caption](QDialog& d) {
            auto& win = static_cast<CCropWindow&>(d);
            win.show();
            QApplication::processEvents();
            for (int i = 0; i < win.m_pAspectList->count(); ++i)
                if (win.m_pAspectList->itemData(i).value<CAspectRatio::ERatios>() == 32 &&
                    !win.m_pAspectList->itemText(i).isEmpty())
                    win.m_pAspectList->setCurrentIndex(i);
            win.m_pCaptionText->setText(caption);
            win.m_pSizeGroup->button(2)->click();
            win.m_pAcceptButton->click();
        });
        dialogs.AnswerSaveFile(file);
    }
};

TEST_F(CropSave, BothWindowsAreBuiltWithTheirKeysAndReset) {
    CCropWindow* out = crop("crop_window");
    CCropWindow* series = crop("crop_window_es");
    ASSERT_NE(out, nullptr);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(out->m_iWindowMode, 0);
    EXPECT_EQ(series->m_iWindowMode, 1);
    EXPECT_EQ(out->m_pView->findChildren<QShortcut*>().size(), 12);
    EXPECT_EQ(series->m_pView->findChildren<QShortcut*>().size(), 12);
    Load(2000, 1500);
    out->m_CropData.strText = QStringLiteral("alt");
    w->geometryClicked();
    EXPECT_TRUE(out->m_CropData.strText.isEmpty());
}

TEST_F(CropSave, SavingWithACropAndCaptionWritesTheCroppedCaptionedImage) {
    ready();
    const QString plain = dir.filePath(QStringLiteral("plain.tiff"));
    const QString captioned = dir.filePath(QStringLiteral("captioned.tiff"));
    answerCrop(QString(), plain);
    ASSERT_TRUE(w->saveResultImage());
    answerCrop(QStringLiteral("Hafen"), captioned);
    ASSERT_TRUE(w->saveResultImage());
    EXPECT_EQ(dialogs.Mismatches(), 0);
    ASSERT_EQ(dialogs.Requests().size(), 4);
    EXPECT_EQ(dialogs.Requests().at(0).objectName, QStringLiteral("crop_window"));

    const Picture a(plain), b(captioned);
    // 2 : 1 out of 2000 x 1500: the full width and two thirds of the height.
    EXPECT_NEAR(a.width, 2000, 3);
    EXPECT_NEAR(a.height, 1000, 3);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    // The caption (with its shadow) changes pixels only in the bottom band,
    // inside the margin of a twentieth of the height.
    int changed = 0, top = b.height, bottom = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const size_t i = (size_t(y) * size_t(b.width) + size_t(x)) * 3;
            if (a.rgb[i] == b.rgb[i] && a.rgb[i + 2] == b.rgb[i + 2]) continue;
            ++changed;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_GT(changed, 100);
    EXPECT_GT(top, b.height * 3 / 4);
    EXPECT_LT(bottom, b.height);
}

TEST_F(CropSave, ACancelledCropWindowCancelsTheSave) {
    ready();
    dialogs.AnswerDialog([](QDialog& d) {
        d.show();
        QApplication::processEvents();
        static_cast<CCropWindow&>(d).m_pCancelButton->click();
    });
    EXPECT_FALSE(w->saveResultImage());
    ASSERT_EQ(dialogs.Requests().size(), 1);  // no file was asked for
    EXPECT_EQ(dialogs.Requests().at(0).kind, GUI::EDialogKind::eDialog);
    // With the option off the window is not shown.
    w->m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(false);
    const QString file = dir.filePath(QStringLiteral("direct.tiff"));
    dialogs.AnswerSaveFile(file);
    EXPECT_TRUE(w->saveResultImage());
    EXPECT_EQ(dialogs.Requests().size(), 2);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(CropSave, TheSeriesCropCropsTheSeries) {
    CExposureSeries* s = Load(2000, 1500);
    dialogs.AnswerDialog([](QDialog& d) {
        auto& win = static_cast<CCropWindow&>(d);
        win.show();
        QApplication::processEvents();
        win.m_pAspectList->setCurrentIndex(0);
        CCropSelection* sel = win.m_pView->Selection();
        const QRect img = sel->Image().GetRect();
        // The right half of the image.
        sel->SetFrameRect(img.left() + img.width() / 2, img.top(), img.right(), img.bottom());
        win.Update(3);
        EXPECT_TRUE(win.m_pAcceptButton->isEnabled());
        win.m_pAcceptButton->click();
    });
    w->OnImageCrop();
    EXPECT_EQ(dialogs.Requests().at(0).objectName, QStringLiteral("crop_window_es"));
    EXPECT_NEAR(s->m_iWidth, 1000, 6);
    EXPECT_EQ(s->m_iHeight, 1500);
    // Cancelled: nothing changes.
    dialogs.AnswerDialog([](QDialog& d) { d.reject(); });
    w->OnImageCrop();
    EXPECT_NEAR(s->m_iWidth, 1000, 6);
}

}  // namespace

// A source profile Little CMS refuses is left out of the saved file, and the
// user is told so once the picture is saved (a quick save never shows its
// progress log); a good profile is carried without a word.
TEST_F(CropSave, AProfileTheSaveCannotCarryIsNamedToTheUser) {
    CProgramSettings::Instance()->SetPreviewMode(false);
    w->m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(false);
    QByteArray garbage(600, '\x5a');
    qToBigEndian<uint32_t>(uint32_t(garbage.size()), garbage.data());  // the size is right, nothing else
    FIBITMAP* b = FreeImage_Allocate(640, 520, 24);
    ASSERT_TRUE(b);
    for (unsigned y = 0; y < 520; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (unsigned x = 0; x < 640 * 3; ++x) row[x] = BYTE((x * 7 + y * 3) & 0xff);
    }
    ASSERT_TRUE(FreeImage_CreateICCProfile(b, garbage.data(), long(garbage.size())));
    const QString source = dir.filePath(QStringLiteral("bad-profile.jpg"));
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, b, QFile::encodeName(source).constData(), 90));
    FreeImage_Unload(b);
    auto* s = new CExposureSeries();
    VecSExp list(1);
    list[0].path = source;
    ASSERT_EQ(s->LoadImages(list), 1);
    delete w->Document().m_pSeries;
    w->Document().m_pSeries = s;
    EnterPostProcessing();
    w->updateCurrentPostProcessing();

    const QString out = dir.filePath(QStringLiteral("saved.tiff"));
    dialogs.AnswerSaveFile(out);
    dialogs.AnswerYes();
    ASSERT_TRUE(w->saveResultImage());
    EXPECT_TRUE(QFile::exists(out));
    ASSERT_EQ(dialogs.Requests().size(), 2);
    const GUI::SDialogRequest told = dialogs.Requests().at(1);
    EXPECT_EQ(told.objectName, QStringLiteral("metadata_left_out"));
    EXPECT_TRUE(told.text.contains(QStringLiteral("Farbprofil (ICC)"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QDir::toNativeSeparators(out))) << told.text.toStdString();

    // The generated TIFF of the other tests has no profile to lose: nothing
    // is said after its save.
    Load(640, 520);
    EnterPostProcessing();
    w->updateCurrentPostProcessing();
    dialogs.AnswerSaveFile(dir.filePath(QStringLiteral("plain.tiff")));
    ASSERT_TRUE(w->saveResultImage());
    EXPECT_EQ(dialogs.Requests().size(), 3);
    EXPECT_EQ(dialogs.Mismatches(), 0);
}
