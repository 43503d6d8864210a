/*
 * Passes the values of a parameter page on to the position picker base class. A whole row goes
 * through SetValues, which redraws the preview itself, while SetPoint and SetDefaultPoint forward
 * one point and leave the redraw to the caller.
 */
#include "postprocessing/pp_picker.h"

#include <algorithm>
#include <cmath>

#include "model/exposure_series.h"

namespace kfpp {

CParameterPicker::CParameterPicker(EKind kind, const QString& name, QWidget* parent, int splineCategory)
    : HDRPositionPicker(int(kind), name, parent, splineCategory), m_sName(name) {}

void CParameterPicker::SetValues(const float* values) {
    if (!values) return;
    if (Kind() == eColor) {
        // Non-finite input counts as 0, and lround rounds halves up here: 0.5 gives 127.5 and so
        // 128.
        auto byte = [](float c) { return int(std::lround(std::clamp(std::isfinite(c) ? c : 0.0f, 0.0f, 1.0f) * 255.0f)); };
        HDRPositionPicker::SetColor(byte(values[2]), byte(values[3]), byte(values[4]));
    } else {
        for (int i = 0; i < kPoints; ++i) HDRPositionPicker::SetPoint(values[2 * i], values[2 * i + 1], unsigned(i));
        if (Kind() == eSpline) SelectMatchingSplinePreset();
    }
    UpdatePreview();
}

void CParameterPicker::SetPoint(int index, float x, float y) {
    // Tested before the cast, because -1 would turn into a huge unsigned index.
    if (index < 0) return;
    HDRPositionPicker::SetPoint(x, y, unsigned(index));
}

void CParameterPicker::SetDefaultPoint(int index, float x, float y) {
    if (index < 0) return;
    HDRPositionPicker::SetDefaultPoint(x, y, unsigned(index));
}

void CParameterPicker::SetColor(float r, float g, float b) { SetColorF(r, g, b); }

void CParameterPicker::UpdateImageSize(int width, int height) {
    (void)width;
    (void)height;
    if (CExposureSeries::GetCurrent()) AdaptToSeries();
    UpdatePreview();
}

}  // namespace kfpp
