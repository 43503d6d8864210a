// The selective painter's engine side: the brush under the pointer, the
// brush parameters, the painter that applies dabs and picks to the selected
// mask and turns all masks into the painted result, and the paint controls
// (tool buttons, brush and pick options, the brush sliders). GUI thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QStackedWidget>
#include <vector>

#include "gui/controls.h"
#include "gui/image_buffer.h"
#include "operators/selective/selective_effects.h"

class CSelectivePainter;
class QAbstractButton;

namespace GUI {
class CSlider;

// A stacked widget whose page 0 is empty and whose page i + 1 shows item i.
class CHideCapsuleBase : public QStackedWidget {
    Q_OBJECT
public:
    explicit CHideCapsuleBase(QWidget* parent = nullptr);
    // Appends an item; returns its index.
    int AddItem(QWidget* item);
    // Shows item `index` (page 0 for an index that is no item); the items
    // whose shown state changes are told through setEnabled.
    void ShowItem(int index);
    // Item `index`, or null with a log line.
    QWidget* GetObject(int index) const;
    int ShownItem() const { return currentIndex() - 1; }
    int ItemCount() const { return int(m_Items.size()); }

private:
    std::vector<QWidget*> m_Items;
    int m_iShown = -1;
};
}  // namespace GUI

// The brush under the pointer.
struct SSePa_Brush {
    int32_t sizePx = 0;
    float sizeRel = 0.0f;
    QPoint widgetPos{-1, -1};
    QPoint imagePos{-1, -1};
    // The brush window's square around its centre (the brush and a margin),
    // tinted in the mask colour.
    QImage image;
    bool valid = false;

    void Reset();
    void Set(const QPoint& widget, const QPoint& imagePosition, int size, float relative, const QImage& preview);
    bool IsValid() const;
};

struct SSePa_BrushParams {
    int32_t pickSource = 1;
    int32_t shape = 2;
    int32_t sizePx = 0;
    float size = 0.0f;
    float opacity = 0.0f;
    float edge = 0.0f;
    float softness = 0.0f;
    float tolerance = 0.0f;
};

struct CSePa_PaintParam {
    int32_t minSize = 2, maxSize = 2;
    float opacityMin = 0.0f, opacityMax = 1.0f;
    float edgeMin = 0.0f, edgeMax = 1.0f;
    float softMin = 0.0f, softMax = 1.0f;
    float toleranceMin = 0.0f, toleranceMax = 1.0f;
    bool brushMode = false;
    bool pickMode = false;
    float sizeRel = 0.495f;
    float opacityRel = 0.5f;
    float edgeRel = 0.5f;
    float softRel = 0.5f;
    float toleranceRel = 0.5f;

    // The values CSelectivePainter::Clear sets.
    void Reset() { *this = CSePa_PaintParam(); }
    void SetBrushSizeRel(float value);
    SSePa_BrushParams GetBrushParams() const;
};

class CSePa_Painter : public QObject {
    Q_OBJECT
public:
    explicit CSePa_Painter(CSelectivePainter* owner);

    void ResetEffectParams();
    void PrepareData(bool internal);
    // Recalculates the result: around the brush when it is valid, else the
    // whole image. Returns the core's result code.
    int CalcResult(const SSePa_Brush& brush);
    void UpdateBrush(const QPoint& widgetPos, const QPoint& imagePos);
    void PaintStep();
    void PickAt(const QPoint& imagePos, bool preview);
    // Fills the selected mask completely (the fill tool).
    bool FillSelectedMask();
    bool IsDabDistanceReached(const QPoint& imagePos) const;
    // Creates the output image at the image size (0 x 0 frees it).
    void CreateOutput(const QSize& size);

    int EditMode() const { return m_iEditMode; }
    void SetEditMode(int mode) { m_iEditMode = mode; }
    int MouseState() const { return m_iMouseState; }
    void SetMouseState(int state) { m_iMouseState = state; }
    int DabCount() const { return m_iDabCount; }
    QPoint LastDab() const { return m_LastDab; }
    void ForgetLastDab() { m_LastDab = QPoint(-1, -1); }
    const SSePa_Brush& Brush() const { return m_Brush; }
    const SSPEffectsData& Effects() const { return m_Effects; }
    Helper::CRGB48Buffer& Output() { return m_Output; }
    static bool IsBrushMode(int mode) { return mode >= 1 && mode <= 5; }

signals:
    void SigUpdate(quint32 flags);

private:
    // The selected mask when it exists and has the image's size.
    Helper::CGrey16Buffer* PaintTarget();

    CSelectivePainter* m_pOwner = nullptr;
    int m_iEditMode = 0;
    int m_iMouseState = 0;
    int m_iDabCount = 0;
    QPoint m_LastDab{-1, -1};
    SSPEffectsData m_Effects;
    SSePa_Brush m_Brush;
    Helper::CRGB48Buffer m_Output;
    Helper::CARGB32Buffer m_BrushPreview;
};

class CSePa_PaintControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_PaintControls(CSelectivePainter* owner);

    CSePa_PaintParam& Params() { return m_Params; }
    void UpdateFromParams();
    void UpdateVisibility();

    GUI::CButtonGroup* ToolGroup() const { return m_pTools; }
    QAbstractButton* ToolButton(int id) const { return m_ToolButtons.at(size_t(id)); }
    GUI::CSlider* SizeSlider() const { return m_pSize; }
    GUI::CSlider* ToleranceSlider() const { return m_pTolerance; }
    GUI::CSlider* OpacitySlider() const { return m_pOpacity; }
    GUI::CSlider* EdgeSlider() const { return m_pEdge; }
    GUI::CSlider* SoftnessSlider() const { return m_pSoftness; }
    GUI::CHideCapsuleBase* OptionsCapsule() const { return m_pOptions; }
    GUI::CHideCapsuleBase* SizeCapsule() const { return m_pSizeHolder; }
    GUI::CHideCapsuleBase* OpacityCapsule() const { return m_pOpacityHolder; }
    GUI::CHideCapsuleBase* EdgeCapsule() const { return m_pEdgeHolder; }
    GUI::CHideCapsuleBase* SoftnessCapsule() const { return m_pSoftHolder; }
    QAbstractButton* BrushModeButton(int id) const { return m_BrushModes.at(size_t(id)); }
    QAbstractButton* PickModeButton(int id) const { return m_PickModes.at(size_t(id)); }

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnEdit(int id);
    void OnStopPainting();
    void OnBrushMode(int id);
    void OnPickMode(int id);
    void OnBrushSize();
    void OnTolerance();
    void OnOpacity();
    void OnEdgeDetect();
    void OnSoftness();

private:
    float SliderValue(GUI::CHideCapsuleBase* holder, int index) const;

    CSelectivePainter* m_pOwner = nullptr;
    CSePa_PaintParam m_Params;
    GUI::CButtonGroup* m_pTools = nullptr;
    std::vector<QAbstractButton*> m_ToolButtons;
    GUI::CButtonGroup* m_pBrushModeGroup = nullptr;
    GUI::CButtonGroup* m_pPickModeGroup = nullptr;
    std::vector<QAbstractButton*> m_BrushModes, m_PickModes;
    GUI::CHideCapsuleBase* m_pOptions = nullptr;
    GUI::CHideCapsuleBase* m_pSizeHolder = nullptr;
    GUI::CHideCapsuleBase* m_pOpacityHolder = nullptr;
    GUI::CHideCapsuleBase* m_pEdgeHolder = nullptr;
    GUI::CHideCapsuleBase* m_pSoftHolder = nullptr;
    int m_iBrushOptionsItem = -1, m_iPickOptionsItem = -1, m_iSizeItem = -1, m_iToleranceItem = -1,
        m_iOpacityItem = -1, m_iEdgeItem = -1, m_iSoftItem = -1;
    GUI::CSlider* m_pSize = nullptr;
    GUI::CSlider* m_pTolerance = nullptr;
    GUI::CSlider* m_pOpacity = nullptr;
    GUI::CSlider* m_pEdge = nullptr;
    GUI::CSlider* m_pSoftness = nullptr;
};
