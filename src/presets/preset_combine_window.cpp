/*
 * Combines two presets by writing both to temporary files and appending one after the other into a
 * new preset. Showing the window fills both lists from the dock and fetches a result path; each
 * selection then rewrites the files and recalculates all three tiles. Confirming names and saves
 * the result, closes the window and hands the path to the dock. Every close that goes through
 * done() removes the temporary files, and m_bConfirmed decides there whether the result file
 * stays.
 */
#include "presets/preset_combine_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/exposure_label.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "pipeline/post_processing.h"
#include "presets/preset_group_box.h"
#include "presets/presets_dock.h"
#include "presets/presets_host.h"

namespace {
// Expects text that is already translated and wraps it as a rich text heading.
QString tip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }
}  // namespace

// The name is joined without a separator, so the folder string has to end in one for the file to
// lie inside it. Both names are fixed, so all windows of this class share one pair of files.
QString HDRPresetCombineWindow::TempPathA() { return kfpresets::PresetsHost().UserFolder() + QStringLiteral("_tempA.ini"); }
QString HDRPresetCombineWindow::TempPathB() { return kfpresets::PresetsHost().UserFolder() + QStringLiteral("_tempB.ini"); }

// The text is a literal marked with QT_TR_NOOP and is translated only here. The tile is created as
// editable, so it has the full set of buttons, which are then hidden to leave just the picture.
HDRPresetGroupBox* HDRPresetCombineWindow::makeTile(QWidget* page, const char* text) {
    auto* tile = new HDRPresetGroupBox(page, true);
    tile->setToolTip(tip(tr(text)));
    tile->GetLabel()->m_bSelectable = false;
    tile->HideButtons();
    return tile;
}

HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock)
    : HDRInfoDialog(parent), m_pPresetsDock(presetsDock) {
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("PresetCombine")));
    setWindowTitle(tr("Voreinstellungen kombinieren"));
    auto* column = new QVBoxLayout();
    m_pMainLayout->addLayout(column);

    auto* page = new QWidget();
    auto* pageLayout = new QVBoxLayout(page);
    // Ties the page's size to its layout, so it follows the tiles' fixed sizes.
    pageLayout->setSizeConstraint(QLayout::SetFixedSize);
    page->setObjectName(QStringLiteral("combine_addition"));
    // The leading dot limits the rule to plain QWidget objects, so labels, lists and tiles on the
    // page do not take this background.
    page->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(QStringLiteral(".QWidget { background: #STYLE_BACKGROUND+1; }")));

    auto* first = new QHBoxLayout();
    pageLayout->addLayout(first);
    auto* columnA = new QVBoxLayout();
    auto* rowA = new QHBoxLayout();
    rowA->setContentsMargins(0, 0, 0, 0);
    m_pListA = new GUI::CComboBox(page);
    m_pListA->setToolTip(tip(tr("PostProcessing Preset A")));
    m_pListA->setMaxVisibleItems(15);
    rowA->addWidget(m_pListA);
    columnA->addLayout(rowA);
    m_pTileA = makeTile(page, QT_TR_NOOP("tooltip Preset Groupbox A"));
    columnA->addWidget(m_pTileA);
    first->addLayout(columnA);
    first->addSpacing(10);
    auto* symbol = new QLabel(page);
    symbol->setPixmap(GUI::ThemeIcon(QStringLiteral("PresetCombineAdd")).pixmap(32, 32));
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    symbol->setScaledContents(false);
    first->addWidget(symbol);
    first->addSpacing(10);
    auto* columnB = new QVBoxLayout();
    auto* rowB = new QHBoxLayout();
    rowB->setContentsMargins(0, 0, 0, 0);
    m_pListB = new GUI::CComboBox(page);
    m_pListB->setToolTip(tip(tr("PostProcessing Preset B")));
    m_pListB->setMaxVisibleItems(15);
    rowB->addWidget(m_pListB);
    columnB->addLayout(rowB);
    m_pTileB = makeTile(page, QT_TR_NOOP("tooltip Preset Groupbox B"));
    columnB->addWidget(m_pTileB);
    first->addLayout(columnB);

    m_pResultTile = makeTile(page, QT_TR_NOOP("tooltip Preset Groupbox Result"));
    // The tile computes its preview to fit the label, so this must be set before the first
    // CalculatePreview for the result to be rendered at the larger size.
    m_pResultTile->GetLabel()->setFixedSize(504, 320);
    pageLayout->addWidget(m_pResultTile, 0, Qt::AlignHCenter);

    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->addTab(page, tr("Addieren"));
    m_pTabWidget->setObjectName(QStringLiteral("combine_presets_tab"));
    column->addWidget(m_pTabWidget);

    auto* buttons = new QHBoxLayout();
    // The empty widget takes all spare width and pushes the two buttons to the right.
    buttons->addWidget(new QWidget(this), 1);
    m_pConfirmButton = new QPushButton(tr("Kombinieren"), this);
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    for (QPushButton* b : {m_pConfirmButton, m_pCancelButton}) {
        b->setFixedSize(76, 34);
        buttons->addWidget(b);
    }
    m_pConfirmButton->setToolTip(tip(tr("Kombinieren ausführen")));
    m_pCancelButton->setToolTip(tip(tr("Kombinieren abbrechen")));
    column->addLayout(buttons);

    // Both lists share one slot, which ignores the index it receives and reads the two current
    // entries itself.
    connect(m_pListA, &QComboBox::currentIndexChanged, this, &HDRPresetCombineWindow::presetSelected);
    connect(m_pListB, &QComboBox::currentIndexChanged, this, &HDRPresetCombineWindow::presetSelected);
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::cancelClicked);
    // Connected after addTab, because adding the first tab already changes the current index and
    // would call tabChanged during construction.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDRPresetCombineWindow::tabChanged);
    m_pConfirmButton->setFocus();
    createInfoPanel();
}

void HDRPresetCombineWindow::showEvent(QShowEvent* event) {
    GUI::IFrameHost& host = GUI::FrameHost();
    // Read before the text is replaced below; done() puts it back.
    m_strKeptInfoText = host.InfoText();
    // Changing the tab sets the text through tabChanged. If tab 0 is already current no signal
    // comes, so the same work is done directly.
    if (m_pTabWidget->currentIndex() != 0) {
        m_pTabWidget->setCurrentIndex(0);
    } else {
        host.SetInfoText(tr("HDRPresetCombineWindow Addition"));
        if (infoBrowser()) infoBrowser()->setHtml(host.getInfoHtml());
    }
    m_strResultPath = m_pPresetsDock ? m_pPresetsDock->createNewPresetFilePath() : QString();
    m_bConfirmed = false;
    // The first item added to an empty list changes its current index. Without the block
    // presetSelected would run while the lists are half filled.
    m_pListA->blockSignals(true);
    m_pListB->blockSignals(true);
    m_pListA->clear();
    m_pListB->clear();
    int selectedEntry = 0;
    if (m_pPresetsDock) {
        for (int i = 0; i < m_pPresetsDock->PresetCount(); ++i) {
            HDRPresetGroupBox* t = m_pPresetsDock->GetPresetGroupBox(i);
            if (t->m_bLoadFailed) continue;
            // The dock index is stored with the item, because skipped presets shift the rows: if
            // preset 1 failed to load, row 1 holds index 2.
            m_pListA->addItem(t->title(), i);
            m_pListB->addItem(t->title(), i);
            if (t->IsSelected()) selectedEntry = m_pListA->count() - 1;
        }
    }
    m_pListA->setCurrentIndex(m_pListA->count() > 0 ? selectedEntry : -1);
    m_pListB->setCurrentIndex(m_pListB->count() > 0 ? 0 : -1);
    m_pListA->blockSignals(false);
    m_pListB->blockSignals(false);
    // Called once by hand, since the selections above were made with signals blocked.
    presetSelected(-1);
    m_pListA->setFixedWidth(m_pTileA->GetLabel()->width());
    m_pListB->setFixedWidth(m_pTileB->GetLabel()->width());
    HDRInfoDialog::showEvent(event);
}

// Rebuilds all three tiles from the dock's presets as they are in memory, so changes not yet saved
// there enter the combination.
void HDRPresetCombineWindow::presetSelected(int) {
    // With an empty list currentData() is invalid and toInt() would give 0, which names a real
    // dock index.
    if (!m_pPresetsDock || m_pListA->count() == 0) return;
    HDRPresetGroupBox* a = m_pPresetsDock->GetPresetGroupBox(m_pListA->currentData().toInt());
    HDRPresetGroupBox* b = m_pPresetsDock->GetPresetGroupBox(m_pListB->currentData().toInt());
    if (!a || !b) return;
    CPostProcessing* PA = a->GetPostProcessing();
    CPostProcessing* PB = b->GetPostProcessing();
    PA->SavePresetAs(TempPathA(), false);
    PB->SavePresetAs(TempPathB(), false);
    m_pTileA->SetPresetFile(TempPathA());
    // Has to follow SetPresetFile, which shows the editing buttons again for a user preset path.
    m_pTileA->HideButtons();
    m_pTileA->CalculatePreview();
    m_pTileB->SetPresetFile(TempPathB());
    m_pTileB->HideButtons();
    m_pTileB->CalculatePreview();
    // Drops the result of the previous selection, as every selection writes to the same path.
    QFile::remove(m_strResultPath);
    CPostProcessing C;
    // The order of the two calls decides the order of the operators: A's come first, then B's.
    C.LoadPresetAppend(TempPathA());
    C.LoadPresetAppend(TempPathB());
    // Presets named X and Y give "X + Y", which confirmClicked later offers as the default name.
    C.SetDisplayName(PA->GetDisplayName() + QStringLiteral(" + ") + PB->GetDisplayName());
    C.SetCategory(QStringLiteral("user"));
    C.SavePresetAs(m_strResultPath, false);
    m_pResultTile->SetPresetFile(m_strResultPath);
    m_pResultTile->HideButtons();
    m_pResultTile->CalculatePreview();
}

void HDRPresetCombineWindow::confirmClicked() {
    CPostProcessing* result = m_pResultTile->GetPostProcessing();
    const std::optional<QString> name =
        GUI::Dialogs().TextPrompt(this, tr("Voreinstellungen kombinieren"), tr("Vergeben sie einen Namen:"),
                                  result->GetDisplayName(), tr("OK"), tr("Abbrechen"));
    // A cancelled prompt leaves the window open and the result as it was.
    if (!name) return;
    result->SetDisplayName(*name);
    // A preset of its own: its stamp tells it apart from every other one.
    if (m_pPresetsDock) result->m_iTimeStamp = m_pPresetsDock->NewTimeStamp();
    result->SavePreset(false);
    // Must be set before close(), which leads to done(); with the flag still false the file just
    // saved would be deleted.
    m_bConfirmed = true;
    close();
    kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetCreated"), 1);
    if (m_pPresetsDock) m_pPresetsDock->createNewPresetFromFilePath(m_strResultPath);
}

// The flag is still false here, so done() also removes the unconfirmed result.
void HDRPresetCombineWindow::cancelClicked() { close(); }

void HDRPresetCombineWindow::tabChanged(int index) {
    GUI::IFrameHost& host = GUI::FrameHost();
    if (index == 0) host.SetInfoText(tr("HDRPresetCombineWindow Addition"));
    if (infoBrowser()) infoBrowser()->setHtml(host.getInfoHtml());
}

// The common exit for confirming, cancelling and closing by the window frame, which is why the
// cleanup sits here and not in the button slots. Removing a file that does not exist merely
// returns false.
void HDRPresetCombineWindow::done(int result) {
    GUI::FrameHost().SetInfoText(m_strKeptInfoText);
    QFile::remove(TempPathA());
    QFile::remove(TempPathB());
    if (!m_bConfirmed && !m_strResultPath.isEmpty()) QFile::remove(m_strResultPath);
    HDRInfoDialog::done(result);
}
