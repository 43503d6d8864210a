/*
 * Turns mouse input on the zoomed image into signals and paints the picture with its overlays. The
 * scroll area records the press point, the button, the scroll values and the drag distance, and
 * the label reads that state back while painting to decide on the navigator. Mouse positions
 * become pixmap pixels, which go out as signals and feed the magnifier. The magnifier depends on
 * shared state: an application override cursor together with g_iPickMode 4. A paint draws the
 * image first, then the navigator, then the progress texts on top.
 */
#include "preview/preview_label.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <new>

#include "core/mp_settings.h"
#include "core/preview_render.h"
#include "gui/cursors.h"
#include "gui/frame_host.h"
#include "preview/preview_host.h"

// ---- scroll area ----

_QScrollArea::_QScrollArea(QWidget* parent) : QScrollArea(parent) {}

// The label needs its own update because its paint reads the pressed state to show or drop the
// navigator.
void _QScrollArea::repaintView() {
    viewport()->update();
    if (widget()) widget()->update();
}

void _QScrollArea::mousePressEvent(QMouseEvent* e) {
    setCursor(g_CursorClosedHand);
    m_PressPoint = e->position().toPoint();
    // Cleared before the repaint below, so the distance of an earlier drag cannot bring up the
    // navigator for a new press that is not with the left button.
    m_iDragDistance = 0;
    m_bLeftButton = e->button() == Qt::LeftButton;
    // Drag offsets are measured from the press point, so they belong to the scroll values at the
    // press, not to the current ones.
    m_uPressScrollH = quint32(horizontalScrollBar()->value());
    m_uPressScrollV = quint32(verticalScrollBar()->value());
    // A second button pressed during a hold changes nothing here; the release of either button
    // ends the pressed state.
    if (!m_bPressed) {
        m_bPressed = true;
        repaintView();
    }
    if (e->button() == Qt::RightButton) emit SigSwapImage(true);
    QScrollArea::mousePressEvent(e);
}

void _QScrollArea::mouseReleaseEvent(QMouseEvent* e) {
    setCursor(g_CursorOpenHand);
    if (m_bPressed) {
        m_bPressed = false;
        repaintView();
    }
    if (e->button() == Qt::RightButton) emit SigSwapImage(false);
    QScrollArea::mouseReleaseEvent(e);
}

void _QScrollArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClick();
    QScrollArea::mouseDoubleClickEvent(e);
}

void _QScrollArea::mouseMoveEvent(QMouseEvent* e) {
    // While a pick mode holds an override cursor, the view does not scroll.
    if (!QApplication::overrideCursor()) {
        const QPoint p = e->position().toPoint();
        // Press point minus current point: pressed at x 100 and now at 130 gives -30, the amount
        // to add to the scroll value for the image to follow the mouse.
        const int dx = m_PressPoint.x() - p.x();
        const int dy = m_PressPoint.y() - p.y();
        // Kept squared to avoid a root; the label compares it with 25, which is a drag of 5
        // pixels.
        m_iDragDistance = dx * dx + dy * dy;
        emit cursorDrag(dx, dy, m_uPressScrollH, m_uPressScrollV);
    }
    QScrollArea::mouseMoveEvent(e);
}

void _QScrollArea::resizeEvent(QResizeEvent* e) {
    // Receivers run before the base class adapts the scroll bars to the new size.
    emit sizeUpdated();
    QScrollArea::resizeEvent(e);
}

// ---- image label ----

_QPreviewLabel::_QPreviewLabel(_QScrollArea* area) : QLabel(area), m_pScrollArea(area) {
    // Without tracking, moves would arrive only while a button is held, and hovering would report
    // no pixel.
    setMouseTracking(true);
    // Has no parent, so it is a window of its own that can reach beyond the label; the destructor
    // must therefore delete it.
    m_pMagnifier = new QLabel(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    m_pMagnifier->setObjectName(QStringLiteral("preview_magnifier"));
    m_pMagnifier->setFixedSize(105, 105);
    m_pMagnifier->hide();
}

_QPreviewLabel::~_QPreviewLabel() {
    delete m_pMagnifier;
    // Cleared only if it still points here, so destroying one label does not unregister another.
    if (g_pPreviewLabel == this) g_pPreviewLabel = nullptr;
}

// Scales by the width ratio: a pixmap 2000 wide shown 500 wide gives 4, so label point (100, 50)
// becomes pixel (400, 200). The result is not limited to the pixmap, so callers that read pixels
// must check or clamp it. Without a pixmap or width it is (0, 0).
QPoint _QPreviewLabel::PixmapPoint(const QPointF& labelPos) const {
    const QPixmap pm = pixmap();
    if (pm.isNull() || width() <= 0) return QPoint(0, 0);
    const float s = float(pm.width()) / float(width());
    return QPoint(int(float(labelPos.x()) * s), int(float(labelPos.y()) * s));
}

void _QPreviewLabel::mousePressEvent(QMouseEvent* e) { QLabel::mousePressEvent(e); }
void _QPreviewLabel::mouseReleaseEvent(QMouseEvent* e) { QLabel::mouseReleaseEvent(e); }

void _QPreviewLabel::mouseMoveEvent(QMouseEvent* e) {
    const QPixmap pm = pixmap();
    if (!pm.isNull() && width() > 0) {
        const QPoint p = PixmapPoint(e->position());
        // Stays 0 when the point lies outside the pixmap, as in a drag past the edge; the signal
        // is still sent then.
        QRgb rgb = 0;
        if (p.x() >= 0 && p.y() >= 0 && p.x() < pm.width() && p.y() < pm.height())
            rgb = pm.copy(p.x(), p.y(), 1, 1).toImage().pixel(0, 0);
        emit moveSignal(p, rgb);
        updateMagnifier(p, e->globalPosition().toPoint());
    }
    QLabel::mouseMoveEvent(e);
}

void _QPreviewLabel::wheelEvent(QWheelEvent* e) {
    emit wheelZoom(e->angleDelta().y(), PixmapPoint(e->position()));
    // The wheel zooms; it never scrolls the view.
    e->accept();
}

void _QPreviewLabel::enterEvent(QEnterEvent* e) {
    m_bMouseInside = true;
    // Only the visibility changes here; picture and place follow with the next mouse move.
    m_pMagnifier->setVisible(QApplication::overrideCursor() && g_iPickMode == 4);
    QLabel::enterEvent(e);
}

void _QPreviewLabel::leaveEvent(QEvent* e) {
    m_bMouseInside = false;
    emit leaveSignal();
    m_pMagnifier->hide();
    QLabel::leaveEvent(e);
}

void _QPreviewLabel::updateMagnifier(const QPoint& p, const QPoint& globalPos) {
    // Also hides the window at the first move after a pick has ended with the mouse still inside
    // the label.
    if (!QApplication::overrideCursor() || g_iPickMode != 4) {
        m_pMagnifier->hide();
        return;
    }
    const QPixmap pm = pixmap();
    if (pm.width() >= 7 && pm.height() >= 7) {
        // Keeps the 7x7 block inside the pixmap: at width 100 the centre stays within 3..96, so
        // the last block covers 93..99. Near an edge the pixel under the mouse is therefore off
        // centre. The size check above keeps the clamp bounds in order.
        const int cx = std::clamp(p.x(), 3, pm.width() - 4);
        const int cy = std::clamp(p.y(), 3, pm.height() - 4);
        const QImage block = pm.copy(cx - 3, cy - 3, 7, 7).toImage().convertToFormat(QImage::Format_ARGB32);
        // Allocation failure gives null here instead of an exception; the magnifier then keeps its
        // last picture but still follows the mouse.
        std::unique_ptr<uint32_t[]> patch(new (std::nothrow) uint32_t[49]);
        std::unique_ptr<uint32_t[]> view(new (std::nothrow) uint32_t[105 * 105]);
        if (patch && view && block.width() == 7 && block.height() == 7) {
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x) patch[y * 7 + x] = block.pixel(x, y);
            MP_UI_RenderMagnifier(105, 105, 7, 7, patch.get(), view.get());
            // The image wraps the buffer without copying, so view must outlive it; 420 is the row
            // length in bytes, 105 pixels of 4.
            const QImage image(reinterpret_cast<const uchar*>(view.get()), 105, 105, 420, QImage::Format_ARGB32);
            m_pMagnifier->setPixmap(GUI::SThreadSafePixmap(&image).m_Pixmap);
        }
    }
    // The offset keeps the window from covering the pixel under the pointer.
    m_pMagnifier->move(globalPos + QPoint(10, 10));
    m_pMagnifier->show();
}

QString _QPreviewLabel::FormatRemainingTime(float p, float t) {
    // Written as negated comparisons so that a value that is not a number also gives an empty
    // text.
    if (!(p > 0.0f) || !(t > 0.0f)) return QString();
    // Left to right in single precision, as the progress is reported.
    float x = -1.1f * t;
    x = x / 1000.0f;
    x = x * (1.0f - p);
    x = x / p;
    // x is negative here, so the subtraction adds its size to the one second. With p 0.25 and t
    // 10000 the steps give -11000, -11, -8.25 and -33, so s is 34.
    const int s = int(1.0f - x);
    const int m = s / 60;
    const int r = s % 60;
    if (m >= 2)
        return QString::number(m) + QLatin1Char(' ') + tr("Minuten") + QLatin1Char(' ') + QString::number(r) +
               QLatin1Char(' ') + tr("Sekunden");
    if (m == 1)
        return QString::number(m) + QLatin1Char(' ') + tr("Minute") + QLatin1Char(' ') + QString::number(r) +
               QLatin1Char(' ') + tr("Sekunden");
    return QString::number(r) + QLatin1Char(' ') + tr("Sekunden");
}

const QPixmap& _QPreviewLabel::navigatorThumbnail(const QPixmap& pixmap, int w, int h) {
    // The cache key changes with the pixmap's content, so a new result is noticed even at the same
    // size. The returned reference is to the member, which the next rebuild replaces.
    if (m_iNavigatorKey != pixmap.cacheKey() || m_NavigatorThumb.size() != QSize(w, h)) {
        // The fast step down to twice the size leaves the slow smooth step few pixels to filter,
        // whatever the size of the source.
        m_NavigatorThumb = pixmap.scaled(2 * w, 2 * h, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_iNavigatorKey = pixmap.cacheKey();
    }
    return m_NavigatorThumb;
}

void _QPreviewLabel::drawNavigator(QPainter& painter, const QPixmap& pixmap) {
    // Keeps the navigator up for the rest of the press, even if the mouse returns close to the
    // press point; paintEvent clears it.
    m_bNavigatorShown = true;
    QWidget* vp = m_pScrollArea->viewport();
    const int aw = m_pScrollArea->width(), ah = m_pScrollArea->height();
    // The inset keeps its distance from the visible area's edges, inside the
    // view's frame.
    const int vw = vp->width(), vh = vp->height();
    const int lw = width(), lh = height();
    const int pw = pixmap.width(), ph = pixmap.height();

    // The inset takes at most 35 % of the area in each direction and is never larger than the
    // pixmap, then one side shrinks to the picture's aspect. An area of 1000x800 gives 350x280;
    // for a pixmap of 3000x2000 the height becomes 233.
    int nw = std::clamp(int(0.35 * aw), 0, pw);
    int nh = std::clamp(int(0.35 * ah), 0, ph);
    if (nw > 0 && nh > 0) {
        if (double(nw) / double(nh) >= double(pw) / double(ph)) nw = int(double(nh) / ph * pw);
        else nh = int(double(nw) / pw * ph);
    } else {
        nw = pw;
        nh = ph;
    }
    if (nw <= 0 || nh <= 0) return;

    // The lower left corner of the visible area, converted to label coordinates because the label
    // moves under the viewport while scrolling.
    const QPoint corner = mapFrom(vp, QPoint(20, vh - nh - 20));
    int nx = corner.x(), ny = corner.y();
    // When the image is smaller than the area in one direction, the corner falls outside the
    // label; these two lines bring the inset back to 20 pixels from the label's edge.
    if (nx < 0) nx = 20;
    if (ny > lh - nh - 20 + 3) ny = lh - nh - 20;
    m_NavigatorRect = QRect(nx, ny, nw, nh);

    const QPixmap& thumb = navigatorThumbnail(pixmap, nw, nh);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(nx, ny, nw, nh, thumb);
    QPen pen(QColor(31, 31, 31));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setWidth(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Darkens the whole thumbnail by half; the visible part is drawn again at full brightness
    // below. Blending needs SourceOver, since Source would replace the thumbnail with the fill.
    painter.fillRect(QRect(nx, ny, nw, nh), QColor(0, 0, 0, 128));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // One pixel outside the thumbnail on each side, so the frame covers none of it.
    painter.drawRect(QRect(nx - 1, ny - 1, nw + 1, nh + 1));

    QPoint a = mapFrom(vp, QPoint(0, 0));
    QPoint b = mapFrom(vp, QPoint(vw, vh));
    // Clips the visible area to the label, then scales it to the inset: label width 2000, visible
    // 500 to 1500 and inset width 350 give 87 and 262.
    a = QPoint(std::max(a.x(), 0), std::max(a.y(), 0));
    b = QPoint(std::min(b.x(), lw), std::min(b.y(), lh));
    const int vx1 = int(double(a.x()) / lw * nw), vy1 = int(double(a.y()) / lh * nh);
    const int vx2 = int(double(b.x()) / lw * nw), vy2 = int(double(b.y()) / lh * nh);

    pen.setColor(QColor(224, 224, 255));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(QRect(nx + vx1, ny + vy1, vx2 - vx1, vy2 - vy1), thumb, QRect(vx1, vy1, vx2 - vx1, vy2 - vy1));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawRect(QRect(nx + vx1, ny + vy1, vx2 - vx1, vy2 - vy1));
}

void _QPreviewLabel::drawProgressTexts(QPainter& painter) {
    const int mode = MP_UI_GetPreviewGenerationMode();
    const float p = MP_UI_GetPreviewGenerationProgress();
    const float t = MP_UI_GetPreviewGenerationTime();
    const int ah = m_pScrollArea->height(), aw = m_pScrollArea->width();
    // Anchored to the viewport, so the texts stay in view however far the label is scrolled.
    const QPoint tl = mapFrom(m_pScrollArea->viewport(), QPoint(0, 30));
    const int base = 30 + std::max(0, ah - height());

    QString line2 = mode == 1 ? tr("Bitte einen Moment Geduld") : tr("ESC zum abbrechen");
    // One dot on each side per full tenth of progress; 0.35 gives three.
    for (int i = 0; i < int(p * 10.0f); ++i) line2 = QStringLiteral(". ") + line2 + QStringLiteral(" .");
    struct Line {
        QString text;
        QFont font;
        QColor colour;
        int extra;
    };
    QVarLengthArray<Line, 3> lines;
    lines.append({(mode == 1 ? tr("Vorschaubilder werden erzeugt") : tr("Galerie wird erstellt")) +
                      QString::asprintf(" ... %3.0f%%", double(p * 100.0f)),
                  QFont(QStringLiteral("Arial"), 18), QColor(255, 255, 255), 0});
    lines.append({line2, QFont(QStringLiteral("Arial"), 12), QColor(255, 255, 192), 42});
    const QString remaining = FormatRemainingTime(p, t);
    if (!remaining.isEmpty())
        lines.append({tr("verbleibende Berechnungszeit") + QStringLiteral(": ") + remaining,
                      QFont(QStringLiteral("Arial"), 11), QColor(255, 255, 255), 84});

    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Line& l : lines) {
        // The text is centred in a rectangle that grows with extra, so 42 more height moves a line
        // down by 21 pixels.
        const QRect r(tl.x(), tl.y(), aw, base + l.extra);
        painter.setFont(l.font);
        // A black copy shifted by 2 pixels lies under the coloured text and keeps it readable on
        // bright pictures.
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(r.translated(2, 2), Qt::AlignCenter, l.text);
        painter.setPen(l.colour);
        painter.drawText(r, Qt::AlignCenter, l.text);
    }
}

void _QPreviewLabel::paintEvent(QPaintEvent*) {
    const QPixmap pm = pixmap();
    if (pm.isNull()) return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, MP_UI_GetDisplayQuality() == 1);
    // Stretches the pixmap over the whole label, so the label's size alone sets the zoom.
    painter.drawPixmap(QRect(0, 0, width(), height()), pm);

    const int aw = m_pScrollArea->width(), ah = m_pScrollArea->height();
    const bool larger = width() > aw || height() > ah;
    // A left press shows the navigator at once; another button needs a drag of 5 pixels first, so
    // a plain right click for the swap does not bring it up.
    if (m_pScrollArea->IsPressed() && larger &&
        (m_bNavigatorShown || m_pScrollArea->IsLeftButtonPress() || m_pScrollArea->DragDistance() >= 25))
        drawNavigator(painter, pm);
    else
        m_bNavigatorShown = false;

    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (MP_UI_GetPreviewGenerationMode() > 0) drawProgressTexts(painter);
}
