// The sequence player: plays the exposures of the current series one after
// another as a cross-fading animation, with a film-strip timeline of all of
// them below. Mode (ping-pong, forward, backward), speed, blending and the
// strength of the weighting are the user's settings; the timeline scrubs,
// and the file name of the image shown appears while the mouse is over the
// picture or the timeline. It only displays; nothing is written back.
#pragma once

#include <QRectF>

#include "gui/controls.h"
#include "gui/growing_buffer.h"

class QButtonGroup;
class QPushButton;
class QTimer;
class HDRSlider;
class CSequencePlayer;

struct SSequencePlayerSettings {
    int iMode = 0;  // 0 ping-pong, 1 forward, 2 backward
    bool bBlend = true;
    float fSpeed = 0.0f;
    float fDirection = 1.0f;
    float fPosition = 0.0f;
    float fWeight = 0.75f;
    float fSpeedMin = 0.2f;
    float fSpeedMax = 500.0f;
    float fDefaultSpeed = 0.0f;
};

struct SSequenceFramePair {
    unsigned uFirst = 0;
    unsigned uSecond = 0;
    float fFraction = 0.0f;
    float fStep = 0.0f;
    unsigned uSteps = 0;
};

namespace Preview {
// Speed range and default speed for n images (nothing changes for n < 2).
void SequenceSpeedRange(int n, float& minimum, float& maximum, float& defaultSpeed);
// The two images and the mix between them at position p (0..1) of a
// sequence of n images with `steps` positions; false (pair untouched) when
// n < 2 or steps is 0.
bool SequenceFramePairAt(int n, unsigned steps, float p, SSequenceFramePair& pair);
}  // namespace Preview

class CSequenceImageLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CSequenceImageLabel(CSequencePlayer* player, QWidget* parent = nullptr);
    CSequencePlayer* m_pPlayer;
    QRectF m_Target;
    Helper::CGrowingBuffer<unsigned int> m_Buffer;
    bool m_bShowFileName = false;

public slots:
    void OnShowFileName(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class CSequenceTimelineLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CSequenceTimelineLabel(CSequencePlayer* player, QWidget* parent = nullptr);
    CSequencePlayer* m_pPlayer;
    QRectF m_Target;
    Helper::CGrowingBuffer<unsigned int> m_Buffer;
    bool m_bStripOutOfDate = true;
    bool m_bPressed = false;

signals:
    void SigShowFileName(bool on);
    void SigSequencePosRel(float position);

public slots:
    void OnUpdateTimeline();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    float relative(const QPointF& p) const;
};

class CSequencePlayer : public GUI::CDialog {
    Q_OBJECT
public:
    explicit CSequencePlayer(QWidget* parent = nullptr);

    void Reset();

    // Number of images of the current series (0 without one).
    static int ImageCount();
    // Source size of the images (preview or full size by the preview mode).
    static QSize SourceSize();
    bool FramePairValid() const;
    QString CurrentFileName() const;
    void RenderPicture();
    void RenderTimeline();

    // State for the tests.
    const SSequencePlayerSettings& Settings() const { return m_Settings; }
    const SSequenceFramePair& FramePair() const { return m_FramePair; }
    bool Playing() const { return m_bPlaying; }
    float RelativeSpeed() const;
    bool AtDefaults() const;
    CSequenceImageLabel* Picture() const { return m_pPicture; }
    CSequenceTimelineLabel* Timeline() const { return m_pTimeline; }
    QPushButton* BlendButton() const { return m_pBlendButton; }
    QPushButton* PlayButton() const { return m_pPlayButton; }
    QPushButton* DefaultsButton() const { return m_pDefaultsButton; }
    QPushButton* ModeButton(int id) const;
    HDRSlider* SpeedSlider() const { return m_pSpeedSlider; }
    HDRSlider* WeightSlider() const { return m_pWeightSlider; }
    QTimer* Timer() const { return m_pTimer; }

signals:
    void SigUpdateTimeline();

public slots:
    void OnTimer();
    void OnDefault();
    void OnFinish();
    void OnPlay();
    void OnEnableImageBlend(bool on);
    void OnWeightBlendUpdated();
    void OnModeChanged(int id);
    void OnSpeedUpdated();
    void OnSequencePosRel(float position);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void prepareForSeries();
    void updateFramePair();
    void updateControls();
    void refresh();

    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bPlaying = false;
    double m_dTimeStamp = 0.0;
    float m_fRedrawAccumulator = 0.0f;
    SSequencePlayerSettings m_Settings;
    SSequenceFramePair m_FramePair;
    QTimer* m_pTimer = nullptr;
    CSequenceImageLabel* m_pPicture = nullptr;
    CSequenceTimelineLabel* m_pTimeline = nullptr;
    QButtonGroup* m_pModeGroup = nullptr;
    QPushButton* m_pBlendButton = nullptr;
    QPushButton* m_pPlayButton = nullptr;
    QPushButton* m_pDefaultsButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QPushButton* m_pModeButtons[3] = {};
    HDRSlider* m_pWeightSlider = nullptr;
    HDRSlider* m_pSpeedSlider = nullptr;
};
