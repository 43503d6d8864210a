// The live preview of the RAW adjust window: the labels that show a developed
// picture, the one calculation thread that develops it, the main view with
// zoom, panning, grid and pipette, the exposure thumbnails, the preview
// options and the histogram.
//
// Threads: everything here runs on the GUI thread except
// CRawModuleCalcThread::run, which reads only its own copy of the job and the
// source pixels and writes the result pixels. The result comes back through
// the thread's finished() signal, queued to the GUI thread, where the pixmap
// is made through the frame's pixmap bridge.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QScrollArea>
#include <QSize>
#include <QThread>
#include <cstddef>
#include <cstdint>

#include "gui/controls.h"
#include "gui/growing_buffer.h"
#include "model/raw_data.h"

class QPushButton;
class QSignalMapper;
class QTimer;
class QVBoxLayout;

namespace GUI {
class CSlider;
}

// A reference to 16-bit RGB pixels (rows top-down, no gaps); owns nothing.
struct SRawModuleBuffer {
    unsigned short* m_pData = nullptr;
    QSize m_Size;
    SRawModuleBuffer() = default;
    SRawModuleBuffer(unsigned short* data, const QSize& size) : m_pData(data), m_Size(size) {}
    bool IsUsable() const { return m_pData && m_Size.width() > 0 && m_Size.height() > 0; }
    void Reset() { *this = SRawModuleBuffer(); }
};

// One calculation order: source, result and a full copy of the values.
struct SRawModuleCalcJob {
    SRawModuleCalcJob() { m_Values.Clear(); }
    SRawModuleCalcJob(const SRawModuleBuffer& source, const SRawModuleBuffer& result, const SRawModuleData& values)
        : m_Source(source), m_Result(result), m_Values(values) {}
    SRawModuleBuffer m_Source;
    SRawModuleBuffer m_Result;
    SRawModuleData m_Values;
};

// Element counts of the preview buffers, computed in size_t so that large
// pictures never wrap; 0 for an empty or negative side.
size_t RawPreviewElementCount(int width, int height, int channels);
// The largest element count a preview buffer is made for: the model's largest
// accepted picture (2^30 pixels) with three channels. Larger requests are
// refused (the main view falls back to the exposure's preview image).
constexpr size_t kRawPreviewMaxElements = (size_t(1) << 30) * 3;

class CRawModuleCalcThread : public QThread {
    Q_OBJECT
public:
    CRawModuleCalcThread(QObject* parent, const SRawModuleCalcJob& job);
    const SRawModuleCalcJob& Job() const { return m_Job; }

protected:
    void run() override;

private:
    SRawModuleCalcJob m_Job;
};

// Base of every picture label of the window: the buffers of its last
// calculation, the busy state and the spinner and progress ring over it.
class CRawModuleLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    CRawModuleLabel(QWidget* parent, bool bCompact);
    ~CRawModuleLabel() override;

    virtual Helper::CGrowingBuffer<unsigned short>& GetCalcBuffer() = 0;
    virtual void OnBufferShown(const SRawModuleBuffer& buffer) = 0;

    // Prepares the buffers for the exposure and starts the calculation.
    void StartPreview(int iExposureIndex, const SRawModuleData& values);
    void StartCalcThread(const SRawModuleCalcJob& job);
    // Turns 16-bit pixels into the label's pixmap, then OnBufferShown.
    void ShowBuffer(const SRawModuleBuffer& buffer);

    // The calculation that runs or has just run, program-wide; null when none.
    static CRawModuleCalcThread* RunningThread();
    // Waits for a running calculation and finishes it at once (the window
    // closes, or a label that started it goes away).
    static void FinishRunningCalculation();
    // The view buffer shared by every label's ShowBuffer.
    static Helper::CGrowingBuffer<unsigned int>& ViewBuffer();
    // Number of calculations started since program start (for tests).
    static int StartedCalculations();

    bool m_bCompact = false;
    bool m_bBusy = false;
    bool m_bProgress = false;
    bool m_bSpinner = false;
    int m_iSpinnerIndex = 0;
    int m_iShownBuffer = 0;
    SRawModuleBuffer m_Source;
    SRawModuleBuffer m_Result;
    QTimer* m_pDelayTimer = nullptr;
    QTimer* m_pProgressTimer = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnProgressTimeout();
    void OnCalcFinished();

protected:
    // Step 1 of every request: marks the label busy and restarts the timers
    // (with the recalculation request), or repaints an idle label.
    void MarkRequest(bool bRecalculate);
    void ResetLabelState();
    void DrawOverlay(QPainter& painter);
    void DrawProgressRing(QPainter& painter);
    void paintEvent(QPaintEvent* event) override;

private:
    // The clock reading of the last request; the spinner shows once 500 ms
    // of the clock have passed since then.
    int64_t m_iRequestTicks = 0;
    bool m_bRequestAgain = false;
};

class CRawModuleImage : public CRawModuleLabel {
    Q_OBJECT
public:
    explicit CRawModuleImage(QWidget* parent);
    ~CRawModuleImage() override;

    void Reset();
    void ClearPicture();
    void RequestPreview(bool bRecalculate, int iExposureIndex, const SRawModuleData& values);

    float GetMaxZoom() const;
    void SetZoom(float z);
    void ZoomBy(float f);
    float GetZoomNormalized() const;
    void SetZoomNormalized(float t);
    void ZoomToPoint(const QPointF& rel, float f);
    bool CanZoom() const;
    float Zoom() const { return m_fZoom; }
    QPointF ViewCentre() const { return m_Centre; }
    QPointF MapToImage(const QPoint& pos) const;
    bool PickColor(QColor& colour, const QPointF& rel) const;
    // The target rectangle of the last paint, recomputed now.
    QRectF TargetRect();
    const QImage& BackBuffer() const { return m_BackBuffer; }

    Helper::CGrowingBuffer<unsigned short>& GetCalcBuffer() override;
    void OnBufferShown(const SRawModuleBuffer& buffer) override;
    // The view takes the room the window gives it, whatever the picture's
    // size (a label would ask for the pixmap's size).
    QSize sizeHint() const override { return QSize(320, 240); }
    QSize minimumSizeHint() const override { return QSize(160, 120); }

    int m_iMode = 0;  // 0 idle, 1 panning, 2 pipette
    bool m_bCursorOnImage = false;
    bool m_bResetZoomPending = false;
    bool m_bGridDrawn = false;

signals:
    void SigSetColor(QColor colour);
    void SigPipette(bool bState);

public slots:
    void OnWheel(int delta);
    void OnZoomIn();
    void OnZoomOut();
    void OnPipette(bool bState);
    void OnResetZoom();
    void OnAbort();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ComputeTargetRect();
    void DrawGrid(QPainter& painter);
    bool HasRects() const;

    float m_fZoom = 1.0f;
    QPointF m_Centre{0.5, 0.5};
    QPointF m_FitScale{1.0, 1.0};
    QPointF m_Anchor{0.0, 0.0};
    QRectF m_Target;
    QImage m_BackBuffer;
};

class CRawModuleExposure;

class CRawModuleExposureLabel : public CRawModuleLabel {
    Q_OBJECT
public:
    CRawModuleExposureLabel(QWidget* parent, CRawModuleExposure* exposure);
    ~CRawModuleExposureLabel() override;
    void Reset();
    void RequestPreview(bool bRecalculate, const SRawModuleData& values);
    Helper::CGrowingBuffer<unsigned short>& GetCalcBuffer() override;
    void OnBufferShown(const SRawModuleBuffer&) override {}

    CRawModuleExposure* m_pExposure = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawSelectionFrame(QPainter& painter);
};

class CRawModuleExposure : public QGroupBox {
    Q_OBJECT
public:
    explicit CRawModuleExposure(QWidget* parent);
    ~CRawModuleExposure() override;
    void Reset();
    void UpdateTitle();
    CRawModuleExposureLabel* Label() const { return m_pLabel; }

    QWidget* m_pParent = nullptr;
    bool m_bSelected = false;
    bool m_bMaster = false;
    int m_iIndex = -1;

signals:
    void SigClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CRawModuleExposureLabel* m_pLabel = nullptr;
    QLabel* m_pMasterLabel = nullptr;
};

class CRawModuleExposureSeries : public QScrollArea {
    Q_OBJECT
public:
    explicit CRawModuleExposureSeries(QWidget* parent);
    ~CRawModuleExposureSeries() override;
    void Fill();
    void Clear();
    int GetSelectedIndex() const;
    void RequestPreviews(bool bRecalculate, const SRawModuleData& values);
    const QList<CRawModuleExposure*>& Exposures() const { return m_Exposures; }

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnExposureClicked(int position);
    void OnSliderValueChanged(int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_pContentLayout = nullptr;
    QSignalMapper* m_pMapper = nullptr;
    QList<CRawModuleExposure*> m_Exposures;
};

class CRawModuleOptions : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CRawModuleOptions(QWidget* parent);
    void Update();
    QPushButton* PreviewModeButton() const { return m_pPreviewModeButton; }
    QPushButton* SmoothButton() const { return m_pSmoothButton; }
    GUI::CSlider* ZoomSlider() const { return m_pZoomSlider; }
    // The name of the icon the preview-mode button shows.
    QString PreviewModeIconName() const { return m_sPreviewIcon; }

    bool m_bPreviewMode = false;
    bool m_bSmoothTransform = false;

signals:
    void SigResetZoom();
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnPreviewModeEnable(bool b);
    void OnSmoothTransformEnable(bool b);
    void OnZoom();

private:
    QPushButton* m_pPreviewModeButton = nullptr;
    QPushButton* m_pSmoothButton = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;
    QString m_sPreviewIcon;
};

class CRawModuleHistogramm : public QLabel {
    Q_OBJECT
public:
    explicit CRawModuleHistogramm(QWidget* parent);
    void Clear();
    void Update(const SRawModuleBuffer& buffer);
    QSize HistogramSize() const { return m_Size; }
    // Number of pictures drawn (for tests).
    int Redraws() const { return m_iRedraws; }

private:
    void ShowPixels();
    QSize m_Size{316, 126};
    Helper::CGrowingBuffer<unsigned int> m_Pixels;
    int m_iRedraws = 0;
};

class CRawModuleTopControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CRawModuleTopControls(QWidget* parent);
    CRawModuleHistogramm* m_pHistogramm = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);
};
