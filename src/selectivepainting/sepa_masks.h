// The masks of the selective painter: up to 32 grey masks over the image
// (12 standard, 4 composite, 16 texture), one settings record each, the mask
// being edited, a copy buffer, one undo step, the pick preview overlay and
// the tinted pictures that show the selected mask and the overlay. Every mask
// has the size of the image it is painted on. GUI thread only.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <array>

#include "gui/image_buffer.h"
#include "selectivepainting/sepa_buffers.h"

class CSelectivePainter;
struct SSePa_Brush;

// A mask: kind (0 standard, 1 composite, 2 texture) and type id; -1 in
// either field means no mask.
struct CSePa_MaskDescription {
    int32_t kind = -1;
    int32_t type = -1;
    CSePa_MaskDescription() = default;
    CSePa_MaskDescription(int32_t k, int32_t t) : kind(k), type(t) {}
    bool operator==(const CSePa_MaskDescription& o) const { return kind == o.kind && type == o.type; }
    bool operator!=(const CSePa_MaskDescription& o) const { return !(*this == o); }
};
Q_DECLARE_METATYPE(CSePa_MaskDescription)

// The mask catalogue: which types each kind offers and where they live.
namespace SePa {
constexpr int kKindCount = 3;
constexpr int kStandardSlots = 12;
constexpr int kCompositeSlots = 4;
constexpr int kTextureSlots = 16;
constexpr int kMaskSlots = kStandardSlots + kCompositeSlots + kTextureSlots;

// Slots of a kind (12, 4, 16); 0 for any other kind.
int SlotCount(int kind);
// Type at a slot of the kind; -1 when there is none.
int MaskTypeAtSlot(int kind, int slot);
// Slot of a type in its kind; -1 when there is none.
int MaskSlotOfType(int kind, int type);
// The type is offered (type ids are unique across the kinds).
bool IsMaskTypeAvailable(int kind, int type);
bool IsValidMask(const CSePa_MaskDescription& id);
// Index of the mask among all 32 (standard slot, 12 + composite slot,
// 16 + texture slot); -1 for an invalid mask.
int MaskIndex(const CSePa_MaskDescription& id);
// Translated name of the mask at a slot of the kind; "___UNKNOWN___" when
// there is none.
QString MaskDisplayName(int kindIndex, int slot);
// Name of a core result code ("MP_SUCCESS", ...; "___UNKNOWN___").
QString ResultCodeName(int code);
// The standard types in the order the effects apply (the display order).
const std::array<int, kStandardSlots>& StandardDisplayOrder();
}  // namespace SePa

// Settings of one mask; parameters normalised 0..1 (slider positions).
struct CSePa_MaskSettings {
    CSePa_MaskDescription id;
    bool active = false;
    float intensity = 1.0f;
    QString imagePath;
    bool tiling = false;
    bool autoAspect = false;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    float zoom = 0.5f;
    float scrollH = 0.5f;
    float scrollV = 0.5f;
    float luminance = 0.5f;
    float aspect = 0.5f;
    int32_t textureId = -1;
    float scale = 0.0f;
    float specularity = 0.0f;
    float textureLuminance = 0.5f;
    float structure = 0.5f;
    float distortH = 0.5f;
    float distortV = 0.75f;
    float colourSource = 0.5f;

    // Real ranges of the normalised parameters.
    struct Range {
        float min, max;
        float Real(float normalised) const { return min + (max - min) * normalised; }
        float Normalised(float real) const;
    };
    static constexpr Range kIntensity{0.0f, 1.0f}, kZoom{0.5f, 1.5f}, kScroll{-1.0f, 1.0f}, kLuminance{0.1f, 1.9f},
        kAspect{0.1f, 1.9f}, kScale{1.0f, 10.0f}, kSpecularity{1.0f, 256.0f}, kTextureLuminance{0.0f, 2.0f},
        kStructure{0.0f, 2.0f}, kDistort{-1.0f, 1.0f}, kColourSource{0.0f, 1.0f};

    // Every field to its default (the id stays).
    void Reset();
    // The twelve float parameters from zoom to colourSource to their defaults.
    void SetDefaultParameters();
    // Any of the twelve float parameters differs (exactly).
    bool ParametersDiffer(const CSePa_MaskSettings& other) const;
};

class CSePa_MaskContainer : public QObject, public CSePa_BufferContainer<Helper::CGrey16Buffer, SePa::kMaskSlots> {
    Q_OBJECT
public:
    explicit CSePa_MaskContainer(CSelectivePainter* owner);

    // Sets the masks' size, creates the copy, undo and overlay masks and both
    // pictures at `resolution`, names the settings records and enables
    // selection. A mask gets its storage when it is first selected.
    void Initialize(const QSize& resolution) override;

    Helper::CGrey16Buffer& GetMaskBuffer(const CSePa_MaskDescription& id);
    CSePa_MaskSettings& GetSettings(const CSePa_MaskDescription& id);
    bool HasSelectedMask() const;
    bool HasCopiedMask() const;
    bool CanUndo() const;

    bool SaveUndo();
    bool UndoSelectedMask();
    bool CopySelectedMask();
    bool PasteToSelectedMask();
    bool InvertSelectedMask();
    bool ClearSelectedMask();
    bool PerformOnSelectedMask(int operation, bool strong);
    bool CommitPaint(const SSePa_Brush& brush);
    bool LoadToSelectedMask();
    bool SaveSelectedMask();

    void RenderSelectedMask(const SSePa_Brush& brush);
    void RenderOverlayMask();
    void ShowOverlayMask();
    void ClearOverlayMask();

    // Frees every mask and resets every settings record.
    void Clear();

    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetUndoEnabled(bool on) { m_bUndoEnabled = on; }
    bool IsUndoEnabled() const { return m_bUndoEnabled; }
    void ForgetUndo() { m_UndoOf = CSePa_MaskDescription(); }
    CSePa_MaskDescription Selected() const { return m_Selected; }
    CSePa_MaskDescription Copied() const { return m_Copied; }
    CSePa_MaskDescription UndoOf() const { return m_UndoOf; }
    bool IsDisplayValid() const { return m_bDisplayValid; }
    bool IsOverlayValid() const { return m_bOverlayValid; }
    const QImage& DisplayImage() const { return m_DisplayImage; }
    const QImage& OverlayImage() const { return m_OverlayImage; }
    Helper::CGrey16Buffer& OverlayMask() { return m_OverlayMask; }
    // Rectangle rendered by the last brush-area render (empty after a
    // whole-mask render).
    QRect LastRenderedArea() const { return m_LastArea; }

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnSelectMask(CSePa_MaskDescription id);

private:
    Helper::CGrey16Buffer* SelectedBuffer();
    void RenderWhole(Helper::CGrey16Buffer& mask, Helper::CARGB32Buffer& target, QImage& image);

    CSelectivePainter* m_pOwner = nullptr;
    bool m_bEnabled = false;
    bool m_bDisplayValid = false;
    bool m_bOverlayValid = false;
    bool m_bUndoEnabled = true;
    CSePa_MaskDescription m_Selected, m_Copied, m_UndoOf;
    QImage m_DisplayImage, m_OverlayImage;
    Helper::CARGB32Buffer m_DisplayBuffer, m_OverlayBuffer, m_RegionBuffer;
    Helper::CGrey16Buffer m_CopyBuffer, m_UndoBuffer, m_OverlayMask, m_FallbackMask;
    std::array<CSePa_MaskSettings, SePa::kMaskSlots + 1> m_Settings;
    QRect m_LastArea;
};
