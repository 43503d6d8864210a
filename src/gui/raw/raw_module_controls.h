// The parameter panel of the RAW adjust window: one collapsible group per
// parameter group, the sliders, colour spin boxes and check boxes generated
// from the descriptor tables, the white-balance colour row, the grid
// settings and a defaults button per group.
#pragma once

#include <QList>
#include <QScrollArea>

#include "gui/collapsible.h"
#include "gui/controls.h"
#include "gui/log.h"
#include "gui/slider.h"
#include "gui/spin_boxes.h"
#include "gui/raw/raw_module_desc.h"
#include "model/raw_data.h"

class QPushButton;

class CRawModuleGroup : public HDRCollapsible {
    Q_OBJECT
public:
    explicit CRawModuleGroup(QWidget* parent) : HDRCollapsible(parent) {}
    int m_iGroup = -1;
};

// A control of the panel: the widget, its own copy of its descriptor, and
// whether its value applies to the current image. An inactive control
// refuses to be shown, so it stays hidden inside an expanded group.
template <typename W, typename D>
class CRawModuleControl : public W {
public:
    template <typename... A>
    explicit CRawModuleControl(const D& desc, A&&... args) : W(std::forward<A>(args)...), m_Desc(desc) {}

    void setVisible(bool visible) override {
        if (visible && !m_bActive) {
            GUI::Log(QStringLiteral("CRawModuleControl::setVisible() -> Disable control: ") +
                     QString::number(m_Desc.id));
            W::setVisible(false);
            return;
        }
        W::setVisible(visible);
    }

    D m_Desc;
    bool m_bActive = false;
};

class CRawModuleSlider : public CRawModuleControl<GUI::CSlider, SRawModuleSliderDesc> {
    Q_OBJECT
public:
    CRawModuleSlider(QWidget* parent, const SRawModuleSliderDesc& desc);
};

class CRawModuleSpinBox : public CRawModuleControl<GUI::CSpinBoxExt, SRawModuleSpinBoxDesc> {
    Q_OBJECT
public:
    CRawModuleSpinBox(QWidget* parent, const SRawModuleSpinBoxDesc& desc);
    float GetValueF() const { return RawNormalise(value(), m_Desc.minimum, m_Desc.maximum); }
    void SetValueF(float v, bool silent) { SetValue(RawDenormalise(v, m_Desc.minimum, m_Desc.maximum), silent); }
};

class CRawModuleCheckBox : public CRawModuleControl<GUI::CCheckBox, SRawModuleCheckBoxDesc> {
    Q_OBJECT
public:
    CRawModuleCheckBox(QWidget* parent, const SRawModuleCheckBoxDesc& desc);
};

class CRawModuleControls : public QScrollArea {
    Q_OBJECT
public:
    explicit CRawModuleControls(QWidget* parent);

    // Back to the state of a fresh opening: all groups selected (applied at
    // the next update), grid off, active flags from the value container,
    // every group collapsed.
    void ResetState();
    // Sets every control from the window's values and applies the group
    // state; only while the panel is visible and setControls is true.
    void UpdateFromValues(bool setControls);
    // The current values become the double-click and reset defaults.
    void SetDefaultsFromValues();
    bool IsGridVisible() const;

    const QList<CRawModuleSlider*>& Sliders() const { return m_Sliders; }
    const QList<CRawModuleSpinBox*>& SpinBoxes() const { return m_SpinBoxes; }
    const QList<CRawModuleCheckBox*>& CheckBoxes() const { return m_CheckBoxes; }
    const QList<CRawModuleGroup*>& Groups() const { return m_Groups; }
    const QList<QPushButton*>& DefaultButtons() const { return m_DefaultButtons; }
    CRawModuleGroup* GetGroup(int group) const;
    int GetGroupIndex(int group) const;
    QPushButton* PipetteButton() const { return m_pPipetteButton; }
    QPushButton* ColorResetButton() const { return m_pColorResetButton; }
    QPushButton* GridButton() const { return m_pGridButton; }
    GUI::CSlider* GridSizeSlider() const { return m_pGridSizeSlider; }
    GUI::CSlider* GridOpacitySlider() const { return m_pGridOpacitySlider; }

    bool m_bOpenModifiedGroups = false;
    bool m_bSelectionChanged = true;
    int m_iSelectedGroup = -1;
    SRawModuleData m_DefaultData;
    bool m_bGridEnabled = false;
    float m_fGridSize = 0.5f;
    float m_fGridOpacity = 0.5f;

signals:
    void SigUpdate(quint32 uiUpdateFlags);
    void SigPipette(bool bState);

public slots:
    void OnControlUpdated();
    void OnPipette(bool bState);
    void OnSetColor(QColor Color);
    void OnResetColor();
    void OnGroupSelected(int iSelectedGroup);
    void OnGridEnable(bool bState);
    void OnGridSize();
    void OnGridOpacity();
    void OnCollapseGroup();
    void OnGroupDefaults(int iGroup);

private:
    void InitDefaultValues();
    void CreateGroups();
    void CreateGridControls();
    void CreateSliders();
    void CreateCheckBoxes();
    void CreateColorControls();
    void CreateDefaultButtons();
    void ApplyGroupSelection();
    void UpdateChangedGroups();
    void ExpandChangedGroups();
    void UpdateDefaultButtons();
    // Writes x for the float identifier when it differs from the stored value.
    bool StoreValue(int id, float x);

    QVBoxLayout* m_pLayout = nullptr;
    QPushButton* m_pPipetteButton = nullptr;
    QPushButton* m_pColorResetButton = nullptr;
    QList<CRawModuleSlider*> m_Sliders;
    QList<CRawModuleSpinBox*> m_SpinBoxes;
    QList<CRawModuleCheckBox*> m_CheckBoxes;
    QList<CRawModuleGroup*> m_Groups;
    QList<QPushButton*> m_DefaultButtons;
    QList<QWidget*> m_GroupSpacers;
    QPushButton* m_pGridButton = nullptr;
    GUI::CSlider* m_pGridSizeSlider = nullptr;
    GUI::CSlider* m_pGridOpacitySlider = nullptr;
};
