/*
 * Builds a row of exclusive, checkable buttons, one for all groups and one per available group,
 * and reports the chosen group through SigGroupSelected. The constructor fills m_Buttons once;
 * afterwards the other methods only change the state of these buttons. EnableSelectors and
 * HighlightChangedGroups read the current state from CRawModule, so they have to be called again
 * when it changes, and both cope with a missing module.
 */
#include "gui/raw/raw_module_selector.h"

#include <QButtonGroup>
#include <QHBoxLayout>

#include "core/mp_settings.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_desc.h"

namespace {

// Position 0 selects all groups; position p stands for group p - 1. The icon
// numbers do not follow the group numbers: the effects group has the last.
const char* const kIcons[kRawGroupCount + 1] = {
    "Raw_Cat00_All",          "Raw_Cat01_WhiteBalance", "Raw_Cat02_DeNoise", "Raw_Cat03_ColorBalance",
    "Raw_Cat04_Luminance",    "Raw_Cat05_Detail",       "Raw_Cat06_Color",   "Raw_Cat07_Palette",
    "Raw_Cat08_Verzeichnung", "Raw_Cat10_FX",           "Raw_Cat09_General",
};

}  // namespace

CRawModuleSelector::CRawModuleSelector(QWidget* parent) : GUI::CSectionFrame(parent) {
    setFixedWidth(340);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(6);
    layout->addSpacing(2);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(true);
    // idPressed reports presses by the user, not setChecked calls, which is why SelectAll emits
    // its signal itself.
    connect(m_pButtonGroup, &QButtonGroup::idPressed, this, &CRawModuleSelector::OnSelection);
    const QColor accent = QColor::fromRgb(QRgb(MP_UI_GetAccentColor()));
    for (int position = 0; position <= kRawGroupCount; ++position) {
        // Position 3, for example, is group 2 and takes the icon Raw_Cat03_ColorBalance.
        // Unavailable groups are skipped but the position still advances, so the icons stay
        // matched.
        const int id = position - 1;
        if (id != -1 && !AvailableGroups().contains(id)) continue;
        auto* b = new CRawModuleGroupButton(this);
        b->setFixedSize(22, 22);
        b->setIcon(GUI::ThemeIcon(QLatin1String(kIcons[position])));
        b->setCheckable(true);
        b->SetColor(accent);
        const QString tip = id == -1 ? tr("tooltip Raw Adjust Window Category Selector All")
                                     : tr("tooltip Raw Adjust Window Category Selector %1")
                                           .arg(CRawModuleValueContainer::GetGroupName(id), 0, QLatin1Char(' '));
        b->setToolTip(Helper::RichToolTip(tip));
        b->m_iGroup = id;
        m_Buttons.append(b);
        m_pButtonGroup->addButton(b, id);
        // The stretch at position 1 takes up the spare width, which keeps the first button at the
        // left edge and gathers the others at the right.
        layout->addWidget(b, position == 1 ? 1 : 0, position == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    layout->addSpacing(2);
}

// Searches by m_iGroup. The result is null for a group that was unavailable at construction, so
// callers must test it.
CRawModuleGroupButton* CRawModuleSelector::Button(int group) const {
    for (CRawModuleGroupButton* b : m_Buttons)
        if (b->m_iGroup == group) return b;
    return nullptr;
}

void CRawModuleSelector::OnSelection(int iGroup) { emit SigGroupSelected(iGroup); }

void CRawModuleSelector::EnableSelectors() {
    CRawModule* w = CRawModule::Instance();
    CRawModuleValueContainer* c = w ? w->ValueContainer() : nullptr;
    for (CRawModuleGroupButton* b : m_Buttons) {
        // Without a module or value container only the button for all groups stays visible.
        // Buttons hidden earlier are shown again once their group is active.
        if (b->m_iGroup == -1 || (c && c->IsGroupActive(b->m_iGroup))) {
            b->show();
            continue;
        }
        GUI::Log(QStringLiteral("CRawModuleSelector::EnableSelectors() -> Disable selector: ") +
                 QString::number(b->m_iGroup));
        b->hide();
    }
}

void CRawModuleSelector::SelectAll() {
    if (CRawModuleGroupButton* all = Button(-1)) {
        all->setChecked(true);
        // Sent before EnableSelectors, so directly connected receivers have already switched to
        // all groups when the buttons are shown or hidden.
        emit SigGroupSelected(-1);
    }
    EnableSelectors();
}

void CRawModuleSelector::HighlightChangedGroups() {
    CRawModule* w = CRawModule::Instance();
    CRawModuleControls* controls = w ? w->Controls() : nullptr;
    for (CRawModuleGroupButton* b : m_Buttons) {
        // The range test keeps the -1 of the button for all groups away from GetGroup; that button
        // is never framed.
        CRawModuleGroup* g = controls && b->m_iGroup >= 0 && b->m_iGroup < kRawGroupCount
                                 ? controls->GetGroup(b->m_iGroup)
                                 : nullptr;
        // Set for each button on each call, so a frame also disappears once its group is no longer
        // changed.
        b->SetFrameHighlight(g && g->isChanged());
    }
}
