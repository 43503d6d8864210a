/*
 * Builds the white balance part of the RAW dialog and keeps its three inputs in step: a preset
 * list, a temperature field and a colour strip to click or drag on. Each input ends in
 * UpdateWhiteBalanceIllustration, which redraws the strip, stores the result in
 * m_fWhiteBalanceKelvin and refreshes the import settings. Temperatures run from 1000 to 16500 K,
 * and -1 stands for automatic. A value from the strip or the field selects the hidden last row of
 * the list, so that no preset appears chosen.
 */
#include "gui/raw/white_balance_selector.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <vector>

#include "core/illustrations.h"
#include "core/mp_timing.h"
#include "core/statistics.h"
#include "gui/frame_host.h"
#include "gui/raw/raw_development_window.h"

namespace GUI {
// The position in this table is the row in the list, and two places are fixed: automatic comes
// first and the invisible placeholder last. New presets belong between them, and the array size
// has to grow with them. A size larger than the number of entries would leave a zeroed last row
// with a null text.
const SWhiteBalancePreset kWhiteBalancePresets[15] = {
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "automatisch"), -1},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Kerzenschein"), 1500},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 60 Watt"), 2680},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 100 Watt"), 2800},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 200 Watt"), 3000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Halogenlampe"), 3200},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Leuchtstofflampe"), 4000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Morgen-/Abendsonne"), 5000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Vor-/Nachmittagssonne"), 5500},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Mittagssonne"), 5700},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "bedeckter Himmel"), 7000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Nebel"), 8000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Blauer Himmel (Schatten)"), 9000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "nördliches Himmelslicht"), 15000},
    {"###invisible###", 0},
};
}  // namespace GUI

namespace {
// The field's range and the two end labels repeat these limits as plain numbers, so all of them
// must change together.
constexpr float kLowestKelvin = 1000.0f;
constexpr float kHighestKelvin = 16500.0f;
// Size of the rendered image in pixels. The label stretches it to its own width, so this need not
// match the widget.
constexpr int kStripWidth = 100;
constexpr int kStripHeight = 30;

// Used for automatic: the field cannot show -1 and falls back to its minimum of 1000, which the
// transparent text keeps out of sight.
const char kSpinBoxHidden[] =
    "QSpinBox { color: transparent; } QSpinBox::up-button { width: 0px; height: 0px; } "
    "QSpinBox::down-button { width: 0px; height: 0px; } QToolTip { background: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }";
// The #STYLE_ tags are not valid Qt colours; ReplaceStyleTags has to fill them in before the sheet
// is set.
const char kSpinBoxThemed[] =
    "QSpinBox { color: #STYLE_TEXTCOLOR; } QSpinBox::up-button { width: 0px; height: 0px; } "
    "QSpinBox::down-button { width: 0px; height: 0px; } QToolTip { background: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }";
// Contains no style tags and can be set directly.
const char kSpinBoxBlack[] =
    "QSpinBox { color: black; } QSpinBox::up-button { width: 0px; height: 0px; } "
    "QSpinBox::down-button { width: 0px; height: 0px; }";

// As a free function it has to name the dialog class, so that the key is looked up in the context
// under which QT_TR_NOOP marks it in the dialog's method.
QString tipWhiteBalanceSelector(const char* key) {
    return QStringLiteral("<H4><p>") + HDRRAWDevelopmentWindow::tr(key) + QStringLiteral("</p></H4><p></p>");
}
}  // namespace

// ---- the two widgets ----

void HDRWhiteBalanceSpinBox::focusInEvent(QFocusEvent* event) {
    QSpinBox::focusInEvent(event);
    emit gotFocus();
}

// Maps the position linearly: with a width of 310, x = 62 gives 1000 + 15500 * 0.2 = 4100 K.
// Nothing is clamped here, so x = -31 gives -550; the receiving slot has to limit the value. The
// width must not be 0.
f32 HDRWhiteBalanceLabel::KelvinAt(int x, int width) {
    return kLowestKelvin + (kHighestKelvin - kLowestKelvin) * float(x) / float(width);
}

void HDRWhiteBalanceLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit valueSelected(KelvinAt(int(event->position().x()), width()));
}

// While a button is held, Qt keeps sending moves after the pointer has left the label, so x may be
// negative or larger than the width.
void HDRWhiteBalanceLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    emit valueSelected(KelvinAt(int(event->position().x()), width()));
}

// ---- the group's contents and slots of the dialog ----

void HDRRAWDevelopmentWindow::buildWhiteBalanceGroup(QVBoxLayout* layout) {
    QGroupBox* group = m_pWhiteBalanceGroupBox;
    m_pWhiteBalanceListWidget = new QListWidget(group);
    m_pWhiteBalanceListWidget->setFixedHeight(250);
    m_pWhiteBalanceListWidget->setToolTip(tipWhiteBalanceSelector(QT_TR_NOOP("RAW WhiteBalance Listbox")));
    const int rows = int(std::size(GUI::kWhiteBalancePresets));
    for (int row = 0; row < rows; ++row) {
        const GUI::SWhiteBalancePreset& p = GUI::kWhiteBalancePresets[row];
        // The placeholder's text is never seen, so it is not looked up for translation.
        const QString text = row == rows - 1 ? QLatin1String(p.text) : tr(p.text);
        auto* item = new QListWidgetItem(text, m_pWhiteBalanceListWidget);
        item->setData(Qt::UserRole, p.kelvin);
        // Automatic has no temperature to turn into a colour. The other rows get theirs as a faint
        // tint, with an alpha of 64 out of 255, so the text stays readable.
        if (row >= 1) {
            float r = 0, g = 0, b = 0;
            MP_UI_KelvinToRGB(float(p.kelvin), &r, &g, &b);
            item->setBackground(QColor(int(255 * r), int(255 * g), int(255 * b), 64));
        }
    }
    // Hidden but still a row, so setCurrentRow can select it to clear the visible choice.
    m_pWhiteBalanceListWidget->item(rows - 1)->setHidden(true);
    layout->addWidget(m_pWhiteBalanceListWidget);

    auto* container = new QWidget(group);
    container->setStyleSheet(QStringLiteral("background-color: transparent;"));
    container->setFixedHeight(75);
    auto* grid = new QGridLayout(container);
    m_pWhiteBalanceMinLabel = new QLabel(QStringLiteral("%1K").arg(1000), container);
    m_pWhiteBalanceMinLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_pWhiteBalanceMinLabel, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pWhiteBalanceTitleLabel = new QLabel(tr("Farbtemperatur"), container);
    m_pWhiteBalanceTitleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceTitleLabel->setMinimumWidth(100);
    // A gap before the temperature field, which the longer titles reach.
    m_pWhiteBalanceTitleLabel->setContentsMargins(0, 0, 5, 0);
    grid->addWidget(m_pWhiteBalanceTitleLabel, 0, 1);
    m_pWhiteBalanceSpinBox = new HDRWhiteBalanceSpinBox(container);
    m_pWhiteBalanceSpinBox->setFixedWidth(40);
    m_pWhiteBalanceSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Whole numbers outside the range are clamped by the spin box, so the -1 of automatic becomes
    // 1000.
    m_pWhiteBalanceSpinBox->setRange(1000, 16500);
    m_pWhiteBalanceSpinBox->setToolTip(tipWhiteBalanceSelector(QT_TR_NOOP("RAW WhiteBalance Temperatur Slider")));
    m_pWhiteBalanceSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    grid->addWidget(m_pWhiteBalanceSpinBox, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    m_pWhiteBalanceMaxLabel = new QLabel(QStringLiteral("%1K").arg(16500), container);
    m_pWhiteBalanceMaxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_pWhiteBalanceMaxLabel, 0, 3, Qt::AlignRight | Qt::AlignBottom);
    m_pWhiteBalanceLabel = new HDRWhiteBalanceLabel(container);
    m_pWhiteBalanceLabel->setScaledContents(true);
    // The layout has not run yet, so the width comes from the group's maximum. That maximum must
    // be set before this call; otherwise it is Qt's huge default.
    m_pWhiteBalanceLabel->setFixedSize(group->maximumWidth() - 40, kStripHeight);
    m_pWhiteBalanceLabel->setStyleSheet(
        QStringLiteral("QLabel { border-style: solid; border-width: 2px; border-color: black; }"));
    grid->addWidget(m_pWhiteBalanceLabel, 1, 0, 1, 4, Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(container);
}

void HDRRAWDevelopmentWindow::UpdateWhiteBalanceIllustration(float kelvin) {
    // Position on the strip from 0 to 1: 5000 K gives 4000 / 15500, about 0.26. Automatic gives
    // about -0.06, which lies left of the strip.
    const float t = (kelvin - kLowestKelvin) / (kHighestKelvin - kLowestKelvin);
    std::vector<uint32_t> strip(size_t(kStripWidth) * kStripHeight);
    const float drawn = MP_UI_RenderWhiteBalanceIllustration(strip.data(), kStripWidth, kStripHeight, kStripWidth,
                                                            kLowestKelvin, kHighestKelvin, t);
    // Automatic is exactly -1: the position round trip in float would give
    // -0.99994, which the readers would take for a temperature.
    m_fWhiteBalanceKelvin = kelvin < 0.0f ? -1.0f : drawn;
    // QImage uses the buffer without copying it, so strip must stay alive as long as image is in
    // use. A line is 100 pixels of 4 bytes.
    const QImage image(reinterpret_cast<const uchar*>(strip.data()), kStripWidth, kStripHeight, kStripWidth * 4,
                       QImage::Format_ARGB32);
    GUI::SThreadSafePixmap pixmap(&image);
    m_pWhiteBalanceLabel->setPixmap(pixmap.m_Pixmap);
    // Comes after m_fWhiteBalanceKelvin is set, so the refresh works with the new temperature.
    refreshImportSettings();
}

// Takes a list row, while the overload below takes a temperature, and the argument type alone
// decides: 5000 as an int is a row and is rejected, 5000.0f is a temperature.
void HDRRAWDevelopmentWindow::whiteBalanceSelected(int row) {
    // Turns away -1, Qt's value for no current row, and the hidden last row. The other slots
    // select that row, and its stored 0 must not become the temperature.
    if (row < 0 || row >= m_pWhiteBalanceListWidget->count() - 1) return;
    const float kelvin = m_pWhiteBalanceListWidget->item(row)->data(Qt::UserRole).toFloat();
    UpdateWhiteBalanceIllustration(kelvin);
    m_pWhiteBalanceSpinBox->setValue(int(m_fWhiteBalanceKelvin));
    // Row 0 is automatic and hides the number; the presets show it in the theme's text colour.
    const char* sheet = row == 0 ? kSpinBoxHidden : kSpinBoxThemed;
    m_pWhiteBalanceSpinBox->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(QLatin1String(sheet)));
}

void HDRRAWDevelopmentWindow::whiteBalanceSelected(f32 kelvin) {
    // Drags past the edge of the strip end here. Without the clamp a negative value would be taken
    // for automatic; with it, -550 becomes 1000 K.
    UpdateWhiteBalanceIllustration(MP_clamp(kelvin, kLowestKelvin, kHighestKelvin));
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
    m_pWhiteBalanceSpinBox->setValue(int(m_fWhiteBalanceKelvin));
}

void HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated() {
    // No clamp is needed, as the field's own range already keeps the value between 1000 and 16500.
    UpdateWhiteBalanceIllustration(float(m_pWhiteBalanceSpinBox->value()));
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
}

void HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged() {
    // Makes the number visible again if automatic had hidden it. Only the look changes; the
    // temperature is taken over in whiteBalanceSpinboxUpdated.
    m_pWhiteBalanceSpinBox->setStyleSheet(QLatin1String(kSpinBoxBlack));
}
