// The scroll area of the central preview and the image label inside it. The
// area turns drags into scroll requests, the right button into a before/after
// swap and a double click into a zoom toggle; the label paints the pixmap at
// the zoomed size, the navigator inset while a large image is dragged and the
// progress texts while preview images are generated, reports the pixel under
// the mouse and wheel turns in pixmap coordinates, and shows the magnifier
// while colours are picked. GUI thread only.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QScrollArea>
#include <QVarLengthArray>
#include <QtGlobal>

typedef float f32;

class _QScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit _QScrollArea(QWidget* parent = nullptr);

    // A button is held down on the view (from press to release).
    bool IsPressed() const { return m_bPressed; }
    // The last press was with the left button.
    bool IsLeftButtonPress() const { return m_bLeftButton; }
    // Squared distance between the press point and the last move.
    int DragDistance() const { return m_iDragDistance; }

signals:
    void cursorDrag(qint32 dx, qint32 dy, quint32 hs, quint32 vs);
    void sizeUpdated();
    void drawQuit();
    void doubleClick();
    void SigSwapImage(bool before);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void repaintView();

    QPoint m_PressPoint;
    quint32 m_uPressScrollH = 0;
    quint32 m_uPressScrollV = 0;
    bool m_bPressed = false;
    int m_iDragDistance = 0;
    bool m_bLeftButton = false;
};

class _QPreviewLabel : public QLabel {
    Q_OBJECT
public:
    explicit _QPreviewLabel(_QScrollArea* area);
    ~_QPreviewLabel() override;

    bool IsMouseInside() const { return m_bMouseInside; }
    bool IsNavigatorShown() const { return m_bNavigatorShown; }
    QLabel* Magnifier() const { return m_pMagnifier; }
    _QScrollArea* ScrollArea() const { return m_pScrollArea; }
    // The pixmap pixel under a label position (the width ratio serves both axes).
    QPoint PixmapPoint(const QPointF& labelPos) const;
    // Where the navigator inset was drawn in the last paint (label coordinates).
    QRect NavigatorRect() const { return m_NavigatorRect; }

    // The remaining time of a preview generation at progress p (0..1) after
    // t milliseconds: about 1.1 times the time still to come at the rate so
    // far, plus one second, in minutes and seconds; empty when p or t is not
    // above 0.
    static QString FormatRemainingTime(float p, float t);

signals:
    void drawEnded(QVarLengthArray<QPoint> points, f32 a, f32 b);
    void moveSignal(QPoint pos, QRgb rgb);
    void leaveSignal();
    void wheelZoom(qint32 delta, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void drawNavigator(QPainter& painter, const QPixmap& pixmap);
    void drawProgressTexts(QPainter& painter);
    void updateMagnifier(const QPoint& pixmapPoint, const QPoint& globalPos);
    const QPixmap& navigatorThumbnail(const QPixmap& pixmap, int w, int h);

    _QScrollArea* m_pScrollArea = nullptr;
    QLabel* m_pMagnifier = nullptr;
    bool m_bMouseInside = false;
    bool m_bNavigatorShown = false;
    QRect m_NavigatorRect;
    // The thumbnail depends only on the pixmap and its size: made once per
    // pixmap and size instead of on every paint of a drag.
    QPixmap m_NavigatorThumb;
    qint64 m_iNavigatorKey = 0;
};
