// The crop-and-caption record: the part of an image to keep, the aspect
// ratio it is held to and the caption painted into it. The crop window fills
// it; the image writer, the series crop and the video export read it. A
// plain record (no widget code), so that writers on any thread can take it.
// A default record means no crop and no caption.
#pragma once

#include <QString>
#include <cstdint>

#include "files/clamped_records.h"

struct SCropData {
    SCropData() { Reset(); }

    // Every field back to its default, the rectangle's ranges included.
    void Reset() {
        bUsed = 0;
        bSubTitleBottom = 1;
        bSubTitleBackground = 0;
        bCenterMark = 0;
        bFlipX = 0;
        bFlipY = 0;
        bSpiralGrid = 1;
        fAspect = -1.0f;
        fHelpRatio = -1.0f;
        iHelpType = 0;
        iSubTitleSize = 1;
        strText.clear();
        strFont = QStringLiteral("Arial");
        // The whole image, each corner value within 0..1.
        rcCrop.Reset();
        rcCrop.Set(0.0f, 0.0f, 1.0f, 1.0f);
    }

    // The crop rectangle applies.
    uint8_t bUsed = 0;
    // Caption on the bottom edge, else on the top edge.
    uint8_t bSubTitleBottom = 1;
    // Dark box behind the caption (the crop view's preview; the writer
    // darkens its own box).
    uint8_t bSubTitleBackground = 0;
    // Placing aids of the crop view; they never leave the crop window.
    uint8_t bCenterMark = 0;
    uint8_t bFlipX = 0;
    uint8_t bFlipY = 0;
    uint8_t bSpiralGrid = 1;
    // Width to height the frame is locked to; -1 (or any value of 0 or less)
    // is free.
    float fAspect = -1.0f;
    // Guide ratio: 0.381966 golden section and spiral, 1/3 thirds, -1 none.
    float fHelpRatio = -1.0f;
    // Guides: 0 none, 1 lines, 2 golden spiral.
    int iHelpType = 0;
    // Caption size class: 0 small, 1 medium, 2 large.
    int iSubTitleSize = 1;
    QString strText;
    QString strFont = QStringLiteral("Arial");
    // Corners x1, y1, x2, y2 as fractions of the image's width and height,
    // x1 = 0 the first and x2 = 1 the last column; each value keeps its own
    // range.
    Helper::SClampedRectF rcCrop;
};

// What the crop window hands back: cancelled until the user confirms.
struct SCropResult {
    uint8_t bCancelled = 1;
    SCropData cropData;
};
