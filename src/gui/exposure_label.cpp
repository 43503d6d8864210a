#include "gui/exposure_label.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "gui/frame_host.h"

HDRExposureLabel::HDRExposureLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {
    setFixedSize(104, 60);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    ShowStyle(false);
}

void HDRExposureLabel::ShowStyle(bool selected) {
    // Selected: a wide frame in the theme's highlight colour; otherwise a
    // thin one in the border colour.
    const QString sheet = selected ? QStringLiteral("QLabel { border: %1px solid #STYLE_MAINCOLOR; }")
                                         .arg(m_iBorderWidth + 2)
                                   : QStringLiteral("QLabel { border: 1px solid #STYLE_BORDERCOLOR; }");
    setStyleSheet(GUI::FrameHost().ReplaceStyleTags(sheet));
}

void HDRExposureLabel::SetSelected(bool selected) {
    if (!m_bSelectable) return;
    ShowStyle(selected);
    m_bSelected = selected;
}

void HDRExposureLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (m_bIgnoreClicks) return;
    // Listeners learn of the click while the old state still holds.
    emit clicked();
    const bool next = (m_bSelected && m_bStaysSelected) ? true : !m_bSelected;
    if (m_bSelectable) {
        ShowStyle(next);
        m_bSelected = next;
    }
}

void HDRExposureLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit entered();
}

void HDRExposureLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit left();
}
