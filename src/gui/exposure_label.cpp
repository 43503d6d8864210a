#include "gui/exposure_label.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "gui/frame_host.h"

HDRExposureLabel::HDRExposureLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {
    setFixedSize(104, 60);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
}

void HDRExposureLabel::ApplySelectionStyle(bool selected) {
    // Selected: a wide frame in the theme's selection colour; otherwise a
    // thin one in the border colours.
    const QString sheet =
        selected ? QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS; border-style: solid; border-width: "
                                  "%1px; border-color: #STYLE_SELECTCOLOR; background: #STYLE_BACKGROUND; }")
                       .arg(m_iBorderWidth + 2)
                 : QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: "
                                  "%1px; border-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 "
                                  "#STYLE_BORDERCOLOR+2, stop: 1 #STYLE_BORDERCOLOR+3); background: "
                                  "#STYLE_BACKGROUND; }")
                       .arg(1);
    // Setting a sheet repolishes the label even when it is the same: a dock
    // of hundreds of tiles clears every tile's selection at each pick.
    const QString themed = GUI::FrameHost().ReplaceStyleTags(sheet);
    if (themed != styleSheet()) setStyleSheet(themed);
}

void HDRExposureLabel::SetSelected(bool selected) {
    if (!m_bSelectable) return;
    ApplySelectionStyle(selected);
    m_bSelected = selected;
}

void HDRExposureLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (m_bIgnoreClicks) return;
    // The new state comes from the state before the signal: whatever the
    // listeners do to the selection meanwhile is overwritten, which makes a
    // pair of thumbnails behave like radio buttons.
    const bool before = m_bSelected;
    emit clicked();
    const bool next = (before && m_bKeepSelected) ? true : !before;
    if (m_bSelectable) {
        ApplySelectionStyle(next);
        m_bSelected = next;
    }
}

void HDRExposureLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handling takes the double click for one more press, so it
    // toggles once more before the double click is reported.
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void HDRExposureLabel::enterEvent(QEnterEvent* event) {
    emit entered();
    QLabel::enterEvent(event);
}

void HDRExposureLabel::leaveEvent(QEvent* event) {
    emit left();
    QLabel::leaveEvent(event);
}
