// The benchmark window: from the moment it is shown it runs frames back to
// back on the GUI thread. Each frame copies a 512 x 512 window out of the
// built-in panorama picture, runs the stage's operators over it through the
// kernel dispatcher and shows the result in a speedometer whose needle
// follows the frame time. Five timed stages of 7.5 s are scored in megapixels
// per second; after them a total in "Marks" with a star rating, then an
// unscored rotation and warp until the window is closed.
#pragma once

#include <QImage>
#include <QLabel>
#include <functional>

#include "gui/window_bases.h"

struct MP_Params;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace kfbench {

// Names of the operators the stages run, in stage order (nine distinct).
const QStringList& BenchmarkOperators();
// Whether every one of them has an implementation in the operator table.
bool BenchmarkOperatorsAvailable();

// Stage 1..5 whose window holds t (bounds exclusive), 6 beyond the last
// stage, 0 at a bound or before the start.
int StageOfTime(double t);
// Megapixels per second of a stage from its summed frame time and count.
float StageScore(float sumMs, float count);
// The total "Marks" of the five stage scores (index 0 = stage 1).
float TotalScore(const float scores[5]);
// Rating in quarter stars, 4 (one star) .. 20 (five stars).
int StarQuarters(float total);
// " (3.75/5)" and the five star images of a rating.
QString StarLabel(int quarters);
QString StarImages(int quarters);
// The offset glide of one frame: toward target by (target - current) x
// 0.005 x frameMs, at least one pixel, never past the target.
float GlideOffset(float current, float target, float frameMs);

}  // namespace kfbench

// The speedometer: the last view scaled into the label, the gauge and the
// needle, whose angle follows the frame time.
class benchmarkQLabel : public QLabel {
    Q_OBJECT
public:
    explicit benchmarkQLabel(QWidget* parent = nullptr);
    float m_fFrameTime = 1000.0f;
    float m_fTargetAngle = -120.0f;
    float m_fCurrentAngle = -120.0f;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_Gauge;
};

class HDRBenchmarkWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRBenchmarkWindow(QWidget* parent = nullptr);
    ~HDRBenchmarkWindow() override;

    // The clock in milliseconds (monotonic); tests replace it.
    void SetClock(std::function<double()> clock) { m_Clock = std::move(clock); }
    // Stops the frame timer (tests step frames by calling calcView).
    void StopFrameTimer();

    // ---- state, for tests ----
    double ElapsedMs() const { return m_dElapsed; }
    float CurrentOffset() const { return m_fCurrentOffset; }
    float TargetOffset() const { return m_fTargetOffset; }
    float StageCount(int stage) const { return m_fCount[stage - 1]; }
    float StageSum(int stage) const { return m_fSum[stage - 1]; }
    void SetStageStatistics(int stage, float count, float sumMs) {
        m_fCount[stage - 1] = count;
        m_fSum[stage - 1] = sumMs;
    }
    void SetElapsed(double t) { m_dElapsed = t; }
    QString ResultPage() const { return m_strPage; }
    // The operators the last frame ran, in order.
    QStringList LastKernels() const { return m_LastKernels; }
    benchmarkQLabel* Speedometer() const { return m_pSpeedometer; }
    QTextBrowser* ResultBrowser() const { return m_pBrowser; }
    // The kernel runner the frames use (the dispatcher unless replaced).
    using KernelRunner = std::function<int(const char* kernel, uint16_t* buffer, MP_Params* params)>;
    void SetKernelRunner(KernelRunner runner) { m_Runner = std::move(runner); }

public slots:
    void exitClicked();
    void done(int result) override;
    void SetGeometryToParams(MP_Params* params, qint32 row, float v0, float v1, float v2, float v3, float v4,
                             float v5, float v6, float v7);
    void calcView();
    void BuildResultPage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    double Now() const { return m_Clock(); }
    void RunStage(int stage, double t, MP_Params* params);
    void RunKernel(const char* kernel, MP_Params* params);

    benchmarkQLabel* m_pSpeedometer = nullptr;
    QTextBrowser* m_pBrowser = nullptr;
    QPushButton* m_pExitButton = nullptr;
    uint16_t* m_pWork = nullptr;
    uint32_t* m_pView = nullptr;
    double m_dStart = 0.0;
    double m_dElapsed = 0.0;
    QTimer* m_pTimer = nullptr;
    float m_fInterval = 1.0f;
    float m_fCurrentOffset = 0.0f;
    float m_fTargetOffset = 0.0f;
    float m_fCount[5] = {};
    float m_fSum[5] = {};
    QString m_strPage;
    QImage m_Picture;
    QStringList m_LastKernels;
    std::function<double()> m_Clock;
    KernelRunner m_Runner;
};
