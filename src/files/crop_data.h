// The crop-and-caption record: the part of an image to keep, the aspect
// ratio it is held to and the caption painted into it. The crop window fills
// it; the image writer, the series crop and the video export read it. A
// plain record (no widget code), so that writers on any thread can take it.
#pragma once

#include <QString>
#include <cstdint>

#include "files/clamped_records.h"

struct SCropData {
    SCropData() {
        // The whole image: each corner value within 0..1.
        rcCrop.Reset();
        rcCrop.Set(0.0f, 0.0f, 1.0f, 1.0f);
    }

    // The record is in use.
    uint8_t bCropActive = 0;
    // Corners x1, y1, x2, y2 as fractions of the image's width and height.
    Helper::SClampedRectF rcCrop;
    // Width to height; -1 (or any value of 0 or less) is free.
    float fAspect = -1.0f;
    QString strText;
    // Draw the caption on a darkened box.
    uint8_t bBackground = 0;
    // Caption at the bottom, else at the top.
    uint8_t bTextBottom = 1;
    // 0 small, 1 medium, 2 large.
    int iTextSize = 1;
    QString strFont = QStringLiteral("Arial");
};
