/*
 * Keeps a crop frame inside an image rectangle, both in label pixels with inclusive right and
 * bottom edges. SetFrame supplies the image and first frame, and it works again only after Reset.
 * Moving the pointer marks handles as hovered, a press turns hovered handles into dragged ones,
 * and further moves change the frame through SetFrameRect, which also repositions the handles.
 * GetRelativeCrop turns the frame into fractions of the image. Paint draws the frame, the guides
 * and the handles; the spiral guide is a recursion that can also list its steps without a painter.
 */
#include "dialogs/crop/crop_selection.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/mp_settings.h"
#include "dialogs/crop/aspect_ratio.h"

using Helper::ClampBetween;
using Helper::Round;

namespace {

bool containsValue(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Takes the colour as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
QColor rgbColour(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

// ---- handles ----

bool CCropHandle::IsCorner() const {
    return m_iEdges == (eEdgeLeft | eEdgeTop) || m_iEdges == (eEdgeRight | eEdgeTop) ||
           m_iEdges == (eEdgeRight | eEdgeBottom) || m_iEdges == (eEdgeLeft | eEdgeBottom);
}

// The move handle reacts to the whole frame, but only once the frame differs from its reference.
// The others react within a circle of radius 3 s, compared as squares to avoid a root: with s = 8,
// an offset of (15, 18) gives 549 <= 576 and hits. These areas may overlap, so several handles can
// be hovered at once.
bool CCropHandle::HitTest(const QPoint& pos) const {
    if (!m_bVisible) return false;
    if (IsMove()) return m_pSelection->IsUsed() && m_pSelection->HitFrame(pos);
    const float dx = float(pos.x() - m_ptPos.x()), dy = float(pos.y() - m_ptPos.y());
    const float r = float(3 * m_pSelection->HandleSize());
    return dx * dx + dy * dy <= r * r;
}

void CCropHandle::Clear() {
    m_bVisible = m_bHovered = m_bDragging = false;
    m_ptPos = QPoint(0, 0);
    m_ptGrab = QPoint(0, 0);
}

void CCropHandle::Paint(QPainter* p) const {
    if (!p || !m_bVisible || IsMove()) return;
    const int s = m_pSelection->HandleSize();
    QPoint pts[11];
    unsigned n = 0;
    if (IsCorner()) {
        // The outline below is written for the top left corner, with arms running right and down;
        // the signs mirror it for the other three. With s = 8 the first point (-6, -8) becomes (6,
        // -8) at the top right.
        const int sx = (m_iEdges & eEdgeLeft) ? 1 : -1;
        const int sy = (m_iEdges & eEdgeTop) ? 1 : -1;
        const int raw[11][2] = {{2 - s, -s},    {3 * s - 2, -s}, {3 * s, 2 - s}, {3 * s, s - 2},
                                {3 * s - 2, s}, {s, s},          {s, 3 * s - 2}, {s - 2, 3 * s},
                                {2 - s, 3 * s}, {-s, 3 * s - 2}, {-s, 2 - s}};
        for (const auto& r : raw) pts[n++] = m_ptPos + QPoint(r[0] * sx, r[1] * sy);
    } else if (m_iEdges == eEdgeTop || m_iEdges == eEdgeBottom) {
        const int raw[8][2] = {{-3 * s, 2 - s},    {2 - 3 * s, -s}, {3 * s - 2, -s}, {3 * s, 2 - s},
                               {3 * s, s - 2},     {3 * s - 2, s},  {2 - 3 * s, s},  {-3 * s, s - 2}};
        for (const auto& r : raw) pts[n++] = m_ptPos + QPoint(r[0], r[1]);
    } else {
        const int raw[8][2] = {{-s, 2 - 3 * s}, {2 - s, -3 * s}, {s - 2, -3 * s}, {s, 2 - 3 * s},
                               {s, 3 * s - 2},  {s - 2, 3 * s},  {2 - s, 3 * s},  {-s, 3 * s - 2}};
        for (const auto& r : raw) pts[n++] = m_ptPos + QPoint(r[0], r[1]);
    }
    p->save();
    p->setPen(QPen(m_bHovered ? QColor(64, 64, 64) : QColor(32, 32, 32), 1, Qt::SolidLine));
    p->setBrush(QBrush(m_bHovered ? QColor(255, 255, 255) : QColor(160, 160, 160), Qt::SolidPattern));
    Helper::DrawPolygon(p, pts, n);
    p->restore();
}

// ---- spiral helpers ----

void SplitRectX(const SSpiralRect& r, float t, SSpiralRect* a, SSpiralRect* b) {
    // Both parts share the column xs: 0 to 100 split at 0.62 gives 0 to 62 and 62 to 100.
    // DrawRectEdgesOnce relies on this to recognise the common edge.
    const int xs = ClampBetween(r.left + Round(float(std::max(r.right - r.left, 0)) * t), r.left, r.right);
    if (a) *a = {r.left, r.top, xs, r.bottom};
    if (b) *b = {xs, r.top, r.right, r.bottom};
}

void SplitRectY(const SSpiralRect& r, float t, SSpiralRect* a, SSpiralRect* b) {
    const int ys = ClampBetween(r.top + Round(float(std::max(r.bottom - r.top, 0)) * t), r.top, r.bottom);
    if (a) *a = {r.left, r.top, r.right, ys};
    if (b) *b = {r.left, ys, r.right, r.bottom};
}

void DrawSpiralArc(QPainter* p, const SSpiralRect& s, int q, QRect* boxOut, int* startOut) {
    const int w = s.right - s.left + 1, h = s.bottom - s.top + 1;
    static const int kStart[4] = {90, 0, 270, 180};
    const int ox = (q == 1 || q == 2) ? -w : 0;
    const int oy = (q == 2 || q == 3) ? -h : 0;
    const int qq = ClampBetween(q, 0, 3);
    // The box is about twice the square's size, so that a quarter of its ellipse fills the square.
    // For a square from 0 to 9 and q = 0 the box runs from 0 to 18 and its centre (9, 9) is the
    // square's lower right corner; the arc from 90 to 180 degrees is then the top left quarter. q
    // counts on clockwise: top right, bottom right, bottom left.
    const QRect box(QPoint(s.left + ox, s.top + oy), QPoint(s.left + ox + 2 * w - 2, s.top + oy + 2 * h - 2));
    if (boxOut) *boxOut = box;
    if (startOut) *startOut = kStart[qq];
    // The box and start angle are already reported here, which lets SpiralSteps collect them
    // without a painter.
    if (!p) return;
    p->save();
    p->setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    Helper::DrawShadowedArcInRect(p, box, kStart[qq], 90, 1);
    p->restore();
}

// ---- selection ----

CCropSelection::CCropSelection(int handleSize, const SCropData* data, const CAspectRatio* aspect)
    : m_iHandleSize(std::max(handleSize, 1)), m_pData(data), m_pAspect(aspect) {
    // This order must match the position array in UpdateHandles. It also sets the priority when
    // several handles are dragged, because OnMouseMove takes the first: corners before edges, and
    // the move handle last.
    const int edges[9] = {eEdgeLeft | eEdgeTop, eEdgeRight | eEdgeTop, eEdgeRight | eEdgeBottom,
                          eEdgeLeft | eEdgeBottom, eEdgeTop, eEdgeBottom, eEdgeLeft, eEdgeRight, eEdgeMove};
    for (int e : edges) m_Handles.emplace_back(this, e);
    Reset();
}

// Zero or a negative value means that no ratio is locked; callers test for a <= 0 before dividing
// by it.
float CCropSelection::Aspect() const { return m_pData ? m_pData->fAspect : -1.0f; }

// Doubles as the test for whether SetFrame has run since the last Reset; input and painting depend
// on it.
bool CCropSelection::IsImageValid() const {
    return m_rcImage.Right() > m_rcImage.Left() && m_rcImage.Bottom() > m_rcImage.Top();
}

// Drops the image rectangle as well as the frame, so the selection is inert until the next
// SetFrame. Orientation -1 means undecided, which lets the next spiral choose without regard to
// the previous one.
void CCropSelection::Reset() {
    m_fMinAspect = m_fMaxAspect = 1.0f;
    m_iSpiralOrientation = -1;
    m_rcImage.Set(0, 0, 0, 0);
    m_rcInitial.Set(0, 0, 0, 0);
    m_rcFrame.Set(0, 0, 0, 0);
    m_DrawnX.clear();
    m_DrawnY.clear();
    for (CCropHandle& h : m_Handles) h.Clear();
}

Helper::CClampedRect CCropSelection::MaxFrameForAspect(const Helper::CClampedRect& image) const {
    Helper::CClampedRect f = image;
    const float a = Aspect();
    if (a <= 0.0f) return f;
    const float wi = float(std::max(image.Right() - image.Left(), 0));
    const float hi = float(std::max(image.Bottom() - image.Top(), 0));
    float fw, fh;
    // The side that limits the frame is filled and the other is centred. For an image of 300 x
    // 200, ratio 1 gives 200 x 200 with 50 free on the left and right; ratio 2 gives 300 x 150
    // with 25 above and below. The test of hi avoids a division by zero.
    if (hi > 0.0f && wi / hi >= a) {
        fh = hi;
        fw = hi * a;
    } else {
        fw = wi;
        fh = wi / a;
    }
    const float mx = std::max(0.0f, (wi - fw) / 2.0f), my = std::max(0.0f, (hi - fh) / 2.0f);
    f.Set(Round(float(image.Left()) + mx), Round(float(image.Top()) + my), Round(float(image.Left()) + fw + mx),
          Round(float(image.Top()) + fh + my));
    return f;
}

void CCropSelection::SetFrame(const Helper::CClampedRect& p) {
    // A frame the user has already changed must survive later placements, so only an empty
    // selection accepts one.
    if (IsImageValid()) return;
    // The placement's right and bottom lie one past the last pixel, while the selection's edges
    // are inclusive: 16 to 384 becomes 16 to 383.
    const int l = p.Left(), t = p.Top(), r = p.Right() - 1, b = p.Bottom() - 1;
    m_rcImage.SetHorizontalRange(l, r);
    m_rcImage.SetVerticalRange(t, b);
    m_rcImage.Set(l, t, r, b);
    // The initial frame is kept as the reference that IsUsed needs for the image's own ratio.
    m_rcInitial = m_rcFrame = MaxFrameForAspect(m_rcImage);
    const int m = MinimumSide();
    // The limits are the narrowest and widest frames that keep the minimum side. If that side is
    // 24, a placement of 360 x 240 allows ratios from 24 / 240 = 0.1 to 360 / 24 = 15.
    const int pw = std::max(p.Right() - p.Left(), 0), ph = std::max(p.Bottom() - p.Top(), 0);
    // A placement without height or width leaves no ratio to type.
    m_fMinAspect = ph > 0 ? float(m) / float(ph) : 0.0f;
    m_fMaxAspect = float(pw) / float(m);
    std::printf("CCropSelection::SetFrame(): %d / %d\n", p.Right() - p.Left(), p.Bottom() - p.Top());
    std::fflush(stdout);
    UpdateHandles();
}

// Handle positions and visibility are derived from the frame, so changes to it belong here rather
// than in m_rcFrame directly.
void CCropSelection::SetFrameRect(int left, int top, int right, int bottom) {
    m_rcFrame.Set(left, top, right, bottom);
    UpdateHandles();
}

bool CCropSelection::IsUsed() const {
    if (!IsImageValid()) return false;
    // With the image's own ratio the untouched initial frame counts as unused, even if rounding
    // keeps it off the image's edges. With any other preset the reference is the whole image, so a
    // centred 200 x 200 frame in a 300 x 200 image is a crop before the user has touched it.
    const Helper::CClampedRect& ref = (m_pAspect && m_pAspect->eRatio == CAspectRatio::eImage) ? m_rcInitial : m_rcImage;
    return m_rcFrame.Left() != ref.Left() || m_rcFrame.Top() != ref.Top() || m_rcFrame.Right() != ref.Right() ||
           m_rcFrame.Bottom() != ref.Bottom();
}

Helper::SClampedRectF CCropSelection::GetRelativeCrop() const {
    Helper::SClampedRectF rc;
    rc.Reset();
    rc.Set(0.0f, 0.0f, 1.0f, 1.0f);
    // Without a crop the result is the full range 0 to 1. Past this line the image is known to be
    // valid, so wi and hi are above zero.
    if (!IsUsed()) return rc;
    const float wi = float(m_rcImage.Right() - m_rcImage.Left());
    const float hi = float(m_rcImage.Bottom() - m_rcImage.Top());
    auto rel = [](int num, float den) { return float(std::max(num, 0)) / den; };
    // Example: with an image from x 16 to 316 and a frame from 91 to 241, left is 75 / 300 = 0.25
    // and right is 225 / 300 = 0.75.
    rc.Set(rel(m_rcFrame.Left() - m_rcImage.Left(), wi), rel(m_rcFrame.Top() - m_rcImage.Top(), hi),
           rel(m_rcFrame.Right() - m_rcImage.Left(), wi), rel(m_rcFrame.Bottom() - m_rcImage.Top(), hi));
    return rc;
}

void CCropSelection::UpdateHandles() {
    if (!IsImageValid()) return;
    const int l = m_rcFrame.Left(), t = m_rcFrame.Top(), r = m_rcFrame.Right(), b = m_rcFrame.Bottom();
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    const QPoint pos[9] = {{l, t}, {r, t}, {r, b}, {l, b}, {cx, t}, {cx, b}, {l, cy}, {r, cy}, {cx, cy}};
    const int m = MinimumSide();
    const bool wide = r - l >= m, tall = b - t >= m;
    // Corners can change width and height independently and are therefore offered only without a
    // locked ratio. Visibility matters beyond painting: a hidden handle is neither hovered nor
    // dragged.
    const bool free = Aspect() <= 0.0f;
    for (size_t i = 0; i < m_Handles.size(); ++i) {
        CCropHandle& h = m_Handles[i];
        h.m_ptPos = pos[i];
        if (h.IsCorner()) h.m_bVisible = free && wide && tall;
        else if (h.m_iEdges == eEdgeLeft || h.m_iEdges == eEdgeRight) h.m_bVisible = wide;
        else if (h.m_iEdges == eEdgeTop || h.m_iEdges == eEdgeBottom) h.m_bVisible = tall;
        else h.m_bVisible = true;
    }
}

bool CCropSelection::HitFrame(const QPoint& pos) const {
    return pos.x() >= m_rcFrame.Left() && pos.x() <= m_rcFrame.Right() && pos.y() >= m_rcFrame.Top() &&
           pos.y() <= m_rcFrame.Bottom();
}

bool CCropSelection::IsDragging() const {
    for (const CCropHandle& h : m_Handles)
        if (h.m_bVisible && h.m_bDragging) return true;
    return false;
}

// Shifts the frame without resizing it, stopping at the image's edges. A frame from 10 to 60 in an
// image from 0 to 100, moved by 50, would reach 110; right is set to 100 and left to 50.
void CCropSelection::MoveBy(const QPoint& step) {
    const int dx = step.x(), dy = step.y();
    if ((dx == 0 && dy == 0) || !IsImageValid()) return;
    const int w = m_rcFrame.Right() - m_rcFrame.Left(), h = m_rcFrame.Bottom() - m_rcFrame.Top();
    if (w < 1 || h < 1) return;
    const int il = m_rcImage.Left(), it = m_rcImage.Top(), ir = m_rcImage.Right(), ib = m_rcImage.Bottom();
    int l = m_rcFrame.Left() + dx, r;
    if (l < il) {
        l = il;
        r = il + w;
    } else {
        r = m_rcFrame.Right() + dx;
    }
    if (r > ir) {
        r = ir;
        l = ir - w;
    }
    int t = m_rcFrame.Top() + dy, b;
    if (t < it) {
        t = it;
        b = it + h;
    } else {
        b = m_rcFrame.Bottom() + dy;
    }
    if (b > ib) {
        b = ib;
        t = ib - h;
    }
    SetFrameRect(l, t, r, b);
}

// The id packs two values: id / 4 selects the distance 1, 5 or 10, and id % 4 the direction left,
// right, up or down. Id 6 gives distance 5 and direction 2, so (0, -5). An unknown id yields a
// zero step, which MoveBy ignores.
QPoint CCropSelection::KeyboardStep(int id) {
    if (id < 0 || id > 11) return QPoint(0, 0);
    static const int kSteps[3] = {1, 5, 10};
    const int d = kSteps[id / 4];
    switch (id % 4) {
    case 0: return QPoint(-d, 0);
    case 1: return QPoint(d, 0);
    case 2: return QPoint(0, -d);
    default: return QPoint(0, d);
    }
}

void CCropSelection::OnMousePress(const QPoint& pos, Qt::MouseButton button) {
    if (!IsImageValid() || button != Qt::LeftButton) return;
    // The press does no hit test of its own; it relies on the hover flags from the last move or
    // release.
    for (CCropHandle& h : m_Handles)
        if (h.m_bVisible && h.m_bHovered) {
            h.m_bDragging = true;
            // Keeping the pointer's offset stops the handle from jumping to it. Pressing at (104,
            // 53) on a handle at (100, 50) stores (4, 3), and a pointer at (114, 63) later means
            // (110, 60).
            h.m_ptGrab = pos - h.m_ptPos;
        }
}

// Expects a > 0 and the dragged edge already moved. The opposite edge stays, and the other
// dimension is spread evenly around cx or cy.
void CCropSelection::FitEdgeToAspect(Helper::CClampedRect& r, int edges, int cx, int cy, float a) const {
    const int iL = m_rcImage.Left(), iT = m_rcImage.Top(), iR = m_rcImage.Right(), iB = m_rcImage.Bottom();
    const int halfMin = MinimumSide() / 2;
    int left = r.Left(), top = r.Top(), right = r.Right(), bottom = r.Bottom();
    if (edges & (eEdgeLeft | eEdgeRight)) {
        int half = Round(float(right - left + 1) / (2.0f * a));
        // The nearer image edge limits the half height, since both sides grow alike. With a = 2,
        // left 0 and right 199, half is 50; if cy = 60 in an image from 0 to 100, it drops to 40.
        half = ClampBetween(half, halfMin, std::min(cy - iT, iB - cy));
        top = cy - half;
        bottom = cy + half;
        // The width is worked out again because half may have been limited: 40 gives 81 rows and a
        // width of 162, which pulls the right edge back from 199 to 162.
        const int width = Round(float(2 * half + 1) * a);
        if (edges & eEdgeLeft) left = right - width;
        else right = left + width;
    } else {
        // Same steps with the axes exchanged, so the ratio multiplies where it divided before.
        int half = Round(float(bottom - top + 1) * a / 2.0f);
        half = ClampBetween(half, halfMin, std::min(cx - iL, iR - cx));
        left = cx - half;
        right = cx + half;
        const int height = Round(float(2 * half + 1) / a);
        if (edges & eEdgeTop) top = bottom - height;
        else bottom = top + height;
    }
    // The working copy may leave the image; the caller clamps it.
    r.SetHorizontalRange(INT_MIN / 2, INT_MAX / 2);
    r.SetVerticalRange(INT_MIN / 2, INT_MAX / 2);
    r.Set(left, top, right, bottom);
}

void CCropSelection::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons) {
    if (!IsImageValid()) return;
    CCropHandle* active = nullptr;
    for (CCropHandle& h : m_Handles)
        if (h.m_bVisible && h.m_bDragging) {
            active = &h;
            break;
        }
    if (!active) {
        // Hovering is frozen while a button is held, so a button pressed elsewhere and dragged
        // across a handle does not light it up.
        if (buttons == Qt::NoButton)
            for (CCropHandle& h : m_Handles)
                if (h.m_bVisible && !h.m_bDragging) h.m_bHovered = h.HitTest(pos);
        return;
    }
    const int iL = m_rcImage.Left(), iT = m_rcImage.Top(), iR = m_rcImage.Right(), iB = m_rcImage.Bottom();
    const QPoint target(ClampBetween(pos.x() - active->m_ptGrab.x(), iL, iR),
                        ClampBetween(pos.y() - active->m_ptGrab.y(), iT, iB));
    if (active->IsMove()) {
        // The move handle sits at the frame's centre, so the distance from there to the target is
        // the step for the whole frame.
        MoveBy(target - active->m_ptPos);
        return;
    }
    const int m = MinimumSide();
    const int fl = m_rcFrame.Left(), ft = m_rcFrame.Top(), fr = m_rcFrame.Right(), fb = m_rcFrame.Bottom();
    // Each edge must stay the minimum side away from the opposite one. With a frame from 20 to 120
    // and a minimum of 24, left may go up to 96 and right down to 44.
    const int leftMax = ClampBetween(fr - m, iL, iR), topMax = ClampBetween(fb - m, iT, iB);
    const int rightMin = ClampBetween(fl + m, iL, iR), bottomMin = ClampBetween(ft + m, iT, iB);
    const int edges = active->m_iEdges;
    const float a = Aspect();
    int l = fl, t = ft, r = fr, b = fb;
    if (edges & eEdgeLeft) l = ClampBetween(target.x(), iL, leftMax);
    if (edges & eEdgeTop) t = ClampBetween(target.y(), iT, topMax);
    if (edges & eEdgeRight) r = ClampBetween(target.x(), rightMin, iR);
    if (edges & eEdgeBottom) b = ClampBetween(target.y(), bottomMin, iB);
    if (a > 0.0f) {
        // A ratio locked since the last UpdateHandles may leave a corner visible, and the fit
        // below handles single edges only.
        if (active->IsCorner()) return;
        Helper::CClampedRect work = m_rcFrame;
        work.Set(l, t, r, b);
        FitEdgeToAspect(work, edges, (fl + fr) / 2, (ft + fb) / 2, a);
        // The fit works without image limits, so its result is clamped here; the image and the
        // minimum side take precedence over the exact ratio.
        l = ClampBetween(work.Left(), iL, leftMax);
        t = ClampBetween(work.Top(), iT, topMax);
        r = ClampBetween(work.Right(), rightMin, iR);
        b = ClampBetween(work.Bottom(), bottomMin, iB);
    }
    SetFrameRect(l, t, r, b);
}

void CCropSelection::OnMouseRelease(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    if (!IsImageValid() || button != Qt::LeftButton) return;
    for (CCropHandle& h : m_Handles) {
        if (!h.m_bVisible) continue;
        h.m_bHovered = h.m_bDragging = false;
        h.m_ptGrab = QPoint(0, 0);
        // Testing again at the release point lets the next press grab a handle without a move in
        // between. While another button is down, nothing becomes hovered.
        if (buttons == Qt::NoButton) h.m_bHovered = h.HitTest(pos);
    }
}

// Also ends a drag in progress, leaving the frame at its last position.
void CCropSelection::OnLeave() {
    if (!IsImageValid()) return;
    for (CCropHandle& h : m_Handles) {
        if (!h.m_bVisible) continue;
        h.m_bHovered = h.m_bDragging = false;
        h.m_ptGrab = QPoint(0, 0);
    }
}

bool CCropSelection::OnDoubleClick(const QPoint& pos) {
    // A double click outside the frame, or on an unused one, changes nothing, and the false result
    // tells the caller that no update is due.
    if (!IsUsed() || !HitFrame(pos)) return false;
    Reset();
    return true;
}

// ---- painting ----

void CCropSelection::Paint(QPainter* p) {
    if (!p || !IsImageValid()) return;
    const int l = m_rcFrame.Left(), t = m_rcFrame.Top(), r = m_rcFrame.Right(), b = m_rcFrame.Bottom();
    p->save();
    p->setPen(QPen(rgbColour(MP_UI_GetMarkerColor(1)), 1, Qt::DashDotLine));
    p->drawLine(l, t, r, t);
    p->drawLine(r, t, r, b);
    p->drawLine(r, b, l, b);
    p->drawLine(l, b, l, t);
    p->restore();
    PaintGuides(p);
    // During a drag the frame and guides stay visible, but the handles are left out.
    if (IsDragging()) return;
    for (const CCropHandle& h : m_Handles) h.Paint(p);
}

void CCropSelection::PaintGuides(QPainter* p) {
    if (!m_pData) return;
    if (m_pData->bCenterMark) PaintCenterMark(p);
    if (m_pData->iHelpType == 1) PaintHelpLines(p);
    else if (m_pData->iHelpType == 2) PaintGoldenSpiral(p);
}

void CCropSelection::PaintCenterMark(QPainter* p) {
    const int l = m_rcFrame.Left(), t = m_rcFrame.Top(), r = m_rcFrame.Right(), b = m_rcFrame.Bottom();
    const QPoint c(qRound((l + r) * 0.5), qRound((t + b) * 0.5));
    // Beside another guide the mark needs a shorter side of at least 96 pixels: a 300 x 90 frame
    // shows it only when no other guide is chosen.
    if (m_pData->iHelpType != 0 && std::min(std::abs(r - l), std::abs(b - t)) < 96) return;
    if (!p) return;
    p->save();
    p->setPen(QPen(Qt::lightGray, 1, Qt::SolidLine));
    Helper::DrawShadowedCircle(p, c, 6, 2);
    p->restore();
}

void CCropSelection::PaintHelpLines(QPainter* p) {
    const float ratio = m_pData->fHelpRatio;
    if (ratio <= 0.0f || !p) return;
    // The second pair of lines mirrors the first. A ratio of 0.62 on a width of 300 puts them 186
    // and 114 pixels from the left; a ratio of 0.5 makes them coincide.
    const float r1 = ClampBetween(ratio, 0.1f, 0.9f), r2 = ClampBetween(1.0f - ratio, 0.1f, 0.9f);
    const int l = m_rcFrame.Left(), t = m_rcFrame.Top(), r = m_rcFrame.Right(), b = m_rcFrame.Bottom();
    const int w = std::max(r - l, 0), h = std::max(b - t, 0);
    const int x1 = l + Round(float(w) * r1), x2 = l + Round(float(w) * r2);
    const int y1 = t + Round(float(h) * r1), y2 = t + Round(float(h) * r2);
    p->save();
    p->setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    Helper::DrawShadowedLine(p, QLine(x1, t, x1, b), 1);
    Helper::DrawShadowedLine(p, QLine(x2, t, x2, b), 1);
    Helper::DrawShadowedLine(p, QLine(l, y1, r, y1), 1);
    Helper::DrawShadowedLine(p, QLine(l, y2, r, y2), 1);
    p->restore();
}

// The band from 0.95 to 1.05 keeps the spiral from flipping back and forth while a nearly square
// frame is resized. Starting at q = 1 gives 0; 0.97 keeps it, 0.94 switches to 1, 1.03 keeps that
// and 1.06 returns to 0.
int CCropSelection::UpdateSpiralOrientation(float q) {
    if (m_iSpiralOrientation == 0) m_iSpiralOrientation = q < 0.95f ? 1 : 0;
    else if (m_iSpiralOrientation == 1) m_iSpiralOrientation = q > 1.05f ? 0 : 1;
    else m_iSpiralOrientation = q >= 1.0f ? 0 : 1;
    return m_iSpiralOrientation;
}

void CCropSelection::PaintGoldenSpiral(QPainter* p) {
    const int l = m_rcFrame.Left(), t = m_rcFrame.Top(), r = m_rcFrame.Right(), b = m_rcFrame.Bottom();
    if (r - l <= 0 || b - t <= 0) return;
    const int kind = UpdateSpiralOrientation(float(r - l) / float(b - t));
    // The lists hold the grid lines of one painting pass; left over, they would suppress lines in
    // the next.
    m_DrawnX.clear();
    m_DrawnY.clear();
    PaintSpiralStep(p, kind, {l, t, r, b}, 0, nullptr);
}

// Runs the same recursion as the painting, so the steps match what is drawn, and it too may update
// the stored orientation.
std::vector<SSpiralStep> CCropSelection::SpiralSteps() {
    std::vector<SSpiralStep> steps;
    const int l = m_rcFrame.Left(), t = m_rcFrame.Top(), r = m_rcFrame.Right(), b = m_rcFrame.Bottom();
    if (r - l <= 0 || b - t <= 0) return steps;
    const int kind = UpdateSpiralOrientation(float(r - l) / float(b - t));
    PaintSpiralStep(nullptr, kind, {l, t, r, b}, 0, &steps);
    return steps;
}

void CCropSelection::PaintSpiralStep(QPainter* p, int k, const SSpiralRect& rect, int depth,
                                     std::vector<SSpiralStep>* out) {
    const float ratio = m_pData ? m_pData->fHelpRatio : -1.0f;
    // A missing record reads as ratio -1 and ends here, so m_pData can be used freely below. The
    // recursion also ends at depth 32 or when the shorter side falls below 5 pixels.
    if (rect.IsEmpty() || ratio <= 0.0f || depth >= 32) return;
    if (std::min(rect.right - rect.left + 1, rect.bottom - rect.top + 1) < 5) return;
    // g is the share of the piece that receives the arc and f the share left for the next step.
    // With ratio 0.38, a frame from 0 to 300 is cut at 186: the arc gets 0 to 186 and the rest 186
    // to 300. The piece is a true square only if the frame's proportions fit.
    const float f = ClampBetween(ratio, 0.1f, 0.9f), g = ClampBetween(1.0f - ratio, 0.1f, 0.9f);
    const bool fx = m_pData->bFlipX, fy = m_pData->bFlipY;
    SSpiralRect a, b, square, rest;
    switch (k) {
    case 0:  // columns, square on the left unless mirrored
        SplitRectX(rect, fx ? f : g, &a, &b);
        square = fx ? b : a;
        rest = fx ? a : b;
        break;
    case 1:  // rows, square on top unless mirrored
        SplitRectY(rect, fy ? f : g, &a, &b);
        square = fy ? b : a;
        rest = fy ? a : b;
        break;
    case 2:  // columns, square on the right unless mirrored
        SplitRectX(rect, fx ? g : f, &a, &b);
        square = fx ? a : b;
        rest = fx ? b : a;
        break;
    default:  // rows, square at the bottom unless mirrored
        SplitRectY(rect, fy ? g : f, &a, &b);
        square = fy ? a : b;
        rest = fy ? b : a;
        break;
    }
    if (square.IsEmpty()) return;
    if (m_pData->bSpiralGrid && p) {
        DrawRectEdgesOnce(p, rest);
        DrawRectEdgesOnce(p, square);
    }
    // Unmirrored, the arc's quadrant equals k. Mirroring moves it to the reflected corner: for k =
    // 0, top left, X gives 1, Y gives -1, which wraps to 3, and both give 2, the opposite corner.
    int h = 0;
    const bool columns = (k % 2) == 0;
    if (fx && fy) h = 2;
    else if (fx) h = columns ? 1 : -1;
    else if (fy) h = columns ? -1 : 1;
    const int q = Helper::WrapIntoRange(k + h, 0, 3);
    SSpiralStep step;
    step.kind = k;
    step.square = square;
    step.rest = rest;
    step.quadrant = q;
    DrawSpiralArc(p, square, q, &step.arcBox, &step.startAngle);
    if (out) out->push_back(step);
    // The next kind cuts the rest along the other axis, so the pieces go round left, top, right,
    // bottom.
    PaintSpiralStep(p, Helper::WrapIntoRange(k + 1, 0, 3), rest, depth + 1, out);
}

void CCropSelection::DrawRectEdgesOnce(QPainter* p, const SSpiralRect& r) {
    p->save();
    p->setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // Lines are recognised by their coordinate alone. The cut at x = 186 is drawn as the left edge
    // of the rest and skipped as the right edge of the square, since a second dotted line could
    // fill the gaps of the first.
    if (!containsValue(m_DrawnY, r.top)) p->drawLine(r.left, r.top, r.right, r.top);
    m_DrawnY.push_back(r.top);
    if (!containsValue(m_DrawnX, r.right)) p->drawLine(r.right, r.top, r.right, r.bottom);
    m_DrawnX.push_back(r.right);
    if (!containsValue(m_DrawnY, r.bottom)) p->drawLine(r.left, r.bottom, r.right, r.bottom);
    m_DrawnY.push_back(r.bottom);
    if (!containsValue(m_DrawnX, r.left)) p->drawLine(r.left, r.top, r.left, r.bottom);
    m_DrawnX.push_back(r.left);
    p->restore();
}
