// The picker of one non-slider operator parameter: a position on the image,
// a line, three points, a tone curve, a colour or the shape table of the
// geometry painter. Its value is the operator's parameter row of 256 floats,
// kept as 128 normalised (x, y) pairs, with a second row of defaults. The
// illustration label shows the value drawn by the core over the current
// series' preview; the pipette and position buttons run an application-wide
// pick in which a click into the central preview takes the colour or the
// position.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include "gui/global_state.h"

class QPushButton;
class QSpinBox;
class QStackedWidget;
class CPostProcessing;
namespace GUI {
class CComboBox;
}

typedef float f32;

// The illustration: reports mouse positions as fractions of its size.
class HDRPositionPickerLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRPositionPickerLabel(QWidget* parent = nullptr);

signals:
    void mouseMove(f32 x, f32 y);
    void mouseDrag(f32 x, f32 y);
    void mousePress(f32 x, f32 y);
    void mouseRelease(f32 x, f32 y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void relative(const QPointF& p, float& x, float& y) const;
};

namespace Preview {
// The 22 curve presets: category 0 (gradation) or 1 (effect), preset 1..11.
// Writes all 128 points (256 floats; the points behind the six of the curve
// are 0). False, and nothing written, for an index outside these ranges.
bool SplinePresetPoints(int category, int preset, float* points256);
// Puts six curve points (x, y pairs in the first twelve floats) into a form
// the curve operator can evaluate: a value that is not a number becomes the
// fallback's value, everything is clamped to 0..1, the points are ordered by
// x, the ends sit at x 0 and 1 and inner points keep 0.05 apart in x.
void RepairSplinePoints(float* points12, const float* fallback12);
}  // namespace Preview

class HDRPositionPicker : public QWidget, public IGlobalStateReceiver {
    Q_OBJECT
public:
    enum EKind { ePosition = 0, eLine = 1, eThreePoints = 2, eSpline = 3, eColor = 4, eGeometry = 5 };
    static constexpr int kPoints = 128;

    HDRPositionPicker(int kind, const QString& title, QWidget* parent = nullptr, int splineCategory = 0);
    ~HDRPositionPicker() override;

    int Kind() const { return m_iKind; }

    void SetPoint(float x, float y, unsigned index);
    void SetDefaultPoint(float x, float y, unsigned index);
    void GetPoints(float* points256) const;
    void GetDefaultPoints(float* points256) const;
    const float* Points() const { return m_afPoints; }
    const float* DefaultPoints() const { return m_afDefaultPoints; }
    void ResetToDefault(bool redraw);
    void SetSplinePreset(int category, int preset);
    void SelectMatchingSplinePreset();
    void SetSplineColor(int code) { m_iSplineColor = code; }
    void SetPositionType(int type) { m_iPositionType = type; }
    int SplineCategory() const { return m_iSplineCategory; }
    int SplineDefaultPreset() const { return m_iSplineDefaultPreset; }
    void SetColor(int r, int g, int b);
    void SetColorF(float r, float g, float b);
    void SetDefaultColor(int r, int g, int b);
    void SetDefaultColorF(float r, float g, float b);
    void SetGeometryShape(float type, float p1, float p2, float p3, float p4, float p5, float p6, float p7,
                          unsigned shape);
    void GetGeometryShape(float* type, float* p1, float* p2, float* p3, float* p4, float* p5, float* p6, float* p7,
                          unsigned shape) const;
    void AdaptToSeries();
    void SetPostProcessing(CPostProcessing* stack) { m_pPostProcessing = stack; }
    CPostProcessing* PostProcessing() const { return m_pPostProcessing; }
    void UpdatePreview();
    void EmitValueUpdated() { emit valueUpdated(); }

    // Curve files: the six points as keys "x1".."y6" of an INI file.
    void SaveCurve(const QString& path) const;
    void LoadCurve(const QString& path);
    // The shared curve clipboard ("spline.ini" in the per-user folder).
    static QString CurveClipboardPath();

    // The pick: the state's begin and event calls arrive under the names the
    // picker has always used for them (OnGlobalStateBegin, eventFilter).
    void OnGlobalStateStart() override { OnGlobalStateBegin(); }
    void OnGlobalStateEnd() override;
    bool OnGlobalStateEvent(QObject* watched, QEvent* event) override { return eventFilter(watched, event); }
    void OnGlobalStateBegin();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Parts for the dock and the tests.
    HDRPositionPickerLabel* Label() const { return m_pLabel; }
    QPushButton* PipetteButton() const { return m_pPipetteButton; }
    QPushButton* PositionButton() const { return m_pPositionButton; }
    QSpinBox* SpinBox(int i) const { return i >= 0 && i < 3 ? m_pSpinBoxes[i] : nullptr; }
    GUI::CComboBox* GradationComboBox() const { return m_pGradationComboBox; }
    GUI::CComboBox* EffectComboBox() const { return m_pEffectComboBox; }
    GUI::CComboBox* CurrentComboBox() const;
    QStackedWidget* Stack() const { return m_pStack; }
    int GrabbedPoint() const { return m_iGrabbed; }

signals:
    void valueUpdated();

public slots:
    void spinboxEditingFinished();
    void comboBoxIndexChanged(int index);
    void mouseMove(f32 x, f32 y);
    void mouseDrag(f32 x, f32 y);
    void mousePress(f32 x, f32 y);
    void mouseRelease(f32 x, f32 y);
    void pipetteButtonClicked();
    void OnPositionButtonClicked();
    void toClipboardButtonClicked();
    void fromClipboardButtonClicked();
    void saveButtonClicked();
    void loadButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyKind(int kind);
    void constrain(float& x, float& y, int index) const;
    void setAllComboBoxesCustom();
    void loadCurveFile(const QString& path);

    int m_iKind = -1;
    float m_afPoints[kPoints * 2] = {};
    float m_afDefaultPoints[kPoints * 2] = {};
    int m_iSplineCategory = 0;
    int m_iSplineDefaultPreset = 1;
    int m_iSplineColor = 0;
    int m_iPositionType = 0;
    int m_iGrabbed = -1;
    CPostProcessing* m_pPostProcessing = nullptr;
    QLabel* m_pTitle = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QPushButton* m_pPipetteButton = nullptr;
    QPushButton* m_pPositionButton = nullptr;
    QLabel* m_pSpinLabels[3] = {};
    QSpinBox* m_pSpinBoxes[3] = {};
    GUI::CComboBox* m_pGradationComboBox = nullptr;
    GUI::CComboBox* m_pEffectComboBox = nullptr;
    HDRPositionPickerLabel* m_pLabel = nullptr;
    QWidget* m_pButtonPage = nullptr;
    bool m_bPickPressed = false;
    bool m_bPipetteEndedUnderMouse = false;
    bool m_bPositionEndedUnderMouse = false;
    bool m_bAdjusted = false;
};
