/*
 * Maps each valid pair of kind and type to one of 32 slots, and edits, loads, saves and renders
 * the grey mask held there. Initialize() has to come first, then OnSelectMask(), which gives the
 * chosen mask its storage. The edits reach that mask through SelectedBuffer() and give up when it
 * returns null. After a change they call RenderSelectedMask(), which redraws either the brush area
 * or the whole tinted picture. Selecting a mask also recalculates the painter's result; the edits
 * leave that to their caller.
 */
#include "selectivepainting/sepa_masks.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

#include "core/selective_masks.h"
#include "gui/helper.h"
#include "gui/log.h"
#include "operators/selective/selective_effects.h"
#include "selectivepainting/sepa_host.h"
#include "selectivepainting/sepa_painter.h"
#include "selectivepainting/sepa_window.h"

// ---- catalogue ----

namespace SePa {

namespace {
// The type lists of the three kinds; type ids are unique across them.
const std::array<int, kCompositeSlots> kCompositeTypes = {12, 13, 14, 15};
// The position in the list is the slot, so type 18 sits in texture slot 2. Reordering a list moves
// its types to other slots and other names.
const std::array<int, kTextureSlots> kTextureTypes = {16, 17, 18, 19, 20, 21, 22, 23,
                                                      24, 25, 26, 27, 28, 29, 30, 31};

// Indexed by slot, in step with kCompositeTypes. The macro only marks the text for the translation
// tools; the translation itself happens in MaskDisplayName(), at each call.
const char* const kCompositeKeys[kCompositeSlots] = {
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_composite_1"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_composite_2"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_composite_3"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_composite_4")};
const char* const kTextureKeys[kTextureSlots] = {
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_1"),  QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_2"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_3"),  QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_4"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_5"),  QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_6"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_7"),  QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_8"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_9"),  QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_10"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_11"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_12"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_13"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_14"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_15"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_texture_16")};
// The standard names, for the translation tools (the keys themselves live
// with the effects).
[[maybe_unused]] const char* const kStandardKeysForTranslation[] = {
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_originalblend"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_expose_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_expose_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_colorize_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_colorize_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_hueshift"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_sharpen"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_blur"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_details_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_details_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_contrast_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_contrast_neg")};

// The offered types: the first 12 standard, 4 composite and 16 texture
// types of the lists.
bool offered(int type) {
    // Standard types have no list because type and slot are the same number, 0 to 11.
    if (type >= 0 && type < kStandardSlots) return true;
    if (std::find(kCompositeTypes.begin(), kCompositeTypes.end(), type) != kCompositeTypes.end()) return true;
    return std::find(kTextureTypes.begin(), kTextureTypes.end(), type) != kTextureTypes.end();
}
}  // namespace

int SlotCount(int kind) {
    switch (kind) {
        case 0: return kStandardSlots;
        case 1: return kCompositeSlots;
        case 2: return kTextureSlots;
        // An unknown kind has no slots, so loops over its slots do nothing and range checks
        // against the count fail.
        default: return 0;
    }
}

int MaskTypeAtSlot(int kind, int slot) {
    // Rejects unknown kinds as well, since their count is 0; past the standard case below only
    // kinds 1 and 2 remain.
    if (slot < 0 || slot >= SlotCount(kind)) return -1;
    if (kind == 0) return slot;
    return kind == 1 ? kCompositeTypes[size_t(slot)] : kTextureTypes[size_t(slot)];
}

// The reverse of MaskTypeAtSlot(): kind 2 with type 18 gives slot 2, while kind 1 with type 18
// gives -1 because the search stays within the kind's own list.
int MaskSlotOfType(int kind, int type) {
    if (kind == 0) return type >= 0 && type < kStandardSlots ? type : -1;
    if (kind == 1) {
        const auto it = std::find(kCompositeTypes.begin(), kCompositeTypes.end(), type);
        return it == kCompositeTypes.end() ? -1 : int(it - kCompositeTypes.begin());
    }
    if (kind == 2) {
        const auto it = std::find(kTextureTypes.begin(), kTextureTypes.end(), type);
        return it == kTextureTypes.end() ? -1 : int(it - kTextureTypes.begin());
    }
    return -1;
}

bool IsMaskTypeAvailable(int kind, int type) { return kind >= 0 && kind < kKindCount && offered(type); }

bool IsValidMask(const CSePa_MaskDescription& id) {
    if (id.kind == -1 || id.type == -1) return false;
    const int slot = MaskSlotOfType(id.kind, id.type);
    return slot >= 0 && slot < SlotCount(id.kind);
}

// The index addresses both m_Slots and m_Settings in the container. Kind 1 with type 14 is
// composite slot 2 and gives 12 + 2 = 14; kind 2 with type 17 is texture slot 1 and gives 12 + 4 +
// 1 = 17.
int MaskIndex(const CSePa_MaskDescription& id) {
    if (!IsValidMask(id)) return -1;
    const int slot = MaskSlotOfType(id.kind, id.type);
    return id.kind == 0 ? slot : (id.kind == 1 ? kStandardSlots + slot : kStandardSlots + kCompositeSlots + slot);
}

QString MaskDisplayName(int kindIndex, int slot) {
    // Stays null when kind or slot is out of range, which leads to the fixed text at the end.
    const char* key = nullptr;
    if (kindIndex == 0 && slot >= 0 && slot < kStandardSlots) key = SP_StandardMaskKeys[slot];
    if (kindIndex == 1 && slot >= 0 && slot < kCompositeSlots) key = kCompositeKeys[slot];
    if (kindIndex == 2 && slot >= 0 && slot < kTextureSlots) key = kTextureKeys[slot];
    return key ? QCoreApplication::translate("CSePa_MaskControls", key) : QStringLiteral("___UNKNOWN___");
}

QString ResultCodeName(int code) {
    switch (code) {
        case 0: return QStringLiteral("MP_SUCCESS");
        case -1: return QStringLiteral("MP_OUTOFMEMORY");
        case -2: return QStringLiteral("MP_ZEROPOINTER");
        case -7: return QStringLiteral("MP_NORESOLUTION");
        case -8: return QStringLiteral("MP_NOPATH");
        default: return QStringLiteral("___UNKNOWN___");
    }
}

// The array is built on the first call and shared by later ones, so the reference stays good for
// the whole run. Its entries are standard type ids.
const std::array<int, kStandardSlots>& StandardDisplayOrder() {
    // The order in which the effects apply to the image.
    static const std::array<int, kStandardSlots> order = {
        SP_ORIGINAL_BLEND, SP_EXPOSE, SP_EXPOSE_NEG,    SP_COLOR_UP,    SP_COLOR_DOWN,  SP_COLOR_SHIFT,
        SP_SHARPEN,        SP_BLUR,   SP_DETAILS_UP,    SP_DETAILS_DOWN, SP_CONTRAST_UP, SP_CONTRAST_DOWN};
    return order;
}

}  // namespace SePa

// ---- settings ----

float CSePa_MaskSettings::Range::Normalised(float real) const {
    // Guards the division against an empty or reversed range; written as a negation, it catches
    // NaN limits too.
    if (!(max - min > 0.0f)) return 0.0f;
    // In the zoom range 0.5 to 1.5, a real 1.25 gives 0.75, while 2.0 is held at 1. Real()
    // therefore restores only values that lay within the range.
    return std::clamp((real - min) / (max - min), 0.0f, 1.0f);
}

void CSePa_MaskSettings::Reset() {
    // The assignment below would overwrite the id with -1/-1, and the ids are written only in
    // CSePa_MaskContainer::Initialize().
    const CSePa_MaskDescription keep = id;
    *this = CSePa_MaskSettings();
    id = keep;
}

// The values come from a fresh record, so the defaults are stated once, in the header. Active
// state, intensity, image and texture id stay as they are. A new float parameter has to be added
// here and in ParametersDiffer().
void CSePa_MaskSettings::SetDefaultParameters() {
    const CSePa_MaskSettings d;
    zoom = d.zoom;
    scrollH = d.scrollH;
    scrollV = d.scrollV;
    luminance = d.luminance;
    aspect = d.aspect;
    scale = d.scale;
    specularity = d.specularity;
    textureLuminance = d.textureLuminance;
    structure = d.structure;
    distortH = d.distortH;
    distortV = d.distortV;
    colourSource = d.colourSource;
}

bool CSePa_MaskSettings::ParametersDiffer(const CSePa_MaskSettings& o) const {
    return zoom != o.zoom || scrollH != o.scrollH || scrollV != o.scrollV || luminance != o.luminance ||
           aspect != o.aspect || scale != o.scale || specularity != o.specularity ||
           textureLuminance != o.textureLuminance || structure != o.structure || distortH != o.distortH ||
           distortV != o.distortV || colourSource != o.colourSource;
}

// ---- container ----

CSePa_MaskContainer::CSePa_MaskContainer(CSelectivePainter* owner) : QObject(owner), m_pOwner(owner) {}

void CSePa_MaskContainer::Initialize(const QSize& resolution) {
    // A mask gets its storage when it is first selected.
    InitializeLazily(resolution);
    // These three serve all masks and get their storage at once, zeroed and marked as without
    // content.
    for (Helper::CGrey16Buffer* b : {&m_CopyBuffer, &m_UndoBuffer, &m_OverlayMask}) {
        b->Create(resolution);
        b->Clear();
        b->SetContent(false);
    }
    m_DisplayBuffer.Create(resolution);
    m_DisplayBuffer.Clear();
    m_OverlayBuffer.Create(resolution);
    m_OverlayBuffer.Clear();
    // The pictures refer to the pixels of the buffers created above, whose memory may have
    // changed, so they are dropped until the next render.
    m_DisplayImage = QImage();
    m_OverlayImage = QImage();
    m_bDisplayValid = m_bOverlayValid = false;
    for (int kind = 0; kind < SePa::kKindCount; ++kind)
        for (int slot = 0; slot < SePa::SlotCount(kind); ++slot) {
            const CSePa_MaskDescription id(kind, SePa::MaskTypeAtSlot(kind, slot));
            // Names the 32 real records; the extra one at the end belongs to no mask and keeps
            // -1/-1.
            m_Settings[size_t(SePa::MaskIndex(id))].id = id;
        }
    m_Selected = m_Copied = m_UndoOf = CSePa_MaskDescription();
    m_bEnabled = true;
}

// Before Initialize() or for an invalid mask the caller gets a shared buffer that is emptied on
// each such call. Check IsValid() before using the data, as SelectedBuffer() does.
Helper::CGrey16Buffer& CSePa_MaskContainer::GetMaskBuffer(const CSePa_MaskDescription& id) {
    const int index = SePa::MaskIndex(id);
    if (m_bInitialized && index >= 0) return m_Slots[size_t(index)];
    m_FallbackMask.Destroy();
    m_FallbackMask.SetContent(false);
    return m_FallbackMask;
}

CSePa_MaskSettings& CSePa_MaskContainer::GetSettings(const CSePa_MaskDescription& id) {
    const int index = SePa::MaskIndex(id);
    if (m_bInitialized && index >= 0) return m_Settings[size_t(index)];
    // MaskIndex() gives 0 to 31, so record 32 is free as a stand-by for invalid masks. It is reset
    // on each such call, and what a caller writes to it is lost at the next one.
    CSePa_MaskSettings& fallback = m_Settings[SePa::kMaskSlots];
    fallback.Reset();
    return fallback;
}

bool CSePa_MaskContainer::HasSelectedMask() const { return m_bEnabled && SePa::IsValidMask(m_Selected); }
// Answers whether a paste has both a source and a target, hence the test for a selected mask. The
// copy may come from a mask of another kind.
bool CSePa_MaskContainer::HasCopiedMask() const { return HasSelectedMask() && SePa::IsValidMask(m_Copied); }
// The undo copy belongs to one mask. Selecting another makes this false without discarding the
// copy, so returning to the first mask offers it again.
bool CSePa_MaskContainer::CanUndo() const {
    return m_bUndoEnabled && HasSelectedMask() && SePa::IsValidMask(m_UndoOf) && m_UndoOf == m_Selected;
}

// The common entry check of the edits: null while selection is disabled, when no valid mask is
// selected, or when the mask has no storage.
Helper::CGrey16Buffer* CSePa_MaskContainer::SelectedBuffer() {
    if (!HasSelectedMask()) return nullptr;
    Helper::CGrey16Buffer& b = GetMaskBuffer(m_Selected);
    return b.IsValid() ? &b : nullptr;
}

// Must be called before the mask is changed, since the edits below do not call it themselves.
// There is one buffer, so a new copy replaces the last one, even that of a different mask.
bool CSePa_MaskContainer::SaveUndo() {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask || !m_bUndoEnabled) return false;
    if (!m_UndoBuffer.CopyFrom(*mask)) return false;
    m_UndoOf = m_Selected;
    return true;
}

bool CSePa_MaskContainer::UndoSelectedMask() {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask || !CanUndo()) return false;
    if (!mask->CopyFrom(m_UndoBuffer)) return false;
    // ClearSelectedMask() takes this flag away, so undoing a clear has to set it again.
    mask->SetContent(true);
    // Ends the offer after one step: a second undo fails until SaveUndo() has run again.
    m_UndoOf = CSePa_MaskDescription();
    RenderSelectedMask(SSePa_Brush());
    return true;
}

bool CSePa_MaskContainer::CopySelectedMask() {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask || !m_CopyBuffer.CopyFrom(*mask)) return false;
    m_Copied = m_Selected;
    return true;
}

bool CSePa_MaskContainer::PasteToSelectedMask() {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    // The copy comes last in the chain, so the mask is not touched unless both source and target
    // exist.
    if (!mask || !HasCopiedMask() || !mask->CopyFrom(m_CopyBuffer)) return false;
    mask->SetContent(true);
    // A pasted, loaded or painted mask is switched on; undo, invert and clear leave this setting
    // as it is.
    GetSettings(m_Selected).active = true;
    RenderSelectedMask(SSePa_Brush());
    return true;
}

bool CSePa_MaskContainer::InvertSelectedMask() {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask) return false;
    mask->Invert();
    RenderSelectedMask(SSePa_Brush());
    return true;
}

// The storage stays and only the pixels and the content flag go, so the mask can be painted again
// at once.
bool CSePa_MaskContainer::ClearSelectedMask() {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask) return false;
    mask->SetContent(false);
    mask->Clear();
    RenderSelectedMask(SSePa_Brush());
    return true;
}

bool CSePa_MaskContainer::PerformOnSelectedMask(int operation, bool strong) {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask) return false;
    GUI::Log(QStringLiteral("CSePa_MaskContainer::PerformOnSelectedMask() -> Operation: %1   Strong: %2")
                 .arg(operation)
                 .arg(strong ? 1 : 0));
    const int w = mask->Size().width(), h = mask->Size().height();
    int result = 0;
    // Each operation works in place on the mask. "strong" changes only the first argument: 5
    // instead of 1 for erode and dilate, 1 instead of 0 for blur. An unknown number returns before
    // anything is changed or rendered.
    switch (operation) {
        case 0: result = MP_MT_CalcSPGrey16Erode(strong ? 5 : 1, w, h, mask->Data()); break;
        case 1: result = MP_MT_CalcSPGrey16Dilate(strong ? 5 : 1, w, h, mask->Data()); break;
        case 2: result = MP_UI_CalcSPGrey16Blur(strong ? 1 : 0, w, h, mask->Data()); break;
        default: return false;
    }
    if (result != 0) return false;
    RenderSelectedMask(SSePa_Brush());
    return true;
}

// Writes no mask pixels itself: it marks the mask as filled, switches it on and redraws the
// picture around the brush. The stroke has to be in the buffer before the call, or the picture
// shows the old state.
bool CSePa_MaskContainer::CommitPaint(const SSePa_Brush& brush) {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask) return false;
    mask->SetContent(true);
    GetSettings(m_Selected).active = true;
    RenderSelectedMask(brush);
    return true;
}

bool CSePa_MaskContainer::LoadToSelectedMask() {
    // Tested before the chooser opens, so nobody is asked for a file that has no mask to go to.
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask) return false;
    SelectivePainting::IPainterHost& host = SelectivePainting::PainterHost();
    const QString path = host.GetOpenImageFileName();
    if (path.isEmpty()) return false;
    const int w = mask->Size().width(), h = mask->Size().height();
    // The loader scales the file to the mask's size and writes straight into the mask. On a
    // failure code the content flag, the active setting and the picture stay as they were.
    const int code = host.LoadImageToGreyMask(path, w, h, mask->Data());
    if (code == 0) {
        mask->SetContent(true);
        GetSettings(m_Selected).active = true;
        RenderSelectedMask(SSePa_Brush());
    }
    GUI::Log(QStringLiteral("CSePa_MaskContainer::LoadToSelectedMask() -> Resolution: %1/%2    Result: %3")
                 .arg(w)
                 .arg(h)
                 .arg(SePa::ResultCodeName(code)));
    return code == 0;
}

bool CSePa_MaskContainer::SaveSelectedMask() {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    if (!mask) return false;
    const int w = mask->Size().width(), h = mask->Size().height();
    GUI::Log(QStringLiteral("CSePa_MaskContainer::SaveSelectedMask() -> Resolution: %1/%2").arg(w).arg(h));
    SelectivePainting::PainterHost().SaveGreyMask(w, h, mask->Data());
    // True means that the mask was handed to the host; SaveGreyMask() returns nothing, so the
    // outcome of the writing is not known here.
    return true;
}

// The image wraps the target's memory without copying it. Later writes to the target therefore
// show in the image, and the target must not be freed or recreated while the image is in use.
void CSePa_MaskContainer::RenderWhole(Helper::CGrey16Buffer& mask, Helper::CARGB32Buffer& target, QImage& image) {
    const QColor c = m_pOwner->MaskDisplayControls()->GetMaskColour();
    const QSize s = mask.Size();
    if (target.Size() != s) target.Create(s);
    // Source area and output have the same size, so one mask pixel becomes one picture pixel. The
    // opacity is fixed at 1 because the view applies its own when it paints.
    MP_UI_RenderSPMaskOverlay(s.width(), s.height(), 0, 0, s.width(), s.height(), s.width(), s.height(), mask.Data(),
                              target.Data(), 1, 1.0f, c.red(), c.green(), c.blue());
    // The overlay's colours come scaled by its alpha.
    image = QImage(reinterpret_cast<uchar*>(target.Data()), s.width(), s.height(), 4 * s.width(),
                   QImage::Format_ARGB32_Premultiplied);
}

void CSePa_MaskContainer::RenderSelectedMask(const SSePa_Brush& brush) {
    Helper::CGrey16Buffer* mask = SelectedBuffer();
    // The quick path needs a complete picture to patch; without one, without a valid brush or
    // without a mask, control falls through to the whole render below.
    if (m_bDisplayValid && brush.IsValid() && mask) {
        const int s = brush.sizePx, h = Helper::Round(float(s) * 0.5f);
        QRect area(brush.imagePos.x() - h, brush.imagePos.y() - h, s, s);
        // Adds two pixels on each side. A brush of size 20 at (100, 50) gives h = 10 and a 20 x 20
        // area from (90, 40), which grows to 24 x 24 from (88, 38).
        area.adjust(-2, -2, 2, 2);
        Helper::ClampRectToRect(area, QRect(QPoint(0, 0), mask->Size()));
        m_LastArea = area;
        // With no part of the brush on the mask nothing needs drawing, and the picture stays
        // valid.
        if (area.isEmpty()) return;
        const QColor c = m_pOwner->MaskDisplayControls()->GetMaskColour();
        m_RegionBuffer.Create(area.size());
        // QRect::right() and bottom() name the last pixel inside, hence the + 1 for an end that
        // lies just outside: left 88 and width 24 give right() 111 and an end of 112.
        MP_UI_RenderSPMaskOverlay(mask->Size().width(), mask->Size().height(), area.left(), area.top(),
                                  area.right() + 1, area.bottom() + 1, area.width(), area.height(), mask->Data(),
                                  m_RegionBuffer.Data(), 1, 1.0f, c.red(), c.green(), c.blue());
        const int stride = m_DisplayBuffer.Size().width();
        // The region's rows are packed at the area's width and the picture's at the full width, so
        // each row is copied on its own. At a picture width of 1000, an area from (88, 38) starts
        // at pixel 38 * 1000 + 88 = 38088. The display image shares this memory and needs no
        // rebuilding.
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(m_DisplayBuffer.Data() + size_t(area.top() + y) * size_t(stride) + size_t(area.left()),
                        m_RegionBuffer.Data() + size_t(y) * size_t(area.width()), size_t(area.width()) * 4);
        return;
    }
    m_LastArea = QRect();
    m_bDisplayValid = false;
    if (!mask || !m_DisplayBuffer.IsValid()) {
        // Without a mask the old picture has to go, or it would still show the mask selected
        // before.
        m_DisplayImage = QImage();
        return;
    }
    RenderWhole(*mask, m_DisplayBuffer, m_DisplayImage);
    m_bDisplayValid = true;
}

void CSePa_MaskContainer::RenderOverlayMask() {
    m_bOverlayValid = false;
    if (!m_OverlayMask.IsValid()) return;
    RenderWhole(m_OverlayMask, m_OverlayBuffer, m_OverlayImage);
    m_bOverlayValid = true;
}

// Expects the pixels to have been written through OverlayMask() already; this marks them as
// content and renders them.
void CSePa_MaskContainer::ShowOverlayMask() {
    if (!m_OverlayMask.IsValid()) return;
    m_OverlayMask.SetContent(true);
    RenderOverlayMask();
}

void CSePa_MaskContainer::ClearOverlayMask() {
    // Returns early when nothing is shown, which saves a render on repeated calls. Overlay pixels
    // that were never marked as content are not erased here.
    if (!m_OverlayMask.IsValid() || !m_OverlayMask.HasContent()) return;
    m_OverlayMask.SetContent(false);
    m_OverlayMask.Clear();
    RenderOverlayMask();
    GUI::Log(QStringLiteral("CSePa_MaskContainer::ClearOverlayMask() -> Done."));
}

void CSePa_MaskContainer::OnSelectMask(CSePa_MaskDescription id) {
    if (!m_bEnabled) return;
    // An invalid id is stored too and acts as a deselection: no storage is created, and the render
    // below drops the picture.
    m_Selected = id;
    const int index = SePa::MaskIndex(id);
    if (index >= 0) {
        EnsureSlot(unsigned(index));
        if (id.kind == 1) {
            bool created = false;
            CSePa_ImageContainer* images = m_pOwner->ImageContainer();
            const unsigned slot = unsigned(SePa::MaskSlotOfType(1, id.type));
            // A composite mask also needs an image. Only a newly created one gets the
            // checkerboard; without that test, selecting the mask again would overwrite the image
            // already there.
            if (images->EnsureSlot(slot, &created) && created) images->GetImage(slot).SetCheckerboard();
        }
    }
    RenderSelectedMask(SSePa_Brush());
    m_pOwner->Painter()->CalcResult(SSePa_Brush());
    emit SigUpdate(1);
}

// Afterwards the container is uninitialised and disabled, so Initialize() has to run before a mask
// can be selected again.
void CSePa_MaskContainer::Clear() {
    m_bInitialized = false;
    m_Resolution = QSize(0, 0);
    m_uDestroyedCount = 0;
    m_uDestroyedBytes = 0;
    auto destroy = [this](Helper::CGrey16Buffer& b) {
        // Masks that were never selected have no storage and are left out of the count. Each
        // element takes 2 bytes, so a 1000 x 800 mask adds 1,600,000. The colour buffers freed
        // below are not counted.
        if (b.Data()) {
            ++m_uDestroyedCount;
            m_uDestroyedBytes += 2 * uint64_t(b.ElementCount());
        }
        b.Destroy();
        b.SetContent(false);
    };
    destroy(m_CopyBuffer);
    destroy(m_UndoBuffer);
    destroy(m_OverlayMask);
    for (auto& slot : m_Slots) destroy(slot);
    m_Temporary.Destroy();
    m_DisplayBuffer.Destroy();
    m_OverlayBuffer.Destroy();
    m_RegionBuffer.Destroy();
    m_DisplayImage = m_OverlayImage = QImage();
    m_bDisplayValid = m_bOverlayValid = false;
    m_bEnabled = false;
    m_Selected = m_Copied = m_UndoOf = CSePa_MaskDescription();
    // Stops before the extra record at the end, which GetSettings() resets whenever it hands it
    // out.
    for (int i = 0; i < SePa::kMaskSlots; ++i) {
        CSePa_MaskSettings& s = m_Settings[size_t(i)];
        s.Reset();
        s.SetDefaultParameters();
    }
    CommitDestroy();
}
