/*
 * Runs a timed image benchmark in a dialog. showEvent clears the clock base and statistics, runs
 * one frame directly and then lets a timer call calcView for the next ones, until done deletes
 * that timer. In a frame, picture pixels go into m_pWork as 16-bit RGB, RunStage has the kernels
 * work on that buffer, and the rendered view passes through m_pView into the speedometer label.
 * The measured kernel time then feeds three things: the stage sums behind the scores, the glide of
 * the picture offset, and the needle. The functions in kfbench do the stage, score, star and glide
 * arithmetic without touching window state.
 */
#include "batch/benchmark_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "batch/batch_host.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_types.h"
#include "core/preview_render.h"
#include "runtime/kernel_benchmark.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_registry.h"

// Outside any namespace, as the resource macro needs.
static void initBatchImages() { Q_INIT_RESOURCE(batch_images); }

namespace kfbench {

namespace {
// Stage length in milliseconds. RunStage and BuildResultPage write 7500 and 37500 as literals, so
// a new length has to be carried over there too.
constexpr double kStageMs = 7500.0;
// Side of the frame that calcView copies from the picture. The buffer sizes, the kernel call and
// the view rendering use a literal 512 and must agree with it.
constexpr int kSide = 512;
}  // namespace

const QStringList& BenchmarkOperators() {
    static const QStringList names = {
        QStringLiteral("MP_calcPixelKernelSharpen"),    QStringLiteral("MP_calcPixelWeighedBW"),
        QStringLiteral("MP_calcPixelLightShadow"),      QStringLiteral("MP_calcPixelHistogramEqualize"),
        QStringLiteral("MP_calcPixelGradientSharpen"),  QStringLiteral("MP_calcPixelLocalContrast"),
        QStringLiteral("MP_calcPixelHDLumSharpen"),     QStringLiteral("MP_calcPixelRotate"),
        QStringLiteral("MP_calcPixelWarp")};
    return names;
}

// An operator counts as available when the table knows its name and its entry is set; the first
// one that fails ends the search.
bool BenchmarkOperatorsAvailable() {
    for (const QString& name : BenchmarkOperators()) {
        // The Latin-1 bytes need a named variable because the string_view passed to findFacts
        // points into them.
        const QByteArray n = name.toLatin1();
        const kf::runtime::OperatorFacts* f = kf::runtime::findFacts(std::string_view(n.constData(), size_t(n.size())));
        if (!f || !f->entry) return false;
    }
    return true;
}

// With 7500 ms stages, 7499 gives 1, 7500 gives 0 and 7501 gives 2. A frame that gets 0 runs no
// kernel, leaves the scroll target alone and enters no statistics.
int StageOfTime(double t) {
    if (t > 5 * kStageMs) return 6;
    for (int k = 1; k <= 5; ++k)
        if (t > (k - 1) * kStageMs && t < k * kStageMs) return k;
    return 0;
}

// An average of 10 ms gives 2560 / 10.001 * 0.262144, about 67.1. The added 0.001 keeps the
// division finite when the summed time is zero, and a stage without frames scores 0.
float StageScore(float sumMs, float count) {
    if (count <= 0.0f) return 0.0f;
    return 2560.0f / (sumMs / count + 0.001f) * 512.0f * 512.0f / 1000000.0f;
}

// The two factors multiply to about 26.6, so five stages at 67.1 each give roughly 8925. A stage
// that never got a frame adds 0 and pulls the total down.
float TotalScore(const float s[5]) { return (s[1] + s[0] + s[2] + s[3] + s[4]) * 9.80665f * 2.7128f; }

// Starts at one full star and adds a quarter for each threshold reached. A total of 8925 reaches
// eleven of the sixteen, up to 8500, and gives 15 quarters, or 3.75 stars. The sixteen entries cap
// the result at 20, so adding one would exceed the five images StarImages is built for.
int StarQuarters(float total) {
    static const float thresholds[] = {1000, 1300, 1700, 2200, 2800, 3500, 4300, 5200,
                                       6200, 7300, 8500, 9800, 11200, 12700, 14300, 16000};
    int q = 4;
    for (float t : thresholds)
        if (total >= t) ++q;
    return q;
}

QString StarLabel(int quarters) { return QStringLiteral(" (%1/5)").arg(QString::number(quarters / 4.0)); }

// Emits full stars, then at most one partial star, then empty ones up to five. For 15 quarters
// that is three full stars, one Star075 and one Star000.
QString StarImages(int quarters) {
    QString html;
    const auto img = [](const char* name) {
        return QStringLiteral("<img src=\":images/%1.png\">").arg(QLatin1String(name));
    };
    int drawn = 0;
    for (int i = 0; i < quarters / 4; ++i, ++drawn) html += img("Star100");
    static const char* parts[] = {nullptr, "Star025", "Star050", "Star075"};
    // Multiples of four skip this step, so the null entry at parts[0] is never used.
    if (quarters % 4) {
        html += img(parts[quarters % 4]);
        ++drawn;
    }
    for (; drawn < 5; ++drawn) html += img("Star000");
    return html;
}

// From 0 toward 512 with a 10 ms frame the step is 512 * 0.005 * 10 = 25.6 pixels. Scaling by
// frame time lets slow frames move further, which evens out the scroll speed. From 200 ms on, the
// step covers the whole gap and lands on the target.
float GlideOffset(float current, float target, float frameMs) {
    float step = (target - current) * 0.005f * frameMs;
    if (step > 0.0f) {
        // Without this minimum the steps would shrink with the gap and the offset would creep
        // toward the target. The check after it catches the overshoot when less than a pixel is
        // left.
        step = std::max(step, 1.0f);
        current += step;
        if (current > target) current = target;
    } else if (step < 0.0f) {
        // Mirror case for a target below the current offset: at least one pixel down, stopping at
        // the target.
        step = std::min(step, -1.0f);
        current += step;
        if (current < target) current = target;
    }
    return current;
}

}  // namespace kfbench

// ---------------------------------------------------------------- speedometer

benchmarkQLabel::benchmarkQLabel(QWidget* parent) : QLabel(parent) {
    initBatchImages();
    m_Gauge.load(QStringLiteral(":/images/Tacho.png"));
}

// Each paint also advances the needle, so its movement depends on the number of repaints and not
// on elapsed time.
void benchmarkQLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode replaces the label's pixels outright; the gauge and needle afterwards need
    // SourceOver to blend over the view.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QPixmap pm = pixmap();
    if (!pm.isNull()) p.drawPixmap(rect(), pm, pm.rect());
    else p.fillRect(rect(), QColor(16, 16, 16));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawImage(4, 4, m_Gauge);
    // Logarithmic scale with rest at -120 degrees: 1000 ms per frame gives about -97, 10 ms about
    // +34. The frame time must be above zero, which calcView ensures by storing 1000 in place of a
    // zero.
    m_fTargetAngle = 10.0f * float(std::log(1000.0f / m_fFrameTime + 1.0f)) / float(std::log(1.35f)) - 120.0f;
    // Closes 7.5 percent of the remaining gap per paint, which smooths out jumps between single
    // frames.
    m_fCurrentAngle += (m_fTargetAngle - m_fCurrentAngle) * 0.075f;
    p.setPen(QPen(QColor(16, 16, 16, 255), 1, Qt::SolidLine));
    // Maps -120..120 degrees to 0..2 for the colour table. Staying just under 2 keeps i at 0 or 1,
    // so t[i + 1] remains inside the three entries. The needle's angle itself is not clamped.
    const float f = std::clamp((m_fCurrentAngle + 120.0f) / 240.0f * 2.0f, 0.0f, 1.9999f);
    const int i = int(f);
    const float u = f - float(i);
    // Colour stops for the needle: red at -120 degrees, yellow at 0, green at 120, mixed linearly
    // in between.
    static const int red[3] = {255, 255, 0}, green[3] = {0, 255, 255}, blue[3] = {0, 0, 0};
    const auto mix = [&](const int* t) { return int(float(t[i + 1]) * u + float(t[i]) * (1.0f - u)); };
    p.setBrush(QColor(mix(red), mix(green), mix(blue)));
    // The 4 matches the position where the gauge was drawn. Translating before rotating makes the
    // needle turn about the gauge's centre, pointing straight up at 0 degrees.
    p.translate(m_Gauge.width() / 2 + 4, m_Gauge.height() / 2 + 4);
    p.rotate(m_fCurrentAngle);
    const QPolygon needle({QPoint(0, -26), QPoint(-5, 10), QPoint(0, 5), QPoint(5, 10)});
    p.drawPolygon(needle, Qt::OddEvenFill);
}

// ---------------------------------------------------------------- window

HDRBenchmarkWindow::HDRBenchmarkWindow(QWidget* parent) : HDRInfoDialog(parent) {
    initBatchImages();
    // Shared ownership lets the clock lambda keep the timer alive after the constructor returns,
    // and keeps it copyable as std::function requires.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    m_Clock = [timer] { return double(timer->nsecsElapsed()) / 1e6; };
    // The same buffer is passed as input and output, so a later kernel of a frame works on the
    // result of the earlier one. Without an OpenCL manager the runner returns 0 and leaves the
    // buffer as it was.
    m_Runner = [](const char* kernel, uint16_t* buffer, MP_Params* params) {
        OpenCLManager* cl = OpenCLManager::getInstance();
        if (!cl) return 0;
        return cl->executeKernel(kernel, 512, 512, buffer, buffer, 6, 6, params, -1, 0.0f, 0.0f, true, true);
    };
    // Now() calls m_Clock, so the clock has to be set before this.
    m_dStart = Now();
    setWindowTitle(tr("Benchmark Window Title"));
    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mainLayout()->insertLayout(0, column);
    auto* top = new QHBoxLayout();
    column->addLayout(top);
    m_pSpeedometer = new benchmarkQLabel(this);
    m_pSpeedometer->setScaledContents(true);
    m_pSpeedometer->setFixedSize(512, 512);
    top->addWidget(m_pSpeedometer);
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setReadOnly(true);
    m_pBrowser->setFixedSize(400, 512);
    m_pBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pBrowser->setOpenExternalLinks(true);
    top->addWidget(m_pBrowser);
    auto* bottom = new QHBoxLayout();
    column->addLayout(bottom);
    m_pExitButton = new QPushButton(tr("Benchmark Exit"), this);
    m_pExitButton->setMinimumWidth(76);
    m_pExitButton->setFixedHeight(34);
    m_pExitButton->setToolTip(QStringLiteral("<H4><p>") + tr("tooltip BenchnarkWindow verlassen") +
                              QStringLiteral("</p></H4><p></p>"));
    bottom->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRBenchmarkWindow::exitClicked);
    // 0x180000 bytes are 512 * 512 pixels of three 16-bit channels; the 0x100000 below are the
    // same pixels at 4 bytes each. calcView checks both pointers before running a stage.
    m_pWork = static_cast<uint16_t*>(std::malloc(0x180000));
    m_pView = static_cast<uint32_t*>(std::malloc(0x100000));
}

HDRBenchmarkWindow::~HDRBenchmarkWindow() {
    std::free(m_pWork);
    std::free(m_pView);
}

// Every show starts a new run from stage 1. The picture is loaded on the first show and kept for
// later ones.
void HDRBenchmarkWindow::showEvent(QShowEvent* event) {
    if (m_Picture.isNull()) m_Picture.load(QStringLiteral(":/images/Benchmark1.png"));
    m_dStart = Now();
    m_dElapsed = 0.0;
    std::fill(std::begin(m_fCount), std::end(m_fCount), 0.0f);
    std::fill(std::begin(m_fSum), std::end(m_fSum), 0.0f);
    m_fCurrentOffset = m_fTargetOffset = 0.0f;
    // The first frame runs before the timer exists, so the label has a view and the page has
    // content when the window appears.
    calcView();
    BuildResultPage();
    m_fInterval = 1.0f;
    // done() deletes the timer and nulls the pointer, so a reopened window gets a new timer and a
    // new connection here.
    if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        connect(m_pTimer, &QTimer::timeout, this, &HDRBenchmarkWindow::calcView);
    }
    m_pTimer->start(int(m_fInterval));
    QDialog::showEvent(event);
}

void HDRBenchmarkWindow::StopFrameTimer() {
    if (m_pTimer) m_pTimer->stop();
}

// Puts the needle back at rest so that a later show starts it from the left end. In QDialog's
// default handling close() leads on to done(), which ends the frames.
void HDRBenchmarkWindow::exitClicked() {
    m_pSpeedometer->m_fTargetAngle = -120.0f;
    m_pSpeedometer->m_fCurrentAngle = -120.0f;
    close();
}

void HDRBenchmarkWindow::done(int result) {
    // Deleting the timer ends the frame loop. The pointer must be nulled because showEvent and
    // StopFrameTimer test it.
    delete m_pTimer;
    m_pTimer = nullptr;
    QDialog::done(result);
}

// Fills the first eight entries of a row and leaves the rest alone. Null params or a row outside
// 0..MP_MAX_PARAMETER - 1 changes nothing.
void HDRBenchmarkWindow::SetGeometryToParams(MP_Params* params, qint32 row, float v0, float v1, float v2, float v3,
                                             float v4, float v5, float v6, float v7) {
    if (!params || row < 0 || row >= MP_MAX_PARAMETER) return;
    const float v[8] = {v0, v1, v2, v3, v4, v5, v6, v7};
    for (int i = 0; i < 8; ++i) params->p[row][i] = v[i];
}

// The name is recorded before the call, so LastKernels lists the kernel even when no runner is
// set.
void HDRBenchmarkWindow::RunKernel(const char* kernel, MP_Params* params) {
    m_LastKernels << QString::fromLatin1(kernel);
    if (m_Runner) m_Runner(kernel, m_pWork, params);
}

// Fills parameter rows and runs the stage's kernels one after another on m_pWork. The rows are
// reused between kernels, so each kernel's rows must be set right before its call. The stage also
// sets the offset that the picture glides toward, 512 pixels further per stage up to 2048.
void HDRBenchmarkWindow::RunStage(int stage, double t, MP_Params* b) {
    // Writes just the listed values from the start of the row; entries behind them keep what an
    // earlier kernel of the same frame left there.
    const auto set = [b](int row, std::initializer_list<float> values) {
        int i = 0;
        for (float v : values) b->p[row][i++] = v;
    };
    // Clears the whole row before writing eight values. The seventh swings between 0.05 and 0.95
    // with a period of about 4.2 s, so the input of the kernels changes from frame to frame.
    const auto geometry = [&](int row) {
        std::fill(std::begin(b->p[row]), std::end(b->p[row]), 0.0f);
        SetGeometryToParams(b, row, 1.0f, 0.25f, 0.75f, 1.0f, 1.0f, 1.0f, float(0.45 * std::sin(0.0015 * t) + 0.5),
                            0.5f);
    };
    const auto blend = [&](int row) { set(row, {0.0f, 100.0f}); };
    // Six x, y pairs on the diagonal, from 0,0 to 1,1.
    const auto identity = [&](int row) { set(row, {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1}); };
    // Six pairs at the same x positions as identity, but with y fixed at 1.
    const auto flat = [&](int row) { set(row, {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1}); };
    const auto weighedBW = [&](float a, float w) {
        set(0, {a});
        set(1, {0.0f, w});
        geometry(2);
        RunKernel("MP_calcPixelWeighedBW", b);
    };
    const auto lightShadow = [&] {
        set(0, {1.0f});
        set(1, {0.0f});
        set(2, {0.125f});
        set(3, {0.5f});
        blend(4);
        geometry(5);
        RunKernel("MP_calcPixelLightShadow", b);
    };
    switch (stage) {
        case 1:
            set(0, {0.25f});
            set(1, {0.0f});
            set(2, {1.0f});
            set(3, {0.25f});
            set(4, {0.5f});
            set(5, {0.75f});
            set(6, {0.5f});
            blend(7);
            geometry(8);
            RunKernel("MP_calcPixelKernelSharpen", b);
            m_fTargetOffset = 0.0f;
            break;
        case 2:
            weighedBW(0.1875f, 75.0f);
            lightShadow();
            m_fTargetOffset = 512.0f;
            break;
        case 3:
            weighedBW(0.2f, 80.0f);
            set(0, {0.4f});
            set(1, {0.0f, 100.0f});
            geometry(2);
            RunKernel("MP_calcPixelHistogramEqualize", b);
            m_fTargetOffset = 1024.0f;
            break;
        case 4:
            set(0, {0.2f});
            set(1, {0.5f});
            set(2, {0.5f});
            set(3, {0.75f});
            set(4, {0.35f});
            set(5, {0.5f});
            blend(6);
            geometry(7);
            RunKernel("MP_calcPixelGradientSharpen", b);
            m_fTargetOffset = 1536.0f;
            break;
        // The heaviest stage by kernel count: four run in sequence, and rows 2 to 4 are filled
        // anew for each of the last two.
        case 5:
            weighedBW(0.1875f, 75.0f);
            lightShadow();
            set(0, {0.2f});
            set(1, {0.875f});
            identity(2);
            blend(3);
            geometry(4);
            RunKernel("MP_calcPixelLocalContrast", b);
            set(0, {0.75f});
            set(1, {0.223f});
            flat(2);
            blend(3);
            geometry(4);
            RunKernel("MP_calcPixelHDLumSharpen", b);
            m_fTargetOffset = 2048.0f;
            break;
        // Endless part after the scored stages, with parameters that swing slowly with t. Row 5 is
        // zeroed where the other stages would put their geometry row after the blend row.
        case 6: {
            set(0, {0.5f});
            set(1, {float(0.05 * std::sin(0.00031 * t) + 0.5)});
            set(2, {float((0.1 * std::sin(0.00043 * t) + 0.2) + 0.1)});
            set(3, {0.5f, 0.5f});
            blend(4);
            std::fill(std::begin(b->p[5]), std::end(b->p[5]), 0.0f);
            RunKernel("MP_calcPixelRotate", b);
            set(0, {0.4f});
            set(1, {0.9f});
            set(2, {float(0.35 * std::sin(0.00051 * t) + 0.5), float(0.35 * std::cos(0.00063 * t) + 0.5)});
            flat(3);
            blend(4);
            std::fill(std::begin(b->p[5]), std::end(b->p[5]), 0.0f);
            RunKernel("MP_calcPixelWarp", b);
            // At t = 37500 the cosine is 1 and the offset 2047, close to stage 5's target of 2048,
            // so the picture does not jump. It then sweeps to 0 and back in about 110 s.
            const float o = float((0.5 * std::cos((t - 37500.0) * 0.000057) + 0.5) * 2047.0);
            m_fTargetOffset = o;
            // Setting the current offset as well leaves GlideOffset no gap to close, so the sweep
            // is followed exactly.
            m_fCurrentOffset = o;
            break;
        }
        default:
            break;
    }
}

// Runs one complete frame. The settings saved here are restored by the last lines, so an early
// return in between would leave the benchmark's values active in the rest of the program.
void HDRBenchmarkWindow::calcView() {
    // The frame's core settings, the verbose flag among them, are global to
    // the program and come back at the end of the frame.
    const float unitKernel = MP_UI_GetUnitKernelMultiplier();
    const float loopstepMultiplier = MP_UI_GetLoopstepMultiplier();
    const float kernelExponent = MP_UI_GetKernelExponent();
    const int prePass = MP_UI_GetPrePassFlags();
    const int verbose = MP_UI_GetVerbose();
    MP_UI_SetUnitKernelMultiplier(0.25f);
    MP_UI_SetLoopstepMultiplier(0.45f);
    MP_UI_SetKernelExponent(3.5f);
    MP_UI_SetVerbose(0);
    MP_UI_SetPrePassFlags(0);

    // The kernels overwrite m_pWork, so the picture section is copied in afresh for each frame.
    if (m_pWork && !m_Picture.isNull()) {
        const int ox = int(m_fCurrentOffset);
        for (int y = 0; y < kfbench::kSide; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(m_Picture.constScanLine(std::min(y, m_Picture.height() - 1)));
            uint16_t* dst = m_pWork + size_t(y) * kfbench::kSide * 3;
            for (int x = 0; x < kfbench::kSide; ++x) {
                // Columns past the right edge repeat the last one, as rows past the bottom do
                // above, so any offset stays inside the picture.
                const uint32_t c = line[std::clamp(x + ox, 0, m_Picture.width() - 1)];
                // Moves each 8-bit channel into the high byte of a 16-bit value, in the order red,
                // green, blue: 0xFF336699 becomes 0x3300, 0x6600, 0x9900.
                dst[3 * x + 0] = uint16_t((c >> 8) & 0xFF00);
                dst[3 * x + 1] = uint16_t(c & 0xFF00);
                dst[3 * x + 2] = uint16_t((c << 8) & 0xFFFF);
            }
        }
    }
    // Taken once and used for both the stage that runs and the stage that is credited, so a frame
    // that crosses a stage bound counts where it began.
    const double t = Now() - m_dStart;
    m_dElapsed = t;
    m_LastKernels.clear();
    float a = 0.0f;
    if (m_pWork && m_pView) {
        const double frameStart = Now();
        auto params = std::make_unique<MP_Params>();
        MP_InitBenchmarkParams(params.get());
        RunStage(kfbench::StageOfTime(t), t, params.get());
        // Covers parameter setup and the kernels. Copying the picture before and rendering the
        // view after stay out of the score.
        a = float(Now() - frameStart);
        MP_BenchmarkViewData data;
        data.image = m_pWork;
        MP_UI_RenderBenchmarkView(512, 512, 512, 512.0f, 512.0f, 0.0f, 0.0f, 512.0f, 512.0f, &data, m_pView);
        // Wraps m_pView without copying it; 2048 is the line length in bytes, 512 pixels of 4
        // bytes.
        const QImage view(reinterpret_cast<const uchar*>(m_pView), 512, 512, 2048, QImage::Format_RGB32);
        m_pSpeedometer->setPixmap(QPixmap::fromImage(view));
    }
    // Comes after RunStage, which may have set a new target. The moved offset takes effect with
    // the next frame's copy.
    m_fCurrentOffset = kfbench::GlideOffset(m_fCurrentOffset, m_fTargetOffset, a);
    const int stage = kfbench::StageOfTime(t);
    // Stages 0 and 6 must stay out, since the arrays have five entries and are indexed by stage -
    // 1.
    if (stage >= 1 && stage <= 5) {
        m_fCount[stage - 1] += 1.0f;
        m_fSum[stage - 1] += a;
    }
    BuildResultPage();
    m_pSpeedometer->m_fFrameTime = a > 0.0f ? a : 1000.0f;

    MP_UI_SetVerbose(verbose);
    MP_UI_SetLoopstepMultiplier(loopstepMultiplier);
    MP_UI_SetKernelExponent(kernelExponent);
    MP_UI_SetUnitKernelMultiplier(unitKernel);
    MP_UI_SetPrePassFlags(prePass);
}

// Rebuilds the whole page from the statistics and m_dElapsed, so it can be called without running
// a frame.
void HDRBenchmarkWindow::BuildResultPage() {
    const QString A = QCoreApplication::translate("Program", "VERSION_NAME keenframe");
    const QString B = QCoreApplication::translate("Program", "keenframe VERSION_NORMAL");
    QString page;
    page += QStringLiteral("<center><font size=\"4\"><u>") + A + QLatin1Char(' ') + B + QStringLiteral(" - V1.19.02658") +
            QStringLiteral("</u><br/><br/></font>");
    page += QStringLiteral("<font size=\"6\">") + QCoreApplication::translate("Benchmark", "Benchmark") + QStringLiteral("<br/></font>");
    const kfbatch::IBatchHost& host = kfbatch::Host();
    page += QStringLiteral("<font size=\"4\">") + host.SystemVersion();
    if (!host.OpenCLVersion().isEmpty() && MP_UI_GetCalcMode() == MP_CALCMODE_OPENCL_GPU)
        page += QStringLiteral(" - ") + host.OpenCLVersion();
    else
        page += QStringLiteral(" - ") +
                QCoreApplication::translate("Benchmark", "%1 logische Kerne").arg(MP_UI_GetThreadCount());
    // The date in figures, in the order of the chosen language: a written
    // month would come in English whatever the language.
    const QDateTime now = QDateTime::currentDateTime();
    page += QStringLiteral("<br/>") +
            now.date().toString(QCoreApplication::translate("Benchmark", "dd.MM.yyyy", "date format")) +
            QStringLiteral(" - ") +
            now.time().toString(Qt::TextDate) + QStringLiteral("<br/><br/></font>");
    // Entries follow the stage order, as the index also selects score and count. They are only
    // marked for translation here and translated when the page is built, so a language change
    // takes effect.
    static const char* names[5] = {QT_TRANSLATE_NOOP("Benchmark", "Verwacklung/Unschärfe"),
                                   QT_TRANSLATE_NOOP("Benchmark", "Dunst reduzieren"),
                                   QT_TRANSLATE_NOOP("Benchmark", "Brillanz"),
                                   QT_TRANSLATE_NOOP("Benchmark", "Porträtschärfe"),
                                   QT_TRANSLATE_NOOP("Benchmark", "Optimieren & Schärfe")};
    float scores[5];
    for (int k = 0; k < 5; ++k) scores[k] = kfbench::StageScore(m_fSum[k], m_fCount[k]);
    const double t = m_dElapsed;
    for (int k = 0; k < 5; ++k) {
        // A stage appears in the list once it has at least one counted frame.
        if (m_fCount[k] <= 0.0f) continue;
        const bool running = t >= k * 7500.0 && t < (k + 1) * 7500.0;
        page += QStringLiteral("<font size=\"4\"><b>") + QCoreApplication::translate("Benchmark", names[k]) + QStringLiteral("</b><br/>");
        // The stage running now stands out in the accent colour, readable
        // on the dark page.
        if (running) page += QStringLiteral("<font color=\"#f0a050\">");
        page += QString::asprintf("%6.2f ", double(scores[k])) + QCoreApplication::translate("Statistic", "Megapixel/Sekunde") +
                QStringLiteral("<br/>");
        if (running) page += QStringLiteral("</font>");
        page += QStringLiteral("</font><font size=\"3\"><br/></font>");
    }
    // The total waits until the last stage is over, because the sum would otherwise include stages
    // that still score 0.
    if (t > 37500.0) {
        const float total = kfbench::TotalScore(scores);
        const int q = kfbench::StarQuarters(total);
        page += QStringLiteral("<br/><font size=\"5\"><b>") + QCoreApplication::translate("Benchmark", "Ihr Ergebnis") + QStringLiteral("</b><br/>") +
                QString::asprintf("%6.0f ", double(total)) + QLatin1Char(' ') + A + QLatin1Char('-') +
                QCoreApplication::translate("Benchmark", "Marks") + QStringLiteral("<br/>") + kfbench::StarImages(q) + kfbench::StarLabel(q) +
                QStringLiteral("<br/>");
    }
    page += QStringLiteral("</font></center>");
    m_strPage = page;
    m_pBrowser->setHtml(page);
}
