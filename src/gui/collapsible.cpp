/*
 * Folds a section by hiding its registered widgets and taking the margins off its registered
 * layouts. A press on the header travels through clicked() to collapseClicked() and on to
 * setExpanded(), which updates the widgets, the layouts, the arrow and the bottom margin before it
 * emits collapse(). Switching collapsing off forces the section open and remembers the earlier
 * state for when it is switched on again.
 */
#include "gui/collapsible.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/frame_host.h"
#include "gui/icons.h"

void HDRCollapsibleHeader::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    // The event's button is not looked at, so a press of any mouse button counts.
    emit clicked();
}

HDRCollapsible::HDRCollapsible(QWidget* parent) : QGroupBox(parent) {
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setAlignment(Qt::AlignTop);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setContentsMargins(11, 2, 11, 11);

    m_pHeader = new HDRCollapsibleHeader(this);
    m_pMainLayout->addWidget(m_pHeader);
    auto* row = new QHBoxLayout(m_pHeader);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_pHeader, &HDRCollapsibleHeader::clicked, this, &HDRCollapsible::collapseClicked);

    m_pArrowLabel = new QLabel(m_pHeader);
    m_pArrowLabel->setFixedSize(22, 22);
    m_pArrowLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_pArrowLabel);
    updateArrow();

    m_pTitleLabel = new QLabel(m_pHeader);
    // Titles may come from image files (a camera make): never markup.
    m_pTitleLabel->setTextFormat(Qt::PlainText);
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitleLabel->setFixedWidth(200);
    row->addWidget(m_pTitleLabel);
    applyTitleStyle();
}

void HDRCollapsible::setTitle(const QString& title) { m_pTitleLabel->setText(title); }
QString HDRCollapsible::title() const { return m_pTitleLabel->text(); }

void HDRCollapsible::addWidget(QWidget* widget, bool addToLayout, bool collapsible) {
    // The two flags are independent: one places the widget in the section, the other makes it
    // fold. The list holds plain pointers and entries are never taken out, so a registered widget
    // must not be deleted while the section can still fold.
    if (!widget) return;
    if (addToLayout) m_pMainLayout->addWidget(widget);
    if (collapsible) m_Widgets.append(widget);
}

void HDRCollapsible::registerWidget(QWidget* widget) {
    if (widget) m_Widgets.append(widget);
}

void HDRCollapsible::addLayout(QLayout* layout, bool collapsible) {
    if (!layout) return;
    m_pMainLayout->addLayout(layout);
    if (collapsible) {
        m_Layouts.append(layout);
        // Kept at the same index as its layout, because folding overwrites the margins and
        // unfolding restores them from here.
        m_Margins.append(layout->contentsMargins());
    }
}

void HDRCollapsible::setExpanded(bool expanded) {
    if (!m_bCollapsible) return;
    for (QWidget* w : m_Widgets) w->setVisible(expanded);
    // A layout has no visibility of its own, so only its margins go; being in a registered layout
    // does not hide a widget.
    for (int i = 0; i < m_Layouts.size(); ++i) m_Layouts[i]->setContentsMargins(expanded ? m_Margins[i] : QMargins());
    m_bExpanded = expanded;
    updateArrow();
    m_pMainLayout->setContentsMargins(11, 2, 11, expanded ? 11 : 2);
    emit collapse();
}

void HDRCollapsible::collapseClicked() {
    if (m_bCollapsible) setExpanded(!m_bExpanded);
}

void HDRCollapsible::setChanged(bool changed) {
    if (changed == m_bChanged) return;
    m_bChanged = changed;
    updateArrow();
}

void HDRCollapsible::setCollapsible(bool collapsible) {
    if (collapsible == m_bCollapsible) return;
    if (!collapsible) {
        // Both branches call setExpanded while m_bCollapsible is true, since it returns at once
        // otherwise. A folded section therefore opens here, and folds again when collapsing is
        // switched back on.
        m_bRememberedExpanded = m_bExpanded;
        setExpanded(true);
    } else {
        m_bCollapsible = true;
        setExpanded(m_bRememberedExpanded);
    }
    m_bCollapsible = collapsible;
    m_pArrowLabel->setVisible(collapsible);
    applyTitleStyle();
}

QString HDRCollapsible::arrowIconName() const {
    QString name = m_bExpanded ? QStringLiteral("CollapsableArrowUp") : QStringLiteral("CollapsableArrowDown");
    if (m_bChanged) name += QStringLiteral("_Changed");
    return name;
}

void HDRCollapsible::updateArrow() { m_pArrowLabel->setPixmap(GUI::ThemeIcon(arrowIconName()).pixmap(16, 16)); }

void HDRCollapsible::applyTitleStyle() {
    QString style = QStringLiteral("QLabel { font-size: 11px; font-weight: bold; }");
    if (m_bCollapsible) style += QStringLiteral(" QLabel:hover { color: #STYLE_TEXTCOLOR-4; }");
    m_pTitleLabel->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(style));
}
