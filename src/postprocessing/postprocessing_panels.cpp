// The parameter pages' buttons (texture choice, geometry painter and
// clipboard, layer-mode browser), the variants browser the film-type,
// optimiser and layer-mode choices share, and the slots that no control of
// this dock reaches.
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <new>

#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "model/model_services.h"
#include "pipeline/presets_link.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/pp_list_widgets.h"
#include "postprocessing/pp_picker.h"

// ---- variants browser ----

int HDRPostProcessingDockWidget::RunVariantBrowser(int rows, int entryRow,
                                                   const std::function<QString(int)>& rowText,
                                                   const std::function<void(int)>& showRow,
                                                   std::vector<int>& rowOfVariant) {
    // Draws one tile per named row by showing the row and copying the result. The return value
    // counts tiles, not rows, so a caller has to translate it through rowOfVariant. With five rows
    // of which row 2 is a separator, rowOfVariant becomes {0, 1, 3, 4} and tile 2 means row 3. The
    // last row shown stays selected, so the caller also has to set the final row.
    kfpp::IPostProcessingDockHost& host = kfpp::DockHost();
    kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock();
    if (presets) presets->StopPreviewTimer();
    // The renderings are made at preview size.
    if (!kfmodel::PreviewMode()) host.TogglePreviewMode();
    MP_UI_SetPreviewGenerationMode(1);
    MP_UI_SetPreviewGenerationTime(0.0f);
    // Cleared before the loop, since a flag left from an earlier key press would end the
    // renderings after the first tile.
    MP_UI_SetEscapePressed(0);
    bool stopped = false;
    // One stamp serves the whole loop: the time reported per row is the total since the start, not
    // that row's own.
    const double stamp = MP_UI_GetTimeStamp();
    std::vector<kfpp::SVariantTile> tiles;
    QStringList names;
    // Stays -1 when the entry row has no text or was not reached.
    int highlighted = -1;
    rowOfVariant.clear();
    // The limit counts tiles, so rows skipped for want of a text do not use up any of the 512.
    for (int b = 0; b < rows && int(tiles.size()) < kfpp::kMaxVariantTiles; ++b) {
        // Skipped rows advance the progress too. Four rows give 0.25, 0.5, 0.75 and 1.
        MP_UI_SetPreviewGenerationProgress(float(b + 1) / float(rows));
        const QString text = rowText(b);
        if (text.isEmpty()) continue;  // separators and nameless rows
        // The result image is fetched right after this call, so showRow must have finished the
        // recompute when it returns.
        showRow(b);
        MP_UI_SetPreviewGenerationTime(float(MP_UI_GetElapsedMs(stamp)));
        kfpp::SVariantTile tile;
        int w = 0, h = 0;
        const unsigned short* image = host.GetResultImage(w, h);
        // Without an image (or memory for its copy) the tile stays empty;
        // the variant can still be chosen.
        if (image && w > 0 && h > 0) {
            try {
                // Widened before multiplying: 30000 x 30000 x 3 is 2.7 billion, more than a 32-bit
                // int holds.
                const size_t n = size_t(w) * size_t(h) * 3;
                tile.pixels.resize(n);
                // Keeps the high byte of each 16-bit sample: 65535 becomes 255, 32768 becomes 128,
                // and anything below 256 becomes 0.
                for (size_t i = 0; i < n; ++i) tile.pixels[i] = (unsigned char)(image[i] >> 8);
                tile.width = w;
                tile.height = h;
            } catch (const std::bad_alloc&) {
                tile = kfpp::SVariantTile();
            }
        }
        // Read before the tile is appended, when the size still equals the index this tile is
        // about to get.
        if (b == entryRow) highlighted = int(tiles.size());
        // Row number, caption and tile are appended in the same pass, also for an empty tile, so
        // one index fits all three lists.
        rowOfVariant.push_back(b);
        names << text;
        tiles.push_back(std::move(tile));
        // Escape ends the renderings; the browser then does not open.
        QCoreApplication::processEvents();
        if (MP_UI_GetEscapePressed()) {
            stopped = true;
            break;
        }
    }
    MP_UI_SetPreviewGenerationMode(0);
    MP_UI_SetEscapePressed(0);
    kf::log::write("Create Images: %d ms\n", int(MP_UI_GetElapsedMs(stamp)));
    if (presets) presets->StopPreviewTimer();
    // Escape gives the same -1 as closing the browser without a choice, so callers need a single
    // path for putting the entry row back.
    return stopped ? -1 : host.RunVariantBrowser(tiles, names, highlighted);
}

// Takes the preview mode as it was before RunVariantBrowser, which may have switched it on; read
// afterwards, the two would agree and the mode would not be switched back. When the mode is
// unchanged, the recompute has to be asked for here.
void HDRPostProcessingDockWidget::FinishVariantBrowser(bool previewModeOnEntry) {
    if (kfmodel::PreviewMode() != previewModeOnEntry) {
        kfpp::DockHost().TogglePreviewMode();  // its slots recompute
    } else {
        MarkChangedAndUpdate();
    }
}

// ---- parameter-page buttons ----

SPPOperatorControls* HDRPostProcessingDockWidget::CurrentOperatorControls() {
    // The row number is no index into the controls, so the way goes through the operator hash kept
    // in the item. The pointer returned leads into m_vOperatorControls and must not be kept across
    // a change of that container. Null means no current row or no controls for its operator.
    QListWidgetItem* item = m_pFilterStackList->currentItem();
    if (!item) return nullptr;
    const int d = GetOperatorIndexByHash(item->data(Qt::UserRole).toUInt());
    return d >= 0 && d < m_vOperatorControls.size() ? &m_vOperatorControls[d] : nullptr;
}

// Gives an index that is valid in c->vSliders, or -1 for missing controls, an unknown button or a
// slider number out of range. Callers need no further range check.
int HDRPostProcessingDockWidget::TextureSliderOf(const SPPOperatorControls* c, QObject* button) {
    if (!c) return -1;
    // Each texture button knows its own slider: a texture slider need not
    // be the page's first.
    for (int i = 0; i < c->vTextureButtons.size() && i < c->vTextureSliderIndex.size(); ++i)
        if (c->vTextureButtons[i] == button) {
            const int slider = c->vTextureSliderIndex[i];
            return slider >= 0 && slider < c->vSliders.size() ? slider : -1;
        }
    return -1;
}

void HDRPostProcessingDockWidget::textureButtonPressed() {
    SPPOperatorControls* c = CurrentOperatorControls();
    const int slider = TextureSliderOf(c, sender());
    // A valid slider also proves that c is not null, because TextureSliderOf answers -1 for null
    // controls.
    if (slider < 0) return;
    HDRSlider* s = c->vSliders[slider];
    const int v = kfpp::DockHost().SelectTexture(s);
    // Only a negative answer stops here. When nothing was chosen the host returns the current
    // value, which is set and signalled again.
    if (v < 0) return;
    s->setQuantizedValue(v);
    emit s->valueUpdated();
}

void HDRPostProcessingDockWidget::geometryButtonPressed() {
    SPPOperatorControls* c = CurrentOperatorControls();
    if (!c) return;
    QObject* s = sender();
    // The sender decides the action: 0 edits, 1 copies, 2 pastes, 3 deletes. The index is the
    // button's place in its list and also selects the picker.
    int mode = -1, index = -1;
    for (int i = 0; i < c->vGeometryEditButtons.size() && mode < 0; ++i) {
        if (s == c->vGeometryEditButtons[i]) mode = 0;
        else if (i < c->vGeometryCopyButtons.size() && s == c->vGeometryCopyButtons[i]) mode = 1;
        else if (i < c->vGeometryPasteButtons.size() && s == c->vGeometryPasteButtons[i]) mode = 2;
        else if (i < c->vGeometryDeleteButtons.size() && s == c->vGeometryDeleteButtons[i]) mode = 3;
        if (mode >= 0) index = i;
    }
    if (mode < 0 || index >= c->vGeometryPickers.size()) return;
    kfpp::CParameterPicker* picker = c->vGeometryPickers[index];
    kf::log::write("corresponding GeometryPicker found\n");
    kfpp::IPostProcessingDockHost& host = kfpp::DockHost();
    constexpr int kShapes = 32;
    switch (mode) {
    case 0: {
        const bool previewOnEntry = kfmodel::PreviewMode();
        if (!previewOnEntry) host.TogglePreviewMode();
        const SPPOperator* op = operatorOfRow(m_pFilterStackList->currentRow());
        const QString title = op ? op->Name : QString();
        if (host.ShowGeometryPainter(picker, title) == 1) {
            if (kfmodel::PreviewMode() != previewOnEntry) host.TogglePreviewMode();
            UpdateLayerModeIcons();
        }
        break;
    }
    case 1:
        // The clipboard belongs to the dock, not to a page, so one copy enables the paste buttons
        // of every operator.
        for (SPPOperatorControls& other : m_vOperatorControls)
            for (QPushButton* b : other.vGeometryPasteButtons) b->setEnabled(true);
        for (int n = 0; n < kShapes; ++n) {
            // Eight floats per shape, one after the other: shape 3 fills entries 24 to 31, and 32
            // shapes need 256 entries.
            float* e = &m_aGeometryClipboard[n * 8];
            picker->GetGeometryShape(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &e[6], &e[7], unsigned(n));
        }
        break;
    case 2:
        if (host.SafetyQuestions() &&
            !GUI::Dialogs().Question(this, tr("Geometrien einfügen"),
                                     tr("Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?"),
                                     tr("Ja"), tr("Nein")))
            return;
        for (int n = 0; n < kShapes; ++n) {
            const float* e = &m_aGeometryClipboard[n * 8];
            picker->SetGeometryShape(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], unsigned(n));
        }
        // Sent once after the last shape, so that receivers find the complete set of 32 and not a
        // partly pasted one.
        emit picker->valueUpdated();
        UpdateLayerModeIcons();
        break;
    default:
        if (host.SafetyQuestions() &&
            !GUI::Dialogs().Question(this, tr("Alle Geometrien löschen"),
                                     tr("Sollen alle Geometrien für diesen Effekt entfernt werden?"), tr("Ja"),
                                     tr("Nein"))) {
            UpdateLayerModeIcons();
            return;
        }
        picker->ResetToDefaults(true);
        emit picker->valueUpdated();
        UpdateLayerModeIcons();
        break;
    }
}

void HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked() {
    SPPOperatorControls* c = CurrentOperatorControls();
    if (!c || c->vComboBoxes.isEmpty()) return;
    GUI::CComboBox* combo = c->vComboBoxes[0];
    // Mode and row have to be read before the browser runs, because it can switch the mode and
    // moves the combo through its rows.
    const bool previewOnEntry = kfmodel::PreviewMode();
    const int entry = combo->currentIndex();
    std::vector<int> rowOfVariant;
    // Each row goes through the combo's own signal, which stores the layer
    // mode and recomputes.
    const int result = RunVariantBrowser(
        combo->count(), entry, [combo](int b) { return combo->itemText(b); },
        [combo](int b) { combo->setCurrentIndex(b); }, rowOfVariant);
    // After a new project the remembered row belongs to the stack that is gone, so neither the row
    // nor the preview mode is put back.
    if (result == -2) return;
    // Turns the tile number into a combo row; -1 and numbers beyond the list fall back to the row
    // on entry.
    combo->setCurrentIndex(result >= 0 && result < int(rowOfVariant.size()) ? rowOfVariant[size_t(result)] : entry);
    FinishVariantBrowser(previewOnEntry);
}

// A live preview that sweeps a texture button's slider through its range
// and back. No control of this dock is connected to it.
void HDRPostProcessingDockWidget::sliderButtonPressed() {
    kfpp::IPostProcessingDockHost& host = kfpp::DockHost();
    SPPOperatorControls* c = CurrentOperatorControls();
    const int slider = TextureSliderOf(c, sender());
    if (slider < 0) return;
    if (!kfmodel::PreviewMode()) {
        if (!GUI::Dialogs().Question(this, tr("Titel Echtzeit-Wiedergabe"),
                                     tr("Message Echtzeit-Wiedergabe nur im Preview Mode"), tr("Ja"), tr("Nein")))
            return;
        host.TogglePreviewMode();
    }
    host.CountStatistic(QStringLiteral("m_iAnimModeUsed"));
    const float multiplier = MP_UI_GetLoopstepMultiplier();
    const float exponent = MP_UI_GetKernelExponent();
    // Runs twice: before the final computation, so that it uses the user's own settings, and once
    // more after the loop, where it writes the same values again.
    auto restore = [&]() {
        MP_UI_SetLoopstepMultiplier(multiplier);
        MP_UI_SetKernelExponent(exponent);
    };
    MP_UI_SetLoopstepMultiplier(0.45f);
    if (exponent < 3.5f) MP_UI_SetKernelExponent(3.5f);
    kfmodel::CountChange();
    host.UpdateWindowTitle();
    QCoreApplication::processEvents();
    MP_UI_SetSliderSweep(1);
    MP_UI_SetEscapePressed(0);

    HDRSlider* s = c->vSliders[slider];
    const float start = s->getValueF();
    float position = start;
    // 1500 steps of 0.00133 add up to 2, one full way there and back. From 0.25 the slider rises
    // to 1, falls to 0 and climbs to 0.25 again.
    constexpr int kSteps = 1500;
    constexpr float kStepBudgetMs = 3.5f;
    float pending = 0.0f;  // the last computation's time, less 3.5 ms per skipped step
    for (int step = 0; step < kSteps; ++step) {
        QCoreApplication::processEvents();
        // Escape or a cleared sweep flag jumps to the last step instead of leaving the loop, so
        // that the restoring and the closing computation still take place.
        if (step < kSteps - 1 && (MP_UI_GetEscapePressed() || !MP_UI_GetSliderSweep())) step = kSteps - 1;
        const bool last = step == kSteps - 1;
        position += 0.0013333333f;
        float folded = position;
        // The position runs up to 3 (a start of 1 plus 2) and is folded into 0..1: 1.4 becomes 0.6
        // on the way down, 2.1 becomes 0.1 on the way up again.
        if (folded > 2.0f) folded -= 2.0f;
        else if (folded > 1.0f) folded = 2.0f - folded;
        s->setValueF(folded);
        if (last) {
            restore();
            MP_UI_SetSliderSweep(0);
            // A sweep ended by Escape leaves the slider where it stood; any other end takes it
            // back to its start.
            if (!MP_UI_GetEscapePressed()) s->setValueF(start);
            QCoreApplication::processEvents();
        }
        // Slow computations are paid for with skipped steps, which keeps the pace of the sweep.
        // After 10.5 ms the next three steps only move the slider, then the fourth computes. The
        // last step is not skipped.
        if (!last && pending >= kStepBudgetMs) {
            pending -= kStepBudgetMs;
            continue;
        }
        const double stamp = MP_UI_GetTimeStamp();
        // Looked up anew on each computed step, because the events handled above can change the
        // selected row.
        const int row = m_pFilterStackList->currentRow();
        if (SPPOperator* op = operatorOfRow(row); op && slider < op->Parameters.size()) {
            op->Parameters[slider].pfValues[0] = s->getValueF();
            QListWidgetItem* item = m_pFilterStackList->item(row);
            // An unchecked operator still gets the new value, but causes no recompute.
            if (item && item->checkState() == Qt::Checked) MarkChangedAndUpdate();
        }
        pending = float(MP_UI_GetElapsedMs(stamp));
        MP_UI_SetSliderSweepStepTime(pending);
        host.ShowSliderStatus(s->GetName() + QLatin1Char(' ') + QString::number(s->intValue()) + s->GetUnit());
    }
    restore();
}

// Kept empty on purpose: no control of this dock reaches them.
void HDRPostProcessingDockWidget::PPIntensityChanged() {}
void HDRPostProcessingDockWidget::farbspektrumSliderChanged() {}
void HDRPostProcessingDockWidget::farbspectrumButtonClicked() {}
void HDRPostProcessingDockWidget::farbspectrumResetButtonClicked() {}


// Kept empty on purpose: no control of this dock reaches them.
void HDRPostProcessingDockWidget::webAnimResetButtonClicked() {}
void HDRPostProcessingDockWidget::webAnimDetailsButtonClicked() {}
void HDRPostProcessingDockWidget::webAnimAnaglyphButtonClicked() {}
void HDRPostProcessingDockWidget::webAnimLightButtonClicked() {}
void HDRPostProcessingDockWidget::webAnim3DButtonClicked() {}
void HDRPostProcessingDockWidget::webAnimFocusButtonClicked() {}
void HDRPostProcessingDockWidget::vrmlResetButtonClicked() {}
void HDRPostProcessingDockWidget::vrmlExportButtonClicked() {}
void HDRPostProcessingDockWidget::infoAreaClearButtonClicked() {}
