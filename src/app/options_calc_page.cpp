// The calculation page of the options window. It is never shown, but its
// controls hold live state for the whole run: the three luminance sliders are
// the program's luminance weights and the TM3d slider feeds the core.
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/options_window.h"
#include "core/illustrations.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "gui/helper.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"

namespace {

QString tipOptionsCalcPage(const QString& translated) { return Helper::RichToolTip(translated); }

// The single arg call fills all three places, giving the grey rgb(46,46,46), before the frame host
// replaces the border colour tag.
QString illustrationStyle() {
    return GUI::FrameHost().ReplaceStyleTags(
        QStringLiteral("border-style: inset; border-width: 2px; border-color: #STYLE_BORDERCOLOR; "
                       "background: rgb(%1,%1,%1);")
            .arg(46),
        INT_MAX);
}

// Sets the default first and then resets to it, so the slider starts there. The callers connect
// valueUpdated only after this returns, so giving a slider its start value runs none of the page's
// handlers.
HDRSlider* calcSlider(QWidget* parent, const QString& name, const QString& left, const QString& right,
                      const QString& unit, int min, int max, int step, const char* gradient, int def,
                      const QString& tooltip) {
    auto* s = new HDRSlider(parent, name, left, right, unit, min, max, step, 1, false, QLatin1String(gradient), true);
    s->setDefaultValue(def);
    s->resetToDefault();
    s->setFixedWidth(320);
    s->setToolTip(tipOptionsCalcPage(tooltip));
    return s;
}

}  // namespace

// Creates the controls that the other methods here read through member pointers without a null
// check, so it has to run before them. It draws no illustration itself: the picture labels stay
// empty until the matching change handler runs.
void HDROptionsWindow::buildCalculationPage() {
    m_pCalculationPage = new QWidget();
    m_pCalculationPage->setObjectName(QStringLiteral("properties_calc"));
    auto* pageLayout = new QVBoxLayout(m_pCalculationPage);
    pageLayout->setContentsMargins(1, 1, 1, 1);
    // Ties the page to its layout's size hint, so it cannot be resized apart from its contents.
    pageLayout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives each group the same margins and hides it once it is in the page. Each box is made
    // before its contents because the controls below take it as their parent.
    auto group = [&](const QString& title, QLayout* inner) {
        auto* g = new QGroupBox(title, m_pCalculationPage);
        inner->setContentsMargins(12, 4, 12, 4);
        g->setLayout(inner);
        pageLayout->addWidget(g);
        g->hide();
        return g;
    };

    // Quality.
    auto* qualityOuter = new QHBoxLayout();
    auto* qualityColumn = new QVBoxLayout();
    qualityOuter->addLayout(qualityColumn);
    qualityOuter->addSpacing(56);
    m_pCalcGroups[0] = group(tr("Qualität"), qualityOuter);
    QGroupBox* g0 = m_pCalcGroups[0];
    qualityColumn->addWidget(new QLabel(tr("Warnung CalcOptions"), g0), 0, Qt::AlignLeft);
    auto* gap = new QLabel(g0);
    gap->setFixedSize(10, 6);
    qualityColumn->addWidget(gap);
    auto* qualityRow = new QHBoxLayout();
    auto* sliders = new QVBoxLayout();
    m_pQualitySlider = calcSlider(g0, tr("Berechnungsqualität"), tr("minimal"), tr("maximal"), tr("%"), 1, 200, 5,
                                  "stop:0 #3f3f3f, stop:1 #bfbfbf", 100, tr("m_pQualitySlider"));
    m_pSuperquadricSlider = calcSlider(g0, tr("Superquadrik"), tr("klein"), tr("groß"), tr("%"), 1, 100, 5,
                                       "stop:0 #3f3f3f, stop:1 #bfbfbf", 50, tr("m_pSuperquadricSlider"));
    connect(m_pQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    connect(m_pSuperquadricSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    sliders->addWidget(m_pQualitySlider);
    sliders->addWidget(m_pSuperquadricSlider);
    qualityRow->addLayout(sliders);
    qualityRow->addSpacing(10);
    m_pQualityLabel = new QLabel(g0);
    m_pQualityLabel->setFixedSize(101, 101);
    m_pQualityLabel->setAlignment(Qt::AlignCenter);
    // The picture is shown unscaled and centred, so the smaller one that qualityChanged draws for
    // a lower quality appears smaller instead of being stretched to the label.
    m_pQualityLabel->setScaledContents(false);
    m_pQualityLabel->setToolTip(tipOptionsCalcPage(tr("m_pQualityLabel")));
    qualityRow->addWidget(m_pQualityLabel);
    qualityRow->addSpacing(10);
    auto* rates = new QVBoxLayout();
    rates->setSpacing(1);
    auto* ratesTitle = new QLabel(tr("Abtastrate"), g0);
    ratesTitle->setFixedSize(160, 18);
    rates->addWidget(ratesTitle, 0, Qt::AlignTop);
    const QString rateNames[6] = {tr("niedrig"), tr("normal"), tr("hoch"), tr("ultra"), tr("extrem"), tr("ultimativ")};
    for (int i = 0; i < 6; ++i) {
        m_pSampleRateButton[i] = new QPushButton(rateNames[i], g0);
        m_pSampleRateButton[i]->setCheckable(true);
        m_pSampleRateButton[i]->setFixedSize(160, 18);
        m_pSampleRateButton[i]->setToolTip(tipOptionsCalcPage(tr("Tooltip Abtastrate low")));
        // The six buttons belong to no button group; sampleRateClicked is what keeps a single one
        // checked.
        connect(m_pSampleRateButton[i], &QPushButton::clicked, this, &HDROptionsWindow::sampleRateClicked);
        rates->addWidget(m_pSampleRateButton[i]);
        // The two highest rates are created and connected like the others but hidden. They must
        // still exist, since sampleRateClicked walks the whole array and compares against these
        // two.
        if (i >= 4) {
            m_pSampleRateButton[i]->setFlat(true);
            m_pSampleRateButton[i]->hide();
        }
    }
    qualityRow->addLayout(rates);
    qualityColumn->addLayout(qualityRow);

    // Merge options.
    auto* hdrColumn = new QVBoxLayout();
    m_pCalcGroups[1] = group(tr("HDR Optionen"), hdrColumn);
    QGroupBox* g1 = m_pCalcGroups[1];
    auto* blurRow = new QHBoxLayout();
    m_pBlurModeLabel = new QLabel(tr("Glättungsmodus"), g1);
    m_pBlurModeLabel->setFixedWidth(160);
    m_pBlurModeComboBox = new GUI::CComboBox(g1);
    m_pBlurModeComboBox->setFixedWidth(150);
    // The items go in before the signal is connected, because the first item added to an empty
    // combo box moves its index from -1 to 0 and would already report a change.
    m_pBlurModeComboBox->addItem(tr("Linear"), 0);
    m_pBlurModeComboBox->addItem(tr("Bilinear"), 1);
    m_pBlurModeComboBox->addItem(tr("Trilinear"), 2);
    m_pBlurModeComboBox->addItem(tr("Quadlinear"), 3);
    m_pBlurModeComboBox->setToolTip(tipOptionsCalcPage(tr("m_pBlurModeComboBox")));
    connect(m_pBlurModeComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    blurRow->addWidget(m_pBlurModeLabel);
    blurRow->addWidget(m_pBlurModeComboBox);
    blurRow->addStretch(1);
    hdrColumn->addLayout(blurRow);
    hdrColumn->addSpacing(5);
    auto* separator = new QWidget(g1);
    separator->setFixedHeight(1);
    separator->setStyleSheet(
        GUI::FrameHost().ReplaceStyleTags(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+3;"), INT_MAX));
    hdrColumn->addWidget(separator);
    hdrColumn->addSpacing(5);
    auto* optimizeRow = new QHBoxLayout();
    m_pOptimizeSlider = calcSlider(g1, tr("Belichtungskurve"), tr("dunkel"), tr("hell"), tr("%"), -100, 100, 5,
                                   "stop:0 #0f0f0f, stop:1 #efefef", 0, tr("m_pOptimizeSlider"));
    connect(m_pOptimizeSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::optimizeChanged);
    optimizeRow->addWidget(m_pOptimizeSlider);
    optimizeRow->addSpacing(10);
    m_pOptimizeLabel = new QLabel(g1);
    m_pOptimizeLabel->setFixedSize(101, 51);
    m_pOptimizeLabel->setAlignment(Qt::AlignCenter);
    m_pOptimizeLabel->setToolTip(tipOptionsCalcPage(tr("m_pOptimizeLabel")));
    optimizeRow->addWidget(m_pOptimizeLabel);
    hdrColumn->addLayout(optimizeRow);

    // Tone mapping.
    auto* tmRow = new QHBoxLayout();
    m_pCalcGroups[2] = group(tr("Tonemapping Optionen"), tmRow);
    m_pTM3dRSlider = calcSlider(m_pCalcGroups[2], tr("Iterationen"), tr("keine"), tr("maximal"), QStringLiteral(" "),
                                0, 20, 1, "stop:0 #1f1f1f, stop:1 #dfdfdf", 0, tr("Tooltip Options m_pTM3dRSlider"));
    connect(m_pTM3dRSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::TM3dChanged);
    tmRow->addWidget(m_pTM3dRSlider);
    tmRow->addStretch(1);

    // Luminance weights.
    auto* lumColumn = new QVBoxLayout();
    m_pCalcGroups[3] = group(tr("Luminanzkonvertierung"), lumColumn);
    QGroupBox* g3 = m_pCalcGroups[3];
    auto* presetRow = new QHBoxLayout();
    m_pLuminancePresetsLabel = new QLabel(tr("Voreinstellungen"), g3);
    m_pLuminancePresetsLabel->setFixedWidth(160);
    m_pLuminancePresetsComboBox = new GUI::CComboBox(g3);
    m_pLuminancePresetsComboBox->setFixedWidth(150);
    // The item data is the preset's number, which differs from the list position: SDTV is at index
    // 2 but carries 3. The user's own entry has to stay at index 0, as luminancePresetSelected and
    // luminanceSliderUpdated both rely on that position.
    m_pLuminancePresetsComboBox->addItem(tr("Benutzer"), -1);
    m_pLuminancePresetsComboBox->addItem(tr("Linear"), 1);
    m_pLuminancePresetsComboBox->addItem(tr("SDTV"), 3);
    m_pLuminancePresetsComboBox->addItem(tr("HDTV"), 2);
    m_pLuminancePresetsComboBox->setToolTip(tipOptionsCalcPage(tr("m_pLuminancePresetsComboBox")));
    connect(m_pLuminancePresetsComboBox, &QComboBox::currentIndexChanged, this,
            &HDROptionsWindow::luminancePresetSelected);
    presetRow->addWidget(m_pLuminancePresetsLabel);
    presetRow->addWidget(m_pLuminancePresetsComboBox);
    presetRow->addStretch(1);
    lumColumn->addLayout(presetRow);
    auto* lumRow = new QHBoxLayout();
    auto* lumSliders = new QVBoxLayout();
    m_pLuminanceRSlider = calcSlider(g3, tr("Rot"), QString(), QString(), tr("%"), 0, 100, 5,
                                     "stop:0 #080000, stop:1 #f80000", 50, tr("m_pLuminanceRSlider"));
    m_pLuminanceGSlider = calcSlider(g3, tr("Grün"), QString(), QString(), tr("%"), 0, 100, 5,
                                     "stop:0 #000800, stop:1 #00f800", 50, tr("m_pLuminanceGSlider"));
    m_pLuminanceBSlider = calcSlider(g3, tr("Blau"), QString(), QString(), tr("%"), 0, 100, 5,
                                     "stop:0 #000008, stop:1 #0000f8", 50, tr("m_pLuminanceBSlider"));
    // One handler serves all three sliders and finds the moved one through sender().
    for (HDRSlider* s : {m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider}) {
        connect(s, &HDRSlider::valueUpdated, this, &HDROptionsWindow::luminanceSliderUpdated);
        lumSliders->addWidget(s);
    }
    lumRow->addLayout(lumSliders);
    lumRow->addSpacing(10);
    m_pLuminanceColorLabel = new QLabel(g3);
    m_pLuminanceColorLabel->setFixedSize(101, 101);
    m_pLuminanceColorLabel->setToolTip(tipOptionsCalcPage(tr("m_pLuminanceColorLabel")));
    lumRow->addWidget(m_pLuminanceColorLabel);
    lumRow->addSpacing(10);
    m_pLuminanceArrowLabel = new QLabel(g3);
    m_pLuminanceArrowLabel->setPixmap(GUI::ThemeIcon(QStringLiteral("PfeilRechts")).pixmap(32, 16));
    m_pLuminanceArrowLabel->setFixedSize(34, 101);
    m_pLuminanceArrowLabel->setAlignment(Qt::AlignCenter);
    lumRow->addWidget(m_pLuminanceArrowLabel);
    lumRow->addSpacing(10);
    m_pLuminanceGrayLabel = new QLabel(g3);
    // Both pictures have to be the same size: luminanceUpdated takes the width and height of the
    // colour label for the wheel shown here too.
    m_pLuminanceGrayLabel->setFixedSize(m_pLuminanceColorLabel->size());
    m_pLuminanceGrayLabel->setToolTip(tipOptionsCalcPage(tr("m_pLuminanceGrayLabel")));
    lumRow->addWidget(m_pLuminanceGrayLabel);
    lumColumn->addLayout(lumRow);

    const QString style = illustrationStyle();
    for (QLabel* l : {m_pQualityLabel, m_pOptimizeLabel, m_pLuminanceColorLabel, m_pLuminanceGrayLabel})
        l->setStyleSheet(style);
}

// The image borrows the caller's pixels without copying them and takes w * 4 bytes per row, so the
// rows must be packed and the buffer must outlive the call. The callers' local buffers end soon
// afterwards, which is why the label receives a pixmap and not the image.
void HDROptionsWindow::showArgb(QLabel* label, const uint32_t* pixels, int w, int h) {
    const QImage image(reinterpret_cast<const uchar*>(pixels), w, h, w * 4, QImage::Format_ARGB32);
    const GUI::SThreadSafePixmap pixmap(&image);
    label->setPixmap(pixmap.m_Pixmap);
}

// Works only as a slot: in a direct call sender() would be null and the loop would uncheck all six
// buttons.
void HDROptionsWindow::sampleRateClicked() {
    QObject* from = sender();
    // The clicked button is checked again explicitly, since a click on the one already chosen has
    // just toggled it off.
    for (QPushButton* b : m_pSampleRateButton) b->setChecked(b == from);
    // The notice only informs. The rate is already selected, no answer is read, and the change is
    // reported afterwards in either case.
    if (from == m_pSampleRateButton[4] || from == m_pSampleRateButton[5]) {
        const QString text = from == m_pSampleRateButton[4] ? tr("Achtung: Abtastdichte Stufe 5")
                                                            : tr("Achtung: Abtastdichte Stufe 6");
        GUI::Dialogs().Notice(this, QString(), text, tr("Ok"), QMessageBox::Warning);
    }
    anythingChanged();
}

// Serves both sliders: the quality sets the size of the picture and the superquadric value sets
// the exponent of the shape drawn in it.
void HDROptionsWindow::qualityChanged() {
    const float q = m_pQualitySlider->getValueF();
    const float s = m_pSuperquadricSlider->getValueF();
    const int W = m_pQualityLabel->width(), H = m_pQualityLabel->height();
    // For the 101 pixel label, a q of 0.5 gives a scale of 0.675 and 68 pixels, and a q of 1 gives
    // 0.95 and 95 pixels. From a q of about 1.1 the scale exceeds 1 and the clamp holds the
    // picture at the label's size. The lower limit of 5 keeps the buffer from being empty.
    const float scale = q * 0.55f + 0.4f;
    const int w = MP_clampInt(int(float(W) * scale), 5, W);
    const int h = MP_clampInt(int(float(H) * scale), 5, H);
    // Falls in a straight line from 7 at an s of 0 to 0 at an s of 1, so 0.5 gives 3.5.
    const float exponent = (1.0f - s) * 7.0f;
    std::vector<uint32_t> buffer(size_t(w) * size_t(h));
    // The width is passed a second time as the row length in pixels; it has to match the packed
    // rows showArgb expects.
    MP_UI_RenderQualityIllustration(buffer.data(), w, h, w, exponent);
    showArgb(m_pQualityLabel, buffer.data(), w, h);
    anythingChanged();
}

void HDROptionsWindow::optimizeChanged() {
    const float o = m_pOptimizeSlider->getValueF();
    // A larger slider value gives a smaller p: an o of 0 gives 4, 0.5 gives 2.125 and 1 gives
    // 0.25.
    const float p = (1.0f - o) * 3.75f + 0.25f;
    const int W = m_pOptimizeLabel->width(), H = m_pOptimizeLabel->height();
    std::vector<uint32_t> buffer(size_t(W) * size_t(H));
    MP_UI_RenderOptimizeIllustration(buffer.data(), W, H, W, p);
    showArgb(m_pOptimizeLabel, buffer.data(), W, H);
    anythingChanged();
}

// Hands the level to the core at once, whereas luminanceUpdated only stores its weights and leaves
// passing them on to applyLuminanceWeights.
void HDROptionsWindow::TM3dChanged() {
    // The whole slider value: a position times 20 in double precision comes
    // out one lower for several values.
    MP_UI_SetTM3d(getTM3dLevel());
    anythingChanged();
}

void HDROptionsWindow::luminancePresetSelected() {
    // The user's entry stands for whatever the sliders hold, so there are no weights to fetch for
    // it.
    if (m_pLuminancePresetsComboBox->currentIndex() == 0) return;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    MP_UI_GetLuminancePreset(m_pLuminancePresetsComboBox->currentData().toInt(), &r, &g, &b);
    // A valueUpdated signal from any of these would run luminanceSliderUpdated, which would set
    // the list back to the user's entry and rebalance the other two colours. The silent setters
    // are used for that reason, and luminanceUpdated is then called once for all three.
    m_pLuminanceRSlider->setValueFSilent(r);
    m_pLuminanceGSlider->setValueFSilent(g);
    m_pLuminanceBSlider->setValueFSilent(b);
    luminanceUpdated();
}

void HDROptionsWindow::luminanceSliderUpdated() {
    {
        // Weights moved by hand no longer belong to a preset, so the list goes to the user's
        // entry. The blocker keeps that change from being reported as a selection, and its scope
        // ends before the sliders are touched.
        const QSignalBlocker block(m_pLuminancePresetsComboBox);
        m_pLuminancePresetsComboBox->setCurrentIndex(0);
    }
    // Without a slider as the sender, the rebalancing is skipped and the values are stored and
    // drawn as they are.
    HDRSlider* s = qobject_cast<HDRSlider*>(sender());
    HDRSlider *a = nullptr, *b = nullptr;
    if (s == m_pLuminanceRSlider) a = m_pLuminanceGSlider, b = m_pLuminanceBSlider;
    else if (s == m_pLuminanceGSlider) a = m_pLuminanceRSlider, b = m_pLuminanceBSlider;
    else if (s == m_pLuminanceBSlider) a = m_pLuminanceRSlider, b = m_pLuminanceGSlider;
    if (s && a && b) {
        const float f = 1.0f - s->getValueF();
        const float sum = a->getValueF() + b->getValueF();
        // The even split stands in when the other two are nearly zero, where the division would be
        // by zero or meaningless. With red going from 1 to 0.8 and the others at 0, each of them
        // receives 0.1.
        float shareA = 0.5f, shareB = 0.5f;
        if (sum > 0.01f) {
            shareA = a->getValueF() / sum;
            shareB = b->getValueF() / sum;
        }
        a->setValueFSilent(shareA * f);
        b->setValueFSilent(shareB * f);
        // Takes the remainder from the values read back, so that any rounding in the other two
        // sliders ends up in the moved one and the sum stays at 1.
        s->setValueFSilent(1.0f - (a->getValueF() + b->getValueF()));
    }
    luminanceUpdated();
}

// The common end of a preset choice and a slider move: stores the weights, redraws what depends on
// them and reports the change.
void HDROptionsWindow::luminanceUpdated() {
    storeLuminanceWeights();
    const float r = m_pLuminanceRSlider->getValueF();
    const float g = m_pLuminanceGSlider->getValueF();
    const float b = m_pLuminanceBSlider->getValueF();
    const int W = m_pLuminanceColorLabel->width(), H = m_pLuminanceColorLabel->height();
    // The colour field does not depend on the weights, so it is drawn on the first call only, with
    // the empty buffer as the sign that it is still due. This relies on the label keeping its
    // fixed size.
    if (m_ColorFieldBuffer.empty()) {
        m_ColorFieldBuffer.resize(size_t(W) * size_t(H));
        MP_UI_RenderLuminanceColorField(m_ColorFieldBuffer.data(), W, H, W);
        showArgb(m_pLuminanceColorLabel, m_ColorFieldBuffer.data(), W, H);
    }
    std::vector<uint32_t> wheel(size_t(W) * size_t(H));
    MP_UI_RenderLuminanceColorWheel(wheel.data(), W, H, W, r, g, b);
    showArgb(m_pLuminanceGrayLabel, wheel.data(), W, H);
    anythingChanged();
}

// Copies the slider values into members, so that applyLuminanceWeights can work from them without
// touching a widget.
void HDROptionsWindow::storeLuminanceWeights() {
    m_fLuminanceWeight[0].store(m_pLuminanceRSlider->getValueF());
    m_fLuminanceWeight[1].store(m_pLuminanceGSlider->getValueF());
    m_fLuminanceWeight[2].store(m_pLuminanceBSlider->getValueF());
}

// Passes on the weights last stored, not the sliders' current positions, so storeLuminanceWeights
// has to come first after a change.
void HDROptionsWindow::applyLuminanceWeights() {
    MP_UI_SetLuminanceWeights(m_fLuminanceWeight[0].load(), m_fLuminanceWeight[1].load(),
                              m_fLuminanceWeight[2].load());
}

// Takes the three values as given: nothing is rebalanced here, so weights meant to sum to 1 must
// arrive that way. Unlike a slider move, it does not call luminanceUpdated, so it neither redraws
// the wheel nor reports a change, and the preset list keeps its entry.
void HDROptionsWindow::setLuminanceWeights(float r, float g, float b) {
    m_pLuminanceRSlider->setValueFSilent(r);
    m_pLuminanceGSlider->setValueFSilent(g);
    m_pLuminanceBSlider->setValueFSilent(b);
    storeLuminanceWeights();
    applyLuminanceWeights();
}
