/*
 * Shows an exposure series in a dock, with a combo box of weight presets above one panel that
 * displays the first exposure. Data comes in through UpdateExposures(), which hands that exposure
 * to the panel. User actions leave as panel signals, which forward() ties to the parent's slots by
 * signature. A preset change goes to the current series, then to the weight slider and the panel's
 * handler, and ends in a full update. Save() and Load() keep the preset's index in the project
 * settings.
 */
#include "gui/docks/exposure_dock.h"

#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>
#include <cstdio>

#include "core/mp_timing.h"
#include "gui/controls.h"
#include "gui/docks/exposure_group_box.h"
#include "gui/hdr_slider.h"
#include "gui/helper.h"
#include "gui/log.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

namespace {

const char* const kPresetKey = "ExposureDock/Preset";

// The position in this table is the combo box index, the number given to ApplyWeightPreset() and
// the value stored in projects, so the order has to match the enum. A missing entry would be a
// null pointer. The macro only marks the texts; tr() translates them in the constructor.
const char* const kWeightPresets[HDRExposureDockWidget::eWeightPresetCount] = {
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset custom"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset equal"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Luminance"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Congruence"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset LuminanceCongruence"),
};

// The text brings its own unit: an elapsed 12 with " ms - spacerItem" prints " 12 ms -
// spacerItem".
void logStep(double start, const char* text) {
    std::printf(" %d%s\n", int(MP_UI_GetElapsedMs(start)), text);
    std::fflush(stdout);
}

// Connects the panel's signal to the parent's slot of the same signature when
// the parent has one.
void forward(QObject* panel, QObject* parent, const char* signature) {
    if (!parent) return;
    // indexOfSlot() compares the signature as text, so it has to be in Qt's normalised form.
    const QByteArray normalised = QMetaObject::normalizedSignature(signature);
    // A parent without the slot is skipped quietly; connecting anyway would make Qt print a
    // warning.
    if (parent->metaObject()->indexOfSlot(normalised.constData()) < 0) return;
    // "2" and "1" are the prefixes that the SIGNAL() and SLOT() macros put before a signature.
    QObject::connect(panel, QByteArray("2" + normalised).constData(), parent, QByteArray("1" + normalised).constData());
}

}  // namespace

HDRExposureDockWidget::HDRExposureDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), IProject() {
    m_iCount = 0;
    // Holds the widget that owns the layout at the layout's size hint, so it follows its contents
    // and not the dock's size.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(5);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);

    double t = MP_UI_GetTimeStamp();
    m_pWeightPresetGroup = new QGroupBox(tr("HDR WeightPresets"), m_pContentWidget);
    m_pWeightPresetGroup->setToolTip(Helper::RichToolTip(tr("tooltip HDRWeightPreset Groupbox")));
    m_pWeightPresetGroup->setFixedHeight(50);
    auto* presetLayout = new QVBoxLayout(m_pWeightPresetGroup);
    presetLayout->setContentsMargins(4, 1, 4, 5);
    m_pWeightPresetComboBox = new GUI::CComboBox(m_pWeightPresetGroup);
    // Filled before the connect below: the first addItem() makes index 0 current and signals it,
    // which would run comboBoxIndexChanged() in the middle of construction.
    for (const char* item : kWeightPresets) m_pWeightPresetComboBox->addItem(QIcon(), tr(item));
    m_pWeightPresetComboBox->setMaxVisibleItems(10);
    m_pWeightPresetComboBox->SetCurrentIndex(eWeightEqual, true);
    connect(m_pWeightPresetComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRExposureDockWidget::comboBoxIndexChanged);
    presetLayout->addWidget(m_pWeightPresetComboBox);
    m_pContentLayout->addWidget(m_pWeightPresetGroup);
    // A hidden group takes no room in the layout, but its combo box still holds the index for
    // Save() and Load().
    m_pWeightPresetGroup->hide();
    logStep(t, " ms - HDRWeightPresets");

    t = MP_UI_GetTimeStamp();
    m_pGroupBox = new HDRExposureGroupBox(m_pContentWidget);
    // Direct connections run in the order they were made, so this loop has to stay ahead of the
    // two connects to resetLabelHighlights().
    for (const char* signature :
         {"activateExposure(CExposure*,bool)", "syntheticExposure(CExposure*)", "deleteExposure(CExposure*)",
          "displayExposureColour(CExposure*)", "displayExposureWeightmap(CExposure*)",
          "globalWeightChanged(CExposure*,float)", "synExposureValueChanged(CExposure*,float)"})
        forward(m_pGroupBox, parent, signature);
    // After the main window: it switches the preview first, then both
    // thumbnails are unselected, then the clicked one takes its new state.
    connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureColour, this,
            &HDRExposureDockWidget::resetLabelHighlights);
    connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureWeightmap, this,
            &HDRExposureDockWidget::resetLabelHighlights);
    m_pGroupBox->setToolTip(Helper::RichToolTip(tr("tooltip Belichtungsreihenbild an/aus")));
    m_pContentLayout->addWidget(m_pGroupBox);
    logStep(t, " ms - HDRGroupBoxes");

    t = MP_UI_GetTimeStamp();
    m_pSpacer = new QWidget(m_pContentWidget);
    m_pSpacer->setFixedHeight(200);
    m_pSpacer->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_pContentLayout->addWidget(m_pSpacer);
    logStep(t, " ms - spacerItem");
}

HDRExposureDockWidget::~HDRExposureDockWidget() = default;

void HDRExposureDockWidget::UpdateExposures(CExposureSeries* series, bool thumbnailsOnly) {
    // A null series and an empty one are treated alike: both leave this null.
    CExposure* first = series && series->GetExposureCount() > 0 ? series->GetExposure(0) : nullptr;
    if (thumbnailsOnly) {
        // With nothing to show, a thumbnail update leaves the panel as it is.
        if (first) m_pGroupBox->SetExposure(first, true);
        return;
    }
    if (first) {
        // Read before SetExposure(), so the content height below rests on the panel's height
        // before it is refilled.
        const int h = m_pGroupBox->height();
        m_iCount = 0;
        m_pGroupBox->SetExposure(first, false);
        m_iCount = 1;
        // Qt replaces %n with the count and picks the plural form. The title counts the whole
        // series, although the panel shows its first exposure.
        m_sTitle = tr("Belichtungsreihe mit %n Bild(ern)", nullptr, series->GetExposureCount());
        // With the count just set to 1, a panel 300 pixels high gives 320.
        m_pContentWidget->setFixedHeight((h + 20) * m_iCount);
    } else {
        m_pGroupBox->SetExposure(nullptr, false);
        m_sTitle = tr("Belichtungsreihe");
    }
}

void HDRExposureDockWidget::ResetDisplayToggle(CExposureSeries* series) {
    if (series && series->GetExposureCount() > 0) m_pGroupBox->ResetDisplayToggle();
}

void HDRExposureDockWidget::ScrollToTop() { m_pScrollArea->verticalScrollBar()->setValue(0); }

void HDRExposureDockWidget::resetLabelHighlights() { m_pGroupBox->SetLabelHighlights(false, false); }

void HDRExposureDockWidget::comboBoxIndexChanged(int index) {
    CExposureSeries* series = CExposureSeries::GetCurrent();
    if (!series) return;
    // Comes before the count check, so an empty series receives the preset too.
    series->ApplyWeightPreset(index);
    if (series->GetExposureCount() == 0) return;
    CExposure* first = series->GetExposure(0);
    // Has to read the new weight before the marker below overwrites it.
    m_pGroupBox->WeightSlider()->setValueF(first->m_fGlobalWeight);
    // The marker -1 tells the main window that this weight comes from a
    // preset, so it keeps the preset's index. It is written only when the
    // panel shows an exposure that reports and replaces it: otherwise it
    // would stay behind as the exposure's weight.
    if (m_pGroupBox->Exposure()) first->m_fGlobalWeight = -1.0f;
    // Called outright, so the panel's handler runs even when the preset leaves the slider's value
    // unchanged.
    m_pGroupBox->sliderWeightValueChanged();
    UpdateExposures(series, false);
}

// Asks for a silent change: the box is to show the preset, not to apply it through
// comboBoxIndexChanged().
void HDRExposureDockWidget::ResetPresetToIndex(int index) { m_pWeightPresetComboBox->SetCurrentIndex(index, true); }

void HDRExposureDockWidget::getInfoText(QString& text) { text = tr("HDRExposureDockWidget keenframe"); }

void HDRExposureDockWidget::Save(QSettings* settings, const QString& dataFolder) {
    (void)dataFolder;
    // The index is stored and not the entry's text, which depends on the language.
    settings->setValue(QLatin1String(kPresetKey), m_pWeightPresetComboBox->currentIndex());
}

void HDRExposureDockWidget::Load(QSettings* settings, const QString& dataFolder) {
    (void)dataFolder;
    // A project without the key gets the custom preset, while an unreadable or out-of-range value
    // is logged and becomes the equal preset.
    int index = eWeightCustom;
    if (settings->contains(QLatin1String(kPresetKey))) {
        const QString stored = settings->value(QLatin1String(kPresetKey)).toString();
        bool ok = false;
        // Read as text so that a bad value can be logged as it stands: " 3 " gives 3, "abc" clears
        // ok, and -1 or eWeightPresetCount fails the range test.
        index = stored.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= eWeightPresetCount) {
            GUI::Log(QStringLiteral("project: bad value \"%1\" of %2 taken as %3")
                         .arg(stored, QLatin1String(kPresetKey))
                         .arg(int(eWeightEqual)));
            index = eWeightEqual;
        }
    }
    ResetPresetToIndex(index);
}
