/*
 * Lets the user pick a colour and a border form, keeping the choice in progress apart from the
 * confirmed one. setColorAndBorder fills both pairs and has to run before the dialog opens;
 * showEvent then gets a field position for the colour and draws. A press or drag on the field goes
 * through report and valueSelected to styleColorSelected, and renderColorField redraws and takes
 * the new selected colour. Of the two buttons, only confirm copies the selection into the
 * confirmed pair.
 */
#include "gui/style_select_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "core/illustrations.h"
#include "gui/helper.h"
#include "gui/frame_host.h"

namespace {
constexpr int kFieldW = 350, kFieldH = 150, kSwatch = 150;

QString tipStyleSelectWindow(const QString& text) { return Helper::RichToolTip(text); }
}  // namespace

// Turns a pixel position into fractions of the size: x = 175 in a field 350 wide gives 0.5. A drag
// may leave the label, so the results are held between 0.001 and 0.999, and the size counts as at
// least 1 to avoid dividing by zero.
void HDRStyleColorLabel::report(const QPointF& pos) {
    const float w = float(std::max(1, width())), h = float(std::max(1, height()));
    emit valueSelected(std::clamp(float(pos.x()) / w, 0.001f, 0.999f), std::clamp(float(pos.y()) / h, 0.001f, 0.999f));
}

void HDRStyleColorLabel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    report(e->position());
}

void HDRStyleColorLabel::mouseMoveEvent(QMouseEvent* e) {
    QLabel::mouseMoveEvent(e);
    if (e->buttons() != Qt::NoButton) report(e->position());
}

HDRStyleSelectWindow::HDRStyleSelectWindow(QWidget* parent) : HDRInfoDialog(parent) {
    setObjectName(QStringLiteral("styleseelect_window"));
    setWindowTitle(tr("Interface Stil anpassen"));
    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->addLayout(column);

    auto* group = new QGroupBox(tr("Stil anpassen"), this);
    group->setFixedWidth(550);
    auto* groupLayout = new QVBoxLayout(group);
    const QString frame = QStringLiteral("QLabel { border-style: solid; border-width: 1px; border-color: black; }");

    auto* first = new QHBoxLayout();
    m_pColorField = new HDRStyleColorLabel(group);
    m_pColorField->setToolTip(tipStyleSelectWindow(tr("Tooltip ColorSelectLabel")));
    m_pColorField->setScaledContents(true);
    m_pColorField->setFixedSize(kFieldW, kFieldH);
    m_pColorField->setStyleSheet(frame);
    m_pColorField->setCursor(Qt::CrossCursor);
    connect(m_pColorField, &HDRStyleColorLabel::valueSelected, this, &HDRStyleSelectWindow::styleColorSelected);
    first->addWidget(m_pColorField, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // Same class as the field, but its signal is not connected here, so clicks on the swatch
    // select nothing.
    m_pSwatch = new HDRStyleColorLabel(group);
    m_pSwatch->setToolTip(tipStyleSelectWindow(tr("Tooltip ColorLabel")));
    m_pSwatch->setScaledContents(true);
    m_pSwatch->setFixedSize(kSwatch, kSwatch);
    m_pSwatch->setStyleSheet(frame);
    first->addWidget(m_pSwatch, 0, Qt::AlignRight | Qt::AlignVCenter);
    groupLayout->addLayout(first);

    auto* second = new QHBoxLayout();
    m_pBrightCheckBox = new QCheckBox(tr("helles Design"), group);
    m_pBrightCheckBox->setToolTip(tipStyleSelectWindow(tr("Tooltip helles Design")));
    m_pBrightCheckBox->setChecked(true);
    // setChecked does not emit clicked, so setting the box from code, as showEvent does, does not
    // redraw the field.
    connect(m_pBrightCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::brightCheckBoxClicked);
    second->addWidget(m_pBrightCheckBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pBorderCheckBox = new QCheckBox(tr("rundes Design"), group);
    m_pBorderCheckBox->setToolTip(tipStyleSelectWindow(tr("Tooltip rundes Design")));
    m_pBorderCheckBox->setChecked(true);
    connect(m_pBorderCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::borderCheckBoxClicked);
    second->addWidget(m_pBorderCheckBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    groupLayout->addLayout(second);
    column->addWidget(group);

    auto* buttons = new QHBoxLayout();
    buttons->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    m_pConfirmButton = new QPushButton(tr("Übernehmen"), this);
    // 76 x 34, or wider where the translated text needs it.
    m_pConfirmButton->setFixedSize(std::max(76, m_pConfirmButton->sizeHint().width()), 34);
    m_pConfirmButton->setToolTip(tipStyleSelectWindow(tr("tooltip Übernehmen")));
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::confirmClicked);
    buttons->addWidget(m_pConfirmButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pDiscardButton = new QPushButton(tr("Verwerfen"), this);
    m_pDiscardButton->setFixedSize(std::max(76, m_pDiscardButton->sizeHint().width()), 34);
    m_pDiscardButton->setToolTip(tipStyleSelectWindow(tr("tooltip Verwerfen")));
    connect(m_pDiscardButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::discardClicked);
    buttons->addWidget(m_pDiscardButton, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(buttons);
}

void HDRStyleSelectWindow::setColorAndBorder(QRgb colour, bool border) {
    // The mask drops the alpha byte: 0xFF336699 is kept as 0x336699.
    m_ConfirmedColor = m_SelectedColor = colour & 0xFFFFFFu;
    m_bConfirmedBorder = m_bSelectedBorder = border;
    m_pBorderCheckBox->setChecked(border);
}

void HDRStyleSelectWindow::showEvent(QShowEvent* event) {
    const int sum = int(qRed(m_ConfirmedColor)) + int(qGreen(m_ConfirmedColor)) + int(qBlue(m_ConfirmedColor));
    // The channel sum runs from 0 to 765, so 384 lies about halfway: 0x808080 gives 384 and counts
    // as bright, 0x7F7F7F gives 381 and counts as dark. The box must be set before the calls
    // below, which depend on its state.
    m_pBrightCheckBox->setChecked(sum >= 384);
    float x = 0.5f, y = 0.5f;
    MP_UI_RenderStylePreview(400, 100, int(m_ConfirmedColor), m_pBrightCheckBox->isChecked() ? 1 : 0, &x, &y);
    m_fX = x;
    m_fY = y;
    // This also replaces m_SelectedColor with the colour the renderer returns, so confirming
    // without a click stores that one.
    renderColorField(x, y);
    // No information panel: plain centring and show.
    centerOnMainWindow(this);
    QDialog::showEvent(event);
}

void HDRStyleSelectWindow::done(int result) { QDialog::done(result); }

void HDRStyleSelectWindow::styleColorSelected(float x, float y) {
    // The position is kept so that switching the brightness can redraw at the same spot.
    m_fX = x;
    m_fY = y;
    renderColorField(x, y);
}

void HDRStyleSelectWindow::brightCheckBoxClicked() { renderColorField(m_fX, m_fY); }

void HDRStyleSelectWindow::borderCheckBoxClicked() { m_bSelectedBorder = m_pBorderCheckBox->isChecked(); }

// Confirm and discard both end in close(), so the dialog result does not tell them apart; the
// confirmed values do, since discarding leaves them unchanged.
void HDRStyleSelectWindow::confirmClicked() {
    m_ConfirmedColor = m_SelectedColor;
    m_bConfirmedBorder = m_bSelectedBorder;
    close();
}

void HDRStyleSelectWindow::discardClicked() { close(); }

void HDRStyleSelectWindow::renderColorField(float x, float y) {
    const int bright = m_pBrightCheckBox->isChecked() ? 1 : 0;
    m_Field.assign(size_t(kFieldW) * kFieldH, 0);
    m_SelectedColor = QRgb(MP_UI_RenderStyleColorField(m_Field.data(), kFieldW, kFieldH, kFieldW, x, y, bright)) & 0xFFFFFFu;
    // QImage does not copy this buffer, so m_Field must not be resized while the image is in use.
    // Each row takes 350 * 4 = 1400 bytes.
    const QImage field(reinterpret_cast<const uchar*>(m_Field.data()), kFieldW, kFieldH, kFieldW * 4,
                       QImage::Format_ARGB32);
    m_pColorField->setPixmap(GUI::SThreadSafePixmap(&field).m_Pixmap);
    // The selected colour carries no alpha, which ARGB32 would show as fully transparent, so 0xFF
    // is put in: 0x336699 becomes 0xFF336699.
    m_SwatchPixels.assign(size_t(kSwatch) * kSwatch, 0xFF000000u | m_SelectedColor);
    const QImage swatch(reinterpret_cast<const uchar*>(m_SwatchPixels.data()), kSwatch, kSwatch, kSwatch * 4,
                        QImage::Format_ARGB32);
    m_pSwatch->setPixmap(GUI::SThreadSafePixmap(&swatch).m_Pixmap);
}
