/*
 * Provides the surroundings in which the preset tests run without the real program: a main window
 * that renders operator stacks, a host that hands out and saves images, a writer for preset files,
 * and the fixture that ties them together. SetUp installs the host and dialog service and builds
 * the window and a small exposure series. A test then writes its presets, calls MakeDock and,
 * where it needs the layout, ShowDock. Full and preview runs share the window's run state, and the
 * host reads its current image from there.
 */
#include "presets_support.h"

#include <QFile>
#include <QSettings>

#include "gui/exposure_label.h"
#include "pipeline/pipeline_services.h"

namespace kfpresettest {

namespace {
// The pause guard of the main window's calculations.
struct SPause {
    // Pausing is tied to a scope so that the early returns in updatePostProcessing also resume.
    // The pauses are counted, so guards may nest.
    SPause() { kfpipeline::PauseTileRefresh(); }
    ~SPause() { kfpipeline::ResumeTileRefresh(); }
};
}  // namespace

// Without a stack, a current series or runPipeline nothing is rendered: a preview request then
// does nothing more, while a full one still marks the tile and sets current, so selection logic
// can be tested without the pipeline. Otherwise a preview run ends as a pixmap in the tile, and a
// full run leaves its result in runState.
void FakeMain::updatePostProcessing(CPostProcessing* stack, HDRPresetGroupBox* tile, bool preview) {
    SPause pause;
    pauseSeen = std::max(pauseSeen, kfpipeline::TileRefreshPauseCount());
    calls.push_back({stack, tile, preview, false});
    CExposureSeries* s = CExposureSeries::GetCurrent();
    HDRPresetsDockWidget* dock = HDRPresetsDockWidget::Instance();
    if (!stack || !s || !runPipeline) {
        if (!preview && dock) {
            dock->resetCalculatedStates();
            dock->SetTileCalculated(tile, true);
            current = stack;
        }
        return;
    }
    const int size[2] = {s->m_iPreviewWidth, s->m_iPreviewHeight};
    if (preview) {
        QPixmap pixmap;
        {
            // The inner block ends the run guard before the dock gets the pixmap, which is why the
            // pixmap is declared outside it.
            kfpipeline::CRunGuard guard;
            stack->SetExposureSeries(s);
            const QSize label = dock ? dock->TileLabelSize(tile) : QSize(210, 160);
            const int box[2] = {label.width(), label.height()};
            runState.InitBuffer(s->GetPreviewImage(), size, box, true);
            stack->Process(kfpipeline::InstalledRunInputs(), runState, s->m_iWidth, s->m_iHeight, true);
            pixmap = runState.Pixmap(false, true);
        }
        if (dock) dock->SetTilePixmap(tile, pixmap);
        return;
    }
    {
        kfpipeline::CRunGuard guard;
        stack->SetExposureSeries(s);
        // A full run passes the preview size as the box too, so the picture isn't fitted to a tile
        // label as in the preview branch.
        runState.InitBuffer(s->GetPreviewImage(), size, size, false);
        stack->Process(kfpipeline::InstalledRunInputs(), runState, s->m_iWidth, s->m_iHeight, false);
    }
    if (dock) {
        // The reset has to come first, or it would clear the mark just set on this tile.
        dock->resetCalculatedStates();
        dock->SetTileCalculated(tile, true);
    }
    current = stack;
}

void FakeMain::updatePostProcessing(CPostProcessing* stack, HDRPresetGroupBox* tile) {
    // This pause comes on top of the one in the inner call, so pauseSeen reaches at least 2 on
    // this route. The inner call appends the record that is then flagged.
    SPause pause;
    updatePostProcessing(stack, tile, false);
    calls.back().viaProgress = true;
}

// The returned buffer belongs to the run state and must not be freed. Without a run state the size
// is set to 0 by 0, so callers never see stale numbers.
const unsigned short* FakeHost::GetCurrentImage(int& w, int& h) const {
    if (!runState) {
        w = h = 0;
        return nullptr;
    }
    runState->WorkBufferSize(&w, &h);
    return runState->WorkBuffer();
}

const unsigned short* FakeHost::GetMasterImage(int& w, int& h) const {
    CExposureSeries* s = CExposureSeries::GetCurrent();
    if (!s) {
        w = h = 0;
        return nullptr;
    }
    w = s->m_iPreviewWidth;
    h = s->m_iPreviewHeight;
    return s->GetPreviewImage();
}

bool FakeHost::SaveImageFile(const QString& path, const unsigned short* rgb16, int quality, int w, int h) {
    // Test stand-in for the program's image writer: 8-bit JPEG.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        // Keeps the upper byte of each 16-bit value, for example 52000 becomes 203. The source
        // rows are packed, while QImage may pad its rows, so each target row is fetched through
        // scanLine.
        for (int x = 0; x < w * 3; ++x) line[x] = uchar(rgb16[size_t(y) * w * 3 + x] >> 8);
    }
    const bool ok = image.save(path, "JPG", quality);
    if (ok) written << path;
    return ok;
}

void WritePreset(const QString& path, const QString& category, const QString& name, int stamp,
                 const QStringList& kernels) {
    CPostProcessing p;
    for (const QString& k : kernels) {
        SPPOperator op;
        op.Kernel = k;
        op.uiHash = PPKernelHash(k);
        op.eType = eENHANCE;
        SPPParameter slider;
        slider.pfValues[0] = 0.6f;
        SPPParameter slider2;
        slider2.pfValues[0] = 0.5f;
        SPPParameter curve;
        curve.eType = eSPLINE;
        for (int i = 0; i < 6; ++i) {
            // Six points at x = 0, 0.2 and so on up to 1.0, all with y = 1.0, give a flat curve.
            curve.pfValues[2 * i] = 0.2f * float(i);
            curve.pfValues[2 * i + 1] = 1.0f;
        }
        SPPParameter combo;
        combo.eType = eCOMBO;
        combo.pfValues[1] = 100.0f;
        SPPParameter geo;
        geo.eType = eGEO;
        // The parameter order has to match the kernel: this one takes a single slider before the
        // curve, the others here get two.
        if (k == QLatin1String("MP_calcPixelSharpen")) op.Parameters = {slider, curve, combo, geo};
        else op.Parameters = {slider, slider2, curve, combo, geo};
        p.m_vOperators.append(op);
    }
    p.SetCategory(category);
    p.SetDisplayName(name);
    p.m_iTimeStamp = stamp;
    p.SavePresetAs(path, false);
}

void PresetsTest::SetUp() {
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(user.isValid());
    previousDir = QDir::currentPath();
    QDir(program.path()).mkpath(QStringLiteral("settings"));
    // The previous folder was saved above. From here on relative paths lead into the temporary
    // program folder, which already has its settings subfolder.
    QDir::setCurrent(program.path());
    host.userFolder = user.path() + QLatin1Char('/');
    kfpresets::SetPresetsHost(&host);
    GUI::SetDialogService(&dialogs);
    main = std::make_unique<FakeMain>();
    host.runState = &main->runState;
    main->resize(1000, 800);

    // A series with a small picture: colour ramps with a sharp bar.
    series = std::make_unique<CExposureSeries>();
    CExposureSeries* s = series.get();
    s->m_iWidth = 480;
    s->m_iHeight = 320;
    s->m_iPreviewWidth = 240;
    s->m_iPreviewHeight = 160;
    // The pattern depends only on the position relative to the size, so the full and preview
    // images show the same picture. At 240 by 160 the stripes are 30 pixels wide and the bar
    // covers rows 54 to 105 in every second one. The width must be at least 8, or w / 8 would be
    // zero.
    auto fill = [](std::vector<uint16_t>& v, int w, int h) {
        v.resize(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint16_t* p = &v[(size_t(y) * w + x) * 3];
                const bool bar = (x / (w / 8)) % 2 == 0 && y > h / 3 && y < 2 * h / 3;
                p[0] = uint16_t(bar ? 52000 : 12000 + 40000 * x / w);
                p[1] = uint16_t(bar ? 48000 : 10000 + 30000 * y / h);
                p[2] = uint16_t(bar ? 20000 : 30000 - 20000 * x / w);
            }
    };
    fill(s->m_vImage, s->m_iWidth, s->m_iHeight);
    fill(s->m_vPreviewImage, s->m_iPreviewWidth, s->m_iPreviewHeight);
}

// The dock goes before its parent window, and the host lets go of the run state before the window
// that owns it is destroyed. The pause count is global, so leftover pauses are released here to
// keep them from reaching the next test.
void PresetsTest::TearDown() {
    delete dock;
    dock = nullptr;
    host.runState = nullptr;
    main.reset();
    series.reset();
    while (kfpipeline::TileRefreshPauseCount() > 0) kfpipeline::ResumeTileRefresh();
    kfpresets::SetPresetsHost(nullptr);
    GUI::SetDialogService(nullptr);
    QDir::setCurrent(previousDir);
}

// Three system and two user presets, each with its own stamp. Tests rely on this order and number:
// tile 1 is the landscape preset with two operators, and the user files take numbers 000000 and
// 000001.
void PresetsTest::StandardPresets() {
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_a_natural.ini")), QStringLiteral("natural"),
                QStringLiteral("Natürlich klar"), 1001);
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_b_landscape.ini")), QStringLiteral("landscape"),
                QStringLiteral("Landschaft Weite"), 1002,
                {QStringLiteral("MP_calcPixelLocalContrast"), QStringLiteral("MP_calcPixelSharpen")});
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_c_other.ini")), QStringLiteral("other"),
                QStringLiteral("Anders"), 1003, {QStringLiteral("MP_calcPixelHDSharpen")});
    WritePreset(UserFile(QStringLiteral("keenframepp_vu_000000.ini")), QStringLiteral("user"),
                QStringLiteral("Mein erstes"), 2001, {QStringLiteral("MP_calcPixelDeNoiseLumHD")});
    WritePreset(UserFile(QStringLiteral("keenframepp_vu_000001.ini")), QStringLiteral("user"),
                QStringLiteral("Mein zweites"), 2002,
                {QStringLiteral("MP_calcPixelColorContrast"), QStringLiteral("MP_calcPixelSharpen")});
}

HDRPresetsDockWidget* PresetsTest::MakeDock() {
    dock = new HDRPresetsDockWidget(QStringLiteral("Voreinstellungen"), main.get());
    main->addDockWidget(Qt::RightDockWidgetArea, dock);
    return dock;
}

// Needs MakeDock first. The fixed size is set before arranging so that the tile layout comes out
// the same in each test.
void PresetsTest::ShowDock() {
    kftest::ShowAndWait(main.get());
    dock->resize(282, 760);
    dock->ArrangePresetGroupBoxes();
}

}  // namespace kfpresettest
