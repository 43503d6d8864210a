// The options dialog: pages, controls, help texts and the slots that react to
// the user. The store (file, defaults, accessors) is in options_store.cpp,
// the calculation page in options_calc_page.cpp.
#include "app/options_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/program_settings.h"
#include "app/progress_service.h"
#include "core/mp_settings.h"
#include "gui/helper.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"

// Builds a tabbed dialog whose controls are themselves the working copy of the settings. The
// constructor creates the pages and buttons first, then fills the controls from defaults and the
// options file, and only then applies them. Most controls report to anythingChanged, which cleans
// up the export fields and enables the Apply button; a few slots also pass their value straight to
// the program without waiting for Apply. Several slots serve many controls and find the right one
// by comparing sender(). This pointer names the dialog from the store start in the constructor
// until its destruction and is null otherwise, so users of Instance() have to expect null.
HDROptionsWindow* g_pOptionsWindow = nullptr;

namespace {

QString tipOptionsWindow(const QString& translated) { return Helper::RichToolTip(translated); }

// The page has no parent yet; it gets one when the constructor hands it to the tab widget or calls
// setParent. SetFixedSize ties the page to the size its layout asks for, so hiding a group shrinks
// the page instead of leaving a gap.
QWidget* newPage(const char* objectName) {
    auto* page = new QWidget();
    page->setObjectName(QLatin1String(objectName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return page;
}

// Setting the layout on the group passes ownership of it, and adding the group to the page layout
// puts it below the earlier ones. The order of newGroup calls is therefore the order on screen.
// The page must already have a layout, which newPage gives it.
QGroupBox* newGroup(QWidget* page, const QString& title, QLayout* inner) {
    auto* group = new QGroupBox(title, page);
    inner->setContentsMargins(12, 4, 12, 4);
    group->setLayout(inner);
    page->layout()->addWidget(group);
    return group;
}

// A label of a column: at least the column's width, wider when a
// translation needs the room.
QLabel* fixedLabel(const QString& text, int width, QWidget* parent) {
    // A width of 0 or less leaves the label at its natural size. An empty text with a width serves
    // as a spacer that keeps columns lined up, as in the second undo row.
    auto* label = new QLabel(text, parent);
    if (width > 0) label->setMinimumWidth(width);
    return label;
}

// The row starts without an owner. Each caller has to pass it to newGroup or add it to another
// layout, otherwise it leaks and its widgets are never arranged.
QHBoxLayout* rowOptionsWindow() {
    auto* r = new QHBoxLayout();
    r->setContentsMargins(0, 0, 0, 0);
    return r;
}

}  // namespace

HDROptionsWindow* HDROptionsWindow::Instance() { return g_pOptionsWindow; }

// The order of the steps matters: the editor names are read while the export page is built, the
// tabs need finished pages, and the store calls at the end need every control, including the Apply
// button, because a changed control runs anythingChanged.
HDROptionsWindow::HDROptionsWindow(QWidget* parent) : HDRInfoDialog(parent) {
    setObjectName(QStringLiteral("options_window"));
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("properties")));
    setWindowTitle(tr("Einstellungen"));

    auto* main = new QVBoxLayout();
    main->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->insertLayout(0, main);

    // The index used here is shared by the editor check boxes, path fields and buttons and by
    // m_iEditorIndex, so the four arrays have to stay in step.
    m_sEditorName[0] = tr("Bildbearbeiter");
    m_sEditorName[1] = tr("Bildbearbeiter CS6");
    m_sEditorName[2] = tr("Bildbearbeiter LR4");
    m_sEditorName[3] = tr("Bildbearbeiter ELE11");

    buildProgramPage();
    buildExportPage();
    buildCalculationPage();
    buildFileFormatPage();
    buildAutomaticsPage();

    // The tabs stand in a different order than the build calls, because the calculation page is
    // left out. helpText and defaultClicked compare page pointers rather than tab numbers, so tabs
    // can be moved without touching them. Only showEvent relies on a number, opening at tab 0.
    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("options_programm_tab"));
    m_pTabWidget->addTab(m_pProgramPage, tr("Programm"));
    m_pTabWidget->addTab(m_pExportPage, tr("Export"));
    m_pTabWidget->addTab(m_pFileFormatPage, tr("Speicherformate"));
    m_pTabWidget->addTab(m_pAutomaticsPage, tr("Automatiken"));
    // The calculation page is built but not shown: its controls carry state.
    m_pCalculationPage->setParent(this);
    // The page is a child of the dialog but sits in no layout. Without the explicit hide it would
    // appear on top of the other controls when the dialog is shown.
    m_pCalculationPage->hide();
    // Connected after the tabs are added, because the first addTab moves the current index from -1
    // to 0 and would otherwise call tabChanged in the middle of construction.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDROptionsWindow::tabChanged);
    main->addWidget(m_pTabWidget);
    main->addLayout(buildButtons());

    // The path group is the widest fixed block of the program page, with a 160 label, a 400 field
    // and a 64 button in each row. Its width is taken over by the other groups so that their
    // frames line up, and it can only be measured once its rows exist.
    const int width = m_pPathGroup->sizeHint().width();
    m_pLanguageGroup->setFixedWidth(width);
    m_pOpenCLGroup->setFixedWidth(width);
    for (int i = 0; i < 3; ++i) m_pCalcGroups[i]->setFixedWidth(width);

    // Store start: global pointer, page defaults, the file, an apply.
    g_pOptionsWindow = this;
    // One call for each page. As defaultClicked shows, the flags stand for the program page, the
    // export page, a third one it leaves false, the file format page and the automatics page. The
    // defaults come before readOptions, so they are in place before the file is looked at.
    setTabDefaults(true, false, false, false, false);
    setTabDefaults(false, true, false, false, false);
    setTabDefaults(false, false, true, false, false);
    setTabDefaults(false, false, false, true, false);
    setTabDefaults(false, false, false, false, true);
    if (!QFile::exists(OptionsFilePath())) applyClicked();
    // Reading runs in both cases, also directly after the first apply for a missing file. The
    // apply that follows works on the controls as this call leaves them, so the two must not be
    // swapped.
    readOptions();
    applyClicked();
    m_pConfirmButton->setFocus();
    createInfoPanel();
}

HDROptionsWindow::~HDROptionsWindow() {
    // The pointer is cleared only if it still names this dialog. If a second dialog was created
    // meanwhile, it has taken over the pointer, and destroying the first must not cut it off.
    if (g_pOptionsWindow == this) g_pOptionsWindow = nullptr;
    // The four entries of the progress box publish 0 to 3, so -1 is none of the choices a user can
    // make and replaces the last one published by this dialog.
    HDRProgressThread::SetProgressBarSetting(-1);
}

// ---------------------------------------------------------------- pages

void HDROptionsWindow::buildProgramPage() {
    m_pProgramPage = newPage("properties_program");
    QWidget* page = m_pProgramPage;

    // Default folders.
    auto* pathOuter = new QHBoxLayout();
    // The rows get a column of their own so that their spacing of 10 applies between them, while
    // the outer row adds 25 of free space at the right edge.
    auto* pathRows = new QVBoxLayout();
    pathRows->setSpacing(10);
    pathRows->setContentsMargins(0, 0, 0, 0);
    pathOuter->addLayout(pathRows);
    pathOuter->addSpacing(25);
    m_pPathGroup = newGroup(page, tr("Standardpfade"), pathOuter);
    const QString names[5] = {tr("Projekte"), tr("Belichtungsreihen"), tr("Einzelbilder"), tr("Ergebnisbilder"),
                              tr("Voreinstellungen")};
    const QString tips[5] = {tr("PATH_PROJECTS"), tr("PATH_SERIES"), tr("PATH_SINGLE"), tr("PATH_RESULTS"),
                             tr("PATH_PRESETS")};
    // The loop index ties name, tooltip, label, field and button together, and selectPathClicked
    // uses the same index to find the field that belongs to a button. A new path needs an entry at
    // the same place in both text arrays and larger member arrays.
    for (int i = 0; i < 5; ++i) {
        QHBoxLayout* r = rowOptionsWindow();
        m_pPathLabel[i] = fixedLabel(names[i], 160, m_pPathGroup);
        m_pPathLineEdit[i] = new GUI::QLineEditExt(m_pPathGroup);
        m_pPathLineEdit[i]->setFixedSize(400, 24);
        m_pPathLineEdit[i]->setContextMenuPolicy(Qt::NoContextMenu);
        m_pPathLineEdit[i]->setToolTip(tipOptionsWindow(tips[i]));
        // textChanged also fires for setText, so a folder picked in selectPathClicked enables
        // Apply just as typing does.
        connect(m_pPathLineEdit[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        m_pPathButton[i] = new QPushButton(QStringLiteral("..."), m_pPathGroup);
        m_pPathButton[i]->setFixedSize(64, 24);
        m_pPathButton[i]->setToolTip(tipOptionsWindow(tr("Pfad auswählen")));
        connect(m_pPathButton[i], &QPushButton::clicked, this, &HDROptionsWindow::selectPathClicked);
        r->addWidget(m_pPathLabel[i]);
        r->addWidget(m_pPathLineEdit[i]);
        r->addWidget(m_pPathButton[i], 0, Qt::AlignRight | Qt::AlignVCenter);
        pathRows->addLayout(r);
        // The rows for exposure series (1) and presets (4) are built and connected like the others
        // and then hidden. Leaving them out instead would leave null pointers in the arrays that
        // other methods walk through from 0 to 4.
        if (i == 1 || i == 4) {
            m_pPathLabel[i]->hide();
            m_pPathLineEdit[i]->hide();
            m_pPathButton[i]->hide();
        }
    }

    // Gamma (kept, not shown).
    QHBoxLayout* gammaRow = rowOptionsWindow();
    m_pGammaGroup = newGroup(page, tr("Gamma Optionen"), gammaRow);
    gammaRow->addWidget(fixedLabel(tr("HDR Gamma-Wert"), 160, m_pGammaGroup));
    m_pGammaSpinBox = new QDoubleSpinBox(m_pGammaGroup);
    // The lower bound keeps a gamma of 0 out. Since a new spin box starts at 0, setting the range
    // also moves the value to 0.1, and this happens before the connect, so it does not count as a
    // change by the user.
    m_pGammaSpinBox->setRange(0.1, 9.9);
    m_pGammaSpinBox->setSingleStep(0.1);
    m_pGammaSpinBox->setDecimals(1);
    m_pGammaSpinBox->setFixedSize(50, 24);
    m_pGammaSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pGammaSpinBox->setAccelerated(true);
    m_pGammaSpinBox->setToolTip(tipOptionsWindow(tr("Tooltip HDR Gamma Wert")));
    connect(m_pGammaSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    gammaRow->addWidget(m_pGammaSpinBox);
    gammaRow->addSpacing(110);
    gammaRow->addWidget(new QLabel(tr("Wird nur bei Fließkomma-Bildformaten genutzt."), m_pGammaGroup));
    m_pGammaViewCheckBox = new QCheckBox(tr("HDR-Gamma in der Bildanzeige"), m_pGammaGroup);
    m_pGammaViewCheckBox->setToolTip(tipOptionsWindow(tr("Tooltip HDR Gamma View")));
    connect(m_pGammaViewCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    m_pGammaViewCheckBox->hide();
    gammaRow->addWidget(m_pGammaViewCheckBox);
    // Only the group is hidden. Its controls exist and stay connected, so a value set in code
    // still reaches anythingChanged.
    m_pGammaGroup->hide();

    // Language: only locales with a usable translation are offered.
    QHBoxLayout* languageRow = rowOptionsWindow();
    m_pLanguageGroup = newGroup(page, tr("Sprache"), languageRow);
    m_pLanguageLabel = fixedLabel(tr("Anzeigesprache"), 160, m_pLanguageGroup);
    m_pLanguageComboBox = new GUI::CComboBox(m_pLanguageGroup);
    m_pLanguageComboBox->setFixedWidth(150);
    const struct {
        const char* locale;
        QString name;
    } languages[] = {{"de_DE", tr("Deutsch")},  {"en_GB", tr("English GB")}, {"en_US", tr("English US")},
                     {"fr_FR", tr("French")},   {"it_IT", tr("Italian")},    {"es_ES", tr("Espanol")}};
    CProgramSettings* settings = CProgramSettings::Instance();
    // The locale is stored as item data because skipped languages shift the positions. If de_DE is
    // not usable, en_GB moves from index 1 to index 0, so an index says nothing about the language
    // while the data does.
    for (const auto& l : languages)
        if (settings->IsTranslationUsable(QLatin1String(l.locale)))
            m_pLanguageComboBox->addItem(l.name, QString::fromLatin1(l.locale));
    // Keeps the box from being empty, so there is a current entry with a locale even when no
    // translation is usable.
    if (m_pLanguageComboBox->count() == 0) m_pLanguageComboBox->addItem(tr("English GB"), QStringLiteral("en_GB"));
    // findData gives -1 when the current locale is not among the offered ones. In that case the
    // first entry stays selected, since Qt selects the first item added to an empty box.
    const int current = m_pLanguageComboBox->findData(settings->m_sLocale);
    if (current >= 0) m_pLanguageComboBox->setCurrentIndex(current);
    // Connected only after the current locale is selected. In the other order this preselection
    // could already show the restart notice from anythingChanged.
    connect(m_pLanguageComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    m_pRestartLabel = new QLabel(tr("Erfordert einen Neustart des Programms."), m_pLanguageGroup);
    languageRow->addWidget(m_pLanguageLabel);
    languageRow->addWidget(m_pLanguageComboBox);
    languageRow->addSpacing(10);
    languageRow->addWidget(m_pRestartLabel);
    languageRow->addStretch(1);

    // OpenCL.
    QHBoxLayout* openclRow = rowOptionsWindow();
    m_pOpenCLGroup = newGroup(page, tr("GPU Beschleunigung"), openclRow);
    m_pOpenCLCheckBox = new QCheckBox(tr("OpenCL verwenden"), m_pOpenCLGroup);
    m_pOpenCLCheckBox->setToolTip(tipOptionsWindow(tr("OpenCL aktivieren/deaktivieren")));
    connect(m_pOpenCLCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    openclRow->addWidget(m_pOpenCLCheckBox);
    // OpenCL can be chosen only while the calculation mode is not forced, that is, while the call
    // returns 0. For any other value the box is disabled and the whole group hidden, but the check
    // box still exists for code that reads or sets it.
    m_pOpenCLCheckBox->setEnabled(MP_UI_GetCalcForceMode() == 0);
    if (!m_pOpenCLCheckBox->isEnabled()) {
        m_pOpenCLGroup->setTitle(m_pOpenCLGroup->title() + QStringLiteral(" (") + tr("OpenCL nicht verfügbar") +
                                 QStringLiteral(")"));
        m_pOpenCLGroup->hide();
    }

    // Tool tips.
    QHBoxLayout* tipsRow = rowOptionsWindow();
    QGroupBox* tipsGroup = newGroup(page, tr("Groupbox ToolTips"), tipsRow);
    m_pToolTipsCheckBox = new QCheckBox(tr("Tooltips aktivieren"), tipsGroup);
    // Checked before the connect below, so this start value does not run anythingChanged, which
    // needs controls of pages that are not built yet.
    m_pToolTipsCheckBox->setChecked(true);
    m_pToolTipsCheckBox->setToolTip(tipOptionsWindow(tr("ToolTips aktivieren/deaktivieren")));
    connect(m_pToolTipsCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    tipsRow->addWidget(m_pToolTipsCheckBox);

    // Progress display.
    QHBoxLayout* progressRow = rowOptionsWindow();
    QGroupBox* progressGroup = newGroup(page, tr("Fortschrittsanzeige"), progressRow);
    m_pProgressLabel = fixedLabel(tr("Fortschrittsbalken:"), 160, progressGroup);
    m_pProgressBarComboBox = new GUI::CComboBox(progressGroup);
    m_pProgressBarComboBox->setFixedWidth(250);
    m_pProgressBarComboBox->setToolTip(tipOptionsWindow(tr("tooltip ProgressBar ComboBox")));
    // The position of an entry is the value that publishProgressSetting passes on: 0 for never, 1
    // for half a second, 2 for one second and 3 for always. Reordering or inserting entries
    // changes the meaning of the published numbers.
    m_pProgressBarComboBox->addItem(tr("ProgressBar Nie"));
    m_pProgressBarComboBox->addItem(tr("ProgressBar nach 1/2 Sekunden"));
    m_pProgressBarComboBox->addItem(tr("ProgressBar nach 1 Sekunden"));
    m_pProgressBarComboBox->addItem(tr("ProgressBar Immer"));
    // Selects "always" before the connects, so it is not published from here. The first value goes
    // out when the index changes later or when other code calls publishProgressSetting.
    m_pProgressBarComboBox->setCurrentIndex(3);
    connect(m_pProgressBarComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    // A second slot on the same signal. Qt calls them in the order of connection, so
    // anythingChanged runs first and then the setting takes effect at once, without waiting for
    // Apply.
    connect(m_pProgressBarComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::publishProgressSetting);
    progressRow->addWidget(m_pProgressLabel);
    progressRow->addWidget(m_pProgressBarComboBox);
    progressRow->addStretch(1);

    // Project compression.
    QHBoxLayout* compressionRow = rowOptionsWindow();
    QGroupBox* compressionGroup = newGroup(page, tr("Projekte"), compressionRow);
    compressionRow->addWidget(fixedLabel(tr("Kompression"), 160, compressionGroup));
    m_pCompressionSlider = new HDRSlider(compressionGroup, tr("Stufe"), tr("aus"), tr("hoch"), QStringLiteral(" "), 0,
                                         5, 1, 1, false,
                                         QStringLiteral("stop:0 #2f2f2f, stop:0.5 #7f7f7f, stop:1 #dfdfdf"), true);
    // Set before the connect, so that a signal raised by it cannot reach CompressionLevelChanged,
    // which would go on to anythingChanged while the other pages are still missing.
    m_pCompressionSlider->setDefaultValue(2);
    m_pCompressionSlider->setFixedWidth(220);
    m_pCompressionSlider->setToolTip(tipOptionsWindow(tr("Tooltip Projektkompression")));
    connect(m_pCompressionSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::CompressionLevelChanged);
    compressionRow->addWidget(m_pCompressionSlider);
    compressionRow->addSpacing(110);
    compressionRow->addStretch(1);

    // Undo.
    auto* undoRows = new QVBoxLayout();
    QGroupBox* undoGroup = newGroup(page, tr("Undo"), undoRows);
    QHBoxLayout* undoFirst = rowOptionsWindow();
    undoFirst->addWidget(fixedLabel(tr("Undo-Speicherung"), 160, undoGroup));
    m_pUndoSaveCheckBox = new QCheckBox(tr("Undo Stufen in Projekten speichern"), undoGroup);
    m_pUndoSaveCheckBox->setChecked(true);
    m_pUndoSaveCheckBox->setToolTip(tipOptionsWindow(tr("Tooltip Undo in Projekten speichern")));
    // clicked fires only for the user, not for setChecked. Code that changes this box therefore
    // does not reach MP_UI_SetUndoSave through this slot and has to pass the value on itself.
    connect(m_pUndoSaveCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::UndoSaveChanged);
    undoFirst->addWidget(m_pUndoSaveCheckBox);
    undoFirst->addSpacing(110);
    undoFirst->addStretch(1);
    undoRows->addLayout(undoFirst);
    QHBoxLayout* undoSecond = rowOptionsWindow();
    // An empty label as wide as the label of the first row, so that the second row starts under
    // the check box.
    undoSecond->addWidget(fixedLabel(QString(), 160, undoGroup));
    undoSecond->addWidget(fixedLabel(tr("maximale Undo-Stufen"), 140, undoGroup));
    m_pUndoMaxAmount = new GUI::CComboBox(undoGroup);
    m_pUndoMaxAmount->setFixedWidth(100);
    for (const QString& item :
         {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50")})
        m_pUndoMaxAmount->addItem(item);
    // The last entry, at index 5, is a translated word and not a number. Code that turns the
    // choice into an amount has to treat this index on its own instead of converting the text.
    m_pUndoMaxAmount->addItem(tr("beliebig"));
    m_pUndoMaxAmount->setToolTip(tipOptionsWindow(tr("tooltip m_pUndoMaxAmount")));
    connect(m_pUndoMaxAmount, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    undoSecond->addWidget(m_pUndoMaxAmount);
    undoSecond->addWidget(fixedLabel(QString(), 20, undoGroup));
    undoSecond->addWidget(fixedLabel(tr("minimal freier Speicherplatz"), 147, undoGroup));
    m_pUndoSafetySpinBox = new QDoubleSpinBox(undoGroup);
    m_pUndoSafetySpinBox->setFixedSize(60, 24);
    m_pUndoSafetySpinBox->setDecimals(0);
    m_pUndoSafetySpinBox->setSingleStep(1);
    m_pUndoSafetySpinBox->setSuffix(tr(" GB"));
    m_pUndoSafetySpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pUndoSafetySpinBox->setAccelerated(true);
    m_pUndoSafetySpinBox->setToolTip(tipOptionsWindow(tr("Tooltip UndoSafetySpeicherplatz")));
    // Runs before the connect, so a change of value caused by a new range is not taken for a
    // change by the user.
    setDiskSizeRange();
    connect(m_pUndoSafetySpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    undoSecond->addWidget(m_pUndoSafetySpinBox);
    undoSecond->addStretch(1);
    undoRows->addLayout(undoSecond);

    // Preview size (kept, not shown).
    QHBoxLayout* previewRow = rowOptionsWindow();
    m_pPreviewSizeGroup = newGroup(page, tr("Groupbox Previewgröße"), previewRow);
    previewRow->addWidget(fixedLabel(tr("Previewgröße"), 160, m_pPreviewSizeGroup));
    m_pPreviewSize1to1Button = new QPushButton(tr("1:1 Pixel"), m_pPreviewSizeGroup);
    m_pPreviewSizeFastButton = new QPushButton(tr("schnell"), m_pPreviewSizeGroup);
    const QString previewTips[2] = {tr("Tooltip 1:1 Pixel"), tr("Tooltip Schnell")};
    int n = 0;
    // The counter n picks the tooltip by position, so the buttons in this list and the texts in
    // previewTips have to stay in the same order.
    for (QPushButton* b : {m_pPreviewSize1to1Button, m_pPreviewSizeFastButton}) {
        b->setCheckable(true);
        b->setFixedSize(120, 18);
        b->setToolTip(tipOptionsWindow(previewTips[n++]));
        // The two buttons are kept apart by hand in previewSizeClicked rather than by an exclusive
        // group, because both may be off at once. In that state the spin box is in charge.
        connect(b, &QPushButton::clicked, this, &HDROptionsWindow::previewSizeClicked);
        previewRow->addWidget(b);
    }
    previewRow->addSpacing(30);
    previewRow->addWidget(new QLabel(m_pPreviewSizeGroup));
    m_pPreviewSizeSpinBox = new QDoubleSpinBox(m_pPreviewSizeGroup);
    // A new spin box starts at 0, so this range lifts the value to 0.3 right away.
    m_pPreviewSizeSpinBox->setRange(0.3, 2.5);
    m_pPreviewSizeSpinBox->setSingleStep(0.1);
    m_pPreviewSizeSpinBox->setDecimals(2);
    m_pPreviewSizeSpinBox->setFixedSize(150, 24);
    m_pPreviewSizeSpinBox->setSuffix(QStringLiteral(" ") + tr("Megapixel"));
    m_pPreviewSizeSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPreviewSizeSpinBox->setAccelerated(true);
    m_pPreviewSizeSpinBox->setToolTip(tipOptionsWindow(tr("Tooltip HDR Preview Size")));
    connect(m_pPreviewSizeSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    previewRow->addWidget(m_pPreviewSizeSpinBox);
    m_pPreviewSizeGroup->hide();
}

void HDROptionsWindow::buildExportPage() {
    m_pExportPage = newPage("properties_program");
    QWidget* page = m_pExportPage;
    auto* outer = new QHBoxLayout();
    auto* column = new QVBoxLayout();
    outer->addLayout(column);
    outer->addSpacing(25);
    QGroupBox* group = newGroup(page, tr("Externe Programme"), outer);

    QHBoxLayout* formatRow = rowOptionsWindow();
    m_pExportFormatLabel = fixedLabel(tr("Exportformat:"), 164, group);
    m_pExportFormatComboBox = new GUI::CComboBox(group);
    m_pExportFormatComboBox->setFixedWidth(130);
    // The file extension is kept as item data. anythingChanged has its own list of extensions in
    // the same order for the example name, so a new format must be entered at the same position in
    // both.
    m_pExportFormatComboBox->addItem(tr("TIF 8-Bit (*.tif)"), QStringLiteral(".tif"));
    m_pExportFormatComboBox->addItem(tr("Jpeg 8-Bit (*.jpg)"), QStringLiteral(".jpg"));
    m_pExportFormatComboBox->addItem(tr("TIFF 16-Bit (*.tiff)"), QStringLiteral(".tiff"));
    // Wide enough for the longest entry ("TIFF 16-Bit (*.tiff)" was cut off).
    m_pExportFormatComboBox->setFixedWidth(std::max(130, m_pExportFormatComboBox->minimumSizeHint().width() + 16));
    // Index 2 is the 16-bit TIFF entry. It is selected before the connect, because the editor
    // fields that anythingChanged walks through are created further down.
    m_pExportFormatComboBox->setCurrentIndex(2);
    m_pExportFormatComboBox->setToolTip(tipOptionsWindow(tr("tooltip Exportformat")));
    connect(m_pExportFormatComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    m_pOriginalPathCheckBox = new QCheckBox(tr("Exportdateien im Originalpfad speichern"), group);
    m_pOriginalPathCheckBox->setToolTip(tipOptionsWindow(tr("Tooltip im Originalpfad speichern")));
    // Connected to clicked, so setChecked from code does not by itself show or hide the prefix and
    // suffix fields. Their visibility follows with the next run of anythingChanged.
    connect(m_pOriginalPathCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::anythingChanged);
    formatRow->addWidget(m_pExportFormatLabel);
    formatRow->addWidget(m_pExportFormatComboBox);
    formatRow->addStretch(1);
    formatRow->addWidget(m_pOriginalPathCheckBox);
    column->addLayout(formatRow);
    column->addSpacing(10);

    QHBoxLayout* nameRow = rowOptionsWindow();
    m_pExportPrefixLabel = fixedLabel(tr("Datei-Prefix:"), 70, group);
    m_pExportPrefixLineEdit = new GUI::QLineEditExt(group);
    m_pExportPrefixLineEdit->setFixedSize(110, 24);
    m_pExportPrefixLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pExportPrefixLineEdit->setToolTip(tipOptionsWindow(tr("Prefix eingeben")));
    // Set before textChanged is connected below. At this point the suffix field and the example
    // label do not exist yet, and anythingChanged would use both.
    m_pExportPrefixLineEdit->setText(QStringLiteral("Export"));
    m_pExportSuffixLabel = fixedLabel(tr("Datei-Suffix:"), 70, group);
    m_pExportSuffixLineEdit = new GUI::QLineEditExt(group);
    m_pExportSuffixLineEdit->setFixedSize(110, 24);
    m_pExportSuffixLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pExportSuffixLineEdit->setToolTip(tipOptionsWindow(tr("Suffix eingeben")));
    // Left empty here; anythingChanged writes the example name into it. The minimum width of 210
    // keeps the row from jumping about while short names grow.
    m_pExportExampleLabel = fixedLabel(QString(), 210, group);
    m_pExportExampleLabel->setToolTip(tipOptionsWindow(tr("Suffix Extend on FileExist")));
    connect(m_pExportPrefixLineEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pExportSuffixLineEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    nameRow->addWidget(m_pExportPrefixLabel);
    nameRow->addWidget(m_pExportPrefixLineEdit);
    nameRow->addSpacing(20);
    nameRow->addWidget(m_pExportSuffixLabel);
    nameRow->addWidget(m_pExportSuffixLineEdit);
    nameRow->addSpacing(20);
    nameRow->addWidget(m_pExportExampleLabel);
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    column->addSpacing(10);

    auto* editors = new QVBoxLayout();
    editors->setSpacing(10);
    editors->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        QHBoxLayout* r = rowOptionsWindow();
        m_pEditorCheckBox[i] = new QCheckBox(m_sEditorName[i], group);
        m_pEditorCheckBox[i]->setFixedWidth(160);
        // The boxes behave like radio buttons through selectExternalCheckboxClicked. The slot
        // hangs on clicked, so the setChecked calls it makes on the other boxes do not call it
        // again.
        connect(m_pEditorCheckBox[i], &QCheckBox::clicked, this, &HDROptionsWindow::selectExternalCheckboxClicked);
        m_pEditorLineEdit[i] = new GUI::QLineEditExt(group);
        m_pEditorLineEdit[i]->setFixedSize(400, 24);
        m_pEditorLineEdit[i]->setContextMenuPolicy(Qt::NoContextMenu);
        if (i == 0) m_pEditorLineEdit[i]->setToolTip(tipOptionsWindow(tr("EXTERNAL_EDITOR")));
        // Each edit also leads to the check in anythingChanged that empties a field pointing to
        // this program.
        connect(m_pEditorLineEdit[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        m_pEditorButton[i] = new QPushButton(QStringLiteral("..."), group);
        m_pEditorButton[i]->setFixedSize(64, 24);
        m_pEditorButton[i]->setToolTip(tipOptionsWindow(tr("Programm auswählen")));
        connect(m_pEditorButton[i], &QPushButton::clicked, this, &HDROptionsWindow::selectExternalClicked);
        r->addWidget(m_pEditorCheckBox[i]);
        r->addWidget(m_pEditorLineEdit[i]);
        r->addWidget(m_pEditorButton[i], 0, Qt::AlignRight | Qt::AlignVCenter);
        editors->addLayout(r);
    }
    column->addLayout(editors);
}

void HDROptionsWindow::buildFileFormatPage() {
    m_pFileFormatPage = newPage("properties_fileformat");
    QWidget* page = m_pFileFormatPage;

    QHBoxLayout* jpgRow = rowOptionsWindow();
    QGroupBox* jpg = newGroup(page, tr("Jpeg"), jpgRow);
    // The groups of this page and of the automatics page are all set to the same fixed width, so
    // their frames line up within a page and do not move when the tab is switched.
    jpg->setFixedWidth(689);
    m_pFFjpgQualitySlider = new HDRSlider(jpg, tr("Qualität"), tr("kleine Datei"), tr("hoch"), tr("%"), 10, 100, 1, 1,
                                          false, QStringLiteral("stop:0 #bf3f3f, stop:1 #3fbf3f"), true);
    m_pFFjpgQualitySlider->setDefaultValue(95);
    m_pFFjpgQualitySlider->setFixedWidth(250);
    m_pFFjpgQualitySlider->setToolTip(tipOptionsWindow(tr("Tooltip jpg qualität")));
    connect(m_pFFjpgQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::anythingChanged);
    m_pFFjpgOptimizeCheckBox = new QCheckBox(tr("Optimiertes Jpeg"), jpg);
    m_pFFjpgOptimizeCheckBox->setToolTip(tipOptionsWindow(tr("Tooltip Jpeg optimize")));
    m_pFFjpgProgressiveCheckBox = new QCheckBox(tr("Progressive Jpeg speichern"), jpg);
    m_pFFjpgProgressiveCheckBox->setToolTip(tipOptionsWindow(tr("Tooltip Jpeg progressive")));
    connect(m_pFFjpgOptimizeCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    connect(m_pFFjpgProgressiveCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    jpgRow->addWidget(m_pFFjpgQualitySlider);
    jpgRow->addSpacing(10);
    jpgRow->addWidget(m_pFFjpgOptimizeCheckBox);
    jpgRow->addStretch(1);
    jpgRow->addWidget(m_pFFjpgProgressiveCheckBox);
    jpgRow->addStretch(1);

    QHBoxLayout* tifRow = rowOptionsWindow();
    QGroupBox* tif = newGroup(page, tr("Tiff"), tifRow);
    tif->setFixedWidth(689);
    tifRow->addWidget(fixedLabel(tr("Kompression"), 120, tif));
    m_pFFtifCompressionComboBox = new GUI::CComboBox(tif);
    m_pFFtifCompressionComboBox->setFixedWidth(200);
    // These entries carry no item data, so the position is the only language-independent mark of
    // the choice: 0 uncompressed, 1 Packbits, 2 Deflate, 3 LZW. New entries belong at the end if
    // positions are to keep their meaning.
    m_pFFtifCompressionComboBox->addItem(tr("nicht komprimiert"));
    m_pFFtifCompressionComboBox->addItem(tr("Packbits"));
    m_pFFtifCompressionComboBox->addItem(tr("Deflate"));
    m_pFFtifCompressionComboBox->addItem(tr("LZW"));
    m_pFFtifCompressionComboBox->setToolTip(tipOptionsWindow(tr("Tooltip Fileformat Tif Compression Type")));
    connect(m_pFFtifCompressionComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    tifRow->addWidget(m_pFFtifCompressionComboBox);
    tifRow->addStretch(1);

    QHBoxLayout* pngRow = rowOptionsWindow();
    QGroupBox* png = newGroup(page, tr("Png"), pngRow);
    png->setFixedWidth(689);
    pngRow->addWidget(fixedLabel(tr("Kompression"), 120, png));
    m_pFFpngCompressionComboBox = new GUI::CComboBox(png);
    m_pFFpngCompressionComboBox->setFixedWidth(200);
    // Here too the position alone identifies the choice, rising from no compression at 0 to the
    // strongest at 3.
    m_pFFpngCompressionComboBox->addItem(tr("nicht komprimiert"));
    m_pFFpngCompressionComboBox->addItem(tr("png compress schnell"));
    m_pFFpngCompressionComboBox->addItem(tr("png compress normal"));
    m_pFFpngCompressionComboBox->addItem(tr("png compress maximal"));
    m_pFFpngCompressionComboBox->setToolTip(tipOptionsWindow(tr("Tooltip Fileformat Png Compression Type")));
    connect(m_pFFpngCompressionComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    m_pFFpngInterlaceCheckBox = new QCheckBox(tr("Interlaced"), png);
    m_pFFpngInterlaceCheckBox->setToolTip(tipOptionsWindow(tr("Tooltip png interlace")));
    connect(m_pFFpngInterlaceCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    pngRow->addWidget(m_pFFpngCompressionComboBox);
    pngRow->addStretch(1);
    pngRow->addWidget(m_pFFpngInterlaceCheckBox);
    pngRow->addStretch(1);
}

void HDROptionsWindow::buildAutomaticsPage() {
    m_pAutomaticsPage = newPage("properties_automatics");
    QWidget* page = m_pAutomaticsPage;
    // Creates a box, connects it and adds it to the layout of its group, so the group must already
    // have come from newGroup. The order of calls is the order on screen. It uses toggled, so
    // changes made in code reach anythingChanged as well, unless signals are blocked.
    auto checkBox = [this](QGroupBox* group, const QString& text, const QString& tooltip) {
        auto* box = new QCheckBox(text, group);
        box->setToolTip(tipOptionsWindow(tooltip));
        connect(box, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
        group->layout()->addWidget(box);
        return box;
    };

    QHBoxLayout* firstRow = rowOptionsWindow();
    m_pAutoFirstImageGroup = newGroup(page, tr("Primäre Anzeige"), firstRow);
    m_pAutoFirstImageGroup->setFixedWidth(689);
    firstRow->addWidget(fixedLabel(tr("Erste Bildanzeige:"), 150, m_pAutoFirstImageGroup));
    m_pAutoFirstImageComboBox = new GUI::CComboBox(m_pAutoFirstImageGroup);
    m_pAutoFirstImageComboBox->setFixedWidth(200);
    m_pAutoFirstImageComboBox->addItem(tr("HDR-Bild"));
    m_pAutoFirstImageComboBox->addItem(tr("Tonemapping/Post-Processing"));
    m_pAutoFirstImageComboBox->setToolTip(tipOptionsWindow(tr("Tooltip AutoFirstImage ComboBox")));
    connect(m_pAutoFirstImageComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    firstRow->addWidget(m_pAutoFirstImageComboBox);
    firstRow->addStretch(1);
    // The group is taken off the page as a whole, while the selection in its box can still be read
    // and set.
    m_pAutoFirstImageGroup->hide();

    QGroupBox* safe = newGroup(page, tr("Sicherheitsabfragen"), new QVBoxLayout());
    safe->setFixedWidth(689);
    m_pAutoSafeBoxCheckBox = checkBox(safe, tr("Sicherheitsabfragen immer anzeigen"),
                                      tr("Tooltip Sicherheitsabfragen CheckBox"));

    auto* undoColumn = new QVBoxLayout();
    undoColumn->setSpacing(12);
    QGroupBox* undo = newGroup(page, tr("automatische Undo-Punkte"), undoColumn);
    undo->setFixedWidth(689);
    m_pAutoUndoRAWCheckBox = checkBox(undo, tr("automatischen Undo-Punkt vor der RAW-Entwicklung"),
                                      tr("Tooltip AutoUndoRAW CheckBox"));
    m_pAutoUndoHDRpaintCheckBox = checkBox(undo, tr("automatischen Undo-Punkt vor dem HDR-Painter"),
                                           tr("Tooltip AutoUndoHDRpaint CheckBox"));
    m_pAutoUndoStencilCheckBox = checkBox(undo, tr("automatischen Undo-Punkt vor der Sensorfehlerkorrektur"),
                                          tr("Tooltip AutoUndoStencil CheckBox"));
    m_pAutoUndoSelectivePaintCheckBox = checkBox(undo, tr("automatischen Undo-Punkt vor dem selektiven Zeichnen"),
                                                 tr("Tooltip AutoUndoSelectivePaint CheckBox"));
    // Of the four undo boxes only the one for sensor fault correction stays visible. The others
    // keep their state and their connection.
    m_pAutoUndoRAWCheckBox->hide();
    m_pAutoUndoHDRpaintCheckBox->hide();
    m_pAutoUndoSelectivePaintCheckBox->hide();

    QGroupBox* prep = newGroup(page, tr("Bildvorbereitung"), new QVBoxLayout());
    prep->setFixedWidth(689);
    m_pAutoRawDevOnImportCheckBox = checkBox(prep, tr("Bildvorbereitung bei Import anzeigen"),
                                             tr("Tooltip BildvorbereitungImport CheckBox"));

    auto* saveColumn = new QVBoxLayout();
    saveColumn->setSpacing(12);
    QGroupBox* save = newGroup(page, tr("Bildspeicherung"), saveColumn);
    save->setFixedWidth(689);
    m_pAutoSaveImageCropWindowCheckBox = checkBox(save, tr("Beim Speichern CropWindow anzeigen"),
                                                  tr("Tooltip AutoSaveImageCropWindowCheckBox CheckBox"));

    auto* batchColumn = new QVBoxLayout();
    batchColumn->setSpacing(12);
    QGroupBox* batch = newGroup(page, tr("Bilddatenbrowser / Stapelverarbeitung"), batchColumn);
    batch->setFixedWidth(689);
    m_pBatchAutoLoadCheckBox =
        checkBox(batch, tr("den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten"),
                 tr("Tooltip BatchAutoLoad CheckBox"));
    m_pBatchRecsursiveCheckBox =
        checkBox(batch, tr("im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren"),
                 tr("Tooltip BatchRecursive CheckBox"));
}

// Returns a row without an owner, which the constructor adds to the main layout. It has to run
// before the store start, because anythingChanged ends by enabling the Apply button created here.
QHBoxLayout* HDROptionsWindow::buildButtons() {
    auto* buttons = rowOptionsWindow();
    m_pDefaultButton = new QPushButton(this);
    m_pDefaultButton->setIcon(GUI::ThemeIcon(QStringLiteral("SetDefault")));
    m_pDefaultButton->setFixedSize(34, 34);
    m_pDefaultButton->setToolTip(tipOptionsWindow(tr("Einstellungen auf Standardwerte zurücksetzen")));
    // Resets only the page that is in front, see defaultClicked.
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDROptionsWindow::defaultClicked);
    buttons->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    buttons->addStretch(1);
    // Each entry holds the address of the member that receives the button and the slot it calls.
    // The loop fills the members, so before it runs the three pointers must not be used.
    const struct {
        QPushButton** button;
        QString text;
        QString tooltip;
        void (HDROptionsWindow::*slot)();
    } defs[] = {
        {&m_pConfirmButton, tr("OK"), tr("Einstellungen Bestätigen"), &HDROptionsWindow::confirmClicked},
        {&m_pCancelButton, tr("Abbrechen"), tr("Einstellungen Abbrechen"), &HDROptionsWindow::cancelClicked},
        {&m_pApplyButton, tr("Übernehmen"), tr("Einstellungen Übernehmen"), &HDROptionsWindow::applyClicked},
    };
    for (const auto& d : defs) {
        auto* b = new QPushButton(d.text, this);
        b->setFixedHeight(34);
        // At least 76 wide, but wider if the text needs it. A size hint of 60 gives 76, and a long
        // translation with a hint of 110 gives 110.
        b->setMinimumWidth(std::max(76, b->sizeHint().width()));
        b->setToolTip(tipOptionsWindow(d.tooltip));
        // Qt makes push buttons in a dialog auto-default, so Enter could press one of them while
        // the user is in another control. This takes the three buttons out of that choice.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, d.slot);
        buttons->addWidget(b);
        *d.button = b;
    }
    return buttons;
}

// ---------------------------------------------------------------- help texts

QString HDROptionsWindow::helpText(int tab) const {
    // widget() returns null for an index out of range. Null matches neither page below, so an
    // unknown index gets the same text as the program page. The export page has no text of its own
    // and takes this path too.
    QWidget* page = m_pTabWidget ? m_pTabWidget->widget(tab) : nullptr;
    if (page == m_pFileFormatPage) return tr("HDROptionsWindow Fileformat");
    if (page == m_pAutomaticsPage) return tr("HDROptionsWindow Automatics");
    return tr("HDROptionsWindow Programm keenframe") + tr("HDROptionsWindow ToolTips") +
           tr("HDROptionsWindow Compression") + tr("HDROptionsWindow Undo");
}

void HDROptionsWindow::tabChanged(int index) {
    GUI::IFrameHost& host = GUI::FrameHost();
    // The text is handed to the host first, because the HTML for the panel is then fetched from
    // the host. The panel is filled only if it exists, as createInfoPanel is the last step of the
    // constructor.
    host.SetInfoText(helpText(index));
    if (hasInfoPanel()) infoBrowser()->setHtml(host.getInfoHtml());
}

void HDROptionsWindow::showEvent(QShowEvent* event) {
    m_bApplied = false;
    // Has to happen before the tab is chosen below, since tabChanged replaces the host's info text
    // with the help text. done puts the remembered text back.
    m_sRememberedInfoText = GUI::FrameHost().InfoText();
    // setCurrentIndex raises currentChanged only when the index really changes. If tab 0 is
    // already in front, tabChanged is called directly, otherwise the host would keep its old text.
    if (m_pTabWidget->currentIndex() != 0) m_pTabWidget->setCurrentIndex(0);
    else tabChanged(0);
    // Filling the controls, or resetting the tab, may have enabled the button through
    // anythingChanged. Each time the dialog appears it starts disabled and waits for a new change.
    m_pApplyButton->setEnabled(false);
    HDRInfoDialog::showEvent(event);
}

void HDROptionsWindow::done(int result) {
    // Returns the text saved by showEvent, so it counts on the dialog having been shown before.
    GUI::FrameHost().SetInfoText(m_sRememberedInfoText);
    HDRInfoDialog::done(result);
}

// ---------------------------------------------------------------- slots

QObject* HDROptionsWindow::changeSender() const { return m_pForwardedSender ? m_pForwardedSender : sender(); }

void HDROptionsWindow::anythingChanged() {
    // The sender decides which notice appears. Slots that end in a direct call of this method
    // store their own sender in m_pForwardedSender, which takes precedence over sender(). The
    // result is null when no signal led here, so the comparisons below test for null first.
    QObject* from = changeSender();
    GUI::IDialogService& dialogs = GUI::Dialogs();
    // The language box reports currentIndexChanged, so a selection made in code shows this notice
    // as well, unless signals are blocked meanwhile.
    if (from && from == m_pLanguageComboBox)
        dialogs.Notice(this, QString(), tr("Messagebox Erfordert einen Neustart des Programms."), tr("Ok"),
                       QMessageBox::Warning);
    // Warns only when the confirmations are switched off; switching them on passes silently.
    if (from && from == m_pAutoSafeBoxCheckBox && !m_pAutoSafeBoxCheckBox->isChecked())
        dialogs.Notice(this, QString(), tr("Das Abschalten der Sicherheitsabfragen ist gefährlich."), tr("Ok"),
                       QMessageBox::Warning);

    // Prefix, suffix and example are shown only while the box is checked. Hiding them does not
    // clear them, so their texts return when it is checked again, and the cleaning below covers
    // them either way.
    const bool names = m_pOriginalPathCheckBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pExportPrefixLabel, m_pExportPrefixLineEdit,
                                                      m_pExportSuffixLabel, m_pExportSuffixLineEdit,
                                                      m_pExportExampleLabel})
        w->setVisible(names);

    // File-name parts keep to letters, digits and a few safe signs.
    static const QString allowed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ #");
    // Each character that is not allowed becomes one underscore, so the length stays the same:
    // "Größe.1" turns into "Gr__e_1".
    for (GUI::QLineEditExt* edit : {m_pExportPrefixLineEdit, m_pExportSuffixLineEdit}) {
        QString text = edit->text();
        for (QChar& c : text)
            if (!allowed.contains(c)) c = QLatin1Char('_');
        // Written back only if something changed. setText raises textChanged and so enters this
        // method again; the inner run finds only allowed characters, as the underscore is one of
        // them, and the recursion ends there. Without the comparison each pass would also throw
        // the cursor to the end of the field while the user types.
        if (text != edit->text()) edit->setText(text);
    }
    // Read again from the fields, because the loop above may have replaced characters. With prefix
    // "Export", an empty suffix and format 2 the label reads "Export_", the word for file name and
    // ".tiff", in bold. The allowed characters include neither < nor &, so the typed parts cannot
    // be taken for markup.
    const QString prefix = m_pExportPrefixLineEdit->text();
    const QString suffix = m_pExportSuffixLineEdit->text();
    QString example = QStringLiteral("-> <b>");
    if (!prefix.isEmpty()) example += prefix + QLatin1Char('_');
    example += tr("Dateiname");
    if (!suffix.isEmpty()) example += QLatin1Char('_') + suffix;
    // Must follow the order in which buildExportPage adds the formats.
    static const char* const extensions[3] = {".tif", ".jpg", ".tiff"};
    // The index is -1 when nothing is selected; the range check below then leaves the extension
    // out.
    const int format = m_pExportFormatComboBox->currentIndex();
    if (format >= 0 && format < 3) example += QLatin1String(extensions[format]);
    example += QStringLiteral("</b>");
    m_pExportExampleLabel->setText(example);

    // The program itself is no editor to hand images to.
    QString self = QCoreApplication::applicationFilePath();
    // selectExternalClicked writes paths with native separators, which are backslashes on Windows.
    // Both sides are brought to forward slashes, as the comparison would otherwise miss equal
    // paths.
    self.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool cleared = false;
    for (GUI::QLineEditExt* edit : m_pEditorLineEdit) {
        QString text = edit->text();
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Looks for the program path anywhere in the field, regardless of case, so an entry with
        // quotes or arguments around it is found too. The test for an empty path is needed because
        // every string contains the empty one, and all four fields would be cleared.
        if (!self.isEmpty() && text.contains(self, Qt::CaseInsensitive)) {
            // clear() raises textChanged and runs this method again before the loop goes on. The
            // inner run sees this field empty, so it does not clear it a second time.
            edit->clear();
            cleared = true;
        }
    }
    if (cleared)
        dialogs.Notice(this, QString(), tr("Unzulässiger Export exe Pfad gefunden"), tr("Ok"), QMessageBox::Warning);

    // Reached by every change, including those made in code. There is no comparison with stored
    // values, so undoing an edit by hand leaves the button enabled.
    m_pApplyButton->setEnabled(true);
}

void HDROptionsWindow::selectPathClicked() {
    // One slot serves all five buttons. If the sender is none of them, the first path is used.
    int index = 0;
    for (int i = 0; i < 5; ++i)
        if (sender() == m_pPathButton[i]) index = i;
    const QString folder =
        GUI::Dialogs().ChooseFolder(this, tr("Pfad auswählen"), m_pPathLineEdit[index]->text());
    // An empty result means that no folder was chosen, and the old path stays.
    if (!folder.isEmpty()) m_pPathLineEdit[index]->setText(folder);
}

void HDROptionsWindow::selectExternalCheckboxClicked() {
    int index = 0;
    for (int i = 0; i < 4; ++i)
        if (sender() == m_pEditorCheckBox[i]) index = i;
    // Clicking the selected editor keeps it selected: exactly one box stays
    // checked and it is the one at the editor index.
    for (int i = 0; i < 4; ++i) m_pEditorCheckBox[i]->setChecked(i == index);
    // Kept in step with the checked box. Code that checks another box without going through this
    // slot has to set the index as well.
    m_iEditorIndex = index;
    // Names the clicked box as the cause for anythingChanged, also for runs nested inside it. It
    // must be reset to null afterwards, otherwise later changes of other controls would be put
    // down to this box.
    m_pForwardedSender = sender();
    anythingChanged();
    m_pForwardedSender = nullptr;
}

void HDROptionsWindow::selectExternalClicked() {
    // Starts at -1 to tell a call from one of the buttons from a call from elsewhere. In the
    // latter case the program is chosen for the checked editor, or for the first one if none is
    // checked.
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (sender() == m_pEditorButton[i]) index = i;
    if (index < 0) {
        index = 0;
        for (int i = 0; i < 4; ++i)
            if (m_pEditorCheckBox[i]->isChecked()) {
                index = i;
                break;
            }
    }
    // Any existing executable file is a program; the chooser shows every file.
    const QString file = GUI::Dialogs().OpenFile(this, tr("Programm auswählen"), m_pEditorLineEdit[index]->text(),
                                                 tr("Alle Dateien (*)"));
    // An empty result keeps the old entry. Otherwise setText raises textChanged, so the new path
    // goes through the check in anythingChanged at once.
    if (!file.isEmpty()) m_pEditorLineEdit[index]->setText(QDir::toNativeSeparators(file));
}

void HDROptionsWindow::CompressionLevelChanged() {
    // The level is passed on at once, before Apply is pressed; anythingChanged then enables the
    // button.
    MP_UI_SetCompressionLevel(getCompressionLevel());
    m_pForwardedSender = sender();
    anythingChanged();
    m_pForwardedSender = nullptr;
}

void HDROptionsWindow::UndoSaveChanged() {
    // Like the compression level, this takes effect with the click and not with Apply.
    MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    m_pForwardedSender = sender();
    anythingChanged();
    m_pForwardedSender = nullptr;
}

void HDROptionsWindow::previewSizeClicked() {
    // Switching one button on releases the other; setChecked raises no clicked signal, so the slot
    // is not entered again. A click on a button that is already down releases it and leaves both
    // up. The spin box is enabled only then: 1:1 pressed once disables it, pressed a second time
    // enables it again.
    if (sender() == m_pPreviewSize1to1Button) m_pPreviewSizeFastButton->setChecked(false);
    if (sender() == m_pPreviewSizeFastButton) m_pPreviewSize1to1Button->setChecked(false);
    m_pPreviewSizeSpinBox->setEnabled(!m_pPreviewSize1to1Button->isChecked() &&
                                      !m_pPreviewSizeFastButton->isChecked());
    m_pForwardedSender = sender();
    anythingChanged();
    m_pForwardedSender = nullptr;
}

void HDROptionsWindow::defaultClicked() {
    // The flags are found by comparing the page in front, so exactly one of them is true. The
    // third stays false because the calculation page is not a tab; here its defaults are set only
    // in the constructor.
    QWidget* page = m_pTabWidget->currentWidget();
    setTabDefaults(page == m_pProgramPage, page == m_pExportPage, false, page == m_pFileFormatPage,
                   page == m_pAutomaticsPage);
}

void HDROptionsWindow::confirmClicked() {
    // Applies even if the Apply button is disabled, and it comes before close() so that the values
    // are taken over while the dialog is still open.
    applyClicked();
    close();
}

void HDROptionsWindow::cancelClicked() {
    // Closing by itself does not reset the controls. The stored options are read again first, so
    // that dropped edits do not turn up at the next opening.
    readOptions();
    close();
}

void HDROptionsWindow::publishProgressSetting() {
    // Passes the index on unchanged, from 0 for never to 3 for always, which is why the order of
    // the entries in buildProgramPage is fixed.
    HDRProgressThread::SetProgressBarSetting(m_pProgressBarComboBox->currentIndex());
}
