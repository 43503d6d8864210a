/*
 * Hands mouse and leave events to the selection, reports through SigUpdate and only then calls the
 * base class. The handlers and the painting do nothing while the label has no pixmap.
 * SetImagePlacement has to run before input takes effect, since the selection ignores it until it
 * holds an image rectangle.
 */
#include "dialogs/crop/crop_label.h"

#include <QMouseEvent>
#include <QPainter>

#include "files/crop_caption.h"

CCropLabel::CCropLabel(QWidget* parent, int handleSize, const SCropData* data, const CAspectRatio* aspect)
    : GUI::CBaseLabel(parent),
      m_iHandleSize(handleSize),
      m_pData(data),
      m_pSelection(std::make_unique<CCropSelection>(handleSize, data, aspect)) {
    setObjectName(QStringLiteral("crop_view"));
    // Hovering needs move events without a pressed button, and a press only grabs a handle that is
    // already hovered.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    m_pSelection->Reset();
    ClearPlacement();
}

CCropLabel::~CCropLabel() = default;

bool CCropLabel::HasViewImage() const {
    const QPixmap pm = pixmap();
    return !pm.isNull();
}

void CCropLabel::ClearPlacement() { m_rcPlacement.Set(0, 0, 0, 0); }

// With s = 8 and a width of 400 the image may span x 16 to 384. The selection takes the placement
// only while it has no image rectangle; after that, only m_rcPlacement follows.
void CCropLabel::SetImagePlacement(const Helper::SClampedRectF& placement) {
    const int s = m_iHandleSize;
    Helper::CClampedRect bounds;
    bounds.SetHorizontalRange(2 * s, width() - 2 * s);
    bounds.SetVerticalRange(2 * s, height() - 2 * s);
    bounds.SetToRange();
    m_rcPlacement = Helper::CClampedRect::FromRelative(bounds, placement);
    m_pSelection->SetFrame(m_rcPlacement);
}

void CCropLabel::OnMoveSelection(int id) {
    if (!HasViewImage()) return;
    m_pSelection->MoveBy(CCropSelection::KeyboardStep(id));
    emit SigUpdate(0);
}

void CCropLabel::mousePressEvent(QMouseEvent* event) {
    if (!HasViewImage()) return;
    m_pSelection->OnMousePress(event->position().toPoint(), event->button());
    emit SigUpdate(3);
    GUI::CBaseLabel::mousePressEvent(event);
}

void CCropLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!HasViewImage()) return;
    m_pSelection->OnMouseRelease(event->position().toPoint(), event->button(), event->buttons());
    emit SigUpdate(3);
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CCropLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!HasViewImage()) return;
    // A successful double click has emptied the selection, so no frame is painted until
    // SetImagePlacement runs again.
    if (m_pSelection->OnDoubleClick(event->position().toPoint())) emit SigUpdate(3);
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CCropLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!HasViewImage()) return;
    m_pSelection->OnMouseMove(event->position().toPoint(), event->buttons());
    emit SigUpdate(0);
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCropLabel::leaveEvent(QEvent* event) {
    if (!HasViewImage()) return;
    m_pSelection->OnLeave();
    emit SigUpdate(3);
    GUI::CBaseLabel::leaveEvent(event);
}

void CCropLabel::paintEvent(QPaintEvent*) {
    if (!HasViewImage()) return;
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(2 * m_iHandleSize, 2 * m_iHandleSize, pixmap());
    if (m_pData)
        DrawSubTitle(&p, Helper::CClampedRect::FromRelative(m_rcPlacement, m_pSelection->GetRelativeCrop()), *m_pData,
                     true);
    // Painted last so that the frame and handles lie over the caption.
    m_pSelection->Paint(&p);
}
