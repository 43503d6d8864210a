/*
 * Shows one preset as a tile with a title, a preview picture and small buttons, and owns the
 * preset object behind it. SetPresetFile loads the preset and decides which buttons show;
 * CalculatePreview then runs it on the current series' preview image. Renaming, saving and
 * reloading are done here, while copying, deleting and moving are only announced by signals that
 * carry the tile. The enabled state of the reset button doubles as the tile's modified flag.
 */
#include "presets/preset_group_box.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialog_service.h"
#include "gui/exposure_label.h"
#include "gui/icons.h"
#include "gui/window_bases.h"
#include "model/exposure_series.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"
#include "pipeline/run_state.h"
#include "presets/presets_host.h"

namespace {
QString tipPresetGroupBox(const QString& text) {
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}
}  // namespace

// Save, rename and delete buttons exist only in an editable tile, and the move buttons are not
// created here at all, so other methods must test these pointers for null. Copy and reset always
// exist.
HDRPresetGroupBox::HDRPresetGroupBox(QWidget* parent, bool editable) : QGroupBox(parent), m_bEditable(editable) {
    m_pPostProcessing = new CPostProcessing();
    auto* row = new QHBoxLayout(this);
    // Keeps the box at its layout's size, so it grows when an owner gives the label another fixed
    // size.
    row->setSizeConstraint(QLayout::SetFixedSize);
    m_pLabel = new HDRExposureLabel(this);
    row->addWidget(m_pLabel);
    m_pLabel->setFixedSize(210, 160);
    m_pLabel->m_bKeepSelected = true;
    m_pLabel->m_iBorderWidth = 3;
    m_pLabel->ApplySelectionStyle(false);
    // The empty qOverload picks the slot without arguments; the signal of the same name takes the
    // tile.
    connect(m_pLabel, &HDRExposureLabel::clicked, this, qOverload<>(&HDRPresetGroupBox::labelClicked));

    m_pButtonLayout = new QVBoxLayout();
    row->addLayout(m_pButtonLayout);
    m_pButtonLayout->setAlignment(Qt::AlignTop);
    m_pButtonLayout->setSpacing(3);
    m_pCopyButton = addButton("PresetCopy", QT_TR_NOOP("Duplizieren"));
    connect(m_pCopyButton, &QPushButton::clicked, this, &HDRPresetGroupBox::copyClicked);
    m_pResetButton = addButton("PresetToDefault", QT_TR_NOOP("Zurücksetzen"));
    connect(m_pResetButton, &QPushButton::clicked, this, &HDRPresetGroupBox::reloadButtonClicked);
    if (editable) {
        m_pSaveButton = addButton("PresetSave", QT_TR_NOOP("Einstellungen speichern"));
        connect(m_pSaveButton, &QPushButton::clicked, this, &HDRPresetGroupBox::saveClicked);
        m_pRenameButton = addButton("PresetEdit", QT_TR_NOOP("Umbenennen"));
        connect(m_pRenameButton, &QPushButton::clicked, this, &HDRPresetGroupBox::renameClicked);
        m_pDeleteButton = addButton("PresetDelete", QT_TR_NOOP("Löschen"));
        connect(m_pDeleteButton, &QPushButton::clicked, this, &HDRPresetGroupBox::deleteClicked);
    }
    // Both stay hidden and are offered in the context menu instead. Hiding does not change the
    // enabled state that IsModified reads.
    m_pResetButton->hide();
    m_pCopyButton->hide();
}

// Only the preset needs deleting by hand; the widgets are children of the box and go with it.
HDRPresetGroupBox::~HDRPresetGroupBox() { delete m_pPostProcessing; }

// Takes a literal marked with QT_TR_NOOP and translates it here. The button is placed below those
// added before, so the order of calls is the order on screen.
QPushButton* HDRPresetGroupBox::addButton(const char* icon, const char* text) {
    auto* b = new QPushButton(this);
    b->setIcon(GUI::ThemeIcon(QString::fromLatin1(icon)));
    b->setMaximumSize(18, 18);
    b->setToolTip(tipPresetGroupBox(tr(text)));
    m_pButtonLayout->addWidget(b);
    return b;
}

void HDRPresetGroupBox::SetPresetFile(const QString& path) {
    // The mark is searched in the whole path, folders included, not just in the file name.
    m_bUserPreset = path.contains(QLatin1String("_vu_"));
    if (m_pRenameButton) m_pRenameButton->setVisible(m_bUserPreset);
    // A freshly loaded preset counts as unmodified, so reset and save start disabled.
    m_pResetButton->setEnabled(false);
    if (m_pSaveButton) {
        m_pSaveButton->setEnabled(false);
        m_pSaveButton->setVisible(m_bUserPreset);
    }
    if (m_pDeleteButton) m_pDeleteButton->setVisible(m_bUserPreset);
    if (m_pMoveUpButton) m_pMoveUpButton->hide();
    if (m_pMoveDownButton) m_pMoveDownButton->hide();
    // The path has to be set first, because LoadPreset() takes none and reads from the stored one.
    m_pPostProcessing->SetFilePath(path);
    // A failed load leaves the tile in place with this flag set; the combine window leaves such
    // presets out of its lists.
    m_bLoadFailed = !m_pPostProcessing->LoadPreset();
    setTitle(m_pPostProcessing->GetCategoryAndName());
}

void HDRPresetGroupBox::SetSelected(bool selected) { m_pLabel->SetSelected(selected); }

bool HDRPresetGroupBox::IsSelected() const { return m_pLabel->m_bSelected; }

void HDRPresetGroupBox::ClearPreview() { m_pLabel->clear(); }

void HDRPresetGroupBox::SetPreviewPixmap(const QPixmap& pixmap) {
    // A null pixmap is ignored, so the old picture stays; ClearPreview is the way to empty the
    // label.
    if (!pixmap.isNull()) m_pLabel->setPixmap(pixmap);
}

// Returns false, with the old picture kept, if there is no series, no preview image or no valid
// size. True means that the run took place, even if it gave no pixmap.
bool HDRPresetGroupBox::CalculatePreview() {
    CExposureSeries* series = CExposureSeries::GetCurrent();
    const unsigned short* image = series ? series->GetPreviewImage() : nullptr;
    if (!image || series->m_iPreviewWidth <= 0 || series->m_iPreviewHeight <= 0) return false;
    QPixmap pixmap;
    {
        // A tile's picture is small: its buffer lives for this run only.
        kfpipeline::CRunState state;
        // Declared after the state, so it ends first; both are gone before the label gets its
        // picture.
        kfpipeline::CRunGuard guard;
        // Set on every run, because the current series may have changed since the last one.
        m_pPostProcessing->SetExposureSeries(series);
        const int size[2] = {series->m_iPreviewWidth, series->m_iPreviewHeight};
        // The label's present size limits the picture, so a resized tile needs a new calculation
        // to fill it.
        const int box[2] = {m_pLabel->width(), m_pLabel->height()};
        state.InitBuffer(image, size, box, true);
        kfpipeline::DeliverRunOutputs(
            m_pPostProcessing->Process(kfpipeline::InstalledRunInputs(), state, series->m_iWidth, series->m_iHeight, true));
        pixmap = state.Pixmap(false, true);
    }
    if (!pixmap.isNull()) m_pLabel->setPixmap(pixmap);
    return true;
}

void HDRPresetGroupBox::HideButtons() {
    for (QPushButton* b : {m_pRenameButton, m_pResetButton, m_pSaveButton, m_pCopyButton, m_pDeleteButton,
                           m_pMoveUpButton, m_pMoveDownButton})
        if (b) b->hide();
    m_pLabel->ApplySelectionStyle(false);
}

// Changes the modified flag alone; SetModified also switches the save button.
void HDRPresetGroupBox::SetResetEnabled(bool enabled) { m_pResetButton->setEnabled(enabled); }

bool HDRPresetGroupBox::IsModified() const { return m_pResetButton->isEnabled(); }

void HDRPresetGroupBox::SetModified(bool modified) {
    m_pResetButton->setEnabled(modified);
    if (m_pSaveButton) m_pSaveButton->setEnabled(modified);
}

// The caller has to see to the menu's deletion, or it lives as long as its parent.
QMenu* HDRPresetGroupBox::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(GUI::ThemeIcon(QStringLiteral("PresetCopy")), tr("Duplizieren"), this,
                    &HDRPresetGroupBox::copyClicked);
    menu->addAction(GUI::ThemeIcon(QStringLiteral("PresetToDefault")), tr("Zurücksetzen"), this,
                    &HDRPresetGroupBox::reloadButtonClicked);
    // Moving is reachable only here, as the tile has no visible buttons for it.
    QAction* up = menu->addAction(tr("Nach oben"), this, &HDRPresetGroupBox::moveUpClicked);
    QAction* down = menu->addAction(tr("Nach unten"), this, &HDRPresetGroupBox::moveDownClicked);
    // Only user presets change their place: the others are program files.
    up->setEnabled(m_bUserPreset);
    down->setEnabled(m_bUserPreset);
    return menu;
}

void HDRPresetGroupBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu(this);
    // popup() returns at once while the menu is still open, so the menu has to delete itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// Forwards the label's click as a signal that tells receivers which tile was hit.
void HDRPresetGroupBox::labelClicked() { emit labelClicked(this); }

namespace {
const QString kPromptStyle = QStringLiteral("QPushButton{min-width:80px; min-height: 25px}");
}

// Suggests the old name with a suffix, such as "X (Kopie)", and leaves the copying to the
// receiver; this tile's preset is not changed.
void HDRPresetGroupBox::copyClicked() {
    const std::optional<QString> name = GUI::Dialogs().TextPrompt(
        this, tr("Voreinstellung kopieren"), tr("Vergeben sie einen Namen:"),
        m_pPostProcessing->GetDisplayName() + QStringLiteral(" (") + tr("Kopie") + QStringLiteral(")"), tr("OK"),
        tr("Abbrechen"));
    if (!name) return;
    kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetCreated"), 1);
    emit copyPresetClicked(this, *name);
}

void HDRPresetGroupBox::renameClicked() {
    const std::optional<QString> name =
        GUI::Dialogs().TextPrompt(this, tr("Voreinstellung umbenennen"), tr("Vergeben sie einen neuen Namen:"),
                                  m_pPostProcessing->GetDisplayName(), tr("OK"), tr("Abbrechen"));
    if (!name) return;
    kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetRenamed"), 1);
    m_pPostProcessing->SetDisplayName(*name);
    // Writes the whole preset and not just its name, so pending changes are saved too. That is why
    // the tile counts as unmodified afterwards.
    m_pPostProcessing->SavePreset(false, kfpresets::PresetFileLinks(m_pPostProcessing->GetFilePath()));
    setTitle(m_pPostProcessing->GetCategoryAndName());
    SetModified(false);
}

void HDRPresetGroupBox::saveClicked() {
    m_pPostProcessing->SavePreset(false, kfpresets::PresetFileLinks(m_pPostProcessing->GetFilePath()));
    SetModified(false);
}

void HDRPresetGroupBox::reloadButtonClicked() { reloadClicked(true, true); }

// Reads the preset from its file again, discarding changes in memory. The question appears only if
// the caller asks for it and safety questions are switched on.
void HDRPresetGroupBox::reloadClicked(bool bForceUpdate, bool askforreload) {
    if (askforreload && kfpresets::PresetsHost().SafetyQuestions()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Voreinstellung zurücksetzen"),
                          tr("Soll die Voreinstellung \"%1\" wirklich zurückgesetzt werden?")
                              .arg(m_pPostProcessing->GetDisplayName()),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(kPromptStyle);
        // Declining returns before anything is loaded, so the changes survive.
        if (!GUI::Dialogs().RunMessageBox(box)) return;
    }
    m_bLoadFailed = !m_pPostProcessing->LoadPreset();
    // Set before the signal below, so that receivers already find it on the reloaded preset.
    m_pPostProcessing->bForceRecompute = bForceUpdate;
    SetModified(false);
    // Acts like a click on the tile, so receivers take up the reloaded values. Selecting comes
    // afterwards, which leaves the tile selected whatever they did to the selection.
    emit labelClicked(this);
    SetSelected(true);
}

// Asks and counts, but removes neither the file nor the tile; that is up to the receiver. Nothing
// of the tile is used after the signal.
void HDRPresetGroupBox::deleteClicked() {
    if (kfpresets::PresetsHost().SafetyQuestions()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Voreinstellung löschen"),
                          tr("Soll die Voreinstellung \"%1\" wirklich gelöscht werden?")
                              .arg(m_pPostProcessing->GetDisplayName()),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(kPromptStyle);
        if (!GUI::Dialogs().RunMessageBox(box)) return;
    }
    kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetDeleted"), 1);
    emit deletePresetClicked(this);
}

// The new order is the receiver's work. The move is counted before the signal, whether or not the
// tile can actually go further up.
void HDRPresetGroupBox::moveUpClicked() {
    kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetResorted"), 1);
    emit movePresetUpClicked(this);
}

void HDRPresetGroupBox::moveDownClicked() {
    kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetResorted"), 1);
    emit movePresetDownClicked(this);
}
