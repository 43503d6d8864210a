// The merge operator dock: construction, the operator list, the presets,
// the smoothing choice, the parameter panels and the parameter block.
#include "gui/docks/operator_dock.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gui/controls.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"

// Q_INIT_RESOURCE has to be used outside any namespace, which is why this stands alone above the
// anonymous one. It makes a resource available even when it is linked in through a static library.
static void initOperatorResources() { Q_INIT_RESOURCE(hdr_operators); }

namespace {

// Translation context of the texts that come from the definition file, kept apart from the dock's
// own tr() texts.
constexpr const char* kDefinitionContext = "HDROperators.xml";

// The markup makes Qt treat the tooltip as rich text, which wraps long lines.
QString richTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// A key without a translation comes back unchanged, so a definition text that nobody translated is
// shown as written in the file.
QString definitionText(const QString& key) {
    return QCoreApplication::translate(kDefinitionContext, key.toUtf8().constData());
}

}  // namespace

// ---- the operator list ----

_QListWidgetWithContextMenu::_QListWidgetWithContextMenu(QWidget* parent) : QListWidget(parent) {
    m_pResetAction = new QAction(GUI::ThemeIcon(QStringLiteral("KontextMenuToDefault")), tr("zurücksetzen"), this);
    connect(m_pResetAction, &QAction::triggered, this, &_QListWidgetWithContextMenu::contextClick);
}

void _QListWidgetWithContextMenu::contextMenuEvent(QContextMenuEvent* event) {
    // Stored before the menu opens because exec() blocks and the action's signal arrives while it
    // runs. A click on the empty area finds no item and opens no menu.
    m_pContextItem = itemAt(event->pos());
    if (m_pContextItem) {
        QMenu menu(this);
        // The menu does not take ownership of the action, which belongs to the list and is used
        // again for the next menu.
        menu.addAction(m_pResetAction);
        menu.exec(event->globalPos());
    }
    QListWidget::contextMenuEvent(event);
}

void _QListWidgetWithContextMenu::contextClick() {
    if (sender() == m_pResetAction) emit itemContextResetClicked(m_pContextItem);
}

// ---- construction ----

HDROperatorDockWidget::HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    // Must run before the definitions are read, as they come from this resource. The other
    // constructor gets its definitions from the caller and needs no resource.
    initOperatorResources();
    build(kfops::ShippedOperatorDefinitions());
}

HDROperatorDockWidget::HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags,
                                             const QByteArray& definitions)
    : HDRDockWidget(title, parent, flags) {
    build(definitions);
}

HDROperatorDockWidget::~HDROperatorDockWidget() = default;

// The steps depend on each other: the list must hold its operators before the presets are filtered
// against it, the slider table must have its size before the panels fill it, and the panels must
// exist before ResetOperators selects a row and so starts the handlers.
void HDROperatorDockWidget::build(const QByteArray& definitions) {
    m_iOperatorCount = 0;
    const std::vector<kfops::SOperatorDefinition> operators = kfops::ReadOperatorDefinitions(definitions);

    // Keeps the content widget at the size its layout asks for, so it shrinks and grows as groups
    // are hidden or shown.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(5);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);

    CreateSendToButtons();
    createFusionGroup();

    m_pOperatorList = new _QListWidgetWithContextMenu(m_pContentWidget);
    for (const kfops::SOperatorDefinition& op : operators) {
        ++m_iOperatorCount;
        // Creating the item with the list as parent appends it, so the list row equals the index
        // in operators. The visible text is translated; the kernel name goes into UserRole, where
        // GetOperatorKernel and listItemEntered read it.
        auto* item = new QListWidgetItem(definitionText(op.name), m_pOperatorList);
        item->setData(Qt::UserRole, op.kernel);
        if (m_iOperatorCount == 1) m_pOperatorList->setCurrentItem(item);
    }
    const int rowHeight = m_iOperatorCount ? std::max(8, m_pOperatorList->sizeHintForRow(0)) : 8;
    // One row more than there are operators, so the entries fit without scrolling; an empty list
    // keeps the height of 8.
    m_pOperatorList->setFixedHeight(int(m_iOperatorCount + 1) * rowHeight);
    m_pParameterSliders.assign(m_iOperatorCount, {});
    // A null entry means that the slot has no slider, and the code that walks this table checks
    // for it.
    for (auto& row : m_pParameterSliders) row.fill(nullptr);

    m_pPresetGroupBox = new QGroupBox(tr("HDR Presets"), m_pContentWidget);
    m_pPresetGroupBox->setFixedHeight(50);
    m_pPresetGroupBox->setToolTip(richTip(tr("tooltip HDRPreset Groupbox")));
    auto* presetLayout = new QVBoxLayout(m_pPresetGroupBox);
    presetLayout->setContentsMargins(4, 1, 4, 5);
    m_pPresetComboBox = new GUI::CComboBox(m_pPresetGroupBox);
    presetLayout->addWidget(m_pPresetComboBox);
    m_pContentLayout->addWidget(m_pPresetGroupBox);
    m_pContentLayout->addWidget(m_pOperatorList);
    const auto& table = kfops::PresetTable();
    // Presets of operators the list does not have are left out. As the table ascends by operator,
    // these are at the end, and combo index + 1 remains the table row: with three operators, rows
    // 1 to 9 fill indices 0 to 8.
    for (int row = 1; row < kfops::kPresetRows; ++row)
        if (table[size_t(row)].Operator() < m_pOperatorList->count())
            m_pPresetComboBox->addItem(tr(kfops::PresetKey(row).toUtf8().constData()));
    m_pPresetComboBox->setMaxVisibleItems(41);
    m_pPresetComboBox->setMinimumWidth(245);
    // Done before the connection below, so choosing the initial preset does not apply it while the
    // sliders are still missing.
    ResetPreset();
    connect(m_pPresetComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDROperatorDockWidget::comboBoxIndexChanged);

    m_pSmoothingGroupBox = new QGroupBox(QString(), m_pContentWidget);
    m_pSmoothingGroupBox->setFixedHeight(50);
    m_pSmoothingGroupBox->setToolTip(richTip(tr("tooltip HDRSmoothing Groupbox")));
    auto* smoothingLayout = new QVBoxLayout(m_pSmoothingGroupBox);
    smoothingLayout->setContentsMargins(4, 1, 4, 5);
    m_pSmoothingComboBox = new GUI::CComboBox(m_pSmoothingGroupBox);
    m_pSmoothingComboBox->setMinimumWidth(245);
    smoothingLayout->addWidget(m_pSmoothingComboBox);
    m_pContentLayout->addWidget(m_pSmoothingGroupBox);
    connect(m_pSmoothingComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDROperatorDockWidget::smoothingSelected);

    m_pParameterGroupBox = new QGroupBox(QString(), m_pContentWidget);
    auto* parameterLayout = new QVBoxLayout(m_pParameterGroupBox);
    parameterLayout->setContentsMargins(0, 0, 0, 0);
    m_pParameterStack = new QStackedWidget();
    parameterLayout->addWidget(m_pParameterStack);
    m_pContentLayout->addWidget(m_pParameterGroupBox);
    // The panel switches before operatorSelected runs.
    connect(m_pOperatorList, &QListWidget::currentRowChanged, m_pParameterStack, &QStackedWidget::setCurrentIndex);
    connect(m_pOperatorList, &QListWidget::currentRowChanged, this, &HDROperatorDockWidget::operatorSelected);
    connect(m_pOperatorList, &QListWidget::itemDoubleClicked, this, &HDROperatorDockWidget::itemDoubleClicked);
    connect(m_pOperatorList, &_QListWidgetWithContextMenu::itemContextResetClicked, this,
            &HDROperatorDockWidget::itemDoubleClicked);
    // Without mouse tracking itemEntered would come only while a button is held, and the tooltip
    // would not follow the pointer.
    m_pOperatorList->setMouseTracking(true);
    connect(m_pOperatorList, &QListWidget::itemEntered, this, &HDROperatorDockWidget::listItemEntered);
    createParameterPanels(operators);
    UpdateStyleSheet();

    createDeGhostGroup();
    createDepthmapGroup();
    createDynamicsGroup();
    UpdateDynamicsIllustration();
    m_pDynamicRangeLabel->hide();
    m_pSigmoidGroupBox->hide();

    // The main window connects the two signals to its slots of the same names.
    m_pPresetComboBox->setFixedWidth(width() - 40);
    // Hidden, but still in use: the list holds the chosen operator and the sliders its values,
    // which the presets write and GetOperatorParameters reads.
    m_pOperatorList->hide();
    m_pSmoothingGroupBox->hide();
    m_pParameterGroupBox->hide();
    setFixedHeight(90);  // the preset group alone
    // The dock's height follows what it shows (the hand-off buttons add
    // theirs), so it never scrolls; a taller title bar of the theme would
    // otherwise bring up a scroll bar for the last pixels of the margin.
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pSigmoidGroupBox->hide();

    // Holds back only the dock's own signals. The list can still call operatorSelected, so the
    // title and the smoothing group are set up, but no operatorUpdated leaves the constructor.
    blockSignals(true);
    ResetOperators();
    blockSignals(false);
    m_pContentWidget->adjustSize();
}

void HDROperatorDockWidget::createParameterPanels(const std::vector<kfops::SOperatorDefinition>& operators) {
    // One panel per operator, in list order, even if it has no slider; the stack is switched by
    // list row, so skipping a panel would shift the ones after it.
    for (size_t row = 0; row < operators.size(); ++row) {
        const kfops::SOperatorDefinition& op = operators[row];
        auto* panel = new QWidget();
        m_pParameterStack->addWidget(panel);
        auto* layout = new QVBoxLayout(panel);
        layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        // Goes by display position and looks up the slot that asks for it. With three parameters
        // of order 2, 0 and 1 the layout shows slots 1, 2, 0. An order outside 0 to parameterCount
        // - 1 is never reached and its slot gets no slider; equal orders follow slot order.
        for (int position = 0; position < op.parameterCount; ++position) {
            for (int slot = 0; slot < kfops::kParameterSlots; ++slot) {
                const auto& p = op.parameters[size_t(slot)];
                if (!p || p->order != position) continue;
                auto* slider = new HDRSlider(panel, definitionText(p->name), definitionText(p->low),
                                             definitionText(p->high), p->unit, p->minimum, p->maximum, 5,
                                             p->grating, false, definitionText(p->style), false);
                // Filed by slot, not by display position, since presets and the parameter block
                // count in slots.
                m_pParameterSliders[row][size_t(slot)] = slider;
                layout->addWidget(slider);
                slider->setToolTip(richTip(definitionText(p->tooltip)));
                // Set before the connection is made, so the starting value does not run
                // parameterSliderValueChanged on a half-built dock.
                slider->setValueF(p->defaultValue);
                slider->setDefaultValueF(p->defaultValue);
                connect(slider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::parameterSliderValueChanged);
            }
        }
    }
}

// ---- answers ----

QString HDROperatorDockWidget::GetOperatorKernel() const {
    // Gives an empty string when nothing is selected.
    const QListWidgetItem* item = m_pOperatorList ? m_pOperatorList->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The caller provides room for kParameterSlots * kParameterColumns = 11 * 256 = 2816 floats. Each
// slot owns a row of 256 of which only the first is set, so slot 4 lands at index 1024.
void HDROperatorDockWidget::GetOperatorParameters(float* block) const {
    if (!block) return;
    // Cleared before the row check, so without a selection the caller gets zeros and not old
    // contents; slots without a slider also stay 0.
    std::memset(block, 0, sizeof(float) * kfops::kParameterSlots * kfops::kParameterColumns);
    const int row = m_pOperatorList ? m_pOperatorList->currentRow() : -1;
    if (row < 0 || row >= int(m_iOperatorCount)) return;
    for (int slot = 0; slot < kfops::kParameterSlots; ++slot)
        if (const HDRSlider* s = m_pParameterSliders[size_t(row)][size_t(slot)])
            block[slot * kfops::kParameterColumns] = s->getValueF();
}

HDRSlider* HDROperatorDockWidget::ParameterSlider(int row, int slot) const {
    if (row < 0 || row >= int(m_iOperatorCount) || slot < 0 || slot >= kfops::kParameterSlots) return nullptr;
    return m_pParameterSliders[size_t(row)][size_t(slot)];
}

void HDROperatorDockWidget::getInfoText(QString& text) { text = tr("HDROperatorDockWidget keenframe"); }

void HDROperatorDockWidget::UpdateStyleSheet() {
    // The style tags are replaced at the time of the call, so the panels keep their present look
    // until this runs again.
    if (!m_pParameterStack) return;
    m_pParameterStack->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(
        QStringLiteral("QWidget { background-color: transparent; } QToolTip { background: qlineargradient(x1: 0, "
                       "y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); color: "
                       "#STYLE_TEXTCOLOR+1; font: 11px; font-family: \"Arial\"; border-style: outset; border: 1px "
                       "solid; border-color: #STYLE_MAINCOLOR+1; border-radius: STYLE_BORDERRADIUS; }")));
}

// ---- resets ----

void HDROperatorDockWidget::ResetOperatorParameters(int row) {
    if (row < 0 || row >= int(m_iOperatorCount)) return;
    for (HDRSlider* s : m_pParameterSliders[size_t(row)]) {
        if (!s) continue;
        // Silences the slider so that resetting a whole row does not run the change handler for
        // each slot; the caller reports once if it needs to. The earlier blocking state is put
        // back in case the slider was already silenced.
        const bool was = s->blockSignals(true);
        s->resetToDefault();
        s->blockSignals(was);
    }
}

void HDROperatorDockWidget::ResetOperators() {
    for (int row = 0; row < int(m_iOperatorCount); ++row) ResetOperatorParameters(row);
    // Row 1 is the operator of the preset that ResetPreset picks. Selecting the row that is
    // already current sends no signal, so operatorSelected runs only when the row really changes.
    m_pOperatorList->setCurrentRow(m_iOperatorCount >= 2 ? 1 : 0);
    if (m_pSigmoidSlider) m_pSigmoidSlider->resetToDefault();
    UpdateDynamicsIllustration();
}

// The values are stored operator by operator with one entry per slot, and 0 where there is no
// slider. Slot 4 of operator 1 is therefore entry 1 * 11 + 4 = 15. RestoreSettings relies on the
// same layout.
HDROperatorDockWidget::SSettingsState HDROperatorDockWidget::CaptureSettings() const {
    SSettingsState state;
    state.preset = m_pPresetComboBox->currentIndex();
    state.row = m_pOperatorList->currentRow();
    for (const auto& row : m_pParameterSliders)
        for (const HDRSlider* s : row) state.values.push_back(s ? s->intValue() : 0);
    state.dynamics = m_pSigmoidSlider ? m_pSigmoidSlider->intValue() : 0;
    return state;
}

void HDROperatorDockWidget::RestoreSettings(const SSettingsState& state) {
    // With both controls silenced, neither the preset is applied nor operatorSelected run; either
    // could overwrite values that are about to be restored. What those handlers would have
    // refreshed is done by hand below.
    const QSignalBlocker quietPreset(m_pPresetComboBox), quietList(m_pOperatorList);
    m_pPresetComboBox->setCurrentIndex(state.preset);
    m_pOperatorList->setCurrentRow(state.row);
    // Needed because the silenced list no longer switches the stack.
    m_pParameterStack->setCurrentIndex(state.row);
    size_t k = 0;
    for (const auto& row : m_pParameterSliders)
        for (HDRSlider* s : row) {
            if (s && k < state.values.size()) {
                const QSignalBlocker quiet(s);
                s->setValue(state.values[k]);
            }
            // Counts empty slots too, matching the placeholders CaptureSettings wrote; otherwise
            // the values after the first gap would go to the wrong sliders.
            ++k;
        }
    if (m_pSigmoidSlider) {
        const QSignalBlocker quiet(m_pSigmoidSlider);
        m_pSigmoidSlider->setValue(state.dynamics);
    }
    const QListWidgetItem* item = m_pOperatorList->currentItem();
    m_pParameterGroupBox->setTitle(item ? item->text() : QString());
    UpdateSmoothingGroup();
    UpdateDynamicsIllustration();
}

void HDROperatorDockWidget::ResetPreset() {
    std::printf("------------------------------------\nHDROperatorDockWidget::ResetPreset()\n"
                "------------------------------------\n");
    std::fflush(stdout);
    // Index 3 is table row 4, the third variant of operator 1. When the combo box holds fewer than
    // four entries, Qt leaves it without a selection.
    m_pPresetComboBox->setCurrentIndex(3);
}

// ---- presets ----

bool HDROperatorDockWidget::IsPresetModified() const {
    // Without a selection the index is -1 and this gives row 0, whose operator -1 differs from
    // every selected list row, so the result is true as long as an operator is selected.
    const int row = m_pPresetComboBox->currentIndex() + 1;
    if (row < 0 || row >= kfops::kPresetRows) return true;
    const kfops::SPresetRow& preset = kfops::PresetTable()[size_t(row)];
    const int op = preset.Operator();
    bool modified = false;
    if (op >= 0 && op < int(m_iOperatorCount)) {
        for (int slot = 0; slot < 5; ++slot) {
            const HDRSlider* s = m_pParameterSliders[size_t(op)][size_t(slot)];
            // A slot without a slider cannot differ from the preset and is passed over.
            if (!s) continue;
            const float v = s->getValueF();
            // A NaN never equals, so it counts as different.
            if (!(v == preset.values[slot + 1])) modified = true;
        }
    }
    // The selected operator counts as well as the values. With table row 4 chosen, operator 1 must
    // be current and its slot 4 must read 0.2; 0.25 there or operator 2 in the list both give
    // true. The values are compared exactly, without a tolerance.
    return op != m_pOperatorList->currentRow() ? true : modified;
}

void HDROperatorDockWidget::presetBackToFirst() { m_pPresetComboBox->setCurrentIndex(0); }

void HDROperatorDockWidget::comboBoxIndexChanged(int index) {
    // While a project is loading the controls are set one after another; the handlers stay out of
    // it, so no preset is applied over loaded values and no update is sent for a half-loaded
    // state.
    if (m_bLoadingProject) return;
    const int row = index + 1;
    // Also catches index -1, which Qt sends when the selection is cleared.
    if (row < 1 || row >= kfops::kPresetRows) return;
    const kfops::SPresetRow& preset = kfops::PresetTable()[size_t(row)];
    const int op = preset.Operator();
    if (op < 0 || op >= int(m_iOperatorCount)) return;
    for (int slot = 0; slot < 5; ++slot)
        if (HDRSlider* s = m_pParameterSliders[size_t(op)][size_t(slot)]) s->setValueF(preset.values[slot + 1]);
    // Comes after the sliders because a change of row runs operatorSelected, which compares them
    // with the preset and must find the new values.
    m_pOperatorList->setCurrentRow(op);
    // Repeated here for a preset of the operator already selected, where the list sends no signal.
    // When the row does change, operatorSelected may have sent operatorUpdated too, so receivers
    // must cope with getting it twice.
    UpdateSmoothingGroup();
    emit operatorUpdated();
}

void HDROperatorDockWidget::operatorSelected(int row) {
    (void)row;
    if (m_bLoadingProject) return;
    if (IsPresetModified()) presetBackToFirst();
    // Refills the choices for the newly selected operator, whose slot 4 may hold a different
    // value.
    UpdateSmoothingGroup();
    const QListWidgetItem* item = m_pOperatorList->currentItem();
    m_pParameterGroupBox->setTitle(item ? item->text() : QString());
    emit operatorUpdated();
}

void HDROperatorDockWidget::parameterSliderValueChanged() {
    if (m_bLoadingProject) return;
    if (IsPresetModified()) presetBackToFirst();
    // The slider that moved may be slot 4, so the smoothing choice is matched against it again.
    UpdateSmoothingGroup();
    emit operatorUpdated();
}

// Serves both the double click and the list's context menu. The sliders are reset silently and the
// change handler is then called once, so however many slots the operator has, this function asks
// for a single refresh.
void HDROperatorDockWidget::itemDoubleClicked(QListWidgetItem* item) {
    if (!item) return;
    ResetOperatorParameters(m_pOperatorList->row(item));
    parameterSliderValueChanged();
}

void HDROperatorDockWidget::listItemEntered(QListWidgetItem* item) {
    if (!item) return;
    // The key is built from the kernel name, not the visible text, so it does not depend on the
    // language. The list has one tooltip, which is replaced each time the pointer enters another
    // item.
    const QString key = QStringLiteral("tooltip ") + item->data(Qt::UserRole).toString();
    m_pOperatorList->setToolTip(richTip(definitionText(key)));
}

// ---- smoothing ----

void HDROperatorDockWidget::UpdateSmoothingGroup() {
    const QListWidgetItem* item = m_pOperatorList->currentItem();
    const int row = m_pOperatorList->currentRow();
    m_pSmoothingGroupBox->setTitle((item ? item->text() : QString()) + QLatin1Char(' ') + tr("Glättung"));
    // Clearing and refilling changes the current index; unblocked, that would run
    // smoothingSelected and write to the slider being displayed.
    const bool was = m_pSmoothingComboBox->blockSignals(true);
    m_pSmoothingComboBox->clear();
    m_pSmoothingComboBox->addItem(tr(kfops::kSmoothing[0].text), kfops::kSmoothing[0].value);
    // Operator 0 offers no smoothing: its combo box is disabled and holds just the first entry, as
    // it does when no row is selected.
    if (row > 0 && row < int(m_iOperatorCount)) {
        m_pSmoothingComboBox->setEnabled(true);
        for (int i = 1; i < kfops::kSmoothingChoices; ++i)
            m_pSmoothingComboBox->addItem(tr(kfops::kSmoothing[i].text), kfops::kSmoothing[i].value);
        if (const HDRSlider* s = m_pParameterSliders[size_t(row)][4]) {
            const float v = s->getValueF();
            // Picks the entry within 0.01 of the slider. A value of 0.25 selects index 2, while
            // 0.2, as some presets set it, matches nothing and leaves index 0, which Qt made
            // current when the first item was added.
            for (int i = 1; i < kfops::kSmoothingChoices; ++i)
                if (std::fabs(kfops::kSmoothing[i].value - v) < 0.01f) {
                    m_pSmoothingComboBox->setCurrentIndex(i);
                    break;
                }
        }
    } else {
        m_pSmoothingComboBox->setEnabled(false);
    }
    m_pSmoothingComboBox->blockSignals(was);
}

void HDROperatorDockWidget::smoothingSelected(int index) {
    // Index 0 only describes a free value, so choosing it leaves the slider alone; its -1 must not
    // be written.
    if (index <= 0 || index >= kfops::kSmoothingChoices) return;
    const int row = m_pOperatorList->currentRow();
    // Slot 4 holds the smoothing. The value comes from the item data that UpdateSmoothingGroup
    // attached, and an operator without that slot is left unchanged.
    if (HDRSlider* s = ParameterSlider(row, 4)) s->setValueF(m_pSmoothingComboBox->itemData(index).toFloat());
    m_pPresetComboBox->SetCurrentIndex(0, true);
    emit operatorUpdated();
}
