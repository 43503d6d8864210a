// The row of group buttons above the RAW parameter panel: one for all groups
// and one per available group; the buttons of groups that do not apply to
// the current image are hidden, those of changed groups framed.
#pragma once

#include <QList>

#include "gui/controls.h"

class QButtonGroup;

class CRawModuleGroupButton : public GUI::CPushButton {
    Q_OBJECT
public:
    explicit CRawModuleGroupButton(QWidget* parent) : GUI::CPushButton(parent) {}
    int m_iGroup = -1;
};

class CRawModuleSelector : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CRawModuleSelector(QWidget* parent);

    void EnableSelectors();
    void SelectAll();
    void HighlightChangedGroups();
    const QList<CRawModuleGroupButton*>& Buttons() const { return m_Buttons; }
    CRawModuleGroupButton* Button(int group) const;

signals:
    void SigGroupSelected(int iGroup);

public slots:
    void OnSelection(int iGroup);

private:
    QButtonGroup* m_pButtonGroup = nullptr;
    QList<CRawModuleGroupButton*> m_Buttons;
};
