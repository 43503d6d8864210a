// The stencil list behind the stencil painter: 200 positions of clone
// patches, the used ones packed from position 0 (which is also the paint
// order), each with a destination and a source handle. Adding, deleting,
// moving, the automatic source search, keeping sources off other stencils'
// destinations, ordering by size and clamping to the image keep it
// consistent. GUI thread only; other threads read the table the painter
// publishes.
#pragma once

#include <QPointF>
#include <functional>

#include "operators/stencil/stencil_core.h"

class CStencil;

struct CStencilHandle {
    enum EKind { eDestination = 1, eSource = 2 };
    CStencil* m_pOwner = nullptr;
    int m_iKind = eDestination;
    bool m_bHovered = false;
    bool m_bSelected = false;
    QPointF m_GrabOffset;

    void Clear() {
        m_bHovered = m_bSelected = false;
        m_GrabOffset = QPointF();
    }
    QPointF Point() const;
    void SetPoint(const QPointF& p);
};

class CStencil {
public:
    CStencil();
    CStencil(const CStencil& other) { *this = other; }
    CStencil& operator=(const CStencil& other);

    bool m_bUsed = false;
    SStencilParams m_Params;
    CStencilHandle m_aHandles[2];  // destination, source

    CStencilHandle& Destination() { return m_aHandles[0]; }
    CStencilHandle& Source() { return m_aHandles[1]; }
    bool HasSelected() const { return m_aHandles[0].m_bSelected || m_aHandles[1].m_bSelected; }
    bool HasHovered() const { return m_aHandles[0].m_bHovered || m_aHandles[1].m_bHovered; }
    void ClearHandles() {
        m_aHandles[0].Clear();
        m_aHandles[1].Clear();
    }
    // Radius and points kept inside an image of width x height (1 when unknown).
    void ClampToImage(int width, int height);
};

class CStencilList {
public:
    static constexpr int kPositions = MP_STENCIL_MAX;

    // The image the automatic search works on (not owned); null clears it.
    void SetImage(const uint16_t* image, int width, int height);
    const uint16_t* Image() const { return m_pImage; }
    int ImageWidth() const { return m_iWidth; }
    int ImageHeight() const { return m_iHeight; }
    bool HasImage() const { return m_pImage && m_iWidth > 0 && m_iHeight > 0; }
    // Called whenever the preview must be rendered again.
    std::function<void()> m_OnChanged;

    int CountUsed() const;
    const SStencilParams& Get(int index) const;
    // Stores params at index (0..199) and marks it used. Values that are no
    // number become the defaults; radius and points are clamped.
    void Set(int index, const SStencilParams& params);
    void ClearAll();
    SStencilTable BuildTable() const;

    // Adds a stencil at the relative point with the template's radius and
    // flags; returns the position it stands at after the size ordering, or
    // kPositions when the list is full. The new stencil is selected.
    int AddStencilAt(const QPointF& point, const SStencilParams& tmpl);
    void DeleteSelected();
    void SelectOther(bool next);
    void MoveSelected(int dx, int dy);
    void FindBestMatch(int index);
    void RematchOverlapping(int index);
    // Larger stencils first; equal radii keep their order. Returns the
    // position that the stencil at `track` moved to (-1 when not asked).
    int SortByRadius(int track = -1);
    void ClampAllToImage();

    int Selected() const;  // first used stencil with a selected handle, -1 without
    int Hovered() const;
    void ClearSelection();
    void Select(int index);  // its destination handle

    CStencil& At(int i) { return m_aStencils[i]; }
    const CStencil& At(int i) const { return m_aStencils[i]; }

private:
    void Changed() {
        if (m_OnChanged) m_OnChanged();
    }
    CStencil m_aStencils[kPositions];
    mutable SStencilParams m_Fallback;
    const uint16_t* m_pImage = nullptr;
    int m_iWidth = 0, m_iHeight = 0;
};

// Slider position 0..1 of a relative radius, and back.
float StencilRadiusToSlider(float radius);
float StencilSliderToRadius(float position);
