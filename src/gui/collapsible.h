// Titled section of the panels whose registered widgets and sub-layouts fold
// away with a click on its header row.
#pragma once

#include <QGroupBox>
#include <QMargins>
#include <QVarLengthArray>

class QLabel;
class QLayout;
class QVBoxLayout;

// The header row: reports a press as clicked().
class HDRCollapsibleHeader : public QWidget {
    Q_OBJECT
public:
    explicit HDRCollapsibleHeader(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class HDRCollapsible : public QGroupBox {
    Q_OBJECT
public:
    explicit HDRCollapsible(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    bool isExpanded() const { return m_bExpanded; }
    bool isChanged() const { return m_bChanged; }
    bool isCollapsible() const { return m_bCollapsible; }
    void addWidget(QWidget* widget, bool addToLayout = true, bool collapsible = true);
    void registerWidget(QWidget* widget);
    void addLayout(QLayout* layout, bool collapsible = true);
    void setExpanded(bool expanded);
    void setChanged(bool changed);
    void setCollapsible(bool collapsible);

    HDRCollapsibleHeader* header() const { return m_pHeader; }
    QLabel* arrowLabel() const { return m_pArrowLabel; }
    // Name of the icon the arrow shows now.
    QString arrowIconName() const;

signals:
    void collapse();

public slots:
    void collapseClicked();

private:
    void updateArrow();
    void applyTitleStyle();

    QVBoxLayout* m_pMainLayout = nullptr;
    HDRCollapsibleHeader* m_pHeader = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pArrowLabel = nullptr;
    bool m_bExpanded = true;
    bool m_bChanged = false;
    bool m_bCollapsible = true;
    bool m_bRememberedExpanded = true;
    QVarLengthArray<QWidget*, 256> m_Widgets;
    QVarLengthArray<QLayout*, 256> m_Layouts;
    QVarLengthArray<QMargins, 256> m_Margins;
};
