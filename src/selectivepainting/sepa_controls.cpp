/*
 * Builds the two panels with which a user edits selective painting masks and sets how a mask is
 * shown. In the mask panel a kind button fills the combo box, a combo row becomes a mask
 * description sent through SigSelected, and the edit handlers then act on whatever mask the
 * owner's container has selected. They write settings or pixels into the owner's containers and
 * call Recalc() when the result picture is affected. Update() goes the other way and sets icons,
 * values and enabled states from the containers. The display panel instead keeps opacity, override
 * and colour in its own members.
 */
#include "selectivepainting/sepa_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/dialog_service.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "gui/slider.h"
#include "selectivepainting/sepa_host.h"
#include "selectivepainting/sepa_thumbnail.h"
#include "selectivepainting/sepa_window.h"

namespace {

// An empty tip falls back to the caption, so a button made here has a tooltip even when the caller
// passes none.
QPushButton* actionButton(QWidget* parent, const QString& text, const QString& icon, const QString& tip = QString()) {
    auto* b = new QPushButton(GUI::ThemeIcon(icon), text, parent);
    b->setToolTip(tip.isEmpty() ? text : tip);
    b->setMinimumHeight(24);
    return b;
}

// The shared object name lets one style sheet rule address the section titles of both panels.
QLabel* sectionTitle(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("sepa_section_title"));
    return l;
}

}  // namespace

// ---- mask panel ----

CSePa_MaskControls::CSePa_MaskControls(CSelectivePainter* owner) : QScrollArea(owner), m_pOwner(owner) {
    setObjectName(QStringLiteral("sepa_mask_controls"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    m_IconInactive = GUI::ThemeIcon(QStringLiteral("SP_MaskInActive"));
    m_IconActive = GUI::ThemeIcon(QStringLiteral("SP_MaskActive"));
    // Copied into a member because FillSubTypes() uses it to turn a combo position into a slot for
    // kind 0. The other kinds use the position as the slot.
    const auto& order = SePa::StandardDisplayOrder();
    m_DisplayOrder.assign(order.begin(), order.end());

    auto* content = new GUI::CSectionFrame(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(5);
    column->addWidget(sectionTitle(tr("Masken"), content));

    auto* kinds = new QHBoxLayout();
    kinds->setSpacing(3);
    const QString kindTexts[3] = {tr("Standard"), tr("Komposit"), tr("Textur")};
    // The loop index is the kind number used throughout the panel: 0 standard, 1 composite, 2
    // texture. Auto-exclusive works among buttons with the same parent, so all three must stay
    // children of content.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(kindTexts[i], content);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        connect(b, &QPushButton::clicked, this, [this, i] { OnTypeSelected(i); });
        m_KindButtons.push_back(b);
        kinds->addWidget(b, 1);
    }
    column->addLayout(kinds);

    m_pCombo = new QComboBox(content);
    m_pCombo->setObjectName(QStringLiteral("sepa_mask_combo"));
    // currentIndexChanged also fires when code changes the row, not just on user input.
    // FillSubTypes() therefore has to block the combo box while it rebuilds the list.
    connect(m_pCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CSePa_MaskControls::OnSubTypeSelected);
    column->addWidget(m_pCombo);

    auto* activeRow = new QHBoxLayout();
    m_pActive = new GUI::CPushButton(content);
    m_pActive->setText(tr("Aktiv"));
    m_pActive->setCheckable(true);
    m_pActive->setToolTip(tr("Maske ein- oder ausschalten"));
    // clicked is emitted for user clicks but not for setChecked(), so showing a mask's state on
    // this button cannot run OnActivate().
    connect(m_pActive, &QPushButton::clicked, this, &CSePa_MaskControls::OnActivate);
    m_pRemove = actionButton(content, tr("Entfernen"), QStringLiteral("SP_MaskRemove"), tr("Maske mit allen Einstellungen löschen"));
    connect(m_pRemove, &QPushButton::clicked, this, &CSePa_MaskControls::OnRemove);
    activeRow->addWidget(m_pActive, 1);
    activeRow->addWidget(m_pRemove, 1);
    column->addLayout(activeRow);

    m_pIntensity = new GUI::CSlider(content, tr("Intensität"), tr("schwach"), tr("stark"));
    connect(m_pIntensity, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::OnIntensity);
    column->addWidget(m_pIntensity);

    auto* grid = new QGridLayout();
    grid->setSpacing(3);
    m_pUndo = actionButton(content, tr("Rückgängig"), QStringLiteral("SP_MaskUndo"));
    connect(m_pUndo, &QPushButton::clicked, this, &CSePa_MaskControls::OnUndo);
    grid->addWidget(m_pUndo, 0, 0, 1, 2);
    // Texts come in pairs of normal and strong, and the pairs follow the operation numbers that
    // OnOperation() derives from the index. Reordering an entry changes which operation a button
    // runs.
    const QString opTexts[6] = {tr("Verkleinern"), tr("Stark verkleinern"), tr("Vergrößern"),
                                tr("Stark vergrößern"), tr("Weichzeichnen"), tr("Stark weichzeichnen")};
    const char* opIcons[6] = {"SP_MaskErode", "SP_MaskErode", "SP_MaskDilate", "SP_MaskDilate", "SP_MaskBlur", "SP_MaskBlur"};
    for (int i = 0; i < 6; ++i) {
        QPushButton* b = actionButton(content, opTexts[i], QLatin1String(opIcons[i]));
        connect(b, &QPushButton::clicked, this, [this, i] { OnOperation(i); });
        m_Operations.push_back(b);
        // Two buttons per row below the undo button, which takes row 0. For example i = 3 lands in
        // row 2, column 1, beside its weaker form at i = 2.
        grid->addWidget(b, 1 + i / 2, i % 2);
    }
    m_pInvert = actionButton(content, tr("Umkehren"), QStringLiteral("SP_MaskInvert"));
    m_pClear = actionButton(content, tr("Leeren"), QStringLiteral("SP_MaskClear"));
    m_pCopy = actionButton(content, tr("Kopieren"), QStringLiteral("SP_MaskCopy"));
    m_pPaste = actionButton(content, tr("Einfügen"), QStringLiteral("SP_MaskPaste"));
    m_pSave = actionButton(content, tr("Speichern"), QStringLiteral("SP_MaskSave"));
    m_pLoad = actionButton(content, tr("Laden"), QStringLiteral("SP_MaskLoad"));
    connect(m_pInvert, &QPushButton::clicked, this, &CSePa_MaskControls::OnInvert);
    connect(m_pClear, &QPushButton::clicked, this, &CSePa_MaskControls::OnClear);
    connect(m_pCopy, &QPushButton::clicked, this, &CSePa_MaskControls::OnCopy);
    connect(m_pPaste, &QPushButton::clicked, this, &CSePa_MaskControls::OnPaste);
    connect(m_pSave, &QPushButton::clicked, this, &CSePa_MaskControls::OnSave);
    connect(m_pLoad, &QPushButton::clicked, this, &CSePa_MaskControls::OnLoad);
    QPushButton* rest[6] = {m_pInvert, m_pClear, m_pCopy, m_pPaste, m_pSave, m_pLoad};
    // Continues the grid after the three operation rows, so these buttons fill rows 4 to 6.
    // Saving, at i = 4, goes to row 6, column 0.
    for (int i = 0; i < 6; ++i) grid->addWidget(rest[i], 4 + i / 2, i % 2);
    column->addLayout(grid);

    // The parameter pages: 0 empty, 1 standard (none), 2 composite, 3 texture.
    m_pKindStack = new QStackedWidget(content);
    // The order of the addWidget() calls fixes the page numbers. ShowSelectedMask() relies on a
    // kind's page being the kind number plus one, so a new page can only go at the end.
    m_pKindStack->addWidget(new QWidget(m_pKindStack));
    m_pKindStack->addWidget(new QWidget(m_pKindStack));

    auto* com = new QWidget(m_pKindStack);
    auto* comColumn = new QVBoxLayout(com);
    comColumn->setContentsMargins(0, 4, 0, 0);
    comColumn->setSpacing(4);
    comColumn->addWidget(sectionTitle(tr("Kompositbild"), com));
    m_pImageButton = new CSePa_Thumbnail(true, com);
    m_pImageButton->setIconSize(QSize(88, 66));
    m_pImageButton->setFixedSize(96, 74);
    m_pImageButton->setToolTip(tr("Bild für die Maske einladen"));
    connect(m_pImageButton, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnImageClicked);
    comColumn->addWidget(m_pImageButton, 0, Qt::AlignHCenter);
    const QString comTexts[5][3] = {{tr("Zoom"), tr("klein"), tr("groß")},
                                    {tr("Horizontal verschieben"), tr("links"), tr("rechts")},
                                    {tr("Vertikal verschieben"), tr("oben"), tr("unten")},
                                    {tr("Helligkeit"), tr("dunkel"), tr("hell")},
                                    {tr("Seitenverhältnis"), tr("schmal"), tr("breit")}};
    // This table runs parallel to comTexts, and the sliders are stored in the same order. The COM_
    // handlers and ShowSelectedMask() address them by fixed index, so a change in the order must
    // be made in all four places.
    void (CSePa_MaskControls::*comSlots[5])() = {&CSePa_MaskControls::COM_OnZoom, &CSePa_MaskControls::COM_OnScrollH,
                                                  &CSePa_MaskControls::COM_OnScrollV, &CSePa_MaskControls::COM_OnLuminance,
                                                  &CSePa_MaskControls::COM_OnAspect};
    for (int i = 0; i < 5; ++i) {
        auto* s = new GUI::CSlider(com, comTexts[i][0], comTexts[i][1], comTexts[i][2]);
        connect(s, &GUI::CSlider::SigValueChanged, this, comSlots[i]);
        m_ComSliders.push_back(s);
        comColumn->addWidget(s);
    }
    auto* comChecks = new QGridLayout();
    comChecks->setSpacing(3);
    m_pTiling = new GUI::CPushButton(com);
    m_pTiling->setText(tr("Kacheln"));
    m_pTiling->setCheckable(true);
    m_pAutoAspect = new GUI::CPushButton(com);
    m_pAutoAspect->setText(tr("Auto-Seitenverhältnis"));
    m_pAutoAspect->setCheckable(true);
    connect(m_pTiling, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnTiling);
    connect(m_pAutoAspect, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnAutoAspect);
    m_pFlipX = actionButton(com, tr("Horizontal spiegeln"), QStringLiteral("SP_FlipX"));
    m_pFlipY = actionButton(com, tr("Vertikal spiegeln"), QStringLiteral("SP_FlipY"));
    connect(m_pFlipX, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnImageFlipX);
    connect(m_pFlipY, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnImageFlipY);
    m_pComDefaults = actionButton(com, tr("Standardwerte"), QStringLiteral("SetDefault"));
    // The texture page's default button is connected to the same slot, which works on the selected
    // mask and so needs no page argument.
    connect(m_pComDefaults, &QPushButton::clicked, this, &CSePa_MaskControls::Common_OnDefaults);
    comChecks->addWidget(m_pTiling, 0, 0);
    comChecks->addWidget(m_pAutoAspect, 0, 1);
    comChecks->addWidget(m_pFlipX, 1, 0);
    comChecks->addWidget(m_pFlipY, 1, 1);
    comChecks->addWidget(m_pComDefaults, 2, 0, 1, 2);
    comColumn->addLayout(comChecks);
    m_pKindStack->addWidget(com);

    auto* txt = new QWidget(m_pKindStack);
    auto* txtColumn = new QVBoxLayout(txt);
    txtColumn->setContentsMargins(0, 4, 0, 0);
    txtColumn->setSpacing(4);
    txtColumn->addWidget(sectionTitle(tr("Textur"), txt));
    m_pTextureButton = new CSePa_Thumbnail(false, txt);
    m_pTextureButton->setIconSize(QSize(66, 66));
    m_pTextureButton->setFixedSize(74, 74);
    m_pTextureButton->setToolTip(tr("Textur auswählen"));
    connect(m_pTextureButton, &QPushButton::clicked, this, &CSePa_MaskControls::TXT_OnTextureClicked);
    txtColumn->addWidget(m_pTextureButton, 0, Qt::AlignHCenter);
    const QString txtTexts[7][3] = {{tr("Skalierung"), tr("fein"), tr("grob")},
                                    {tr("Glanz"), tr("matt"), tr("glänzend")},
                                    {tr("Helligkeit"), tr("dunkel"), tr("hell")},
                                    {tr("Bildstruktur"), tr("wenig"), tr("viel")},
                                    {tr("Verzerrung horizontal"), tr("links"), tr("rechts")},
                                    {tr("Verzerrung vertikal"), tr("oben"), tr("unten")},
                                    {tr("Farbquelle"), tr("Bild"), tr("Textur")}};
    // Same scheme as for the composite sliders: captions, slots, the indices in the TXT_ handlers
    // and the value array in ShowSelectedMask() must agree on one order.
    void (CSePa_MaskControls::*txtSlots[7])() = {
        &CSePa_MaskControls::TXT_OnScale,          &CSePa_MaskControls::TXT_OnSpecularity,
        &CSePa_MaskControls::TXT_OnLuminance,      &CSePa_MaskControls::TXT_OnImageStructure,
        &CSePa_MaskControls::TXT_OnDistortH,       &CSePa_MaskControls::TXT_OnDistortV,
        &CSePa_MaskControls::TXT_OnColorSource};
    for (int i = 0; i < 7; ++i) {
        auto* s = new GUI::CSlider(txt, txtTexts[i][0], txtTexts[i][1], txtTexts[i][2]);
        connect(s, &GUI::CSlider::SigValueChanged, this, txtSlots[i]);
        m_TxtSliders.push_back(s);
        txtColumn->addWidget(s);
    }
    m_pTxtDefaults = actionButton(txt, tr("Standardwerte"), QStringLiteral("SetDefault"));
    connect(m_pTxtDefaults, &QPushButton::clicked, this, &CSePa_MaskControls::Common_OnDefaults);
    txtColumn->addWidget(m_pTxtDefaults);
    m_pKindStack->addWidget(txt);
    column->addWidget(m_pKindStack);
    // The stretch takes up spare height, so the controls stay together at the top when the panel
    // is taller than its content.
    column->addStretch(1);
    setWidget(content);
    // Horizontal scrolling is switched off, so content wider than the panel could not be reached.
    // The minimum width keeps the whole content visible.
    setMinimumWidth(content->sizeHint().width() + 16);
    // Starts on the empty page. It also gives the hidden pages their size policy, which needs all
    // four pages to have been added already.
    ShowKindPage(0);
}

// Returns a reference into the mask container, so an assignment through it changes the stored
// settings of the selected mask. Fetch it anew in each handler, because the selection decides
// which entry it refers to.
CSePa_MaskSettings& CSePa_MaskControls::Settings() {
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    return masks->GetSettings(masks->Selected());
}

// Common last step of handlers that change the result. It calculates with a default-constructed
// brush, since no brush stroke is involved, and then emits SigUpdate with 1. Handlers that leave
// the result alone emit SigUpdate(0) instead.
void CSePa_MaskControls::Recalc() {
    m_pOwner->Painter()->CalcResult(SSePa_Brush());
    emit SigUpdate(1);
}

// Switches the panel to another mask kind. Selecting the current kind again is ignored unless
// force is set, which allows the list to be rebuilt and its first entry selected again. An index
// outside 0 to kKindCount - 1 is ignored even with force.
void CSePa_MaskControls::OnTypeSelected(int index, bool force) {
    if (index < 0 || index >= SePa::kKindCount || (!force && index == m_iKindIndex)) return;
    // Must be set before FillSubTypes() and ResetKindButton(), which both read the kind from this
    // member.
    m_iKindIndex = index;
    // The checked state is set here as well because the method can be called from code, where no
    // click has moved it.
    for (int i = 0; i < int(m_KindButtons.size()); ++i) {
        const QSignalBlocker block(m_KindButtons[size_t(i)]);
        m_KindButtons[size_t(i)]->setChecked(i == index);
    }
    FillSubTypes();
    ResetKindButton();
    emit SigUpdate(0);
}

// Entry point for the kind buttons: clicking the button of the current kind changes nothing and
// keeps the chosen sub type.
void CSePa_MaskControls::OnTypeSelected(int index) { OnTypeSelected(index, false); }

// Rebuilds the combo box for the current kind and selects its first entry. With no valid kind the
// list is left empty and no selection is sent.
void CSePa_MaskControls::FillSubTypes() {
    // Without the blocker, clear(), the first addItem() and setCurrentIndex() could each trigger
    // OnSubTypeSelected() and send out selections while the list is half built. The handler is
    // called once by hand at the end instead.
    const QSignalBlocker block(m_pCombo);
    m_pCombo->clear();
    if (m_iKindIndex < 0 || m_iKindIndex >= SePa::kKindCount) return;
    const int kind = m_iKindIndex;
    const int count = SePa::SlotCount(kind);
    // Lets the drop-down show every possible entry without scrolling.
    m_pCombo->setMaxVisibleItems(count);
    for (int i = 0; i < count; ++i) {
        // For kind 0 the position is looked up in the display order. If that list held 5, 2, 7,
        // the second row would stand for slot 2. A position beyond the end of the list gives -1.
        const int slot = kind == 0 ? (i < int(m_DisplayOrder.size()) ? m_DisplayOrder[size_t(i)] : -1) : i;
        if (!SePa::IsMaskTypeAvailable(kind, SePa::MaskTypeAtSlot(kind, slot))) continue;
        // The slot is stored as item data because the row number is not a substitute for it: the
        // display order rearranges rows, and unavailable types are skipped. Readers of the combo
        // box must go through itemData().
        m_pCombo->addItem(QIcon(), SePa::MaskDisplayName(kind, slot), slot);
    }
    if (m_pCombo->count() > 0) {
        m_pCombo->setCurrentIndex(0);
        OnSubTypeSelected(0);
    }
}

// Empties the thumbnail of the kind just entered, so that the picture of an earlier mask does not
// linger there. ShowSelectedMask() fills it again from the settings.
void CSePa_MaskControls::ResetKindButton() {
    if (m_iKindIndex == 1) m_pImageButton->SetEmpty();
    if (m_iKindIndex == 2) m_pTextureButton->SetEmpty();
}

// Turns a combo row into a mask description and announces it. The panel does not change the
// container's selection itself. An empty combo box reports index -1, which the range check drops.
void CSePa_MaskControls::OnSubTypeSelected(int index) {
    if (m_iKindIndex < 0 || m_iKindIndex >= SePa::kKindCount || index < 0 || index >= m_pCombo->count()) return;
    const int kind = m_iKindIndex;
    const int slot = m_pCombo->itemData(index).toInt();
    const int type = SePa::MaskTypeAtSlot(kind, slot);
    // A type that is not available becomes a default-constructed description, so receivers of
    // SigSelected must be able to handle that as well.
    const CSePa_MaskDescription id =
        SePa::IsMaskTypeAvailable(kind, type) ? CSePa_MaskDescription(kind, type) : CSePa_MaskDescription();
    GUI::Log(QStringLiteral("OCSePa_MaskControls::OnSubTypeSelected() -> Type: %1   Index: %2")
                 .arg(kind)
                 .arg(SePa::MaskSlotOfType(id.kind, id.type)));
    emit SigSelected(id);
    // Sent after the new selection has been announced, so receivers of SigStopPainting run when
    // SigSelected has already been delivered.
    emit SigStopPainting();
}

void CSePa_MaskControls::OnActivate() {
    Settings().active = m_pActive->isChecked();
    Recalc();
}

void CSePa_MaskControls::OnIntensity() {
    Settings().intensity = m_pIntensity->GetValueF();
    Recalc();
}

// Deletes the selected mask with its settings and, for a composite mask, its image. Unlike
// OnClear() it saves no undo step and drops the existing ones, so the user cannot take it back;
// hence the question beforehand.
void CSePa_MaskControls::OnRemove() {
    GUI::Log(QStringLiteral("CSePa_MaskControls::OnRemove()"));
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    if (!masks->HasSelectedMask()) return;
    // The host can switch the question off. In that case the removal goes ahead at once and leaves
    // a log entry.
    if (SelectivePainting::PainterHost().SafetyQuestions()) {
        if (!GUI::Dialogs().Question(this, tr("Maske löschen"),
                                     tr("Soll die Maske inklusive aller Einstellungen gelöscht werden?"), tr("Ja"),
                                     tr("Nein"), false, QMessageBox::Question))
            return;
    } else {
        GUI::Log(QStringLiteral("CSePa_MaskControls::OnRemove() -> Security query suppressed."));
    }
    RemoveImage();
    masks->ForgetUndo();
    Settings().Reset();
    masks->ClearSelectedMask();
    Recalc();
}

// Acts on composite masks only, since they alone have an image slot here. The buffer is kept and
// overwritten with a checkerboard, so the slot stays usable for a later LoadImage().
void CSePa_MaskControls::RemoveImage() {
    const CSePa_MaskDescription id = m_pOwner->MaskContainer()->Selected();
    if (id.kind != 1 || !SePa::IsValidMask(id)) return;
    Helper::CRGB48Buffer& image = m_pOwner->ImageContainer()->GetImage(unsigned(SePa::MaskSlotOfType(1, id.type)));
    if (!image.IsValid()) return;
    GUI::Log(QStringLiteral("CSePa_MaskControls::RemoveImage()"));
    image.SetCheckerboard();
}

void CSePa_MaskControls::OnUndo() {
    // Recalculates only if a step was really taken back; with nothing to undo the result would be
    // the same.
    if (m_pOwner->MaskContainer()->UndoSelectedMask()) Recalc();
}

// Splits the button index into operation and strength. Index 3 gives operation 1 with strong set,
// index 4 gives operation 2 without it.
void CSePa_MaskControls::OnOperation(int index) {
    if (index < 0 || index > 5) return;
    RunOperation(index / 2, (index & 1) != 0);
}

void CSePa_MaskControls::RunOperation(int operation, bool strong) {
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    // The undo step has to be saved before the mask is touched, otherwise it would hold the
    // changed pixels. The same order applies to inverting, clearing, pasting and loading.
    masks->SaveUndo();
    if (masks->PerformOnSelectedMask(operation, strong)) Recalc();
}

void CSePa_MaskControls::OnInvert() {
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    masks->SaveUndo();
    masks->InvertSelectedMask();
    Recalc();
}

void CSePa_MaskControls::OnClear() {
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    masks->SaveUndo();
    masks->ClearSelectedMask();
    Recalc();
}

void CSePa_MaskControls::OnCopy() {
    m_pOwner->MaskContainer()->CopySelectedMask();
    // Copying leaves the mask itself as it was, so no recalculation is needed. The update signal
    // is still sent because the paste button depends on HasCopiedMask().
    emit SigUpdate(0);
}

void CSePa_MaskControls::OnPaste() {
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    masks->SaveUndo();
    if (masks->PasteToSelectedMask()) Recalc();
}

void CSePa_MaskControls::OnSave() {
    m_pOwner->MaskContainer()->SaveSelectedMask();
    emit SigUpdate(0);
}

void CSePa_MaskControls::OnLoad() {
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    masks->SaveUndo();
    if (masks->LoadToSelectedMask()) Recalc();
}

// Lets the user choose a file and reads it into the image slot of the selected composite mask.
// Returns true only if the host reports code 0. A cancelled dialog gives an empty path and leaves
// the settings untouched.
bool CSePa_MaskControls::LoadImage() {
    const CSePa_MaskDescription id = m_pOwner->MaskContainer()->Selected();
    if (id.kind != 1 || !SePa::IsValidMask(id)) return false;
    SelectivePainting::IPainterHost& host = SelectivePainting::PainterHost();
    const QString path = host.GetOpenImageFileName();
    if (path.isEmpty()) return false;
    CSePa_MaskSettings& s = Settings();
    s.imagePath = path;
    Helper::CRGB48Buffer& image = m_pOwner->ImageContainer()->GetImage(unsigned(SePa::MaskSlotOfType(1, id.type)));
    // This value stays in place if the slot has no valid buffer. The method then returns false and
    // logs the name belonging to that code.
    int code = -2;
    int fw = 0, fh = 0;
    if (image.IsValid()) {
        // The host writes directly into the slot's buffer, so it is given the buffer's own width
        // and height. fw and fh come back from the call and are kept in the settings.
        code = host.LoadImageToRGB48(path, image.Size().width(), image.Size().height(), image.Data(), &fw, &fh);
        s.imageWidth = fw;
        s.imageHeight = fh;
        if (code == 0) image.SetContent(true);
    }
    GUI::Log(QStringLiteral("CSePa_MaskControls::LoadImage() -> %1")
                 .arg(code == 0 ? QStringLiteral("Size: %1 / %2   File: %3").arg(fw).arg(fh).arg(path)
                                : SePa::ResultCodeName(code)));
    return code == 0;
}

void CSePa_MaskControls::COM_OnImageClicked() {
    if (!LoadImage()) return;
    // Drops the previous picture. ShowSelectedMask() puts the new one on the button once it finds
    // a path in the settings.
    m_pImageButton->SetEmpty();
    Recalc();
}

// Shared body of the slider handlers. The member pointer names the field, so each handler needs
// only its field and its slider. COM_OnZoom(), for instance, copies slider 0 into zoom and
// recalculates.
void CSePa_MaskControls::SetParameter(float CSePa_MaskSettings::*field, GUI::CSlider* slider) {
    Settings().*field = slider->GetValueF();
    Recalc();
}

void CSePa_MaskControls::COM_OnZoom() { SetParameter(&CSePa_MaskSettings::zoom, m_ComSliders[0]); }
void CSePa_MaskControls::COM_OnScrollH() { SetParameter(&CSePa_MaskSettings::scrollH, m_ComSliders[1]); }
void CSePa_MaskControls::COM_OnScrollV() { SetParameter(&CSePa_MaskSettings::scrollV, m_ComSliders[2]); }
void CSePa_MaskControls::COM_OnLuminance() { SetParameter(&CSePa_MaskSettings::luminance, m_ComSliders[3]); }
void CSePa_MaskControls::COM_OnAspect() { SetParameter(&CSePa_MaskSettings::aspect, m_ComSliders[4]); }

void CSePa_MaskControls::COM_OnTiling() {
    Settings().tiling = m_pTiling->isChecked();
    Recalc();
}

void CSePa_MaskControls::COM_OnAutoAspect() {
    Settings().autoAspect = m_pAutoAspect->isChecked();
    Recalc();
}

// Mirrors the image of the selected composite mask and refreshes its thumbnail. Other mask kinds
// are only logged and then ignored.
void CSePa_MaskControls::FlipImage(bool horizontal) {
    GUI::Log(horizontal ? QStringLiteral("CSePa_MaskControls::COM_OnImageFlipX()")
                        : QStringLiteral("CSePa_MaskControls::COM_OnImageFlipY()"));
    const CSePa_MaskDescription id = m_pOwner->MaskContainer()->Selected();
    if (id.kind != 1 || !SePa::IsValidMask(id)) return;
    const unsigned slot = unsigned(SePa::MaskSlotOfType(1, id.type));
    // An exception must not travel out of a slot into Qt's event loop, so it is caught here and
    // handed to the owner.
    try {
        CSePa_ImageContainer* images = m_pOwner->ImageContainer();
        if (images->IsInitialized()) {
            Helper::CRGB48Buffer& temporary = images->Temporary();
            // Working space for the flip, created at the container's resolution and released right
            // afterwards so that the memory is not held between flips.
            temporary.Create(images->Resolution());
            temporary.SetContent(false);
            if (horizontal)
                images->FlipX(slot, temporary);
            else
                images->FlipY(slot, temporary);
            temporary.Destroy();
            temporary.SetContent(false);
        }
        Helper::CRGB48Buffer& image = images->GetImage(slot);
        m_pImageButton->SetEmpty();
        m_pImageButton->SetImage(Helper::SImageBufferRef(image.Data(), image.Size()));
        // repaint() draws at once, while update() would wait for the event loop. The mirrored
        // thumbnail therefore appears before the recalculation starts.
        m_pImageButton->repaint();
        Recalc();
    } catch (const std::exception& e) {
        m_pOwner->ReportException(e, false);
    }
}

void CSePa_MaskControls::COM_OnImageFlipX() { FlipImage(true); }
void CSePa_MaskControls::COM_OnImageFlipY() { FlipImage(false); }

// Only asks for a texture and passes the current id along. The choice is applied by
// OnTextureSelected().
void CSePa_MaskControls::TXT_OnTextureClicked() { emit SigSelectTexture(Settings().textureId); }

void CSePa_MaskControls::OnTextureSelected(int id) {
    CSePa_MaskSettings& s = Settings();
    // Choosing the same texture again would give the same result, so the recalculation is skipped.
    if (id == s.textureId) return;
    s.textureId = id;
    Recalc();
}

void CSePa_MaskControls::TXT_OnScale() { SetParameter(&CSePa_MaskSettings::scale, m_TxtSliders[0]); }
void CSePa_MaskControls::TXT_OnSpecularity() { SetParameter(&CSePa_MaskSettings::specularity, m_TxtSliders[1]); }
void CSePa_MaskControls::TXT_OnLuminance() { SetParameter(&CSePa_MaskSettings::textureLuminance, m_TxtSliders[2]); }
void CSePa_MaskControls::TXT_OnImageStructure() { SetParameter(&CSePa_MaskSettings::structure, m_TxtSliders[3]); }
void CSePa_MaskControls::TXT_OnDistortH() { SetParameter(&CSePa_MaskSettings::distortH, m_TxtSliders[4]); }
void CSePa_MaskControls::TXT_OnDistortV() { SetParameter(&CSePa_MaskSettings::distortV, m_TxtSliders[5]); }
void CSePa_MaskControls::TXT_OnColorSource() { SetParameter(&CSePa_MaskSettings::colourSource, m_TxtSliders[6]); }

void CSePa_MaskControls::Common_OnDefaults() {
    GUI::Log(QStringLiteral("CSePa_MaskControls::Common_OnDefaults()"));
    if (!m_pOwner->MaskContainer()->HasSelectedMask()) return;
    Settings().SetDefaultParameters();
    Recalc();
}

// Makes one page current and lets the stack shrink to its height. A QStackedWidget normally
// reserves room for its tallest page; a page with an ignored vertical policy does not count. With
// page 0 the texture sliders thus leave no gap.
void CSePa_MaskControls::ShowKindPage(int page) {
    for (int i = 0; i < m_pKindStack->count(); ++i)
        m_pKindStack->widget(i)->setSizePolicy(QSizePolicy::MinimumExpanding,
                                               i == page ? QSizePolicy::Maximum : QSizePolicy::Ignored);
    m_pKindStack->setCurrentIndex(page);
    m_pKindStack->adjustSize();
}

// Brings the controls in line with the selected mask. The container is only read here, and the
// settings are taken as a copy.
void CSePa_MaskControls::ShowSelectedMask() {
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    const CSePa_MaskDescription id = masks->Selected();
    const CSePa_MaskSettings s = masks->GetSettings(id);
    const bool active = s.active;
    m_pActive->SetCheckedSilent(active);
    m_pActive->setIcon(active ? GUI::ThemeIcon(QStringLiteral("SP_MaskActive"))
                              : GUI::ThemeIcon(QStringLiteral("SP_MaskInActive")));
    m_pIntensity->SetValueF(s.intensity, true);
    // An inactive mask shows the empty page whatever its kind. An active texture mask, kind 2,
    // shows page 3.
    ShowKindPage(active && m_iKindIndex >= 0 ? m_iKindIndex + 1 : 0);

    // True only for an active mask that holds pixels. Editing, clearing, copying and saving need
    // such pixels, whereas inverting also makes sense on an empty mask and just needs an active
    // one.
    const bool hasContent = active && masks->GetMaskBuffer(id).HasContent();
    m_pActive->setEnabled(true);
    m_pRemove->setEnabled(active);
    m_pIntensity->SetEnabled(active);
    m_pUndo->setEnabled(active && masks->CanUndo());
    for (QPushButton* b : m_Operations) b->setEnabled(hasContent);
    m_pClear->setEnabled(hasContent);
    m_pCopy->setEnabled(hasContent);
    m_pSave->setEnabled(hasContent);
    m_pInvert->setEnabled(active);
    // Pasting and loading bring their own pixels, so neither depends on the mask being active.
    m_pPaste->setEnabled(masks->HasCopiedMask());
    m_pLoad->setEnabled(true);

    // Default settings for comparison: the default buttons are enabled only while some parameter
    // differs from them.
    const CSePa_MaskSettings reset;
    // The panel's kind and the kind of the selected mask are separate values and can disagree.
    // Both are checked so that the image slot is not worked out from a mask of another kind.
    if (m_iKindIndex == 1 && id.kind == 1) {
        Helper::CRGB48Buffer& image = m_pOwner->ImageContainer()->GetImage(unsigned(SePa::MaskSlotOfType(1, id.type)));
        if (!s.imagePath.isEmpty())
            m_pImageButton->SetImage(Helper::SImageBufferRef(image.Data(), image.Size()));
        else
            m_pImageButton->SetEmpty();
        const float values[5] = {s.zoom, s.scrollH, s.scrollV, s.luminance, s.aspect};
        // A change signal from a slider at this point would run SetParameter() and start a
        // recalculation from a mere display refresh.
        for (int i = 0; i < 5; ++i) m_ComSliders[size_t(i)]->SetValueF(values[i], true);
        m_pTiling->SetCheckedSilent(s.tiling);
        m_pAutoAspect->SetCheckedSilent(s.autoAspect);
        const bool loaded = active && !s.imagePath.isEmpty();
        m_pImageButton->setEnabled(active);
        for (int i = 0; i < 4; ++i) m_ComSliders[size_t(i)]->SetEnabled(loaded);
        // The aspect slider is handled apart from the other four because automatic aspect also
        // locks it. With autoAspect on, zoom, scrolling and luminance stay adjustable.
        m_ComSliders[4]->SetEnabled(loaded && !s.autoAspect);
        m_pTiling->setEnabled(loaded);
        m_pAutoAspect->setEnabled(loaded);
        m_pFlipX->setEnabled(loaded);
        m_pFlipY->setEnabled(loaded);
        m_pComDefaults->setEnabled(loaded && s.ParametersDiffer(reset));
    }
    if (m_iKindIndex == 2 && id.kind == 2) {
        m_pTextureButton->SetTexture(s.textureId, false);
        const float values[7] = {s.scale, s.specularity, s.textureLuminance, s.structure,
                                 s.distortH, s.distortV, s.colourSource};
        for (int i = 0; i < 7; ++i) m_TxtSliders[size_t(i)]->SetValueF(values[i], true);
        // A negative texture id means that no texture has been chosen. The texture button stays
        // usable then, because it is the way to choose one, while the sliders wait.
        const bool chosen = active && s.textureId >= 0;
        m_pTextureButton->setEnabled(active);
        for (GUI::CSlider* slider : m_TxtSliders) slider->SetEnabled(chosen);
        m_pTxtDefaults->setEnabled(chosen && s.ParametersDiffer(reset));
    }
}

// Refreshes the whole panel: an icon for each combo row first, then the controls of the selected
// mask. It uses the container's current state, so it should run after a selection or setting has
// changed.
void CSePa_MaskControls::Update() {
    if (m_iKindIndex >= 0 && m_iKindIndex < SePa::kKindCount) {
        CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
        for (int i = 0; i < m_pCombo->count(); ++i) {
            const int type = SePa::MaskTypeAtSlot(m_iKindIndex, m_pCombo->itemData(i).toInt());
            const CSePa_MaskDescription id(m_iKindIndex, type);
            if (!SePa::IsMaskTypeAvailable(id.kind, id.type) || !SePa::IsValidMask(id)) continue;
            // Each row is looked up by its own description, so the list shows which masks are
            // active without selecting them.
            m_pCombo->setItemIcon(i, masks->GetSettings(id).active ? m_IconActive : m_IconInactive);
        }
    }
    ShowSelectedMask();
    // Disabling the panel as a whole keeps the individual states set just before: when it is
    // enabled again, children that were disabled themselves stay disabled.
    setEnabled(m_pOwner->IsImagePage());
}

// ---- mask display controls ----

CSePa_MaskDisplayControls::CSePa_MaskDisplayControls(CSelectivePainter* owner)
    : GUI::CSectionFrame(owner), m_pOwner(owner) {
    setObjectName(QStringLiteral("sepa_mask_display_controls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    column->addWidget(sectionTitle(tr("Maskenanzeige"), this));
    m_pOpacity = new GUI::CSlider(this, tr("Deckkraft"), tr("durchsichtig"), tr("deckend"));
    connect(m_pOpacity, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskDisplayControls::OnMaskOpacity);
    auto* row = new QHBoxLayout();
    row->setSpacing(3);
    m_pMin = actionButton(this, tr("Aus"), QStringLiteral("SP_MaskHide"), tr("Maske ausblenden"));
    m_pMax = actionButton(this, tr("Voll"), QStringLiteral("SP_MaskShow"), tr("Maske voll deckend zeigen"));
    // The two buttons are checkable but not exclusive, since both may be off. Their checked state
    // is derived from the members in Refresh().
    m_pMin->setCheckable(true);
    m_pMax->setCheckable(true);
    connect(m_pMin, &QPushButton::clicked, this, &CSePa_MaskDisplayControls::OnOpacityOverwriteMin);
    connect(m_pMax, &QPushButton::clicked, this, &CSePa_MaskDisplayControls::OnOpacityOverwriteMax);
    row->addWidget(m_pOpacity, 1);
    column->addLayout(row);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(3);
    buttons->addWidget(m_pMin, 1);
    buttons->addWidget(m_pMax, 1);
    column->addLayout(buttons);
    auto* colours = new QHBoxLayout();
    colours->setSpacing(3);
    m_pColours = new GUI::CButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(this);
        b->setCheckable(true);
        b->setFixedSize(26, 20);
        const QColor c = MaskColour(i);
        b->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1px solid #202020;}"
                                        "QPushButton:checked{border:2px solid #e8e8e8;}")
                             .arg(c.name()));
        // The group id equals the index that MaskColour() takes, so OnMaskColorChanged() can store
        // the id without converting it.
        m_pColours->AddButton(b, i);
        m_ColourButtons.push_back(b);
        colours->addWidget(b);
    }
    colours->addStretch(1);
    column->addLayout(colours);
    connect(m_pColours, &GUI::CButtonGroup::SigButtonPressed, this, &CSePa_MaskDisplayControls::OnMaskColorChanged);
    // Has to come last, as it sets values on the slider, both override buttons and the colour
    // group.
    Reset();
}

// Maps a palette index to its colour. Index 0 has no case of its own and gives white, as does an
// index outside the palette.
QColor CSePa_MaskDisplayControls::MaskColour(int index) {
    switch (index) {
        case 1: return QColor(Qt::red);
        case 2: return QColor(QStringLiteral("orange"));
        case 3: return QColor(Qt::yellow);
        case 4: return QColor(Qt::green);
        case 5: return QColor(Qt::cyan);
        case 6: return QColor(Qt::blue);
        case 7: return QColor(QStringLiteral("purple"));
        default: return QColor(Qt::white);
    }
}

QColor CSePa_MaskDisplayControls::GetMaskColour() const { return MaskColour(m_iColourIndex); }

// Colours the slider groove from dark grey to a dimmed form of the mask colour. Call it whenever
// m_iColourIndex changes.
void CSePa_MaskDisplayControls::UpdateOpacityGradient() {
    const QColor c = GetMaskColour();
    const auto scaled = [](int v) { return std::clamp(int(float(v) * 0.75f), 0, 255); };
    // Packs the channels, each cut to 75 percent, into one RGB number. Orange (255, 165, 0)
    // becomes 191, 123, 0 and is written as bf7b00.
    const int value = (scaled(c.red()) << 16) + (scaled(c.green()) << 8) + scaled(c.blue());
    m_pOpacity->SetGrooveGradient(
        QStringLiteral("stop:0 #3f3f3f, stop:1 #%1").arg(value, 6, 16, QLatin1Char('0')));
}

void CSePa_MaskDisplayControls::Reset() {
    m_fOpacity = 0.5f;
    m_fOverwriteValue = 0.0f;
    m_bOverwrite = false;
    // Set before Select(), so that a signal for id 0 would find the index already matching and
    // OnMaskColorChanged() would return without rendering.
    m_iColourIndex = 0;
    m_pColours->Select(0);
    UpdateOpacityGradient();
    Refresh();
}

// Shows the members on the widgets. While an override is on, the slider is locked but still shows
// m_fOpacity, the value that applies again once the override ends.
void CSePa_MaskDisplayControls::Refresh() {
    m_pOpacity->SetValueF(m_fOpacity, true);
    m_pOpacity->SetEnabled(!m_bOverwrite);
    const QSignalBlocker b1(m_pMin), b2(m_pMax);
    m_pMin->setChecked(m_bOverwrite && Helper::IsEqualF(m_fOverwriteValue, 0.0f));
    m_pMax->setChecked(m_bOverwrite && Helper::IsEqualF(m_fOverwriteValue, 1.0f));
}

void CSePa_MaskDisplayControls::OnMaskOpacity() {
    m_fOpacity = m_pOpacity->GetValueF();
    emit SigUpdate(0);
}

// Toggles a fixed opacity that takes the place of the slider value. Pressing the full button twice
// turns the override on at 1.0 and then off. Pressing hide and then full keeps it on and moves it
// from 0.0 to 1.0. m_fOpacity is not touched.
void CSePa_MaskDisplayControls::Overwrite(float value, const char* name) {
    GUI::Log(QLatin1String(name));
    if (m_bOverwrite && Helper::IsEqualF(m_fOverwriteValue, value)) {
        m_bOverwrite = false;
    } else {
        m_bOverwrite = true;
        m_fOverwriteValue = value;
    }
    emit SigUpdate(0);
}

void CSePa_MaskDisplayControls::OnOpacityOverwriteMin() {
    Overwrite(0.0f, "CSePa_MaskDisplayControls::OnOpacityOverwriteMin(): ");
}

void CSePa_MaskDisplayControls::OnOpacityOverwriteMax() {
    Overwrite(1.0f, "CSePa_MaskDisplayControls::OnOpacityOverwriteMax(): ");
}

void CSePa_MaskDisplayControls::OnMaskColorChanged(int id) {
    if (id == m_iColourIndex) return;
    if (id < 0) {
        // A click on the checked button cleared the group: keep the colour.
        m_pColours->Select(m_iColourIndex);
        return;
    }
    // Stored before rendering, so that GetMaskColour() already returns the new colour while the
    // masks are drawn again.
    m_iColourIndex = id;
    UpdateOpacityGradient();
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    // A new colour affects only how masks are displayed, so they are rendered again without
    // calling CalcResult(). The overlay mask is skipped when it has no content.
    masks->RenderSelectedMask(SSePa_Brush());
    if (masks->OverlayMask().HasContent()) masks->RenderOverlayMask();
    emit SigUpdate(0);
}
