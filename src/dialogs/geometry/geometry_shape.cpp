/*
 * Turns one mask shape from a picker row into a box in image pixels, and mouse actions on that box
 * back into row values. A slot stores fractions of the image; Center, HalfExtents and BoundingBox
 * work out pixels from them and the label's image rectangle, and SetCenter and SetHalfExtents
 * convert back. The slot's state runs from idle through hover and selected to moving or resizing,
 * and decides which mouse events count and what is drawn. Handle positions are stored, so
 * PlaceHandles has to run after the shape or the image rectangle changes, before hit tests or
 * painting use them.
 */
#include "dialogs/geometry/geometry_shape.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/geometry.h"
#include "dialogs/geometry/geometry_label.h"
#include "gui/helper.h"
#include "preview/position_picker.h"

// ---- shape record ----

void SGeometryShape::Reset() {
    iType = eGEOMETRY_UNUSED;
    for (Helper::SClampedValue* v :
         {&fHalfWidth, &fHalfHeight, &fSharpness, &fExponent, &fIntensity, &fCenterX, &fCenterY})
        v->Reset();
}

// Any type other than positive or negative is written as 0, so a row gets no type value besides 0,
// 1 and 2.
void SGeometryShape::ToRow(float* e) const {
    e[0] = iType == eGEOMETRY_POSITIVE ? 1.0f : iType == eGEOMETRY_NEGATIVE ? 2.0f : 0.0f;
    e[1] = fHalfWidth.value;
    e[2] = fHalfHeight.value;
    e[3] = fSharpness.value;
    e[4] = fExponent.value;
    e[5] = fIntensity.value;
    e[6] = fCenterX.value;
    e[7] = fCenterY.value;
}

void SGeometryShape::FromRow(const float* e) {
    Reset();
    iType = MP_GeometryShapeType(e[0]);
    // The order must match ToRow: entry i takes float i + 1, because float 0 is the type.
    Helper::SClampedValue* v[7] = {&fHalfWidth, &fHalfHeight, &fSharpness, &fExponent,
                                   &fIntensity, &fCenterX,    &fCenterY};
    // A value that is no number becomes 0 rather than poisoning the view.
    for (int i = 0; i < 7; ++i) v[i]->Set(std::isfinite(e[i + 1]) ? e[i + 1] : 0.0f);
}

// ---- handles ----

namespace {

// The four corners, then the four single sides: 3 is left and top, 6 top and right, 12 right and
// bottom, 9 bottom and left.
constexpr int kHandleMasks[8] = {3, 6, 12, 9, 1, 2, 4, 8};
bool hasLeft(int m) { return (m & 1) != 0; }
bool hasTop(int m) { return (m & 2) != 0; }
bool hasRight(int m) { return (m & 4) != 0; }
bool hasBottom(int m) { return (m & 8) != 0; }

// The fraction is cut off, so a point 10.9 pixels away counts as 10 and still passes a radius of
// 10.
int distance(const QPoint& a, const QPoint& b) {
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return int(std::sqrt(dx * dx + dy * dy));
}

bool inRect(const Helper::CClampedRect& r, const QPoint& p) {
    return p.x() >= r.Left() && p.x() <= r.Right() && p.y() >= r.Top() && p.y() <= r.Bottom();
}

}  // namespace

void CGeometryHandle::Reset() {
    m_bVisible = m_bHovered = m_bDragging = false;
    m_ptPos = QPoint();
    m_ptGrab = QPoint();
}

// Puts the handle on its side or corner of the box and shows it if there is room. It is hidden
// first, so the early return for an empty box or image rectangle leaves it hidden.
void CGeometryHandle::Place() {
    m_bVisible = false;
    const QRect R = m_pOwner->BoundingBox();
    const Helper::CClampedRect& V = m_pOwner->m_pLabel->ImageRect();
    if (R.left() > R.right() || R.top() > R.bottom() || V.Left() > V.Right() || V.Top() > V.Bottom()) return;
    const QPoint C = m_pOwner->Center();
    bool okX = false, okY = false;
    int x = C.x(), y = C.y();
    if (hasLeft(m_iEdges)) {
        x = R.left();
        // An edge needs 10 pixels to the centre, or 22 where the box touches the image border.
        // With the image and the box both starting at 0 and the centre at 20 the handle is hidden;
        // with the box starting at 5 the distance is 15 and it shows.
        okX = C.x() - R.left() >= (R.left() == V.Left() ? 22 : 10);
    } else if (hasRight(m_iEdges)) {
        x = R.right();
        okX = R.right() - C.x() >= (R.right() == V.Right() ? 22 : 10);
    } else {
        // Handles in the middle of the top or bottom side need 43 pixels. The longer half counts,
        // because clipping at the image border can shorten the other one.
        okX = std::max(R.right() - C.x(), C.x() - R.left()) >= 43;
    }
    if (hasTop(m_iEdges)) {
        y = R.top();
        okY = C.y() - R.top() >= (R.top() == V.Top() ? 22 : 10);
    } else if (hasBottom(m_iEdges)) {
        y = R.bottom();
        okY = R.bottom() - C.y() >= (R.bottom() == V.Bottom() ? 22 : 10);
    } else {
        okY = std::max(R.bottom() - C.y(), C.y() - R.top()) >= 43;
    }
    m_ptPos = QPoint(x, y);
    m_bVisible = okX && okY;
}

// Finds the smallest gap to a visible neighbour in the same row or column, and for side handles
// also to the centre. HitTest derives its radius from this. If nothing is near, INT_MAX remains
// and the radius reaches its upper limit.
int CGeometryHandle::MinSpacing() const {
    int s = INT_MAX;
    const QPoint C = m_pOwner->Center();
    const bool sideX = hasLeft(m_iEdges) || hasRight(m_iEdges);
    const bool sideY = hasTop(m_iEdges) || hasBottom(m_iEdges);
    if (!sideY) s = std::min(s, std::abs(m_ptPos.x() - C.x()));
    if (!sideX) s = std::min(s, std::abs(m_ptPos.y() - C.y()));
    for (const CGeometryHandle& g : m_pOwner->m_aHandles) {
        if (&g == this || !g.m_bVisible) continue;
        // Mask 10 keeps the top and bottom bits, so equal results mean the same row and the x
        // distance counts. Mask 5 does the same for columns: 3, 1 and 9 all give 1, the left
        // column.
        if ((m_iEdges & 10) == (g.m_iEdges & 10)) s = std::min(s, std::abs(m_ptPos.x() - g.m_ptPos.x()));
        if ((m_iEdges & 5) == (g.m_iEdges & 5)) s = std::min(s, std::abs(m_ptPos.y() - g.m_ptPos.y()));
    }
    return s;
}

bool CGeometryHandle::HitTest(const QPoint& p) const {
    // Half the gap less one keeps neighbouring hit areas apart: a gap of 22 gives 10, a gap of 62
    // gives 30. Smaller gaps still get 10, larger ones stay at 30.
    const int radius = std::clamp(MinSpacing() / 2 - 1, 10, 30);
    return distance(p, m_ptPos) <= radius;
}

void CGeometryHandle::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons) {
    if (!m_bVisible || !m_pOwner->HasImageRect()) return;
    // Taking off the grab offset makes P the handle's own point instead of the pointer's. Outside
    // a drag the offset is zero.
    const QPoint P = pos - m_ptGrab;
    if (m_bDragging) {
        const QPoint C = m_pOwner->Center();
        const QPoint half = m_pOwner->HalfExtents();
        int hx = half.x(), hy = half.y();
        // The extent is measured from the centre, so the opposite side moves as well. With the
        // centre at 100 and P at 95 the distance of 5 is raised to the minimum of 11. A side
        // handle leaves the other extent as it was.
        if (hasLeft(m_iEdges)) hx = std::max(C.x() - P.x(), CGeometry::kMinHalfExtent);
        else if (hasRight(m_iEdges)) hx = std::max(P.x() - C.x(), CGeometry::kMinHalfExtent);
        if (hasTop(m_iEdges)) hy = std::max(C.y() - P.y(), CGeometry::kMinHalfExtent);
        else if (hasBottom(m_iEdges)) hy = std::max(P.y() - C.y(), CGeometry::kMinHalfExtent);
        m_pOwner->SetHalfExtents(hx, hy);
    } else if (buttons == Qt::NoButton) {
        // Hover changes only while no button is down. PressSelected relies on this flag to know
        // which handle was hit, so a move must come before the press.
        m_bHovered = inRect(m_pOwner->m_pLabel->OuterRect(), P) && HitTest(P);
    }
}

void CGeometryHandle::Paint(QPainter* painter) const {
    if (!m_bVisible) return;
    painter->setBrush(m_bHovered ? QColor(255, 255, 255) : QColor(160, 160, 160));
    painter->setPen(QPen(QColor(32, 32, 32), 1, Qt::SolidLine));
    QPoint pts[11];
    int n = 0;
    if (m_iEdges == 3 || m_iEdges == 6 || m_iEdges == 12 || m_iEdges == 9) {
        static const int xs[11] = {-1, 7, 9, 9, 7, 3, 3, 1, -1, -3, -3};
        static const int ys[11] = {-3, -3, -1, 1, 3, 3, 7, 9, 9, 7, -1};
        // The point list describes the top left corner, with arms running right and down into the
        // box. The signs mirror it for the others: at mask 12 both are -1 and the point (9, -1)
        // becomes (-9, 1).
        const int sx = (m_iEdges == 3 || m_iEdges == 9) ? 1 : -1;
        const int sy = (m_iEdges == 3 || m_iEdges == 6) ? 1 : -1;
        for (n = 0; n < 11; ++n) pts[n] = m_ptPos + QPoint(xs[n] * sx, ys[n] * sy);
    } else if (m_iEdges == 1 || m_iEdges == 4) {
        static const int xs[8] = {-3, -1, 1, 3, 3, 1, -1, -3};
        static const int ys[8] = {-7, -9, -9, -7, 7, 9, 9, 7};
        for (n = 0; n < 8; ++n) pts[n] = m_ptPos + QPoint(xs[n], ys[n]);
    } else {
        static const int xs[8] = {-9, -7, 7, 9, 9, 7, -7, -9};
        static const int ys[8] = {-1, -3, -3, -1, 1, 3, 3, 1};
        for (n = 0; n < 8; ++n) pts[n] = m_ptPos + QPoint(xs[n], ys[n]);
    }
    // n is still the vertex count from whichever loop ran, 11 for a corner and 8 for a side.
    painter->drawPolygon(pts, n);
}

// ---- slot ----

CGeometry::CGeometry(CGeometryLabel* label, int index) : m_iIndex(index), m_pLabel(label) {
    // Each handle keeps a plain pointer to this slot. A QObject can be neither copied nor moved,
    // so the pointer holds as long as the slot does. CGeometryHandle::Reset leaves owner and mask
    // alone, so this is needed once.
    for (int i = 0; i < 8; ++i) {
        m_aHandles[i].m_pOwner = this;
        m_aHandles[i].m_iEdges = kHandleMasks[i];
    }
    ResetAll();
}

void CGeometry::ResetAll() {
    m_eState = eIDLE;
    m_ptDragOffset = QPoint();
    m_Shape.Reset();
    for (CGeometryHandle& h : m_aHandles) h.Reset();
}

// The slot is cleared first, so a null picker leaves it unused. The array starts at zero, so a
// value the picker does not write reads as 0.
void CGeometry::LoadFromPicker(const HDRPositionPicker* picker) {
    ResetAll();
    if (!picker) return;
    float e[8] = {};
    picker->GetGeometryShape(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &e[6], &e[7], unsigned(m_iIndex));
    m_Shape.FromRow(e);
}

void CGeometry::StoreToPicker(HDRPositionPicker* picker) const {
    if (!picker) return;
    float e[8];
    // An unused slot is passed on too, with 0 as its type.
    m_Shape.ToRow(e);
    picker->SetGeometryShape(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], unsigned(m_iIndex));
}

// The new shape lies in the middle of the image with half extents of a quarter: in an image 400
// pixels wide it reaches from 100 to 300. It starts idle, not selected.
void CGeometry::InitNew(bool positive) {
    ResetAll();
    m_Shape.iType = positive ? eGEOMETRY_POSITIVE : eGEOMETRY_NEGATIVE;
    m_Shape.fHalfWidth.Set(0.25f);
    m_Shape.fHalfHeight.Set(0.25f);
    m_Shape.fSharpness.Set(0.5f);
    m_Shape.fExponent.Set(0.5f);
    m_Shape.fIntensity.Set(1.0f);
    m_Shape.fCenterX.Set(0.5f);
    m_Shape.fCenterY.Set(0.5f);
}

// Copies the shape alone; index, label and handle owners stay this slot's own. The other slot must
// be a different one, because ResetAll clears this shape before the copy.
void CGeometry::CopyFrom(const CGeometry& other) {
    ResetAll();
    m_Shape = other.m_Shape;
}

void CGeometry::WriteOverlay(float* row, bool all) const {
    // Slot 3 writes floats 24 to 31 of the row. Without the flag an idle slot leaves its floats
    // untouched, so the caller has to fill the row beforehand.
    if (all || (m_eState >= eHOVER && m_eState <= eRESIZING)) m_Shape.ToRow(row + 8 * m_iIndex);
}

void CGeometry::PlaceHandles() {
    if (!Used()) return;
    for (CGeometryHandle& h : m_aHandles) h.Place();
}

// ---- pixel mapping ----

bool CGeometry::HasImageRect() const {
    const Helper::CClampedRect& r = m_pLabel->ImageRect();
    // Requiring a span of one pixel both ways keeps SetCenter and SetHalfExtents from dividing by
    // zero, and gives the clamps in the mapping methods a valid range.
    return r.Right() - r.Left() >= 1 && r.Bottom() - r.Top() >= 1;
}

QPoint CGeometry::Center() const {
    const Helper::CClampedRect& r = m_pLabel->ImageRect();
    if (!HasImageRect()) return QPoint(r.Left(), r.Top());
    const int W = r.Right() - r.Left(), H = r.Bottom() - r.Top();
    // With the image from 100 to 500, a centre of 0.25 gives 100 + 100 = 200.
    return QPoint(std::clamp(r.Left() + Helper::Round(float(W) * m_Shape.fCenterX.value), r.Left(), r.Right()),
                  std::clamp(r.Top() + Helper::Round(float(H) * m_Shape.fCenterY.value), r.Top(), r.Bottom()));
}

QPoint CGeometry::HalfExtents() const {
    const Helper::CClampedRect& r = m_pLabel->ImageRect();
    if (!HasImageRect()) return QPoint();
    const int W = r.Right() - r.Left(), H = r.Bottom() - r.Top();
    // The limit is the full width, not half of it, so a shape centred at one border can still
    // reach the other.
    return QPoint(std::clamp(Helper::Round(float(W) * m_Shape.fHalfWidth.value), 0, W),
                  std::clamp(Helper::Round(float(H) * m_Shape.fHalfHeight.value), 0, H));
}

QRect CGeometry::BoundingBox() const {
    const Helper::CClampedRect& r = m_pLabel->ImageRect();
    // Left 0 and right -1 mark the empty box, which Place, InBody and DrawBounds test for.
    if (!HasImageRect()) return QRect(QPoint(0, 0), QPoint(-1, -1));
    const QPoint c = Center(), h = HalfExtents();
    // Each edge is clipped to the image, so the centre need not be the middle of the box: in an
    // image from 0 to 400, centre 50 and half extent 100 give a box from 0 to 150.
    return QRect(QPoint(std::clamp(c.x() - h.x(), r.Left(), r.Right()), std::clamp(c.y() - h.y(), r.Top(), r.Bottom())),
                 QPoint(std::clamp(c.x() + h.x(), r.Left(), r.Right()),
                        std::clamp(c.y() + h.y(), r.Top(), r.Bottom())));
}

void CGeometry::SetCenter(const QPoint& p) {
    if (!HasImageRect()) return;
    const Helper::CClampedRect& r = m_pLabel->ImageRect();
    // A point outside the image gives a fraction below 0 or above 1; the limiting is left to Set.
    m_Shape.fCenterX.Set(float(p.x() - r.Left()) / float(r.Right() - r.Left()));
    m_Shape.fCenterY.Set(float(p.y() - r.Top()) / float(r.Bottom() - r.Top()));
}

void CGeometry::SetHalfExtents(int hx, int hy) {
    if (!HasImageRect()) return;
    const Helper::CClampedRect& r = m_pLabel->ImageRect();
    m_Shape.fHalfWidth.Set(std::max(float(hx) / float(r.Right() - r.Left()), 0.0f));
    m_Shape.fHalfHeight.Set(std::max(float(hy) / float(r.Bottom() - r.Top()), 0.0f));
}

// ---- mouse ----

bool CGeometry::InBody(const QPoint& p) const {
    const QRect box = BoundingBox();
    if (box.left() <= box.right() && box.top() <= box.bottom() && p.x() >= box.left() && p.x() <= box.right() &&
        p.y() >= box.top() && p.y() <= box.bottom())
        return true;
    // A handle's hit area reaches past the edge of the box. Without this test a press on its outer
    // part would deselect the shape.
    for (const CGeometryHandle& h : m_aHandles)
        if (h.m_bVisible && h.m_bHovered) return true;
    return false;
}

// Starts a resize if a handle is hovered, otherwise a move. The body test is waived for the press
// that selects, since that press may be up to 30 pixels from the centre and so outside a small
// box.
void CGeometry::PressSelected(const QPoint& pos, bool waived) {
    if (!waived && !InBody(pos)) {
        m_eState = eIDLE;
        return;
    }
    bool dragging = false;
    for (CGeometryHandle& h : m_aHandles)
        if (h.m_bVisible && h.m_bHovered) {
            h.m_bDragging = true;
            h.m_ptGrab = pos - h.m_ptPos;
            dragging = true;
        }
    if (dragging) {
        m_eState = eRESIZING;
    } else {
        m_eState = eMOVING;
        // Keeps the centre from jumping to the pointer: pressed at x 110 with the centre at 100
        // the offset is 10, and moving to 130 puts the centre at 120.
        m_ptDragOffset = pos - Center();
    }
}

void CGeometry::OnMousePress(const QPoint& pos, Qt::MouseButton button) {
    if (!Used()) return;
    const bool left = button == Qt::LeftButton;
    if (m_eState == eHOVER && left) {
        // The other selection is dropped before this slot's state is set, so the state written
        // here is the one that remains. PressSelected then lets the same press begin a drag.
        m_pLabel->DeselectAll();
        m_eState = eSELECTED;
        emit SigSelectionChanged();
        PressSelected(pos, true);
    } else if (m_eState == eSELECTED && left) {
        PressSelected(pos, false);
    }
}

void CGeometry::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons) {
    if (!Used()) return;
    switch (m_eState) {
    case eSELECTED:
    case eRESIZING:
        for (CGeometryHandle& h : m_aHandles) h.OnMouseMove(pos, buttons);
        break;
    case eMOVING:
        SetCenter(pos - m_ptDragOffset);
        break;
    default:
        // Idle and hover change only with no button down, so dragging across a centre does not
        // light it up.
        if (buttons == Qt::NoButton) {
            if (!HasImageRect()) break;
            const bool near = inRect(m_pLabel->OuterRect(), pos) && distance(pos, Center()) <= kHoverRadius;
            m_eState = near ? eHOVER : eIDLE;
        }
        break;
    }
}

void CGeometry::OnMouseRelease(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    if (!Used()) return;
    const bool left = button == Qt::LeftButton;
    // Ends the drag on every visible handle before the state is changed and the move is replayed
    // below.
    if (left)
        for (CGeometryHandle& h : m_aHandles)
            if (h.m_bVisible) {
                h.m_bHovered = h.m_bDragging = false;
                h.m_ptGrab = QPoint();
            }
    bool back = false;
    if (m_eState == eMOVING && left) {
        m_ptDragOffset = QPoint();
        m_eState = eSELECTED;
        back = true;
    } else if (m_eState == eRESIZING && left) {
        m_eState = eSELECTED;
        back = true;
    }
    // Replaying the move at the release point refreshes the handle hover before the signal goes
    // out. The signal also follows a click that moved nothing.
    OnMouseMove(pos, buttons);
    if (back && m_eState == eSELECTED) emit SigUpdateGeometry();
}

void CGeometry::ClearHover() {
    for (CGeometryHandle& h : m_aHandles) h.m_bHovered = false;
}

// ---- drawing ----

QColor CGeometry::TypeColour(int type) {
    return type == eGEOMETRY_NEGATIVE ? QColor(255, 128, 128) : QColor(128, 255, 128);
}

void CGeometry::DrawBounds(QPainter* painter) const {
    if (m_eState == eIDLE) return;
    const QRect box = BoundingBox();
    if (box.left() > box.right() || box.top() > box.bottom()) return;
    painter->setBrush(Qt::NoBrush);
    // White in difference mode inverts what lies beneath, so the lines show on bright and dark
    // images alike. The mode stays set on the painter; DrawCenter sets its own.
    if (m_eState >= eSELECTED) painter->setCompositionMode(QPainter::CompositionMode_Difference);
    const QPoint tl = box.topLeft(), tr = box.topRight(), bl = box.bottomLeft(), br = box.bottomRight();
    auto line = [&](const QPoint& a, const QPoint& b, float length) {
        QPen pen(Qt::white, 1, Qt::CustomDashLine);
        const qreal l = std::max<qreal>(length, 1.0);
        // Dash lengths count in pen widths, here one pixel. A side of 640 gets dashes of 10 and
        // gaps of 20; short sides keep at least 1 for each.
        pen.setDashPattern({std::max<qreal>(l / 64.0, 1.0), std::max<qreal>(l / 32.0, 1.0)});
        painter->setPen(pen);
        painter->drawLine(a, b);
    };
    const float horizontal = float(tr.x() - tl.x()), vertical = float(bl.y() - tl.y());
    // The lines start from two opposite corners, so the dashes begin evenly at both.
    line(tl, tr, horizontal);
    line(br, bl, horizontal);
    line(tl, bl, vertical);
    line(br, tr, vertical);
}

void CGeometry::DrawCross(QPainter* painter) const {
    if (!HasImageRect() || m_eState == eIDLE) return;
    const QRect box = BoundingBox();
    const QPoint c = Center();
    painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    if (m_eState >= eSELECTED) painter->setCompositionMode(QPainter::CompositionMode_Difference);
    // The arms end at the clipped box, so they stay inside the image and can differ in length.
    painter->drawLine(c, QPoint(box.left(), c.y()));
    painter->drawLine(c, QPoint(box.right(), c.y()));
    painter->drawLine(c, QPoint(c.x(), box.top()));
    painter->drawLine(c, QPoint(c.x(), box.bottom()));
}

void CGeometry::DrawCenter(QPainter* painter, float phase) const {
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor type = TypeColour(m_Shape.iType);
    QColor fill = type, outline = Qt::black;
    // The phase matters only for an idle slot, whose colours pulse; in the other states the mark
    // keeps its full colour.
    if (m_eState == eIDLE) {
        fill = Helper::InterpolateColor(QColor(64, 64, 64), type, Helper::NormalizedPhase(phase, 2000.0f, 0.0f));
        outline = Helper::InterpolateColor(Qt::black, QColor(128, 128, 128),
                                           Helper::NormalizedPhase(phase, 2000.0f, 0.5f));
    }
    const QPoint c = Center();
    painter->setBrush(outline);
    // Drawn from large to small, so each disc leaves a ring of the one before: outline at 5, fill
    // at 4, a lighter core at 2.
    painter->drawEllipse(c, 5, 5);
    painter->setBrush(fill);
    painter->drawEllipse(c, 4, 4);
    painter->setBrush(fill.lighter(120));
    painter->drawEllipse(c, 2, 2);
}
