// The stencil painter's views: the large zoomable image view where the user
// places and edits stencils with the mouse (it also holds the stencil list),
// and the small overview that frames the visible part and moves the view.
#pragma once

#include <QPointF>
#include <QRectF>

#include "dialogs/stencil/stencil_list.h"
#include "gui/controls.h"

class CStencilPainter;

// View with three states for the pointer: panning, dragging the selected handle, or hovering.
// Which handle is hovered or selected is kept in the list's handles, not here. Positions are
// relative to the image (0 to 1), so zooming and panning leave the stencils untouched.
class CStencilLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CStencilLabel(CStencilPainter* owner);

    CStencilList& List() { return m_List; }
    const CStencilList& List() const { return m_List; }

    // Recomputes the image placement and hands the owner's image to the list. Setters such as
    // SetZoom change just their value and need this call to take effect.
    void UpdateView();
    void ResetView();
    bool Editable() const;
    float Zoom() const { return m_fZoom; }
    float MaxZoom() const;
    float EditThreshold() const;
    void SetZoom(float zoom);
    // Position from 0 to 1; values outside are limited.
    void SetZoomFromSlider(float position);
    float SliderPositionOfZoom() const;
    float InitialZoom() const;
    QRectF VisibleRect() const;
    // The whole drawn image in widget pixels; it reaches beyond the widget when zoomed in.
    QRectF TargetRect() const { return m_rcTarget; }
    QPointF ZoomCenter() const { return m_ZoomCenter; }

    // Conversions between relative image points and widget points.
    QPointF ToWidget(const QPointF& rel) const;
    float RadiusToWidget(float radius) const;
    QPointF ToImage(const QPointF& widget) const;

    // Needs an up-to-date placement; left says whether the left button is held, which moves the
    // selected handle.
    void UpdateHover(const QPointF& pointer, bool left);

signals:
    void SigUpdate();
    void SigSetNewStencil(bool on);
    void SigToggleBestMatch();
    void SigCreatePixmap();

public slots:
    void OnSetZoomCenter(const QPointF& p);
    void OnWheel(int delta, const QPoint& position);
    void OnZoomIn();
    void OnZoomOut();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StorePointer(const QPointF& pos);
    void PressStencil(int index, bool left);
    void UpdateHandle(CStencilHandle& h, bool left);
    void DrawStencil(QPainter& p, int index) const;
    bool CursorInImage() const;

    CStencilPainter* m_pOwner;
    CStencilList m_List;
    // Relative to the fitted image: 1 shows all of it.
    float m_fZoom = 1.0f;
    bool m_bPanning = false;
    // Pointer position at the last pan step, in widget pixels.
    QPointF m_PanStart;
    bool m_bPointerInside = false;
    // Relative image point that UpdateView puts in the middle of the view.
    QPointF m_ZoomCenter{0.5, 0.5};
    QPointF m_FitRatio{1.0, 1.0};
    QPointF m_Pointer;  // widget pixels
    QPointF m_Cursor;   // relative image position under the pointer
    // Image pixels and the widget area they are drawn to; both empty without a usable image.
    QRectF m_rcSource, m_rcTarget;
    // Drawn size at zoom 1.
    QSizeF m_Fitted;
};

// Holds no zoom state of its own: it reads the visible part from the owner's view when painting
// and reports input by signal.
class CStencilPainterRadarLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CStencilPainterRadarLabel(CStencilPainter* owner);
    // To be called when the image or the label's size changes; painting uses the stored
    // rectangles.
    void UpdateLayout();

signals:
    void SigSetZoomCenter(const QPointF& p);
    void SigWheel(int delta, const QPoint& position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF Relative(const QPoint& p) const;
    CStencilPainter* m_pOwner;
    // Set by a press of any button and cleared on release; moves in between shift the view.
    bool m_bDragging = false;
    QRectF m_rcSource, m_rcTarget;
};
