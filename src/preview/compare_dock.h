// The compare dock: a before/after view of two images of the project split
// by a movable line (vertical, horizontal or one of the diagonals), the
// sides swappable, and a luminance bar whose two thresholds mark a range of
// levels in the view. The pixel work is the core's compare and luminance
// renderers; the dock supplies the geometry, the two images and the switches.
#pragma once

#include <QDockWidget>
#include <QString>

#include "files/clamped_records.h"
#include "gui/controls.h"
#include "gui/growing_buffer.h"
#include "gui/helper.h"

class QButtonGroup;
class QPushButton;
class CLuminanceLabel;

// The split line's state: orientation, position along its travel and the
// image rectangle it lives in (label pixels, right and bottom inclusive).
class CCompareSplit {
public:
    CCompareSplit();

    // Takes the image rectangle; one under 10 x 10 pixels leaves it empty.
    void SetImageRect(const Helper::CClampedRect& rect);
    bool HasImage() const;
    void Reset();

    // Geometry (zero while the rectangle is empty).
    float TravelLength() const;
    float Margin() const { return m_iOrientation >= 3 ? 20.0f : 10.0f; }
    // The split segment clipped to the image rectangle.
    void Segment(QPoint& p1, QPoint& p2) const;
    QPoint Midpoint() const;
    // Signed distance of q from the split segment.
    float Distance(const QPointF& q) const;
    // Sets hover from the point (inside the rectangle and within 12 pixels).
    void HoverTest(const QPoint& q);

    bool m_bHover = false;
    bool m_bDragging = false;
    int m_iOrientation = 0;
    int m_iDragOffsetX = 0;
    int m_iDragOffsetY = 0;
    Helper::SClampedValue m_Position;
    Helper::CClampedRect m_ImageRect;
};

// The comparison view; owns the split state.
class CCompareLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CCompareLabel(QWidget* parent = nullptr);
    ~CCompareLabel() override;

    void Render(int luminanceMode, bool flip, bool grey, const CLuminanceLabel* bar);
    CCompareSplit* Split() const { return m_pSplit; }

signals:
    void SigUpdate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Helper::CGrowingBuffer<unsigned int> m_Buffer;
    CCompareSplit* m_pSplit = nullptr;
};

// One threshold handle of the luminance bar.
class CLuminanceHandle {
public:
    explicit CLuminanceHandle(CLuminanceLabel* owner) : m_pOwner(owner) {}
    CLuminanceLabel* m_pOwner;
    Helper::SClampedValue m_Value;
    bool m_bHover = false;
    bool m_bDragging = false;
    int m_iDragOffset = 0;
};

class CLuminanceLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    static constexpr float kLowerDefault = 1.0f / 22.0f;
    static constexpr float kUpperDefault = 21.0f / 22.0f;

    explicit CLuminanceLabel(QWidget* parent = nullptr);
    ~CLuminanceLabel() override;

    void Render(int luminanceMode);
    void ResetThresholds();
    void SetThreshold(int index, float value);
    float Threshold(int index) const { return index == 0 ? m_pHandles[0]->m_Value.value : m_pHandles[1]->m_Value.value; }
    CLuminanceHandle* Handle(int index) const { return index == 0 ? m_pHandles[0] : m_pHandles[1]; }
    // x of a threshold value on the bar.
    int HandleX(float value) const;

signals:
    void SigUpdate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CLuminanceHandle* m_pHandles[2] = {};
    Helper::CGrowingBuffer<unsigned int> m_Buffer;
};

class CCompareDockWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit CCompareDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Redraws when visible; false (and nothing done) otherwise.
    bool Refresh();
    void Reset();
    void ApplyDefaultSize(bool adjust);

    // Parts and state for the main window and the tests.
    CCompareLabel* CompareLabel() const { return m_pCompareLabel; }
    CLuminanceLabel* LuminanceLabel() const { return m_pLuminanceLabel; }
    QPushButton* OrientationButton(int id) const { return id >= 0 && id < 4 ? m_pOrientationButtons[id] : nullptr; }
    QPushButton* FlipButton() const { return m_pFlipButton; }
    QPushButton* LuminanceButton() const { return m_pLuminanceButton; }
    QPushButton* LuminanceModeButton() const { return m_pLuminanceModeButton; }
    bool Flip() const { return m_bFlip; }
    bool Luminance() const { return m_bLuminance; }
    bool Grey() const { return m_bGrey; }
    int LuminanceMode() const { return m_iLuminanceMode; }

signals:
    void SigClosed();

public slots:
    void OnUpdate();
    void OnOrientationChanged(int id);
    void OnFlipSide(bool on);
    void OnGreyEnable(bool on);
    void OnLuminanceEnable(bool on);
    void OnLuminanceMode();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redraw();
    void setIcons();

    bool m_bFlip = false;
    bool m_bLuminance = false;
    bool m_bGrey = false;
    int m_iLuminanceMode = 0;
    QString m_sTitle;
    CCompareLabel* m_pCompareLabel = nullptr;
    QPushButton* m_pOrientationButtons[4] = {};
    QPushButton* m_pFlipButton = nullptr;
    QPushButton* m_pLuminanceButton = nullptr;
    QPushButton* m_pLuminanceModeButton = nullptr;
    CLuminanceLabel* m_pLuminanceLabel = nullptr;
    QButtonGroup* m_pOrientationGroup = nullptr;
};
