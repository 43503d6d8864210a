/*
 * Plays the current exposure series as a running picture with a timeline below it. A position from
 * 0 to 1 in the settings is turned into two neighbouring frames and a blend fraction, from which
 * the picture is rendered. A timer advances the position by real elapsed time, speed and
 * direction, while sliders and buttons change the settings and then call refresh(). The timeline
 * sends back clicked positions and holds a strip of frames that is rebuilt only when flagged out
 * of date. prepareForSeries() must run before playback, because it sets the step count and the
 * step size for the number of images; showEvent() sees to that.
 */
#include "preview/sequence_player.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/image_ops.h"
#include "core/mp_timing.h"
#include "core/views_panorama.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/info_windows.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

namespace {

// The text goes in unescaped, so markup inside a translation takes effect.
QString richTipSequencePlayer(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }


}  // namespace

// ---- rules ----

void Preview::SequenceSpeedRange(int n, float& minimum, float& maximum, float& defaultSpeed) {
    // The three outputs keep their old values for fewer than two images.
    if (n < 2) return;
    // A speed of 1 passes one n-th of the sequence per second, so speed b runs through it in 2.5
    // seconds for any n. Ten images give b 4, a range of 0.8 to 20 and a default of 4. The default
    // departs from b only when b exceeds the upper limit of 500.
    const float b = float(n) / 2.5f;
    minimum = std::clamp(0.2f * b, 0.2f, 1.0f);
    maximum = std::clamp(5.0f * b, 5.0f, 500.0f);
    defaultSpeed = std::clamp(b, minimum, maximum);
}

// Maps position p to a frame pair, with 255 steps from one frame to the next. Three images have
// 511 steps: p 0.5 gives step 255, which is frames 1 and 2 at fraction 0. Only the two indices and
// the fraction are written; the step fields of the pair stay as they are. On false the pair is
// untouched.
bool Preview::SequenceFramePairAt(int n, unsigned steps, float p, SSequenceFramePair& pair) {
    if (n < 2 || steps == 0) return false;
    // A position that is not finite counts as 0, since converting it to an integer would be
    // undefined.
    const float scaled = float(steps) * (std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f);
    const unsigned a = std::min(unsigned(std::trunc(scaled)), steps);
    const unsigned c = a / 255u;
    pair.uFirst = std::min(c, unsigned(n - 1));
    pair.uSecond = std::min(c + 1u, unsigned(n - 1));
    // At the end both indices meet on the last frame. The pair must keep two different frames, so
    // it becomes the last two with the second at full weight.
    if (pair.uFirst < pair.uSecond) {
        pair.fFraction = float(a - 255u * c) / 256.0f;
    } else {
        pair.uFirst = unsigned(n - 2);
        pair.uSecond = unsigned(n - 1);
        pair.fFraction = 1.0f;
    }
    return true;
}

// ---- picture ----

CSequenceImageLabel::CSequenceImageLabel(CSequencePlayer* player, QWidget* parent)
    : GUI::CBaseLabel(parent), m_pPlayer(player) {
    SetBorder(3.0f);
    setMouseTracking(true);
}

// Driven by the mouse over the picture and, through SigShowFileName, over the timeline, so the
// name appears for both.
void CSequenceImageLabel::OnShowFileName(bool on) {
    if (m_bShowFileName == on) return;
    m_bShowFileName = on;
    repaint();
}

void CSequenceImageLabel::enterEvent(QEnterEvent*) { OnShowFileName(true); }
void CSequenceImageLabel::leaveEvent(QEvent*) { OnShowFileName(false); }

void CSequenceImageLabel::paintEvent(QPaintEvent* event) {
    const QPixmap pm = pixmap();
    // Before the first rendering there is no pixmap and the plain label is painted.
    if (pm.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    DrawBorder(&p);
    if (m_Target.width() > 0 && m_Target.height() > 0) p.drawPixmap(m_Target, pm, QRectF(pm.rect()));
    // Checked again at paint time because the current series may have changed since the picture
    // was rendered.
    if (m_bShowFileName && m_pPlayer && m_pPlayer->FramePairValid()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QString name = m_pPlayer->CurrentFileName();
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(16);
        p.setFont(font);
        const QRect r = contentsRect().adjusted(16, 16, -16, -16);
        // A dark copy shifted by one pixel sets the white name off from bright pictures.
        p.setPen(QColor(0x2e, 0x2e, 0x2e));
        p.drawText(r.translated(1, 1), Qt::AlignHCenter | Qt::AlignBottom, name);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, name);
    }
}

// ---- timeline ----

CSequenceTimelineLabel::CSequenceTimelineLabel(CSequencePlayer* player, QWidget* parent)
    : GUI::CBaseLabel(parent), m_pPlayer(player) {
    SetBorder(3.0f);
}

// Only sets the flag; the strip is rebuilt by the next RenderTimeline() call.
void CSequenceTimelineLabel::OnUpdateTimeline() { m_bStripOutOfDate = true; }

float CSequenceTimelineLabel::relative(const QPointF& pos) const {
    if (m_Target.width() <= 0) return 0.0f;
    // Drags beyond the ends give exactly 0 or 1. With the left edge at 3 and a width of 200, x 103
    // gives 0.5.
    return std::clamp(float((pos.x() - m_Target.left()) / m_Target.width()), 0.0f, 1.0f);
}

void CSequenceTimelineLabel::mousePressEvent(QMouseEvent* event) {
    // A drag must start on the strip but may leave it afterwards. While m_bPressed is set,
    // OnTimer() does not advance the position.
    if (m_Target.toRect().contains(event->position().toPoint())) {
        m_bPressed = true;
        emit SigSequencePosRel(relative(event->position()));
    }
}

void CSequenceTimelineLabel::mouseMoveEvent(QMouseEvent* event) {
    if (m_bPressed) emit SigSequencePosRel(relative(event->position()));
}

void CSequenceTimelineLabel::mouseReleaseEvent(QMouseEvent*) { m_bPressed = false; }

void CSequenceTimelineLabel::enterEvent(QEnterEvent*) { emit SigShowFileName(true); }
void CSequenceTimelineLabel::leaveEvent(QEvent*) { emit SigShowFileName(false); }

void CSequenceTimelineLabel::paintEvent(QPaintEvent* event) {
    const QPixmap pm = pixmap();
    if (pm.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    DrawBorder(&p);
    if (m_Target.width() <= 0 || m_Target.height() <= 0) return;
    p.drawPixmap(m_Target, pm, QRectF(pm.rect()));
    // The marker is drawn over the pixmap at paint time, so moving it needs a repaint but no new
    // strip.
    const float position = m_pPlayer ? m_pPlayer->Settings().fPosition : 0.0f;
    const double x = std::clamp(m_Target.left() + m_Target.width() * double(position), m_Target.left(),
                                m_Target.left() + m_Target.width());
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(x, m_Target.top()), QPointF(x, m_Target.bottom()));
}

// ---- the player ----

CSequencePlayer::CSequencePlayer(QWidget* parent) : GUI::CDialog(parent) {
    const QSize screen = GUI::DefaultScreenSize();
    m_iWidth = int(float(screen.width()) * 0.8f);
    m_iHeight = int(float(screen.height()) * 0.8f);
    setWindowTitle(tr("Sequence Player"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    // The fixed size follows from the screen, so there is no code for rendering again after a
    // resize.
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* vbox = new QVBoxLayout(this);
    vbox->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* row1 = new QHBoxLayout();
    vbox->addLayout(row1);
    row1->addSpacerItem(new QSpacerItem(0, 34, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBlendButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("SequenceEnableBlend")), QString(), this);
    m_pBlendButton->setFixedSize(34, 34);
    m_pBlendButton->setCheckable(true);
    m_pBlendButton->setChecked(false);
    m_pBlendButton->setToolTip(richTipSequencePlayer(tr("tooltip Sequence Player Window Enable Image Blend")));
    row1->addWidget(m_pBlendButton, 0, Qt::AlignCenter);
    // toggled also fires when updateControls() changes the check state, not only on a click.
    connect(m_pBlendButton, &QPushButton::toggled, this, &CSequencePlayer::OnEnableImageBlend);
    row1->addSpacing(34);
    m_pWeightSlider = new HDRSlider(this, tr("Gewichtung"), tr("-"), tr("+"), true);
    m_pWeightSlider->setGrooveGradient(QLatin1String(kGreyGrooveGradient));
    m_pWeightSlider->setFixedWidth(136);
    m_pWeightSlider->setSpinBoxVisible(false);
    // The same 0.75 stands in AtDefaults() and OnDefault(); the three must agree, or the defaults
    // button would show the wrong state.
    m_pWeightSlider->setDefaultValueF(0.75f);
    m_pWeightSlider->setLiveTracking(true);
    m_pWeightSlider->setToolTip(richTipSequencePlayer(tr("tooltip Sequence Player Window Weight Blend")));
    row1->addWidget(m_pWeightSlider, 0, Qt::AlignCenter);
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnWeightBlendUpdated);
    row1->addSpacerItem(new QSpacerItem(0, 34, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pPicture = new CSequenceImageLabel(this, this);
    m_pPicture->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    vbox->addWidget(m_pPicture);

    auto* row3 = new QHBoxLayout();
    vbox->addLayout(row3);
    row3->addSpacerItem(new QSpacerItem(0, 34, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pModeGroup = new QButtonGroup(this);
    m_pModeGroup->setExclusive(true);
    const char* icons[3] = {"SequenceFlipFlop", "SequenceForward", "SequenceBackward"};
    // Marks the texts for translation only; tr() looks them up in the loop below.
    const char* tips[3] = {QT_TR_NOOP("tooltip Sequence Player Window Mode PingPong"),
                           QT_TR_NOOP("tooltip Sequence Player Window Mode Forward"),
                           QT_TR_NOOP("tooltip Sequence Player Window Mode Backward")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(GUI::ThemeIcon(QLatin1String(icons[i])), QString(), this);
        b->setFixedSize(34, 34);
        b->setCheckable(true);
        b->setChecked(false);
        b->setToolTip(richTipSequencePlayer(tr(tips[i])));
        // The button id is the value of iMode: 0 back and forth, 1 forward, 2 backward.
        m_pModeGroup->addButton(b, i);
        row3->addWidget(b, 0, Qt::AlignLeft);
        m_pModeButtons[i] = b;
    }
    // idPressed comes from a press by the user and not from setChecked(), so updateControls()
    // cannot trigger a mode change.
    connect(m_pModeGroup, &QButtonGroup::idPressed, this, &CSequencePlayer::OnModeChanged);
    row3->addSpacing(34);
    m_pPlayButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("SequencePlay")), QString(), this);
    m_pPlayButton->setFixedSize(68, 34);
    m_pPlayButton->setToolTip(richTipSequencePlayer(tr("tooltip Sequence Player Window Play Pause")));
    row3->addWidget(m_pPlayButton, 0, Qt::AlignCenter);
    connect(m_pPlayButton, &QPushButton::clicked, this, &CSequencePlayer::OnPlay);
    row3->addSpacing(34);
    m_pSpeedSlider = new HDRSlider(this, tr("Geschwindigkeit"), tr("-"), tr("+"), true);
    m_pSpeedSlider->setGrooveGradient(QLatin1String(kGreyGrooveGradient));
    m_pSpeedSlider->setFixedWidth(136);
    m_pSpeedSlider->setSpinBoxVisible(false);
    m_pSpeedSlider->setLiveTracking(true);
    m_pSpeedSlider->setToolTip(richTipSequencePlayer(tr("tooltip Sequence Player Window Speed")));
    row3->addWidget(m_pSpeedSlider);
    connect(m_pSpeedSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnSpeedUpdated);
    row3->addSpacerItem(new QSpacerItem(0, 34, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pTimeline = new CSequenceTimelineLabel(this, this);
    m_pTimeline->setFixedHeight(m_iHeight / 16);
    m_pTimeline->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    vbox->addWidget(m_pTimeline);

    vbox->addSpacing(17);
    auto* row5 = new QHBoxLayout();
    vbox->addLayout(row5);
    m_pDefaultsButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("SetDefault")), QString(), this);
    m_pDefaultsButton->setFixedSize(76, 34);
    m_pDefaultsButton->setToolTip(richTipSequencePlayer(tr("tooltip Sequence Player Window Defaults")));
    row5->addWidget(m_pDefaultsButton, 0, Qt::AlignLeft);
    connect(m_pDefaultsButton, &QPushButton::clicked, this, &CSequencePlayer::OnDefault);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(76, 34);
    m_pCloseButton->setToolTip(richTipSequencePlayer(tr("tooltip Sequence Player Window Close")));
    row5->addWidget(m_pCloseButton, 0, Qt::AlignRight);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CSequencePlayer::OnFinish);

    // Created idle; showEvent() starts it and hideEvent() stops it.
    m_pTimer = new QTimer(this);
    connect(this, &CSequencePlayer::SigUpdateTimeline, m_pTimeline, &CSequenceTimelineLabel::OnUpdateTimeline);
    connect(m_pTimeline, &CSequenceTimelineLabel::SigShowFileName, m_pPicture, &CSequenceImageLabel::OnShowFileName);
    connect(m_pTimeline, &CSequenceTimelineLabel::SigSequencePosRel, this, &CSequencePlayer::OnSequencePosRel);
    connect(m_pTimer, &QTimer::timeout, this, &CSequencePlayer::OnTimer);
}

QPushButton* CSequencePlayer::ModeButton(int id) const { return id >= 0 && id < 3 ? m_pModeButtons[id] : nullptr; }

// Leaves the widgets alone; they show the old values until updateControls() next runs.
void CSequencePlayer::Reset() {
    m_Settings = SSequencePlayerSettings();
    m_bPlaying = false;
    m_fRedrawAccumulator = 0.0f;
    m_FramePair = SSequenceFramePair();
}

int CSequencePlayer::ImageCount() {
    CExposureSeries* s = CExposureSeries::GetCurrent();
    return s ? s->GetExposureCount() : 0;
}

// The renderers receive this size along with the exposure pointers, so it must describe the
// buffers of the active mode.
QSize CSequencePlayer::SourceSize() {
    CExposureSeries* s = CExposureSeries::GetCurrent();
    if (!s) return QSize();
    return kfmodel::PreviewMode() ? QSize(s->m_iPreviewWidth, s->m_iPreviewHeight) : QSize(s->m_iWidth, s->m_iHeight);
}

// Tests against the present image count, so a pair left over from a longer series is rejected.
// Fewer than two images can never pass.
bool CSequencePlayer::FramePairValid() const {
    const unsigned n = unsigned(ImageCount());
    return m_FramePair.uFirst < m_FramePair.uSecond && m_FramePair.uSecond < n;
}

QString CSequencePlayer::CurrentFileName() const {
    CExposureSeries* s = CExposureSeries::GetCurrent();
    if (!s || !FramePairValid()) return QString();
    // Names the frame that dominates the blend: the first below a fraction of 0.5, the second from
    // 0.5 on.
    return s->GetExposureFileName(int(m_FramePair.fFraction < 0.5f ? m_FramePair.uFirst : m_FramePair.uSecond));
}

// Converts the speed to the slider's 0..1, the reverse of OnSpeedUpdated(). Speed 4 in a range of
// 0.8 to 20 gives about 0.17. An empty range gives 0 instead of a division by zero.
float CSequencePlayer::RelativeSpeed() const {
    const float range = m_Settings.fSpeedMax - m_Settings.fSpeedMin;
    if (range <= 0.0f) return 0.0f;
    const float s = std::clamp(m_Settings.fSpeed, m_Settings.fSpeedMin, m_Settings.fSpeedMax);
    return std::clamp((s - m_Settings.fSpeedMin) / range, 0.0f, 1.0f);
}

// The tolerance of one hundredth of the range absorbs slider rounding. Position, direction and
// play state do not count as settings here.
bool CSequencePlayer::AtDefaults() const {
    const float range = m_Settings.fSpeedMax - m_Settings.fSpeedMin;
    return m_Settings.iMode == 0 && m_Settings.bBlend &&
           std::fabs(m_Settings.fSpeed - m_Settings.fDefaultSpeed) <= 0.01f * range &&
           std::fabs(m_Settings.fWeight - 0.75f) <= 0.01f;
}

void CSequencePlayer::prepareForSeries() {
    const int n = ImageCount();
    // With fewer than two images nothing is prepared, and the last picture and strip remain.
    if (n < 2) return;
    Preview::SequenceSpeedRange(n, m_Settings.fSpeedMin, m_Settings.fSpeedMax, m_Settings.fDefaultSpeed);
    // The lower limit is never under 0.2, so a smaller value cannot be a chosen speed and is
    // replaced by the default. A chosen speed survives a change of series, limited to the new
    // range.
    if (m_Settings.fSpeed < 0.2f) m_Settings.fSpeed = m_Settings.fDefaultSpeed;
    m_Settings.fSpeed = std::clamp(m_Settings.fSpeed, m_Settings.fSpeedMin, m_Settings.fSpeedMax);
    const float range = m_Settings.fSpeedMax - m_Settings.fSpeedMin;
    m_pSpeedSlider->setDefaultValueF(range > 0.0f ? (m_Settings.fDefaultSpeed - m_Settings.fSpeedMin) / range : 0.0f);
    m_FramePair.uFirst = m_FramePair.uSecond = 0;
    m_FramePair.fFraction = 0.0f;
    // 255 steps for each gap between frames plus one for the end: three images give 511, as
    // SequenceFramePairAt() expects.
    m_FramePair.uSteps = 255u * unsigned(n) - 254u;
    // Position change per millisecond at speed 1. Ten images give 0.0001, so speed 4 needs 2500 ms
    // for a full pass.
    m_FramePair.fStep = (1.0f / float(n)) * 0.001f;
    updateFramePair();
    RenderPicture();
    RenderTimeline();
    updateControls();
    // Flags the strip after it was drawn above, so the following RenderTimeline() call builds it
    // for this series.
    emit SigUpdateTimeline();
}

void CSequencePlayer::updateFramePair() {
    Preview::SequenceFramePairAt(ImageCount(), m_FramePair.uSteps, m_Settings.fPosition, m_FramePair);
}

void CSequencePlayer::updateControls() {
    // A changed state fires toggled and so runs OnEnableImageBlend() and a nested refresh. It ends
    // there, because setting the same state again emits nothing.
    m_pBlendButton->setChecked(m_Settings.bBlend);
    {
        // Keeps a signal caused by setting the slider from reaching OnWeightBlendUpdated(), which
        // would start another refresh.
        const QSignalBlocker block(m_pWeightSlider);
        m_pWeightSlider->setValueRounded(m_Settings.fWeight);
    }
    if (QPushButton* b = ModeButton(m_Settings.iMode)) b->setChecked(true);
    {
        const QSignalBlocker block(m_pSpeedSlider);
        m_pSpeedSlider->setValueRounded(RelativeSpeed());
    }
    m_pDefaultsButton->setEnabled(!AtDefaults());
}

void CSequencePlayer::refresh() {
    // Must come first, since the picture is rendered from the frame pair.
    updateFramePair();
    RenderPicture();
    RenderTimeline();
    updateControls();
}

void CSequencePlayer::RenderPicture() {
    const QRectF inner = m_pPicture->InnerRectF();
    if (inner.width() <= 0 || inner.height() <= 0) return;
    const QSize source = SourceSize();
    if (source.width() <= 0 || source.height() <= 0) return;
    const QSizeF fit = Helper::FitToAspectF(inner.size(), QSizeF(source));
    // Centres the fitted picture; paintEvent() draws the pixmap into this rectangle.
    m_pPicture->m_Target = QRectF(inner.left() + (inner.width() - fit.width()) / 2.0,
                                  inner.top() + (inner.height() - fit.height()) / 2.0, fit.width(), fit.height());
    // Whole pixels for the buffer; the target keeps its fractions, so painting may scale the
    // pixmap slightly.
    const int w = int(fit.width()), h = int(fit.height());
    if (w <= 0 || h <= 0) return;
    m_pPicture->m_Buffer.Create(size_t(w) * size_t(h));
    CExposureSeries* s = CExposureSeries::GetCurrent();
    if (!s || !FramePairValid()) return;
    const int a = int(m_FramePair.uFirst), b = int(m_FramePair.uSecond);
    const uint16_t* i1 = s->GetExposureImage(a);
    const uint16_t* w1 = s->GetExposureWeightMap(a);
    const int16_t* c1 = s->GetExposureWeightCorrection(a);
    const uint16_t* i2 = s->GetExposureImage(b);
    const uint16_t* w2 = s->GetExposureWeightMap(b);
    const int16_t* c2 = s->GetExposureWeightCorrection(b);
    // Both frames need image, weight map and correction. If one is missing, the last picture stays
    // on screen, as it does when the renderer returns non-zero.
    if (!i1 || !w1 || !c1 || !i2 || !w2 || !c2) return;
    if (MP_UI_RenderSequenceView(source.width(), source.height(), i1, w1, c1, i2, w2, c2, w, h,
                                 m_pPicture->m_Buffer.m_pData, m_FramePair.fFraction, m_Settings.fWeight, 0,
                                 m_Settings.bBlend ? 1 : 0) != 0)
        return;
    // Wraps m_Buffer without copying, with rows of w pixels of 4 bytes each.
    const QImage image(reinterpret_cast<const uchar*>(m_pPicture->m_Buffer.m_pData), w, h, w * 4,
                       QImage::Format_ARGB32);
    GUI::SThreadSafePixmap pixmap(&image);
    m_pPicture->setPixmap(pixmap.m_Pixmap);
}

void CSequencePlayer::RenderTimeline() {
    const QRectF inner = m_pTimeline->InnerRectF();
    m_pTimeline->m_Target = inner;
    const int w = int(inner.width()), h = int(inner.height());
    if (w > 0 && h > 0) {
        m_pTimeline->m_Buffer.Create(size_t(w) * size_t(h));
        const int n = ImageCount();
        CExposureSeries* s = CExposureSeries::GetCurrent();
        const QSize source = SourceSize();
        // If a condition other than the flag fails, the flag stays set and a later call tries
        // again.
        if (m_pTimeline->m_bStripOutOfDate && n > 1 && s && source.width() > 0 && source.height() > 0) {
            std::vector<const uint16_t*> frames(size_t(n), nullptr);
            for (int i = 0; i < n; ++i) frames[size_t(i)] = s->GetExposureImage(i);
            if (MP_UI_RelayoutToAspect(source.width(), source.height(), w, h, n, frames.data(),
                                       m_pTimeline->m_Buffer.m_pData, m_Settings.bBlend ? 1 : 0) == 0) {
                const QImage image(reinterpret_cast<const uchar*>(m_pTimeline->m_Buffer.m_pData), w, h, w * 4,
                                   QImage::Format_ARGB32);
                GUI::SThreadSafePixmap pixmap(&image);
                m_pTimeline->setPixmap(pixmap.m_Pixmap);
            }
            // Cleared after a failed rendering too, so the attempt is not repeated on each timer
            // tick.
            m_pTimeline->m_bStripOutOfDate = false;
        }
    }
    // Done even when the strip is unchanged, because the position marker is drawn in the paint.
    m_pTimeline->repaint();
}

void CSequencePlayer::showEvent(QShowEvent* event) {
    // Each showing starts paused, while position, speed and mode carry over from the last one.
    m_bPlaying = false;
    m_fRedrawAccumulator = 0.0f;
    m_FramePair = SSequenceFramePair();
    GUI::CDialog::showEvent(event);
    prepareForSeries();
    RenderPicture();
    // Builds the strip that the signal at the end of prepareForSeries() has just flagged.
    RenderTimeline();
    updateControls();
    // Taken after the rendering above, so the first tick does not count the time spent on it.
    m_dTimeStamp = MP_UI_GetTimeStamp();
    m_pTimer->start(10);
    setFocus();
}

void CSequencePlayer::hideEvent(QHideEvent* event) {
    m_pTimer->stop();
    GUI::CDialog::hideEvent(event);
}

void CSequencePlayer::OnTimer() {
    if (!isVisible()) return;
    // Uses measured time instead of the nominal 10 ms, so late ticks do not slow playback down.
    const float e = float(MP_UI_GetElapsedMs(m_dTimeStamp));
    m_dTimeStamp = MP_UI_GetTimeStamp();
    // The time stamp above advances even while paused or dragging, so the position does not jump
    // when playback goes on.
    if (m_bPlaying && !m_pTimeline->m_bPressed) {
        // With ten images, speed 4 and 10 ms the position moves by 0.004, forward or backward by
        // the sign of the direction.
        const float q = m_FramePair.fStep * m_Settings.fSpeed * e * m_Settings.fDirection + m_Settings.fPosition;
        // Past an end, mode 0 turns round and stays at that end, while the other modes continue
        // from the opposite end. The overshoot is dropped in both cases.
        if (q > 1.0f) {
            if (m_Settings.iMode == 0) {
                m_Settings.fDirection = -1.0f;
                m_Settings.fPosition = 1.0f;
            } else {
                m_Settings.fPosition = 0.0f;
            }
        } else if (q < 0.0f) {
            if (m_Settings.iMode == 0) {
                m_Settings.fDirection = 1.0f;
                m_Settings.fPosition = 0.0f;
            } else {
                m_Settings.fPosition = 1.0f;
            }
        } else {
            m_Settings.fPosition = q;
        }
    }
    bool renderPicture = false;
    m_fRedrawAccumulator += e;
    if (m_fRedrawAccumulator >= 50.0f) {
        // The remainder carries over to keep the average rate: 45 plus 10 ms redraws and leaves 5.
        m_fRedrawAccumulator = std::max(0.0f, m_fRedrawAccumulator - 50.0f);
        renderPicture = true;
    }
    updateFramePair();
    if (renderPicture) {
        RenderPicture();
        m_pPicture->repaint();
    }
    // Runs on each tick, so the marker moves more finely than the picture, which is redrawn about
    // every 50 ms.
    RenderTimeline();
}

void CSequencePlayer::OnPlay() {
    m_bPlaying = !m_bPlaying;
    // Starts the measurement at the click, so time before it does not move the position.
    if (m_bPlaying) m_dTimeStamp = MP_UI_GetTimeStamp();
    refresh();
}

void CSequencePlayer::OnModeChanged(int id) {
    // For mode 0 the running direction is kept and only brought to exactly 1 or -1; the other
    // modes force their own. An unknown id changes nothing but still refreshes.
    if (id >= 0 && id <= 2) {
        m_Settings.iMode = id;
        if (id == 1)
            m_Settings.fDirection = 1.0f;
        else if (id == 2)
            m_Settings.fDirection = -1.0f;
        else
            m_Settings.fDirection = m_Settings.fDirection >= 0.0f ? 1.0f : -1.0f;
    }
    refresh();
}

void CSequencePlayer::OnSpeedUpdated() {
    const float t = std::clamp(HDRSlider::getValueF(m_pSpeedSlider), 0.0f, 1.0f);
    // Spreads the slider's 0..1 over the speed range: 0.5 in a range of 0.8 to 20 gives 10.4.
    m_Settings.fSpeed = std::clamp(m_Settings.fSpeedMin + (m_Settings.fSpeedMax - m_Settings.fSpeedMin) * t,
                                   m_Settings.fSpeedMin, m_Settings.fSpeedMax);
    refresh();
}

void CSequencePlayer::OnEnableImageBlend(bool on) {
    m_Settings.bBlend = on;
    refresh();
    // The strip is rendered with the blend setting too. As refresh() has already run, the flag set
    // here takes effect on the next timer tick.
    emit SigUpdateTimeline();
}

void CSequencePlayer::OnWeightBlendUpdated() {
    m_Settings.fWeight = std::clamp(HDRSlider::getValueF(m_pWeightSlider), 0.0f, 1.0f);
    refresh();
}

// Position and play state stay as they are, and the direction keeps its sign. If blending was off,
// the button's toggled signal during the refresh also flags the strip for a rebuild.
void CSequencePlayer::OnDefault() {
    m_Settings.bBlend = true;
    m_Settings.fWeight = 0.75f;
    m_Settings.fSpeed = m_Settings.fDefaultSpeed;
    m_Settings.iMode = 0;
    m_Settings.fDirection = m_Settings.fDirection >= 0.0f ? 1.0f : -1.0f;
    refresh();
}

void CSequencePlayer::OnSequencePosRel(float position) {
    // Only stores the position; the next timer tick updates the marker and, when due, the picture.
    // Without a valid pair the click is ignored.
    if (FramePairValid()) m_Settings.fPosition = std::clamp(position, 0.0f, 1.0f);
}

// Rejecting hides the dialog, and hideEvent() then stops the timer.
void CSequencePlayer::OnFinish() { reject(); }
