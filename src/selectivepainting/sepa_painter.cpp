/*
 * Turns pointer positions and tool settings into edits of the selected mask, and combines all
 * masks into the painted image. The paint controls set the painter's edit mode (1 to 5 brushes, 6
 * pick, 7 fill, 0 none) and keep slider values as fractions, which GetBrushParams converts on
 * demand. For a brush stroke UpdateBrush has to run before PaintStep, because it prepares the
 * brush and stores the position that PaintStep paints at. Dabs, picks and fills write straight
 * into the mask buffer and then call CommitPaint on the mask container. CalcResult gathers every
 * mask and its settings afresh and runs the effects on the brush region or the whole image.
 */
#include "selectivepainting/sepa_painter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/selective_masks.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "gui/slider.h"
#include "preview/viewer_host.h"
#include "selectivepainting/sepa_masks.h"
#include "selectivepainting/sepa_window.h"

// ---- hide capsule ----

namespace GUI {

// The blank page has to be added first, because ShowItem counts on item i being page i + 1.
CHideCapsuleBase::CHideCapsuleBase(QWidget* parent) : QStackedWidget(parent) {
    addWidget(new QWidget(this));
    setCurrentIndex(0);
}

// The stacked widget takes ownership of the item. Items must be added through here and not through
// addWidget directly, or m_Items and the page numbers drift apart.
int CHideCapsuleBase::AddItem(QWidget* item) {
    addWidget(item);
    m_Items.push_back(item);
    return int(m_Items.size()) - 1;
}

// Going from item 0 to item 1 disables item 0, enables item 1 and leaves the others untouched. An
// item that has never been shown therefore keeps the enabled state it was added with.
void CHideCapsuleBase::ShowItem(int index) {
    const bool valid = Helper::IsValidIndex(index, int(m_Items.size()));
    for (int i = 0; i < int(m_Items.size()); ++i) {
        const bool shown = valid && i == index;
        if ((i == m_iShown) != shown) m_Items[size_t(i)]->setEnabled(shown);
    }
    // Updated only after the loop, which compares against the item shown before.
    m_iShown = valid ? index : -1;
    setCurrentIndex(valid ? index + 1 : 0);
}

QWidget* CHideCapsuleBase::GetObject(int index) const {
    if (Helper::IsValidIndex(index, int(m_Items.size()))) return m_Items[size_t(index)];
    GUI::Log(QStringLiteral("GUI::CHideCapsuleBase::GetObject() -> Index out of range!"));
    return nullptr;
}

}  // namespace GUI

// ---- brush ----

void SSePa_Brush::Reset() { *this = SSePa_Brush(); }

// Stores the values unchecked and sets the flag; the range checks are left to IsValid.
void SSePa_Brush::Set(const QPoint& widget, const QPoint& imagePosition, int size, float relative,
                      const QImage& preview) {
    widgetPos = widget;
    imagePos = imagePosition;
    sizePx = size;
    sizeRel = relative;
    image = preview;
    valid = true;
}

// The flag alone is not enough: a zero size, a negative position or a missing preview also makes
// the brush invalid. PaintStep then paints nothing, and CalcResult works on the whole image
// instead of a region.
bool SSePa_Brush::IsValid() const {
    return valid && sizePx > 0 && sizeRel > 0.0f && widgetPos.x() >= 0 && widgetPos.y() >= 0 && imagePos.x() >= 0 &&
           imagePos.y() >= 0 && !image.isNull();
}

// ---- brush parameters ----

void CSePa_PaintParam::SetBrushSizeRel(float value) {
    GUI::Log(QStringLiteral("CSePa_PaintParam::SetBrushSizeRel() -> %1").arg(double(value)));
    // Keeps the stored fraction within 0 to 1, so 1.3 becomes 1.0. The log line above shows the
    // value before clamping.
    sizeRel = std::clamp(value, 0.0f, 1.0f);
}

namespace {
// Linear interpolation that stays between the two ends even when t lies outside 0 to 1. The ends
// may come in falling order, hence the min and max: std::clamp requires its lower bound first. For
// example, lo 1, hi 0 and t 0.25 give 0.75.
float between(float lo, float hi, float t) {
    const float v = lo + (hi - lo) * t;
    return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}
}  // namespace

// Computed anew on each call, so a changed slider or range counts from the next use without any
// cached copy to refresh.
SSePa_BrushParams CSePa_PaintParam::GetBrushParams() const {
    SSePa_BrushParams p;
    p.pickSource = pickMode ? 2 : 1;
    // The numbering runs against the button ids: button 1 sets brushMode and gives shape 1, button
    // 0 gives shape 2.
    p.shape = brushMode ? 1 : 2;
    p.sizePx = Helper::Interpolate(minSize, maxSize, sizeRel);
    // The size as a fraction of 1024 pixels: 256 gives 0.25, and anything above 1024 stays at 1.0
    // while sizePx keeps the full value.
    p.size = std::clamp(float(p.sizePx) / 1024.0f, 0.0f, 1.0f);
    p.opacity = between(opacityMin, opacityMax, opacityRel);
    p.edge = between(edgeMin, edgeMax, edgeRel);
    p.softness = between(softMin, softMax, softRel);
    p.tolerance = between(toleranceMin, toleranceMax, toleranceRel);
    return p;
}

// ---- painter ----

CSePa_Painter::CSePa_Painter(CSelectivePainter* owner) : QObject(owner), m_pOwner(owner) { ResetEffectParams(); }

// Starts from a fresh struct so that nothing from the previous calculation survives. A region
// position of -1 with scale 0 stands for the whole image, as in CalcResult.
void CSePa_Painter::ResetEffectParams() {
    m_Effects = SSPEffectsData();
    m_Effects.regionX = m_Effects.regionY = -1;
    m_Effects.regionScale = 0.0f;
    std::fill(std::begin(m_Effects.compositeZoom), std::end(m_Effects.compositeZoom), 0.0f);
    std::fill(std::begin(m_Effects.compositeLuminance), std::end(m_Effects.compositeLuminance), 0.0f);
    std::fill(std::begin(m_Effects.compositeAspect), std::end(m_Effects.compositeAspect), 0.0f);
    std::fill(std::begin(m_Effects.textureIndex), std::end(m_Effects.textureIndex), -1);
}

// Has to be called when the image size changes: PrepareData only compares the output's size with
// the image and never resizes it.
void CSePa_Painter::CreateOutput(const QSize& size) { m_Output.Resize(size); }

// Fills m_Effects with pointers borrowed from the mask and image containers. They are not owned
// here and go stale when those buffers are reallocated, which is why CalcResult calls this before
// every calculation. With internal false, the image pointers, the output and the image size stay
// at their reset values.
void CSePa_Painter::PrepareData(bool internal) {
    ResetEffectParams();
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    CSePa_ImageContainer* images = m_pOwner->ImageContainer();
    if (masks->IsInitialized()) {
        m_Effects.maskWidth = masks->Resolution().width();
        m_Effects.maskHeight = masks->Resolution().height();
    }
    using R = CSePa_MaskSettings;
    for (int kind = 0; kind < SePa::kKindCount; ++kind)
        for (int slot = 0; slot < SePa::SlotCount(kind); ++slot) {
            const int type = SePa::MaskTypeAtSlot(kind, slot);
            // A slot whose mask type is unavailable is looked up with the default description, so
            // its entries are still written, with what the containers return for that id.
            const CSePa_MaskDescription id = SePa::IsMaskTypeAvailable(kind, type) ? CSePa_MaskDescription(kind, type)
                                                                                     : CSePa_MaskDescription();
            uint16_t* mask = masks->GetMaskBuffer(id).Data();
            // The settings hold stored values; the Real calls below convert each one through its
            // own range into the value handed to the effects.
            const CSePa_MaskSettings& s = masks->GetSettings(id);
            const int k = slot;
            // Kind 0 fills the standard arrays, kind 1 the composite arrays and any other kind the
            // texture arrays. A composite slot also takes the image with the same index.
            if (kind == 0) {
                m_Effects.standardMask[k] = mask;
                m_Effects.standardActive[k] = s.active ? 1 : 0;
                m_Effects.standardIntensity[k] = R::kIntensity.Real(s.intensity);
            } else if (kind == 1) {
                m_Effects.compositeMask[k] = mask;
                m_Effects.compositeImage[k] = images->GetImage(unsigned(k)).Data();
                m_Effects.compositeActive[k] = s.active ? 1 : 0;
                m_Effects.compositeOpacity[k] = R::kIntensity.Real(s.intensity);
                m_Effects.compositeZoom[k] = R::kZoom.Real(s.zoom);
                m_Effects.compositeScrollH[k] = R::kScroll.Real(s.scrollH);
                m_Effects.compositeScrollV[k] = R::kScroll.Real(s.scrollV);
                m_Effects.compositeTiling[k] = s.tiling ? 1 : 0;
                m_Effects.compositeLuminance[k] = R::kLuminance.Real(s.luminance);
                m_Effects.compositeAutoAspect[k] = s.autoAspect ? 1 : 0;
                m_Effects.compositeAspect[k] = R::kAspect.Real(s.aspect);
                m_Effects.compositeImageWidth[k] = s.imageWidth;
                m_Effects.compositeImageHeight[k] = s.imageHeight;
            } else {
                m_Effects.textureMask[k] = mask;
                m_Effects.textureActive[k] = s.active ? 1 : 0;
                m_Effects.textureIntensity[k] = R::kIntensity.Real(s.intensity);
                m_Effects.textureIndex[k] = s.textureId;
                m_Effects.textureScale[k] = R::kScale.Real(s.scale);
                m_Effects.textureShininess[k] = R::kSpecularity.Real(s.specularity);
                m_Effects.textureLuminance[k] = R::kTextureLuminance.Real(s.textureLuminance);
                m_Effects.textureStructure[k] = R::kStructure.Real(s.structure);
                m_Effects.textureDistortH[k] = R::kDistort.Real(s.distortH);
                m_Effects.textureDistortV[k] = R::kDistort.Real(s.distortV);
                m_Effects.textureColorSource[k] = R::kColourSource.Real(s.colourSource);
            }
        }
    if (!internal) {
        GUI::Log(QStringLiteral("CSePa_Painter::PrepareData() -> Prepared for external use."));
        return;
    }
    int hw = 0, hh = 0, rw = 0, rh = 0;
    const unsigned short* hdr = Preview::ViewerHost().GetHDRImage(hw, hh);
    const unsigned short* result = Preview::ViewerHost().GetResultImage(rw, rh);
    // Both images must exist and agree in size, because one width and height describes them both.
    // Otherwise the image pointers, output and size keep their reset values.
    if (hdr && result && hw > 0 && hh > 0 && hw == rw && hh == rh) {
        m_Effects.original = hdr;
        m_Effects.input = result;
        // The effects write width x height pixels into the output and read
        // as many from both images: an output of another size (after the
        // image changed) would be written past its end, so it stays null
        // and the calculation answers MP_ZEROPOINTER.
        const bool outputFits = m_Output.IsValid() && m_Output.Size() == QSize(rw, rh);
        // Masks are painted at the image's own size; strokes and picks use
        // image positions on them.
        const bool masksFit = m_Effects.maskWidth == rw && m_Effects.maskHeight == rh;
        // The assert disappears in builds without Qt's debug checks, so the next line tests
        // masksFit again and withholds the output on a mismatch.
        Q_ASSERT(!masks->IsInitialized() || masksFit);
        m_Effects.output = outputFits && masksFit ? m_Output.Data() : nullptr;
        m_Effects.width = rw;
        m_Effects.height = rh;
    }
    GUI::Log(QStringLiteral("CSePa_Painter::PrepareData() -> Prepared for internal use."));
}

// The region is set after PrepareData because that call resets it. The brush position is in image
// pixels and its size is the relative one, not sizePx.
int CSePa_Painter::CalcResult(const SSePa_Brush& brush) {
    if (IsBrushMode(m_iEditMode))
        GUI::Log(QStringLiteral("CSePa_Painter::CalcResult() -> Brush area only: %1")
                     .arg(brush.IsValid() ? QStringLiteral("Yes") : QStringLiteral("No")));
    PrepareData(true);
    if (brush.IsValid()) {
        m_Effects.regionX = brush.imagePos.x();
        m_Effects.regionY = brush.imagePos.y();
        m_Effects.regionScale = brush.sizeRel;
    } else {
        m_Effects.regionX = m_Effects.regionY = -1;
        m_Effects.regionScale = 0.0f;
    }
    // A code other than 0, -1 or -2 is logged as unknown but still returned unchanged.
    const int code = MP_UI_CalcSPEffects(&m_Effects);
    GUI::Log(QStringLiteral("CSePa_Painter::CalcResult() -> Calculation: %1")
                 .arg(code == 0 || code == -1 || code == -2 ? SePa::ResultCodeName(code) : QStringLiteral("___UNKNOWN___")));
    return code;
}

// Returns a pointer into the container's own buffer, or null when no mask is selected, the mask or
// image is missing, or their sizes differ. The size check matters because strokes and picks use
// image positions directly as mask positions. Callers must test for null.
Helper::CGrey16Buffer* CSePa_Painter::PaintTarget() {
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    if (!masks->HasSelectedMask()) return nullptr;
    Helper::CGrey16Buffer& mask = masks->GetMaskBuffer(masks->Selected());
    QSize imageSize;
    if (!mask.IsValid() || !m_pOwner->ResultImage(&imageSize)) return nullptr;
    Q_ASSERT(mask.Size() == imageSize);
    return mask.Size() == imageSize ? &mask : nullptr;
}

// The brush is reset first, so every early return leaves it invalid and PaintStep does nothing:
// outside brush modes, without an image, or with the pointer off the image.
void CSePa_Painter::UpdateBrush(const QPoint& widgetPos, const QPoint& imagePos) {
    m_Brush.Reset();
    if (!IsBrushMode(m_iEditMode)) return;
    QSize size;
    const uint16_t* rgb = m_pOwner->ResultImage(&size);
    if (!rgb || imagePos.x() < 0 || imagePos.y() < 0 || imagePos.x() >= size.width() || imagePos.y() >= size.height())
        return;
    const SSePa_BrushParams p = m_pOwner->PaintControls()->Params().GetBrushParams();
    // Shape, size, edge and softness are handed over only here. The stroke calls in PaintStep do
    // not pass them, so a changed setting needs another UpdateBrush before it shows in a dab.
    MP_UI_CreateSPBrush(p.shape, imagePos.x(), imagePos.y(), size.width(), size.height(), rgb, p.size, p.opacity,
                        p.edge, p.softness);
    // Only the square the view draws around the pointer (the brush and a
    // margin of 20 cells) is rendered: the rest of the window stays empty.
    m_BrushPreview.Create(QSize(MP_SP_BRUSH_SIZE, MP_SP_BRUSH_SIZE));
    const QColor c = m_pOwner->MaskDisplayControls()->GetMaskColour();
    // Half the brush plus the margin, capped at the window's centre so that the square cannot
    // leave the window. A 100 pixel brush gives reach 70 and side 140.
    const int reach = std::min(MP_SP_BRUSH_CENTRE, p.sizePx / 2 + 20);
    const int side = 2 * reach;
    MP_UI_RenderSPMaskOverlay(MP_SP_BRUSH_SIZE, MP_SP_BRUSH_SIZE, MP_SP_BRUSH_CENTRE - reach, MP_SP_BRUSH_CENTRE - reach,
                              MP_SP_BRUSH_CENTRE + reach, MP_SP_BRUSH_CENTRE + reach, side, side,
                              MP_UI_GetSPBrushBuffer(), m_BrushPreview.Data(), 1, 0.25f, c.red(), c.green(), c.blue());
    // The QImage wraps the memory of m_BrushPreview without copying it, so the buffer must outlive
    // the image and its shared copies. Rows are 4 * side bytes apart, 560 for a side of 140, and
    // not the width of the full brush window.
    const QImage preview(reinterpret_cast<const uchar*>(m_BrushPreview.Data()), side, side, 4 * side,
                         QImage::Format_ARGB32_Premultiplied);
    m_Brush.Set(widgetPos, imagePos, p.sizePx, p.size, preview);
}

// Spaces the dabs by a quarter of the brush size, kept between 1 and 5 pixels: a 12 pixel brush
// needs 3, a 100 pixel brush 5. After ForgetLastDab the position is negative and the next dab is
// due at once.
bool CSePa_Painter::IsDabDistanceReached(const QPoint& pos) const {
    if (m_LastDab.x() < 0 || m_LastDab.y() < 0) return true;
    const int s = std::clamp(m_pOwner->PaintControls()->Params().GetBrushParams().sizePx / 4, 1, 5);
    const int dx = pos.x() - m_LastDab.x(), dy = pos.y() - m_LastDab.y();
    // Comparing squares avoids a root: with s = 5, a move of 3 and 4 pixels gives 25 and is just
    // enough. As s is at least 1, a pointer at rest adds no dab.
    return dx * dx + dy * dy >= s * s;
}

// Applies one dab at the position stored by UpdateBrush, provided mouse state 1 is set and the
// pointer has moved far enough. It neither saves an undo step nor recalculates the result, so both
// are up to the caller.
void CSePa_Painter::PaintStep() {
    if (!IsBrushMode(m_iEditMode) || m_iMouseState != 1 || !m_Brush.IsValid()) return;
    Helper::CGrey16Buffer* mask = PaintTarget();
    if (!mask || !IsDabDistanceReached(m_Brush.imagePos)) return;
    const SSePa_BrushParams p = m_pOwner->PaintControls()->Params().GetBrushParams();
    // Only the two "to value" modes, 2 and 4, use this level; it is the strength slider scaled to
    // the 16 bit mask range.
    const uint16_t level = Helper::InterpolateU16(0, 65535, p.opacity);
    const int x = m_Brush.imagePos.x(), y = m_Brush.imagePos.y();
    const int w = mask->Size().width(), h = mask->Size().height();
    switch (m_iEditMode) {
        case 1: MP_UI_SPStrokeAdd(x, y, w, h, mask->Data()); break;
        case 2: MP_UI_SPStrokeAddToValue(x, y, w, h, mask->Data(), level); break;
        case 3: MP_UI_SPStrokeRemove(x, y, w, h, mask->Data()); break;
        case 4: MP_UI_SPStrokeRemoveToValue(x, y, w, h, mask->Data(), level); break;
        case 5: MP_UI_SPStrokeSmooth(x, y, w, h, mask->Data()); break;
        default: return;
    }
    m_pOwner->MaskContainer()->CommitPaint(m_Brush);
    ++m_iDabCount;
    // Moved on only after a dab was applied, so small moves that were skipped add up until the
    // distance is reached.
    m_LastDab = m_Brush.imagePos;
}

// Builds a mask from the colour or brightness at a position. A preview writes to the overlay mask
// and needs no pressed button; a real pick needs mouse state 2 and writes to the selected mask.
void CSePa_Painter::PickAt(const QPoint& pos, bool preview) {
    if (m_iEditMode != 6) return;
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    Helper::CGrey16Buffer* target = nullptr;
    if (preview) {
        target = &masks->OverlayMask();
    } else {
        if (m_iMouseState != 2) return;
        target = PaintTarget();
    }
    QSize size;
    const uint16_t* rgb = m_pOwner->ResultImage(&size);
    if (!target || !target->IsValid() || !rgb) return;
    Q_ASSERT(target->Size() == size);
    if (target->Size() != size) return;
    const bool inside = pos.x() >= 0 && pos.y() >= 0 && pos.x() < size.width() && pos.y() < size.height();
    if (inside) {
        const SSePa_BrushParams p = m_pOwner->PaintControls()->Params().GetBrushParams();
        // The pick source is recoded for the call: 1 stays 1 and 2 becomes 0. The second argument
        // is 0 for a preview and 1 for a real pick.
        MP_UI_CreateMaskAtPos(p.pickSource == 1 ? 1 : 0, preview ? 0 : 1, pos.x(), pos.y(), size.width(),
                              size.height(), target->Data(), rgb, p.tolerance);
        if (preview)
            masks->ShowOverlayMask();
        else
            masks->CommitPaint(SSePa_Brush());
    } else if (preview) {
        // A preview outside the image removes the old overlay, while a real pick there leaves the
        // mask as it was.
        masks->ClearOverlayMask();
    }
}

// Returns false without touching anything when the fill tool is not active or PaintTarget gives no
// mask. True says that the mask was filled; the result code of the calculation is not passed on.
bool CSePa_Painter::FillSelectedMask() {
    if (m_iEditMode != 7) return false;
    Helper::CGrey16Buffer* mask = PaintTarget();
    if (!mask) return false;
    CSePa_MaskContainer* masks = m_pOwner->MaskContainer();
    // Must come before the fill, or the undo step would hold the filled mask.
    masks->SaveUndo();
    const SSePa_BrushParams p = m_pOwner->PaintControls()->Params().GetBrushParams();
    std::fill(mask->Data(), mask->Data() + mask->ElementCount(), Helper::InterpolateU16(0, 65535, p.opacity));
    masks->CommitPaint(SSePa_Brush());
    // The empty brush is invalid on purpose: it makes CalcResult cover the whole image, since
    // every mask pixel may have changed.
    CalcResult(SSePa_Brush());
    emit SigUpdate(1);
    return true;
}

// ---- paint controls ----

namespace {
QToolButton* toolButton(QWidget* parent, const QString& icon, const QString& tip, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setIcon(GUI::ThemeIcon(icon));
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(30, 28);
    b->setToolTip(tip);
    return b;
}

// Each button's id is the position of its text, and the slots test for id 1. Selecting button 0
// matches the default of false for brushMode and pickMode.
QWidget* optionRow(QWidget* parent, const QString& caption, const QStringList& texts, GUI::CButtonGroup* group,
                   std::vector<QAbstractButton*>& buttons) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(4);
    auto* label = new QLabel(caption, row);
    l->addWidget(label);
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QPushButton(texts[i], row);
        b->setCheckable(true);
        group->AddButton(b, i);
        buttons.push_back(b);
        l->addWidget(b, 1);
    }
    group->Select(0);
    return row;
}
}  // namespace

CSePa_PaintControls::CSePa_PaintControls(CSelectivePainter* owner) : GUI::CSectionFrame(owner), m_pOwner(owner) {
    setObjectName(QStringLiteral("sepa_paint_controls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    auto* title = new QLabel(tr("Werkzeuge"), this);
    title->setObjectName(QStringLiteral("sepa_section_title"));
    column->addWidget(title);

    m_pTools = new GUI::CButtonGroup(this);
    auto* tools = new QHBoxLayout();
    tools->setSpacing(3);
    // The order fixes the button ids, which OnEdit turns into edit modes. A new tool therefore
    // needs the loop count below and the tables in OnEdit changed with it.
    const struct {
        const char* icon;
        QString tip;
    } toolDefs[] = {
        {"SP_BrushAdd", tr("Maske malen")},
        {"SP_BrushAddToValue", tr("Maske bis zur Stärke malen")},
        {"SP_BrushRemove", tr("Maske radieren")},
        {"SP_BrushRemoveToValue", tr("Maske bis zur Stärke radieren")},
        {"SP_BrushSmooth", tr("Maske glätten")},
        {"SP_Pipette", tr("Maske aus Farbe oder Helligkeit")},
        {"SP_Fill", tr("Maske füllen")},
    };
    for (int i = 0; i < 7; ++i) {
        QToolButton* b = toolButton(this, QLatin1String(toolDefs[i].icon), toolDefs[i].tip,
                                    QStringLiteral("sepa_tool_%1").arg(i));
        m_pTools->AddButton(b, i);
        m_ToolButtons.push_back(b);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    column->addLayout(tools);

    m_pOptions = new GUI::CHideCapsuleBase(this);
    m_pBrushModeGroup = new GUI::CButtonGroup(this);
    m_pPickModeGroup = new GUI::CButtonGroup(this);
    m_iBrushOptionsItem = m_pOptions->AddItem(
        optionRow(m_pOptions, tr("Pinsel:"), {tr("Füllen"), tr("Strahlen")}, m_pBrushModeGroup, m_BrushModes));
    m_iPickOptionsItem = m_pOptions->AddItem(
        optionRow(m_pOptions, tr("Quelle:"), {tr("Farbe"), tr("Helligkeit")}, m_pPickModeGroup, m_PickModes));
    column->addWidget(m_pOptions);

    auto slider = [this](const QString& t, const QString& l, const QString& r) { return new GUI::CSlider(this, t, l, r); };
    // Size and tolerance share one capsule, because brushes use only the size and the pipette only
    // the tolerance.
    m_pSizeHolder = new GUI::CHideCapsuleBase(this);
    m_pSize = slider(tr("Pinselgröße"), tr("klein"), tr("groß"));
    m_pTolerance = slider(tr("Toleranz"), tr("gering"), tr("hoch"));
    m_iSizeItem = m_pSizeHolder->AddItem(m_pSize);
    m_iToleranceItem = m_pSizeHolder->AddItem(m_pTolerance);
    m_pOpacityHolder = new GUI::CHideCapsuleBase(this);
    m_pOpacity = slider(tr("Stärke"), tr("schwach"), tr("stark"));
    m_iOpacityItem = m_pOpacityHolder->AddItem(m_pOpacity);
    m_pEdgeHolder = new GUI::CHideCapsuleBase(this);
    m_pEdge = slider(tr("Kantenerkennung"), tr("streng"), tr("locker"));
    m_iEdgeItem = m_pEdgeHolder->AddItem(m_pEdge);
    m_pSoftHolder = new GUI::CHideCapsuleBase(this);
    m_pSoftness = slider(tr("Weichheit"), tr("hart"), tr("weich"));
    m_iSoftItem = m_pSoftHolder->AddItem(m_pSoftness);
    for (GUI::CHideCapsuleBase* h : {m_pSizeHolder, m_pOpacityHolder, m_pEdgeHolder, m_pSoftHolder})
        column->addWidget(h);
    column->addStretch(1);

    // Connected last, so signals sent while the controls are being built do not reach the slots.
    connect(m_pTools, &GUI::CButtonGroup::SigButtonPressed, this, &CSePa_PaintControls::OnEdit);
    connect(m_pBrushModeGroup, &GUI::CButtonGroup::SigButtonPressed, this, &CSePa_PaintControls::OnBrushMode);
    connect(m_pPickModeGroup, &GUI::CButtonGroup::SigButtonPressed, this, &CSePa_PaintControls::OnPickMode);
    connect(m_pSize, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnBrushSize);
    connect(m_pTolerance, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnTolerance);
    connect(m_pOpacity, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnOpacity);
    connect(m_pEdge, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnEdgeDetect);
    connect(m_pSoftness, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnSoftness);
}

// Button id n selects mode n + 1, and any id outside 0 to 6 selects mode 0. The mouse state is
// cleared so that a press begun with one tool is not carried on by the next.
void CSePa_PaintControls::OnEdit(int id) {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnEdit() -> Button id: %1").arg(id));
    static const int modes[] = {1, 2, 3, 4, 5, 6, 7};
    // Indexed by mode and not by id, hence eight entries: id 5 gives mode 6 and flag 8, id 6 gives
    // mode 7 and flag 0.
    static const quint32 flags[] = {0, 4, 4, 4, 4, 4, 8, 0};
    const int mode = id >= 0 && id < 7 ? modes[id] : 0;
    CSePa_Painter* painter = m_pOwner->Painter();
    painter->SetEditMode(mode);
    painter->SetMouseState(0);
    // The overlay holds the pipette's preview, so it has to go when another tool takes over.
    if (mode != 6) m_pOwner->MaskContainer()->ClearOverlayMask();
    emit SigUpdate(flags[mode]);
}

void CSePa_PaintControls::OnStopPainting() {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnStopPainting()"));
    m_pTools->ClearSelection(false);
}

// Every id except 1 counts as 0. The group is selected again so that the buttons agree with the
// stored value.
void CSePa_PaintControls::OnBrushMode(int id) {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnBrushMode()"));
    m_Params.brushMode = id == 1;
    m_pBrushModeGroup->Select(id == 1 ? 1 : 0);
    emit SigUpdate(4);
}

void CSePa_PaintControls::OnPickMode(int id) {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnPickMode()"));
    m_Params.pickMode = id == 1;
    m_pPickModeGroup->Select(id == 1 ? 1 : 0);
    emit SigUpdate(0);
}

// A missing item, or one that is not a slider, yields 0.0; qobject_cast accepts the null that
// GetObject may return.
float CSePa_PaintControls::SliderValue(GUI::CHideCapsuleBase* holder, int index) const {
    const auto* slider = qobject_cast<const GUI::CSlider*>(holder->GetObject(index));
    return slider ? std::clamp(slider->GetValueF(), 0.0f, 1.0f) : 0.0f;
}

void CSePa_PaintControls::OnBrushSize() {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnBrushSize()"));
    m_Params.SetBrushSizeRel(SliderValue(m_pSizeHolder, m_iSizeItem));
    // The slider slots all send 20, which is 16 + 4: the bit that OnBrushMode sends, plus one
    // more.
    emit SigUpdate(20);
}

void CSePa_PaintControls::OnTolerance() {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnTolerance()"));
    m_Params.toleranceRel = SliderValue(m_pSizeHolder, m_iToleranceItem);
    emit SigUpdate(20);
}

void CSePa_PaintControls::OnOpacity() {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnOpacity()"));
    m_Params.opacityRel = SliderValue(m_pOpacityHolder, m_iOpacityItem);
    emit SigUpdate(20);
}

void CSePa_PaintControls::OnEdgeDetect() {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnEdgeDetect()"));
    m_Params.edgeRel = SliderValue(m_pEdgeHolder, m_iEdgeItem);
    emit SigUpdate(20);
}

void CSePa_PaintControls::OnSoftness() {
    GUI::Log(QStringLiteral("CSePa_PaintControls::OnSoftness()"));
    m_Params.softRel = SliderValue(m_pSoftHolder, m_iSoftItem);
    emit SigUpdate(20);
}

// The reverse of the slider slots: carries the stored parameters into the controls. Call it after
// the parameters were changed from elsewhere, such as by Reset.
void CSePa_PaintControls::UpdateFromParams() {
    m_pSize->SetValueF(m_Params.sizeRel, true);
    m_pTolerance->SetValueF(m_Params.toleranceRel, true);
    m_pOpacity->SetValueF(m_Params.opacityRel, true);
    m_pEdge->SetValueF(m_Params.edgeRel, true);
    m_pSoftness->SetValueF(m_Params.softRel, true);
    m_pBrushModeGroup->Select(m_Params.brushMode ? 1 : 0);
    m_pPickModeGroup->Select(m_Params.pickMode ? 1 : 0);
    UpdateVisibility();
}

// Shows just the options the current mode uses: a brush gets all but the tolerance, the pipette
// its source and tolerance, the fill tool only the strength. On another page, or in mode 0, every
// capsule shows its blank page. OnEdit does not call this itself, so it has to follow a mode
// change.
void CSePa_PaintControls::UpdateVisibility() {
    const bool page0 = m_pOwner->IsImagePage();
    const int mode = m_pOwner->Painter()->EditMode();
    const bool brush = page0 && CSePa_Painter::IsBrushMode(mode);
    const bool pipette = page0 && mode == 6;
    const bool fill = page0 && mode == 7;
    // Without a selected mask PaintTarget returns null and no tool could change anything, so the
    // buttons are disabled.
    m_pTools->SetEnabled(page0 && m_pOwner->MaskContainer()->HasSelectedMask());
    m_pOptions->ShowItem(brush ? m_iBrushOptionsItem : (pipette ? m_iPickOptionsItem : -1));
    m_pSizeHolder->ShowItem(brush ? m_iSizeItem : (pipette ? m_iToleranceItem : -1));
    m_pOpacityHolder->ShowItem(brush || fill ? m_iOpacityItem : -1);
    m_pEdgeHolder->ShowItem(brush ? m_iEdgeItem : -1);
    m_pSoftHolder->ShowItem(brush ? m_iSoftItem : -1);
}
