// Construction of the post-processing dock, its mode switch, list headers,
// radar and the small slots of the dock frame.
#include "postprocessing/postprocessing_dock.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/split_preview.h"
#include "gui/collapsible.h"
#include "gui/controls.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "platform/safe_file.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/pp_list_widgets.h"

// Builds the dock's controls in a fixed order and wires them so that context menus, hidden buttons
// and visible lists end in a shared set of slots. The source lists and their filter buttons come
// first, then the stack list that connects to them, and the item groups are sorted into the source
// lists after the operator files are read. The check states of the two mode buttons decide which
// groups are visible. Slots that change a display option mark m_pPostProcessing as changed and
// request an update. The magnifier keeps its point as image fractions, which mouse positions move
// unless it is locked.
HDRPostProcessingDockWidget* g_pPostProcessingDock = nullptr;

namespace {

// Shared by the whole process and read once per dock, in the constructor. While it is empty, the
// operator file compiled into the program is used instead.
QString g_definitionFile;

// One line per construction step on standard output: a blank, the elapsed
// whole milliseconds and the step's text.
void logStep(double& stamp, const char* text) {
    // The cast cuts off the fraction, so a step of 12.9 ms is printed as 12.
    std::printf(" %d%s\n", int(MP_UI_GetElapsedMs(stamp)), text);
    // Without the flush, buffered lines could be lost if a later step crashed, and the log would
    // point at the wrong step.
    std::fflush(stdout);
    // Restarting the clock after the print makes the next line show its own step rather than the
    // total so far, and keeps the cost of printing out of it.
    stamp = MP_UI_GetTimeStamp();
}

// The leading tag makes Qt treat the tooltip as rich text, which also wraps long lines. The text
// is inserted unescaped, so markup inside a translation takes effect.
QString richTipPostprocessingDock(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// A null icon name is allowed and leaves the button blank. The parent owns the button; placing it
// in a layout is left to the caller.
QPushButton* smallButton(QWidget* parent, const char* icon) {
    auto* b = new QPushButton(parent);
    if (icon) b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    b->setFixedSize(18, 18);
    return b;
}

}  // namespace

// The order of the steps matters: widgets, then operator files, then list contents, then headers,
// styles and visibility. Each logStep call reports the time since the one before it, so a step
// that is moved should take its log line along.
HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                                         Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    // Registers the compiled-in resource by hand, which Qt needs when resources sit in a static
    // library. It has to happen before a path starting with ":/" is opened further down.
    Q_INIT_RESOURCE(pp_operators);
    m_strInfoText = QString();
    double t = MP_UI_GetTimeStamp();

    // The title bar carries the editing-mode row.
    auto* titleBar = new QWidget();
    // The width is taken once, at construction, and does not follow later resizing of the dock.
    titleBar->setFixedWidth(width() - 10);
    // InitializeEditingMode adds its button row to m_pSpareLayout, so handing that layout to the
    // title bar here is what places the buttons there.
    titleBar->setLayout(m_pSpareLayout);
    setTitleBarWidget(titleBar);
    std::fill(std::begin(m_aGeometryClipboard), std::end(m_aGeometryClipboard), 0.0f);
    // The factors start at 1 rather than 0, unlike the geometry clipboard above.
    for (auto& row : m_aStructureTypValues)
        for (float& v : row) v = 1.0f;
    m_pContentLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // With this constraint the content widget always takes the layout's size hint, so it grows and
    // shrinks by itself when groups are shown or hidden or a list gets a new fixed height.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(5);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);
    // Published before the builders run, so code they call can already reach the dock, though at
    // that point most of its member widgets do not exist yet. A second dock replaces the pointer.
    g_pPostProcessingDock = this;
    for (SOptimizerRow& r : m_aOptimizer) r.fBase = 0.5f;
    logStep(t, " ms - Clear Data");

    // Starts the working trend of each optimizer row from its proposal, which must therefore
    // already hold a value when this body runs.
    for (SOptimizerRow& r : m_aOptimizer) r.fTrend = r.fTrendProposal;
    logStep(t, " ms - SetupOptimizerTrends");

    InitializeEditingMode();
    logStep(t, " ms - InitializeEditingMode");

    InitializeExportArea();
    logStep(t, " ms - InitializeExportArea");

    InitializeRadarLabel();
    logStep(t, " ms - InitializeRadarLabel");

    logStep(t, " ms - InitializeExpertInfoArea");

    InitializeTonemappingPostprocessList();
    logStep(t, " ms - InitializeTonemappingPostprocessList");

    InitializeGreyConversion();
    logStep(t, " ms - InitializeGreyConversion");

    InitializeFilmtypes();
    logStep(t, " ms - InitializeFilmtypes");

    InitializeMultipleTonemapping();
    logStep(t, " ms - InitializeMultipleTonemapping");

    InitializeStructureDetection();
    logStep(t, " ms - InitializeStructureDetection");

    InitializeSharpenArea();
    logStep(t, " ms - InitializeSharpenArea");

    InitializeOptimizerArea();
    logStep(t, " ms - InitializeOptimizerArea");

    InitializeColorTones();
    logStep(t, " ms - InitializeColorTones");

    InitializeStencilPainter();
    logStep(t, " ms - InitializeStencilPainter");

    InitializeWebAnimArea();
    logStep(t, " ms - InitializeWebAnimArea");

    // Has to come after InitializeTonemappingPostprocessList, because it connects the two lists
    // and the ten filter buttons created there. The parent is passed on as a plain QObject, since
    // its class is not known here.
    InitializeFilterStack(parent);
    logStep(t, " ms - InitializeFilterStack");

    // The definition file is read ahead of the add-on files, and the flag tells the two kinds of
    // call apart: true here, false for add-ons.
    readOperatorFile(g_definitionFile.isEmpty() ? QStringLiteral(":/operators/PPOperators.xml") : g_definitionFile,
                     true);
    logStep(t, " ms - AddEffectsToStackedWidget");

    // Asks for 128 add-on slots by index. An empty name or an inactive add-on skips its slot
    // instead of ending the loop, so gaps between used slots do no harm.
    for (int i = 0; i < 128; ++i) {
        const QString name = kfpp::DockHost().AddonOperatorFile(i);
        if (name.isEmpty() || !kfpp::DockHost().IsAddonActive(i)) continue;
        readOperatorFile(name, false);
    }
    logStep(t, " ms - Addons AddEffectsToStackedWidget");

    // Runs after the last operator file so that entries from the definition file and from add-ons
    // are sorted together.
    AddEffectsToListWidgets();
    logStep(t, " ms - AddEffectsToListWidgets");

    logStep(t, " ms - RecalcExpertInfoArea");

    updateListHeader();
    logStep(t, " ms - updateListHeader");

    // Fits the list to its entries with a lower limit of 69 pixels. Four entries give 18 * 4 - 3 =
    // 69, the same as the limit; five give 87. The list must be filled before this line.
    m_pTonemappingList->setFixedHeight(std::max(69, 18 * m_pTonemappingList->count() - 3));

    SetDynamicStyleSheets();
    logStep(t, " ms - SetDynamicStyleSheets");

    ResetAllFilterButtons();
    logStep(t, " ms - ResetAllFilterButtons");

    // Comes late because it shows and hides widgets made by several builders and uses some of them
    // without a null test, such as m_pChoosenFilterGroupBox and m_pParameterPages.
    SetupDockWidgetByMode();
    logStep(t, " ms - SetupDockWidgetByMode");
    // Set as the very last statement, so slots triggered by the steps above, such as the click in
    // ResetAllFilterButtons, still run before it.
    m_bConstructed = true;
}

// Has an effect only on docks constructed afterwards, since the constructor reads the path once.
// An empty path selects the built-in file again.
void HDRPostProcessingDockWidget::SetDefinitionFile(const QString& path) { g_definitionFile = path; }

// Runs before Qt destroys the child widgets, so the lists still exist and listWidget() can be
// trusted to tell owned items from free ones. An item that sits in a list is deleted by that list;
// deleting it here too would free it twice.
HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget() {
    // The stack belongs to the main window and the presets dock; the
    // prototype items that no list took are the dock's own.
    for (QListWidgetItem* item : m_vOperatorItems)
        if (!item->listWidget()) delete item;
    // The filter buttons' row is a layout no widget holds (the buttons stay
    // hidden): the dock's own.
    delete m_pFilterButtonRow;
    // Deleting the row frees the layout and its layout items but not the buttons, which are
    // children of the dock and go with it.
    m_pFilterButtonRow = nullptr;
    // Cleared only while it still names this dock, so destroying an older dock does not unregister
    // a newer one.
    if (kfpipeline::PostProcessingDock() == this) kfpipeline::SetPostProcessingDock(nullptr);
    // Windows built after this one (a batch window, a second main window in
    // the tests) must not reach a dock that is gone.
    if (g_pPostProcessingDock == this) g_pPostProcessingDock = nullptr;
}

void HDRPostProcessingDockWidget::paintEvent(QPaintEvent* e) { HDRDockWidget::paintEvent(e); }
void HDRPostProcessingDockWidget::showEvent(QShowEvent* e) { HDRDockWidget::showEvent(e); }

// Rebuilds the text on each call and keeps a copy in m_strInfoText; what the caller passed in is
// overwritten.
void HDRPostProcessingDockWidget::getInfoText(QString& text) {
    m_strInfoText = tr("HDRPostProcessingDockWidget keenframe VERSION_NORMAL") + QStringLiteral("</br>");
    text = m_strInfoText;
}

// ---- builders ----

void HDRPostProcessingDockWidget::InitializeEditingMode() {
    // The row gets its owner when it is added to m_pSpareLayout, which already belongs to the
    // title bar.
    auto* row = new QHBoxLayout();
    m_pSpareLayout->addLayout(row);
    m_pFinishButton = new QPushButton(tr("Finalisieren"), this);
    m_pFinishButton->setCheckable(true);
    // Finishing is the start mode. SetupDockWidgetByMode reads these check states at the end of
    // construction, so changing them here changes which groups a new dock shows.
    m_pFinishButton->setChecked(true);
    m_pFinishButton->setFixedHeight(24);
    m_pFinishButton->setToolTip(richTipPostprocessingDock(tr("tooltip Finalisieren Button")));
    m_pExpertButton = new QPushButton(tr("Experte"), this);
    m_pExpertButton->setCheckable(true);
    m_pExpertButton->setChecked(false);
    m_pExpertButton->setFixedHeight(24);
    m_pExpertButton->setToolTip(richTipPostprocessingDock(tr("tooltip Expertenmodus Button")));
    row->addWidget(m_pFinishButton);
    row->addWidget(m_pExpertButton);
    connect(m_pFinishButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::modeButtonClicked);
    connect(m_pExpertButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::modeButtonClicked);
    // Hidden, yet still a full part of the mode logic: its check state is read whether or not it
    // can be seen.
    m_pExpertButton->hide();
}

void HDRPostProcessingDockWidget::InitializeRadarLabel() {
    m_pRadarCollapsible = new HDRCollapsible(this);
    m_pRadarCollapsible->setTitle(tr("Lupe"));
    m_pRadarCollapsible->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pRadarCollapsible);
    m_pRadarLabel = new _QRadarLabel(this);
    // Must match the size of the picture drawn in UpdateRadar, 230 by 172 pixels, or the pixmap
    // would be cropped or leave a border.
    m_pRadarLabel->setFixedSize(230, 172);
    m_pRadarCollapsible->addWidget(m_pRadarLabel);
    connect(m_pRadarLabel, &_QRadarLabel::clicked, this, &HDRPostProcessingDockWidget::RadarLabelClicked);
    m_pRadarCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    // The calls from here on need the collapsible and the label, so they stay behind their
    // creation. The empty key text leaves the shortcut marker blank until a real one is supplied.
    SetRadarToolTip(QString());
    ResetRadar();
    ResetRadarImage();
}

// Creates both source lists and the ten filter buttons but connects just the buttons' own clicks;
// the lists are wired later in InitializeFilterStack. Both collapsibles start hidden.
void HDRPostProcessingDockWidget::InitializeTonemappingPostprocessList() {
    m_pTonemappingCollapsible = new HDRCollapsible(this);
    m_pTonemappingCollapsible->setTitle(tr("Tonemapping"));
    m_pTonemappingCollapsible->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pTonemappingCollapsible);
    m_pTonemappingCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    m_pTonemappingCollapsible->setToolTip(richTipPostprocessingDock(tr("tooltip Tonemapping groupBox")));
    m_pTonemappingList = new HDRTonemappingListWidget(this);
    m_pTonemappingCollapsible->addWidget(m_pTonemappingList);
    m_pTonemappingList->setFixedWidth(230);
    m_pTonemappingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTonemappingList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTonemappingCollapsible->hide();

    m_pFilterCollapsible = new HDRCollapsible(this);
    m_pFilterCollapsible->setTitle(tr("Post-Processing Filter"));
    m_pFilterCollapsible->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pFilterCollapsible);
    m_pFilterCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    m_pFilterCollapsible->setToolTip(richTipPostprocessingDock(tr("tooltip Post-Processing Filter groupBox")));

    // This layout is not attached to a widget, so it neither shows nor positions the buttons, and
    // the destructor has to delete it.
    m_pFilterButtonRow = new QHBoxLayout();
    m_pFilterButtonRow->setSpacing(0);
    m_pFilterButtonRow->setContentsMargins(0, 0, 0, 0);

    // Takes the member by reference so that one call both creates the button and stores it. The
    // returned pointer lets the call be nested in colourButton or followed directly by setIcon.
    auto makeFilterButton = [this](QPushButton*& member) {
        member = new QPushButton(this);
        m_pFilterButtonRow->addWidget(member);
        member->setFixedSize(18, 18);
        connect(member, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filterButtonClicked);
        return member;
    };
    // Paints the button in the colour of its operator type and makes it checkable. The "all" and
    // "none" buttons do not pass through here and stay plain push buttons.
    auto colourButton = [this](QPushButton* b, int type, const QString& tipText) {
        const QColor c = TypeColor(type);
        b->setStyleSheet(QString::asprintf("QPushButton { background: rgba(%i,%i,%i,%i); }", c.red(), c.green(),
                                           c.blue(), c.alpha()));
        b->setCheckable(true);
        b->setChecked(false);
        b->setToolTip(richTipPostprocessingDock(tipText));
    };
    makeFilterButton(m_pFilterAllButton)->setIcon(GUI::ThemeIcon(QStringLiteral("FilterListAllActive")));
    m_pFilterAllButton->setToolTip(richTipPostprocessingDock(tr("alle aktivieren")));
    colourButton(makeFilterButton(m_pFilterMaskButton), eMASK, tr("Masken Filter"));
    colourButton(makeFilterButton(m_pFilterEnhanceButton), eENHANCE, tr("Kantenfilter"));
    colourButton(makeFilterButton(m_pFilterGeometryButton), eGEOMETRY, tr("Geometriefilter"));
    colourButton(makeFilterButton(m_pFilterExposureButton), eEXPOSURE, tr("Belichtungsfilter"));
    colourButton(makeFilterButton(m_pFilterColorizeButton), eCOLOR_OP, tr("Farbfilter"));
    colourButton(makeFilterButton(m_pFilterSmoothButton), eSMOOTH, tr("Glättungsfilter"));
    colourButton(makeFilterButton(m_pFilterArtisticButton), eARTWORK, tr("künstlerische Filter"));
    colourButton(makeFilterButton(m_pFilterPanoramaButton), 8, tr("künstlerische Filter"));
    makeFilterButton(m_pFilterNoneButton)->setIcon(GUI::ThemeIcon(QStringLiteral("FilterListAllInActive")));
    m_pFilterNoneButton->setToolTip(richTipPostprocessingDock(tr("alle deaktivieren")));

    m_pPostProcessList = new HDRPostProcessListWidget(this);
    m_pFilterCollapsible->addWidget(m_pPostProcessList);
    m_pPostProcessList->setFixedSize(230, 207);
    m_pPostProcessList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPostProcessList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pFilterCollapsible->hide();
}

void HDRPostProcessingDockWidget::InitializeWebAnimArea() {
    m_pWebAnimGroupBox = new QGroupBox(tr("Web-Animationen"), this);
    m_pWebAnimGroupBox->setMaximumWidth(260);
    m_pWebAnimGroupBox->setToolTip(richTipPostprocessingDock(tr("tooltip Web-Animationen")));
    m_pContentLayout->addWidget(m_pWebAnimGroupBox);
    auto* layout = new QVBoxLayout(m_pWebAnimGroupBox);
    // The edit field is handed back through the reference, so the save slots can read it later
    // from the member. The fixed label width lines up the two fields.
    auto addRow = [&](const QString& label, QLineEdit*& edit, const QString& tipText) {
        auto* row = new QHBoxLayout();
        auto* l = new QLabel(label, m_pWebAnimGroupBox);
        l->setFixedWidth(50);
        row->addWidget(l);
        edit = new GUI::QLineEditExt(m_pWebAnimGroupBox);
        edit->setFixedHeight(22);
        edit->setToolTip(richTipPostprocessingDock(tipText));
        row->addWidget(edit);
        layout->addLayout(row);
    };
    addRow(tr("Titel:"), m_pWebAnimTitleEdit, tr("Tooltip WebAnim Title"));
    addRow(tr("Autor:"), m_pWebAnimAuthorEdit, tr("Tooltip WebAnim Autor"));
    auto* separator = new QWidget(m_pWebAnimGroupBox);
    separator->setFixedHeight(1);
    // The theme tag is resolved once, when the box is built, so the separator keeps the colour
    // valid at that moment.
    separator->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+1;")));
    layout->addWidget(separator);
    m_pWebAnimJpgQualitySlider =
        new HDRSlider(m_pWebAnimGroupBox, tr("Jpg-Qualität"), tr("gering"), tr("hoch"), QStringLiteral("%"), 10, 100,
                      10, 1, false,
                      QStringLiteral("stop:0 #af3f3f, stop:0.25 #af3f3f, stop:0.35 #afaf3f, stop:0.65 #afaf3f, "
                                     "stop:0.75 #3faf3f, stop:1 #3faf3f"),
                      false);
    m_pWebAnimJpgQualitySlider->setToolTip(richTipPostprocessingDock(tr("tooltip Jpg-Qualität")));
    // Slider values are fractions of the 10 to 100 range: 0.778 * 90 + 10 is about 80, so 80
    // percent is both the start value and the reset value.
    m_pWebAnimJpgQualitySlider->setValueFSilent(0.778f);
    m_pWebAnimJpgQualitySlider->setDefaultValueF(0.778f);
    layout->addWidget(m_pWebAnimJpgQualitySlider);
    m_pWebAnimSaveButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("AnimWeb")), tr("Web-Animation speichern"),
                                           m_pWebAnimGroupBox);
    m_pWebAnimSaveButton->setFixedHeight(40);
    m_pWebAnimSaveButton->setToolTip(richTipPostprocessingDock(tr("tooltip Web-Animation speichern")));
    connect(m_pWebAnimSaveButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::webAnimSaveButtonClicked);
    layout->addWidget(m_pWebAnimSaveButton);
    m_pWebAnimGroupBox->hide();
}

// Connects the source lists, their filter buttons and the stack list, and creates the stack's own
// controls and the parameter pages. A null mainWindow is allowed and just leaves out the
// highlighting.
void HDRPostProcessingDockWidget::InitializeFilterStack(QObject* mainWindow) {
    // Looks the slot up by name first, because a text-based connect to a receiver without it would
    // fail at run time with a warning for each attempt.
    const bool canHighlight =
        mainWindow && mainWindow->metaObject()->indexOfSlot("highlightPostProcessingDockWidget()") >= 0;
    // Uses the text form of connect because the receiver's type is only a QObject here. The signal
    // must therefore be passed through SIGNAL().
    auto highlight = [&](QObject* sender, const char* signal) {
        if (canHighlight) connect(sender, signal, mainWindow, SLOT(highlightPostProcessingDockWidget()));
    };

    m_pChoosenFilterGroupBox = new QGroupBox(tr("gewählte Filter"), this);
    m_pChoosenFilterGroupBox->setMaximumWidth(260);
    m_pChoosenFilterGroupBox->setToolTip(richTipPostprocessingDock(tr("tooltip gewählte Filter groupBox")));
    m_pContentLayout->addWidget(m_pChoosenFilterGroupBox);
    auto* groupLayout = new QVBoxLayout(m_pChoosenFilterGroupBox);
    groupLayout->setContentsMargins(11, 5, 11, 11);
    groupLayout->setSpacing(3);

    auto* buttons = new QHBoxLayout();
    m_pStackAllActiveButton = smallButton(this, "StacklistAllActive");
    m_pStackAllActiveButton->setToolTip(richTipPostprocessingDock(tr("alle gewählten Filter aktivieren")));
    m_pStackUpToThisButton = smallButton(this, "StacklistUptothis");
    m_pStackUpToThisButton->setToolTip(richTipPostprocessingDock(tr("alle bis zum selektierten Filter einschalten")));
    m_pStackOnlyThisButton = smallButton(this, "StacklistOnlythis");
    m_pStackOnlyThisButton->setToolTip(richTipPostprocessingDock(tr("nur selektierten Filter einschalten")));
    m_pStackAllInActiveButton = smallButton(this, "StacklistAllInActive");
    m_pStackAllInActiveButton->setToolTip(richTipPostprocessingDock(tr("alle gewählten Filter deaktivieren")));
    for (QPushButton* b : {m_pStackAllActiveButton, m_pStackUpToThisButton, m_pStackOnlyThisButton,
                           m_pStackAllInActiveButton}) {
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::choosenFilterButtonClicked);
        highlight(b, SIGNAL(clicked()));
    }
    groupLayout->addLayout(buttons);

    m_pFilterStackList = new _QListWidget(this);
    groupLayout->addWidget(m_pFilterStackList);
    // Upper bound for the height calculation in updateListHeader, not for the number of filters: a
    // longer stack scrolls.
    m_pStackListMaxRows = 200;
    // The height for 200 rows by the formula in updateListHeader, 2 + 17.9 * 200 = 3582. The
    // constructor calls that method later, which replaces it with a height that fits the actual
    // rows.
    m_pFilterStackList->setFixedHeight(3582);
    m_pFilterStackList->setFixedWidth(230);
    m_pFilterStackList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pFilterStackList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // Rows move only inside the list; nothing is dropped in from outside.
    m_pFilterStackList->setDragDropMode(QAbstractItemView::InternalMove);
    m_pFilterStackList->setDefaultDropAction(Qt::MoveAction);
    // Several rows may be selected for the only-this and up-to-this actions.
    m_pFilterStackList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    using D = HDRPostProcessingDockWidget;
    // Double click and context menu share one slot, so an operator is added the same way by either
    // route, for both source lists.
    connect(m_pTonemappingList, &QListWidget::itemDoubleClicked, this, &D::addNewOperator);
    connect(m_pTonemappingList, &HDRTonemappingListWidget::contextItemAdd, this, &D::addNewOperator);
    connect(m_pFilterCollapsible, &HDRCollapsible::collapse, this, &D::removeFilterButtonMargins);
    connect(m_pPostProcessList, &QListWidget::itemDoubleClicked, this, &D::addNewOperator);
    connect(m_pPostProcessList, &HDRTonemappingListWidget::contextItemAdd, this, &D::addNewOperator);
    // Pairs a context menu signal of the filter list with the button that carries out the command,
    // so that a single loop can connect and hide them.
    struct SFilterLink {
        void (HDRPostProcessListWidget::*signal)();
        QPushButton* button;
    };
    const SFilterLink links[] = {
        {&HDRPostProcessListWidget::contextFilterAll, m_pFilterAllButton},
        {&HDRPostProcessListWidget::contextFilterEnhance, m_pFilterEnhanceButton},
        {&HDRPostProcessListWidget::contextFilterGeometry, m_pFilterGeometryButton},
        {&HDRPostProcessListWidget::contextFilterExposure, m_pFilterExposureButton},
        {&HDRPostProcessListWidget::contextFilterColorize, m_pFilterColorizeButton},
        {&HDRPostProcessListWidget::contextFilterSmooth, m_pFilterSmoothButton},
        {&HDRPostProcessListWidget::contextFilterArtistic, m_pFilterArtisticButton},
        {&HDRPostProcessListWidget::contextFilterMask, m_pFilterMaskButton},
        {&HDRPostProcessListWidget::contextFilterPanorama, m_pFilterPanoramaButton},
        {&HDRPostProcessListWidget::contextFilterNone, m_pFilterNoneButton},
    };
    for (const SFilterLink& l : links) {
        // click() works on a hidden button as long as it is enabled, and it toggles a checkable
        // one. The buttons thus keep the filter state and feed filterButtonClicked although they
        // are never seen; deleting them as unused would break the menu.
        connect(m_pPostProcessList, l.signal, l.button, &QPushButton::click);
        l.button->hide();
    }
    for (QPushButton* b : {m_pFilterAllButton, m_pFilterMaskButton, m_pFilterEnhanceButton, m_pFilterGeometryButton,
                           m_pFilterExposureButton, m_pFilterColorizeButton, m_pFilterSmoothButton,
                           m_pFilterArtisticButton, m_pFilterPanoramaButton, m_pFilterNoneButton})
        highlight(b, SIGNAL(clicked()));

    _QListWidget* s = m_pFilterStackList;
    // Direct connections run the slot inside the emitting call, before the list carries on. Slots
    // that remove rows therefore change the list while its signal is still being delivered.
    connect(s, &_QListWidget::itemContextRemoveAllClicked, this, &D::removeAllOperators, Qt::DirectConnection);
    connect(s, &QListWidget::itemDoubleClicked, this, &D::removeOperator, Qt::DirectConnection);
    connect(s, &_QListWidget::itemContextRemoveClicked, this, &D::removeOperator, Qt::DirectConnection);
    connect(s, &_QListWidget::itemContextCopyClicked, this, &D::copyOperator, Qt::DirectConnection);
    connect(s, &_QListWidget::itemContextResetClicked, this, &D::resetOperator, Qt::DirectConnection);
    connect(s, &QListWidget::itemChanged, this, &D::operatorItemChanged, Qt::DirectConnection);
    connect(s, &QListWidget::currentRowChanged, this, &D::selectOperator, Qt::DirectConnection);
    connect(s, &_QListWidget::orderChanged, this, &D::operatorOrderChanged, Qt::DirectConnection);
    // The stack's menu commands use the same route through hidden buttons, and
    // choosenFilterButtonClicked handles the result.
    connect(s, &_QListWidget::contextFilterAllActivate, m_pStackAllActiveButton, &QPushButton::click);
    m_pStackAllActiveButton->hide();
    connect(s, &_QListWidget::contextFilterAllToggle, m_pStackUpToThisButton, &QPushButton::click);
    m_pStackUpToThisButton->hide();
    connect(s, &_QListWidget::contextFilterAllSingle, m_pStackOnlyThisButton, &QPushButton::click);
    m_pStackOnlyThisButton->hide();
    connect(s, &_QListWidget::contextFilterAllDeactivate, m_pStackAllInActiveButton, &QPushButton::click);
    m_pStackAllInActiveButton->hide();

    for (QListWidget* list : std::initializer_list<QListWidget*>{m_pTonemappingList, m_pPostProcessList, s}) {
        highlight(list, SIGNAL(itemClicked(QListWidgetItem*)));
        connect(list, &QListWidget::itemEntered, this, &D::listItemEntered);
        // Without mouse tracking, itemEntered would be sent only while a mouse button is held, and
        // listItemEntered would miss plain hovering.
        list->setMouseTracking(true);
    }

    auto* extra = new QHBoxLayout();
    m_pPanoramaModeCheckBox = new QCheckBox(tr("360-Grad-Panoramamodus"), this);
    m_pPanoramaModeCheckBox->setToolTip(richTipPostprocessingDock(tr("tooltip 360 Grad Panorama mode")));
    extra->addWidget(m_pPanoramaModeCheckBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_pRadiusDisplayButton = smallButton(this, "RadiusDisplay");
    m_pRadiusDisplayButton->setCheckable(true);
    m_pRadiusDisplayButton->setChecked(false);
    m_pRadiusDisplayButton->setToolTip(richTipPostprocessingDock(tr("Tooltip Radiusanzeige ein/aus")));
    extra->addWidget(m_pRadiusDisplayButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    groupLayout->addLayout(extra);
    connect(m_pPanoramaModeCheckBox, &QCheckBox::clicked, this, &D::panoramaModeClicked);
    connect(m_pRadiusDisplayButton, &QPushButton::clicked, this, &D::radiusDisplayClicked);
    // Both options start hidden but stay connected, so showing them is enough to put them to use.
    m_pPanoramaModeCheckBox->hide();
    m_pRadiusDisplayButton->hide();

    m_pParameterPages = new QStackedWidget(this);
    m_pContentLayout->addWidget(m_pParameterPages);
}

void HDRPostProcessingDockWidget::AddEffectsToListWidgets() {
    // The outer order comes from m_lTypeNames and the inner order from the item text, so filters
    // stay grouped by type instead of forming one alphabetical list. Items of a type not named
    // there are not added to either list.
    for (const QString& type : m_lTypeNames) {
        // A copy, so sorting does not disturb the order kept in the map. An unknown type yields an
        // empty list and adds nothing.
        QList<QListWidgetItem*> items = m_mItemsByType.value(type);
        // The stable sort leaves entries whose names differ only in case in their stored order:
        // "glow", "Blur", "blur" becomes "Blur", "blur", "glow".
        std::stable_sort(items.begin(), items.end(), [](QListWidgetItem* a, QListWidgetItem* b) {
            return Helper::CaseInsensitiveLessThan(a->text(), b->text());
        });
        QListWidget* list = type == QLatin1String("tonemapping") ? static_cast<QListWidget*>(m_pTonemappingList)
                                                                 : static_cast<QListWidget*>(m_pPostProcessList);
        // From here on the list owns the item, which is why the destructor skips items that report
        // a list.
        for (QListWidgetItem* item : items) list->addItem(item);
    }
}

// ---- mode, headers, styles ----

void HDRPostProcessingDockWidget::SetupDockWidgetByMode() {
    // These groups are hidden in both modes. Each pointer is tested, so a group that was not built
    // is simply passed over.
    auto hideAlways = [this]() {
        for (QWidget* w : {static_cast<QWidget*>(m_pTonemappingCollapsible), static_cast<QWidget*>(m_pFilterCollapsible),
                           static_cast<QWidget*>(m_pGreyGroupBox), static_cast<QWidget*>(m_pLightEffectGroupBox),
                           static_cast<QWidget*>(m_pOptimizeGroupBox), static_cast<QWidget*>(m_pFilmTypGroupBox),
                           static_cast<QWidget*>(m_pStructureGroupBox), static_cast<QWidget*>(m_pWebAnimGroupBox)})
            if (w) w->hide();
    };
    // The two tests are independent. If both buttons were checked, the finishing branch would win
    // because it runs second; with neither checked, visibility stays as it was.
    if (m_pExpertButton->isChecked()) {
        hideAlways();
        if (m_pStencilGroupBox) m_pStencilGroupBox->hide();
        m_pChoosenFilterGroupBox->show();
        // The parameter area appears only when the stack has at least one row, so an empty stack
        // leaves no blank page.
        m_pParameterPages->setVisible(m_pFilterStackList->count() > 0);
    }
    if (m_pFinishButton->isChecked()) {
        hideAlways();
        if (m_pStencilGroupBox) m_pStencilGroupBox->show();
        m_pChoosenFilterGroupBox->hide();
        m_pParameterPages->hide();
    }
}

void HDRPostProcessingDockWidget::updateListHeader() {
    // arg() applies to the literal alone, not to the joined string, so a percent sign in the
    // translated title cannot be taken for a marker.
    m_pTonemappingCollapsible->setTitle(tr("Tonemapping") + QStringLiteral(" (%1)").arg(m_pTonemappingList->count()));
    // Counts rows that are not hidden, giving a title such as "(12/40)" when 12 of 40 filters are
    // shown.
    int shown = 0;
    for (int i = 0; i < m_pPostProcessList->count(); ++i)
        if (!m_pPostProcessList->item(i)->isHidden()) ++shown;
    m_pFilterCollapsible->setTitle(tr("Post-Processing Filter") +
                                   QStringLiteral(" (%1/%2)").arg(shown).arg(m_pPostProcessList->count()));
    int checked = 0;
    const int rows = m_pFilterStackList->count();
    for (int i = 0; i < rows; ++i)
        if (m_pFilterStackList->item(i)->checkState() == Qt::Checked) ++checked;
    m_pChoosenFilterGroupBox->setTitle(tr("gewählte Filter") + QStringLiteral(" (%1/%2)").arg(checked).arg(rows));
    // One row more than the stack holds, kept between 1 and the row limit. An empty stack gives n
    // = 1 and a height of 2 + 17 = 19; three rows give n = 4 and 2 + 71 = 73.
    const int n = std::max(std::min(rows + 1, m_pStackListMaxRows), 1);
    m_pFilterStackList->setFixedHeight(2 + int(17.9f * float(n)));
}

void HDRPostProcessingDockWidget::SetAutoButtonStyleSheets() {
    // A template whose STYLE_ tags are replaced by theme values before use. Rule order counts: of
    // equally specific rules the later one wins, so :pressed must stay behind :hover to show while
    // the mouse is over an unchecked button.
    static const char* kStyle =
        "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #6f8f6f, stop: 1 "
        "#5f7f5f); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #1f1f1f, stop: 1 #3f3f3f); "
        "border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }QPushButton:disabled { background-color: "
        "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+4, stop: 1 #STYLE_BACKGROUND+5); "
        "border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 "
        "#STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR-4; }QPushButton:hover { "
        "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 "
        "#STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1; color: "
        "#STYLE_TEXTCOLOR+1; }QPushButton:hover:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
        "1, stop: 0 #STYLE_MAINCOLOR+1, stop: 1 #STYLE_MAINCOLOR+3); border: 1px solid #STYLE_MAINCOLOR+3; "
        "border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; }QPushButton:checked { background-color: "
        "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: "
        "1px solid #STYLE_MAINCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; "
        "}QPushButton:pressed { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
        "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-1); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, "
        "y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1;  "
        "color: #STYLE_TEXTCOLOR+1; }";
    // Buttons that were not created are skipped, so the method can be called whichever of the
    // three exist.
    for (QPushButton* b : {m_pSharpenCat1AutoButton, m_pSharpenCat2AutoButton, m_pSharpenCat3AutoButton})
        if (b) b->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(QLatin1String(kStyle)));
}

// Goes through a real click rather than setting state directly, so the same slots run as for the
// menu command. A disabled button would ignore it.
void HDRPostProcessingDockWidget::ResetAllFilterButtons() { m_pFilterAllButton->click(); }

// Answers the collapse signal of the filter group and puts back the zero spacing and margins set
// when the row was built.
void HDRPostProcessingDockWidget::removeFilterButtonMargins() {
    m_pFilterButtonRow->setSpacing(0);
    m_pFilterButtonRow->setContentsMargins(0, 0, 0, 0);
}

void HDRPostProcessingDockWidget::panoramaModeClicked() {
    // The global mode is set first so that the recalculation on the next line already works with
    // it. That recalculation also happens when there is no current post-processing; only the flags
    // and the update depend on one.
    MP_UI_SetPanoramaMode(m_pPanoramaModeCheckBox->isChecked() ? 1 : 0);
    kfpp::DockHost().RecalculateSeries();
    if (m_pPostProcessing) {
        m_pPostProcessing->bChanged = true;
        m_pPostProcessing->bPanelChanged = true;
        requestUpdate();
    }
}

// Like the panorama slot but without recalculating the series: the option is stored, then the
// current post-processing is marked and redrawn.
void HDRPostProcessingDockWidget::radiusDisplayClicked() {
    MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);
    if (m_pPostProcessing) {
        m_pPostProcessing->bChanged = true;
        m_pPostProcessing->bPanelChanged = true;
        requestUpdate();
    }
}

void HDRPostProcessingDockWidget::stencilActiveButtonClicked() {
    // The button is optional, and without it there is no state to pass on.
    if (!m_pStencilActiveButton) return;
    MP_UI_SetStencilActive(m_pStencilActiveButton->isChecked() ? 1 : 0);
    if (m_pPostProcessing) {
        m_pPostProcessing->bChanged = true;
        m_pPostProcessing->bPanelChanged = true;
        requestUpdate();
    }
}

namespace {
int webAnimQuality(const HDRSlider* slider) {
    // Turns the slider fraction into a percentage: 0 gives 10, 0.5 gives 55 and 1 gives 100. The
    // clamp guards against fractions outside 0 to 1, and the cast below drops decimals.
    const float q = std::min(std::max(slider->getValueF() * 90.0f + 10.0f, 1.0f), 100.0f);
    return int(q);
}
}  // namespace

// Shares the quality slider and both text fields with the video slot, so the two exports always
// use the same settings. Empty fields are passed on as they are.
void HDRPostProcessingDockWidget::webAnimSaveButtonClicked() {
    kfpp::DockHost().SaveWebAnimation(webAnimQuality(m_pWebAnimJpgQualitySlider), m_pWebAnimTitleEdit->text(),
                                      m_pWebAnimAuthorEdit->text());
}

void HDRPostProcessingDockWidget::webAnimVideoSaveButtonClicked() {
    kfpp::DockHost().SaveVideo(webAnimQuality(m_pWebAnimJpgQualitySlider), m_pWebAnimTitleEdit->text(),
                               m_pWebAnimAuthorEdit->text());
}

// Names are compared whole and with case, so "Photoshop Elements" does not also show the Photoshop
// button. An unknown or empty application hides all three host buttons, while cancel depends on
// the plug-in type alone.
void HDRPostProcessingDockWidget::SetImportApplication(const QString& application, const QString& pluginType) {
    // The hand-off buttons: the host application's own, and cancel for a
    // filter plug-in.
    if (m_pExportLRButton) m_pExportLRButton->setVisible(application == QLatin1String("Lightroom"));
    if (m_pExportPSButton) m_pExportPSButton->setVisible(application == QLatin1String("Photoshop"));
    if (m_pExportPSEButton) m_pExportPSEButton->setVisible(application == QLatin1String("Photoshop Elements"));
    if (m_pExportCancelButton) m_pExportCancelButton->setVisible(pluginType == QLatin1String("FILTER"));
}

// ---- radar ----

void HDRPostProcessingDockWidget::ResetRadar() {
    // Returns to the first display mode, the image centre (0.5, 0.5) and the unlocked state. It
    // does not redraw; that takes a call to UpdateRadar.
    m_iRadarMode = 0;
    m_fRadarActualX = m_fRadarActualY = 0.5f;
    m_bRadarLocked = false;
    m_fRadarLastX = m_fRadarLastY = 0.5f;
}

// Moves the magnified point if allowed, then redraws. Callers that just want a redraw pass -1 for
// both coordinates, which fails the range test and keeps the current point.
void HDRPostProcessingDockWidget::UpdateRadar(float x, float y) {
    if (!m_bRadarLocked && x >= 0.0f && y > 0.0f) {
        // Scales the position by the reduction factor and clamps it to the image: with a factor of
        // 2, 0.3 becomes 0.6, while 0.7 becomes 1.4 and is held at 1.
        const float r = float(MP_UI_GetImageReductionFactor());
        m_fRadarActualX = std::min(std::max(r * x, 0.0f), 1.0f);
        m_fRadarActualY = std::min(std::max(r * y, 0.0f), 1.0f);
    }
    // Stored even while locked, so that unlocking can jump to where the mouse was last reported. A
    // redraw with -1 overwrites it too.
    m_fRadarLastX = x;
    m_fRadarLastY = y;
    int w = 0, h = 0, rw = 0, rh = 0;
    const unsigned short* merged = kfpp::DockHost().GetHDRImage(w, h);
    const unsigned short* result = kfpp::DockHost().GetResultImage(rw, rh);
    // Leaving early keeps the previous picture on the label, but the point and last position above
    // are already updated and take effect at the next successful draw.
    if (!merged || !result || w <= 0 || h <= 0) return;
    // The split view reads both images with one size; after a crop the
    // result is smaller until the series is recomputed, so nothing is drawn.
    if (rw != w || rh != h) return;
    // A new QImage has undefined contents, so the picture relies on the renderer to fill it. At 4
    // bytes per pixel a row takes 920 bytes without padding, which is why the buffer can be passed
    // as a plain array of 230 values per row.
    QImage picture(230, 172, QImage::Format_ARGB32);
    MP_UI_RenderSplitPreview(reinterpret_cast<uint32_t*>(picture.bits()), 230, 172, 230, m_fRadarActualX,
                             m_fRadarActualY, w, h, merged, result, m_iRadarMode, m_bRadarLocked ? 1 : 0);
    m_pRadarLabel->setPixmap(QPixmap::fromImage(picture));
}

// Redraws with the current point; the negative pair means no new mouse position.
void HDRPostProcessingDockWidget::radarTypIndexChanged() { UpdateRadar(-1.0f, -1.0f); }

void HDRPostProcessingDockWidget::RadarLabelClicked() {
    // Switches between modes 0 and 1. This also works while locked, because the lock holds the
    // point and not the display mode.
    m_iRadarMode = m_iRadarMode == 0 ? 1 : 0;
    UpdateRadar(-1.0f, -1.0f);
}

void HDRPostProcessingDockWidget::OnRadarLock() {
    // Ignored unless the dock is visible and the mouse is over the preview, so the lock cannot
    // change unseen.
    if (!isVisible() || !kfpp::DockHost().PreviewMouseInside()) return;
    m_bRadarLocked = !m_bRadarLocked;
    // When locking, the point stays and the picture is redrawn in its locked form. When unlocking,
    // the point moves at once to the last reported position, unless that was the -1 pair of a
    // plain redraw.
    UpdateRadar(m_fRadarLastX, m_fRadarLastY);
}

void HDRPostProcessingDockWidget::SetRadarToolTip(const QString& keyText) {
    QString text = tr("tooltip Radar groupBox");
    // The marker is checked first because arg() on a text without one prints a warning, and a
    // translation may have left it out.
    if (text.contains(QLatin1String("%1"))) text = text.arg(keyText, 0, QLatin1Char(' '));
    m_pRadarCollapsible->setToolTip(richTipPostprocessingDock(text));
}

void HDRPostProcessingDockWidget::SaveRadarState() {
    // The parts are joined without a separator, so m_strUserFolder must end with one.
    const QString path = m_strUserFolder + QStringLiteral("collapsibles.ini");
    const bool expanded = m_pRadarCollapsible->isExpanded();
    // The callback changes a single key and captures the state by value, read before the file is
    // touched. A failed write is logged and otherwise ignored, so the old state returns at the
    // next load.
    const kf::platform::FileWrite r = kf::platform::updateUserIni(
        path, [expanded](QSettings& ini) { ini.setValue(QStringLiteral("PostProcessingDock/Radar"), expanded); });
    if (r != kf::platform::FileWrite::Ok) GUI::Log(kf::platform::describe(r, path));
}

void HDRPostProcessingDockWidget::LoadRadarState() {
    const kf::platform::CUserSettingsFile file(m_strUserFolder + QStringLiteral("collapsibles.ini"));
    // A reference into the object above, which must stay alive as long as the settings are read.
    const QSettings& ini = file.settings();
    // Must stay identical to the key written in SaveRadarState, or the saved state would not be
    // found.
    const QString key = QStringLiteral("PostProcessingDock/Radar");
    // Without a stored value the collapsible keeps its present state instead of being forced shut
    // by a default of false.
    if (ini.contains(key)) m_pRadarCollapsible->setExpanded(ini.value(key).toBool());
}
