// The panorama viewer: looks around inside the current image taken as a
// 360-degree equirectangular panorama. Dragging sets turning speeds that
// decay after release (a joystick: the speed follows the distance from the
// press point), the wheel zooms, and an automatic mode lets the view wander.
// A timer redraws at a measured rate; a view at rest is not redrawn. The two
// mouse-direction switches live in "panorama.ini" in the per-user folder.
#pragma once

#include <QLabel>
#include <QScrollArea>

#include "gui/window_bases.h"
#include "preview/algorithm_browser.h"

class QPushButton;
class QTimer;

class panoviewQScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit panoviewQScrollArea(QWidget* parent = nullptr) : QScrollArea(parent) {}

    int m_iPressX = 0;
    int m_iPressY = 0;
    int m_iScrollX = 0;
    int m_iScrollY = 0;
    bool m_bPressed = false;

signals:
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// The view's picture; it keeps how long the last redraw took.
class panoviewQLabel : public algorithmviewQLabel {
    Q_OBJECT
public:
    explicit panoviewQLabel(QWidget* parent = nullptr) : algorithmviewQLabel(parent) {}
    float m_fRedrawMs = 1000.0f;
};

class HDRPanoramaView : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRPanoramaView(QWidget* parent = nullptr);

    // "panorama.ini" in the per-user folder.
    static QString SettingsPath();

    // State for the tests.
    QSize ViewSize() const { return QSize(m_iViewWidth, m_iViewHeight); }
    float Yaw() const { return m_fYaw; }
    float Pitch() const { return m_fPitch; }
    float YawSpeed() const { return m_fYawSpeed; }
    float PitchSpeed() const { return m_fPitchSpeed; }
    float Zoom() const { return m_fZoom; }
    float ZoomTarget() const { return m_fZoomTarget; }
    bool Automatic() const { return m_bAutomatic; }
    int AutomaticSteps() const { return m_iAutoSteps; }
    bool VerticalInvert() const { return m_bVerticalInvert; }
    bool HorizontalInvert() const { return m_bHorizontalInvert; }
    float TimeStep() const { return m_fTimeStep; }
    int RedrawCount() const { return m_iRedraws; }
    void SetMotion(float yawSpeed, float pitchSpeed, float pitch) {
        m_fYawSpeed = yawSpeed;
        m_fPitchSpeed = pitchSpeed;
        m_fPitch = pitch;
    }
    QPushButton* AutomaticButton() const { return m_pAutoButton; }
    QPushButton* VerticalInvertButton() const { return m_pVerticalInvertButton; }
    QPushButton* HorizontalInvertButton() const { return m_pHorizontalInvertButton; }
    panoviewQLabel* Label() const { return m_pLabel; }
    panoviewQScrollArea* ScrollArea() const { return m_pScrollArea; }
    QTimer* Timer() const { return m_pTimer; }

public slots:
    void calcView();
    void resetClicked();
    void mouseVertikalInvertClicked();
    void mouseHorizontalInvertClicked();
    void autoClicked();
    void exitClicked();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void writeSettings();

    panoviewQScrollArea* m_pScrollArea = nullptr;
    panoviewQLabel* m_pLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pVerticalInvertButton = nullptr;
    QPushButton* m_pHorizontalInvertButton = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    QPushButton* m_pExitButton = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    float m_fYaw = -1.57f;
    float m_fPitch = 0.0f;
    float m_fYawSpeed = 0.003f;
    float m_fPitchSpeed = 0.0f;
    float m_fZoom = 1.3f;
    float m_fZoomTarget = 1.0f;
    bool m_bRedraw = true;
    bool m_bAutomatic = false;
    int m_iAutoSteps = 0;
    bool m_bVerticalInvert = false;
    bool m_bHorizontalInvert = false;
    float m_fTimeStep = 1.0f;
    int m_iRedraws = 0;
};
