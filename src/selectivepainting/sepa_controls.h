// The mask panel of the selective painter (choose a kind and a mask,
// activate it, set its intensity, whole-mask actions, the composite and
// texture parameters) and the mask display controls (mask colour, display
// opacity and its overwrite). Both act on the window's mask container and
// painter. GUI thread only.
#pragma once

#include <QIcon>
#include <QScrollArea>
#include <vector>

#include "gui/controls.h"
#include "selectivepainting/sepa_masks.h"

// Only pointers to these classes appear below, so declaring them is enough; a file that calls
// their methods must include their headers itself.
class CSelectivePainter;
class CSePa_Thumbnail;
class QComboBox;
class QStackedWidget;
class QLabel;

namespace GUI {
class CSlider;
}

// Besides its widgets the panel holds only the owner, the kind index, the display order and two
// icons, and no mask data. Mask values are reached through CSePa_MaskSettings, whose parameters
// are slider positions from 0 to 1.
class CSePa_MaskControls : public QScrollArea {
    Q_OBJECT
public:
    explicit CSePa_MaskControls(CSelectivePainter* owner);

    void FillSubTypes();
    void ResetKindButton();
    void RemoveImage();
    bool LoadImage();
    void RunOperation(int operation, bool strong);
    void ShowSelectedMask();
    void ShowKindPage(int page);
    void Update();

    // Starts at -1, which fits none of the kinds 0 (standard), 1 (composite) and 2 (texture), so
    // test it before using it as an index.
    int KindIndex() const { return m_iKindIndex; }
    // Copies the list and does nothing else; a combo filled earlier keeps its entries until it is
    // filled again.
    void SetStandardDisplayOrder(const std::vector<int>& order) { m_DisplayOrder = order; }
    QComboBox* MaskCombo() const { return m_pCombo; }
    // at() throws std::out_of_range on a bad index. The cast turns -1 into the largest size_t, so
    // that throws too instead of reading before the first button.
    QAbstractButton* KindButton(int index) const { return m_KindButtons.at(size_t(index)); }
    GUI::CPushButton* ActiveButton() const { return m_pActive; }
    QPushButton* RemoveButton() const { return m_pRemove; }
    QPushButton* UndoButton() const { return m_pUndo; }
    QPushButton* OperationButton(int i) const { return m_Operations.at(size_t(i)); }
    QPushButton* InvertButton() const { return m_pInvert; }
    QPushButton* ClearButton() const { return m_pClear; }
    QPushButton* CopyButton() const { return m_pCopy; }
    QPushButton* PasteButton() const { return m_pPaste; }
    QPushButton* SaveButton() const { return m_pSave; }
    QPushButton* LoadButton() const { return m_pLoad; }
    GUI::CSlider* IntensitySlider() const { return m_pIntensity; }
    CSePa_Thumbnail* ImageButton() const { return m_pImageButton; }
    CSePa_Thumbnail* TextureButton() const { return m_pTextureButton; }
    QStackedWidget* KindStack() const { return m_pKindStack; }
    GUI::CSlider* CompositeSlider(int i) const { return m_ComSliders.at(size_t(i)); }
    // The order is the one given at m_TxtSliders, not that of CompositeSlider(): luminance is 2
    // here but 3 there.
    GUI::CSlider* TextureSlider(int i) const { return m_TxtSliders.at(size_t(i)); }
    QPushButton* CompositeDefaults() const { return m_pComDefaults; }
    QPushButton* TextureDefaults() const { return m_pTxtDefaults; }

signals:
    void SigSelected(CSePa_MaskDescription id);
    void SigSelectTexture(int textureId);
    void SigStopPainting();
    void SigUpdate(quint32 flags);

public slots:
    void OnTypeSelected(int index, bool force);
    // With two overloads, a connect() by function pointer has to name the one it means, for
    // instance with QOverload<int>::of().
    void OnTypeSelected(int index);
    void OnSubTypeSelected(int index);
    void OnActivate();
    void OnIntensity();
    void OnRemove();
    void OnUndo();
    void OnOperation(int index);
    void OnInvert();
    void OnClear();
    void OnCopy();
    void OnPaste();
    void OnSave();
    void OnLoad();
    void COM_OnImageClicked();
    void COM_OnZoom();
    void COM_OnScrollH();
    void COM_OnScrollV();
    void COM_OnLuminance();
    void COM_OnAspect();
    void COM_OnTiling();
    void COM_OnAutoAspect();
    void COM_OnImageFlipX();
    void COM_OnImageFlipY();
    void TXT_OnTextureClicked();
    void OnTextureSelected(int id);
    void TXT_OnScale();
    void TXT_OnSpecularity();
    void TXT_OnLuminance();
    void TXT_OnImageStructure();
    void TXT_OnDistortH();
    void TXT_OnDistortV();
    void TXT_OnColorSource();
    void Common_OnDefaults();

private:
    CSePa_MaskSettings& Settings();
    void Recalc();
    // The pointer to member lets one method serve many sliders: the caller names the field, such
    // as &CSePa_MaskSettings::zoom, and the slider that goes with it. Only float fields fit, so
    // tiling or textureId cannot be set this way.
    void SetParameter(float CSePa_MaskSettings::*field, GUI::CSlider* slider);
    void FlipImage(bool horizontal);

    CSelectivePainter* m_pOwner = nullptr;
    int m_iKindIndex = -1;
    std::vector<int> m_DisplayOrder;
    QIcon m_IconInactive, m_IconActive;
    std::vector<QAbstractButton*> m_KindButtons;
    QComboBox* m_pCombo = nullptr;
    GUI::CPushButton* m_pActive = nullptr;
    QPushButton* m_pRemove = nullptr;
    GUI::CSlider* m_pIntensity = nullptr;
    QPushButton* m_pUndo = nullptr;
    std::vector<QPushButton*> m_Operations;
    QPushButton *m_pInvert = nullptr, *m_pClear = nullptr, *m_pCopy = nullptr, *m_pPaste = nullptr,
                *m_pSave = nullptr, *m_pLoad = nullptr;
    QStackedWidget* m_pKindStack = nullptr;
    CSePa_Thumbnail* m_pImageButton = nullptr;
    std::vector<GUI::CSlider*> m_ComSliders;  // zoom, scroll H, scroll V, luminance, aspect
    GUI::CPushButton *m_pTiling = nullptr, *m_pAutoAspect = nullptr;
    QPushButton *m_pFlipX = nullptr, *m_pFlipY = nullptr, *m_pComDefaults = nullptr;
    CSePa_Thumbnail* m_pTextureButton = nullptr;
    // scale, specularity, luminance, structure, distort H, distort V, colour source
    std::vector<GUI::CSlider*> m_TxtSliders;
    QPushButton* m_pTxtDefaults = nullptr;
};

// Two opacities are kept apart, and m_bOverwrite chooses between them. With m_fOpacity at 0.5 and
// an overwrite of 0, EffectiveOpacity() gives 0, and 0.5 again once the overwrite is off. The
// container renders its mask pictures at full opacity, so a new opacity needs no new render,
// whereas a new colour does.
class CSePa_MaskDisplayControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_MaskDisplayControls(CSelectivePainter* owner);

    // CSePa_MaskContainer reads this at each render and the colour becomes part of its pictures.
    // After a change the whole mask has to be rendered again, as a brush-area render would
    // recolour that area alone.
    QColor GetMaskColour() const;
    static QColor MaskColour(int index);
    void UpdateOpacityGradient();
    // Back to opacity 0.5, overwrite off at 0 and the first colour.
    void Reset();
    // The opacity the view paints the mask with (the overwrite value while
    // the overwrite is on).
    float EffectiveOpacity() const { return m_bOverwrite ? m_fOverwriteValue : m_fOpacity; }
    // Sets the opacity slider silently, enabled only while the overwrite is off.
    void Refresh();

    // The plain opacity, even while the overwrite is on; code that paints the mask needs
    // EffectiveOpacity().
    float Opacity() const { return m_fOpacity; }
    float OverwriteValue() const { return m_fOverwriteValue; }
    bool Overwrite() const { return m_bOverwrite; }
    int ColourIndex() const { return m_iColourIndex; }
    GUI::CSlider* OpacitySlider() const { return m_pOpacity; }
    QAbstractButton* ColourButton(int i) const { return m_ColourButtons.at(size_t(i)); }
    QPushButton* MinButton() const { return m_pMin; }
    QPushButton* MaxButton() const { return m_pMax; }

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnMaskOpacity();
    void OnOpacityOverwriteMin();
    void OnOpacityOverwriteMax();
    void OnMaskColorChanged(int id);

private:
    // Shares its name with the public getter; the arguments decide which of the two a call
    // reaches.
    void Overwrite(float value, const char* name);

    CSelectivePainter* m_pOwner = nullptr;
    GUI::CSlider* m_pOpacity = nullptr;
    GUI::CButtonGroup* m_pColours = nullptr;
    std::vector<QAbstractButton*> m_ColourButtons;
    QPushButton *m_pMin = nullptr, *m_pMax = nullptr;
    float m_fOpacity = 0.5f;
    // Has no influence on EffectiveOpacity() until m_bOverwrite is set.
    float m_fOverwriteValue = 0.0f;
    bool m_bOverwrite = false;
    int m_iColourIndex = 0;
};
