// Compact labelled slider of the tool dialogs: small captions above a
// fadeable slider, optionally with a spin box for the same integer value.
#pragma once

#include <QAbstractSlider>
#include <QWidget>

class QVBoxLayout;
class QHBoxLayout;
class QGridLayout;

namespace GUI {

class COpacitySlider;
class COpacityLabel;
class CSpinBoxExt;

// Parentless layouts with no margins and no spacing.
QVBoxLayout* NewVBoxLayout();
QHBoxLayout* NewHBoxLayout();
QGridLayout* NewGridLayout();

class CSlider : public QWidget {
    Q_OBJECT
public:
    // Range 0..100, no spin box.
    CSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText);
    // With a spin box (a width of 0 or less leaves its width free).
    CSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
            const QString& unitText, int min, int max, int spinBoxWidth);

    float GetValueF() const;
    void SetValueF(float x, bool silent = false);
    int GetValue() const { return m_iValue; }
    void SetValue(int value, bool silent = false);
    void SetEnabled(bool enabled);
    void SetDefaultValueF(float x);
    void SetHasReference(bool on);
    void SetReferenceValueF(float x);
    bool IsAtReference() const;
    void SetColor(const QColor& colour);
    void SetTracking(bool on) { m_bTracking = on; }
    void SetGrooveGradient(const QString& stops);
    void TriggerAction(QAbstractSlider::SliderAction action);
    void SetOpacity(float opacity);

    static int SingleStepForRange(int min, int max);

    COpacitySlider* Slider() const { return m_pSlider; }
    CSpinBoxExt* SpinBox() const { return m_pSpinBox; }

signals:
    void SigValueChanged();
    void SigControlFinished();

public slots:
    void SingleStepMinus();
    void SingleStepPlus();
    void SliderUpdated();
    void SpinBoxUpdated();

protected:
    bool event(QEvent* event) override;

private:
    void Build(const QString& title, const QString& leftText, const QString& rightText, const QString& unitText,
               int min, int max, bool withSpinBox, int spinBoxWidth);
    // Clamps, moves slider and spin box, and reports as the entry point asks.
    void Apply(int value, bool held, bool emitSignals);

    int m_iMin = 0;
    int m_iMax = 100;
    int m_iValue = 50;
    int m_iLastValue = 50;
    bool m_bWithSpinBox = false;
    bool m_bTracking = false;
    bool m_bChangePending = false;
    COpacitySlider* m_pSlider = nullptr;
    CSpinBoxExt* m_pSpinBox = nullptr;
    COpacityLabel* m_pLeftLabel = nullptr;
    COpacityLabel* m_pTitleLabel = nullptr;
    COpacityLabel* m_pRightLabel = nullptr;
    COpacityLabel* m_pUnitLabel = nullptr;
};

}  // namespace GUI
