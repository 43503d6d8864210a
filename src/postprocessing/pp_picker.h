// The picker of a parameter page: a small field in which the user drags the
// points of a position, a line, a gradation curve or a colour of one operator
// parameter row. It keeps the row's 256 values (128 points x, y in 0..1) and
// their defaults, and reports a user change through valueUpdated().
//
// Open wiring: the image viewers' position picker replaces this widget when
// it lands (it draws over the current image and knows the stack and the image
// size); the page code only uses the calls below.
#pragma once

#include <QColor>
#include <QWidget>

class CPostProcessing;

namespace kfpp {

class CParameterPicker : public QWidget {
    Q_OBJECT
public:
    enum EKind { ePosition, eLine, eSpline, eColor, eGeometry };
    static constexpr int kValues = 256;

    CParameterPicker(EKind kind, const QString& name, QWidget* parent = nullptr);

    EKind Kind() const { return m_eKind; }
    QString Name() const { return m_sName; }

    // The 256 values of the row, and the defaults they return to.
    const float* Values() const { return m_afValues; }
    const float* DefaultValues() const { return m_afDefaults; }
    void SetValues(const float* values);
    void SetPoint(int index, float x, float y);
    void SetDefaultPoint(int index, float x, float y);
    void ResetToDefaults(bool redraw);
    // Colour kind: red, green, blue 0..1 in values 2..4.
    void SetColor(float r, float g, float b);
    void SetDefaultColor(int r, int g, int b);
    // Spline kind: the preset category and index the default curve comes from.
    void SetSplinePreset(unsigned category, unsigned index);
    void SetCurveColor(unsigned colour) { m_uCurveColor = colour; }
    void SetDisplayType(unsigned type) { m_uDisplayType = type; }
    // The image the picker works on and the stack it belongs to (pickers of
    // the image viewers draw over the image; this one only keeps them).
    void UpdateImageSize(int width, int height);
    void SetPostProcessing(CPostProcessing* stack) { m_pPostProcessing = stack; }

    QSize sizeHint() const override;

signals:
    void valueUpdated();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int pointCount() const;
    QRectF field() const;
    QPointF toWidget(float x, float y) const;

    EKind m_eKind;
    QString m_sName;
    float m_afValues[kValues] = {};
    float m_afDefaults[kValues] = {};
    unsigned m_uCurveColor = 0;
    unsigned m_uDisplayType = 0;
    int m_iDragged = -1;
    int m_iImageWidth = 0;
    int m_iImageHeight = 0;
    CPostProcessing* m_pPostProcessing = nullptr;
};

}  // namespace kfpp
