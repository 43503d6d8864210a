// What the tests of the image getters, the view refresh, the processing
// slots and the pixmap bridge share: a real series loaded from a generated
// 16-bit TIFF, stand-ins for the docks that later features build, a presets
// dock that records its timer, a kernel runner that counts the runs by size
// and a merge engine that counts the series computations.
#pragma once

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/program_settings.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "gui/dialog_service.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"
#include "postprocessing/postprocessing_dock.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/image_loader.h"
#include "model/model_services.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/presets_link.h"
#include "platform/user_paths.h"

namespace kfimgtest {

// Writes a w x h 16-bit RGB TIFF with a diagonal gradient and a bright block
// in the top-left corner (so turns and mirrors are visible).
inline QString WriteTestTiff(const QString& path, int w, int h) {
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp) return QString();
    for (int y = 0; y < h; ++y) {
        // FreeImage stores rows bottom-up: scan line h - 1 - y is image row y.
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const bool block = x < 64 && y < 48;
            row[x].red = block ? 60000 : uint16_t(4000 + (x * 40000) / w);
            row[x].green = block ? 60000 : uint16_t(4000 + (y * 40000) / h);
            row[x].blue = block ? 2000 : uint16_t(12000 + ((x + y) % 97) * 100);
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok ? path : QString();
}

// A work dock standing in for the docks of later features.
class StandInDock : public HDRDockWidget {
public:
    StandInDock(const QString& title, QWidget* parent) : HDRDockWidget(title, parent) { setObjectName(title); }
    void getInfoText(QString& text) override { text = m_sTitle; }
};

// The presets dock as the main window sees it: records the timer and the
// tile calls; a hook runs inside the tile picture update (to nest a call).
class FakePresetsDock : public kfpipeline::IPresetsDock {
public:
    QStringList events;
    HDRPresetGroupBox* selected = nullptr;
    QSize labelSize = QSize(120, 90);
    int previewUpdates = 0, buttonsEnabled = 0, recalculations = 0;
    std::function<void()> onPreviewUpdate;

    void StopTileTimer() override { events << QStringLiteral("stop"); }
    void StartTileTimer(int ms) override { events << QStringLiteral("start %1").arg(ms); }
    void RecalculatePresets(int mode) override {
        ++recalculations;
        events << QStringLiteral("recalculate %1").arg(mode);
    }
    HDRPresetGroupBox* GetSelectedPresetGroupBox() const override { return selected; }
    QSize TileLabelSize(HDRPresetGroupBox*) const override { return labelSize; }
    void SetTilePixmap(HDRPresetGroupBox*, const QPixmap&) override {
        ++previewUpdates;
        if (onPreviewUpdate) onPreviewUpdate();
    }
    void EnableTileButtons(HDRPresetGroupBox*) override { ++buttonsEnabled; }
};

// Counts the runs of the test operator by the size they run at.
class CountingRunner : public kfpipeline::IKernelRunner {
public:
    int Run(const char* kernel, int width, int height, uint16_t*, uint16_t*, int, int, MP_Params*, int, float,
            float, bool, bool) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (QLatin1String(kernel) == QLatin1String(kKernel)) sizes.push_back(QSize(width, height));
        return 0;
    }
    int runsAt(QSize size) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(std::count(sizes.begin(), sizes.end(), size));
    }
    int runs() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(sizes.size());
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        sizes.clear();
    }
    static constexpr const char* kKernel = "MP_calcPixelSharpen";
    std::vector<QSize> sizes;

private:
    mutable std::mutex m_mutex;
};

// Counts the series computations (the merge is asked once per pass).
class CountingMerge : public kfmodel::IMergeEngine {
public:
    int calls = 0;
    bool merge(CExposureSeries*, bool) override {
        ++calls;
        return false;  // the series copies its master
    }
};

// A one-operator stack whose runs the counting runner sees.
inline std::unique_ptr<CPostProcessing> MakeStack() {
    auto p = std::make_unique<CPostProcessing>();
    SPPOperator op;
    op.Kernel = QString::fromLatin1(CountingRunner::kKernel);
    op.uiHash = PPKernelHash(op.Kernel);
    SPPParameter slider;
    slider.eType = eSLIDER;
    slider.pfValues[0] = 0.6f;
    op.Parameters.append(slider);
    p->m_vOperators.append(op);
    return p;
}

// A main window with stand-in docks, a real series loaded from a TIFF, and
// the seams installed.
class ImageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        kfpipeline::SetKernelRunner(&runner);
        kfpipeline::SetPresetsDock(&presets);
        kfmodel::SetMergeEngine(&merges);
        CProgramSettings::Instance()->m_bRealtimeMode = true;
        CProgramSettings::Instance()->SetPreviewMode(true);
        MP_UI_SetSliderSweep(0);
        // Every test starts from the default layout: a window closed by an
        // earlier test of the same process left its docks' state behind.
        QFile::remove(QDir(kf::platform::userSettingsFolder()).filePath(QStringLiteral("window.ini")));
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        w->m_pExposureSeriesDock = new StandInDock(QStringLiteral("exposures"), w.get());
        w->m_pHDROperatorDock = new StandInDock(QStringLiteral("operators"), w.get());
        w->m_pPresetsDockWidget = new StandInDock(QStringLiteral("presets"), w.get());
        // The window's own presets dock installed itself; these tests watch the fake.
        kfpipeline::SetPresetsDock(&presets);
        presets.events.clear();
    }
    // The stand-ins are empty widgets outside the window's dock areas: they
    // are hidden before a screenshot so the picture shows the window alone.
    void HideStandIns() {
        for (QWidget* d : {w->m_pExposureSeriesDock, w->m_pHDROperatorDock, w->m_pPresetsDockWidget})
            if (d) d->hide();
    }
    void TearDown() override {
        w.reset();
        stack.reset();
        kfpipeline::SetPresetsDock(nullptr);
        kfpipeline::SetKernelRunner(nullptr);
        kfmodel::SetMergeEngine(nullptr);
        GUI::SetDialogService(nullptr);
        CProgramSettings::Instance()->m_bRealtimeMode = true;
        CProgramSettings::Instance()->SetPreviewMode(true);
        MP_UI_SetSliderSweep(0);
    }

    // Loads a generated image of w x h into a new series of the window.
    CExposureSeries* Load(int width, int height) {
        const QString file = WriteTestTiff(dir.filePath(QStringLiteral("image_%1x%2.tif").arg(width).arg(height)),
                                           width, height);
        EXPECT_FALSE(file.isEmpty());
        auto* s = new CExposureSeries();
        VecSExp list(1);
        list[0].path = file;
        // Loaded as in interactive use (preview mode off), so the full-size
        // buffers stay; the tests then work in either mode.
        const bool preview = kfmodel::PreviewMode();
        kfmodel::SetPreviewMode(false);
        EXPECT_EQ(s->LoadImages(list), 1);
        kfmodel::SetPreviewMode(preview);
        delete w->Document().m_pSeries;
        w->Document().m_pSeries = s;
        merges.calls = 0;
        return s;
    }

    // The post-processing stage with a current stack whose next run is due.
    CPostProcessing* EnterPostProcessing() {
        stack = MakeStack();
        w->ShowWorkflowDocks(4);
        w->Document().m_pStack = stack.get();
        stack->bChanged = true;
        return stack.get();
    }

    QSize PreviewSize() const {
        return QSize(w->Document().m_pSeries->m_iPreviewWidth, w->Document().m_pSeries->m_iPreviewHeight);
    }

    QTemporaryDir dir;
    GUI::CAnsweringDialogService dialogs;
    CountingRunner runner;
    FakePresetsDock presets;
    CountingMerge merges;
    std::unique_ptr<CPostProcessing> stack;
    std::unique_ptr<HDRMainWindow> w;
};

// A fixed, non-null tile handle for the fake presets dock (never dereferenced).
inline HDRPresetGroupBox* FakeTile() {
    static int anchor = 0;
    return reinterpret_cast<HDRPresetGroupBox*>(&anchor);
}

}  // namespace kfimgtest
