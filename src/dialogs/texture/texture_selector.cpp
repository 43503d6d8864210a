/*
 * Shows up to 50 thumbnails of texture slots in a modal dialog and returns the slot pressed.
 * SelectTexture takes range and value from the slider, picks a grid for the screen size and slot
 * count and runs the dialog; the show event then renders the previews. A button's id in the button
 * group is its slot number, or negative when it has none, so the press handler gets the result
 * straight from the id. m_iValue starts as the slider's value and is replaced on a press, so
 * closing the dialog otherwise returns the old value.
 */
#include "dialogs/texture/texture_selector.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/views_compare.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/info_windows.h"
#include "pipeline/pipeline_services.h"

namespace {
// Paired with the rows below, these hold 3, 4, 6, 8, 10 and so on up to 50 slots. The products
// must keep rising, because ChooseGrid takes the first that fits, and no layout may exceed 10
// columns or 5 rows, the size of the button array.
constexpr int kLayoutColumns[CTextureSelector::kLayouts] = {3, 4, 6, 4, 5, 4, 5, 6, 7, 6, 7, 6, 8, 9, 8, 9, 10};
constexpr int kLayoutRows[CTextureSelector::kLayouts] = {1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 4, 4, 5, 5, 5};
// Group ids of buttons that show no slot (the group takes no -1 as an id).
int noSlot(int button) { return -2 - button; }
}  // namespace

CTextureSelector::CTextureSelector(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Texture Selector"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* grid = new QGridLayout();
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addLayout(grid);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(false);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c) {
            auto* b = new QPushButton(this);
            // A button's place is fixed at row * 10 + column; smaller layouts use the upper left
            // part and leave the others hidden.
            m_apButtons[r * 10 + c] = b;
            m_pButtonGroup->addButton(b, noSlot(r * 10 + c));
            grid->addWidget(b, r, c);
        }
    // Reacts to the press, not to the release.
    connect(m_pButtonGroup, &QButtonGroup::idPressed, this, &CTextureSelector::OnTextureSelected);
    ResetButtons();
}

CTextureSelector::~CTextureSelector() { m_ViewBuffer.Destroy(); }

void CTextureSelector::BuildGrids() {
    for (int i = 0; i < kLayouts; ++i) {
        // The 10 is the margin of 5 on both sides of a cell. For 5 by 2 in an area of 1344 by 756
        // this gives 258 and 368, and the smaller one becomes the square cell's side. A layout
        // without room for a cell gets zero columns and rows, so ChooseGrid passes over it.
        const int a = m_iMaxWidth / kLayoutColumns[i] - 10;
        const int b = m_iMaxHeight / kLayoutRows[i] - 10;
        m_aGrids[i] = a > 0 && b > 0 ? STextureGrid{kLayoutColumns[i], kLayoutRows[i], std::min(a, b), 5}
                                     : STextureGrid{};
    }
}

// Seven slots get 4 by 2, the first product of at least 7. Above 50 the last layout is used and
// the slots beyond it are not shown.
int CTextureSelector::ChooseGrid(int count) const {
    for (int i = 0; i < kLayouts; ++i)
        if (m_aGrids[i].iColumns * m_aGrids[i].iRows >= count) return i;
    return kLayouts - 1;
}

// Does not write to the slider; the caller has to apply the returned value. Without a slider it
// returns -1.
int CTextureSelector::SelectTexture(QAbstractSlider* slider) {
    if (!slider) return -1;
    const QSize screen = GUI::DefaultScreenSize();
    m_iMaxWidth = int(float(screen.width()) * 0.7f);
    m_iMaxHeight = int(float(screen.height()) * 0.7f);
    BuildGrids();
    m_iMinimum = slider->minimum();
    m_iMaximum = slider->maximum();
    m_iCount = m_iMaximum - m_iMinimum + 1;
    m_iValue = slider->value();
    m_iGrid = ChooseGrid(m_iCount);
    // Slot numbers must not be negative, as negative ids mark buttons without a slot. A count
    // below 1 comes from a maximum under the minimum.
    if (m_iMinimum < 0 || m_iMaximum < 0 || m_iValue < 0 || m_iCount < 1) return m_iValue;
    // The slots of an operator that has not run yet may still be empty.
    kfpipeline::TextureSlots().EnsureTextureSlots(m_iMinimum, std::min(m_iCount, kButtons));
    setResult(QDialog::Rejected);
    GUI::Dialogs().RunDialog(*this);
    return m_iValue;
}

void CTextureSelector::ResetButtons() {
    for (QPushButton* b : m_apButtons) {
        b->hide();
        b->setIcon(QIcon());
        b->setEnabled(false);
    }
    // Ids from an earlier run must go, or a button could still stand for a slot outside the new
    // range.
    for (int k = 0; k < kButtons; ++k) m_pButtonGroup->setId(m_apButtons[k], noSlot(k));
    adjustSize();
}

void CTextureSelector::FillButtons() {
    if (m_iMinimum < 0 || m_iMaximum < 0 || m_iValue < 0 || m_iCount < 1 || m_iGrid > kLayouts - 1) return;
    ResetButtons();
    const STextureGrid& g = m_aGrids[m_iGrid];
    const int s = g.iCellSize;
    if (s > 0) m_ViewBuffer.Create(size_t(s) * size_t(s));
    int i = m_iMinimum;
    for (int r = 0; r < g.iRows; ++r)
        for (int c = 0; c < g.iColumns; ++c, ++i) {
            QPushButton* b = m_apButtons[r * 10 + c];
            b->setFixedSize(s + 2 * g.iMargin, s + 2 * g.iMargin);
            b->setIconSize(QSize(s, s));
            b->show();
            // Cells past the range or without a preview stay visible but disabled, which keeps the
            // grid's shape, and they keep their negative id.
            if (i > m_iMaximum || s <= 0 || MP_UI_RenderTextureSlotPreview(s, s, m_ViewBuffer.m_pData, i) != 1)
                continue;
            // The QImage only wraps the shared buffer, which the next cell overwrites, hence the
            // deep copy.
            QImage image = QImage(reinterpret_cast<const uchar*>(m_ViewBuffer.m_pData), s, s, s * 4,
                                  QImage::Format_ARGB32)
                               .copy();
            // Marks the current slot with a red frame two pixels wide and a dark line inside it.
            // The corner at s - 2 makes the rectangle s - 1 wide, and its outline then reaches the
            // last pixel, s - 1.
            if (i == m_iValue) {
                QPainter p(&image);
                p.setBrush(Qt::NoBrush);
                p.setPen(Qt::red);
                p.drawRect(QRect(QPoint(0, 0), QPoint(s - 2, s - 2)));
                p.drawRect(QRect(QPoint(1, 1), QPoint(s - 3, s - 3)));
                p.setPen(QColor(0x2E, 0x2E, 0x2E));
                p.drawRect(QRect(QPoint(2, 2), QPoint(s - 4, s - 4)));
            }
            GUI::SThreadSafePixmap pixmap(&image);
            b->setIcon(QIcon(pixmap.m_Pixmap));
            b->setEnabled(true);
            m_pButtonGroup->setId(b, i);
        }
    adjustSize();
    const QSize screen = GUI::DefaultScreenSize();
    // Centres the dialog on the screen; the size is right only after adjustSize. A width of 800 on
    // a screen of 1920 gives 959 - 399 = 560.
    move((0 + screen.width() - 1) / 2 - (width() - 1) / 2, (0 + screen.height() - 1) / 2 - (height() - 1) / 2);
}

void CTextureSelector::OnTextureSelected(int iTextureIdx) {
    if (iTextureIdx < 0) return;  // a button without a slot
    m_iValue = iTextureIdx;
    // Closes the dialog, after which SelectTexture returns the value just set.
    accept();
}

// Fills the grid at each show, so the previews come from the slots as they are now, and the dialog
// has its final size before the base class handles the event.
void CTextureSelector::showEvent(QShowEvent* event) {
    FillButtons();
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}
