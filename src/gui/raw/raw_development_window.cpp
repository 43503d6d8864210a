/*
 * Builds the dialog for the RAW development options and keeps a copy of its state that loaders on
 * other threads can read. The build steps create all widgets, many of them hidden but still
 * holding values; then come the defaults, the stored settings and the connections that renew the
 * copy on each change. refreshImportSettings() gathers the widgets into m_ImportSettings under a
 * mutex, and the provider at the end hands that copy out through the global window pointer.
 * De-ghosting options travel both ways between this dialog and the operator dock. Showing the
 * dialog swaps the host's info text, and done() puts it back and saves the settings.
 */
#include "gui/raw/raw_development_window.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/docks/operator_dock.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "gui/raw/white_balance_selector.h"

// The window the settings provider asks. It does not own the window and is null while none exists.
HDRRAWDevelopmentWindow* g_pRAWDevelopmentWindow = nullptr;

namespace {

constexpr int kGroupWidth = 300;

// The key is translated at run time, so callers have to mark the literal with QT_TR_NOOP for the
// translation tools to find it. The HTML tags make Qt treat the tooltip as rich text, which wraps
// long lines.
QString tipRawDevelopmentWindow(const char* key) {
    return QStringLiteral("<H4><p>") + HDRRAWDevelopmentWindow::tr(key) + QStringLiteral("</p></H4><p></p>");
}

// A group made with checkable false has no tick: isChecked() returns false for it and setChecked()
// does nothing.
QGroupBox* groupRawDevelopmentWindow(QWidget* parent, const char* title, const char* tooltipKey, bool checkable) {
    auto* box = new QGroupBox(HDRRAWDevelopmentWindow::tr(title), parent);
    box->setToolTip(tipRawDevelopmentWindow(tooltipKey));
    box->setCheckable(checkable);
    box->setFixedWidth(kGroupWidth);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* text, const char* tooltipKey) {
    auto* box = new QCheckBox(HDRRAWDevelopmentWindow::tr(text), parent);
    box->setToolTip(tipRawDevelopmentWindow(tooltipKey));
    return box;
}

// The buttons are checkable but not exclusive by themselves. The slot connected to a set of them
// has to switch the others off.
QPushButton* qualityButton(QWidget* parent, const char* text, const char* tooltipKey) {
    auto* button = new QPushButton(HDRRAWDevelopmentWindow::tr(text), parent);
    button->setToolTip(tipRawDevelopmentWindow(tooltipKey));
    button->setCheckable(true);
    button->setFixedHeight(22);
    return button;
}

// Fixes the arguments that all sliders of this dialog share. The default value is not among the
// parameters; each caller sets it on the returned slider.
HDRSlider* sliderRawDevelopmentWindow(QWidget* parent, const char* caption, const char* left, const char* right, const char* unit,
                  int minimum, int maximum, const char* tooltipKey) {
    auto* s = new HDRSlider(parent, HDRRAWDevelopmentWindow::tr(caption), HDRRAWDevelopmentWindow::tr(left),
                            HDRRAWDevelopmentWindow::tr(right), HDRRAWDevelopmentWindow::tr(unit), minimum, maximum, 5,
                            1, false, QString(), true);
    s->setToolTip(tipRawDevelopmentWindow(tooltipKey));
    return s;
}

// count has to match the length of entries, since the pointer carries no size: a larger number
// reads past the table, a smaller one drops the last entries. maxVisible only limits the height of
// the open list.
GUI::CComboBox* combo(QWidget* parent, const char* tooltipKey, const char* const* entries, int count,
                      int maxVisible) {
    auto* box = new GUI::CComboBox(parent);
    box->setToolTip(tipRawDevelopmentWindow(tooltipKey));
    box->setMaxVisibleItems(maxVisible);
    for (int i = 0; i < count; ++i) box->addItem(HDRRAWDevelopmentWindow::tr(entries[i]));
    return box;
}

// Entries by index: the index is what the loading code reads.
const char* const kScaleMethods[] = {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "1st order BSpline"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "bilinear"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "cubic bspline"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "cubic"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "O-Spline"),
                                     QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "sinc filter")};
// The position is what gets stored in the settings file and copied for the loader, so inserting an
// entry in the middle gives stored files another meaning. Entry 1 is both the default and the
// fallback in refreshImportSettings().
const char* const kColorSpaces[] = {
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace sRGB"),        QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Adobe RGB"),     QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace ProPhoto RGB"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Apple RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Best RGB"),    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Wide Gamut RGB"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Colormatch RGB"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace NTSC RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace PAL/SECAM RGB"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Beta RGB"),    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Bruce RGB"),    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace CIE RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Don RGB 4"),   QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace ECI RGB"),       QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Ekta Space PS5"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace SMPTE-C RGB")};
// Entry 0, no interpolation, is the default and also what a list without a current entry is read
// as.
const char* const kInterpolations[] = {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Interpolation keine"),          QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Interpolation linear"),
                                       QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Interpolation quadratisch"),    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Interpolation kubisch"),
                                       QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Interpolation S-Kurve"),        QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Interpolation S-Kurve quadratisch"),
                                       QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Interpolation S-Kurve kubisch")};
// SyncDeGhostFromOperatorDock() copies the dock's index into this list, so both lists need the
// same order.
const char* const kLocalMethods[] = {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Landschaft/Himmel"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Straßen/Gebäude"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Menschen/Tiere"), QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Sportwagen/Feuer")};

}  // namespace

// The order matters. All build steps come first, because the connections, defaultClicked() and
// LoadSettings() use the widgets without testing them for null.
HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow(QWidget* parent) : HDRInfoDialog(parent) {
    // A negative value means that no colour temperature is set; refreshImportSettings() passes it
    // on as -1.
    m_fWhiteBalanceKelvin = -1.0f;
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("rawdevelopment")));
    setWindowTitle(tr("RAW-Entwicklung keenframe"));
    // The dialog follows the size its layout asks for, so hidden groups leave no gap and the user
    // cannot resize it.
    mainLayout()->setSizeConstraint(QLayout::SetFixedSize);

    auto* main = new QVBoxLayout();
    mainLayout()->addLayout(main);
    auto* top = new QVBoxLayout();
    top->setAlignment(Qt::AlignLeft);
    main->addLayout(top);
    buildImageTypeGroup(top);
    auto* middle = new QHBoxLayout();
    main->addLayout(middle);
    auto* left = new QVBoxLayout();
    left->setAlignment(Qt::AlignTop);
    auto* right = new QVBoxLayout();
    right->setAlignment(Qt::AlignTop);
    middle->addLayout(left);
    middle->addLayout(right);
    buildLeftColumn(left);
    buildRightColumn(right);
    buildBottomRow(main);

    // The slot has one overload for a list row and one for a colour value, so qOverload has to
    // name the one that is meant.
    connect(m_pWhiteBalanceListWidget, &QListWidget::currentRowChanged, this,
            qOverload<int>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceLabel, &HDRWhiteBalanceLabel::valueSelected, this,
            qOverload<f32>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceSpinBox, &QSpinBox::editingFinished, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated);
    connect(m_pWhiteBalanceSpinBox, &HDRWhiteBalanceSpinBox::gotFocus, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);
    connect(m_pWhiteBalanceSpinBox, &QSpinBox::valueChanged, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);

    // Gives every stored option a known start, as LoadSettings() changes only what the file
    // contains. It also fills the import copy, so that copy already holds the defaults when the
    // global pointer is set below.
    defaultClicked();
    adjustSize();
    g_pRAWDevelopmentWindow = this;
    m_pConfirmButton->setFocus(Qt::OtherFocusReason);
    createInfoPanel();
    LoadSettings(QStringLiteral("rawdev"));
    // Connected only after loading. Earlier, each restored value would renew the whole copy,
    // whereas now LoadSettings() does it once at its end.
    watchForChanges();
    refreshImportSettings();
}

HDRRAWDevelopmentWindow::~HDRRAWDevelopmentWindow() {
    // A window created later may have taken the pointer over, and its entry must stay.
    if (g_pRAWDevelopmentWindow == this) g_pRAWDevelopmentWindow = nullptr;
}

// Creates the nine type buttons from a table and hides the whole group. Types 3, 7 and 8 are also
// hidden one by one, so they would stay away if the group were shown.
void HDRRAWDevelopmentWindow::buildImageTypeGroup(QVBoxLayout* column) {
    m_pImageTypeGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("ImageType"), QT_TR_NOOP("Tooltip Groupbox ImageType"), false);
    auto* layout = new QHBoxLayout(m_pImageTypeGroupBox);
    layout->setSpacing(3);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    static const struct {
        const char* icon;
        const char* tooltip;
        bool shown;
    } kTypes[9] = {{"ImageType_01_Landschaft", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType Landschaft"), true},
                   {"ImageType_02_Architektur", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType Architektur"), true},
                   {"ImageType_03_Nachtaufnahme", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType Nachtaufnahme"), false},
                   {"ImageType_04_Portrait", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType Portrait"), true},
                   {"ImageType_05_Gewoelbe", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType alteGewölbe"), true},
                   {"ImageType_06_Innenraum", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType Innenaufnahmen"), true},
                   {"ImageType_07_Botanik", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType Botanik"), false},
                   {"ImageType_08_Gewaesser", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType Gewaesser"), false},
                   {"ImageType_09_Makroaufnahme", QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Tooltip ImageType Makroaufnahme"), true}};
    // Addresses of the member pointers, so that the loop can assign them. The order has to follow
    // kTypes and the list in GetImageType(), because the position gives the type number.
    QPushButton** buttons[9] = {&m_pTyp1Button, &m_pTyp2Button, &m_pTyp3Button, &m_pTyp4Button, &m_pTyp5Button,
                                &m_pTyp6Button, &m_pTyp7Button, &m_pTyp8Button, &m_pTyp9Button};
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(m_pImageTypeGroupBox);
        b->setCheckable(true);
        b->setFixedSize(44, 34);
        b->setIcon(GUI::ThemeIcon(QLatin1String(kTypes[i].icon)));
        b->setIconSize(QSize(32, 24));
        b->setToolTip(tipRawDevelopmentWindow(kTypes[i].tooltip));
        layout->addWidget(b);
        b->setVisible(kTypes[i].shown);
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::imageTypeClicked);
        *buttons[i] = b;
    }
    column->addWidget(m_pImageTypeGroupBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pImageTypeGroupBox->hide();
}

// Hidden groups are built in full because their widgets are still saved, loaded and read by
// refreshImportSettings(). Hiding takes an option from the user's view, not from the import.
void HDRRAWDevelopmentWindow::buildLeftColumn(QVBoxLayout* column) {
    // Scaling (hidden).
    m_pScaleGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("Skalierung"), QT_TR_NOOP("RAW Skalierung Groupbox"), false);
    auto* scale = new QHBoxLayout(m_pScaleGroupBox);
    m_pScaleSpinBox = new QDoubleSpinBox(m_pScaleGroupBox);
    m_pScaleSpinBox->setFixedSize(80, 24);
    m_pScaleSpinBox->setToolTip(tipRawDevelopmentWindow(QT_TR_NOOP("RAW Skalierung Spinbox")));
    m_pScaleSpinBox->setDecimals(0);
    // The range also limits values set by code, such as one from the settings file. It keeps the
    // percentage positive, which the rounding in refreshImportSettings() counts on.
    m_pScaleSpinBox->setRange(10, 400);
    m_pScaleSpinBox->setSingleStep(10);
    m_pScaleSpinBox->setAccelerated(true);
    m_pScaleSpinBox->setSuffix(QStringLiteral(" %"));
    m_pScaleSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    scale->addWidget(m_pScaleSpinBox);
    m_pScaleComboBox = combo(m_pScaleGroupBox, QT_TR_NOOP("RAW Skalierung Methode"), kScaleMethods, 6, 6);
    m_pScaleComboBox->setFixedSize(175, 24);
    scale->addWidget(m_pScaleComboBox);
    column->addWidget(m_pScaleGroupBox);
    m_pScaleGroupBox->hide();

    // Colour space (shown).
    m_pColorspaceGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("Farbraum"), QT_TR_NOOP("RAW Farbraum Groupbox"), true);
    auto* space = new QVBoxLayout(m_pColorspaceGroupBox);
    space->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pColorspaceComboBox = combo(m_pColorspaceGroupBox, QT_TR_NOOP("RAW Farbraum"), kColorSpaces, 16, 24);
    m_pColorspaceComboBox->setFixedWidth(280);
    space->addWidget(m_pColorspaceComboBox);
    column->addWidget(m_pColorspaceGroupBox);

    // White balance (shown).
    m_pWhiteBalanceGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("Weißabgleich"), QT_TR_NOOP("RAW WhiteBalance Groupbox"), true);
    auto* balance = new QVBoxLayout(m_pWhiteBalanceGroupBox);
    balance->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    buildWhiteBalanceGroup(balance);
    column->addWidget(m_pWhiteBalanceGroupBox);

    // RAW options (hidden).
    m_pRAWOptionsGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("RAW-Optionen"), QT_TR_NOOP("RAW Optionen Groupbox"), false);
    auto* options = new QVBoxLayout(m_pRAWOptionsGroupBox);
    options->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pRAWOptimizeCheckBox = checkBox(m_pRAWOptionsGroupBox, QT_TR_NOOP("automatische Optimieren"), QT_TR_NOOP("tooltip RAW auto-Optimize "));
    m_pOrientationCheckBox =
        checkBox(m_pRAWOptionsGroupBox, QT_TR_NOOP("automatische Drehung"), QT_TR_NOOP("RAW Exif Orientation Automatic Rotate"));
    options->addWidget(m_pRAWOptimizeCheckBox);
    options->addWidget(m_pOrientationCheckBox);
    column->addWidget(m_pRAWOptionsGroupBox);
    m_pRAWOptionsGroupBox->hide();
}

// Builds the denoise, exposure, alignment and de-ghosting groups and hides each of them. As in the
// left column, their values still count for the import.
void HDRRAWDevelopmentWindow::buildRightColumn(QVBoxLayout* column) {
    // Denoise (hidden with all its widgets).
    m_pDenoiseGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("Entrauschen"), QT_TR_NOOP("RAW DeNoise Groupbox"), true);
    auto* denoise = new QVBoxLayout(m_pDenoiseGroupBox);
    denoise->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pDenoiseQualityButton1 = qualityButton(m_pDenoiseGroupBox, QT_TR_NOOP("Qualität normal"), QT_TR_NOOP("Tooltip DeNoise Quality normal"));
    m_pDenoiseQualityButton2 = qualityButton(m_pDenoiseGroupBox, QT_TR_NOOP("Qualität hoch"), QT_TR_NOOP("Tooltip DeNoise Quality hoch"));
    m_pDenoiseQualityButton3 = qualityButton(m_pDenoiseGroupBox, QT_TR_NOOP("Qualität ultra"), QT_TR_NOOP("Tooltip DeNoise Quality ultra"));
    m_pDenoiseQualityButton1->setChecked(true);
    // The quality buttons belong to the group but are put into no layout. Showing them again takes
    // a place in the layout as well as show().
    for (QPushButton* b : {m_pDenoiseQualityButton1, m_pDenoiseQualityButton2, m_pDenoiseQualityButton3}) {
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::denoiseQualityClicked);
        b->hide();
    }
    m_pDenoiseSlider =
        sliderRawDevelopmentWindow(m_pDenoiseGroupBox, QT_TR_NOOP("Schärfe"), QT_TR_NOOP("scharf"), QT_TR_NOOP("weich"), QT_TR_NOOP("%"), 1, 100, QT_TR_NOOP("RAW DeNoise Slider Schärfe"));
    // Set once here; defaultClicked() only calls resetToDefault() and knows no number of its own
    // for the sliders.
    m_pDenoiseSlider->setDefaultValue(25);
    m_pDenoiseDarkCheckBox =
        checkBox(m_pDenoiseGroupBox, QT_TR_NOOP("dunkle Bilder stärker entrauschen"), QT_TR_NOOP("RAW DeNoise dunklere Bilder"));
    m_pDenoiseHotPixelCheckBox = checkBox(m_pDenoiseGroupBox, QT_TR_NOOP("Hotpixel korrigieren"), QT_TR_NOOP("RAW DeNoise HotPixel"));
    // The casts give the list one element type, which the compiler could not deduce from a slider
    // and two check boxes.
    for (QWidget* w : {static_cast<QWidget*>(m_pDenoiseSlider), static_cast<QWidget*>(m_pDenoiseDarkCheckBox),
                       static_cast<QWidget*>(m_pDenoiseHotPixelCheckBox)}) {
        denoise->addWidget(w);
        w->hide();
    }
    column->addWidget(m_pDenoiseGroupBox);
    m_pDenoiseGroupBox->hide();

    // Exposure optimisation (hidden; of its boxes only the dark-area one is not).
    m_pOptimizeGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("Optimierung der Belichtung"), QT_TR_NOOP("RAW Optimize Groupbox"), true);
    auto* optimize = new QVBoxLayout(m_pOptimizeGroupBox);
    optimize->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pOptimizeExposureCheckBox =
        checkBox(m_pOptimizeGroupBox, QT_TR_NOOP("Belichtung optimieren"), QT_TR_NOOP("RAW Optimize Belichtung optimieren"));
    m_pOptimizeDarkGreyCheckBox =
        checkBox(m_pOptimizeGroupBox, QT_TR_NOOP("dunkle Bereiche farblich optimieren"), QT_TR_NOOP("RAW Optimize Darkgrey"));
    m_pOptimizeLightsCheckBox =
        checkBox(m_pOptimizeGroupBox, QT_TR_NOOP("Details in Lichtern extrahieren"), QT_TR_NOOP("RAW Optimize Lights"));
    m_pOptimizeUseSensorDataCheckBox =
        checkBox(m_pOptimizeGroupBox, QT_TR_NOOP("original Sensordaten verwenden (RAW)"), QT_TR_NOOP("RAW Optimize SensorData"));
    for (QCheckBox* b : {m_pOptimizeExposureCheckBox, m_pOptimizeDarkGreyCheckBox, m_pOptimizeLightsCheckBox,
                         m_pOptimizeUseSensorDataCheckBox}) {
        optimize->addWidget(b);
        if (b != m_pOptimizeDarkGreyCheckBox) b->hide();
    }
    column->addWidget(m_pOptimizeGroupBox);
    m_pOptimizeGroupBox->hide();

    // Alignment (hidden with all its widgets).
    m_pAlignmentGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("Ausrichtung"), QT_TR_NOOP("RAW Alignment Groupbox"), true);
    auto* align = new QVBoxLayout(m_pAlignmentGroupBox);
    align->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pAlignmentQualityButton1 = qualityButton(m_pAlignmentGroupBox, QT_TR_NOOP("Qualität schnell"), QT_TR_NOOP("Tooltip Align Quality low"));
    m_pAlignmentQualityButton2 =
        qualityButton(m_pAlignmentGroupBox, QT_TR_NOOP("Qualität normal"), QT_TR_NOOP("Tooltip Align Quality normal"));
    m_pAlignmentQualityButton3 = qualityButton(m_pAlignmentGroupBox, QT_TR_NOOP("Qualität hoch"), QT_TR_NOOP("Tooltip Align Quality high"));
    m_pAlignmentQualityButton4 = qualityButton(m_pAlignmentGroupBox, QT_TR_NOOP("Qualität ultra"), QT_TR_NOOP("Tooltip Align Quality Ultra"));
    m_pAlignmentQualityButton2->setChecked(true);
    // Like the denoise buttons, these are in no layout, and neither is the interpolation list
    // below.
    for (QPushButton* b : {m_pAlignmentQualityButton1, m_pAlignmentQualityButton2, m_pAlignmentQualityButton3,
                           m_pAlignmentQualityButton4}) {
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::alignQualityClicked);
        b->hide();
    }
    m_pAlignmentAutoCropCheckBox = checkBox(m_pAlignmentGroupBox, QT_TR_NOOP("automatischer Beschnitt ausgerichteter Bilder"),
                                            QT_TR_NOOP("RAW automatischer Beschnitt"));
    align->addWidget(m_pAlignmentAutoCropCheckBox);
    m_pAlignmentReduceArtifactsComboBox =
        combo(m_pAlignmentGroupBox, QT_TR_NOOP("RAW tooltip Ausrichtungsartefakte reduzieren"), kInterpolations, 7, 7);
    m_pAlignmentReduceArtifactsComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_pAlignmentReduceArtifactsComboBox->hide();
    // Adds a small transparent gap at the place in the layout where it is called, so the position
    // of each call matters. The selector ".QWidget" matches plain QWidget objects only, not
    // classes derived from it.
    auto spacer = [this, align]() {
        auto* w = new QWidget(m_pAlignmentGroupBox);
        w->setFixedSize(5, 5);
        w->setStyleSheet(QStringLiteral(".QWidget { background-color: transparent; }"));
        align->addWidget(w);
        return w;
    };
    QWidget* spacer1 = spacer();
    m_pAlignmentDisplacementCheckBox =
        checkBox(m_pAlignmentGroupBox, QT_TR_NOOP("Verschiebung korrigieren"), QT_TR_NOOP("RAW Align Verschiebung"));
    m_pAlignmentRotateCheckBox = checkBox(m_pAlignmentGroupBox, QT_TR_NOOP("Kamerarotation korrigieren"), QT_TR_NOOP("RAW Align Rotate"));
    // The zoom correction shares the rotation's explanation.
    m_pAlignmentZoomCheckBox = checkBox(m_pAlignmentGroupBox, QT_TR_NOOP("Kamerazoom korrigieren"), QT_TR_NOOP("RAW Align Rotate"));
    m_pAlignmentDetailCheckBox =
        checkBox(m_pAlignmentGroupBox, QT_TR_NOOP("Bewegung/ Scherung/ Drehung korrigieren"), QT_TR_NOOP("RAW Align Ghosting/Details"));
    m_pAlignmentMicroDetailsCheckBox =
        checkBox(m_pAlignmentGroupBox, QT_TR_NOOP("Mikrodetails korrigieren"), QT_TR_NOOP("RAW Align Mikrodetails"));
    for (QCheckBox* b : {m_pAlignmentDisplacementCheckBox, m_pAlignmentRotateCheckBox, m_pAlignmentZoomCheckBox,
                         m_pAlignmentDetailCheckBox, m_pAlignmentMicroDetailsCheckBox}) {
        align->addWidget(b);
        // toggled also fires when code sets a box, so loading updates the genetic option, too. The
        // slot uses m_pAlignmentAlignGeneticCheckBox, which is created further down, so no box may
        // be toggled before that.
        connect(b, &QCheckBox::toggled, this, &HDRRAWDevelopmentWindow::alignmentAlgorithmSelected);
    }
    m_pAlignmentAccuracySlider =
        sliderRawDevelopmentWindow(m_pAlignmentGroupBox, QT_TR_NOOP("Genauigkeit"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"), QT_TR_NOOP("%"), 1, 100, QT_TR_NOOP("RAW Align Genauigkeit Slider"));
    m_pAlignmentAccuracySlider->setDefaultValueF(0.5f);
    m_pAlignmentSearchRadiusSlider =
        sliderRawDevelopmentWindow(m_pAlignmentGroupBox, QT_TR_NOOP("Suchradius"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"), QT_TR_NOOP("px"), 0, 100, QT_TR_NOOP("RAW Align Suchradius Slider"));
    m_pAlignmentSearchRadiusSlider->setDefaultValueF(0.5f);
    align->addWidget(m_pAlignmentAccuracySlider);
    align->addWidget(m_pAlignmentSearchRadiusSlider);
    QWidget* spacer2 = spacer();
    m_pAlignmentAlignGeneticCheckBox =
        checkBox(m_pAlignmentGroupBox, QT_TR_NOOP("genetischen Algorithmus verwenden"), QT_TR_NOOP("RAW genetischer Algorithmus"));
    align->addWidget(m_pAlignmentAlignGeneticCheckBox);
    // Only direct children are hidden. A recursive search would also hide the inner parts of the
    // sliders, and these would stay hidden when a slider is shown again. The two spacers are left
    // out by comparing pointers.
    for (QWidget* w : m_pAlignmentGroupBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != spacer1 && w != spacer2) w->hide();
    column->addWidget(m_pAlignmentGroupBox);
    m_pAlignmentGroupBox->hide();

    // De-ghosting (hidden with all its widgets).
    m_pDeGhostGroupBox = groupRawDevelopmentWindow(this, QT_TR_NOOP("Geisterbildkorrektur"), QT_TR_NOOP("RAW DeGhost Groupbox"), true);
    // clicked reports only the user's clicks on the group's tick. Code that calls setChecked() has
    // to call applyDeGhostRule() itself.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    auto* ghost = new QVBoxLayout(m_pDeGhostGroupBox);
    ghost->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* local = new QHBoxLayout();
    ghost->addLayout(local);
    m_pDeGhostLocalCheckBox = checkBox(m_pDeGhostGroupBox, QT_TR_NOOP("use local MTB"), QT_TR_NOOP("tooltip use local MTB"));
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    m_pDeGhostLocalComboBox = combo(m_pDeGhostGroupBox, QT_TR_NOOP("LocalMTB Method"), kLocalMethods, 4, 4);
    m_pDeGhostLocalComboBox->setFixedSize(130, 24);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    local->addWidget(m_pDeGhostLocalCheckBox);
    local->addWidget(m_pDeGhostLocalComboBox);
    m_pDeGhostBlendSlider =
        sliderRawDevelopmentWindow(m_pDeGhostGroupBox, QT_TR_NOOP("Intensität"), QT_TR_NOOP("schwach"), QT_TR_NOOP("stark"), QT_TR_NOOP("%"), 0, 200, QT_TR_NOOP("RAW DeGhost Slider Intensität"));
    m_pDeGhostBlendSlider->setDefaultValueF(0.5f);
    m_pDeGhostSlider =
        sliderRawDevelopmentWindow(m_pDeGhostGroupBox, QT_TR_NOOP("Schärfe"), QT_TR_NOOP("weich"), QT_TR_NOOP("scharf"), QT_TR_NOOP("%"), 1, 100, QT_TR_NOOP("RAW DeGhost Slider Schärfe"));
    m_pDeGhostSlider->setDefaultValueF(0.5f);
    m_pDeGhostPanoramaCheckBox = checkBox(m_pDeGhostGroupBox, QT_TR_NOOP("panorama checkbox"), QT_TR_NOOP("tooltip panorama checkbox"));
    ghost->addWidget(m_pDeGhostBlendSlider);
    ghost->addWidget(m_pDeGhostSlider);
    ghost->addWidget(m_pDeGhostPanoramaCheckBox);
    for (QWidget* w : m_pDeGhostGroupBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->hide();
    column->addWidget(m_pDeGhostGroupBox);
    m_pDeGhostGroupBox->hide();
}

// Has to remain the last build step: refreshImportSettings() takes an existing
// m_pShowAgainCheckBox as a sign that the widgets it reads are there.
void HDRRAWDevelopmentWindow::buildBottomRow(QVBoxLayout* column) {
    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    column->addLayout(row);
    m_pDefaultButton = new QPushButton(this);
    m_pDefaultButton->setFixedSize(34, 34);
    m_pDefaultButton->setIcon(GUI::ThemeIcon(QStringLiteral("SetDefault")));
    m_pDefaultButton->setToolTip(tipRawDevelopmentWindow(QT_TR_NOOP("RAW auf Standardwerte zurücksetzen")));
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::defaultClicked);
    m_pShowAgainCheckBox = checkBox(this, QT_TR_NOOP("Fenster immer anzeigen"), QT_TR_NOOP("Tooltip Fenster immer anzeigen"));
    m_pConfirmButton = new QPushButton(this);
    m_pConfirmButton->setFixedSize(34, 34);
    m_pConfirmButton->setIcon(GUI::ThemeIcon(QStringLiteral("Continue")));
    m_pConfirmButton->setToolTip(tipRawDevelopmentWindow(QT_TR_NOOP("RAW Bestätigen")));
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::confirmClicked);
    row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    row->addWidget(m_pShowAgainCheckBox, 0, Qt::AlignHCenter | Qt::AlignBottom);
    row->addWidget(m_pConfirmButton, 0, Qt::AlignRight | Qt::AlignBottom);
}

// ---- readers ----

int HDRRAWDevelopmentWindow::GetImageType() const {
    const QPushButton* buttons[9] = {m_pTyp1Button, m_pTyp2Button, m_pTyp3Button, m_pTyp4Button, m_pTyp5Button,
                                     m_pTyp6Button, m_pTyp7Button, m_pTyp8Button, m_pTyp9Button};
    for (int i = 0; i < 9; ++i)
        if (buttons[i]->isChecked()) return i + 1;
    return 0;
}

// Returns 0 to 2, tested from the highest down, so the better quality wins if several buttons are
// down. With none down the result is 1, although the default button stands for 0.
int HDRRAWDevelopmentWindow::GetDenoiseQuality() const {
    if (m_pDenoiseQualityButton3->isChecked()) return 2;
    if (m_pDenoiseQualityButton2->isChecked()) return 1;
    if (m_pDenoiseQualityButton1->isChecked()) return 0;
    return 1;
}

// Returns 0 to 3 by the same rule as the denoise quality. With none down the result is 1, which is
// also what the default button gives.
int HDRRAWDevelopmentWindow::GetAlignmentQuality() const {
    if (m_pAlignmentQualityButton4->isChecked()) return 3;
    if (m_pAlignmentQualityButton3->isChecked()) return 2;
    if (m_pAlignmentQualityButton2->isChecked()) return 1;
    if (m_pAlignmentQualityButton1->isChecked()) return 0;
    return 1;
}

// Inside this method the parameter's name hides the helper function of the same name. A group that
// is not checkable gives false.
bool HDRRAWDevelopmentWindow::IsGroupChecked(const QGroupBox* groupRawDevelopmentWindow) { return groupRawDevelopmentWindow->isChecked(); }

// Needs the group's tick and at least one of shift, detail or micro detail. With only rotation or
// zoom ticked the result is false.
bool HDRRAWDevelopmentWindow::AlignsOnImport() const {
    return m_pAlignmentGroupBox->isChecked() &&
           (m_pAlignmentDisplacementCheckBox->isChecked() || m_pAlignmentDetailCheckBox->isChecked() ||
            m_pAlignmentMicroDetailsCheckBox->isChecked());
}

// ---- group states ----

namespace {
// Pairs each group with the member that remembers its tick, so that saving, restoring and clearing
// cover the same groups. For the RAW options group, which is not checkable, the remembered state
// is false and setting it has no effect.
template <typename Fn>
void forEachGroup(HDRRAWDevelopmentWindow* w, Fn fn) {
    fn(w->m_pColorspaceGroupBox, w->m_bColorspaceGroupState);
    fn(w->m_pWhiteBalanceGroupBox, w->m_bWhiteBalanceGroupState);
    fn(w->m_pRAWOptionsGroupBox, w->m_bRAWOptionsGroupState);
    fn(w->m_pDenoiseGroupBox, w->m_bDenoiseGroupState);
    fn(w->m_pOptimizeGroupBox, w->m_bOptimizeGroupState);
    fn(w->m_pAlignmentGroupBox, w->m_bAlignmentGroupState);
    fn(w->m_pDeGhostGroupBox, w->m_bDeGhostGroupState);
}
}  // namespace

// Call it before ClearGroupStates(): afterwards it would remember the cleared ticks. The states
// live in members only and are not written to the settings file.
void HDRRAWDevelopmentWindow::SaveGroupStates() {
    forEachGroup(this, [](QGroupBox* g, bool& state) { state = g->isChecked(); });
}

// Brings back the ticks of the last SaveGroupStates() and changes nothing inside the groups.
void HDRRAWDevelopmentWindow::RestoreGroupStates() {
    forEachGroup(this, [](QGroupBox* g, bool& state) { g->setChecked(state); });
    refreshImportSettings();
}

// Switches the groups off but leaves the remembered states alone, so RestoreGroupStates() can undo
// it.
void HDRRAWDevelopmentWindow::ClearGroupStates() {
    forEachGroup(this, [](QGroupBox* g, bool&) { g->setChecked(false); });
    refreshImportSettings();
}

// ---- slots ----

void HDRRAWDevelopmentWindow::alignmentAlgorithmSelected() {
    const bool any = m_pAlignmentDisplacementCheckBox->isChecked() || m_pAlignmentRotateCheckBox->isChecked() ||
                     m_pAlignmentZoomCheckBox->isChecked() || m_pAlignmentDetailCheckBox->isChecked() ||
                     m_pAlignmentMicroDetailsCheckBox->isChecked();
    // Disabling does not remove the tick, and refreshImportSettings() reads the tick, not the
    // enabled state.
    m_pAlignmentAlignGeneticCheckBox->setEnabled(any);
}

// The flag is set before close() because closing leads to done(), which emits closed(); a receiver
// can then already tell a confirmed dialog from a dismissed one. QDialog treats close() as a
// rejection, so the result code does not show the difference.
void HDRRAWDevelopmentWindow::confirmClicked() {
    // Written only on confirming. showEvent() reads this setting back into the box, so a tick
    // changed without confirming is gone the next time the dialog opens.
    MP_UI_SetPanoramaSource(m_pDeGhostPanoramaCheckBox->isChecked() ? 1 : 0);
    m_bConfirmed = true;
    // The dock takes this dialog's de-ghosting settings without emitting.
    if (m_pOperatorDock) m_pOperatorDock->SyncDeGhostOptions();
    close();
}

// Serves the reset button and the constructor. It sets the widgets directly, since setChecked()
// sends no clicked signal and the slots that keep buttons exclusive do not run. Each button of a
// set therefore needs its own line. The panorama box is not touched, as it follows the setting
// read in showEvent().
void HDRRAWDevelopmentWindow::defaultClicked() {
    m_pScaleSpinBox->setValue(100);
    m_pScaleComboBox->setCurrentIndex(4);
    m_pDeGhostBlendSlider->resetToDefault();
    m_pShowAgainCheckBox->setChecked(false);
    m_pOrientationCheckBox->setChecked(false);
    m_pRAWOptimizeCheckBox->setChecked(true);
    for (QPushButton* b : {m_pTyp1Button, m_pTyp2Button, m_pTyp3Button, m_pTyp4Button, m_pTyp5Button, m_pTyp6Button,
                           m_pTyp7Button, m_pTyp8Button, m_pTyp9Button})
        b->setChecked(false);
    m_pColorspaceGroupBox->setChecked(false);
    m_pColorspaceComboBox->setCurrentIndex(1);
    m_pWhiteBalanceGroupBox->setChecked(false);
    m_pWhiteBalanceListWidget->setCurrentRow(0);
    // setCurrentRow(0) sends no signal when row 0 is already current. The direct call makes sure
    // that the white balance is reset in that case, too.
    whiteBalanceSelected(0);
    m_pDenoiseQualityButton1->setChecked(true);
    m_pDenoiseQualityButton2->setChecked(false);
    m_pDenoiseQualityButton3->setChecked(false);
    m_pDenoiseGroupBox->setChecked(false);
    m_pDenoiseSlider->resetToDefault();
    m_pDenoiseDarkCheckBox->setChecked(true);
    m_pDenoiseHotPixelCheckBox->setChecked(false);
    m_pOptimizeGroupBox->setChecked(false);
    m_pOptimizeExposureCheckBox->setChecked(true);
    m_pOptimizeDarkGreyCheckBox->setChecked(false);
    m_pOptimizeLightsCheckBox->setChecked(false);
    m_pOptimizeUseSensorDataCheckBox->setChecked(true);
    m_pAlignmentGroupBox->setChecked(false);
    m_pAlignmentQualityButton1->setChecked(false);
    m_pAlignmentQualityButton2->setChecked(true);
    // Push buttons and check boxes are mixed here, so the list has to name their common base
    // class.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             m_pAlignmentQualityButton3, m_pAlignmentQualityButton4, m_pAlignmentDisplacementCheckBox,
             m_pAlignmentRotateCheckBox, m_pAlignmentZoomCheckBox, m_pAlignmentDetailCheckBox,
             m_pAlignmentMicroDetailsCheckBox})
        b->setChecked(false);
    m_pAlignmentAccuracySlider->resetToDefault();
    m_pAlignmentSearchRadiusSlider->resetToDefault();
    m_pAlignmentAlignGeneticCheckBox->setChecked(false);
    m_pAlignmentAutoCropCheckBox->setChecked(false);
    m_pAlignmentReduceArtifactsComboBox->setCurrentIndex(0);
    m_pDeGhostGroupBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setChecked(true);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostSlider->resetToDefault();
    applyDeGhostRule();
    refreshImportSettings();
}

// Switches off all buttons but the clicked one, whose own new state is kept. A second click on the
// active type thus switches it off and leaves no type chosen, so GetImageType() returns 0.
void HDRRAWDevelopmentWindow::imageTypeClicked() {
    QObject* from = sender();
    for (QPushButton* b : {m_pTyp1Button, m_pTyp2Button, m_pTyp3Button, m_pTyp4Button, m_pTyp5Button, m_pTyp6Button,
                           m_pTyp7Button, m_pTyp8Button, m_pTyp9Button})
        if (b != from) b->setChecked(false);
}

// The method list can be used only while both the group and the local option are ticked. Every
// path that sets one of these ticks by code has to call this afterwards.
void HDRRAWDevelopmentWindow::applyDeGhostRule() {
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostGroupBox->isChecked() && m_pDeGhostLocalCheckBox->isChecked());
}

void HDRRAWDevelopmentWindow::deGhostLocalClicked() { applyDeGhostRule(); }

// Unlike the image types, the clicked button is switched on again at the end, so clicking the
// active quality cannot leave the set empty. The slot depends on sender(): called directly, it
// would leave all three buttons off.
void HDRRAWDevelopmentWindow::denoiseQualityClicked() {
    QObject* from = sender();
    for (QPushButton* b : {m_pDenoiseQualityButton1, m_pDenoiseQualityButton2, m_pDenoiseQualityButton3})
        b->setChecked(false);
    if (auto* b = qobject_cast<QPushButton*>(from)) b->setChecked(true);
}

// Works like denoiseQualityClicked(). Each change of a button renews the import copy, so for a
// moment the copy can hold the quality for "none down"; the final setChecked(true) brings it to
// the chosen one.
void HDRRAWDevelopmentWindow::alignQualityClicked() {
    QObject* from = sender();
    for (QPushButton* b : {m_pAlignmentQualityButton1, m_pAlignmentQualityButton2, m_pAlignmentQualityButton3,
                           m_pAlignmentQualityButton4})
        b->setChecked(false);
    if (auto* b = qobject_cast<QPushButton*>(from)) b->setChecked(true);
}

// The dock may be null, and each use in this window tests for that.
void HDRRAWDevelopmentWindow::SetOperatorDock(HDROperatorDockWidget* dock) { m_pOperatorDock = dock; }

// Takes the dock's de-ghosting options into this dialog, the opposite way to the
// SyncDeGhostOptions() calls in confirmClicked() and done(). Without a dock the widgets keep their
// values, and only the rule and the import copy are renewed.
void HDRRAWDevelopmentWindow::SyncDeGhostFromOperatorDock() {
    if (const HDROperatorDockWidget* dock = m_pOperatorDock) {
        m_pDeGhostGroupBox->setChecked(dock->m_pDeGhostGroupBox->isChecked());
        m_pDeGhostLocalCheckBox->setChecked(dock->m_pDeGhostLocalCheckBox->isChecked());
        // A method outside the list keeps this dialog's own.
        const int method = dock->m_pDeGhostLocalComboBox->currentIndex();
        // currentIndex() is -1 for a list without a current entry; passing that on would leave
        // this list without one as well.
        if (method >= 0 && method < m_pDeGhostLocalComboBox->count()) m_pDeGhostLocalComboBox->setCurrentIndex(method);
        applyDeGhostRule();
        m_pDeGhostBlendSlider->setValueF(dock->m_pDeGhostBlendSlider->getValueF());
        m_pDeGhostSlider->setValueF(dock->m_pDeGhostSlider->getValueF());
        m_pDeGhostPanoramaCheckBox->setChecked(dock->m_pDeGhostPanoramaCheckBox->isChecked());
    }
    applyDeGhostRule();
    refreshImportSettings();
}

void HDRRAWDevelopmentWindow::showEvent(QShowEvent* event) {
    GUI::IFrameHost& host = GUI::FrameHost();
    // Has to be read before the help text is set below, or done() would put the help text back
    // instead of the earlier one.
    m_sSavedInfoText = host.InfoText();
    const QString help = tr("HDRRAWDevelopmentWindow keenframe Topic") +
                         tr("HDRRAWDevelopmentWindow keenframe VERSION_NORMAL");
    // Clears the mark of an earlier showing, since the same window can be opened again.
    m_bConfirmed = false;
    host.SetInfoText(help);
    m_pDeGhostPanoramaCheckBox->setChecked(MP_UI_GetPanoramaSource() == 1);
    HDRInfoDialog::showEvent(event);
}

// Runs for confirming and for dismissing alike, so the options are saved and passed to the dock in
// both cases. closed() comes last, so its receivers find the file written and both the dock and
// the import copy up to date.
void HDRRAWDevelopmentWindow::done(int result) {
    GUI::FrameHost().SetInfoText(m_sSavedInfoText);
    HDRInfoDialog::done(result);
    SaveSettings(QStringLiteral("rawdev"));
    if (m_pOperatorDock) m_pOperatorDock->SyncDeGhostOptions();
    refreshImportSettings();
    emit closed();
}

// ---- the copy other threads read ----

void HDRRAWDevelopmentWindow::watchForChanges() {
    // Every widget change renews the copy on the GUI thread, so a loader on
    // another thread never touches a widget.
    auto renew = [this]() { refreshImportSettings(); };
    // findChildren() sees only widgets that exist now, so one created later has to be connected by
    // hand. toggled also covers changes made by code, which clicked would miss.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) connect(b, &QAbstractButton::toggled, this, renew);
    for (QGroupBox* g : findChildren<QGroupBox*>()) connect(g, &QGroupBox::toggled, this, renew);
    for (QComboBox* c : findChildren<QComboBox*>()) connect(c, &QComboBox::currentIndexChanged, this, renew);
    for (HDRSlider* s : findChildren<HDRSlider*>()) connect(s, &QAbstractSlider::valueChanged, this, renew);
    // The loops above do not cover spin boxes. Nor is there a connection here for
    // m_fWhiteBalanceKelvin, so code that changes it has to call refreshImportSettings() itself.
    connect(m_pScaleSpinBox, &QDoubleSpinBox::valueChanged, this, renew);
}

void HDRRAWDevelopmentWindow::refreshImportSettings() {
    // Called from the constructor's steps before every widget exists.
    if (!m_pDeGhostSlider || !m_pShowAgainCheckBox) return;
    // Filled without the lock, as only the GUI thread may read the widgets. Other threads see
    // either the old copy or the complete new one, never a mixture.
    kfmodel::SImportSettings s;
    s.rotateByExifOrientation = m_pOrientationCheckBox->isChecked();
    // Adding 0.5 before the cut to int rounds to the nearest whole percent: 99.6 becomes 100.1 and
    // then 100.
    s.scalePercent = int(m_pScaleSpinBox->value() + 0.5);
    // A list without a current entry gives -1, which becomes 0. With six methods the result lies
    // between 0 and 5.
    s.scaleFilter = std::clamp(m_pScaleComboBox->currentIndex(), 0, m_pScaleComboBox->count() - 1);
    s.alignment = m_pAlignmentGroupBox->isChecked();
    s.alignShift = m_pAlignmentDisplacementCheckBox->isChecked();
    s.alignRotation = m_pAlignmentRotateCheckBox->isChecked();
    s.alignZoom = m_pAlignmentZoomCheckBox->isChecked();
    s.alignDetail = m_pAlignmentDetailCheckBox->isChecked();
    s.alignMicroDetail = m_pAlignmentMicroDetailsCheckBox->isChecked();
    s.alignGenetic = m_pAlignmentAlignGeneticCheckBox->isChecked();
    s.autoCrop = m_pAlignmentAutoCropCheckBox->isChecked();
    // A number from 0 to 3 taken from the buttons, valid even when none is down.
    s.alignmentQuality = GetAlignmentQuality();
    s.searchRadius = m_pAlignmentSearchRadiusSlider->getValueF();
    s.accuracy = m_pAlignmentAccuracySlider->getValueF();
    s.reduceArtifacts = std::max(0, m_pAlignmentReduceArtifactsComboBox->currentIndex());
    s.optimize = m_pOptimizeGroupBox->isChecked();
    s.optimizeExposure = m_pOptimizeExposureCheckBox->isChecked();
    s.deGhost = m_pDeGhostGroupBox->isChecked();
    s.deGhostLocal = m_pDeGhostLocalCheckBox->isChecked();
    s.deGhostStrength = m_pDeGhostSlider->getValueF();
    s.deGhostIntensity = m_pDeGhostBlendSlider->getValueF();
    s.denoise = m_pDenoiseGroupBox->isChecked();
    s.denoiseQuality = GetDenoiseQuality();
    s.denoiseSharpness = m_pDenoiseSlider->getValueF();
    s.denoiseDark = m_pDenoiseDarkCheckBox->isChecked();
    s.denoiseHotPixels = m_pDenoiseHotPixelCheckBox->isChecked();
    // Already includes the group's tick, unlike optimizeExposure, which is copied as it is and has
    // to be read together with optimize.
    s.optimizeDarkAreas = m_pOptimizeGroupBox->isChecked() && m_pOptimizeDarkGreyCheckBox->isChecked();
    s.whiteBalance = m_pWhiteBalanceGroupBox->isChecked();
    // Any negative value becomes exactly -1, so a reader has one mark for "not set"; 5500 is
    // passed on unchanged. Whether the white balance applies at all is told by whiteBalance above.
    s.whiteBalanceKelvin = m_fWhiteBalanceKelvin < 0.0f ? -1.0f : m_fWhiteBalanceKelvin;
    s.colorSpace = m_pColorspaceGroupBox->isChecked();
    const int space = m_pColorspaceComboBox->currentIndex();
    // Falls back to entry 1, the dialog's default, and not to 0 as the other lists do.
    s.colorSpaceIndex = space >= 0 && space < m_pColorspaceComboBox->count() ? space : 1;
    // Held only for the assignment, so a loader waits no longer than one copy takes.
    QMutexLocker lock(&m_SettingsMutex);
    m_ImportSettings = s;
}

// Returns by value. The copy is made while the lock is still held, because the locker is destroyed
// only after the return value has been built.
kfmodel::SImportSettings HDRRAWDevelopmentWindow::ImportSettingsCopy() const {
    QMutexLocker lock(&m_SettingsMutex);
    return m_ImportSettings;
}

// Gives the loading code the options without its knowing the dialog. With no window it returns the
// values a new SImportSettings starts with, not those in the settings file.
kfmodel::SImportSettings GUI::CRawDevelopmentSettingsProvider::settings() const {
    if (HDRRAWDevelopmentWindow* w = g_pRAWDevelopmentWindow) return w->ImportSettingsCopy();
    return kfmodel::SImportSettings();
}
