// The picker of a parameter page: the position picker of the image viewers
// under the names the page code uses. It keeps the row's 256 values (128
// points x, y in 0..1) and their defaults, draws them over the current image
// and reports a user change through valueUpdated().
#pragma once

#include "preview/position_picker.h"

class CPostProcessing;

namespace kfpp {

class CParameterPicker : public HDRPositionPicker {
    Q_OBJECT
public:
    // The page's kinds, numbered as the position picker numbers them.
    enum EKind {
        ePosition = HDRPositionPicker::ePosition,
        eLine = HDRPositionPicker::eLine,
        eSpline = HDRPositionPicker::eSpline,
        eColor = HDRPositionPicker::eColor,
        eGeometry = HDRPositionPicker::eGeometry
    };
    static constexpr int kValues = 256;

    // splineCategory picks the preset list of a curve picker (0 gradation,
    // 1 effect curves).
    CParameterPicker(EKind kind, const QString& name, QWidget* parent = nullptr, int splineCategory = 0);

    EKind Kind() const { return EKind(HDRPositionPicker::Kind()); }
    QString Name() const { return m_sName; }

    // The 256 values of the row, and the defaults they return to.
    const float* Values() const { return Points(); }
    const float* DefaultValues() const { return DefaultPoints(); }
    // Takes a whole row (a loaded or reset stack) and redraws.
    void SetValues(const float* values);
    void SetPoint(int index, float x, float y);
    void SetDefaultPoint(int index, float x, float y);
    void ResetToDefaults(bool redraw) { ResetToDefault(redraw); }
    // Colour kind: red, green, blue 0..1 in values 2..4.
    void SetColor(float r, float g, float b);
    using HDRPositionPicker::SetDefaultColor;
    // Spline kind: the preset category and index the default curve comes from.
    void SetSplinePreset(unsigned category, unsigned index) { HDRPositionPicker::SetSplinePreset(int(category), int(index)); }
    void SetCurveColor(unsigned colour) { SetSplineColor(int(colour)); }
    void SetDisplayType(unsigned type) { SetPositionType(int(type)); }
    // The image the picker works on changed: the position range and the
    // illustration follow the current series.
    void UpdateImageSize(int width, int height);

private:
    QString m_sName;
};

}  // namespace kfpp
