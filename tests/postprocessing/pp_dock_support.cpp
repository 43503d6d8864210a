/*
 * Prepares the surroundings of one post-processing dock per test and fills stacks with operators
 * that fit its definitions. SetUp installs the host and the dialog service; a test may then write
 * add-on files or name other definition files before Build creates the dock from them.
 * MakeOperator and MakeFiveStack read the finished dock, so they come after Build. TearDown
 * deletes the dock while the global hooks are still in place and clears them afterwards.
 */
#include "pp_dock_support.h"

#include <QDir>
#include <QFile>
#include <cstring>

#include "gui/hdr_slider.h"
#include "postprocessing/pp_picker.h"

#include "core/mp_settings.h"

namespace kfpptest {

// Plays back painterAnswers one per call and gives 0 once they are used up: with {1} the first
// call answers 1 and the second 0. The stencil flag is sampled during the call, and a later call
// overwrites it.
int RecordingHost::ShowStencilPainter(const unsigned short*, int, int) {
    stencilFlagWhilePainting = MP_UI_GetStencilActive() != 0;
    const int answer = painterCalls < int(painterAnswers.size()) ? painterAnswers[painterCalls] : 0;
    ++painterCalls;
    return answer;
}

// The extern declaration in the header gives this const array external linkage, which the other
// test files need to link.
const char* const kFiveKernels[5] = {"MP_calcPixelSharpen", "MP_calcPixelLocalContrast", "MP_calcPixelHDSharpen",
                                     "MP_calcPixelTMfattal", "MP_calcPixelDeNoiseLumHD"};

SPPOperator MakeOperator(const HDRPostProcessingDockWidget& dock, const QString& kernel, bool active) {
    SPPOperator op;
    op.Kernel = kernel;
    op.uiHash = PPKernelHash(kernel);
    op.bActive = active;
    const int d = dock.GetOperatorIndexByHash(op.uiHash);
    // A kernel without a definition comes back with name, hash and active flag, but without
    // parameter rows.
    if (d < 0) return op;
    const SPPOperator& def = dock.m_vOperatorDefinitions[d];
    op.eType = def.eType;
    const SPPOperatorControls& c = dock.m_vOperatorControls[d];
    auto rowOf = [](int kind, const float* values) {
        SPPParameter p;
        p.eType = kind;
        // Copies the whole pfValues array, so the source must hold at least as many floats.
        if (values) std::memcpy(p.pfValues, values, sizeof(p.pfValues));
        return p;
    };
    // The order of these loops is the row order the dock uses; for Fattal it gives sliders 0 to 4,
    // spline 5, combo 6 and geometry 7. Swapping two loops would send edits to the wrong
    // parameter.
    for (HDRSlider* s : c.vSliders) {
        SPPParameter p = rowOf(eSLIDER, nullptr);
        p.pfValues[0] = s->getDefaultValueF();
        op.Parameters.append(p);
    }
    for (auto* p : c.vPositionPickers) op.Parameters.append(rowOf(ePOS, p->DefaultValues()));
    for (auto* p : c.vLinePickers) op.Parameters.append(rowOf(eLINE, p->DefaultValues()));
    for (auto* p : c.vSplinePickers) op.Parameters.append(rowOf(eSPLINE, p->DefaultValues()));
    for (auto* p : c.vColorPickers) op.Parameters.append(rowOf(eCOLOR, p->DefaultValues()));
    for (int i = 0; i < c.vComboBoxes.size(); ++i) {
        SPPParameter p = rowOf(eCOMBO, nullptr);
        p.pfValues[1] = 100.0f;
        op.Parameters.append(p);
    }
    for (auto* p : c.vGeometryPickers) op.Parameters.append(rowOf(eGEO, p->DefaultValues()));
    return op;
}

void DockTest::SetUp() {
    ASSERT_TRUE(m_home.isValid());
    // Ends in a slash because paths are appended to it directly.
    m_host.userFolder = m_home.path() + QStringLiteral("/");
    kfpp::SetDockHost(&m_host);
    GUI::SetDialogService(&m_dialogs);
    m_main = std::make_unique<QMainWindow>();
}

void DockTest::TearDown() {
    m_main.reset();  // deletes the dock
    m_dock = nullptr;
    kfpp::SetDockHost(nullptr);
    GUI::SetDialogService(nullptr);
    // These settings are static, so without the reset the next test would read this test's files.
    HDRPostProcessingDockWidget::SetDefinitionFile(QString());
    HDRPostProcessingDockWidget::SetFilmTypeFile(QString());
    kfpipeline::SetPresetsDock(nullptr);
}

HDRPostProcessingDockWidget* DockTest::Build() {
    // The main window is the parent and owns the dock, so a test must not delete it.
    m_dock = new HDRPostProcessingDockWidget(QStringLiteral("Expertenmodus"), m_main.get());
    m_main->addDockWidget(Qt::RightDockWidgetArea, m_dock);
    return m_dock;
}

void DockTest::WriteAddon(const QString& name, const QByteArray& content) {
    const QString folder = m_host.userFolder + QStringLiteral("Addons/xml/");
    QDir().mkpath(folder);
    QFile f(folder + name);
    // Leaves just this function when it fails; the calling test runs on, already marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void DockTest::MakeFiveStack() {
    m_stack.m_vOperators.clear();
    for (int i = 0; i < 5; ++i)
        m_stack.m_vOperators.append(MakeOperator(*m_dock, QLatin1String(kFiveKernels[i]), i != 2 && i != 4));
}

}  // namespace kfpptest
