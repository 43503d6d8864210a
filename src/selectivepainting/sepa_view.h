// The selective painter's image view and its radar. The view shows the
// painted result (or the unpainted input) zoomed around a relative centre,
// the selected mask and the pick preview in the mask colour, and the brush
// cursor; it turns pointer positions into image pixels and drives the
// painter with the mouse. The radar shows the whole input with the visible
// part marked and moves the view. GUI thread only.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QPixmap>

#include "gui/controls.h"
#include "gui/image_buffer.h"

class CSelectivePainter;

class CSePa_Image : public GUI::iCBaseLabel {
    Q_OBJECT
public:
    explicit CSePa_Image(CSelectivePainter* owner);

    float OneToOneZoom(float f) const;
    float MaxZoom() const;
    void SetZoom(const QPointF& centre, float zoom);
    float ZoomSliderPosition() const;
    void SetZoomFromSlider(float t);
    QPointF RelativePosOf(const QPoint& widgetPoint) const;
    QPoint ImagePixelOf(const QPoint& widgetPoint) const;
    QRect VisibleRect() const;
    void Update(quint32 flags);
    void UpdateCursor(const QCursor& cursor);
    void RestoreCursor();
    void RebuildImage();
    // Converts only the image rectangle `area` of the source anew (after a
    // dab recalculated it).
    void RefreshImageArea(const QRect& area);
    // Widget rectangle that shows the image rectangle `area`.
    QRect WidgetRectOf(const QRect& area) const;
    void UpdateGeometry();
    QRegion CursorRegion() const;

    float Zoom() const { return m_fZoom; }
    float ViewScale() const { return m_fViewScale; }
    QPointF Centre() const { return m_Centre; }
    QRect ImageRect() const { return m_ImageRect; }
    QRectF ZoomArea() const { return m_ZoomArea; }
    const QImage& Image() const { return m_Image; }
    bool ShowInput() const { return m_bShowInput; }
    void SetShowInput(bool on);
    void SetPointerPos(const QPoint& p) { m_PointerPos = p; }
    QPoint PointerPos() const { return m_PointerPos; }
    QRect CursorRect() const { return m_CursorRects[1]; }
    // Region of the last repaint (the whole view after a full repaint).
    QRegion LastRepaint() const { return m_LastRepaint; }
    int RebuildCount() const { return m_iRebuilds; }

signals:
    void SigUpdate(quint32 flags);
    void SigSetZoomAera(QRectF area);

public slots:
    void OnSetZoomCenter(QPointF centre);
    void OnDoubleClick(QPointF point);
    void OnWheel(int delta);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoom1To1();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateCursorRect();
    const uint16_t* Source(QSize* size) const;
    void EmitToolUpdate();
    QSize ImageSize() const { return m_Image.size(); }

    CSelectivePainter* m_pOwner = nullptr;
    bool m_bShowInput = false;
    float m_fZoom = 1.0f;
    float m_fViewScale = 1.0f;
    QPoint m_PointerPos{-1, -1};
    QPointF m_Centre{0.5, 0.5};
    QPointF m_FitRatio{1.0, 1.0};
    QRect m_ImageRect;
    QRectF m_ZoomArea;
    QRect m_CursorRects[2];
    QImage m_Image;
    Helper::CARGB32Buffer m_ImageBuffer;
    QRegion m_LastRepaint;
    int m_iRebuilds = 0;
    bool m_bPanning = false;
    QPoint m_PanFrom;
};

class CSePa_Radar : public GUI::iCBaseLabel {
    Q_OBJECT
public:
    explicit CSePa_Radar(CSelectivePainter* owner);
    void RebuildImage();
    QRectF ZoomArea() const { return m_ZoomArea; }
    // Where the thumbnail and the marked area lie in widget coordinates.
    QRect ThumbnailRect() const;
    QRect MarkerRect() const;

signals:
    void SigUpdate(quint32 flags);
    void SigSetZoomCenter(QPointF centre);
    void SigWheel(int delta);

public slots:
    void OnSetZoomAera(QRectF area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void MoveTo(const QPoint& p);

    CSelectivePainter* m_pOwner = nullptr;
    QRectF m_ZoomArea;
    QPixmap m_Thumbnail;
};
