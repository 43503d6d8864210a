// The stack list and its model, the operator vector of the current
// CPostProcessing: loading a stack, selecting, checking and reordering rows,
// parameter edits and resets, the offer lists' filter and the bulk check
// actions. Every edit that changes the image marks the stack and asks the
// main window for a recompute through the dock host.
#include <QCoreApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>
#include <cmath>
#include <cstring>

#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "gui/spin_boxes.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/pp_list_widgets.h"
#include "postprocessing/pp_picker.h"

namespace {

// The text goes in unescaped, so callers may pass markup of their own, as SetLayerModeIcon does
// with its line breaks. The surrounding tags make Qt treat the tip as rich text.
QString richTipPostprocessingStack(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Any of the first n values differs (a NaN on either side counts as a
// difference).
bool valuesDiffer(const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i)
        if (std::isnan(a[i]) || std::isnan(b[i]) || a[i] != b[i]) return true;
    return false;
}
// The limit itself counts as a difference. The NaN tests are needed because a comparison with NaN
// is false, so a change from or to NaN would otherwise go unnoticed.
bool differsBy(float a, float b, float limit) {
    return std::isnan(a) || std::isnan(b) || std::fabs(a - b) >= limit;
}

// The values index the k[7] counters in pushValuesToPage and resetOperator and are also the kind
// that ParameterRowOfControl reports. A new kind needs larger counter arrays as well as a block of
// its own in the row calculation.
enum EControlKind { kSliderPostprocessingStack, kPosition, kLinePostprocessingStack, kSplinePostprocessingStack, kColorPostprocessingStack, kComboPostprocessingStack, kGeometry };

}  // namespace

// Only passes the request on; setting bChanged is left to the callers.
void HDRPostProcessingDockWidget::requestUpdate() { kfpp::DockHost().UpdateCurrentPostProcessing(); }

// Row i of the list stands for element i of m_vOperators, and the rest of the dock relies on that
// match. The pointer leads into the vector's storage, so it must not be kept across an append, a
// removal or a reorder. Without a stack, or for a row out of range, the result is null.
SPPOperator* HDRPostProcessingDockWidget::operatorOfRow(int row) {
    if (!m_pPostProcessing || row < 0 || row >= m_pPostProcessing->m_vOperators.size()) return nullptr;
    return &m_pPostProcessing->m_vOperators[row];
}

// m_vActiveStates is a snapshot of the check marks, against which operatorItemChanged tells a real
// toggle from other item changes. It has to be rebuilt whenever rows are added, removed, moved or
// checked with signals blocked.
void HDRPostProcessingDockWidget::rebuildActiveStates() {
    m_vActiveStates.clear();
    for (int i = 0; i < m_pFilterStackList->count(); ++i)
        m_vActiveStates.append(m_pFilterStackList->item(i)->checkState() == Qt::Checked);
}

// ---- loading a stack ----

void HDRPostProcessingDockWidget::SetPostProcessing(CPostProcessing* stack) {
    m_sTitle = QString();
    showInfo(false);
    m_pPostProcessing = stack;
    // A new current stack takes the dock's film type and grey scale.
    if (stack) {
        stack->SetFilmType(CurrentFilmType());
        stack->SetGreyScaleHue(m_pGreyHueSlider->getValueF());
        stack->SetGreyScaleIntensity(m_pGreyIntensitySlider->getValueF());
    }
    m_pFilterStackList->clear();
    if (stack) {
        const int n = stack->m_vOperators.size();
        for (int j = 0; j < n; ++j) {
            SPPOperator& op = stack->m_vOperators[j];
            // One spelling of a kernel everywhere: the definition's, so that
            // the page lookup and the runtime's exact dispatch agree with a
            // preset that wrote it in another letter case.
            const QString canonical = CanonicalKernelName(op.Kernel);
            // An empty result means the kernel is unknown, and the preset's spelling then stays.
            // Kernel and uiHash must change together, because the definition is looked up by the
            // hash just below.
            if (!canonical.isEmpty() && canonical != op.Kernel) {
                op.Kernel = canonical;
                op.uiHash = PPKernelHash(canonical);
            }
            // The same index serves m_vOperatorItems, m_vOperatorDefinitions, m_vOperatorControls
            // and the pages of m_pParameterPages, so all four must keep one order. A negative
            // index means there is no definition.
            const int d = GetOperatorIndexByHash(op.uiHash);
            if (d >= 0) {
                // Only the last row is selected while loading: with three operators the flags are
                // false, false, true. This saves pushing values to a page for each row; the final
                // selection of row 0 follows further down.
                addOperator(m_vOperatorItems[d], j == n - 1);
            } else {
                // Unknown kernel: a row of its own, without page.
                auto* item = new QListWidgetItem(op.Name.isEmpty() ? op.Kernel : op.Name);
                // selectOperator, parameterValueChanged and the tooltip code read the kernel hash
                // from this role, so a row without a definition needs it too. Their lookup then
                // comes out negative and they skip the page.
                item->setData(Qt::UserRole, QVariant(uint(op.uiHash)));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
                m_pFilterStackList->addItem(item);
            }
        }
        // Rows are created checked, so this second pass brings in the inactive operators. The
        // operator's Name takes the row's text, which for a known kernel comes from the prototype
        // item and not from the preset.
        for (int i = 0; i < m_pFilterStackList->count() && i < n; ++i) {
            QListWidgetItem* item = m_pFilterStackList->item(i);
            stack->m_vOperators[i].Name = item->text();
            if (!stack->m_vOperators[i].bActive) {
                // Blocked so that loading an inactive operator doesn't pass for a toggle by the
                // user, which would mark the stack as changed.
                const QSignalBlocker block(m_pFilterStackList);
                item->setCheckState(Qt::Unchecked);
            }
        }
    }
    int w = 0, h = 0;
    kfpp::DockHost().ImageSize(w, h);
    // The pickers of all definitions are updated, not just those of the visible page, since
    // selecting another row merely switches pages and pushes values. Image size and stack would be
    // out of date there otherwise.
    for (const SPPOperatorControls& c : m_vOperatorControls) {
        for (const auto* list : {&c.vPositionPickers, &c.vLinePickers, &c.vSplinePickers, &c.vGeometryPickers})
            for (kfpp::CParameterPicker* p : *list) {
                p->UpdateImageSize(w, h);
                p->SetPostProcessing(stack);
            }
    }
    // Must come after the check marks are set, because it also takes the snapshot of them. On an
    // empty list it hides the parameter pages in expert mode.
    selectOperator(0);
    UpdateLayerModeIcons();
    updateListHeader();
}

// Adds a row to the list only; the matching element of m_vOperators must already be there, or
// selecting the row finds no values to show. The row is a copy, so the prototype can serve any
// number of operators, and the list widget owns the copy.
QListWidgetItem* HDRPostProcessingDockWidget::addOperator(QListWidgetItem* prototype, bool select) {
    if (!prototype) return nullptr;
    auto* item = new QListWidgetItem(*prototype);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    item->setCheckState(Qt::Checked);
    {
        const QSignalBlocker block(m_pFilterStackList);
        m_pFilterStackList->addItem(item);
    }
    if (select) {
        selectOperator(m_pFilterStackList->count() - 1);
        if (m_pExpertButton->isChecked()) m_pParameterPages->setVisible(m_pFilterStackList->count() > 0);
    }
    UpdateLayerModeIcons();
    return item;
}

QListWidgetItem* HDRPostProcessingDockWidget::addOperator(QListWidgetItem* prototype) {
    return addOperator(prototype, true);
}

// Operators reach a stack only through presets: the offer lists' add
// entries, copy and remove do nothing.
QListWidgetItem* HDRPostProcessingDockWidget::addNewOperator(QListWidgetItem*) { return nullptr; }
QListWidgetItem* HDRPostProcessingDockWidget::copyOperator(QListWidgetItem*) { return nullptr; }
void HDRPostProcessingDockWidget::removeOperator(QListWidgetItem*) {}

// ---- selecting ----

void HDRPostProcessingDockWidget::pushValuesToPage(int definition, const SPPOperator& op) {
    SPPOperatorControls& c = m_vOperatorControls[definition];
    // One counter per EControlKind. Each advances even if the page has no control left for the
    // parameter, so surplus parameters of a preset are passed over.
    int k[7] = {};
    for (const SPPParameter& row : op.Parameters) {
        const float* v = row.pfValues;
        switch (row.eType) {
        case eSLIDER:
            if (k[kSliderPostprocessingStack] < c.vSliders.size()) c.vSliders[k[kSliderPostprocessingStack]]->setValueFSilent(v[0]);
            ++k[kSliderPostprocessingStack];
            break;
        case ePOS:
            if (k[kPosition] < c.vPositionPickers.size()) {
                auto* p = c.vPositionPickers[k[kPosition]];
                p->SetValues(v);
            }
            ++k[kPosition];
            break;
        case eSPLINE:
            if (k[kSplinePostprocessingStack] < c.vSplinePickers.size()) c.vSplinePickers[k[kSplinePostprocessingStack]]->SetValues(v);
            ++k[kSplinePostprocessingStack];
            break;
        case eCOLOR:
            if (k[kColorPostprocessingStack] < c.vColorPickers.size()) c.vColorPickers[k[kColorPostprocessingStack]]->SetValues(v);
            ++k[kColorPostprocessingStack];
            break;
        case eLINE:
            if (k[kLinePostprocessingStack] < c.vLinePickers.size()) c.vLinePickers[k[kLinePostprocessingStack]]->SetValues(v);
            ++k[kLinePostprocessingStack];
            break;
        case eCOMBO:
            if (k[kComboPostprocessingStack] < c.vComboBoxes.size()) {
                GUI::CComboBox* combo = c.vComboBoxes[k[kComboPostprocessingStack]];
                // Converting NaN or infinity to int is undefined, hence the fallback to 0. A
                // fraction is cut off, so 1.9 selects code 1.
                const int code = std::isfinite(v[0]) ? int(v[0]) : 0;
                {
                    // The search below steps through the entries by selecting them. Unblocked,
                    // each step would report a change, and parameterValueChanged could write a
                    // passing mode back into the stack.
                    const QSignalBlocker block(combo);
                    // The entry is selected before it is compared, so if no code matches, the last
                    // entry stays selected: with codes 0, 1 and 2, a stored 5 ends on the entry
                    // for 2.
                    for (int i = 0; i < combo->count(); ++i) {
                        combo->setCurrentIndex(i);
                        if (combo->itemData(i, Qt::UserRole).toInt() == code) break;
                    }
                }
                // Combo boxes and opacity spin boxes are parallel lists. Only the combo count is
                // tested, so there must be a spin box for every combo box.
                GUI::CDoubleSpinBox* spin = c.vOpacitySpinBoxes[k[kComboPostprocessingStack]];
                {
                    const QSignalBlocker block(spin);
                    spin->setValue(std::isfinite(v[1]) ? double(v[1]) : 100.0);
                }
                combo->repaint();
                spin->repaint();
            }
            ++k[kComboPostprocessingStack];
            break;
        case eGEO:
            if (k[kGeometry] < c.vGeometryPickers.size()) c.vGeometryPickers[k[kGeometry]]->SetValues(v);
            ++k[kGeometry];
            break;
        default:
            break;
        }
    }
}

// Serves both as a slot of the list and as a direct call. It switches the page, makes the row
// current and then loads the operator's values into the controls, which are shared by all rows of
// the same definition.
void HDRPostProcessingDockWidget::selectOperator(int row) {
    // The list reports row -1 when it loses its current row, for instance while being cleared.
    // Such a signal is ignored.
    if (sender() == m_pFilterStackList && row < 0) return;
    const int rows = m_pFilterStackList->count();
    if (rows == 0) {
        if (m_pExpertButton->isChecked()) m_pParameterPages->hide();
    } else if (row >= 0 && row < rows) {
        const int d = GetOperatorIndexByHash(m_pFilterStackList->item(row)->data(Qt::UserRole).toUInt());
        if (d >= 0) {
            m_pParameterPages->setCurrentIndex(d);
            if (m_pExpertButton->isChecked()) m_pParameterPages->show();
        } else if (m_pExpertButton->isChecked()) {
            // A kernel without definition has no page to show.
            m_pParameterPages->hide();
        }
        {
            // Making the row current would emit the list's signal and enter this method a second
            // time.
            const QSignalBlocker block(m_pFilterStackList);
            m_pFilterStackList->setCurrentRow(row);
        }
        const SPPOperator* op = operatorOfRow(row);
        if (d >= 0 && op) pushValuesToPage(d, *op);
    }
    // Also reached when the row is out of range or the list is empty, so callers can count on a
    // fresh snapshot after a direct call.
    rebuildActiveStates();
    if (m_pContentWidget) m_pContentWidget->adjustSize();
}

// ---- check states, order, removal ----

void HDRPostProcessingDockWidget::operatorItemChanged(QListWidgetItem* item) {
    if (!item) return;
    const int row = m_pFilterStackList->row(item);
    if (row < 0) return;
    const bool active = item->checkState() == Qt::Checked;
    if (SPPOperator* op = operatorOfRow(row)) op->bActive = active;
    while (m_vActiveStates.size() <= row) m_vActiveStates.append(true);
    // The snapshot must still hold the old state here and is updated only afterwards. If row 2 is
    // unchecked while its entry is true, a recompute follows; a second signal for that row finds
    // false on both sides and does nothing.
    if (m_vActiveStates[row] != active && m_pPostProcessing) {
        m_pPostProcessing->bChanged = true;
        requestUpdate();
    }
    m_vActiveStates[row] = active;
    updateListHeader();
}

// g_vStackDropOrder holds, for each new position, the row the operator had before the drop. For
// the operators A, B, C the order 2, 0, 1 gives C, A, B.
void HDRPostProcessingDockWidget::operatorOrderChanged() {
    if (!m_pPostProcessing) {
        rebuildActiveStates();
        return;
    }
    QVector<SPPOperator>& ops = m_pPostProcessing->m_vOperators;
    const int n = ops.size();
    // Only a permutation of the rows may reorder the stack; anything else
    // (a drop that lost or doubled a row) puts the list back as the stack is.
    bool permutation = g_vStackDropOrder.size() == n && m_pFilterStackList->count() == n;
    if (permutation) {
        // With exactly n entries, all in range and none repeated, every row must occur once. The
        // order 0, 0, 2 fails at the second 0.
        std::vector<bool> seen(n, false);
        for (int j : g_vStackDropOrder) {
            if (j < 0 || j >= n || seen[j]) {
                permutation = false;
                break;
            }
            seen[j] = true;
        }
    }
    if (!permutation) {
        CPostProcessing* stack = m_pPostProcessing;
        SetPostProcessing(stack);
        return;
    }
    // The old order has to be kept, since the vector is emptied and refilled from it. Pointers
    // obtained from operatorOfRow before this are no longer valid.
    const QVector<SPPOperator> copy = ops;
    ops.clear();
    for (int j : g_vStackDropOrder) ops.append(copy[j]);
    rebuildActiveStates();
    QListWidgetItem* current = m_pFilterStackList->currentItem();
    // The current row is taken as the one that was dragged. Moving an unchecked operator leaves
    // the image as it is, so it asks for no recompute.
    if (current && current->checkState() == Qt::Checked) {
        m_pPostProcessing->bChanged = true;
        requestUpdate();
    }
}

void HDRPostProcessingDockWidget::removeAllOperators() {
    // The question appears only if the host has safety questions switched on; declining leaves
    // list and stack untouched.
    if (kfpp::DockHost().SafetyQuestions()) {
        if (!GUI::Dialogs().Question(this, tr("Alle Operatoren entfernen"),
                                     tr("Sollen alle Operatoren aus der Liste entfernt werden?"), tr("Ja"), tr("Nein")))
            return;
    }
    ClearOperatorStack();
}

// Works from the last row upwards, so that the numbers of the remaining rows stay valid and each
// list row goes together with the operator of the same index.
void HDRPostProcessingDockWidget::ClearOperatorStack() {
    for (int row = m_pFilterStackList->count() - 1; row >= 0; --row) {
        {
            const QSignalBlocker block(m_pFilterStackList);
            // takeItem hands ownership to the caller, so the item has to be deleted here.
            delete m_pFilterStackList->takeItem(row);
        }
        if (m_pPostProcessing && row < m_pPostProcessing->m_vOperators.size())
            m_pPostProcessing->m_vOperators.remove(row);
        if (m_pExpertButton->isChecked()) m_pParameterPages->setVisible(m_pFilterStackList->count() > 0);
    }
    if (m_pPostProcessing) {
        m_pPostProcessing->bChanged = true;
        requestUpdate();
    }
    rebuildActiveStates();
    updateListHeader();
}

void HDRPostProcessingDockWidget::UpdateLayerModeIcons() {
    // Setting icon, data and tooltip each makes the list emit itemChanged, so the whole pass runs
    // with its signals blocked. The view still repaints, as its model is a separate object.
    const QSignalBlocker block(m_pFilterStackList);
    if (!m_pPostProcessing) return;
    for (int i = 0; i < m_pFilterStackList->count(); ++i)
        if (QListWidgetItem* item = m_pFilterStackList->item(i))
            SetLayerModeIcon(item, m_pPostProcessing->GetOperatorLayerMode(i));
}

// Mode 0 is shown as normal, 1 as active and any other value as not available. It blocks no
// signals itself; UpdateLayerModeIcons does that around the calls.
void HDRPostProcessingDockWidget::SetLayerModeIcon(QListWidgetItem* item, int layerMode) {
    if (!item) return;
    QString icon, text;
    if (layerMode == 0) {
        icon = QStringLiteral("Layer_00_normal");
        text = QStringLiteral("normal");
    } else if (layerMode == 1) {
        icon = QStringLiteral("Layer_01_lighten");
        text = QStringLiteral("aktiv");
    } else {
        icon = QStringLiteral("Layer_xx_impossible");
        text = QStringLiteral("nicht verfügbar");
    }
    item->setIcon(GUI::ThemeIcon(icon));
    // A QIcon can't be asked for the theme name it was made from, so the name is stored beside it.
    item->setData(Qt::UserRole + 1, icon);
    const int d = GetOperatorIndexByHash(item->data(Qt::UserRole).toUInt());
    const QString kernel = d >= 0 ? m_vOperatorDefinitions[d].Kernel : QString();
    // The tooltip texts are translations whose source string is the word tooltip, a space and the
    // kernel name. Qt returns the source string itself when there is no translation.
    const QByteArray key = (QStringLiteral("tooltip ") + kernel).toUtf8();
    item->setToolTip(richTipPostprocessingStack(tr("Layer Effekt: ") + text + QStringLiteral("<br/><br/>") +
                             QCoreApplication::translate("PPOperators.xml", key.constData())));
}

// ---- parameter edits ----

int HDRPostProcessingDockWidget::ParameterRowOfControl(int definition, QObject* control, int* kind) const {
    if (definition < 0 || definition >= m_vOperatorControls.size() || !control) return -1;
    const SPPOperatorControls& c = m_vOperatorControls[definition];
    const int S = c.vSliders.size(), P = c.vPositionPickers.size(), L = c.vLinePickers.size();
    const int Sp = c.vSplinePickers.size(), C = c.vColorPickers.size(), Cb = c.vComboBoxes.size();
    auto find = [control](const auto& list) {
        for (int k = 0; k < list.size(); ++k)
            if (static_cast<QObject*>(list[k]) == control) return k;
        return -1;
    };
    int k;
    if ((k = find(c.vSliders)) >= 0) return *kind = kSliderPostprocessingStack, k;
    if ((k = find(c.vPositionPickers)) >= 0) return *kind = kPosition, S + k;
    if ((k = find(c.vLinePickers)) >= 0) return *kind = kLinePostprocessingStack, S + P + k;
    if ((k = find(c.vSplinePickers)) >= 0) return *kind = kSplinePostprocessingStack, S + P + L + k;
    if ((k = find(c.vColorPickers)) >= 0) return *kind = kColorPostprocessingStack, S + P + L + Sp + k;
    // A combo box and its spin box share one parameter row, with the mode in value 0 and the
    // opacity in value 1.
    if ((k = find(c.vComboBoxes)) >= 0 || (k = find(c.vOpacitySpinBoxes)) >= 0)
        return *kind = kComboPostprocessingStack, S + P + L + Sp + C + k;
    if ((k = find(c.vGeometryPickers)) >= 0) return *kind = kGeometry, S + P + L + Sp + C + Cb + k;
    return -1;
}

void HDRPostProcessingDockWidget::opactiySpinBoxValueChanged() {
    // An opacity edit during a calculation is ignored, not queued. The next edit of the combo box
    // or spin box still picks the opacity up, since both values are read together.
    if (MP_UI_GetCalculationRunning() == 1) return;
    parameterValueChanged();
}

// Works only as a slot, or called directly from one, because sender() tells which control was
// edited. The new value is stored in the operator even if its row is unchecked; only marking the
// stack and the recompute depend on the check mark.
void HDRPostProcessingDockWidget::parameterValueChanged() {
    if (m_pFilterStackList->count() == 0) return;
    const int current = m_pFilterStackList->currentRow();
    if (current < 0) return;
    QListWidgetItem* item = m_pFilterStackList->item(current);
    const int d = GetOperatorIndexByHash(item->data(Qt::UserRole).toUInt());
    if (d < 0) return;  // no definition: the row takes no edits
    int kind = -1;
    QObject* control = sender();
    const int r = ParameterRowOfControl(d, control, &kind);
    if (r < 0) return;
    SPPOperator* op = operatorOfRow(current);
    // A preset may bring fewer parameters than the page has controls, so the row has to be tested
    // before it is used.
    if (!op || r >= op->Parameters.size()) return;
    float* v = op->Parameters[r].pfValues;
    const bool checked = item->checkState() == Qt::Checked;
    bool changed = false;
    if (kind == kSliderPostprocessingStack) {
        const float x = HDRSlider::getValueF(static_cast<HDRSlider*>(control));
        // Smaller moves are stored without marking the stack: going from 0.5 to 0.5001 updates the
        // value but leaves bChanged alone. The comparison must come before the assignment.
        changed = differsBy(v[0], x, 0.0002f);
        v[0] = x;
    } else if (kind == kComboPostprocessingStack) {
        const SPPOperatorControls& c = m_vOperatorControls[d];
        // Takes the offset from ParameterRowOfControl off again to get the index of the combo box.
        // With 3 sliders and 1 position picker, row 5 gives 5 - 4 = 1.
        const int k = r - (c.vSliders.size() + c.vPositionPickers.size() + c.vLinePickers.size() +
                           c.vSplinePickers.size() + c.vColorPickers.size());
        GUI::CComboBox* combo = c.vComboBoxes[k];
        // The stored mode is the entry's code, not its index, since pushValuesToPage searches for
        // the code.
        const float mode = float(combo->itemData(combo->currentIndex(), Qt::UserRole).toInt());
        const float opacity = float(c.vOpacitySpinBoxes[k]->value());
        changed = differsBy(v[0], mode, 0.002f) || differsBy(v[1], opacity, 0.001f);
        v[0] = mode;
        v[1] = opacity;
    } else {
        auto* picker = static_cast<kfpp::CParameterPicker*>(control);
        // Each kind compares only this many leading values, while the copy below takes the full
        // kPPValues. A difference beyond the compared ones is therefore stored but doesn't mark
        // the stack.
        const int compared = kind == kPosition ? 2 : kind == kLinePostprocessingStack ? 4 : kind == kSplinePostprocessingStack ? 12 : kind == kColorPostprocessingStack ? 5 : 256;
        changed = valuesDiffer(v, picker->Values(), compared);
        std::memcpy(v, picker->Values(), sizeof(float) * kPPValues);
    }
    if (changed && checked && m_pPostProcessing) m_pPostProcessing->bChanged = true;
    // The layer icons are fetched anew only after a mode or opacity edit; the other kinds leave
    // them alone.
    if (kind == kComboPostprocessingStack) UpdateLayerModeIcons();
    if (checked && m_pPostProcessing) requestUpdate();
}

// Writes the defaults into both the operator and the controls of its page. The controls are set
// without reporting back, so the stack is marked and the update requested once at the end, not for
// each parameter.
void HDRPostProcessingDockWidget::resetOperator(QListWidgetItem* item) {
    if (!item) return;
    const int d = GetOperatorIndexByHash(item->data(Qt::UserRole).toUInt());
    const int row = m_pFilterStackList->row(item);
    SPPOperator* op = operatorOfRow(row);
    if (d < 0 || !op) return;
    SPPOperatorControls& c = m_vOperatorControls[d];
    int k[7] = {};
    for (SPPParameter& p : op->Parameters) {
        float* v = p.pfValues;
        // The counter comes in by reference and advances even when no picker is left, which keeps
        // parameters and pickers in step as in pushValuesToPage.
        auto resetPicker = [&](const QVarLengthArray<kfpp::CParameterPicker*, 256>& list, int& n) {
            if (n < list.size()) {
                std::memcpy(v, list[n]->DefaultValues(), sizeof(float) * kPPValues);
                list[n]->SetValues(v);
            }
            ++n;
        };
        switch (p.eType) {
        case eSLIDER:
            if (k[kSliderPostprocessingStack] < c.vSliders.size()) {
                HDRSlider* s = c.vSliders[k[kSliderPostprocessingStack]];
                const float x = s->getDefaultValueF();
                v[0] = x;
                s->setValueFSilent(x);
            }
            ++k[kSliderPostprocessingStack];
            break;
        case ePOS: resetPicker(c.vPositionPickers, k[kPosition]); break;
        case eSPLINE: resetPicker(c.vSplinePickers, k[kSplinePostprocessingStack]); break;
        case eCOLOR: resetPicker(c.vColorPickers, k[kColorPostprocessingStack]); break;
        case eLINE: resetPicker(c.vLinePickers, k[kLinePostprocessingStack]); break;
        case eGEO: resetPicker(c.vGeometryPickers, k[kGeometry]); break;
        case eCOMBO:
            if (k[kComboPostprocessingStack] < c.vComboBoxes.size()) {
                GUI::CComboBox* combo = c.vComboBoxes[k[kComboPostprocessingStack]];
                GUI::CDoubleSpinBox* spin = c.vOpacitySpinBoxes[k[kComboPostprocessingStack]];
                // Both blockers last to the end of this block and so cover the two setters below.
                // The values are then read back from the controls, so that the operator holds what
                // the page shows.
                const QSignalBlocker b1(combo);
                const QSignalBlocker b2(spin);
                combo->setCurrentIndex(0);
                spin->setValue(100.0);
                v[0] = float(combo->itemData(combo->currentIndex(), Qt::UserRole).toInt());
                v[1] = float(spin->value());
            }
            ++k[kComboPostprocessingStack];
            break;
        default: break;
        }
    }
    // There is no comparison with the old values, so resetting an operator that already has its
    // defaults also causes a recompute.
    if (item->checkState() == Qt::Checked && m_pPostProcessing) {
        m_pPostProcessing->bChanged = true;
        requestUpdate();
    }
    UpdateLayerModeIcons();
    updateListHeader();
}

// ---- offer lists and bulk actions ----

void HDRPostProcessingDockWidget::filterButtonClicked() {
    QObject* s = sender();
    if (s == m_pFilterAllButton || s == m_pFilterNoneButton) {
        const bool on = s == m_pFilterAllButton;
        // The panorama button is left out because it isn't a category but a further restriction
        // that updateFilterList applies on top.
        for (QPushButton* b : {m_pFilterEnhanceButton, m_pFilterGeometryButton, m_pFilterExposureButton,
                               m_pFilterColorizeButton, m_pFilterSmoothButton, m_pFilterArtisticButton,
                               m_pFilterMaskButton})
            b->setChecked(on);
    }
    updateFilterList();
}

// An offer's category is recognised by its background colour, so the items must be coloured with
// TypeColor and the seven colours must differ. An item matching none of them keeps its visibility
// unless the panorama filter hides it.
void HDRPostProcessingDockWidget::updateFilterList() {
    struct SCategory {
        QPushButton* button;
        int type;
    };
    const SCategory categories[] = {{m_pFilterEnhanceButton, eENHANCE}, {m_pFilterGeometryButton, eGEOMETRY},
                                    {m_pFilterExposureButton, eEXPOSURE}, {m_pFilterColorizeButton, eCOLOR_OP},
                                    {m_pFilterSmoothButton, eSMOOTH},     {m_pFilterArtisticButton, eARTWORK},
                                    {m_pFilterMaskButton, eMASK}};
    for (int i = 0; i < m_pPostProcessList->count(); ++i) {
        QListWidgetItem* item = m_pPostProcessList->item(i);
        const int d = GetOperatorIndexByHash(item->data(Qt::UserRole).toUInt());
        const QColor colour = item->background().color();
        for (const SCategory& c : categories)
            if (colour == TypeColor(c.type)) item->setHidden(!c.button->isChecked());
        // Has to follow the category loop, which may show the item again. With both the item's
        // category and panorama checked, an operator without bPano is first shown and then hidden.
        if (m_pFilterPanoramaButton->isChecked() && (d < 0 || !m_vOperatorDefinitions[d].bPano)) item->setHidden(true);
    }
    updateListHeader();
}

void HDRPostProcessingDockWidget::listItemEntered(QListWidgetItem* item) {
    if (!item) return;
    const int d = GetOperatorIndexByHash(item->data(Qt::UserRole).toUInt());
    const QString kernel = d >= 0 ? m_vOperatorDefinitions[d].Kernel : QString();
    const QByteArray key = (QStringLiteral("tooltip ") + kernel).toUtf8();
    const QString text = QCoreApplication::translate("PPOperators.xml", key.constData());
    // The tip is set on the list that sent the signal, not on the item, so one slot can serve
    // several offer lists.
    if (auto* list = qobject_cast<QWidget*>(sender())) list->setToolTip(richTipPostprocessingStack(text));
}

void HDRPostProcessingDockWidget::choosenFilterButtonClicked() {
    QObject* s = sender();
    const int rows = m_pFilterStackList->count();
    {
        // Without the blocker each changed row could trigger its own recompute. Since
        // operatorItemChanged doesn't run here, the new states have to be copied into the
        // operators below.
        const QSignalBlocker block(m_pFilterStackList);
        auto setRow = [this](int i, bool on) {
            m_pFilterStackList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        };
        if (s == m_pStackAllActiveButton) {
            for (int i = 0; i < rows; ++i) setRow(i, true);
        } else if (s == m_pStackUpToThisButton) {
            // The lowest selected row sets the limit: with row 2 of 5 selected, rows 0 to 2 are
            // checked and 3 and 4 unchecked. With no selection the limit stays 0 and only the
            // first row remains active.
            int last = 0;
            for (int i = 0; i < rows; ++i)
                if (m_pFilterStackList->item(i)->isSelected()) last = i;
            for (int i = 0; i < rows; ++i) setRow(i, i <= last);
        } else if (s == m_pStackOnlyThisButton) {
            // Every selected row is kept, not just the current one. Changing check marks doesn't
            // touch the selection, so it can be read while the rows are being set.
            for (int i = 0; i < rows; ++i) setRow(i, m_pFilterStackList->item(i)->isSelected());
        } else if (s == m_pStackAllInActiveButton) {
            for (int i = 0; i < rows; ++i) setRow(i, false);
        }
    }
    // The snapshot must be rebuilt first, as the loop below takes each operator's bActive from it.
    rebuildActiveStates();
    for (int i = 0; i < m_vActiveStates.size(); ++i)
        if (SPPOperator* op = operatorOfRow(i)) op->bActive = m_vActiveStates[i];
    if (m_pPostProcessing) {
        m_pPostProcessing->bChanged = true;
        requestUpdate();
    }
    updateListHeader();
}
