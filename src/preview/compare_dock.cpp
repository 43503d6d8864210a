/*
 * Shows two equally sized images across a movable split line, together with a luminance bar that
 * supplies two thresholds. The mouse handlers change state in the split or in the bar's handles
 * and emit SigUpdate, which the dock answers with Redraw. Redraw renders the bar and the
 * comparison into pixmaps, and the paint events then draw line, frames and handles on top. The
 * split's image rectangle is filled in while the comparison renders, so painting, hover and drag
 * work with the rectangle of the last render.
 */
#include "preview/compare_dock.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/mp_settings.h"
#include "core/views_compare.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "preview/viewer_host.h"

namespace {

// The markup makes Qt treat the tooltip as rich text, which wraps long translations instead of
// showing them on one wide line.
QString richTipCompareDock(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Unpacks a 0xRRGGBB value; 0x102030 gives red 16, green 32 and blue 48.
QColor markerColor(int kind) {
    const int c = MP_UI_GetMarkerColor(kind);
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// Returns a new item per call because a layout takes ownership of what addItem receives. One at
// each end of the orientation row shares the spare width and so centres the buttons.
QSpacerItem* spacer() { return new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed); }

}  // namespace

// ---- split geometry ----

CCompareSplit::CCompareSplit() { Reset(); }

// Leaves orientation 0, for which TravelLength is zero and Segment yields no line. A caller must
// choose 1 to 4 and a position before a line can appear, as the dock's Reset does.
void CCompareSplit::Reset() {
    m_bHover = false;
    m_bDragging = false;
    m_iOrientation = 0;
    m_iDragOffsetX = 0;
    m_iDragOffsetY = 0;
    m_Position.Init(0.0f);
    m_ImageRect.Set(0, 0, 0, 0);
}

bool CCompareSplit::HasImage() const {
    return m_ImageRect.Right() > m_ImageRect.Left() && m_ImageRect.Bottom() > m_ImageRect.Top();
}

void CCompareSplit::SetImageRect(const Helper::CClampedRect& rect) {
    // Clearing first makes a rectangle that is too small count as no image instead of keeping the
    // previous one.
    m_ImageRect.Set(0, 0, 0, 0);
    if (rect.Right() - rect.Left() >= 10 && rect.Bottom() - rect.Top() >= 10) {
        m_ImageRect = rect;
        // Right and bottom are stored inclusive: 0 to 200 becomes 0 to 199, so widths computed
        // later as right minus left are 199.
        m_ImageRect.SetRight(rect.Right() - 1);
        m_ImageRect.SetBottom(rect.Bottom() - 1);
        m_ImageRect.SetRangeToRect();
    }
}

// Length of the path the line covers between position 0 and 1, measured at right angles to the
// line. The mouse code divides pixel distances by it and therefore checks for 0 first.
float CCompareSplit::TravelLength() const {
    const float W = float(std::max(0, m_ImageRect.Right() - m_ImageRect.Left()));
    const float H = float(std::max(0, m_ImageRect.Bottom() - m_ImageRect.Top()));
    if (W <= 0.0f || H <= 0.0f) return 0.0f;
    switch (m_iOrientation) {
    case 1: return W;
    case 2: return H;
    case 3:
    // Twice the distance from a corner to the diagonal, since a line parallel to that diagonal
    // travels from one corner to the opposite one. With W 300 and H 400 this is 240000 / 500 =
    // 480.
    case 4: return 2.0f * W * H / std::sqrt(W * W + H * H);
    default: return 0.0f;
    }
}

// Builds the centre line for the orientation, shifts it along its normal to the current position,
// then clips both ends. Without an image, or with an orientation outside 1 to 4, both points stay
// at (0, 0), which Distance recognises by the zero length.
void CCompareSplit::Segment(QPoint& p1, QPoint& p2) const {
    p1 = p2 = QPoint(0, 0);
    const float left = float(m_ImageRect.Left()), top = float(m_ImageRect.Top());
    const float right = float(m_ImageRect.Right()), bottom = float(m_ImageRect.Bottom());
    const float W = std::max(0.0f, right - left), H = std::max(0.0f, bottom - top);
    if (W <= 0.0f || H <= 0.0f || m_iOrientation < 1 || m_iOrientation > 4) return;
    const float xm = left + 0.5f * W, ym = top + 0.5f * H;
    QPointF a, b;
    switch (m_iOrientation) {
    case 1: a = {xm, top}; b = {xm, bottom}; break;
    case 2: a = {left, ym}; b = {right, ym}; break;
    case 3: a = {right, top}; b = {left, bottom}; break;
    default: a = {left, top}; b = {right, bottom}; break;
    }
    const QPointF m = (a + b) / 2.0;
    const QPointF dir = b - a;
    const double len = std::hypot(dir.x(), dir.y());
    // The normal fixes which way the position grows: to the right for 1, upwards for 2, to the
    // lower right for 3 and to the upper right for 4. Distance takes its sign from the same order
    // of end points, so reversing the normal alone would make dragging run backwards.
    const QPointF normal = len > 0.0 ? QPointF(dir.y() / len, -dir.x() / len) : QPointF(0, 0);
    const float L = TravelLength();
    const float e = Margin();
    // Keeps the line a margin away from both ends. At L = 200 and margin 10, position 0 gives t =
    // 10 and position 0.75 gives 150. A travel shorter than two margins would hand clamp reversed
    // limits, so the line is centred instead.
    const float t = L > 2.0f * e ? std::clamp(L * m_Position.value, e, L - e) : L / 2.0f;
    // start is the point for t = 0; p lies t pixels further along the normal, and shift carries
    // the centre line there.
    const QPointF start = m - normal * (L / 2.0);
    const QPointF p = start + normal * double(t);
    const QPointF shift = p - m;
    QPoint q1(Helper::Round(float(a.x() + shift.x())), Helper::Round(float(a.y() + shift.y())));
    QPoint q2(Helper::Round(float(b.x() + shift.x())), Helper::Round(float(b.y() + shift.y())));
    const int dx = q2.x() - q1.x(), dy = q2.y() - q1.y();
    // Slopes for clipping: c is the change of x per y, f the change of y per x. A line parallel to
    // an axis gets 0 for the undefined one, which avoids a division by zero.
    const float c = dy != 0 ? float(dx) / float(dy) : 0.0f;
    const float f = dx != 0 ? float(dy) / float(dx) : 0.0f;
    const int l = m_ImageRect.Left(), tp = m_ImageRect.Top(), r = m_ImageRect.Right(), bt = m_ImageRect.Bottom();
    // A shifted diagonal sticks out of the rectangle at its ends. Each end is pulled back along
    // the line: the other coordinate is corrected first, while the overshoot is still known, and
    // then the end is set onto the edge. With left 0 and f = -1, an end at (-20, 50) moves to (0,
    // 30).
    for (QPoint* q : {&q1, &q2}) {
        if (q->x() < l) {
            q->setY(q->y() - int(float(q->x() - l) * f));
            q->setX(l);
        }
        if (q->y() < tp) {
            q->setX(q->x() - int(float(q->y() - tp) * c));
            q->setY(tp);
        }
        if (q->x() > r) {
            q->setY(q->y() - int(float(q->x() - r) * f));
            q->setX(r);
        }
        if (q->y() > bt) {
            q->setX(q->x() - int(float(q->y() - bt) * c));
            q->setY(bt);
        }
    }
    p1 = q1;
    p2 = q2;
}

// Taken from the clipped segment, so the point stays on the visible part of the line.
QPoint CCompareSplit::Midpoint() const {
    QPoint p1, p2;
    Segment(p1, p2);
    return QPoint(Helper::Round(float(p1.x() + p2.x()) / 2.0f), Helper::Round(float(p1.y() + p2.y()) / 2.0f));
}

// Cross product of the line direction and the vector to q, divided by the length, so it measures
// to the endless line through both ends. It is positive when q lies on the side of position 0. In
// a rectangle from 0 to 200 with a vertical line at x = 100, q at x = 150 gives -50; subtracting
// -50 / 200 moves position 0.5 to 0.75, which puts the line under q.
float CCompareSplit::Distance(const QPointF& q) const {
    QPoint p1, p2;
    Segment(p1, p2);
    const float len = std::hypot(float(p1.x() - p2.x()), float(p1.y() - p2.y()));
    // FLT_MAX marks a missing line. HoverTest checks for it before converting the distance to int,
    // which could not hold it.
    if (len <= 0.0f) return FLT_MAX;
    return (float(p1.y() - q.y()) * float(p1.x() - p2.x()) - float(p1.x() - q.x()) * float(p1.y() - p2.y())) / len;
}

void CCompareSplit::HoverTest(const QPoint& q) {
    const bool inside = q.x() >= m_ImageRect.Left() && q.x() <= m_ImageRect.Right() && q.y() >= m_ImageRect.Top() &&
                        q.y() <= m_ImageRect.Bottom();
    const float d = Distance(QPointF(q));
    // The cast drops the fraction, so 12.9 still counts as near. The inside test is needed because
    // the distance alone also matches points on the line's extension beyond the image.
    m_bHover = inside && d < FLT_MAX && std::abs(int(d)) < 13;
}

// ---- the comparison view ----

CCompareLabel::CCompareLabel(QWidget* parent) : GUI::CBaseLabel(parent), m_pSplit(new CCompareSplit()) {}

// The split is a plain object without a Qt parent, so the label has to delete it.
CCompareLabel::~CCompareLabel() { delete m_pSplit; }

// Chooses the image pair, updates the split's rectangle, lets the core renderer fill m_Buffer and
// shows the result as the label's pixmap. Each early return keeps the previous pixmap; those
// before SetImageRect keep the previous rectangle too, so HasImage can stay true.
void CCompareLabel::Render(int luminanceMode, bool flip, bool grey, const CLuminanceLabel* bar) {
    Preview::IViewerHost& host = Preview::ViewerHost();
    const bool workflow = host.PostProcessingWorkflow();
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    // In the post-processing workflow the HDR image is compared with the result, otherwise the
    // master image with the HDR image. The HDR image therefore changes from second to first place
    // with the workflow.
    const unsigned short* first = workflow ? host.GetHDRImage(w1, h1) : host.GetMasterImage(w1, h1);
    const unsigned short* second = workflow ? host.GetResultImage(w2, h2) : host.GetHDRImage(w2, h2);
    // The renderer gets a single width and height for both images, so a pair of different sizes
    // cannot be drawn.
    if (!first || !second || w1 != w2 || h1 != h2 || w1 <= 0 || h1 <= 0) return;
    const QRect cr = contentsRect();
    const int viewW = cr.width(), viewH = cr.height();
    if (viewW <= 0 || viewH <= 0) return;
    Helper::SClampedRectF rel;
    rel.Reset();
    float l = 0, t = 0, r = 0, b = 0;
    if (!MP_UI_CalcCompareViewRect(viewW, viewH, w1, h1, &l, &t, &r, &b)) return;
    rel.Set(l, t, r, b);
    Helper::CClampedRect view;
    view.SetHorizontalRange(0, viewW);
    view.SetVerticalRange(0, viewH);
    view.SetToRange();
    // Has to come before Segment, which reads this rectangle.
    m_pSplit->SetImageRect(Helper::CClampedRect::FromRelative(view, rel));
    m_Buffer.Create(size_t(viewW) * size_t(viewH));

    const Helper::CClampedRect& ir = m_pSplit->m_ImageRect;
    const float iw = float(std::max(0, ir.Right() - ir.Left())), ih = float(std::max(0, ir.Bottom() - ir.Top()));
    QPoint p1, p2;
    m_pSplit->Segment(p1, p2);
    // The renderer receives the line ends as fractions of the image rectangle, not as label
    // pixels. In a rectangle from 50 to 250, x = 100 gives 50 / 200 = 0.25.
    auto relX = [&](int x) { return iw > 0 ? std::clamp(float(x - ir.Left()) / iw, 0.0f, 1.0f) : 0.0f; };
    auto relY = [&](int y) { return ih > 0 ? std::clamp(float(y - ir.Top()) / ih, 0.0f, 1.0f) : 0.0f; };
    const bool gamma = host.HdrGammaInDisplay();
    const float lower = bar ? bar->Threshold(0) : CLuminanceLabel::kLowerDefault;
    const float upper = bar ? bar->Threshold(1) : CLuminanceLabel::kUpperDefault;
    if (!MP_UI_RenderCompareView(viewW, viewH, m_Buffer.m_pData, w1, h1, first, second, gamma ? 1 : 0,
                                 gamma && !workflow ? 1 : 0, relX(p1.x()), relY(p1.y()), relX(p2.x()), relY(p2.y()),
                                 flip ? 1 : 0, lower, upper, luminanceMode, grey ? 0 : 1))
        return;
    // QImage wraps the buffer without copying it, so m_Buffer must not be resized or freed while
    // image is in use. Each pixel is one 32-bit value, hence the stride of 4 * viewW bytes.
    const QImage image(reinterpret_cast<const uchar*>(m_Buffer.m_pData), viewW, viewH, 4 * viewW,
                       QImage::Format_ARGB32);
    GUI::SThreadSafePixmap pixmap(&image);
    setPixmap(pixmap.m_Pixmap);
}

// Line and frames are painted over the pixmap and are not part of the pixels in m_Buffer. Until a
// valid pixmap exists, QLabel paints as usual.
void CCompareLabel::paintEvent(QPaintEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(0, 0, pm);
    if (!m_pSplit->HasImage()) return;
    const Helper::CClampedRect& r = m_pSplit->m_ImageRect;
    // Two corner points give an inclusive QRect, matching the inclusive rectangle. The clip keeps
    // the three pixel wide line from spilling over the image edge.
    p.setClipRect(QRect(QPoint(r.Left(), r.Top()), QPoint(r.Right(), r.Bottom())));
    p.setRenderHint(QPainter::Antialiasing, true);
    QPoint p1, p2;
    m_pSplit->Segment(p1, p2);
    const bool hover = m_pSplit->m_bHover;
    if (m_pSplit->m_iOrientation >= 1) {
        // A wide stroke with a thin one on top gives the line a border; hover moves both strokes
        // on to the next marker colour.
        p.setPen(QPen(markerColor(hover ? 1 : 0), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(p1, p2);
        p.setPen(QPen(markerColor(hover ? 2 : 1), 1));
        p.drawLine(p1, p2);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(markerColor(0), 1));
    // drawRect with a one pixel pen reaches one pixel beyond the QRect at the right and bottom.
    // This inner frame therefore ends at Right() - 1 and the outer one below exactly on Right().
    p.drawRect(QRect(QPoint(r.Left() + 1, r.Top() + 1), QPoint(r.Right() - 2, r.Bottom() - 2)));
    p.setPen(QPen(markerColor(1), 1));
    p.drawRect(QRect(QPoint(r.Left(), r.Top()), QPoint(r.Right() - 1, r.Bottom() - 1)));
}

// A left press on the hovered line starts a drag. A press elsewhere in the image first moves the
// line towards the pointer and then tries to start the drag from there.
void CCompareLabel::mousePressEvent(QMouseEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::mousePressEvent(event);
        return;
    }
    CCompareSplit& s = *m_pSplit;
    const QPoint q = event->position().toPoint();
    const bool inside = q.x() >= s.m_ImageRect.Left() && q.x() <= s.m_ImageRect.Right() &&
                        q.y() >= s.m_ImageRect.Top() && q.y() <= s.m_ImageRect.Bottom();
    if (event->button() == Qt::LeftButton && s.HasImage() && inside) {
        if (!s.m_bDragging && s.m_bHover) {
            // The offset remembers where the line was grabbed relative to its midpoint, so the
            // first move does not make it jump.
            const QPoint mid = s.Midpoint();
            s.m_bDragging = true;
            s.m_iDragOffsetX = q.x() - mid.x();
            s.m_iDragOffsetY = q.y() - mid.y();
        } else {
            const float L = s.TravelLength();
            if (L > 0.0f) {
                // The signed distance, turned into a share of the travel, puts the line through q
                // as far as the margin allows.
                s.m_Position.Set(s.m_Position.value - s.Distance(QPointF(q)) / L);
                s.HoverTest(q);
                // The margin can stop the line short of the pointer. A diagonal stays 20 pixels
                // away from the corner, out of hover reach, so a press right in that corner moves
                // the line but starts no drag.
                if (s.m_bHover) {
                    const QPoint mid = s.Midpoint();
                    s.m_bDragging = true;
                    s.m_iDragOffsetX = q.x() - mid.x();
                    s.m_iDragOffsetY = q.y() - mid.y();
                }
            }
        }
    }
    emit SigUpdate();
}

void CCompareLabel::mouseReleaseEvent(QMouseEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    CCompareSplit& s = *m_pSplit;
    if (event->button() == Qt::LeftButton && s.HasImage()) {
        s.m_bHover = false;
        s.m_bDragging = false;
        s.m_iDragOffsetX = s.m_iDragOffsetY = 0;
        // Tested last, so the line stays highlighted if the pointer still rests on it after the
        // drag.
        s.HoverTest(event->position().toPoint());
    }
    emit SigUpdate();
}

void CCompareLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    CCompareSplit& s = *m_pSplit;
    const QPoint q = event->position().toPoint();
    const float L = s.TravelLength();
    if (s.m_bDragging) {
        if (L > 0.0f) {
            // Removing the grab offset gives the place the midpoint should follow. Distance
            // ignores movement along the line, so only the part of the motion across it changes
            // the position.
            const QPointF target(q.x() - s.m_iDragOffsetX, q.y() - s.m_iDragOffsetY);
            s.m_Position.Set(s.m_Position.value - s.Distance(target) / L);
        }
    } else if (event->buttons() == Qt::NoButton) {
        // Hover changes only while no button is held, so sweeping over the line with a pressed
        // button does not highlight it.
        s.HoverTest(q);
    }
    emit SigUpdate();
}

void CCompareLabel::leaveEvent(QEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::leaveEvent(event);
        return;
    }
    // Leaving also ends an active drag; a new press is needed to continue it.
    if (m_pSplit->HasImage()) {
        m_pSplit->m_bHover = false;
        m_pSplit->m_bDragging = false;
        m_pSplit->m_iDragOffsetX = m_pSplit->m_iDragOffsetY = 0;
    }
    emit SigUpdate();
}

// ---- the luminance bar ----

CLuminanceLabel::CLuminanceLabel(QWidget* parent) : GUI::CBaseLabel(parent) {
    // The handles must exist before ResetThresholds, which dereferences both. The label owns them
    // and deletes them in its destructor.
    m_pHandles[0] = new CLuminanceHandle(this);
    m_pHandles[1] = new CLuminanceHandle(this);
    ResetThresholds();
}

CLuminanceLabel::~CLuminanceLabel() {
    delete m_pHandles[0];
    delete m_pHandles[1];
}

void CLuminanceLabel::ResetThresholds() {
    for (int i = 0; i < 2; ++i) {
        m_pHandles[i]->m_bHover = false;
        m_pHandles[i]->m_bDragging = false;
        m_pHandles[i]->m_iDragOffset = 0;
    }
    m_pHandles[0]->m_Value.Init(kLowerDefault);
    m_pHandles[1]->m_Value.Init(kUpperDefault);
}

// Sets one threshold and pushes the other away if they come closer than 0.05. With upper at 0.42,
// setting lower to 0.40 moves upper to 0.45. An index other than 0 or 1 changes nothing, and a
// value that is not finite counts as 0.
void CLuminanceLabel::SetThreshold(int index, float value) {
    value = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    Helper::SClampedValue& lower = m_pHandles[0]->m_Value;
    Helper::SClampedValue& upper = m_pHandles[1]->m_Value;
    if (index == 0) {
        lower.Set(value);
        upper.Set(std::min(1.0f, std::max(upper.value, value + 0.05f)));
    } else if (index == 1) {
        upper.Set(value);
        lower.Set(std::max(0.0f, std::min(lower.value, value - 0.05f)));
    }
}

// Maps 0 to 1 onto the strip between the 4 pixel side borders. At width 208, 0.5 gives 200 * 0.5 +
// 4 = 104, while 1.0 gives 204 and is limited to 203, the last image column. The inner max keeps
// the clamp limits in order on a very narrow label.
int CLuminanceLabel::HandleX(float value) const {
    const int w = width();
    return std::clamp(Helper::Round(float(w - 8) * value + 4.0f), 4, std::max(4, w - 5));
}

void CLuminanceLabel::Render(int luminanceMode) {
    // The image is smaller than the label: 4 pixels at each side and 7 rows below stay free for
    // the handle triangles. A label of 208 by 25 gets an image of 200 by 18.
    const int w = width() - 8, h = height() - 7;
    if (w <= 0 || h <= 0) return;
    m_Buffer.Create(size_t(w) * size_t(h));
    if (!MP_UI_RenderLuminanceView(w, h, m_Buffer.m_pData, Threshold(0), Threshold(1), luminanceMode, 2)) return;
    const QImage image(reinterpret_cast<const uchar*>(m_Buffer.m_pData), w, h, 4 * w, QImage::Format_ARGB32);
    GUI::SThreadSafePixmap pixmap(&image);
    setPixmap(pixmap.m_Pixmap);
}

void CLuminanceLabel::paintEvent(QPaintEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::paintEvent(event);
        return;
    }
    const int w = width(), h = height();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(QRect(4, 0, w - 8, h - 7), pm);
    const bool enabled = isEnabled();
    if (enabled) {
        p.setPen(QPen(QColor(192, 0, 255), 1));
        // Two fixed lines mark the default thresholds, where a double click returns a handle.
        const int x0 = HandleX(kLowerDefault), x1 = HandleX(kUpperDefault);
        p.drawLine(x0, 0, x0, h - 8);
        p.setPen(QPen(QColor(255, 192, 0), 1));
        p.drawLine(x1, 0, x1, h - 8);
    }
    QColor frame = markerColor(1);
    if (!enabled) frame = frame.darker(255);
    p.setPen(QPen(frame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(4, 0), QPoint(w - 6, h - 9)));
    if (!enabled) return;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int i = 0; i < 2; ++i) {
        const CLuminanceHandle* hd = m_pHandles[i];
        const int x = HandleX(hd->m_Value.value);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(hd->m_bHover ? QColor(255, 0, 0) : QColor(192, 0, 0), 1));
        p.drawLine(x, 0, x, h - 8);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The tip sits on the last image row and the base in the free strip below it.
        const QPointF tri[3] = {QPointF(x, h - 8), QPointF(x - 4, h), QPointF(x + 4, h)};
        p.setBrush(markerColor(hd->m_bHover ? 2 : 1));
        p.setPen(QPen(markerColor(hd->m_bHover ? 1 : 0), 1));
        p.drawPolygon(tri, 3);
    }
}

void CLuminanceLabel::mousePressEvent(QMouseEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::mousePressEvent(event);
        return;
    }
    const int mx = event->position().toPoint().x();
    // Relies on hover flags set by an earlier move or release. Handles close together can both be
    // hovered, and then both are marked as dragged.
    for (CLuminanceHandle* hd : m_pHandles) {
        if (hd->m_bHover && event->button() == Qt::LeftButton) {
            hd->m_bDragging = true;
            // Handle minus mouse, the opposite sign to the split's drag offset, so the move
            // handler adds it back.
            hd->m_iDragOffset = HandleX(hd->m_Value.value) - mx;
        }
    }
    emit SigUpdate();
}

void CLuminanceLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    const int mx = event->position().toPoint().x();
    const int w = width();
    // The first dragged handle wins: if both were caught, the lower one moves and SetThreshold
    // pushes the upper one along as needed.
    int dragged = -1;
    for (int i = 0; i < 2 && dragged < 0; ++i)
        if (m_pHandles[i]->m_bDragging) dragged = i;
    if (dragged >= 0) {
        const int x = std::clamp(m_pHandles[dragged]->m_iDragOffset + mx, 4, std::max(4, w - 5));
        // Inverse of HandleX: at width 208, x = 104 gives 100 / 200 = 0.5.
        float v = w > 8 ? float(x - 4) / float(w - 8) : 0.0f;
        // These limits leave room for the gap of 0.05, so the other threshold can keep its
        // distance without passing 0 or 1.
        v = dragged == 0 ? std::clamp(v, 0.0f, 0.95f) : std::clamp(v, 0.05f, 1.0f);
        SetThreshold(dragged, v);
    } else if (event->buttons() == Qt::NoButton) {
        for (CLuminanceHandle* hd : m_pHandles) hd->m_bHover = std::abs(mx - HandleX(hd->m_Value.value)) < 9;
    }
    emit SigUpdate();
}

void CLuminanceLabel::mouseReleaseEvent(QMouseEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    const int mx = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton) {
        // Both handles are released, since one press may have marked both.
        for (CLuminanceHandle* hd : m_pHandles) {
            hd->m_bDragging = false;
            hd->m_iDragOffset = 0;
            hd->m_bHover = std::abs(mx - HandleX(hd->m_Value.value)) < 9;
        }
    }
    emit SigUpdate();
}

// Returns the hovered handle to its default; if both are hovered, only the lower one is reset.
// Going through SetThreshold keeps the gap to the other handle.
void CLuminanceLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (m_pHandles[i]->m_bHover) {
            SetThreshold(i, i == 0 ? kLowerDefault : kUpperDefault);
            emit SigUpdate();
            return;
        }
    }
}

void CLuminanceLabel::leaveEvent(QEvent* event) {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) {
        QLabel::leaveEvent(event);
        return;
    }
    for (CLuminanceHandle* hd : m_pHandles) {
        hd->m_bHover = false;
        hd->m_bDragging = false;
        hd->m_iDragOffset = 0;
    }
    emit SigUpdate();
}

// ---- the dock ----

CCompareDockWidget::CCompareDockWidget(QWidget* parent, Qt::WindowFlags flags) : QDockWidget(parent, flags) {
    m_sTitle = tr("Compare Window");
    setWindowTitle(m_sTitle);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setFixedSize(282, 282);

    auto* inner = new QWidget(this);
    setWidget(inner);
    inner->adjustSize();
    auto* vbox = new QVBoxLayout(inner);

    auto* orientationRow = new QHBoxLayout();
    vbox->addLayout(orientationRow);
    orientationRow->addItem(spacer());
    m_pOrientationGroup = new QButtonGroup(this);
    m_pOrientationGroup->setExclusive(true);
    // QT_TR_NOOP only marks the strings for the translation tools; the lookup happens in tr inside
    // the loop.
    const char* tips[4] = {QT_TR_NOOP("tooltip Compare Window Vertikal"), QT_TR_NOOP("tooltip Compare Window Horizontal"),
                           QT_TR_NOOP("tooltip Compare Window Diagonal1"), QT_TR_NOOP("tooltip Compare Window Diagonal2")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(inner);
        b->setFixedSize(26, 26);
        b->setCheckable(true);
        b->setChecked(false);
        b->setToolTip(richTipCompareDock(tr(tips[i])));
        m_pOrientationGroup->addButton(b, i);
        orientationRow->addWidget(b, 0, Qt::AlignHCenter);
        m_pOrientationButtons[i] = b;
    }
    orientationRow->addSpacing(10);
    m_pFlipButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("CompareBufferFlip")), QString(), inner);
    m_pFlipButton->setFixedSize(26, 26);
    m_pFlipButton->setCheckable(true);
    m_pFlipButton->setChecked(false);
    m_pFlipButton->setToolTip(richTipCompareDock(tr("tooltip Compare Window Buffer Flip")));
    orientationRow->addWidget(m_pFlipButton, 0, Qt::AlignHCenter);
    orientationRow->addItem(spacer());
    // idPressed reports presses but not setChecked, so Reset can check a button without running
    // the slot. Pressing the orientation already in use recentres the line.
    connect(m_pOrientationGroup, &QButtonGroup::idPressed, this, &CCompareDockWidget::OnOrientationChanged);
    connect(m_pFlipButton, &QPushButton::toggled, this, &CCompareDockWidget::OnFlipSide);

    m_pCompareLabel = new CCompareLabel(this);
    // Without tracking, Qt sends moves only while a button is down, and the hover state that
    // starts a drag would not follow the pointer.
    m_pCompareLabel->setMouseTracking(true);
    m_pCompareLabel->setMinimumSize(100, 100);
    // A QLabel's size hint follows its pixmap. Ignoring the hint keeps the last rendered image
    // from driving the layout.
    m_pCompareLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    vbox->addWidget(m_pCompareLabel, 0);
    connect(m_pCompareLabel, &CCompareLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);

    auto* luminanceRow = new QHBoxLayout();
    vbox->addLayout(luminanceRow);
    luminanceRow->addItem(spacer());
    m_pLuminanceButton =
        new QPushButton(GUI::ThemeIcon(QStringLiteral("CompareLuminanceSelectOnOff")), QString(), inner);
    m_pLuminanceButton->setFixedSize(26, 26);
    m_pLuminanceButton->setCheckable(true);
    m_pLuminanceButton->setChecked(false);
    m_pLuminanceButton->setToolTip(richTipCompareDock(tr("tooltip Compare Window Luminance Toggle")));
    luminanceRow->addWidget(m_pLuminanceButton, 0, Qt::AlignRight);
    connect(m_pLuminanceButton, &QPushButton::toggled, this, &CCompareDockWidget::OnLuminanceEnable);
    m_pLuminanceModeButton = new QPushButton(inner);
    m_pLuminanceModeButton->setFixedSize(26, 26);
    m_pLuminanceModeButton->setToolTip(richTipCompareDock(tr("tooltip Compare Window Luminance Mode")));
    luminanceRow->addWidget(m_pLuminanceModeButton, 0, Qt::AlignRight);
    connect(m_pLuminanceModeButton, &QPushButton::pressed, this, &CCompareDockWidget::OnLuminanceMode);
    m_pLuminanceLabel = new CLuminanceLabel(inner);
    m_pLuminanceLabel->setMouseTracking(true);
    m_pLuminanceLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pLuminanceLabel->setFixedHeight(25);
    m_pLuminanceLabel->setMinimumWidth(26);
    m_pLuminanceLabel->setMaximumWidth(520);
    m_pLuminanceLabel->setToolTip(richTipCompareDock(tr("tooltip Compare Window Luminance Thresholds")));
    luminanceRow->addWidget(m_pLuminanceLabel, 1, Qt::AlignBottom);
    connect(m_pLuminanceLabel, &CLuminanceLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    luminanceRow->addItem(spacer());

    // Runs last because it needs both labels and the buttons to exist.
    Reset();
}

// Depends on m_bFlip and m_iLuminanceMode, so it has to be called after either of them changes.
void CCompareDockWidget::setIcons() {
    static const char* const plain[4] = {"CompareVertikal", "CompareHorizontal", "CompareDiagonal1", "CompareDiagonal2"};
    static const char* const flipped[4] = {"CompareVertikalFlipped", "CompareHorizontalFlipped",
                                           "CompareDiagonal1Flipped", "CompareDiagonal2Flipped"};
    for (int i = 0; i < 4; ++i)
        m_pOrientationButtons[i]->setIcon(GUI::ThemeIcon(QLatin1String(m_bFlip ? flipped[i] : plain[i])));
    static const char* const modes[3] = {"CompareLuminanceSelect1", "CompareLuminanceSelect2",
                                         "CompareLuminanceSelect3"};
    m_pLuminanceModeButton->setIcon(GUI::ThemeIcon(QLatin1String(modes[std::clamp(m_iLuminanceMode, 0, 2)])));
}

void CCompareDockWidget::Reset() {
    CCompareSplit* s = m_pCompareLabel->Split();
    s->Reset();
    m_pLuminanceLabel->ResetThresholds();
    m_pOrientationButtons[0]->setChecked(true);
    // Set by hand because checking the button does not reach OnOrientationChanged.
    s->m_iOrientation = 1;
    s->m_Position.Set(0.5f);
    // If one of these two buttons is still checked, unchecking it emits toggled and runs its slot,
    // including a Redraw, before the remaining flags are reset. The complete default state is
    // drawn by the next Redraw.
    m_pFlipButton->setChecked(false);
    m_pLuminanceButton->setChecked(false);
    m_bFlip = false;
    m_bLuminance = false;
    m_bGrey = false;
    m_iLuminanceMode = 0;
    setIcons();
}

void CCompareDockWidget::Redraw() {
    // 0 switches the overlay off; with it on, rules 0 to 2 are passed as 1 to 3.
    const int mode = m_bLuminance ? m_iLuminanceMode + 1 : 0;
    setWindowTitle(m_sTitle);
    m_pLuminanceLabel->Render(mode);
    m_pCompareLabel->Render(mode, m_bFlip, m_bGrey, m_pLuminanceLabel);
    // Read after the comparison has rendered, because that is where the image rectangle is
    // updated.
    const bool image = m_pCompareLabel->Split()->HasImage();
    for (QPushButton* b : m_pOrientationButtons) b->setEnabled(image);
    m_pFlipButton->setEnabled(image);
    m_pLuminanceModeButton->setEnabled(m_bLuminance);
    m_pLuminanceLabel->setEnabled(m_bLuminance);
    m_pLuminanceButton->setEnabled(true);
    repaint();
}

bool CCompareDockWidget::Refresh() {
    if (!isVisible()) return false;
    Redraw();
    return true;
}

// A docked window is fixed at 282 by 282. Floating lifts the maximum that setFixedSize imposed, as
// the window could not be enlarged otherwise.
void CCompareDockWidget::ApplyDefaultSize(bool adjust) {
    if (isFloating()) {
        setMinimumSize(282, 282);
        setMaximumSize(16777215, 16777215);
        if (adjust) adjustSize();
    } else {
        setFixedSize(282, 282);
    }
}

void CCompareDockWidget::OnUpdate() { Redraw(); }

void CCompareDockWidget::OnOrientationChanged(int id) {
    if (id >= 0 && id <= 3) {
        m_pCompareLabel->Split()->m_iOrientation = id + 1;
        // A position chosen along one direction has no meaning along another, so the line starts
        // again in the middle.
        m_pCompareLabel->Split()->m_Position.Set(0.5f);
    }
    Redraw();
}

void CCompareDockWidget::OnFlipSide(bool on) {
    m_bFlip = on;
    setIcons();
    Redraw();
}

void CCompareDockWidget::OnGreyEnable(bool on) {
    m_bGrey = on;
    Redraw();
}

void CCompareDockWidget::OnLuminanceEnable(bool on) {
    m_bLuminance = on;
    Redraw();
}

void CCompareDockWidget::OnLuminanceMode() {
    // The overlay has three rules (0..2); the renderer knows no fourth.
    m_iLuminanceMode = (m_iLuminanceMode + 1) % 3;
    setIcons();
    Redraw();
}

void CCompareDockWidget::closeEvent(QCloseEvent* event) {
    emit SigClosed();
    QDockWidget::closeEvent(event);
}

void CCompareDockWidget::showEvent(QShowEvent* event) {
    ApplyDefaultSize(false);
    // Refresh skips a hidden dock, so changes made meanwhile are picked up here.
    Redraw();
    QDockWidget::showEvent(event);
}

void CCompareDockWidget::resizeEvent(QResizeEvent* event) {
    // The pixmaps are rendered for one exact label size, so a resize needs new ones rather than a
    // repaint.
    Redraw();
    QDockWidget::resizeEvent(event);
}
