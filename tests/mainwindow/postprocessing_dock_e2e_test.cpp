// The post-processing dock in the real main window, on a real photograph:
// a three-operator sharpening stack becomes current, expert mode shows its
// page, and moving the strength slider recomputes the preview, which gets
// sharper edges.

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QStackedWidget>
#include <QTranslator>
#include <cmath>
#include <memory>

#include "common/test_images.h"
#include "core/mp_settings.h"
#include "dialogs/crop/crop_window.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui_support.h"
#include "image_slots_support.h"
#include "photo_support.h"
#include "postprocessing/pp_list_widgets.h"
#include "postprocessing/pp_picker.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace postprocessing_dock_e2e_test {

namespace {

using kfimgtest::ImageWindowTest;
using kfphototest::flatBlockNoise;
using kfphototest::meanEdgeGradient;
using kfphototest::readBack;
using kfphototest::toQImage;

// The photograph enlarged `factor` times (bilinear).
kftest::Rgb16Image enlarged(const kftest::Rgb16Image& small, int factor) {
    kftest::Rgb16Image img(small.width * factor, small.height * factor);
    const float f = float(factor);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float fx = std::max(0.0f, (x + 0.5f) / f - 0.5f), fy = std::max(0.0f, (y + 0.5f) / f - 0.5f);
            const int x0 = std::min(int(fx), small.width - 1), y0 = std::min(int(fy), small.height - 1);
            const int x1 = std::min(x0 + 1, small.width - 1), y1 = std::min(y0 + 1, small.height - 1);
            const float ax = fx - x0, ay = fy - y0;
            for (int c = 0; c < 3; ++c) {
                const float top = small.at(x0, y0, c) * (1 - ax) + small.at(x1, y0, c) * ax;
                const float bottom = small.at(x0, y1, c) * (1 - ax) + small.at(x1, y1, c) * ax;
                img.at(x, y, c) = uint16_t(top * (1 - ay) + bottom * ay + 0.5f);
            }
        }
    return img;
}

// The photograph enlarged four times, as a 16-bit TIFF: large enough for the
// loader and a preview.
QString writePhoto(const QString& path, const kftest::Rgb16Image& small) {
    return kfphototest::writeTiff16(path, enlarged(small, 4));
}

// A stack operator with one row per control of the dock's page, at the
// page's defaults.
SPPOperator operatorFromPage(HDRPostProcessingDockWidget* dock, const char* kernel) {
    SPPOperator op;
    op.Kernel = QLatin1String(kernel);
    op.uiHash = PPKernelHash(op.Kernel);
    const int d = dock->GetOperatorIndexByHash(op.uiHash);
    EXPECT_GE(d, 0) << kernel;
    if (d < 0) return op;
    const SPPOperatorControls& c = dock->m_vOperatorControls[d];
    auto add = [&](int kind, const float* values) {
        SPPParameter p;
        p.eType = kind;
        if (values) std::copy(values, values + kPPValues, p.pfValues);
        op.Parameters.append(p);
    };
    for (HDRSlider* s : c.vSliders) {
        add(eSLIDER, nullptr);  // a slider row holds one value, the rest stay 0
        op.Parameters.last().pfValues[0] = s->getDefaultValueF();
    }
    for (auto* p : c.vSplinePickers) add(eSPLINE, p->DefaultValues());
    for (int i = 0; i < c.vComboBoxes.size(); ++i) {
        add(eCOMBO, nullptr);
        op.Parameters.last().pfValues[1] = 100.0f;
    }
    for (auto* p : c.vGeometryPickers) add(eGEO, p->DefaultValues());
    return op;
}

class DockEndToEnd : public ImageWindowTest {
protected:
    void SetUp() override {
        // The program's German texts, as a user sees them in the screenshots
        // (the preset names are keys of the catalogue).
        ASSERT_TRUE(m_translator.load(QCoreApplication::applicationDirPath() +
                                      QStringLiteral("/translations/halvane_de_DE.qm")));
        QCoreApplication::installTranslator(&m_translator);
        ImageWindowTest::SetUp();
        kfpipeline::SetKernelRunner(nullptr);  // the real operators
    }
    void TearDown() override {
        ImageWindowTest::TearDown();
        QCoreApplication::removeTranslator(&m_translator);
    }
    // The file as the window's photo, in a series of its own computed in
    // the preview mode now in force.
    bool openInWindow(const QString& file) {
        auto series = std::make_unique<CExposureSeries>();
        VecSExp list(1);
        list[0].path = file;
        if (series->LoadImages(list) != 1) return false;
        delete w->Document().m_pSeries;
        w->Document().m_pSeries = series.release();
        return true;
    }
    QTranslator m_translator;
};

}  // namespace

TEST_F(DockEndToEnd, StrengthSliderRecomputesThePreviewWithSharperEdges) {
    const kftest::Rgb16Image photo = kftest::photoCrop();
    ASSERT_GT(photo.width, 0);
    const QString file = writePhoto(dir.filePath(QStringLiteral("photo.tif")), photo);
    ASSERT_FALSE(file.isEmpty());
    const bool preview = kfmodel::PreviewMode();
    kfmodel::SetPreviewMode(false);
    const bool opened = openInWindow(file);
    kfmodel::SetPreviewMode(preview);
    ASSERT_TRUE(opened);

    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    stack = std::make_unique<CPostProcessing>();
    for (const char* k : {"MP_calcPixelHDLumSharpen", "MP_calcPixelKernelSharpen", "MP_calcPixelDeNoiseLumHD"})
        stack->m_vOperators.append(operatorFromPage(dock, k));
    // A gentle start: the strength of the first operator low.
    stack->m_vOperators[0].Parameters[0].pfValues[0] = 0.05f;

    w->ShowWorkflowDocks(4);
    w->updatePostProcessing(stack.get(), nullptr, false);
    ASSERT_EQ(w->Document().m_pStack, stack.get());
    ASSERT_EQ(dock->GetPostProcessing(), stack.get());
    ASSERT_EQ(dock->m_pFilterStackList->count(), 3);

    // Expert mode the way a project load switches it.
    dock->m_pExpertButton->setChecked(true);
    dock->m_pFinishButton->setChecked(false);
    dock->SetupDockWidgetByMode();
    dock->m_pFilterStackList->setCurrentRow(0);
    EXPECT_FALSE(dock->m_pParameterPages->isHidden());
    const QImage before = w->LastViewPixmap().toImage();
    ASSERT_FALSE(before.isNull());

    const int d = dock->GetOperatorIndexByHash(stack->m_vOperators[0].uiHash);
    HDRSlider* strength = dock->m_vOperatorControls[d].vSliders[0];
    EXPECT_EQ(dock->m_pParameterPages->currentIndex(), d);
    // The user drags the bar to the strong end.
    strength->innerSlider()->setValue(strength->maximum());
    EXPECT_FLOAT_EQ(stack->m_vOperators[0].Parameters[0].pfValues[0], 1.0f);
    EXPECT_FALSE(stack->bChanged) << "the main run cleared it";
    const QImage after = w->LastViewPixmap().toImage();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    const double g0 = meanEdgeGradient(before), g1 = meanEdgeGradient(after);
    EXPECT_GT(g1, g0 * 1.02) << g0 << " -> " << g1;
    kftest::Screenshot(dock, QStringLiteral("pp_dock_e2e_expert_page"));

    // Saving as 16-bit TIFF and as JPEG: with the dock in view the output
    // crop window comes first and is accepted as it opens, then the file is
    // chosen. Both files come back with the photograph's size and sharper
    // edges than the photograph.
    kftest::ShowAndWait(w.get());
    const QImage original = readBack(file, nullptr);
    ASSERT_FALSE(original.isNull());
    for (const char* name : {"result.tiff", "result.jpg"}) {
        const QString path = dir.filePath(QLatin1String(name));
        dialogs.Clear();
        dialogs.AnswerDialog([](QDialog& d) {
            d.show();
            QApplication::processEvents();
            static_cast<CCropWindow&>(d).m_pAcceptButton->click();
        });
        dialogs.AnswerSaveFile(path);
        // A preview-mode result asks to recompute at full size first.
        if (kfmodel::PreviewMode() && MP_UI_GetScalingFactor() < 1.0f) dialogs.AnswerYes();
        ASSERT_TRUE(w->saveResultImage()) << name;
        EXPECT_EQ(dialogs.Mismatches(), 0) << name;
        EXPECT_EQ(dialogs.Requests().at(0).objectName, QStringLiteral("crop_window")) << name;
        const QImage saved = readBack(path, nullptr);
        ASSERT_EQ(saved.size(), original.size()) << name;
        EXPECT_GT(meanEdgeGradient(saved), meanEdgeGradient(original) * 1.02) << name;
    }
}

// The sharpening area on a real photograph: a category, a preset and a
// stronger block 1 sharpening, saved as 16-bit TIFF and as JPEG through the
// dialog service; both files read back sharper at the edges, with the flat
// areas still clean.
TEST_F(DockEndToEnd, SharpeningPresetAndStrengthSaveSharperFiles) {
    kftest::Rgb16Image small = kftest::skimagePhoto("chelsea.png");
    if (small.width == 0) small = kftest::photoCrop();
    ASSERT_GT(small.width, 0);
    // Twice its size, so the loader takes it.
    const kftest::Rgb16Image photo = enlarged(small, small.width < 400 ? 4 : 2);
    const QString file = kfphototest::writeTiff16(dir.filePath(QStringLiteral("chelsea.tif")), photo);
    ASSERT_FALSE(file.isEmpty());
    const bool preview = kfmodel::PreviewMode();
    kfmodel::SetPreviewMode(false);
    ASSERT_TRUE(openInWindow(file));

    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    // No operators of its own: the sharpening assistant does the work.
    stack = std::make_unique<CPostProcessing>();
    w->ShowWorkflowDocks(4);
    w->updatePostProcessing(stack.get(), nullptr, false);
    ASSERT_EQ(dock->GetPostProcessing(), stack.get());

    // The general sharpening category, its strong preset, then a stronger
    // block 1 strength by hand.
    dock->m_pSharpenPresetCat2Button->click();
    const int row = dock->m_pSharpenPresetComboBox->findData(6, Qt::UserRole);
    ASSERT_GE(row, 0);
    dock->m_pSharpenPresetComboBox->setCurrentIndex(row);
    EXPECT_TRUE(dock->m_pSharpenCategory1Button->isChecked());
    HDRSlider* strength = dock->m_pSharpenCat1IntensitySlider;
    EXPECT_EQ(strength->value(), 50);
    strength->innerSlider()->setValue(80);
    EXPECT_EQ(strength->value(), 80);
    EXPECT_NEAR(dock->GetSharpenCat1Intensity(), 0.8f, 0.001f);
    EXPECT_EQ(dock->m_pSharpenPresetComboBox->currentIndex(), 0);  // now the user's own setting
    kftest::Screenshot(dock, QStringLiteral("pp_dock_e2e_sharpening"));

    const QString tiff = dir.filePath(QStringLiteral("sharpened.tiff"));
    const QString jpeg = dir.filePath(QStringLiteral("sharpened.jpg"));
    for (const QString& target : {tiff, jpeg}) {
        dialogs.AnswerSaveFile(target);
        EXPECT_TRUE(w->saveResultImage(QString(), false)) << target.toStdString();
        EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
    }
    kfmodel::SetPreviewMode(preview);

    const QImage input = toQImage(photo);
    const double g0 = meanEdgeGradient(input);
    int flatBlocks = 0;
    const double n0 = flatBlockNoise(input, input, 1.5, &flatBlocks);
    for (const QString& target : {tiff, jpeg}) {
        SCOPED_TRACE(target.toStdString());
        bool sixteen = false;
        const QImage out = readBack(target, &sixteen);
        ASSERT_EQ(out.size(), input.size());
        if (target == tiff) {
            EXPECT_TRUE(sixteen);
        }
        const double g1 = meanEdgeGradient(out);
        EXPECT_GT(g1, g0 * 1.1) << g0 << " -> " << g1;
        // Flat areas: sharpening with its denoise keeps them within a small
        // noise bound (JPEG adds its own block noise).
        ASSERT_GT(flatBlocks, 0);
        const double n1 = flatBlockNoise(out, input, 1.5, nullptr);
        EXPECT_LT(n1, n0 + 1.5) << n0 << " -> " << n1;
    }
}

// Reduce camera shake on a real photograph through the dock's own sliders:
// its preset gives a picture, Radius moved one step by hand and back gives
// the same picture to the bit (the first hand move used to let the PSF grow
// beyond the blur the photo shows at once, so the same position gave another
// picture), and that one step changes the picture only a little.
TEST_F(DockEndToEnd, CameraShakeRadiusMovedByHandAndBackGivesThePresetsPicture) {
    const kftest::Rgb16Image photo = kftest::photoCrop();
    ASSERT_GT(photo.width, 0);
    const QString file = writePhoto(dir.filePath(QStringLiteral("photo.tif")), photo);
    ASSERT_FALSE(file.isEmpty());
    const bool preview = kfmodel::PreviewMode();
    kfmodel::SetPreviewMode(false);
    ASSERT_TRUE(openInWindow(file));
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    stack = std::make_unique<CPostProcessing>();
    w->ShowWorkflowDocks(4);
    w->updatePostProcessing(stack.get(), nullptr, false);

    auto picture = [&] {
        int bw = 0, bh = 0;
        w->RunState().WorkBufferSize(&bw, &bh);
        const unsigned short* b = w->RunState().WorkBuffer();
        return b ? std::vector<unsigned short>(b, b + size_t(bw) * size_t(bh) * 3) : std::vector<unsigned short>();
    };
    auto meanChange = [](const std::vector<unsigned short>& a, const std::vector<unsigned short>& b) {
        double sum = 0.0;
        for (size_t i = 0; i < a.size(); ++i) sum += std::abs(double(a[i]) - double(b[i]));
        return sum / double(a.size());
    };
    // "Distinct shake": its PSF is held far below its radius on this photo.
    dock->m_pSharpenPresetCat4Button->click();
    const int row = dock->m_pSharpenPresetComboBox->findData(15, Qt::UserRole);
    ASSERT_GE(row, 0);
    dock->m_pSharpenPresetComboBox->setCurrentIndex(row);
    ASSERT_TRUE(dock->m_pSharpenCategory2Button->isChecked());
    const std::vector<unsigned short> byPreset = picture();
    ASSERT_FALSE(byPreset.empty());
    const std::vector<unsigned short> original = [&] {
        const unsigned short* b = nullptr;
        int sw = 0, sh = 0;
        EXPECT_TRUE(w->Document().SeriesImage(b, sw, sh));
        return b ? std::vector<unsigned short>(b, b + size_t(sw) * size_t(sh) * 3) : std::vector<unsigned short>();
    }();
    ASSERT_EQ(original.size(), byPreset.size());
    ASSERT_GT(meanChange(byPreset, original), 0.0) << "the preset sharpens";

    _QSlider* radius = dock->m_pSharpenCat2RadiusSlider->innerSlider();
    const int at = radius->value();
    radius->setValue(at + 1);
    ASSERT_TRUE(dock->SharpenValues().bCat2PsfByHand);
    const std::vector<unsigned short> stepped = picture();
    radius->setValue(at);
    EXPECT_TRUE(picture() == byPreset) << "the preset's position by hand gives another picture";
    // One step moves the picture by a small part of what the preset did.
    EXPECT_GT(meanChange(stepped, byPreset), 0.0);
    EXPECT_LT(meanChange(stepped, byPreset), 0.2 * meanChange(byPreset, original));
    kfmodel::SetPreviewMode(preview);
}

}  // namespace postprocessing_dock_e2e_test
