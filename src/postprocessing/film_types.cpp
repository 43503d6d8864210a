// The film-type file and the dock's film-type panel: the combo box of film
// looks, the pre/post switch, intensity and graining, and the variants
// browser over every film type.
#include "postprocessing/film_types.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/log.h"
#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "model/model_services.h"
#include "pipeline/presets_link.h"
#include "postprocessing/postprocessing_dock.h"
#include "platform/safe_file.h"

namespace kfpp {

// Turns an XML file of film looks into numbered records and drives the panel that picks one. A
// combo row that has a record carries the record's index as item data, and this code, not the row
// number, goes to the presets and the pipeline. Choosing a row sets both sliders back, passes the
// code on, stores the panel's state and asks for a recompute. The attribute names below stand in
// record order, because the reader pairs them by index. InitializeFilmtypes must run after any
// SetFilmTypeFile and before the handlers.
const char* const kFilmTypeAttributes[kfpipeline::kFilmTypeValues] = {
    "gradation",  "brightness", "contrast", "denoisesharp", "saturation", "temperature", "grainstrength",
    "grainsize",  "pal_red",    "pal_ora",  "pal_yel",      "pal_grn",    "pal_cya",     "pal_blu",
    "pal_pur",    "pal_mag",    "infrared", "colorize_i",   "colorize_r", "colorize_g",  "colorize_b",
    "aura",       "vignette",   "blackpoint", "whitepoint"};

// Starts from zero and raises just the values whose neutral point lies elsewhere: 0.5 for the
// two-sided ones, 0.36 for temperature, 1 for the white point. A new record value whose neutral
// point is not 0 needs a line here, or files that leave it out would apply it.
FilmTypeRecord NeutralFilmType() {
    using namespace kfpipeline;
    FilmTypeRecord r{};
    r.fill(0.0f);
    r[eFilmBrightness] = r[eFilmContrast] = r[eFilmSaturation] = 0.5f;
    r[eFilmTemperature] = 0.36f;
    // Includes both ends, so the palette values must stay contiguous in the enum.
    for (int k = eFilmPalRed; k <= eFilmPalMag; ++k) r[size_t(k)] = 0.5f;
    r[eFilmWhitepoint] = 1.0f;
    return r;
}

// If the file cannot be opened, the document stays empty, the loop does not run and the result has
// no rows. `opened` tells just that the file was opened; it stays true after a parse error.
SFilmTypeFile ReadFilmTypeFile(const QString& path) {
    SFilmTypeFile result;
    QFile file;
    QDomDocument doc;
    if (kf::platform::openRegularFile(path, kf::platform::kMaxSettingsFileBytes, &file) == kf::platform::FileRead::Ok) {
        result.opened = true;
        QString message;
        int line = 0, column = 0;
        if (!doc.setContent(&file, false, &message, &line, &column))
            kf::log::write("ERROR in filmtypes.xml: %s at line %d column %d\n", message.toLocal8Bit().constData(),
                           line, column);
    }
    QString names;
    const FilmTypeRecord neutral = NeutralFilmType();
    const QDomNodeList entries = doc.elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < entries.size(); ++i) {
        const QDomElement e = entries.at(i).toElement();
        // Counts records, not rows: separators do not use up the limit, but once 512 records are
        // taken, later separators are dropped too.
        if (int(result.types.size()) >= kMaxFilmTypes) break;
        if (e.attribute(QStringLiteral("visible")) != QLatin1String("1")) continue;
        bool ok = false;
        const int version = e.attribute(QStringLiteral("version")).toInt(&ok, 10);
        // A missing or unreadable version counts as 0 and passes: "200" and "abc" are taken, "201"
        // is skipped.
        if ((ok ? version : 0) > 200) continue;
        const QString name = e.attribute(QStringLiteral("name"));
        names += name + QStringLiteral(", ");
        // The match is case-sensitive and finds the word anywhere in the name, so a real look with
        // "Separator" in its name would lose its values.
        if (name.contains(QLatin1String("Separator"))) {
            result.rows.push_back({name, true});
            continue;
        }
        // A missing or unreadable value takes its neutral value, so a film
        // look that leaves out a stage does not apply it (a white point of 0
        // would clip the image at black).
        FilmTypeRecord record = neutral;
        for (int k = 0; k < kfpipeline::kFilmTypeValues; ++k) {
            const QString attribute = QLatin1String(kFilmTypeAttributes[k]);
            // An absent attribute is normal and stays silent; one that is present but unreadable
            // gets a log line.
            if (!e.hasAttribute(attribute)) continue;
            bool valid = false;
            const float v = e.attribute(attribute).trimmed().toFloat(&valid);
            // toFloat uses the C locale, so "0.7" is read but "0,7" fails. It also accepts "inf"
            // and "nan", which the finite test turns away. Finite values are not clamped.
            if (valid && std::isfinite(v)) {
                record[size_t(k)] = v;
            } else {
                kf::log::write("filmtypes: \"%s\" of \"%s\" is no number; the neutral value is used\n",
                               kFilmTypeAttributes[k], name.toLocal8Bit().constData());
            }
        }
        // Row and record are added together, which keeps the n-th non-separator row matched to
        // types[n].
        result.rows.push_back({name, false});
        result.types.push_back(record);
    }
    kf::log::write("filmtypes: %s\n", names.toLocal8Bit().constData());
    return result;
}

QString FilmTypeFilePath(const QString& programFolder, const QString& workingFolder) {
    const QString name = QStringLiteral("/settings/filmtypes_keenframe.xml");
    const QString own = programFolder + name;
    // Without the empty test, an empty program folder would make this an absolute path from the
    // root. The working-folder path is returned unchecked; a file missing there shows up later as
    // `opened` being false.
    if (!programFolder.isEmpty() && QFileInfo::exists(own)) return own;
    return workingFolder + name;
}

}  // namespace kfpp

namespace {

QString g_filmTypeFile;

QString richTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

}  // namespace

// Takes effect at the next InitializeFilmtypes; an empty path brings back the search in the two
// folders.
void HDRPostProcessingDockWidget::SetFilmTypeFile(const QString& path) { g_filmTypeFile = path; }

void HDRPostProcessingDockWidget::InitializeFilmtypes() {
    using D = HDRPostProcessingDockWidget;
    m_pFilmTypGroupBox = new QGroupBox(tr("Filmtyp"), this);
    m_pFilmTypGroupBox->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pFilmTypGroupBox);
    auto* layout = new QVBoxLayout(m_pFilmTypGroupBox);
    layout->setContentsMargins(11, 5, 11, 11);

    auto smallButton = [&](QPushButton*& b, const char* icon, const QString& tip) {
        b = new QPushButton(GUI::ThemeIcon(QLatin1String(icon)), QString(), this);
        b->setFixedSize(17, 20);
        b->setToolTip(richTip(tip));
    };
    smallButton(m_pFilmTypResetButton, "FilmTypeToDefault", tr("Tooltip Filmtyp ResetButton"));
    m_pFilmTypResetButton->setEnabled(false);
    connect(m_pFilmTypResetButton, &QPushButton::clicked, this, &D::filmTypResetButtonClicked);
    m_pFilmTypBrowserButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("HDRBrowser")), QString(), this);
    m_pFilmTypBrowserButton->setToolTip(richTip(tr("Tooltip FilmType Browser Button")));
    m_pFilmTypBrowserButton->setFixedSize(32, 26);
    connect(m_pFilmTypBrowserButton, &QPushButton::clicked, this, &D::filmTypeTypBrowserButtonClicked);
    m_pFilmTypBrowserButton->hide();
    m_pFilmTypComboBox = new GUI::CComboBox(this);
    m_pFilmTypComboBox->setToolTip(richTip(tr("Tooltip Filmtyp")));

    const QString path = g_filmTypeFile.isEmpty()
                             ? kfpp::FilmTypeFilePath(QCoreApplication::applicationDirPath(), QDir::currentPath())
                             : g_filmTypeFile;
    const kfpp::SFilmTypeFile file = kfpp::ReadFilmTypeFile(path);
    m_aFilmTypes = file.types;
    // Counts records only. For the rows A, separator, B, A gets code 0 at row 0 and B gets code 1
    // at row 2.
    int code = 0;
    for (const kfpp::SFilmTypeFile::SRow& row : file.rows) {
        if (row.separator) {
            m_pFilmTypComboBox->insertSeparator(m_pFilmTypComboBox->count());
        } else {
            m_pFilmTypComboBox->addItem(QIcon(), row.name, QVariant(code++));
        }
    }
    m_pFilmTypComboBox->setMaxVisibleItems(30);
    m_pFilmTypComboBox->setFixedHeight(26);
    // Connected after the rows are in: the first added item changes the current index, and the
    // slot would then use sliders that do not exist yet.
    connect(m_pFilmTypComboBox, &QComboBox::currentIndexChanged, this, &D::filmTypIndexChanged);

    auto* row = new QHBoxLayout();
    row->addWidget(m_pFilmTypBrowserButton);
    row->addWidget(m_pFilmTypResetButton);
    row->addWidget(m_pFilmTypComboBox);
    layout->addLayout(row);
    smallButton(m_pFilmTypPreButton, "FilmTypPre", tr("Tooltip Filmtyp PreButton"));
    m_pFilmTypPreButton->setCheckable(true);
    m_pFilmTypPreButton->setChecked(MP_UI_GetFilmTypPrePost() == 0);
    // `clicked` fires for user clicks and not for setChecked, so the two buttons can set each
    // other without calling each other's slots.
    connect(m_pFilmTypPreButton, &QPushButton::clicked, this, &D::filmTypPreButtonClicked);
    row->addWidget(m_pFilmTypPreButton);
    smallButton(m_pFilmTypPostButton, "FilmTypPost", tr("Tooltip Filmtyp PostButton"));
    m_pFilmTypPostButton->setCheckable(true);
    m_pFilmTypPostButton->setChecked(MP_UI_GetFilmTypPrePost() == 1);
    connect(m_pFilmTypPostButton, &QPushButton::clicked, this, &D::filmTypPostButtonClicked);
    row->addWidget(m_pFilmTypPostButton);
    m_pFilmTypPostButton->hide();

    auto slider = [&](const QString& label, const QString& low, const QString& high, const QString& groove,
                      const QString& tip, float value) {
        auto* s = new HDRSlider(this, label, low, high, QStringLiteral("%"), 0, 100, 10, 1, false, groove, false);
        s->setToolTip(richTip(tip));
        // The default has to be set before the reset that goes back to it. The callers connect the
        // slider afterwards, so this start value does not ask for a recompute.
        s->setDefaultValueF(value);
        s->resetToDefault();
        s->setKeyRepeatInterval(400);
        s->hide();
        layout->addWidget(s);
        return s;
    };
    m_pFilmTypIntensitySlider = slider(tr("Intensität"), tr("schwach"), tr("stark"),
                                       QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf"),
                                       tr("tooltip Filmtype Intensity Slider"), 1.0f);
    connect(m_pFilmTypIntensitySlider, &HDRSlider::valueUpdated, this, &D::filmTypIntensitySliderChanged);
    m_pFilmTypGrainingSlider =
        slider(tr("Körnung"), tr("gering"), tr("hoch"),
               QStringLiteral("stop:0 #6f6f6f, stop:0.1 #8f8f8f, stop:0.2 #5f5f5f, stop:0.3 #9f9f9f, stop:0.4 #5f5f5f, "
                              "stop:0.5 #afafaf, stop:0.6 #4f4f4f, stop:0.7 #bfbfbf, stop:0.8 #3f3f3f, "
                              "stop:0.9 #cfcfcf, stop:1 #2f2f2f"),
               tr("tooltip Filmtype Graining Slider"), 0.2f);
    connect(m_pFilmTypGrainingSlider, &HDRSlider::valueUpdated, this, &D::filmTypGrainingSliderChanged);
    RefreshFilmTypeValues();
    m_pFilmTypGroupBox->hide();
}

// Gives a code that is a valid index, or 0. Separators and an empty combo have no item data, which
// reads as 0 as well, so with an empty list the 0 is no valid index and callers must test the
// size.
int HDRPostProcessingDockWidget::CurrentFilmType() const {
    if (!m_pFilmTypComboBox) return 0;
    const int code = m_pFilmTypComboBox->currentData(Qt::UserRole).toInt();
    return code >= 0 && code < int(m_aFilmTypes.size()) ? code : 0;
}

// Reads both sliders without a null test, so it may run only once they are built.
void HDRPostProcessingDockWidget::RefreshFilmTypeValues() {
    m_iFilmTypeSelection.store(CurrentFilmType());
    m_fFilmIntensity.store(m_pFilmTypIntensitySlider->getValueF());
    m_fFilmGraining.store(m_pFilmTypGrainingSlider->getValueF());
}

// Everything a new film type entails except the recompute, so that the variants browser can use it
// with its own update.
void HDRPostProcessingDockWidget::handleFilmTypIndexChanged() {
    const int code = CurrentFilmType();
    m_pFilmTypResetButton->setEnabled(code != 0);
    m_pFilmTypIntensitySlider->setValueF(1.0f);
    // With no film types loaded the code is 0 and 0 < 0 fails, so the graining falls back to 0.
    const float grain = code < int(m_aFilmTypes.size()) ? m_aFilmTypes[size_t(code)][kfpipeline::eFilmGrainStrength] : 0.0f;
    m_pFilmTypGrainingSlider->setDefaultValueF(grain);
    m_pFilmTypGrainingSlider->resetToDefault();
    if (kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock()) presets->SetFilmTypeForAll(code);
    if (m_pPostProcessing) m_pPostProcessing->SetFilmType(code);
    // Comes after the slider resets, so that the new values are stored and not those of the
    // previous look.
    RefreshFilmTypeValues();
}

void HDRPostProcessingDockWidget::filmTypIndexChanged() {
    handleFilmTypIndexChanged();
    RequestRecompute();
}

// The change of row runs filmTypIndexChanged, which does the rest; on row 0 already, no signal
// comes and nothing is recomputed.
void HDRPostProcessingDockWidget::filmTypResetButtonClicked() { m_pFilmTypComboBox->setCurrentIndex(0); }

void HDRPostProcessingDockWidget::filmTypIntensitySliderChanged() {
    RefreshFilmTypeValues();
    RequestRecompute();
}

void HDRPostProcessingDockWidget::filmTypGrainingSliderChanged() { filmTypIntensitySliderChanged(); }

void HDRPostProcessingDockWidget::filmTypPreButtonClicked() {
    // Qt has already toggled the clicked button, so the other takes the opposite state. Clicking a
    // checked Pre therefore switches to Post.
    m_pFilmTypPostButton->setChecked(!m_pFilmTypPreButton->isChecked());
    SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::filmTypPostButtonClicked() {
    m_pFilmTypPreButton->setChecked(!m_pFilmTypPostButton->isChecked());
    SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::SetFilmTypPrePost() {
    MP_UI_SetFilmTypPrePost(m_pFilmTypPreButton->isChecked() ? 0 : 1);
    // For code 0 the new position is stored but no recompute is asked for.
    if (CurrentFilmType() > 0) RequestRecompute();
}

void HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked() {
    const bool previewOnEntry = kfmodel::PreviewMode();
    const int entry = m_pFilmTypComboBox->currentIndex();
    std::vector<int> rowOfVariant;
    // The callback applies a row for its preview. A result of -2 ends the slot with no further
    // change; any other result outside rowOfVariant goes back to the entry row. If result is 3 and
    // rowOfVariant[3] is 5, row 5 is chosen.
    const int result = RunVariantBrowser(
        m_pFilmTypComboBox->count(), entry, [this](int b) { return m_pFilmTypComboBox->itemText(b); },
        [this](int b) {
            m_pFilmTypComboBox->SetCurrentIndex(b, true);
            handleFilmTypIndexChanged();
            MarkChangedAndUpdate();
        },
        rowOfVariant);
    if (result == -2) return;
    const int row = result >= 0 && result < int(rowOfVariant.size()) ? rowOfVariant[size_t(result)] : entry;
    m_pFilmTypComboBox->SetCurrentIndex(row, true);
    handleFilmTypIndexChanged();
    FinishVariantBrowser(previewOnEntry);
    if (kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock()) presets->RecalculatePresets(1);
}
