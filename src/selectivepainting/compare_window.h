// The compare window: an enlarged image ("Gezoomtes Bild") beside or split
// against the original it was computed from ("Originales Bild"), both at the
// same relative position, with an overview (radar) marking the visible part,
// a loupe that magnifies 3 times under the pointer, and smooth or plain
// sampling. The user ends it with Save (result 1) or Discard (result 0); it
// only reports which. GUI thread only.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <cstdint>

#include "gui/controls.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class CSRCompareWindow;

// Update flags of the compare view, combinable.
namespace SuRe {
constexpr quint32 kRepaint = 0x01;
constexpr quint32 kLayout = 0x02;
constexpr quint32 kStoredCentre = 0x04;
constexpr quint32 kBackgrounds = 0x08;
constexpr quint32 kView = 0x10;
constexpr quint32 kRadar = 0x20;
constexpr quint32 kForgetLoupe = 0x40;
constexpr quint32 kLoupe = 0x80;
constexpr quint32 kAll = kRepaint | kLayout | kBackgrounds | kView | kRadar | kForgetLoupe;
}  // namespace SuRe

// Mode buttons and switches above the view.
class CSuRe_TopControls : public QWidget {
    Q_OBJECT
public:
    explicit CSuRe_TopControls(QWidget* parent = nullptr);

    int DisplayMode() const { return m_iDisplayMode; }
    bool Quality() const { return m_bQuality; }
    bool RadarEnabled() const { return m_bRadar; }
    bool ZoomEnabled() const { return m_bZoom; }
    int ZoomMode() const { return m_iZoomMode; }

    // Sets the controls from the state (their signals blocked): the radar
    // switch is enabled while the radar is useful; the loupe switches show
    // only when `loupeAllowed`.
    void Refresh(bool radarUseful, bool loupeAllowed);

    QAbstractButton* ModeButton(int id) const;
    QCheckBox* QualitySwitch() const { return m_pQuality; }
    QCheckBox* RadarSwitch() const { return m_pRadar; }
    QCheckBox* ZoomSwitch() const { return m_pZoom; }
    QAbstractButton* ZoomModeButton(int id) const;

signals:
    void SigUpdate(quint32 uiUpdateFlags);
    void SigDisplayModeChanged();

public slots:
    void OnDisplayModeChanged(int iDisplayMode);
    void OnQualityModeChanged(bool bState);
    void OnRadarEnabled(bool bState);
    void OnZoomEnabled(bool bState);
    void OnZoomModeChanged(int iZoomMode);

private:
    int m_iDisplayMode = 0;
    bool m_bQuality = true;
    bool m_bRadar = true;
    bool m_bZoom = false;
    int m_iZoomMode = 0;
    QButtonGroup* m_pModes = nullptr;
    QCheckBox* m_pQuality = nullptr;
    QCheckBox* m_pRadar = nullptr;
    QCheckBox* m_pZoom = nullptr;
    QButtonGroup* m_pZoomModes = nullptr;
};

// The compare view with radar and loupe.
class CSuRe_Image : public GUI::CBaseLabel {
    Q_OBJECT
public:
    CSuRe_Image(const CSuRe_TopControls* controls, QWidget* parent = nullptr);

    // The two images (zoomed = the enlargement), owned by the opener.
    void SetImages(const uint16_t* zoomed, int zoomedWidth, int zoomedHeight, const uint16_t* original,
                   int originalWidth, int originalHeight);
    // The centre flag 0x04 takes: fractions of the image.
    void SetStoredCentre(const QPointF& centre) { m_StoredCentre = centre; }

    void Update(quint32 uiUpdateFlags);
    // Moves the visible part by `pixels` of the zoomed image.
    void ScrollBy(const QPoint& pixels);

    bool IsRadarUseful() const { return m_bRadarUseful; }
    bool LoupeAllowed() const;
    QRect ViewArea() const { return m_ViewArea; }
    QRect ViewportOnScreen() const { return m_ViewportScreen; }
    QRect RadarRect() const { return m_Radar; }
    QRect RadarMarker() const { return m_RadarMarker; }
    QRect LoupeRect() const { return m_Loupe; }
    QPointF RelativeCentre() const { return m_RelCentre; }
    // Visible fractions of the image: x0, y0, x1, y1.
    QRectF VisibleFractions() const { return m_Visible; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool SideBySide() const;
    void Layout(bool fromStoredCentre);
    void RenderView();
    void RenderRadar();
    void PlaceLoupe(const QPoint& pointer);
    QImage Render(int width, int height, float x0, float y0, float x1, float y1, int split, int mode) const;

    const CSuRe_TopControls* m_pControls = nullptr;
    const uint16_t* m_pZoomed = nullptr;
    const uint16_t* m_pOriginal = nullptr;
    int m_wz = 0, m_hz = 0, m_wo = 0, m_ho = 0;

    QRect m_ViewArea;
    QSize m_LoupeSize;
    QSize m_Extent;
    QRect m_Viewport;        // in extent coordinates
    QRect m_ViewportScreen;  // on the widget
    QPointF m_RelCentre{0.5, 0.5};
    QPointF m_StoredCentre{0.5, 0.5};
    QRectF m_Visible;
    QRect m_Radar, m_RadarFrame, m_RadarMarker;
    QRect m_Loupe, m_LoupeSource;
    int m_LoupeDir[2] = {1, 1};
    bool m_bRadarUseful = false;
    QPoint m_Pointer{-1, -1};
    bool m_bDragging = false;
    QPoint m_DragFrom;

    QImage m_ViewImage, m_RadarImage, m_LoupeImage, m_ViewBackground, m_LoupeBackground;
};

// The captions naming the two images under the view.
class CSuRe_InfoAera : public QWidget {
    Q_OBJECT
public:
    CSuRe_InfoAera(const CSuRe_TopControls* controls, QWidget* parent = nullptr);
    QString LeftText() const;
    QString RightText() const;

public slots:
    void OnSetInfo();

private:
    const CSuRe_TopControls* m_pControls = nullptr;
    QLabel* m_pLeft = nullptr;
    QLabel* m_pRight = nullptr;
};

// The frame holding Save and Discard.
class CSuRe_PageControls : public QWidget {
    Q_OBJECT
public:
    explicit CSuRe_PageControls(QWidget* parent = nullptr);
    QPushButton* SaveButton() const { return m_pSave; }
    QPushButton* DiscardButton() const { return m_pDiscard; }

private:
    QPushButton* m_pSave = nullptr;
    QPushButton* m_pDiscard = nullptr;
};

class CSRCompareWindow : public GUI::CDialog {
    Q_OBJECT
public:
    // zoomed: the enlargement (wz x hz), original: its source (wo x ho), both
    // 16-bit RGB and owned by the opener.
    CSRCompareWindow(const uint16_t* zoomed, int zoomedWidth, int zoomedHeight, const uint16_t* original,
                     int originalWidth, int originalHeight, QWidget* parent = nullptr);

    CSuRe_TopControls* TopControls() const { return m_pTop; }
    CSuRe_Image* ImagePart() const { return m_pImage; }
    CSuRe_InfoAera* InfoArea() const { return m_pInfo; }
    CSuRe_PageControls* PageControls() const { return m_pPage; }

public slots:
    void OnDiscard();
    void OnSave();
    void OnUpdate(quint32 uiUpdateFlags);

protected:
    // A new size of the view lays everything out again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSuRe_TopControls* m_pTop = nullptr;
    CSuRe_Image* m_pImage = nullptr;
    CSuRe_InfoAera* m_pInfo = nullptr;
    CSuRe_PageControls* m_pPage = nullptr;
};
