// The selective painter opened by the real main window on its result: a
// photograph runs through a real post-processing stack, the painter opens on
// the result, a brush stroke of the mouse paints an exposure mask, and Accept
// puts the painted result in place of the window's result, changed only
// under the mask; Cancel leaves the result as it was. A mask saved through
// the window's mask writer loads back equal through its image loader.

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>
#include <vector>

#include "common/test_images.h"
#include "gui/slider.h"
#include "gui_support.h"
#include "image_slots_support.h"
#include "photo_support.h"
#include "selectivepainting/sepa_window.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace selective_painter_main_test {

namespace {

using kfimgtest::ImageWindowTest;

void process() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// The photograph at four times its size (large enough for the loader and a
// preview of its own), each pixel repeated, as a 16-bit TIFF.
QString writePhoto(const QString& path, const kftest::Rgb16Image& img) {
    kftest::Rgb16Image big(img.width * 4, img.height * 4);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            for (int c = 0; c < 3; ++c) big.at(x, y, c) = img.at(x / 4, y / 4, c);
    return kfphototest::writeTiff16(path, big);
}

// The widget point that shows image pixel (x, y).
QPoint widgetOf(CSePa_Image* view, int x, int y) {
    const QRect r = view->ImageRect();
    return QPoint(r.left() + int((x + 0.5) * r.width() / view->Image().width()),
                  r.top() + int((y + 0.5) * r.height() / view->Image().height()));
}

void mouse(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

std::vector<uint16_t> copyOf(const uint16_t* data, size_t count) {
    return data ? std::vector<uint16_t>(data, data + count) : std::vector<uint16_t>();
}

double luminance(const uint16_t* p) { return 0.3 * p[0] + 0.5 * p[1] + 0.2 * p[2]; }

class SelectivePainterInWindow : public ImageWindowTest {
protected:
    void SetUp() override {
        // The program's German texts, as a user sees them (the mask names
        // are keys of the catalogue).
        ASSERT_TRUE(translator.load(QStringLiteral("translations/halvane_de_DE.qm")));
        QCoreApplication::installTranslator(&translator);
        ImageWindowTest::SetUp();
        kfpipeline::SetKernelRunner(nullptr);  // the real operators
        w->resize(1400, 900);
        HideStandIns();
        w->show();
        process();
    }
    void TearDown() override {
        delete painter.data();
        ImageWindowTest::TearDown();
        QCoreApplication::removeTranslator(&translator);
    }

    // The coffee photograph (a committed crop where it is not installed) as
    // the window's series, run through a one-operator sharpening stack.
    bool LoadPhotoWithResult() {
        kftest::Rgb16Image photo = kftest::skimagePhoto("coffee.png");
        if (photo.width == 0) photo = kftest::photoCrop();
        const QString file = writePhoto(dir.filePath(QStringLiteral("coffee.tif")), photo);
        if (file.isEmpty()) {
            ADD_FAILURE() << "no photograph written";
            return false;
        }
        auto* series = new CExposureSeries();
        VecSExp list(1);
        list[0].path = file;
        const bool preview = kfmodel::PreviewMode();
        kfmodel::SetPreviewMode(false);
        const int loaded = series->LoadImages(list);
        kfmodel::SetPreviewMode(preview);
        if (loaded != 1) {
            ADD_FAILURE() << "the series loaded " << loaded;
            delete series;
            return false;
        }
        delete w->Document().m_pSeries;
        w->Document().m_pSeries = series;
        w->SwitchToWorkingView(false, true);
        stack = kfimgtest::MakeStack();
        w->ShowWorkflowDocks(4);
        w->updatePostProcessing(stack.get(), nullptr, false);
        process();
        return Result(&size) != nullptr;
    }

    const uint16_t* Result(QSize* s = nullptr) const {
        int width = 0, height = 0;
        const uint16_t* r = w->GetResultImage(width, height);
        if (s) *s = QSize(width, height);
        return r;
    }
    std::vector<uint16_t> ResultCopy() const {
        QSize s;
        const uint16_t* r = Result(&s);
        return copyOf(r, size_t(s.width()) * size_t(s.height()) * 3);
    }

    // Opens the painter through the window and selects the standard mask
    // that raises the exposure, active at full intensity, with the brush.
    CSelectivePainter* OpenOnExposureMask() {
        painter = w->OpenSelectivePainter();
        if (!painter) return nullptr;
        painter->resize(1300, 820);
        process();
        painter->MaskControls()->OnTypeSelected(0, true);
        {
            const QSignalBlocker block(painter->MaskControls()->MaskCombo());
            painter->MaskControls()->MaskCombo()->setCurrentIndex(2);
        }
        painter->MaskControls()->OnSubTypeSelected(2);
        painter->MaskControls()->ActiveButton()->click();
        painter->MaskControls()->IntensitySlider()->SetValueF(1.0f);
        painter->PaintControls()->ToolButton(0)->click();
        process();
        return painter;
    }

    // A stroke of the mouse across the image, from (x0, y0) to (x1, y1) in
    // image pixels.
    void Stroke(int x0, int y0, int x1, int y1) {
        CSePa_Image* view = painter->ImageView();
        const QPoint from = widgetOf(view, x0, y0), to = widgetOf(view, x1, y1);
        mouse(view, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 20; ++i)
            mouse(view, QEvent::MouseMove, from + (to - from) * i / 20, Qt::NoButton, Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        process();
    }

    std::vector<uint16_t> SelectedMask() const {
        CSePa_MaskContainer* masks = painter->MaskContainer();
        const Helper::CGrey16Buffer& m = masks->GetMaskBuffer(masks->Selected());
        return copyOf(m.Data(), m.ElementCount());
    }

    // Lets the painter's deferred deletion run.
    static void FinishClosing() {
        process();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTranslator translator;
    QSize size;
    QPointer<CSelectivePainter> painter;
};

}  // namespace

TEST_F(SelectivePainterInWindow, NothingToPaintWithoutAResult) {
    EXPECT_EQ(w->OpenSelectivePainter(), nullptr);
}

TEST_F(SelectivePainterInWindow, AcceptPutsThePaintedResultInPlaceOnlyUnderTheMask) {
    ASSERT_TRUE(LoadPhotoWithResult());
    const std::vector<uint16_t> before = ResultCopy();
    const QImage viewBefore = w->LastViewPixmap().toImage();
    ASSERT_FALSE(viewBefore.isNull());

    ASSERT_NE(OpenOnExposureMask(), nullptr);
    EXPECT_EQ(painter->parentWidget(), w.get());
    EXPECT_EQ(painter->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(painter->isVisible());
    // The painter works on the window's result at its size.
    EXPECT_EQ(painter->MaskContainer()->Resolution(), size);
    ASSERT_EQ(painter->Painter()->EditMode(), 1);
    kftest::Screenshot(painter.data(), QStringLiteral("selective_painter_main_opened"));

    Stroke(size.width() / 4, size.height() / 3, size.width() * 3 / 4, size.height() / 2);
    EXPECT_GT(painter->Painter()->DabCount(), 3);
    const std::vector<uint16_t> mask = SelectedMask();
    const size_t painted = size_t(std::count_if(mask.begin(), mask.end(), [](uint16_t v) { return v > 0; }));
    ASSERT_GT(painted, 1000u);
    ASSERT_LT(painted, mask.size() / 2);
    const Helper::CRGB48Buffer& out = painter->Painter()->Output();
    const std::vector<uint16_t> output = copyOf(out.Data(), out.ElementCount());
    kftest::Screenshot(painter.data(), QStringLiteral("selective_painter_main_painted"));

    // The window's result stays as it was while the painter is open.
    EXPECT_EQ(ResultCopy(), before);
    painter->PageControls()->AcceptButton()->click();
    FinishClosing();
    EXPECT_TRUE(painter.isNull()) << "the painter deletes itself";

    const std::vector<uint16_t> after = ResultCopy();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after, output);
    size_t changed = 0, brighter = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const uint16_t* a = after.data() + i * 3;
        const uint16_t* b = before.data() + i * 3;
        const bool same = std::equal(a, a + 3, b);
        if (mask[i] == 0) {
            ASSERT_TRUE(same) << "pixel " << i << " changed outside the mask";
        } else if (!same) {
            ++changed;
            if (luminance(a) > luminance(b)) ++brighter;
        }
    }
    EXPECT_GT(changed, painted / 2);
    EXPECT_GT(brighter, changed * 9 / 10);
    // The view shows the painted result.
    const QImage viewAfter = w->LastViewPixmap().toImage();
    EXPECT_EQ(viewAfter.size(), viewBefore.size());
    EXPECT_NE(viewAfter, viewBefore);
    kftest::Screenshot(w.get(), QStringLiteral("mainwindow_selective_painting_accepted"));
}

TEST_F(SelectivePainterInWindow, CancelLeavesTheResultAsItWas) {
    ASSERT_TRUE(LoadPhotoWithResult());
    const std::vector<uint16_t> before = ResultCopy();
    const QImage viewBefore = w->LastViewPixmap().toImage();
    ASSERT_NE(OpenOnExposureMask(), nullptr);
    Stroke(size.width() / 5, size.height() / 2, size.width() * 4 / 5, size.height() / 2);
    const Helper::CRGB48Buffer& out = painter->Painter()->Output();
    ASSERT_NE(copyOf(out.Data(), out.ElementCount()), before) << "the stroke changed the painter's output";
    painter->PageControls()->CancelButton()->click();
    FinishClosing();
    EXPECT_TRUE(painter.isNull());
    EXPECT_EQ(ResultCopy(), before);
    EXPECT_EQ(w->LastViewPixmap().toImage(), viewBefore);
}

TEST_F(SelectivePainterInWindow, AResultOfAnotherSizeKeepsItsPixels) {
    ASSERT_TRUE(LoadPhotoWithResult());
    ASSERT_NE(OpenOnExposureMask(), nullptr);
    Stroke(size.width() / 4, size.height() / 3, size.width() * 3 / 4, size.height() / 2);
    // The window recomputes its result at the full size meanwhile (the
    // preview mode switched off): the painted output no longer fits.
    CProgramSettings::Instance()->SetPreviewMode(false);
    stack->bForceRecompute = true;
    w->updateCurrentPostProcessing();
    stack->bForceRecompute = false;
    QSize full;
    ASSERT_NE(Result(&full), nullptr);
    ASSERT_NE(full, size) << "switching the preview mode off left the result at its preview size";
    const std::vector<uint16_t> before = ResultCopy();
    painter->PageControls()->AcceptButton()->click();
    FinishClosing();
    EXPECT_EQ(ResultCopy(), before);
}

TEST_F(SelectivePainterInWindow, MaskSavedThroughTheWindowLoadsBackEqual) {
    ASSERT_TRUE(LoadPhotoWithResult());
    ASSERT_NE(OpenOnExposureMask(), nullptr);
    Stroke(size.width() / 4, size.height() / 4, size.width() / 2, size.height() * 3 / 4);
    const std::vector<uint16_t> mask = SelectedMask();
    ASSERT_TRUE(std::any_of(mask.begin(), mask.end(), [](uint16_t v) { return v > 0; }));

    const QString file = dir.filePath(QStringLiteral("coffee_mask.tiff"));
    dialogs.AnswerSaveFile(file);
    painter->MaskControls()->SaveButton()->click();
    ASSERT_FALSE(dialogs.Requests().isEmpty());
    EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Maske speichern"));
    ASSERT_TRUE(QFile::exists(file));

    // Into another, empty mask of the same kind: the loader's file chooser
    // is the window's.
    {
        const QSignalBlocker block(painter->MaskControls()->MaskCombo());
        painter->MaskControls()->MaskCombo()->setCurrentIndex(4);
    }
    painter->MaskControls()->OnSubTypeSelected(4);
    ASSERT_NE(SelectedMask(), mask);
    dialogs.AnswerOpenFile(file);
    painter->MaskControls()->LoadButton()->click();
    EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Bild einladen"));
    EXPECT_EQ(SelectedMask(), mask);
    EXPECT_TRUE(painter->MaskContainer()->GetSettings(painter->MaskContainer()->Selected()).active);
    painter->PageControls()->CancelButton()->click();
    FinishClosing();
}

}  // namespace selective_painter_main_test
