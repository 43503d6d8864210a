/*
 * Fits the current image into the label, shows it as a pixmap with the mask veil mixed in, and
 * paints the shapes' outlines, markers and handles over it. RenderView works out the image and
 * outer rectangles first, lets the slots place their handles from them, then collects the overlay
 * and renders. Painting and mouse input wait for the first pixmap, so SetImageSize has to announce
 * the size the image source delivers before RenderView can do anything. The mouse handlers pass
 * their event to each slot and then emit SigUpdate, on which the owner is expected to render
 * again.
 */
#include "dialogs/geometry/geometry_label.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "core/views_compare.h"
#include "gui/frame_host.h"

// A null display falls back to the label's own default record, so m_pDisplay can be read without a
// check.
CGeometryLabel::CGeometryLabel(QWidget* parent, const SGeometryDisplay* display, ImageSource image)
    : GUI::CBaseLabel(parent), m_pDisplay(display ? display : &m_OwnDisplay), m_Image(std::move(image)) {
    for (int i = 0; i < kGeometryShapes; ++i) m_apGeometry[i] = new CGeometry(this, i);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without tracking, Qt sends move events only while a button is held, and the slots could not
    // follow a hovering mouse.
    setMouseTracking(true);
    Reset();
}

CGeometryLabel::~CGeometryLabel() {
    for (CGeometry*& g : m_apGeometry) {
        delete g;
        g = nullptr;
    }
    m_ViewBuffer.Destroy();
}

// The pixmap stays, but with an image size of 0 RenderView returns early until SetImageSize is
// called again.
void CGeometryLabel::Reset() {
    m_fPhase = 0.0f;
    m_iImageWidth = m_iImageHeight = 0;
    m_rcOuter = Helper::CClampedRect();
    m_rcImage = Helper::CClampedRect();
    for (CGeometry* g : m_apGeometry) g->ResetAll();
    std::memset(m_afOverlay, 0, sizeof m_afOverlay);
}

void CGeometryLabel::SetImageSize(int width, int height) {
    m_iImageWidth = width;
    m_iImageHeight = height;
}

bool CGeometryLabel::HasPixmap() const { return !pixmap().isNull(); }

// QRect::right() and bottom() are inclusive (left + width - 1), so both rectangles hold the last
// pixel and not the one after it.
void CGeometryLabel::SetImageRect(const QRect& image, const QRect& outer) {
    m_rcImage.SetHorizontalRange(image.left(), image.right());
    m_rcImage.SetVerticalRange(image.top(), image.bottom());
    m_rcImage.SetToRange();
    m_rcOuter.SetHorizontalRange(outer.left(), outer.right());
    m_rcOuter.SetVerticalRange(outer.top(), outer.bottom());
    m_rcOuter.SetToRange();
    for (CGeometry* g : m_apGeometry) g->PlaceHandles();
}

void CGeometryLabel::RenderView() {
    int iw = 0, ih = 0;
    const unsigned short* image = m_Image ? m_Image(iw, ih) : nullptr;
    // The source must deliver exactly the announced size. On a mismatch, or after SetImageSize(0,
    // 0), the previous pixmap and rectangles stay as they are.
    if (m_iImageWidth < 1 || m_iImageHeight < 1 || !image || iw != m_iImageWidth || ih != m_iImageHeight) return;
    const QRect contents = contentsRect();
    const int cw = contents.width(), ch = contents.height();
    // A margin of 5 pixels runs along each side, so at 10 pixels or less nothing would be left for
    // the view.
    if (cw <= 10 || ch <= 10) return;
    m_rcOuter.SetHorizontalRange(0, cw - 1);
    m_rcOuter.SetVerticalRange(0, ch - 1);
    const int vw = cw - 10, vh = ch - 10;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    MP_UI_CalcGeometryViewRect(vw, vh, iw, ih, &x1, &y1, &x2, &y2);
    // The drawable area inside the margin, with inclusive bounds: contents 810 pixels wide give vw
    // = 800 and an area from 5 to 804.
    Helper::CClampedRect area;
    area.SetHorizontalRange(5, cw - 6);
    area.SetVerticalRange(5, ch - 6);
    area.SetToRange();
    Helper::SClampedRectF rel;
    // The limits are opened far beyond 0 to 1 before Set, so that they do not cut the computed
    // fractions.
    rel.x1.min = rel.y1.min = rel.x2.min = rel.y2.min = -1e9f;
    rel.x1.max = rel.y1.max = rel.x2.max = rel.y2.max = 1e9f;
    rel.Set(x1, y1, x2, y2);
    m_rcImage = Helper::CClampedRect::FromRelative(area, rel);
    m_rcImage.SetRangeToRect();
    m_rcOuter.SetHorizontalRange(0, cw - 1);
    m_rcOuter.SetVerticalRange(0, ch - 1);
    // The outer rectangle is the image grown by the margin. An image from 5 to 804 in 810 pixels
    // gives 0 to 809, just the range set above.
    m_rcOuter.Set(m_rcImage.Left() - 5, m_rcImage.Top() - 5, m_rcImage.Right() + 5, m_rcImage.Bottom() + 5);
    m_rcOuter.SetRangeToRect();
    // The handles depend on both rectangles, so they are placed after them, and before the
    // rendering that may still fail.
    for (CGeometry* g : m_apGeometry) g->PlaceHandles();

    const float* overlay = nullptr;
    int overlayLength = 0;
    // With the mouse outside the dialog or in display mode 0 the renderer gets a null overlay of
    // length 0. Otherwise the row is cleared first, so that nothing of the last rendering remains
    // in it.
    if (m_pDisplay->bMouseInside && m_pDisplay->iDisplayMode != 0) {
        std::memset(m_afOverlay, 0, sizeof m_afOverlay);
        for (CGeometry* g : m_apGeometry) g->WriteOverlay(m_afOverlay, m_pDisplay->iDisplayMode == 2);
        overlay = m_afOverlay;
        overlayLength = kGeometryRowFloats;
    }
    // One 32-bit pixel per view pixel; the factors are widened before the product so that it is
    // not formed in int.
    m_ViewBuffer.Create(size_t(vw) * size_t(vh));
    if (MP_UI_RenderGeometryView(vw, vh, m_ViewBuffer.m_pData, iw, ih, image, overlay, overlayLength,
                                 m_pDisplay->fOverlayWeight) != 1)
        return;
    // This QImage constructor borrows the buffer without copying, with vw * 4 bytes per line and
    // no padding, so the buffer must not change while the image is in use.
    const QImage view(reinterpret_cast<const uchar*>(m_ViewBuffer.m_pData), vw, vh, vw * 4, QImage::Format_ARGB32);
    GUI::SThreadSafePixmap pixmap(&view);
    setPixmap(pixmap.m_Pixmap);
}

// Adds the elapsed milliseconds and wraps at 2000: 1950 + 100 = 2050 becomes 50. The negated
// comparison also turns a NaN into 0.
void CGeometryLabel::AdvancePhase(float ms) {
    if (!HasPixmap()) return;
    m_fPhase += ms;
    m_fPhase -= std::floor(m_fPhase / 2000.0f) * 2000.0f;
    if (!(m_fPhase > 0.0f)) m_fPhase = 0.0f;
}

// ---- list operations ----

void CGeometryLabel::DeselectAll() {
    // No signal is emitted here; a caller that selects another slot emits it afterwards.
    for (CGeometry* g : m_apGeometry) g->m_eState = CGeometry::eIDLE;
}

int CGeometryLabel::SelectedIndex() const {
    for (int i = 0; i < kGeometryShapes; ++i)
        if (m_apGeometry[i]->Used() && m_apGeometry[i]->Selected()) return i;
    return -1;
}

int CGeometryLabel::UsedCount() const {
    int n = 0;
    for (CGeometry* g : m_apGeometry) n += g->Used() ? 1 : 0;
    return n;
}

int CGeometryLabel::FirstUnused() const {
    for (int i = 0; i < kGeometryShapes; ++i)
        if (!m_apGeometry[i]->Used()) return i;
    return -1;
}

// With all slots used the selection stays untouched. The signal comes last because its receiver
// asks SelectedIndex() for the new slot.
void CGeometryLabel::AddGeometry(bool positive) {
    const int i = FirstUnused();
    if (i < 0) return;
    DeselectAll();
    m_apGeometry[i]->InitNew(positive);
    m_apGeometry[i]->m_eState = CGeometry::eSELECTED;
    emit m_apGeometry[i]->SigSelectionChanged();
}

// The unsigned index lets one comparison reject negative values too. An unused slot leaves the
// selection as it is.
void CGeometryLabel::SelectGeometry(unsigned i) {
    if (i >= unsigned(kGeometryShapes) || !m_apGeometry[i]->Used()) return;
    DeselectAll();
    m_apGeometry[i]->m_eState = CGeometry::eSELECTED;
    emit m_apGeometry[i]->SigSelectionChanged();
}

void CGeometryLabel::SelectOther(bool next) {
    int last = -1;
    for (int i = 0; i < kGeometryShapes; ++i)
        if (m_apGeometry[i]->Used()) last = i;
    if (last < 0) return;
    const int s = SelectedIndex();
    // Stepping wraps through the unsigned conversion. With last = 2, next from 2 gives 3 and so 0,
    // while previous from 0 gives -1, a huge unsigned value, and so 2. Without a selection (s =
    // -1) next starts at 0 and previous at the last used slot.
    unsigned target = unsigned(next ? s + 1 : s - 1);
    if (target > unsigned(last)) target = next ? 0u : unsigned(last);
    SelectGeometry(target);
}

void CGeometryLabel::DuplicateSelected() {
    // Both indices are taken before DeselectAll, after which SelectedIndex() would find nothing.
    const int s = SelectedIndex();
    const int u = FirstUnused();
    if (s < 0 || u < 0) return;
    DeselectAll();
    m_apGeometry[u]->CopyFrom(*m_apGeometry[s]);
    // The copy goes to the middle, at fraction 0.5 on both axes, instead of keeping the original's
    // centre.
    m_apGeometry[u]->m_Shape.fCenterX.Set(0.5f);
    m_apGeometry[u]->m_Shape.fCenterY.Set(0.5f);
    m_apGeometry[u]->m_eState = CGeometry::eSELECTED;
    emit m_apGeometry[u]->SigSelectionChanged();
}

void CGeometryLabel::DeleteSelected() {
    const int s = SelectedIndex();
    if (s < 0) return;
    DeselectAll();
    // Closes the gap by moving the later shapes down one slot, in ascending order so that each
    // source is read before it is reset. Deleting 1 of the used slots 0, 1, 2 puts shape 2 into
    // slot 1 and the empty shape 3 into slot 2; the last slot is only reset.
    for (int j = s; j < kGeometryShapes; ++j) {
        m_apGeometry[j]->ResetAll();
        if (j < kGeometryShapes - 1) m_apGeometry[j]->m_Shape = m_apGeometry[j + 1]->m_Shape;
    }
    // The highest used slot becomes the new selection. When no shape is left, nothing is selected
    // and no signal is emitted.
    for (int i = kGeometryShapes - 1; i >= 0; --i)
        if (m_apGeometry[i]->Used()) {
            m_apGeometry[i]->m_eState = CGeometry::eSELECTED;
            emit m_apGeometry[i]->SigSelectionChanged();
            break;
        }
}

// Changes the type only, without a signal, so the caller has to store and redraw.
void CGeometryLabel::InvertGeometry(unsigned i) {
    if (i >= unsigned(kGeometryShapes) || !m_apGeometry[i]->Used()) return;
    int& t = m_apGeometry[i]->m_Shape.iType;
    t = t == eGEOMETRY_POSITIVE ? eGEOMETRY_NEGATIVE : eGEOMETRY_POSITIVE;
}

SGeometryShape CGeometryLabel::GetSelectedShape() const {
    const int s = SelectedIndex();
    return s >= 0 ? m_apGeometry[s]->m_Shape : SGeometryShape();
}

// ---- events ----

void CGeometryLabel::paintEvent(QPaintEvent*) {
    if (!HasPixmap()) return;
    QPainter painter(this);
    // Source mode replaces the pixels together with their alpha; the shapes further down need
    // SourceOver to blend with the image.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), BackgroundColor());
    // The offset is the 5 pixel margin that RenderView left around the view.
    painter.drawPixmap(5, 5, pixmap());
    if (!m_pDisplay->bMouseInside) return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (CGeometry* g : m_apGeometry) {
        if (!g->Used()) continue;
        // Each drawing step has its own save and restore, so its pen, brush or transform does not
        // carry over into the next.
        painter.save();
        g->DrawBounds(&painter);
        painter.restore();
        painter.save();
        g->DrawCross(&painter);
        painter.restore();
        painter.save();
        g->DrawCenter(&painter, m_fPhase);
        if (g->m_eState == CGeometry::eSELECTED || g->m_eState == CGeometry::eRESIZING)
            for (const CGeometryHandle& h : g->m_aHandles) h.Paint(&painter);
        painter.restore();
    }
}

// Each slot sees the press, and SigUpdate follows once after the loop, when all states are
// settled.
void CGeometryLabel::mousePressEvent(QMouseEvent* event) {
    if (HasPixmap()) {
        const QPoint p = event->position().toPoint();
        for (CGeometry* g : m_apGeometry) g->OnMousePress(p, event->button());
        emit SigUpdate();
    }
    QLabel::mousePressEvent(event);
}

void CGeometryLabel::mouseMoveEvent(QMouseEvent* event) {
    if (HasPixmap()) {
        const QPoint p = event->position().toPoint();
        // A move event has no button of its own, so the slots get the set of held buttons; a
        // release passes both the released button and those still down.
        for (CGeometry* g : m_apGeometry) g->OnMouseMove(p, event->buttons());
        emit SigUpdate();
    }
    QLabel::mouseMoveEvent(event);
}

void CGeometryLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (HasPixmap()) {
        const QPoint p = event->position().toPoint();
        for (CGeometry* g : m_apGeometry) g->OnMouseRelease(p, event->button(), event->buttons());
        emit SigUpdate();
    }
    QLabel::mouseReleaseEvent(event);
}

// No more move events arrive once the mouse is gone, so a hover mark would stay without this.
void CGeometryLabel::leaveEvent(QEvent* event) {
    if (HasPixmap()) {
        for (CGeometry* g : m_apGeometry) g->ClearHover();
        emit SigUpdate();
    }
    QWidget::leaveEvent(event);
}
