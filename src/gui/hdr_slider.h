// The labelled parameter slider of the panels: name, number field, unit, two
// captions and a thin bar. Its value snaps to a quantisation step, a double
// press on the handle restores the default, and it reports a changed value,
// a drag in progress and a finished interaction through separate signals.
#pragma once

#include <QAbstractSlider>
#include <QSlider>
#include <climits>

class QLabel;
class QSpacerItem;

namespace GUI {
class CSpinBox;
}

// The visible bar: a click on the groove jumps there on release; keys are
// passed on at most once per key interval.
class _QSlider : public QSlider {
    Q_OBJECT
public:
    explicit _QSlider(QWidget* parent = nullptr);
    // Milliseconds that must pass between two keys that are passed on.
    void setKeyInterval(double ms) { m_dKeyInterval = ms; }
    double keyInterval() const { return m_dKeyInterval; }
    // The handle's rectangle in the current style.
    QRect handleRect() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    double m_dKeyInterval = 100.0;
    double m_dLastKeyTime = 0.0;
};

// The groove of the plain grey sliders: dark at the minimum, light at the
// maximum.
inline constexpr const char* kGreyGrooveGradient = "stop:0 #3f3f3f, stop:1 #dfdfdf";

class HDRSlider : public QAbstractSlider {
    Q_OBJECT
public:
    HDRSlider(QWidget* parent, const QString& name, const QString& leftCaption, const QString& rightCaption,
              const QString& unit, int minimum, int maximum, int singleStep, int quantisation,
              bool emitWhileDragging, QString gradientStops, bool centred);
    HDRSlider(QWidget* parent, const QString& name, const QString& leftCaption, const QString& rightCaption,
              bool centred);
    HDRSlider(QWidget* parent, const QString& leftCaption, const QString& rightCaption);

    // Automatic single step for a range (what a given step of 5 means).
    static int automaticSingleStep(int minimum, int maximum);
    // Nearest multiple of q (halves up), also for negative values.
    static int quantize(int value, unsigned q);

    void setQuantizedValue(int v);
    // Works on any slider: (value - minimum) / (maximum - minimum).
    static float getValueF(const QAbstractSlider* slider);
    float getValueF() const { return getValueF(this); }
    float getValueClampedF() const;
    void setValueF(float t);
    void setValueFSilent(float t);
    void setValueRounded(float t);
    void setDefaultValue(int v);
    void setDefaultValueF(float t);
    void setDefaultValueRoundedF(float t);
    float getDefaultValueF() const;
    int defaultValue() const { return m_iDefaultValue; }
    void resetToDefault();
    int intValue() const { return value(); }

    void setEnabledSilent(bool enabled);
    void updateSpinBoxStyle();
    void setGrooveGradient(QString stops);
    void setSpinBoxVisible(bool visible);
    void setSpinBoxWidth(int width);
    void setName(const QString& name);
    void setLabelText(const QString& name) { setName(name); }
    QString GetName() const { return m_sName; }
    QString GetUnit() const { return m_sUnit; }
    // Reports value changes while the handle is dragged (off unless the
    // constructor turned it on).
    void setLiveTracking(bool on) { m_bLiveTracking = on; }
    bool liveTracking() const { return m_bLiveTracking; }
    void setDoubleClickReset(bool on) { m_bDoubleClickReset = on; }
    // True while valueUpdated reports the default that a double press on
    // the handle restored (a reset, not a move by hand); false otherwise.
    bool isRestoringDefault() const { return m_bRestoringDefault; }
    // Minimum time between two keys passed on to the bar, in milliseconds.
    void setKeyRepeatInterval(double ms);
    double keyRepeatInterval() const;
    unsigned quantisation() const { return m_uQuantisation; }
    void setRadius(bool on) { m_bRadius = on; }
    bool isRadius() const { return m_bRadius; }

    GUI::CSpinBox* spinBox() const { return m_pSpinBox; }
    _QSlider* innerSlider() const { return m_pInnerSlider; }

    bool m_bLiveTracking = false;

signals:
    void valueUpdated();
    void controlUpdated();
    void controlFinished();

public slots:
    void spinboxUpdated();
    void sliderUpdated();
    void sliderClicked();
    void setValue(int value);
    void setEnabled(bool enabled);
    void updateSpinBoxValue(int value);

protected:
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void init(const QString& name, const QString& leftCaption, const QString& rightCaption, const QString& unit,
              int minimum, int maximum, int singleStep, int quantisation, const QString& gradientStops,
              bool showName, bool centred);
    void adaptRadiusRange();

    GUI::CSpinBox* m_pSpinBox = nullptr;
    _QSlider* m_pInnerSlider = nullptr;
    bool m_bPartStylesApplied = false;
    double m_dLastPressTime = 0.0;
    int m_iDefaultValue = 0;
    unsigned m_uQuantisation = 1;
    bool m_bDoubleClickReset = true;
    // A double press restored the default and its release is still to come.
    bool m_bRestorePending = false;
    bool m_bRestoringDefault = false;
    QLabel* m_pLeftCaption = nullptr;
    QLabel* m_pRightCaption = nullptr;
    QLabel* m_pNameLabel = nullptr;
    QLabel* m_pUnitLabel = nullptr;
    QString m_sName;
    QString m_sUnit;
    QSpacerItem* m_pLeftSpacer = nullptr;
    QSpacerItem* m_pRightSpacer = nullptr;
    int m_iInitialMinimum = 0;
    int m_iInitialMaximum = 0;
    int m_iLastEmitted = INT_MAX;
    bool m_bRadius = false;
};
