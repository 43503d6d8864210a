// The batch window's controls, modes, show and leave actions, defaults and
// the settings it pushes into the docks. The folder scan, loading and
// previews are in batch_scan.cpp, the series list in batch_list.cpp and the
// run in batch_run.cpp.
#include "batch/batch_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstdio>
#include <vector>

#include "app/blocked_close.h"
#include "app/options_window.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "batch/batch_host.h"
#include "batch/batch_logic.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/docks/operator_dock.h"
#include "gui/frame_host.h"
#include "gui/raw/raw_development_window.h"
#include "gui/icons.h"
#include "model/exposure_series.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_state.h"
#include "postprocessing/postprocessing_dock.h"
#include "presets/preset_group_box.h"
#include "presets/presets_dock.h"

namespace {

// The heading tags make Qt treat the tooltip as rich text, which it wraps at word boundaries
// instead of showing one long line. The text goes in unescaped, so markup in a translation takes
// effect and a literal "<" or "&" must be written as an entity.
QString richTipBatchWindow(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Flushing after each line makes the entry appear at once even when stdout is a pipe or a file,
// where the C library would otherwise hold it back in its buffer.
void logLine(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

const char* kDashes = "--------------------------------------------------------------";

// A combo box at least as wide as the column of edits and wide enough for its
// longest entry: the sharpening presets and file types read in full in every
// language.
void fitEntries(QComboBox* combo) {
    // 200 is also the fixed width of the folder, mask and filter edits, so edits and combo boxes
    // line up. With AdjustToContents the size hint follows entries added later, which is why
    // callers may use this before they fill the combo.
    combo->setMinimumWidth(200);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// A bottom-row button: its height fixed, its width following its text.
void fitText(QPushButton* button) {
    // The height equals that of the square default button (34 x 34) in the same row. The width is
    // only a minimum, so a longer translation or a new text from SetStartButton still widens the
    // button.
    button->setMinimumWidth(76);
    button->setFixedHeight(34);
}

// The shared default width puts the controls of successive rows in one column; a label holding
// just a blank serves as an indent. A text wider than the label is cut off, so long captions pass
// their own width (200 for the preparation row).
QLabel* fixedLabel(const QString& text, QWidget* parent, int width = 100) {
    auto* l = new QLabel(text, parent);
    l->setFixedWidth(width);
    return l;
}

// The post-processing dock of the program's main window (null without one).
HDRPostProcessingDockWidget* ppDock() {
    // A dock without its sharpening combo counts as no dock, so callers need only the one null
    // test before they read the combo. The result can be null at each call, and every caller
    // checks it.
    HDRPostProcessingDockWidget* dock = kfbatch::Host().PostProcessingDock();
    return dock && dock->m_pSharpenPresetComboBox ? dock : nullptr;
}

QString lastDialogPath() { return kfbatch::Host().LastDialogPath(); }

}  // namespace

// The controls must exist before the later steps run: FillOutputFormats, SetBrowserMode and
// defaultClicked all use widgets that BuildControls creates. The formats are filled before
// defaultClicked, which picks an entry among them. The same defaults run again each time the
// window is shown.
HDRBatchWindow::HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock, HDRPresetsDockWidget* presetsDock)
    : HDRInfoDialog(parent), m_pOperatorDock(operatorDock), m_pPresetsDock(presetsDock) {
    // Set before BuildControls, which takes it as the title of the images group.
    m_ImagesTitle = tr("Bilder");
    // The source is static and so serves all series widgets at once. The lambda holds this window,
    // so the destructor has to take it out again before the window is gone.
    HDRBatchExposureWidget::SetOperatorSource([this] { return CurrentSettings(); });
    setAttribute(Qt::WA_MouseTracking);
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("batch")));
    setWindowTitle(tr("Stapelverarbeitung"));
    // The label is global and has no parent, so no widget tree deletes it: it is created only when
    // none exists, and the destructor deletes it and sets the pointer back to null.
    if (!g_pBatchHoverLabel) {
        // The enlarged preview only shows: input goes through it to what
        // lies beneath, it takes no focus, and it shows where it is put
        // (no window manager places it first).
        g_pBatchHoverLabel = new QLabel(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint |
                                                     Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                                                     Qt::BypassWindowManagerHint);
        g_pBatchHoverLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        g_pBatchHoverLabel->setAttribute(Qt::WA_ShowWithoutActivating);
        g_pBatchHoverLabel->setFixedSize(300, 300);
        g_pBatchHoverLabel->hide();
    }
    BuildControls();
    FillOutputFormats();
    createInfoPanel();
    // The connection is tried just once, here, so the development window must already exist for
    // its closing to reach rawDevelopmentClosed. Qt drops the connection by itself when either
    // window is destroyed.
    if (g_pRAWDevelopmentWindow)
        connect(g_pRAWDevelopmentWindow, &HDRRAWDevelopmentWindow::closed, this, &HDRBatchWindow::rawDevelopmentClosed);
    SetBrowserMode(0);
    defaultClicked();
}

// The order matters. The operator source goes first because it refers to this window; then the
// scan and the run, loader and previews threads end; only then are the series widgets cleared. The
// hover label goes last.
HDRBatchWindow::~HDRBatchWindow() {
    HDRBatchExposureWidget::SetOperatorSource(nullptr);
    CancelScan();
    if (m_pProcessThread) {
        // The flag is set before the wait, since wait() blocks the GUI thread until the run's
        // thread has returned. Destroying a QThread that is still running aborts the program, so
        // reset() may come only after it.
        m_bCancel = true;
        m_pProcessThread->wait();
        m_pProcessThread.reset();
    }
    StopLoadThreads();
    StopPreviewsThread();
    ClearSeriesWidgets();
    // Both pointers are cleared because they are globals that outlive the window: HideHover tests
    // the label for null, and the next batch window creates a new one only when it finds null
    // here.
    delete g_pBatchHoverLabel;
    g_pBatchHoverLabel = nullptr;
    g_pBatchHoverSource = nullptr;
}

// Creates the controls once and connects them. The combos filled here are filled before they are
// connected: adding the first entry to an empty combo moves its index from -1 to 0, and that
// signal would otherwise start a slot while half of the controls are still null.
void HDRBatchWindow::BuildControls() {
    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mainLayout()->insertLayout(0, column);
    auto* top = new QGridLayout();
    column->addLayout(top);
    std::vector<QGroupBox*> settingGroups;
    auto row = [](QVBoxLayout* box) {
        auto* r = new QHBoxLayout();
        r->setAlignment(Qt::AlignLeft);
        box->addLayout(r);
        return r;
    };
    // The box is only collected here and enters the grid at the end, when the widths of all groups
    // are known. The order of the calls is therefore the order on screen: source, target, filters,
    // processing.
    auto group = [&](const QString& title) {
        auto* g = new QGroupBox(title, this);
        auto* box = new QVBoxLayout(g);
        box->setAlignment(Qt::AlignTop);
        settingGroups.push_back(g);
        return std::make_pair(g, box);
    };
    auto folderButton = [&](const QString& tip) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setFixedSize(64, 24);
        b->setToolTip(richTipBatchWindow(tip));
        return b;
    };

    // Source.
    auto [source, sourceBox] = group(tr("Quelldaten"));
    m_pSourceGroup = source;
    QHBoxLayout* r = row(sourceBox);
    r->addWidget(fixedLabel(tr("Quellordner:"), source));
    m_pSourceEdit = new GUI::QLineEditExt(source);
    m_pSourceEdit->setFixedWidth(200);
    r->addWidget(m_pSourceEdit);
    QPushButton* sourceButton = folderButton(tr("Tooltip Quellpfad auswählen"));
    r->addWidget(sourceButton);
    // textChanged fires for text set by code as well as for typing. The clear() and setText()
    // calls in defaultClicked, selectSource and DoShowBatchWindowActions rely on this to reach
    // pathChanged.
    connect(m_pSourceEdit, &QLineEdit::textChanged, this, &HDRBatchWindow::pathChanged);
    connect(sourceButton, &QPushButton::clicked, this, &HDRBatchWindow::selectSource);
    r = row(sourceBox);
    QLabel* matchLabel = fixedLabel(tr("Zuordnung:"), source);
    r->addWidget(matchLabel);
    m_pMatchCombo = new GUI::CComboBox(source);
    fitEntries(m_pMatchCombo);
    m_pMatchCombo->setToolTip(richTipBatchWindow(tr("Zuordnungsverfahren wählen")));
    m_pMatchCombo->addItem(tr("Automatische Zuordnung"), 0);
    m_pMatchCombo->addItem(tr("Einzelbilder"), 1);
    // QT_TR_NOOP only marks the strings for the translation tools; the text is looked up by tr()
    // when the entries are added, so it follows the language in force at that time.
    static const char* groups[] = {QT_TR_NOOP("2-Bilder Gruppierung"), QT_TR_NOOP("3-Bilder Gruppierung"),
                                   QT_TR_NOOP("4-Bilder Gruppierung"), QT_TR_NOOP("5-Bilder Gruppierung"),
                                   QT_TR_NOOP("6-Bilder Gruppierung"), QT_TR_NOOP("7-Bilder Gruppierung"),
                                   QT_TR_NOOP("8-Bilder Gruppierung"), QT_TR_NOOP("9-Bilder Gruppierung")};
    // Each entry carries its number of images as data. Two entries precede these, so the data also
    // equals the index: i = 0 is "2-Bilder" at index 2 with data 2, and i = 7 is "9-Bilder" at
    // index 9 with data 9.
    for (int i = 0; i < 8; ++i) m_pMatchCombo->addItem(tr(groups[i]), i + 2);
    r->addWidget(m_pMatchCombo);
    // The grouping is not offered: one image is one series.
    matchLabel->hide();
    m_pMatchCombo->hide();
    connect(m_pMatchCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRBatchWindow::matchModeSelected);
    r = row(sourceBox);
    r->addWidget(fixedLabel(QStringLiteral(" "), source));
    m_pRecursiveBox = new QCheckBox(tr("Unterverzeichnisse einbeziehen"), source);
    m_pRecursiveBox->setToolTip(richTipBatchWindow(tr("Checkbox rekursiv")));
    r->addWidget(m_pRecursiveBox);
    // The check boxes are connected through clicked, which setChecked() does not emit. Code can
    // thus set them, as defaultClicked does, without starting the slot; whatever the slot would
    // have done must then be done by hand.
    connect(m_pRecursiveBox, &QCheckBox::clicked, this, &HDRBatchWindow::recursiveClicked);

    // Target.
    auto [target, targetBox] = group(tr("Ausgabedaten"));
    m_pTargetGroup = target;
    r = row(targetBox);
    r->addWidget(fixedLabel(tr("Zielordner:"), target));
    m_pTargetEdit = new GUI::QLineEditExt(target);
    m_pTargetEdit->setFixedWidth(200);
    r->addWidget(m_pTargetEdit);
    QPushButton* targetButton = folderButton(tr("Tooltip Ausgabepfad auswählen"));
    r->addWidget(targetButton);
    connect(m_pTargetEdit, &QLineEdit::textChanged, this, &HDRBatchWindow::pathChanged);
    connect(targetButton, &QPushButton::clicked, this, &HDRBatchWindow::selectTarget);
    r = row(targetBox);
    m_pFormatLabel = fixedLabel(tr("Zielformat:"), target);
    r->addWidget(m_pFormatLabel);
    m_pFormatCombo = new GUI::CComboBox(target);
    fitEntries(m_pFormatCombo);
    m_pFormatCombo->setToolTip(richTipBatchWindow(tr("Speicherformat wählen")));
    r->addWidget(m_pFormatCombo);
    r = row(targetBox);
    m_pResortBox = new QCheckBox(tr("Dateien auf Festplatte umsortieren"), target);
    m_pResortBox->setToolTip(richTipBatchWindow(tr("tooltip Dateien auf Festplatte umsortieren")));
    r->addWidget(m_pResortBox, 0, Qt::AlignHCenter);
    // The box is hidden but its state still counts: UpdateResortControls reads it to decide which
    // of the target controls are shown.
    m_pResortBox->hide();
    connect(m_pResortBox, &QCheckBox::clicked, this, &HDRBatchWindow::resortOnlyClicked);
    r = row(targetBox);
    m_pMaskLabel = fixedLabel(tr("Namensmaske:"), target);
    r->addWidget(m_pMaskLabel);
    m_pMaskEdit = new GUI::QLineEditExt(target);
    m_pMaskEdit->setFixedWidth(200);
    m_pMaskEdit->setToolTip(richTipBatchWindow(tr("tooltip Namensmaske LineEdit")));
    r->addWidget(m_pMaskEdit);
    m_pMaskResetButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("BatchMaskReset")), QString(), target);
    m_pMaskResetButton->setFlat(true);
    m_pMaskResetButton->setFixedSize(18, 18);
    m_pMaskResetButton->setToolTip(richTipBatchWindow(tr("Tooltip RenameMask Reset Button")));
    r->addWidget(m_pMaskResetButton);
    m_pMaskDefaultButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("BatchMaskDefault")), QString(), target);
    m_pMaskDefaultButton->setFlat(true);
    m_pMaskDefaultButton->setFixedSize(18, 18);
    m_pMaskDefaultButton->setToolTip(richTipBatchWindow(tr("Tooltip RenameMask Default Button")));
    r->addWidget(m_pMaskDefaultButton);
    connect(m_pMaskEdit, &QLineEdit::textChanged, this, &HDRBatchWindow::resortMaskLineEditTextChanged);
    connect(m_pMaskResetButton, &QPushButton::clicked, this, &HDRBatchWindow::resortMaskResetButtonClicked);
    connect(m_pMaskDefaultButton, &QPushButton::clicked, this, &HDRBatchWindow::resortMaskDefaultButtonClicked);
    r = row(targetBox);
    m_pDeleteOriginalsBox = new QCheckBox(tr("Originaldateien löschen"), target);
    m_pDeleteOriginalsBox->setToolTip(richTipBatchWindow(tr("tooltip Originaldateien löschen")));
    r->addWidget(m_pDeleteOriginalsBox, 0, Qt::AlignHCenter);
    r = row(targetBox);
    m_pSubfolderBox = new QCheckBox(tr("Unterverzeichnis pro Sequenz anlegen"), target);
    m_pSubfolderBox->setToolTip(richTipBatchWindow(tr("tooltip Unterverzeichnis anlegen")));
    // This is the starting state only. defaultClicked does not touch this box or the one for
    // deleting originals, so a change the user makes stays when the window is reset or opened
    // again.
    m_pSubfolderBox->setChecked(true);
    r->addWidget(m_pSubfolderBox, 0, Qt::AlignHCenter);

    // Filters.
    auto [filter, filterBox] = group(tr("Dateifilter"));
    m_pFilterGroup = filter;
    r = row(filterBox);
    r->addWidget(fixedLabel(tr("Dateityp:"), filter));
    m_pTypeCombo = new GUI::CComboBox(filter);
    fitEntries(m_pTypeCombo);
    m_pTypeCombo->setFixedHeight(22);
    m_pTypeCombo->setToolTip(richTipBatchWindow(tr("tooltip Dateiextension Filter wählen")));
    m_pTypeCombo->addItem(tr("alle Bilder"), int(kfbatch::eGroupAll));
    m_pTypeCombo->addItem(tr("Kamera RAW"), int(kfbatch::eGroupRaw));
    m_pTypeCombo->addItem(tr("Jpeg"), int(kfbatch::eGroupJpeg));
    m_pTypeCombo->addItem(tr("Tif"), int(kfbatch::eGroupTif));
    m_pTypeCombo->addItem(tr("Png"), int(kfbatch::eGroupPng));
    m_pTypeCombo->addItem(tr("HDR-Formate"), int(kfbatch::eGroupHdr));
    r->addWidget(m_pTypeCombo);
    connect(m_pTypeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRBatchWindow::extensionSelected);
    r = row(filterBox);
    r->addWidget(fixedLabel(tr("Textfilter:"), filter));
    m_pFilterEdit = new GUI::QLineEditExt(filter);
    m_pFilterEdit->setFixedSize(200, 22);
    m_pFilterEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pFilterEdit->setToolTip(richTipBatchWindow(tr("tooltip Textfilter eingeben")));
    r->addWidget(m_pFilterEdit);
    auto* resetFilter = new QPushButton(GUI::ThemeIcon(QStringLiteral("ResetTextFilter")), QString(), filter);
    resetFilter->setFixedSize(22, 22);
    resetFilter->setToolTip(richTipBatchWindow(tr("Tooltip Textfilter zurücksetzen")));
    r->addWidget(resetFilter);
    // The filter waits for the edit's own finished signal, while the folder edits react to each
    // textChanged. A setText() on the filter edit therefore does not by itself go through this
    // signal's usual text path; code that changes the filter must take care of applying it.
    connect(m_pFilterEdit, &GUI::QLineEditExt::SigEditingFinished, this, &HDRBatchWindow::filterTextChanged);
    connect(resetFilter, &QPushButton::clicked, this, &HDRBatchWindow::resetFilterClicked);

    // Processing.
    auto [process, processBox] = group(tr("Verarbeitung"));
    m_pProcessGroup = process;
    m_pPanoramaBox = new QCheckBox(tr("360-Grad-Panoramamodus"), process);
    m_pPanoramaBox->setToolTip(richTipBatchWindow(tr("tooltip 360 Grad Panorama mode")));
    m_pPanoramaBox->hide();
    processBox->addWidget(m_pPanoramaBox);
    connect(m_pPanoramaBox, &QCheckBox::clicked, this, &HDRBatchWindow::panoramaModeClicked);
    m_pOptimizerBox = new QCheckBox(tr("automatische Bildoptimierung"), process);
    m_pOptimizerBox->setToolTip(richTipBatchWindow(tr("tooltip automatische Bildoptimierung")));
    m_pOptimizerBox->hide();
    processBox->addWidget(m_pOptimizerBox);
    connect(m_pOptimizerBox, &QCheckBox::clicked, this, &HDRBatchWindow::optimizerModeClicked);
    r = row(processBox);
    r->addWidget(fixedLabel(tr("HDR Vorbereitung sharpen:"), process, 200));
    m_pPrepareButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("rawdevelopmentSmall")), QString(), process);
    m_pPrepareButton->setFixedSize(64, 24);
    m_pPrepareButton->setToolTip(richTipBatchWindow(tr("Tooltip HDR Vorbereiten sharpen")));
    r->addWidget(m_pPrepareButton);
    connect(m_pPrepareButton, &QPushButton::clicked, this, &HDRBatchWindow::prepare);
    // The combo is hidden but keeps the operator choice. Its entries are copies of the dock's
    // texts taken once here, and later selectDockOperator and defaultClicked find an operator by
    // comparing these texts, so they have to stay equal to the dock's.
    m_pOperatorCombo = new GUI::CComboBox(process);
    fitEntries(m_pOperatorCombo);
    m_pOperatorCombo->setMaxVisibleItems(15);
    m_pOperatorCombo->setToolTip(richTipBatchWindow(tr("Batch HDR Preset")));
    m_pOperatorCombo->hide();
    processBox->addWidget(m_pOperatorCombo);
    if (m_pOperatorDock)
        for (int i = 0; i < m_pOperatorDock->m_pOperatorList->count(); ++i)
            m_pOperatorCombo->addItem(m_pOperatorDock->m_pOperatorList->item(i)->text());
    connect(m_pOperatorCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRBatchWindow::operatorSelected);
    r = row(processBox);
    auto* sharpenLabel = fixedLabel(tr("Bildschärfe:"), process);
    sharpenLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->addWidget(sharpenLabel);
    m_pSharpenCombo = new GUI::CComboBox(process);
    fitEntries(m_pSharpenCombo);
    m_pSharpenCombo->setMaxVisibleItems(30);
    r->addWidget(m_pSharpenCombo);
    if (HDRPostProcessingDockWidget* dock = ppDock()) {
        // Item k stands for the dock's item k + 1 (the dock's first item is
        // its "no preset" entry).
        const QComboBox* dockCombo = dock->m_pSharpenPresetComboBox;
        m_pSharpenCombo->setToolTip(dockCombo->toolTip());
        for (int i = 1; i < dockCombo->count(); ++i) {
            // A separator takes up an index just as an entry does, which keeps the shift by one
            // intact. With the dock's items "none", A, empty, B, this combo holds A at 0, the
            // separator at 1 and B at 2, and choosing B makes sharpenSelected pass 2 + 1 = 3, the
            // dock's B.
            if (dockCombo->itemText(i).isEmpty()) m_pSharpenCombo->insertSeparator(m_pSharpenCombo->count());
            else m_pSharpenCombo->addItem(dockCombo->itemText(i));
        }
    }
    connect(m_pSharpenCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRBatchWindow::sharpenSelected);
    r = row(processBox);
    auto* presetLabel = fixedLabel(tr("PP Voreinstellung Sharpen:"), process);
    r->addWidget(presetLabel);
    m_pPresetCombo = new GUI::CComboBox(process);
    fitEntries(m_pPresetCombo);
    m_pPresetCombo->setMaxVisibleItems(15);
    m_pPresetCombo->setToolTip(richTipBatchWindow(tr("Batch PostProcessing Preset")));
    r->addWidget(m_pPresetCombo);
    presetLabel->hide();
    m_pPresetCombo->hide();
    // The combo is still empty here. DoShowBatchWindowActions fills it at each opening with this
    // signal blocked, because the presets can change between two openings.
    connect(m_pPresetCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRBatchWindow::presetSelected);

    // Images.
    m_pImagesGroup = new QGroupBox(m_ImagesTitle, this);
    m_pImagesGroup->setToolTip(richTipBatchWindow(tr("Batch Einzelbildbereich")));
    auto* imagesBox = new QVBoxLayout(m_pImagesGroup);
    m_pScrollArea = new QScrollArea(m_pImagesGroup);
    m_pScrollArea->setAlignment(Qt::AlignTop);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a menu of its own the scroll bar leaves a right click to its parent instead of
    // showing Qt's scroll commands.
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setMinimumWidth(802);
    m_pScrollArea->setFixedHeight(405);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it. Its layout has to be in place before that call, or the content would not show.
    m_pSeriesContent = new QWidget();
    m_pSeriesLayout = new QVBoxLayout(m_pSeriesContent);
    m_pSeriesLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll area does not resize its content, so the content must size itself: with this
    // constraint it takes the layout's size hint whenever series are added or removed, and the
    // scroll range follows.
    m_pSeriesLayout->setSizeConstraint(QLayout::SetFixedSize);
    // Items run from the bottom up: index 0 is the lowest row and a widget appended at the end
    // stands above the earlier ones. Code that turns a layout index into a position on screen has
    // to allow for this.
    m_pSeriesLayout->setDirection(QBoxLayout::BottomToTop);
    m_pSeriesLayout->setSpacing(4);
    m_pScrollArea->setWidget(m_pSeriesContent);
    imagesBox->addWidget(m_pScrollArea);
    column->addWidget(m_pImagesGroup);

    m_pStatusLabel = new QLabel(this);
    column->addWidget(m_pStatusLabel);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setTextVisible(true);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
    column->addWidget(m_pProgressBar);

    auto* buttons = new QHBoxLayout();
    column->addLayout(buttons);
    m_pDefaultButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("SetDefault")), QString(), this);
    m_pDefaultButton->setFixedSize(34, 34);
    m_pDefaultButton->setToolTip(richTipBatchWindow(tr("Stapelverarbeitung auf Standardwerte zurücksetzen")));
    buttons->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    buttons->addStretch(1);
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    fitText(m_pCancelButton);
    m_pCancelButton->setToolTip(richTipBatchWindow(tr("Stapelverarbeitung abbrechen")));
    buttons->addWidget(m_pCancelButton);
    // The button has no text yet; defaultClicked, which the constructor runs after the controls
    // are built, sets it through SetStartButton.
    m_pStartButton = new QPushButton(this);
    fitText(m_pStartButton);
    m_pStartButton->setToolTip(richTipBatchWindow(tr("Stapelverarbeitung starten")));
    buttons->addWidget(m_pStartButton);
    m_pCloseBrowserButton = new QPushButton(tr("Batchbutton Beenden"), this);
    fitText(m_pCloseBrowserButton);
    m_pCloseBrowserButton->setToolTip(richTipBatchWindow(tr("Browser beenden")));
    buttons->addWidget(m_pCloseBrowserButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRBatchWindow::defaultClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);
    connect(m_pStartButton, &QPushButton::clicked, this, &HDRBatchWindow::startClicked);
    // Both buttons close the window by the same slot. SetBrowserMode shows only one of them at a
    // time: the cancel button in batch mode, this one in browser mode.
    connect(m_pCloseBrowserButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);

    // The four setting groups side by side need about 1,600 pixels (more in
    // some languages); on a narrower screen they stand two by two, so the
    // whole window, its start button included, fits a laptop's screen.
    int wide = 0;
    // Controls hidden above do not count in a group's size hint, so the sum is taken after those
    // hide() calls. For example, four groups of 390 pixels with a spacing of 6 give 4 x 396 =
    // 1584.
    for (QGroupBox* g : settingGroups) wide += g->sizeHint().width() + top->spacing();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the huge value selects the single row.
    const int available = screen ? screen->availableGeometry().width() : 1 << 20;
    // With the sum of 1584 from above, 1584 + 60 = 1644 fits a 1920 pixel screen and gives four
    // groups per row. At 1366 it does not, so there are two per row and group 2 lands at row 2 / 2
    // = 1, column 2 % 2 = 0.
    const int perRow = wide + 60 <= available ? int(settingGroups.size()) : 2;
    for (int i = 0; i < int(settingGroups.size()); ++i)
        top->addWidget(settingGroups[size_t(i)], i / perRow, i % perRow, Qt::AlignTop);
}

// ---------------------------------------------------------------- modes

void HDRBatchWindow::SetBrowserMode(int mode) {
    // Any value but 0 means the browser. The mode only changes titles, sizes and what is visible;
    // the folder, the list and the settings stay as they are. The info text and the automatic
    // start folder follow the mode at the next show.
    m_iBrowserMode = mode ? 1 : 0;
    const bool browser = m_iBrowserMode == 1;
    setWindowTitle(browser ? tr("Bilddaten-Browser") : tr("Stapelverarbeitung"));
    m_pSourceEdit->setFixedWidth(browser ? 627 : 200);
    m_pProcessGroup->setVisible(!browser);
    m_pTargetGroup->setVisible(!browser);
    m_pStatusLabel->show();
    m_pDefaultButton->setVisible(!browser);
    m_pCancelButton->setVisible(!browser);
    m_pStartButton->setVisible(!browser);
    m_pCloseBrowserButton->setVisible(browser);
    const QRect g = GUI::FrameHost().MainWindowGeometry();
    // QRect::bottom() is top + height - 1, so the 1 restores the height. At H = 1000 the list is
    // 630 pixels high in the browser and 510 in batch mode; on a small main window the lower
    // bounds of 265 and 165 keep it usable.
    const int H = g.bottom() - g.top() + 1;
    m_pScrollArea->setFixedHeight(browser ? std::max(265, H - 370) : std::max(165, H - 490));
}

// The list of file formats is not refilled here but at the next show, by DoShowBatchWindowActions,
// so the mode is best set before the window opens.
void HDRBatchWindow::SetHDR32Mode(int flag) {
    m_iHDR32Mode = flag ? 1 : 0;
    m_pPresetCombo->hide();
    UpdateResortControls();
}

// The extension is kept as the entry's data, apart from the text shown. Filling leaves the first
// entry selected; callers that want the default choose index 1 afterwards, which is ".jpg" in the
// normal list and ".exr" in the 32-bit one, so the order of the entries matters.
void HDRBatchWindow::FillOutputFormats() {
    m_pFormatCombo->clear();
    if (m_iHDR32Mode == 1) {
        m_pFormatCombo->addItem(QStringLiteral("Radiance RGBE (*.hdr)"), QStringLiteral(".hdr"));
        m_pFormatCombo->addItem(QStringLiteral("Open EXR (*.exr)"), QStringLiteral(".exr"));
        m_pFormatCombo->addItem(QStringLiteral("TIFF 32-Bit (*.tif32)"), QStringLiteral(".tif32"));
        m_pFormatCombo->addItem(QStringLiteral("Portable Floatmap 32-Bit (*.pfm)"), QStringLiteral(".pfm"));
        m_pFormatCombo->setCurrentIndex(0);
    } else {
        m_pFormatCombo->addItem(QStringLiteral("TIF 8-Bit (*.tif)"), QStringLiteral(".tif"));
        m_pFormatCombo->addItem(QStringLiteral("Jpeg 8-Bit (*.jpg)"), QStringLiteral(".jpg"));
        m_pFormatCombo->addItem(QStringLiteral("TIFF 16-Bit (*.tiff)"), QStringLiteral(".tiff"));
        m_pFormatCombo->addItem(QStringLiteral("PNG 16-Bit (*.png)"), QStringLiteral(".png"));
        m_pFormatCombo->addItem(QStringLiteral("Jpeg 16-Bit (*.jp2)"), QStringLiteral(".jp2"));
    }
}

void HDRBatchWindow::UpdateResortControls() {
    // Sorting files and converting them exclude each other on screen: either the mask row and its
    // two options show, or the format row. Hiding changes no value, so the mask and the format
    // survive switching back and forth.
    const bool resort = m_pResortBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pMaskLabel, m_pMaskEdit, m_pMaskResetButton,
                                                      m_pMaskDefaultButton, m_pDeleteOriginalsBox, m_pSubfolderBox})
        w->setVisible(resort);
    m_pFormatLabel->setVisible(!resort);
    m_pFormatCombo->setVisible(!resort);
}

// ---------------------------------------------------------------- show and leave

void HDRBatchWindow::showEvent(QShowEvent* event) {
    // This hangs on the show event rather than on the constructor because the window is kept and
    // shown again: each opening reads the docks, presets and options afresh.
    DoShowBatchWindowActions();
    HDRInfoDialog::showEvent(event);
}

// Puts the program's global settings into their batch state and remembers the former values for
// DoLeaveBatchWindowActions. Each value is read before it is overwritten, and the batch flag set
// first is what the leaving code tests to see whether there is anything to restore.
void HDRBatchWindow::DoShowBatchWindowActions() {
    logLine(kDashes);
    logLine("HDRBatchWindow::DoShowBatchWindowActions()");
    MP_UI_SetBatchMode(1);
    CProgramSettings::Instance()->SetPreviewMode(true);
    if (HDRPostProcessingDockWidget* dock = ppDock()) {
        m_iSavedStructureType = dock->GetStructureDetectionTyp();
        dock->SetStructureDetectionTyp(0);
    }
    m_iSavedVerbose = MP_UI_GetVerbose();
    MP_UI_SetVerbose(0);
    m_iSavedToneMappingMultiple = MP_UI_GetToneMappingMultiple();
    MP_UI_SetToneMappingMultiple(0);
    {
        // Unblocked, a change of index would run sharpenSelected, which raises the settings
        // generation and starts the previews. The dock is brought in line by hand below instead.
        const QSignalBlocker block(m_pSharpenCombo);
        m_pSharpenCombo->setCurrentIndex(0);
    }
    if (HDRPostProcessingDockWidget* dock = ppDock()) {
        // Item 1 of the dock matches item 0 of this window's combo, chosen just above. Preset,
        // combo and displayed values are three separate calls, so all three are needed to keep the
        // dock consistent.
        dock->SetSharpenPresetByIndex(1);
        dock->SharpenPresetComboBoxToIndex(1);
        dock->RefreshSharpenValues();
    }
    setStyleSheet(GUI::FrameHost().ReplaceStyleTags(QStringLiteral(".QScrollArea { background-color: #STYLE_BACKGROUND; }")));
    if (g_pBatchHoverLabel)
        g_pBatchHoverLabel->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(
            QStringLiteral(".QLabel { border: 2px outset; border-color: #STYLE_MAINCOLOR-2; border-radius: 0px; }")));
    // Read before the next statement replaces it; done() puts it back when the window closes.
    m_StoredInfoText = GUI::FrameHost().InfoText();
    GUI::FrameHost().SetInfoText(m_iBrowserMode ? tr("HDRBatchWindowBrowser Infotext sharpen")
                                                : tr("HDRBatchWindow Infotext sharpen"));
    {
        // Blocked because both clear() and the first new entry change the index, and each change
        // would run presetSelected and start previews.
        const QSignalBlocker block(m_pPresetCombo);
        m_pPresetCombo->clear();
        if (m_pPresetsDock)
            for (int i = 0; i < m_pPresetsDock->PresetCount(); ++i) {
                HDRPresetGroupBox* tile = m_pPresetsDock->GetPresetGroupBox(i);
                if (!tile || !tile->GetPostProcessing() || tile->GetPostProcessing()->m_vOperators.isEmpty()) continue;
                // The data is the preset's index in the dock, which differs from the position here
                // once a tile has been skipped. If the dock has presets 0, 1 and 2 and preset 1
                // has no operators, positions 0 and 1 carry 0 and 2. g_iBatchPresetIndex takes the
                // data, never the position.
                m_pPresetCombo->addItem(tile->GetPostProcessing()->GetCategoryAndName(), i);
            }
    }
    // Has to follow the filling of the preset combo, in which it looks up the dock's selection,
    // and to precede the start folder, since it clears the source edit.
    defaultClicked();
    QString start;
    HDROptionsWindow* options = HDROptionsWindow::Instance();
    if (options && options->m_pBatchAutoLoadCheckBox && options->m_pBatchAutoLoadCheckBox->isChecked() &&
        m_iBrowserMode == 1) {
        start = lastDialogPath();
        if (!options->getSeriesPath().isEmpty()) start = options->getSingleImagesPath();
    }
    // A folder handed to the window beforehand wins over the automatic one in both modes. It is
    // used once: clearing it keeps the next opening from returning to it.
    if (!m_PendingSourcePath.isEmpty()) {
        start = m_PendingSourcePath;
        m_PendingSourcePath.clear();
    }
    // Setting the text runs pathChanged. With no start folder the edit stays empty, as
    // defaultClicked left it.
    if (!start.isEmpty()) m_pSourceEdit->setText(start);
    m_SelectedSeries.clear();
    m_SelectedFiles.clear();
    // Saved before it is set to 0. setChecked() does not run panoramaModeClicked, so the global
    // mode needs its own call here.
    m_iSavedPanorama = MP_UI_GetPanoramaMode();
    m_pPanoramaBox->setChecked(false);
    MP_UI_SetPanoramaMode(0);
    // The defaults' format choice (".jpg", or ".exr" in 32-bit mode) holds
    // for the refilled list too.
    FillOutputFormats();
    m_pFormatCombo->setCurrentIndex(1);
    UpdateResortControls();
    // Opened again, the window starts where it started the first time: in
    // the source folder, not in the control used last.
    m_pSourceEdit->setFocus(Qt::OtherFocusReason);
}

void HDRBatchWindow::DoLeaveBatchWindowActions() {
    // Leaving can be asked for more than once, as both closeEvent and reject call this and closing
    // a QDialog itself goes through reject. Once the flag is 0 a further call returns before it
    // overwrites settings that may have changed since, and a window never shown restores nothing.
    if (MP_UI_GetBatchMode() == 0) return;
    logLine(kDashes);
    logLine("HDRBatchWindow::DoLeaveBatchWindowActions()");
    MP_UI_SetVerbose(m_iSavedVerbose);
    MP_UI_SetPanoramaMode(m_iSavedPanorama);
    MP_UI_SetToneMappingMultiple(m_iSavedToneMappingMultiple);
    if (HDRPostProcessingDockWidget* dock = ppDock()) {
        dock->SetStructureDetectionTyp(m_iSavedStructureType);
        // The sharpening returns to the dock's item 1, as at opening, rather than to a remembered
        // choice; only the structure detection type is saved and restored.
        dock->SetSharpenPresetByIndex(1);
        dock->SharpenPresetComboBoxToIndex(1);
        dock->RefreshSharpenValues();
    }
    MP_UI_SetBatchMode(0);
}

void HDRBatchWindow::closeEvent(QCloseEvent* event) {
    // A run in progress ends first: its thread reads the run's copy, but the
    // list it reports to goes away with the window's defaults. The close box
    // asks it to stop, as the stop button does, and the window closes once
    // the run has ended.
    if (m_pProcessThread) {
        event->ignore();
        m_bCloseAfterRun = true;
        RequestStop("close box of the batch window");
        return;
    }
    DoLeaveBatchWindowActions();
    HDRInfoDialog::closeEvent(event);
}

bool HDRBatchWindow::event(QEvent* event) {
    if (event->type() == CBlockedCloseEvent::eventType()) {
        // During a run the progress window blocks this one, and its close
        // box arrives here instead of in closeEvent. Behind any other modal
        // window (a folder chooser, a message) the close box does nothing,
        // as for every blocked window.
        if (m_pProcessThread) {
            m_bCloseAfterRun = true;
            RequestStop("close box of the batch window");
        }
        // Reported as handled in either case, so the event never reaches the base class.
        return true;
    }
    return HDRInfoDialog::event(event);
}

// m_bCloseAfterRun is left alone here: Escape neither sets it nor clears it, so a close already
// asked for during the run still takes place when the run ends.
void HDRBatchWindow::reject() {
    // Escape during a run is the stop button's request, not a close.
    if (m_pProcessThread) {
        RequestStop("Escape");
        return;
    }
    DoLeaveBatchWindowActions();
    HDRInfoDialog::reject();
}

// Undoes the parts of opening that DoLeaveBatchWindowActions does not: the info text and the
// preview mode. The reset comes before the base class closes the dialog, and by clearing the
// source edit it also runs pathChanged.
void HDRBatchWindow::done(int result) {
    GUI::FrameHost().SetInfoText(m_StoredInfoText);
    defaultClicked();
    MP_UI_SetAnimCount(0.0f);
    CProgramSettings::Instance()->SetPreviewMode(false);
    HDRInfoDialog::done(result);
}

// Serves the constructor, each opening, done() and the default button. Combos whose slots would
// start previews or regroup the list are set with their signals blocked, so what such a slot would
// have stored is set directly here.
void HDRBatchWindow::defaultClicked() {
    m_pSourceEdit->clear();
    HDROptionsWindow* options = HDROptionsWindow::Instance();
    m_pRecursiveBox->setChecked(options && options->m_pBatchRecsursiveCheckBox &&
                                options->m_pBatchRecsursiveCheckBox->isChecked());
    {
        const QSignalBlocker block(m_pMatchCombo);
        // Index 1 is the entry for single images, the grouping that applies while the combo is
        // hidden.
        m_pMatchCombo->setCurrentIndex(1);
    }
    m_pTargetEdit->clear();
    // An empty list gives min(1, -1) = -1, which means no selection; with five formats it gives 1,
    // the second entry.
    m_pFormatCombo->setCurrentIndex(std::min(1, m_pFormatCombo->count() - 1));
    if (m_pOperatorDock) {
        const QListWidgetItem* current = m_pOperatorDock->m_pOperatorList->currentItem();
        // The dock's current operator is taken over when its text is in the combo. If it is not,
        // found is -1, the combo keeps its former choice, and selectDockOperator below carries
        // that choice into the dock instead.
        const int found = current ? m_pOperatorCombo->findText(current->text(), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
        if (found >= 0) {
            const QSignalBlocker quiet(m_pOperatorCombo);
            m_pOperatorCombo->setCurrentIndex(found);
        }
        selectDockOperator();
    }
    {
        const QSignalBlocker block(m_pPresetCombo);
        int position = 0;
        if (m_pPresetsDock) {
            // The selected tile's dock index is translated into a position through the data: with
            // entries carrying 0 and 2, selected preset 2 is found at position 1. A preset that is
            // not listed, or no selection, falls back to the first entry.
            const int selected = m_pPresetsDock->IndexOf(m_pPresetsDock->GetSelectedPresetGroupBox());
            const int found = m_pPresetCombo->findData(selected);
            if (selected >= 0 && found >= 0) position = found;
        }
        m_pPresetCombo->setCurrentIndex(m_pPresetCombo->count() ? position : -1);
        // Set by hand because the blocker keeps presetSelected from doing it. An empty combo has
        // no valid data and gives -1, with which CurrentSettings takes no preset from the dock.
        g_iBatchPresetIndex = m_pPresetCombo->currentData().isValid() ? m_pPresetCombo->currentData().toInt() : -1;
    }
    m_pPanoramaBox->setChecked(false);
    SetStatus(tr("Bitte gültigen Quell & Zielordner wählen..."));
    m_pResortBox->setChecked(false);
    SetStartButton(tr("Starten"), true);
    HideHover();
    UpdateResortControls();
    m_bStartRequested = false;
}

// Goes through closeEvent, so during a run this asks the run to stop and lets the window close
// afterwards.
void HDRBatchWindow::cancelClicked() { close(); }

// ---------------------------------------------------------------- folder choosers

void HDRBatchWindow::selectSource() {
    HDROptionsWindow* options = HDROptionsWindow::Instance();
    const QString optionFolder = options ? options->getSeriesPath() : QString();
    QString start = m_pSourceEdit->text();
    // The chooser opens at the folder in the edit, else at the one from the options, else at the
    // last one used. The chosen folder is remembered as the last one only when the options name
    // none.
    if (start.isEmpty()) start = optionFolder.isEmpty() ? lastDialogPath() : optionFolder;
    const QString folder = GUI::Dialogs().ChooseFolder(this, tr("Quellpfad auswählen"), start);
    // An empty result leaves the edit and the current list as they are.
    if (folder.isEmpty()) return;
    if (optionFolder.isEmpty()) kfbatch::Host().RememberDialogPath(folder);
    // Emptying first makes even the same folder a fresh scan.
    m_pSourceEdit->clear();
    m_pSourceEdit->setText(folder);
}

void HDRBatchWindow::selectTarget() {
    HDROptionsWindow* options = HDROptionsWindow::Instance();
    const QString optionFolder = options ? options->getResultsPath() : QString();
    QString start = m_pTargetEdit->text();
    if (start.isEmpty()) start = optionFolder.isEmpty() ? lastDialogPath() : optionFolder;
    const QString folder = GUI::Dialogs().ChooseFolder(this, tr("Zielpfad auswählen"), start);
    if (folder.isEmpty()) return;
    if (optionFolder.isEmpty()) kfbatch::Host().RememberDialogPath(folder);
    // As for the source, the same folder set again would emit no textChanged unless the edit is
    // emptied first.
    m_pTargetEdit->clear();
    m_pTargetEdit->setText(folder);
}

// ---------------------------------------------------------------- settings

SBatchSettings HDRBatchWindow::CurrentSettings() const {
    SBatchSettings s;
    s.generation = m_iSettingsGeneration;
    // The post-processing run's inputs: the dock's sharpening and film
    // type, the options' luminance weights and the stencil painter's table
    // as they are now, so that the batch threads read none of them.
    s.inputs = std::make_shared<const kfpipeline::SRunInputs>(kfpipeline::InstalledRunInputs());
    // The series get a copy of the dock's choice, taken here on the GUI
    // thread; the batch threads never read the dock.
    if (m_pOperatorDock) {
        s.hasOperator = true;
        s.kernel = m_pOperatorDock->GetOperatorKernel();
        // The dock writes through the bare pointer on the next line, so the vector must have its
        // full size of rows times columns beforehand; entries the dock leaves out stay 0.
        s.params.assign(size_t(CExposureSeries::kParamRows) * CExposureSeries::kParamColumns, 0.0f);
        m_pOperatorDock->GetOperatorParameters(s.params.data());
        s.dynamics = m_pOperatorDock->GetDynamics();
    }
    // The override replaces only the preset. It is tested after the inputs and the operator are
    // filled in, so these still come from the docks.
    if (m_pPresetOverride) {
        s.preset = m_pPresetOverride;
        return s;
    }
    // The stack is copied, not shared with the tile, so editing or removing the preset in the dock
    // cannot change what a thread is computing with. A negative index, a missing tile or one
    // without a stack leaves the preset null.
    if (m_pPresetsDock && g_iBatchPresetIndex >= 0)
        if (HDRPresetGroupBox* tile = m_pPresetsDock->GetPresetGroupBox(g_iBatchPresetIndex))
            if (tile->GetPostProcessing()) s.preset = std::make_shared<const CPostProcessing>(*tile->GetPostProcessing());
    return s;
}

// The index is not needed, since selectDockOperator reads the combo's text. The generation is
// raised before the previews start: CurrentSettings stamps the new settings with it, and previews
// made under the old number no longer count as current. StartPreviewsThread is called with m_Mutex
// held.
void HDRBatchWindow::operatorSelected(int) {
    QMutexLocker lock(&m_Mutex);
    ++m_iSettingsGeneration;
    selectDockOperator();
    StartPreviewsThread(-1, -1, true);
}

// Carries the combo's operator into the dock, from which CurrentSettings then reads kernel,
// parameters and dynamics. The first row with exactly the same text is taken; without a match the
// dock keeps its row.
void HDRBatchWindow::selectDockOperator() {
    if (!m_pOperatorDock) return;
    QListWidget* list = m_pOperatorDock->m_pOperatorList;
    const QString text = m_pOperatorCombo->currentText();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) {
            // The blocker is on the dock, not on its list: the change of row still reaches whoever
            // listens to the list, while signals the dock itself would emit are held back.
            const QSignalBlocker quiet(m_pOperatorDock.data());
            list->setCurrentRow(i);
            break;
        }
}

void HDRBatchWindow::presetSelected(int) {
    QMutexLocker lock(&m_Mutex);
    // Unlike the operator and the sharpening, the choice is not pushed into a dock. It is kept
    // only as the preset's dock index, which CurrentSettings looks up later.
    g_iBatchPresetIndex = m_pPresetCombo->currentData().isValid() ? m_pPresetCombo->currentData().toInt() : -1;
    ++m_iSettingsGeneration;
    StartPreviewsThread(-1, -1, false);
}

void HDRBatchWindow::sharpenSelected(int index) {
    QMutexLocker lock(&m_Mutex);
    if (HDRPostProcessingDockWidget* dock = ppDock()) {
        // The dock's combo is moved first because the next call takes the preset from that combo's
        // index. Item 0 here becomes the dock's item 1; an index of -1, no selection, becomes 0,
        // its "no preset" entry.
        dock->SharpenPresetComboBoxToIndex(index + 1);
        dock->SetSharpenPresetByComboBoxIndex();
        dock->RefreshSharpenValues();
    }
    // The sharpening reaches the series through the run inputs in CurrentSettings, so a change of
    // it makes existing previews outdated just as a new operator does. The number rises even
    // without a dock.
    ++m_iSettingsGeneration;
    StartPreviewsThread(-1, -1, true);
}

void HDRBatchWindow::prepare() {
    // Keeps the text that done() will restore for as long as the development window is open;
    // rawDevelopmentClosed puts it back.
    m_SavedInfoText = m_StoredInfoText;
    if (g_pRAWDevelopmentWindow) g_pRAWDevelopmentWindow->show();
}

void HDRBatchWindow::rawDevelopmentClosed() {
    // The development window can also close while this one is hidden. prepare() then need not have
    // saved a text for this occasion, so the stored one must not be replaced.
    if (!isVisible()) return;
    m_StoredInfoText = m_SavedInfoText;
    GUI::FrameHost().SetInfoDockVisible(false);
}

void HDRBatchWindow::panoramaModeClicked() { MP_UI_SetPanoramaMode(m_pPanoramaBox->isChecked() ? 1 : 0); }

void HDRBatchWindow::resortOnlyClicked() {
    if (m_pResortBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Batch Dateisortierung wurde aktiviert."),
                          QString(), tr("Ok"));
        GUI::Dialogs().RunMessageBox(box);
    }
    UpdateResortControls();
}

void HDRBatchWindow::resortMaskLineEditTextChanged() {
    const QString clean = kfbatch::CleanNameMask(m_pMaskEdit->text());
    // Returning when nothing had to be removed leaves the cursor and the undo history of normal
    // typing alone.
    if (clean == m_pMaskEdit->text()) return;
    // setText() would otherwise emit textChanged and enter this slot again. The cursor is read
    // before it, because setText() moves the cursor to the end.
    const QSignalBlocker block(m_pMaskEdit);
    const int cursor = m_pMaskEdit->cursorPosition();
    m_pMaskEdit->setText(clean);
    m_pMaskEdit->setCursorPosition(cursor);
}

void HDRBatchWindow::resortMaskResetButtonClicked() { m_pMaskEdit->clear(); }

// The text is set with signals on, so the default mask passes through the same cleaning as a typed
// one.
void HDRBatchWindow::resortMaskDefaultButtonClicked() { m_pMaskEdit->setText(QStringLiteral("Name_###_##")); }

// ---------------------------------------------------------------- small helpers

void HDRBatchWindow::SetStatus(const QString& text) { m_pStatusLabel->setText(text); }
QString HDRBatchWindow::StatusText() const { return m_pStatusLabel->text(); }

void HDRBatchWindow::SetProgress(int value) {
    m_pProgressBar->setValue(value);
    // Each value passed is recorded, repeats included. QProgressBar ignores values outside its
    // range of 0 to 100, so for such a value the history and ProgressValue() differ.
    m_ProgressHistory.push_back(value);
}
int HDRBatchWindow::ProgressValue() const { return m_pProgressBar->value(); }

void HDRBatchWindow::SetStartButton(const QString& text, bool enabled) {
    m_pStartButton->setText(text);
    m_pStartButton->setEnabled(enabled);
}

// The label is tested because it is null once a batch window has been destroyed. The source is
// cleared along with it, so no thumbnail counts as hovered while nothing is shown.
void HDRBatchWindow::HideHover() {
    if (g_pBatchHoverLabel) g_pBatchHoverLabel->hide();
    g_pBatchHoverSource = nullptr;
}
