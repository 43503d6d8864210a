/*
 * Draws a zoomed image in one widget and a small marked thumbnail of the picture in another, and
 * turns mouse input into strokes, picks, fills and panning. UpdateGeometry() derives the image
 * rectangle, the visible fraction and the view scale from zoom, centre and widget size; painting
 * and coordinate conversion read these. Mouse handlers store the pointer position and emit
 * SigUpdate with flags. Update() acts on such flags: it paints a dab, picks or rebuilds the
 * display image, then chooses a partial or a full repaint.
 */
#include "selectivepainting/sepa_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/image_ops.h"
#include "core/selective_masks.h"
#include "core/split_preview.h"
#include "gui/cursors.h"
#include "gui/frame_host.h"
#include "gui/helper.h"
#include "gui/log.h"
#include "preview/viewer_host.h"
#include "selectivepainting/sepa_window.h"

namespace {
constexpr float kZoomStep = 1.1f;
constexpr float kZoomStepDown = 0.9090909f;
}  // namespace

// ---- image view ----

CSePa_Image::CSePa_Image(CSelectivePainter* owner) : GUI::iCBaseLabel(nullptr), m_pOwner(owner) {
    setObjectName(QStringLiteral("sepa_image"));
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt does not clear the background with this attribute, so paintEvent() has to fill the whole
    // dirty rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const uint16_t* CSePa_Image::Source(QSize* size) const {
    if (m_bShowInput) return m_pOwner->ResultImage(size);
    Helper::CRGB48Buffer& out = m_pOwner->Painter()->Output();
    if (!out.IsValid()) return nullptr;
    if (size) *size = out.Size();
    return out.Data();
}

void CSePa_Image::SetShowInput(bool on) {
    if (m_bShowInput == on) return;
    m_bShowInput = on;
    RebuildImage();
    repaint();
}

// Zoom 1 means fitted to the view, so image size over view size is the zoom at which one image
// pixel covers one widget pixel. A 4000 x 3000 image in a 1000 x 800 view gives max(4, 3.75) = 4
// for f = 1. An image smaller than the view stays at 1.
float CSePa_Image::OneToOneZoom(float f) const {
    const QRect inner = InnerRect();
    if (!inner.isValid() || m_Image.isNull()) return 1.0f;
    const float v = std::max(float(m_Image.width()) / float(inner.width()), float(m_Image.height()) / float(inner.height())) * f;
    return v > 1.0f ? v : 1.0f;
}

// Allows ten widget pixels per image pixel. The result is 0 without an image and otherwise at
// least 1, and SetZoom() chooses its limits by that.
float CSePa_Image::MaxZoom() const {
    const QRect inner = InnerRect();
    if (!inner.isValid() || m_Image.isNull()) return 0.0f;
    const float v = std::max(float(m_Image.width()) / float(inner.width()), float(m_Image.height()) / float(inner.height())) * 10.0f;
    return std::max(v, 1.0f);
}

void CSePa_Image::EmitToolUpdate() {
    const int mode = m_pOwner->Painter()->EditMode();
    emit SigUpdate(CSePa_Painter::IsBrushMode(mode) ? SePa::kBrush : (mode == 6 ? SePa::kPick : 0));
}

// The centre is stored unchecked; UpdateGeometry() moves it into the permitted range and computes
// the zoom area, so it has to run before the signal is sent.
void CSePa_Image::SetZoom(const QPointF& centre, float z) {
    m_Centre = centre;
    const float m = MaxZoom();
    m_fZoom = m >= 1.0f ? std::clamp(z, 1.0f, m) : std::clamp(z, m, 1.0f);
    UpdateGeometry();
    emit SigSetZoomAera(m_ZoomArea);
    EmitToolUpdate();
}

// The scale is logarithmic, so equal slider steps are equal zoom factors: with a maximum of 40,
// zoom 4 sits at about 0.38 and position 0.5 is a zoom of about 6.3. A maximum of 1 returns 0
// instead of dividing by zero.
float CSePa_Image::ZoomSliderPosition() const {
    const float a = Helper::LogBase(kZoomStep, MaxZoom());
    const float b = Helper::LogBase(kZoomStep, m_fZoom);
    return a <= 0.0f ? 0.0f : std::clamp(b / a, 0.0f, 1.0f);
}

void CSePa_Image::SetZoomFromSlider(float t) {
    const float a = std::max(0.0f, Helper::LogBase(kZoomStep, MaxZoom()));
    const float p = std::clamp(a * t, 0.0f, a);
    SetZoom(m_Centre, std::pow(kZoomStep, p));
}

void CSePa_Image::OnSetZoomCenter(QPointF centre) {
    if (!isVisible()) return;
    SetZoom(centre, m_fZoom);
}

void CSePa_Image::OnWheel(int delta) {
    if (!isVisible()) return;
    SetZoom(m_Centre, m_fZoom * (delta < 0 ? kZoomStepDown : kZoomStep));
}

void CSePa_Image::OnZoomIn() {
    if (isVisible()) SetZoom(m_Centre, m_fZoom * kZoomStep);
}

void CSePa_Image::OnZoomOut() {
    if (isVisible()) SetZoom(m_Centre, m_fZoom * kZoomStepDown);
}

// Toggles between the fitted view and 1:1. From the fitted view, a point beside the image is
// ignored, as its relative coordinates lie outside 0 to 1.
void CSePa_Image::OnDoubleClick(QPointF point) {
    if (!isVisible()) return;
    if (!Helper::IsEqualF(m_fZoom, 1.0f))
        SetZoom(m_Centre, 1.0f);
    else if (point.x() >= 0.0 && point.x() < 1.0 && point.y() >= 0.0 && point.y() < 1.0)
        SetZoom(point, OneToOneZoom(1.0f));
}

void CSePa_Image::OnZoom1To1() {
    if (!isVisible()) return;
    const bool inside = m_Centre.x() >= 0.0 && m_Centre.x() < 1.0 && m_Centre.y() >= 0.0 && m_Centre.y() < 1.0;
    SetZoom(inside ? m_Centre : QPointF(0.5, 0.5), OneToOneZoom(1.0f));
}

// m_ImageRect is the whole zoomed image and may begin left of the widget: with left -1000 and
// width 4000, x = 500 gives 0.375. Points beside the image give values outside 0 to 1, which
// callers have to expect.
QPointF CSePa_Image::RelativePosOf(const QPoint& p) const {
    if (p.x() < 0 || p.y() < 0 || m_ImageRect.isEmpty() || contentsRect().isEmpty()) return QPointF(-1.0, -1.0);
    return QPointF(double(p.x() - m_ImageRect.left()) / double(m_ImageRect.width()),
                   double(p.y() - m_ImageRect.top()) / double(m_ImageRect.height()));
}

QPoint CSePa_Image::ImagePixelOf(const QPoint& p) const {
    if (p.x() < 0 || p.y() < 0 || m_Image.isNull()) return QPoint(-1, -1);
    const QPointF rel = RelativePosOf(p);
    const QPoint pixel(Helper::Round(float(m_Image.width() * rel.x())), Helper::Round(float(m_Image.height() * rel.y())));
    return Helper::ClampPoint(pixel, QPoint(0, 0), QPoint(m_Image.width() - 1, m_Image.height() - 1));
}

QRect CSePa_Image::VisibleRect() const {
    const QRect inner = InnerRect();
    if (!inner.isValid() || m_ImageRect.isEmpty()) return QRect();
    return inner.intersected(m_ImageRect);
}

// The results are reset first, so without an image or a positive zoom an empty m_ImageRect tells
// the other methods that nothing is shown. Must run after a change of zoom, centre, widget size or
// image size.
void CSePa_Image::UpdateGeometry() {
    m_ImageRect = QRect();
    m_fViewScale = 1.0f;
    m_FitRatio = QPointF(1.0, 1.0);
    m_ZoomArea = QRectF(0, 0, 0, 0);
    const QRect inner = InnerRect();
    if (!inner.isValid() || !(m_fZoom > 0.0f) || m_Image.isNull()) return;
    const QSize fitted = Helper::FitToAspect(inner.size(), m_Image.size());
    if (fitted.isEmpty()) return;
    m_FitRatio = QPointF(double(inner.width()) / fitted.width(), double(inner.height()) / fitted.height());
    const QPoint zoomed = Helper::ToPoint(QPointF(fitted.width() * double(m_fZoom), fitted.height() * double(m_fZoom)), true);
    const int I[2] = {inner.width(), inner.height()};
    const int Z[2] = {zoomed.x(), zoomed.y()};
    double c[2] = {m_Centre.x(), m_Centre.y()};
    double offset[2];
    for (int axis = 0; axis < 2; ++axis) {
        // h is the middle of the view. An offset of h puts the image's start there and an offset
        // of a puts its end there, so H is the distance covered as c goes from 0 to 1. A 1000
        // pixel view with 4000 zoomed pixels has h = 500, a = -3500 and H = 4000.
        const int h = Helper::Round(float(I[axis]) * 0.5f);
        const int a = I[axis] - h - Z[axis];
        const int H = h - a;
        if (Z[axis] > I[axis] && H > 0) {
            // These limits keep the image edges from moving inside the view. In the example c
            // stays between 0.125 and 0.875, which give offsets of 0 and -3000.
            const double lo = std::clamp(double(h) / H, 0.0, 1.0), hi = std::clamp(double(-a) / H, 0.0, 1.0);
            c[axis] = std::clamp(c[axis], std::min(lo, hi), std::max(lo, hi));
        } else {
            // An axis that fits is centred and its former centre is lost: 600 pixels in a view of
            // 1000 start at 200.
            c[axis] = 0.5;
        }
        offset[axis] = double(a) + double(h - a) * (1.0 - c[axis]);
    }
    m_Centre = QPointF(c[0], c[1]);
    m_ImageRect = QRect(inner.left() + int(std::lround(offset[0])), inner.top() + int(std::lround(offset[1])), Z[0], Z[1]);
    const int start[2] = {m_ImageRect.left(), m_ImageRect.top()};
    const int innerStart[2] = {inner.left(), inner.top()};
    double rs[2], rl[2];
    // Start and length of the visible part as fractions of the zoomed image. An offset of -1500
    // with 4000 zoomed pixels in a 1000 pixel view gives 0.375 and 0.25; an image of 600 with
    // margins of 200 gives (1000 - 400) / 600 = 1.
    for (int axis = 0; axis < 2; ++axis) {
        double visible;
        if (start[axis] < innerStart[axis]) {
            rs[axis] = double(innerStart[axis] - start[axis]) / Z[axis];
            visible = I[axis];
        } else {
            rs[axis] = 0.0;
            visible = I[axis] - 2.0 * (start[axis] - innerStart[axis]);
        }
        rl[axis] = visible / Z[axis];
    }
    m_ZoomArea = QRectF(rs[0], rs[1], rl[0], rl[1]);
    // Widget pixels per image pixel, averaged because rounding can make the axes differ slightly.
    // The brush cursor is scaled by it.
    m_fViewScale = float((double(Z[0]) / m_Image.width() + double(Z[1]) / m_Image.height()) * 0.5);
}

// m_Image wraps m_ImageBuffer without copying, so both have to be replaced together. Without a
// source the old image stays. Repainting is left to the caller.
void CSePa_Image::RebuildImage() {
    QSize size;
    const uint16_t* src = Source(&size);
    if (!src) return;
    m_ImageBuffer.Create(size);
    MP_UI_RGB16ToARGB32(size.width(), size.height(), src, m_ImageBuffer.Data());
    m_Image = QImage(reinterpret_cast<uchar*>(m_ImageBuffer.Data()), size.width(), size.height(), 4 * size.width(),
                     QImage::Format_RGB32);
    ++m_iRebuilds;
    UpdateGeometry();
}

// Writing to m_ImageBuffer is enough, as m_Image shares its memory. If the source size has
// changed, the buffer no longer matches and nothing is done; that case needs RebuildImage().
void CSePa_Image::RefreshImageArea(const QRect& area) {
    QSize size;
    const uint16_t* src = Source(&size);
    if (!src || m_Image.isNull() || size != m_Image.size()) return;
    const QRect r = area.intersected(QRect(QPoint(0, 0), size));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const size_t o = size_t(y) * size_t(size.width()) + size_t(r.left());
        MP_UI_RGB16ToARGB32(r.width(), 1, src + o * 3, m_ImageBuffer.Data() + o);
    }
}

QRect CSePa_Image::WidgetRectOf(const QRect& area) const {
    if (m_Image.isNull() || m_ImageRect.isEmpty() || area.isEmpty()) return QRect();
    const double sx = double(m_ImageRect.width()) / m_Image.width(), sy = double(m_ImageRect.height()) / m_Image.height();
    // The start is rounded down and the end up, so partly covered widget pixels are included. At a
    // scale of 0.25, image pixels 10 to 13 become widget pixels 2 to 4, counted from the image's
    // left edge.
    const int x0 = m_ImageRect.left() + int(std::floor(area.left() * sx));
    const int y0 = m_ImageRect.top() + int(std::floor(area.top() * sy));
    const int x1 = m_ImageRect.left() + int(std::ceil((area.right() + 1) * sx));
    const int y1 = m_ImageRect.top() + int(std::ceil((area.bottom() + 1) * sy));
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The brush is moved to the pointer before PaintStep(), and a changed dab count shows that
// something was painted and needs recalculating. The cursor rectangles are updated after that,
// because the partial repaint regions are built from them.
void CSePa_Image::Update(quint32 flags) {
    CSePa_Painter* painter = m_pOwner->Painter();
    const int mode = painter->EditMode();
    QRegion extra;
    if (CSePa_Painter::IsBrushMode(mode) && (flags & SePa::kBrush)) {
        painter->UpdateBrush(m_PointerPos, ImagePixelOf(m_PointerPos));
        const int dabs = painter->DabCount();
        painter->PaintStep();
        if (painter->DabCount() != dabs) {
            // The result around the dab, then only that part of the view.
            painter->CalcResult(painter->Brush());
            const SSPRegion r = MP_CalcSPEffectsRegion(&painter->Effects());
            // x1 and y1 lie just past the region, while both corner points of a QRect belong to
            // it.
            const QRect area(QPoint(r.x0, r.y0), QPoint(r.x1 - 1, r.y1 - 1));
            if (!m_bShowInput) RefreshImageArea(area);
            extra = WidgetRectOf(area).adjusted(-1, -1, 1, 1);
        }
    }
    if (mode == 6 && (flags & SePa::kPick)) painter->PickAt(ImagePixelOf(m_PointerPos), true);
    if (flags & SePa::kResult) RebuildImage();
    RestoreCursor();
    UpdateCursorRect();
    if ((flags & SePa::kCursorOnly) && !(flags & SePa::kResult)) {
        QRegion region = CursorRegion();
        // Without cursor rectangles the whole widget is repainted, which also removes a brush
        // cursor that has just become invalid.
        if (region.isEmpty()) region = QRegion(rect());
        region += extra;
        m_LastRepaint = region;
        repaint(region);
    } else if (!extra.isEmpty() && !(flags & SePa::kResult) && CSePa_Painter::IsBrushMode(mode)) {
        m_LastRepaint = CursorRegion() + extra;
        repaint(m_LastRepaint);
    } else {
        m_LastRepaint = QRegion(rect());
        repaint();
    }
}

// The previous rectangle moves to index 0, so the next repaint covers the old brush cursor as well
// as the new one. A brush of 100 pixels at a view scale of 0.5 gets a side of (100 + 40) * 0.5 =
// 70.
void CSePa_Image::UpdateCursorRect() {
    m_CursorRects[0] = m_CursorRects[1];
    const CSePa_Painter* painter = m_pOwner->Painter();
    const SSePa_Brush& brush = painter->Brush();
    if (CSePa_Painter::IsBrushMode(painter->EditMode()) && brush.IsValid()) {
        const int side = Helper::Round(float(brush.sizePx + 40) * m_fViewScale);
        const int half = Helper::Round(float(side) * 0.5f);
        m_CursorRects[1] = QRect(brush.widgetPos.x() - half, brush.widgetPos.y() - half, side, side);
    } else {
        m_CursorRects[0] = m_CursorRects[1] = QRect();
    }
}

QRegion CSePa_Image::CursorRegion() const {
    QRegion region;
    for (const QRect& r : m_CursorRects)
        if (!r.isEmpty()) region += r.adjusted(-2, -2, 2, 2);
    return region;
}

// Qt keeps override cursors on a stack. Changing the top one instead of pushing another lets a
// single restoreOverrideCursor() undo it. The pixmap keys are compared because all pixmap cursors
// share one shape.
void CSePa_Image::UpdateCursor(const QCursor& cursor) {
    if (QCursor* current = QApplication::overrideCursor()) {
        if (current->shape() == cursor.shape() && current->pixmap().cacheKey() == cursor.pixmap().cacheKey()) return;
        QApplication::changeOverrideCursor(cursor);
        GUI::Log(QStringLiteral("CSePa_Image::UpdateCursor() -> Cursor changed."));
        return;
    }
    QApplication::setOverrideCursor(cursor);
    GUI::Log(QStringLiteral("CSePa_Image::UpdateCursor() -> Cursor set."));
}

// Also sets a cursor: the pipette in mode 6 and the fill cursor in mode 7, while the pointer is
// over the visible part of the image. In other cases it removes the override.
void CSePa_Image::RestoreCursor() {
    const int mode = m_pOwner->Painter()->EditMode();
    if ((mode == 6 || mode == 7) && isVisible() && VisibleRect().contains(mapFromGlobal(QCursor::pos()))) {
        UpdateCursor(mode == 6 ? g_CursorPipette : g_CursorFill);
        return;
    }
    if (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        GUI::Log(QStringLiteral("CSePa_Image::UpdateCursor() -> Cursor restored."));
    }
}

void CSePa_Image::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect dirty = event->rect();
    p.fillRect(dirty, BackgroundColor());
    if (!m_Image.isNull() && !m_ImageRect.isEmpty()) {
        const QRect target = m_ImageRect.intersected(dirty).intersected(InnerRect());
        if (!target.isEmpty()) {
            // Maps the dirty part back to image pixels. With an 8000 pixel wide image shown 4000
            // wide from left -1500, sx is 2 and widget position 0 reads from pixel 3000. The mask
            // images use the same source rectangle and therefore must have the image's size.
            const double sx = double(m_Image.width()) / m_ImageRect.width();
            const double sy = double(m_Image.height()) / m_ImageRect.height();
            const QRectF source((target.left() - m_ImageRect.left()) * sx, (target.top() - m_ImageRect.top()) * sy,
                                target.width() * sx, target.height() * sy);
            p.drawImage(QRectF(target), m_Image, source);
            CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
            const float opacity = m_pOwner->MaskDisplayControls()->EffectiveOpacity();
            if (masks->IsDisplayValid() && masks->HasSelectedMask() && opacity > 0.0f &&
                masks->DisplayImage().size() == m_Image.size()) {
                p.setOpacity(opacity);
                p.drawImage(QRectF(target), masks->DisplayImage(), source);
                p.setOpacity(1.0);
            }
            if (masks->IsOverlayValid() && masks->OverlayMask().HasContent() &&
                masks->OverlayImage().size() == m_Image.size()) {
                p.setOpacity(0.8);
                p.drawImage(QRectF(target), masks->OverlayImage(), source);
                p.setOpacity(1.0);
            }
        }
    }
    const CSePa_Painter* painter = m_pOwner->Painter();
    const SSePa_Brush& brush = painter->Brush();
    if (CSePa_Painter::IsBrushMode(painter->EditMode()) && brush.IsValid()) {
        // The brush's weights around the pointer, then its outline.
        // The preview holds the square of the brush window around its centre.
        const int reach = brush.image.width() / 2;
        const QRectF source(0, 0, 2 * reach, 2 * reach);
        const double r = reach * double(m_fViewScale);
        const QPointF c(brush.widgetPos);
        p.setClipRect(InnerRect());
        p.drawImage(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), brush.image, source);
        p.setRenderHint(QPainter::Antialiasing);
        // The radius is at least 2 widget pixels, so a small brush stays visible when zoomed out.
        // The light line over a wider dark one stands out on both bright and dark images.
        const double outline = std::max(2.0, brush.sizePx * 0.5 * double(m_fViewScale));
        p.setPen(QPen(QColor(0, 0, 0, 160), 3));
        p.drawEllipse(c, outline, outline);
        p.setPen(QPen(QColor(255, 255, 255, 220), 1));
        p.drawEllipse(c, outline, outline);
    }
    p.setClipping(false);
    p.setOpacity(1.0);
    DrawBorder(&p);
}

void CSePa_Image::resizeEvent(QResizeEvent* event) {
    GUI::iCBaseLabel::resizeEvent(event);
    UpdateGeometry();
    emit SigSetZoomAera(m_ZoomArea);
}

// Without a selected mask, or in a mode with no tool handled here, the left button pans as the
// other two do.
void CSePa_Image::mousePressEvent(QMouseEvent* event) {
    m_PointerPos = event->position().toPoint();
    CSePa_Painter* painter = m_pOwner->Painter();
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    const int mode = painter->EditMode();
    if (event->button() == Qt::LeftButton && masks->HasSelectedMask()) {
        if (CSePa_Painter::IsBrushMode(mode)) {
            // One stroke is one undo step.
            masks->SaveUndo();
            painter->ForgetLastDab();
            // State 1 marks a running stroke; mouseReleaseEvent() ends it, and leaveEvent() leaves
            // the brush alone while it lasts.
            painter->SetMouseState(1);
            emit SigUpdate(SePa::kBrush | SePa::kCursorOnly);
            return;
        }
        if (mode == 6) {
            masks->SaveUndo();
            masks->ClearOverlayMask();
            painter->SetMouseState(2);
            painter->PickAt(ImagePixelOf(m_PointerPos), false);
            painter->SetMouseState(0);
            painter->CalcResult(SSePa_Brush());
            emit SigUpdate(SePa::kResult);
            return;
        }
        if (mode == 7) {
            painter->FillSelectedMask();
            return;
        }
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) {
        m_bPanning = true;
        m_PanFrom = m_PointerPos;
    }
}

void CSePa_Image::mouseMoveEvent(QMouseEvent* event) {
    m_PointerPos = event->position().toPoint();
    if (m_bPanning) {
        const QPoint d = m_PointerPos - m_PanFrom;
        m_PanFrom = m_PointerPos;
        // Dividing by the zoomed size makes the image follow the pointer: 40 pixels to the right
        // on 4000 zoomed pixels lower the centre by 0.01. UpdateGeometry() stops the movement at
        // the image edges.
        if (!m_ImageRect.isEmpty())
            SetZoom(QPointF(m_Centre.x() - double(d.x()) / m_ImageRect.width(),
                            m_Centre.y() - double(d.y()) / m_ImageRect.height()),
                    m_fZoom);
        return;
    }
    const int mode = m_pOwner->Painter()->EditMode();
    if (CSePa_Painter::IsBrushMode(mode))
        emit SigUpdate(SePa::kBrush | SePa::kCursorOnly);
    else if (mode == 6)
        emit SigUpdate(SePa::kPick);
    else if (mode == 7)
        RestoreCursor();
}

void CSePa_Image::mouseReleaseEvent(QMouseEvent* event) {
    m_PointerPos = event->position().toPoint();
    m_bPanning = false;
    CSePa_Painter* painter = m_pOwner->Painter();
    if (event->button() == Qt::LeftButton && painter->MouseState() == 1) {
        painter->SetMouseState(0);
        // With flags of 0, Update() repaints the whole view without converting the image again.
        emit SigUpdate(0);
    }
}

void CSePa_Image::mouseDoubleClickEvent(QMouseEvent* event) {
    if (CSePa_Painter::IsBrushMode(m_pOwner->Painter()->EditMode())) return;
    OnDoubleClick(RelativePosOf(event->position().toPoint()));
}

void CSePa_Image::wheelEvent(QWheelEvent* event) {
    OnWheel(event->angleDelta().y());
    event->accept();
}

void CSePa_Image::leaveEvent(QEvent* event) {
    GUI::iCBaseLabel::leaveEvent(event);
    CSePa_Painter* painter = m_pOwner->Painter();
    // A stroke may leave the widget and come back while the button is held, so its pointer
    // position and brush are kept.
    if (painter->MouseState() == 1) return;
    m_PointerPos = QPoint(-1, -1);
    painter->UpdateBrush(m_PointerPos, m_PointerPos);
    if (painter->EditMode() == 6) m_pOwner->MaskContainer()->ClearOverlayMask();
    emit SigUpdate(SePa::kCursorOnly);
}

void CSePa_Image::hideEvent(QHideEvent* event) {
    GUI::iCBaseLabel::hideEvent(event);
    // An override cursor applies to the whole application, so it must not outlast the visible
    // view.
    if (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        GUI::Log(QStringLiteral("CSePa_Image::UpdateCursor() -> Cursor restored."));
    }
}

// ---- radar ----

CSePa_Radar::CSePa_Radar(CSelectivePainter* owner) : GUI::iCBaseLabel(nullptr), m_pOwner(owner) {
    setObjectName(QStringLiteral("sepa_radar"));
    setFixedSize(230, 172);
}

// Scales the 16-bit picture first and converts just the small result. The pixmap is made while
// argb still exists, because the QImage merely wraps its memory. No repaint is requested here.
void CSePa_Radar::RebuildImage() {
    QSize size;
    const uint16_t* rgb = m_pOwner->ResultImage(&size);
    const QRect contents = contentsRect();
    if (!rgb || contents.isEmpty()) return;
    const QSize fitted = Helper::FitToAspect(contents.size(), size);
    if (fitted.isEmpty()) throw Helper::CExceptionInvalidParameter();
    Helper::CRGB48Buffer scaled;
    scaled.Create(fitted);
    MP_MT_zoomPreviewPicture(float(fitted.width()), float(fitted.height()), float(fitted.width()), float(size.width()),
                             float(size.height()), 0.0f, 0.0f, float(size.width()), float(size.height()), rgb,
                             scaled.Data());
    Helper::CARGB32Buffer argb;
    argb.Create(fitted);
    MP_UI_RGB16ToARGB32(fitted.width(), fitted.height(), scaled.Data(), argb.Data());
    const QImage image(reinterpret_cast<const uchar*>(argb.Data()), fitted.width(), fitted.height(), 4 * fitted.width(),
                       QImage::Format_ARGB32);
    m_Thumbnail = GUI::SThreadSafePixmap(&image).m_Pixmap;
}

QRect CSePa_Radar::ThumbnailRect() const {
    if (m_Thumbnail.isNull()) return QRect();
    const QRect c = contentsRect();
    const QSize s = m_Thumbnail.size();
    return QRect(c.left() + (c.width() - s.width()) / 2, c.top() + (c.height() - s.height()) / 2, s.width(), s.height());
}

// Turns fractions of the image into thumbnail pixels: on a thumbnail 200 wide, an area starting at
// 0.375 with width 0.25 begins at 75 and is 50 wide. The minimum of 2 keeps the marker visible at
// high zoom. An empty area, as UpdateGeometry() leaves without an image, gives no marker.
QRect CSePa_Radar::MarkerRect() const {
    const QRect t = ThumbnailRect();
    if (t.isEmpty() || m_ZoomArea.width() <= 0.0 || m_ZoomArea.height() <= 0.0) return QRect();
    return QRect(t.left() + int(std::lround(m_ZoomArea.x() * t.width())),
                 t.top() + int(std::lround(m_ZoomArea.y() * t.height())),
                 std::max(2, int(std::lround(std::min(1.0, m_ZoomArea.width()) * t.width()))),
                 std::max(2, int(std::lround(std::min(1.0, m_ZoomArea.height()) * t.height()))));
}

void CSePa_Radar::OnSetZoomAera(QRectF area) {
    m_ZoomArea = area;
    update();
}

void CSePa_Radar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BackgroundColor());
    const QRect t = ThumbnailRect();
    if (!t.isEmpty()) {
        p.drawPixmap(t, m_Thumbnail);
        const QRect m = MarkerRect().intersected(t);
        if (!m.isEmpty() && (m_ZoomArea.width() < 0.999 || m_ZoomArea.height() < 0.999)) {
            // Everything outside the visible part is dimmed.
            QRegion outside(t);
            outside -= m;
            p.setClipRegion(outside);
            p.fillRect(t, QColor(0, 0, 0, 110));
            p.setClipping(false);
            p.setPen(QPen(QColor(255, 200, 60), 1));
            // A one pixel pen draws the right and bottom lines one pixel past the given size,
            // hence the reduction by 1.
            p.drawRect(m.adjusted(0, 0, -1, -1));
        }
    }
    DrawBorder(&p);
}

// Dragging beyond the thumbnail gives values outside 0 to 1; they are sent unclamped, and
// CSePa_Image::UpdateGeometry() limits such a centre.
void CSePa_Radar::MoveTo(const QPoint& pos) {
    const QRect t = ThumbnailRect();
    if (t.isEmpty()) return;
    emit SigSetZoomCenter(QPointF(double(pos.x() - t.left()) / t.width(), double(pos.y() - t.top()) / t.height()));
}

void CSePa_Radar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) MoveTo(event->position().toPoint());
}

void CSePa_Radar::mouseMoveEvent(QMouseEvent* event) {
    // For a move event button() reports no button, so the held ones are read from buttons().
    if (event->buttons() & Qt::LeftButton) MoveTo(event->position().toPoint());
}

void CSePa_Radar::wheelEvent(QWheelEvent* event) {
    emit SigWheel(event->angleDelta().y());
    event->accept();
}
