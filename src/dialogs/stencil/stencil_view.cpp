/*
 * Turns mouse and wheel input on a zoomed image into edits of the stencil list, and draws the
 * image with the stencils over it. UpdateView works out the rectangle the image takes in the
 * widget; pointer conversion, hit tests, the edit check and painting all read it, so it has to run
 * again after a change of zoom, centre, widget size or image. The mouse handlers store the
 * pointer, flag the handles under it, then grab or move one, and report by signal instead of
 * repainting. The small radar label frames the visible part and sends new zoom centres and wheel
 * steps out as signals.
 */
#include "dialogs/stencil/stencil_view.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "dialogs/stencil/stencil_painter.h"
#include "gui/helper.h"

namespace {
// Stencils can be edited once the smallest one would be at least this many widget pixels in
// radius.
constexpr float kEditRadiusPx = 6.0f;
// Length in pixels that the image's shorter drawn side needs for that; EditThreshold divides it by
// the side at zoom 1.
constexpr float kEditZoom = 666.6667f;  // 6 px / smallest radius 0.009
}  // namespace

// Mouse tracking delivers moves without a pressed button, which the hover marks and the circle of
// a new stencil depend on. The list's change callback captures this view; the list is a member, so
// it does not outlive the view.
CStencilLabel::CStencilLabel(CStencilPainter* owner) : GUI::CBaseLabel(owner), m_pOwner(owner) {
    SetBorder(3.0f);
    setMouseTracking(true);
    m_List.m_OnChanged = [this] { emit SigCreatePixmap(); };
    ResetView();
}

// Leaves the stencil list alone and empties the rectangles. Until the next UpdateView, ToImage
// therefore returns (-1, -1), Editable is false and nothing is drawn but background and border.
void CStencilLabel::ResetView() {
    m_bPanning = false;
    m_ZoomCenter = QPointF(0.5, 0.5);
    m_bPointerInside = false;
    m_FitRatio = QPointF(1.0, 1.0);
    m_fZoom = 1.0f;
    m_Pointer = m_PanStart = m_Cursor = QPointF();
    m_rcSource = m_rcTarget = QRectF();
    m_Fitted = QSizeF();
}

void CStencilLabel::UpdateView() {
    // Cleared before the checks, so that an early return leaves empty rectangles, which the other
    // methods take as no image on display.
    m_rcSource = m_rcTarget = QRectF();
    m_Fitted = QSizeF();
    const QRectF inner = InnerRectF();
    const int W = m_pOwner->ImageWidth(), H = m_pOwner->ImageHeight();
    m_List.SetImage(m_pOwner->ImageData(), W, H);
    if (inner.width() <= 0 || inner.height() <= 0 || !m_pOwner->ImageData() || W <= 0 || H <= 0 || m_fZoom <= 0)
        return;
    m_rcSource = QRectF(0, 0, W, H);
    m_Fitted = Helper::FitToAspectF(inner.size(), QSizeF(W, H));
    if (m_Fitted.width() <= 0 || m_Fitted.height() <= 0) return;
    // Kept for panning, which needs the drawn size and gets it as inner size times zoom divided by
    // this ratio.
    m_FitRatio = QPointF(inner.width() / m_Fitted.width(), inner.height() / m_Fitted.height());
    const QSizeF D = m_Fitted * double(m_fZoom);
    // Places one axis: S is the view length, Dd the drawn length, and the result is the image's
    // offset in the view. An image larger than the view has its centre limited so that no gap
    // opens at an edge: with S 800 and Dd 1600 the centre stays in 0.25 to 0.75, so 0.9 becomes
    // 0.75 and the offset 400 - 1200 = -800, which puts the far edge exactly at 800. A smaller
    // image is centred.
    auto axis = [](double S, double Dd, double& centre) {
        const double F = S - Dd;
        if (F < 0) {
            const double lo = std::clamp((S / 2) / Dd, 0.0, 1.0), hi = std::clamp(1.0 - (S / 2) / Dd, 0.0, 1.0);
            centre = std::clamp(centre, std::min(lo, hi), std::max(lo, hi));
        } else {
            centre = 0.5;
        }
        const double off = S / 2 - Dd * centre;
        return std::clamp(off, std::min(F - S / 2, S / 2), std::max(F - S / 2, S / 2));
    };
    double cx = m_ZoomCenter.x(), cy = m_ZoomCenter.y();
    const double ox = axis(inner.width(), D.width(), cx), oy = axis(inner.height(), D.height(), cy);
    // The limited centre is stored back; otherwise dragging past an edge would pile up and have to
    // be undone before the image moved again.
    m_ZoomCenter = QPointF(cx, cy);
    m_rcTarget = QRectF(inner.x() + ox, inner.y() + oy, D.width(), D.height());
}

// Ten times the larger ratio of image to view, so 4000 image pixels across a 1000 pixel view allow
// zoom 40. The result is at least 1, which std::clamp in SetZoom and InitialZoom needs for its
// upper bound.
float CStencilLabel::MaxZoom() const {
    const QRectF inner = InnerRectF();
    const int W = m_pOwner->ImageWidth(), H = m_pOwner->ImageHeight();
    if (!m_pOwner->ImageData() || W <= 0 || H <= 0 || inner.width() <= 0 || inner.height() <= 0) return 1.0f;
    return std::max({10.0f * float(W) / float(inner.width()), 10.0f * float(H) / float(inner.height()), 1.0f});
}

// Zoom at which the shorter drawn side reaches kEditZoom: a fitted side of 500 pixels gives 1.33,
// one of 800 gives 1 because the image is editable without zooming. Reads the fitted size, so
// UpdateView must have run.
float CStencilLabel::EditThreshold() const {
    if (m_Fitted.isEmpty()) return 1.0f;
    const float z = kEditZoom / float(std::min(m_Fitted.width(), m_Fitted.height()));
    return z > 1.0f ? z : 1.0f;
}

// Starts 10 percent above the edit threshold, so that rounding does not leave the view just short
// of editable. The limit of MaxZoom still wins.
float CStencilLabel::InitialZoom() const {
    const float ze = EditThreshold();
    return std::clamp(ze > 1.0f ? ze * 1.1f : 1.0f, 1.0f, MaxZoom());
}

// Judges by the rectangle of the last UpdateView, not by m_fZoom. With a smallest radius of 0.009,
// a shorter side of 700 pixels gives 6.3 and passes, while 600 gives 5.4 and fails.
bool CStencilLabel::Editable() const {
    if (m_rcTarget.isEmpty()) return false;
    return float(std::min(m_rcTarget.width(), m_rcTarget.height())) * MP_STENCIL_MIN_RADIUS >= kEditRadiusPx;
}

void CStencilLabel::SetZoom(float zoom) {
    // std::clamp would let a NaN through, and it would then spread into every rectangle.
    if (!std::isfinite(zoom)) zoom = 1.0f;
    m_fZoom = std::clamp(zoom, 1.0f, MaxZoom());
}

// The slider runs logarithmically, zoom = 1.1^(s * L), so equal slider steps multiply the zoom by
// equal factors. With a maximum of 40, position 0 gives 1, 0.5 gives about 6.3 and 1 gives 40.
void CStencilLabel::SetZoomFromSlider(float s) {
    const float L = Helper::LogBase(1.1f, MaxZoom());
    SetZoom(std::pow(1.1f, std::clamp(s * L, 0.0f, std::max(L, 0.0f))));
}

float CStencilLabel::SliderPositionOfZoom() const {
    const float L = Helper::LogBase(1.1f, MaxZoom());
    // When the maximum zoom is 1 there is no range to divide by, and the slider rests at 0.
    if (L <= 0.0f) return 0.0f;
    return std::clamp(Helper::LogBase(1.1f, m_fZoom) / L, 0.0f, 1.0f);
}

// Part of the image inside the view, in relative image coordinates; the radar draws its frame from
// it.
QRectF CStencilLabel::VisibleRect() const {
    if (m_rcTarget.isEmpty()) return QRectF();
    const QRectF inner = InnerRectF();
    auto axis = [](double innerStart, double S, double targetStart, double D, double& start, double& size) {
        // An image that starts inside the view is centred, so the gap d counts on both sides: S
        // 800, D 600 and d 100 give size (800 - 200) / 600 = 1. One that starts before the view is
        // cut: S 800, D 1600 and d -400 give start 0.25 and size 0.5.
        const double d = targetStart - innerStart;
        if (d >= 0) {
            start = 0;
            size = (S - 2 * d) / D;
        } else {
            start = -d / D;
            size = S / D;
        }
    };
    double x, w, y, h;
    axis(inner.x(), inner.width(), m_rcTarget.x(), m_rcTarget.width(), x, w);
    axis(inner.y(), inner.height(), m_rcTarget.y(), m_rcTarget.height(), y, h);
    return QRectF(x, y, w, h);
}

QPointF CStencilLabel::ToWidget(const QPointF& rel) const {
    if (m_rcTarget.isEmpty()) return QPointF();
    return QPointF(float(rel.x() * m_rcTarget.width() + m_rcTarget.x()),
                   float(rel.y() * m_rcTarget.height() + m_rcTarget.y()));
}

// Radii are relative to the shorter image side, so a stencil stays round whatever the aspect
// ratio.
float CStencilLabel::RadiusToWidget(float radius) const {
    if (m_rcTarget.isEmpty()) return 0.0f;
    return radius * float(std::min(m_rcTarget.width(), m_rcTarget.height()));
}

// Limits the point to the widget first, so a drag that leaves it goes on at the nearest edge. The
// result can still lie outside 0 to 1 where the image does not fill the widget; CursorInImage
// tests for that.
QPointF CStencilLabel::ToImage(const QPointF& widget) const {
    if (m_rcTarget.isEmpty()) return QPointF(-1, -1);
    const QRect c = contentsRect();
    const double px = std::clamp(widget.x(), double(c.left()), double(c.right()));
    const double py = std::clamp(widget.y(), double(c.top()), double(c.bottom()));
    return QPointF((px - m_rcTarget.x()) / m_rcTarget.width(), (py - m_rcTarget.y()) / m_rcTarget.height());
}

bool CStencilLabel::CursorInImage() const {
    return m_Cursor.x() >= 0 && m_Cursor.x() < 1 && m_Cursor.y() >= 0 && m_Cursor.y() < 1;
}

// Converts with the current target rectangle, so call it after UpdateView when both are due.
void CStencilLabel::StorePointer(const QPointF& pos) {
    m_Pointer = pos;
    m_Cursor = ToImage(pos);
}

// ---- hover and press ----

void CStencilLabel::UpdateHandle(CStencilHandle& h, bool left) {
    CStencil& s = *h.m_pOwner;
    // A source handle reacts only while sources are shown or its stencil is selected; otherwise
    // the hover flag stays as UpdateHover cleared it. The distance is compared in widget pixels,
    // since relative units differ between the axes.
    if ((CursorInImage() && h.m_iKind == CStencilHandle::eDestination) || m_pOwner->ShowSources() || s.HasSelected()) {
        const QPointF d = ToWidget(h.Point()) - m_Pointer;
        h.m_bHovered = std::sqrt(d.x() * d.x() + d.y() * d.y()) <= RadiusToWidget(s.m_Params.fRadius);
    }
    if (h.m_bSelected && left) {
        // Subtracting the grab offset keeps the handle from jumping to the pointer: grabbed at
        // 0.52 with its centre at 0.50, it stands at 0.58 when the pointer reaches 0.60.
        h.SetPoint(m_Cursor - h.m_GrabOffset);
        // A source placed by hand turns the stencil's best match off.
        if (h.m_iKind == CStencilHandle::eSource) s.m_Params.bFindBestMatch = false;
    }
}

// Recomputes the hover flags from nothing and, with left set, moves the selected handle along.
void CStencilLabel::UpdateHover(const QPointF& pointer, bool left) {
    StorePointer(pointer);
    for (int i = 0; i < CStencilList::kPositions; ++i)
        if (m_List.At(i).m_bUsed) m_List.At(i).m_aHandles[0].m_bHovered = m_List.At(i).m_aHandles[1].m_bHovered = false;
    // The selected stencil is tested first, so it keeps the hover while it is dragged across
    // others.
    const int sel = m_List.Selected();
    if (sel >= 0)
        for (CStencilHandle& h : m_List.At(sel).m_aHandles) UpdateHandle(h, left);
    // Goes from the highest position down and stops at the first stencil hit, so overlapping
    // stencils do not light up together.
    for (int i = CStencilList::kPositions - 1; i >= 0; --i) {
        if (m_List.Hovered() >= 0) break;
        if (!m_List.At(i).m_bUsed) continue;
        for (CStencilHandle& h : m_List.At(i).m_aHandles) UpdateHandle(h, left);
    }
}

// Grabs a handle that UpdateHover has already flagged. The caller must have cleared the selection,
// because the loop stops as soon as anything is selected; that also lets just one handle win where
// source and destination overlap.
void CStencilLabel::PressStencil(int index, bool left) {
    if (index < 0) return;
    for (CStencilHandle& h : m_List.At(index).m_aHandles) {
        if (m_List.Selected() >= 0) break;
        if (h.m_bHovered && left) {
            h.m_bSelected = true;
            h.m_GrabOffset = m_Cursor - h.Point();
        } else if (!h.m_bHovered) {
            h.m_bSelected = false;
            h.m_GrabOffset = QPointF();
        }
    }
}

void CStencilLabel::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    StorePointer(pos);
    const bool left = event->button() == Qt::LeftButton;
    m_List.ClearSelection();
    if (CursorInImage()) {
        if (m_pOwner->NewStencilMode()) {
            // One click ends the mode, whichever button it was and whether or not a stencil could
            // be added.
            emit SigSetNewStencil(false);
            if (Editable() && left) {
                const int n = m_List.AddStencilAt(m_Cursor, m_pOwner->Template());
                // The new stencil stands selected wherever the size
                // ordering put it.
                if (n >= 0 && n < CStencilList::kPositions) {
                    // PressStencil takes only handles flagged as hovered, so the flags must first
                    // be brought up to date for the new stencil. With its handle grabbed, the same
                    // press can go on as a drag.
                    UpdateHover(pos, true);
                    PressStencil(n, true);
                }
            }
        } else if (m_List.Hovered() >= 0) {
            if (Editable()) PressStencil(m_List.Hovered(), left);
        } else if (left) {
            m_PanStart = pos;
            m_bPanning = true;
        }
    }
    emit SigUpdate();
    QLabel::mousePressEvent(event);
}

void CStencilLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    StorePointer(pos);
    if (m_bPanning) {
        if (m_fZoom > 0) {
            const QPointF delta = pos - m_PanStart;
            // Works out to delta divided by the drawn image size: 160 pixels on an image drawn
            // 1600 wide shift the centre by 0.1. The centre may leave its range here; UpdateView
            // pulls it back.
            m_ZoomCenter.rx() -= delta.x() * m_FitRatio.x() / m_fZoom / std::max(1.0, InnerRectF().width());
            m_ZoomCenter.ry() -= delta.y() * m_FitRatio.y() / m_fZoom / std::max(1.0, InnerRectF().height());
            // Moves the start along, so that each event adds just its own distance.
            m_PanStart = pos;
        }
    } else if (Editable()) {
        UpdateHover(pos, (event->buttons() & Qt::LeftButton) != 0);
    }
    emit SigUpdate();
    QLabel::mouseMoveEvent(event);
}

void CStencilLabel::mouseReleaseEvent(QMouseEvent* event) {
    StorePointer(event->position());
    // Matching waits for the release instead of running at each move of a drag. A pan changes no
    // stencil, so it asks for no new preview.
    if (!m_bPanning) {
        const int s = m_List.Selected();
        if (s >= 0 && m_List.At(s).m_bUsed) {
            m_List.FindBestMatch(s);
            m_List.RematchOverlapping(s);
        }
        emit SigCreatePixmap();
    }
    m_bPanning = false;
    m_PanStart = QPointF();
    emit SigUpdate();
    QLabel::mouseReleaseEvent(event);
}

// Qt sends press and release before the double click, so in an editable view the first click has
// already selected the stencil when the toggle signal goes out. Off a stencil, or below the edit
// zoom, the zoom returns to 1.
void CStencilLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    StorePointer(event->position());
    const int h = m_List.Hovered();
    if (Editable() && h >= 0) {
        if (m_List.At(h).Source().m_bHovered) emit SigToggleBestMatch();
    } else {
        m_fZoom = 1.0f;
        emit SigUpdate();
    }
    QLabel::mouseDoubleClickEvent(event);
}

void CStencilLabel::wheelEvent(QWheelEvent* event) {
    OnWheel(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

// Only the sign of delta counts; the two factors are reciprocal, so a step out undoes a step in
// unless a limit cut it. The zoom keeps m_ZoomCenter, not the image point under the pointer.
void CStencilLabel::OnWheel(int delta, const QPoint& position) {
    const QRectF inner = InnerRectF();
    if (inner.width() > 0 && inner.height() > 0 && !m_rcTarget.isEmpty() && m_pOwner->ImageWidth() > 0) {
        SetZoom(m_fZoom * (delta < 0 ? 0.9090909f : 1.1f));
        // The rectangle must follow the new zoom before the pointer is converted and Editable is
        // asked.
        UpdateView();
    }
    StorePointer(position);
    if (Editable()) {
        emit SigUpdate();
    } else {
        // Below the edit zoom a click could not place a stencil, so the mode is switched off.
        emit SigSetNewStencil(false);
        emit SigUpdate();
    }
}

void CStencilLabel::OnZoomIn() { OnWheel(1, mapFromGlobal(QCursor::pos())); }
void CStencilLabel::OnZoomOut() { OnWheel(-1, mapFromGlobal(QCursor::pos())); }

// Takes points outside 0 to 1 too; UpdateView limits them.
void CStencilLabel::OnSetZoomCenter(const QPointF& p) {
    m_ZoomCenter = p;
    emit SigUpdate();
}

void CStencilLabel::enterEvent(QEnterEvent* event) {
    m_bPointerInside = true;
    emit SigUpdate();
    QLabel::enterEvent(event);
}

void CStencilLabel::leaveEvent(QEvent* event) {
    m_bPointerInside = false;
    emit SigUpdate();
    QLabel::leaveEvent(event);
}

// ---- drawing ----

void CStencilLabel::DrawStencil(QPainter& p, int index) const {
    const CStencil& s = m_List.At(index);
    const bool editable = Editable();
    QColor colour(0xA0, 0xA0, 0xA0);
    if (editable) {
        if (s.HasSelected()) colour = QColor(0xFF, 0xFF, 0xFF);
        else if (s.HasHovered()) colour = QColor(0xE0, 0xE0, 0x64);
    }
    p.setPen(QPen(colour, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    const QPointF dst = ToWidget(QPointF(s.m_Params.dDstX, s.m_Params.dDstY));
    const QPointF src = ToWidget(QPointF(s.m_Params.dSrcX, s.m_Params.dSrcY));
    const float r = RadiusToWidget(s.m_Params.fRadius);
    // At least 1, so that a tiny radius still gives a circle.
    const int ri = std::max(1, int(r));
    auto drawDestination = [&] {
        if (editable) Helper::DrawShadowedCircle(&p, dst.toPoint(), ri, 2);
        else Helper::DrawShadowedCross(&p, dst, 6.0f, 2);
    };
    // With sources hidden, an idle stencil shows its destination alone.
    if (!m_pOwner->ShowSources() && !s.HasHovered() && !s.HasSelected()) {
        drawDestination();
        return;
    }
    QPointF a = src, b = dst;
    if (editable) {
        const QPointF d = dst - src;
        const double len = std::sqrt(d.x() * d.x() + d.y() * d.y());
        if (len > 0) {
            const QPointF u = d / len;
            // Cuts the line back to the two circles: with r 20 and a distance of 100 it runs from
            // 20 to 80. The min and max keep both ends between the centres when the circles
            // overlap.
            a = src + u * std::min<double>(r, len);
            b = src + u * std::max<double>(len - r, 0.0);
        }
    }
    Helper::DrawShadowedLine(&p, QLineF(a, b).toLine(), 2);
    if (editable) {
        // Eight arcs of 22 degrees, one every 45 and centred on multiples of 45, give the source a
        // dashed circle that differs from the destination's full one.
        for (int k = 0; k < 8; ++k) Helper::DrawShadowedArc(&p, src.toPoint(), ri, -11 + 45 * k, 22, 2);
        // Four diagonal spokes mark a source without best match. Dividing r by the root of 2 puts
        // their outer ends on the circle; they run halfway to the centre.
        if (!s.m_Params.bFindBestMatch) {
            const double dirs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            for (const auto& d : dirs) {
                const double k = r / std::sqrt(2.0);
                const QPointF from = src + QPointF(d[0] * k, d[1] * k);
                Helper::DrawShadowedLine(&p, QLineF(from, (from + src) / 2).toLine(), 2);
            }
        }
    } else {
        Helper::DrawShadowedCross(&p, src, 6.0f, 2);
    }
    drawDestination();
}

void CStencilLabel::paintEvent(QPaintEvent*) {
    const QPixmap pm = m_pOwner->CreatePixmap(0);
    const QRectF inner = InnerRectF();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(contentsRect(), BackgroundColor());
    DrawBorder(&p);
    if (pm.isNull() || inner.isEmpty() || m_rcTarget.isEmpty() || m_rcSource.isEmpty()) return;
    p.setClipRect(inner);
    // Smoothing stops at zoom 2, so that enlarged image pixels keep hard edges.
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_fZoom < 2.0f);
    p.drawPixmap(m_rcTarget, pm, m_rcSource);
    // With the pointer outside the dialog the image is shown without marks.
    if (!m_pOwner->PointerInDialog()) return;
    // Antialiased edges must blend with the image, which the Source mode used so far would
    // overwrite.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipRect(inner.intersected(m_rcTarget));
    p.setRenderHint(QPainter::Antialiasing, true);
    // Idle stencils are drawn first, then hovered, then selected ones, so the one being worked on
    // ends on top. Each stencil falls into exactly one pass.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < CStencilList::kPositions; ++i) {
            const CStencil& s = m_List.At(i);
            if (!s.m_bUsed) continue;
            const int kind = s.HasSelected() ? 2 : s.HasHovered() ? 1 : 0;
            if (kind == pass) DrawStencil(p, i);
        }
    if (m_pOwner->NewStencilMode() && m_bPointerInside && CursorInImage()) {
        p.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        p.setBrush(Qt::NoBrush);
        Helper::DrawShadowedCircle(&p, m_Pointer.toPoint(), std::max(1, int(RadiusToWidget(m_pOwner->Template().fRadius))), 2);
    }
}

// ---- radar ----

CStencilPainterRadarLabel::CStencilPainterRadarLabel(CStencilPainter* owner)
    : GUI::CBaseLabel(owner), m_pOwner(owner) {
    setMouseTracking(true);
}

void CStencilPainterRadarLabel::UpdateLayout() {
    m_rcSource = m_rcTarget = QRectF();
    const int W = m_pOwner->ImageWidth(), H = m_pOwner->ImageHeight();
    const QRectF c = QRectF(contentsRect());
    if (!m_pOwner->ImageData() || W <= 0 || H <= 0 || c.isEmpty()) return;
    m_rcSource = QRectF(0, 0, W, H);
    // Leaves 3 pixels free on each side, then centres the fitted image.
    const QSizeF fit = Helper::FitToAspectF(c.adjusted(3, 3, -3, -3).size(), QSizeF(W, H));
    m_rcTarget = QRectF(QPointF(c.center().x() - fit.width() / 2, c.center().y() - fit.height() / 2), fit);
}

// Limits the point to the label, so a drag beyond it keeps moving the view along the edge. Without
// an image it gives (-1, -1).
QPointF CStencilPainterRadarLabel::Relative(const QPoint& pt) const {
    if (m_rcTarget.isEmpty()) return QPointF(-1, -1);
    const QRect c = contentsRect();
    const double px = std::clamp(pt.x(), c.left(), c.right()), py = std::clamp(pt.y(), c.top(), c.bottom());
    return QPointF((px - m_rcTarget.x()) / m_rcTarget.width(), (py - m_rcTarget.y()) / m_rcTarget.height());
}

void CStencilPainterRadarLabel::mousePressEvent(QMouseEvent* event) {
    m_bDragging = true;
    emit SigSetZoomCenter(Relative(event->position().toPoint()));
    QLabel::mousePressEvent(event);
}

void CStencilPainterRadarLabel::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging) emit SigSetZoomCenter(Relative(event->position().toPoint()));
    QLabel::mouseMoveEvent(event);
}

void CStencilPainterRadarLabel::mouseReleaseEvent(QMouseEvent* event) {
    m_bDragging = false;
    QLabel::mouseReleaseEvent(event);
}

void CStencilPainterRadarLabel::wheelEvent(QWheelEvent* event) {
    emit SigWheel(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

void CStencilPainterRadarLabel::paintEvent(QPaintEvent*) {
    const QPixmap pm = m_pOwner->CreatePixmap(1);
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(contentsRect(), BackgroundColor());
    if (pm.isNull() || m_rcTarget.isEmpty() || m_rcSource.isEmpty()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawPixmap(m_rcTarget, pm, m_rcSource);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    const QRectF v = m_pOwner->View()->VisibleRect();
    if (v.isEmpty()) return;
    // One pixel less, because the outline drawn by drawRect is a pixel wider than its rectangle.
    const QRectF r(m_rcTarget.x() + v.x() * m_rcTarget.width(), m_rcTarget.y() + v.y() * m_rcTarget.height(),
                   v.width() * m_rcTarget.width() - 1, v.height() * m_rcTarget.height() - 1);
    // At high zoom the frame gets too small to see: on a radar image 200 wide, a visible part of
    // 0.02 gives 3 pixels, and a cross marks its centre instead.
    if (r.width() >= 5 && r.height() >= 5) p.drawRect(r);
    else Helper::DrawCross(&p, r.center(), 6.0f);
}
