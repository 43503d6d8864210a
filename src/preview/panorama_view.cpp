/*
 * Shows the current image as a panorama that a timer redraws. The scroll area turns mouse input
 * into cursorDrag and wheelZoom signals; the viewer's slots turn these into speeds and a zoom
 * target, and calcView moves the view towards them, renders into a shared buffer and sets the
 * label's pixmap. showEvent draws once to measure the cost and starts the timer from it, and done
 * stops it. The motion is scaled by the time step, so its pace does not depend on how fast a frame
 * renders.
 */
#include "preview/panorama_view.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/mp_buffers.h"
#include "core/mp_timing.h"
#include "core/views_panorama.h"
#include "files/ini_file.h"
#include "gui/cursors.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "gui/info_windows.h"
#include "preview/viewer_host.h"
#include "platform/safe_file.h"

namespace {

QString richTipPanoramaView(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

constexpr float kHalfPi = float(std::numbers::pi / 2.0);
constexpr float kPi = float(std::numbers::pi);

}  // namespace

// ---- scroll area ----

void panoviewQScrollArea::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The press point is the zero of the steering: mouseMoveEvent measures every move from here.
    m_iPressX = pos.x();
    m_iPressY = pos.y();
    m_iScrollX = horizontalScrollBar()->value();
    m_iScrollY = verticalScrollBar()->value();
    m_bPressed = true;
}

void panoviewQScrollArea::mouseReleaseEvent(QMouseEvent*) { m_bPressed = false; }

void panoviewQScrollArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The distance runs from the press point, not from the previous move: a press at x 400 and a
    // move to 250 report dx = 150, and going back to 400 reports 0 and so stops the turn.
    emit cursorDrag(m_iPressX - pos.x(), m_iPressY - pos.y());
}

void panoviewQScrollArea::wheelEvent(QWheelEvent* event) {
    // No zoom while the left button is held, since a drag is then steering the view.
    if (event->buttons() & Qt::LeftButton) return;
    emit wheelZoom(event->angleDelta().y());
}

// ---- the viewer ----

HDRPanoramaView::HDRPanoramaView(QWidget* parent) : HDRInfoDialog(parent) {
    // The view is twice as wide as high, with both sides rounded down to multiples of 32. A 1366 x
    // 768 screen at 0.9 gives 1229 by 614, rounded to 1216 x 608.
    const QSize screen = GUI::DefaultScreenSize();
    float f = 0.9f;
    auto sizes = [&] {
        m_iViewWidth = int(float(screen.width()) * f) / 32 * 32;
        m_iViewHeight = int(float(screen.width()) * f * 0.5f) / 32 * 32;
    };
    sizes();
    // On very wide screens half the width can exceed the height. With 3440 x 1440, 0.9 gives a
    // height of 1536 and 0.85 gives 1440, neither below 1440, so the factor falls to about 0.8.
    while (m_iViewHeight >= screen.height() && f - 0.05f > 0.05f) {
        f -= 0.05f;
        sizes();
    }
    // Keeps at least one block of 32 in each direction, so buffer and image are not empty on a
    // tiny screen.
    m_iViewWidth = std::max(32, m_iViewWidth);
    m_iViewHeight = std::max(32, m_iViewHeight);

    setWindowTitle(tr("Panorama Viewer"));
    auto* vbox = new QVBoxLayout();
    vbox->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(vbox);
    m_pScrollArea = new panoviewQScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(g_CursorDragDirection);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setMouseTracking(true);
    vbox->addWidget(m_pScrollArea);
    connect(m_pScrollArea, &panoviewQScrollArea::wheelZoom, this, &HDRPanoramaView::wheelZoom);
    connect(m_pScrollArea, &panoviewQScrollArea::cursorDrag, this, &HDRPanoramaView::cursorDrag);
    m_pLabel = new panoviewQLabel();
    // Without tracking the label gets moves only while a button is held, so plain hovering over
    // the picture does not steer.
    m_pLabel->setMouseTracking(false);
    m_pLabel->setScaledContents(true);
    m_pLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    // The label was created without a parent; from here on the scroll area owns it.
    m_pScrollArea->setWidget(m_pLabel);

    auto* row = new QHBoxLayout();
    vbox->addLayout(row);
    auto button = [&](const QString& text, const char* icon, int w, Qt::Alignment align, const QString& tip,
                      bool checkable, void (HDRPanoramaView::*slot)()) {
        auto* b = new QPushButton(text, this);
        if (icon) b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
        b->setFixedSize(w, 34);
        b->setToolTip(richTipPanoramaView(tip));
        b->setCheckable(checkable);
        b->setChecked(false);
        row->addWidget(b, 0, align | Qt::AlignBottom);
        // Uses clicked, which a program's setChecked does not emit. The slots may therefore
        // uncheck the automatic button without calling autoClicked.
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_pResetButton = button(tr("Panorama Reset"), nullptr, 76, Qt::AlignLeft, tr("tooltip Panoramaview reset"), false,
                            &HDRPanoramaView::resetClicked);
    m_pVerticalInvertButton = button(QString(), "MouseInvertVertikal", 34, Qt::AlignRight,
                                     tr("tooltip Panoramaview MouseVertikalInvert"), true,
                                     &HDRPanoramaView::mouseVertikalInvertClicked);
    m_pHorizontalInvertButton = button(QString(), "MouseInvertHorizontal", 34, Qt::AlignLeft,
                                       tr("tooltip Panoramaview MouseHorizontalInvert"), true,
                                       &HDRPanoramaView::mouseHorizontalInvertClicked);
    m_pAutoButton = button(tr("Panorama Automatic"), nullptr, 76, Qt::AlignLeft, tr("tooltip Panoramaview automatic"),
                           true, &HDRPanoramaView::autoClicked);
    m_pExitButton = button(tr("Panorama Exit"), nullptr, 76, Qt::AlignRight, tr("tooltip Panoramaview verlassen"),
                           false, &HDRPanoramaView::exitClicked);

    // Has to follow the creation of the buttons, because it unchecks the automatic one.
    resetClicked();
    m_bVerticalInvert = m_bHorizontalInvert = false;
    m_fTimeStep = 1.0f;
}

// The file name is appended without a separator, so the folder must end with one.
QString HDRPanoramaView::SettingsPath() { return GUI::FrameHost().getUserFolder() + QStringLiteral("panorama.ini"); }

void HDRPanoramaView::showEvent(QShowEvent* event) {
    // Forces the first calcView to render even when the view is at rest; its duration sets the
    // timer. A redraw of 10 ms gives 10 * 1.5 + 1 = 16 ms, which leaves time for other events
    // between frames.
    m_bRedraw = true;
    calcView();
    m_fTimeStep = m_pLabel->m_fRedrawMs * 1.5f + 1.0f;
    // The dialog can be shown again while a timer still exists; a second one would double the
    // speed.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRPanoramaView::calcView);
    m_pTimer->start(int(m_fTimeStep));
    const QString path = SettingsPath();
    // Without the file the switches keep their present state. setChecked does not emit clicked, so
    // reading the settings does not write them back.
    if (QFile::exists(path)) {
        const kf::platform::CUserSettingsFile file(path);
        const QSettings& ini = file.settings();
        m_bVerticalInvert = ini.value(QStringLiteral("mousevertikalinvert"), false).toBool();
        m_bHorizontalInvert = ini.value(QStringLiteral("mousehorizontalinvert"), false).toBool();
        m_pVerticalInvertButton->setChecked(m_bVerticalInvert);
        m_pHorizontalInvertButton->setChecked(m_bHorizontalInvert);
    }
    HDRInfoDialog::showEvent(event);
}

void HDRPanoramaView::done(int result) {
    // Ends the redraws with the dialog; the pointer is cleared so that the next show can delete it
    // harmlessly and start afresh.
    delete m_pTimer;
    m_pTimer = nullptr;
    HDRInfoDialog::done(result);
}

void HDRPanoramaView::calcView() {
    const float e = m_fTimeStep;
    const double start = MP_UI_GetTimeStamp();
    void* buffer = MP_UI_GetBuffer(size_t(m_iViewWidth) * size_t(m_iViewHeight) * 4);
    // The view is at rest when the zoom is within 0.01 of its target and both speeds are below
    // 0.0001. A pending redraw or the automatic mode keeps it going.
    if (std::fabs(m_fZoom - m_fZoomTarget) < 0.01f && std::fabs(m_fYawSpeed) < 0.0001f &&
        std::fabs(m_fPitchSpeed) < 0.0001f && !m_bRedraw && !m_bAutomatic)
        return;
    // Speeds are radians per 30 ms: 0.003 with a step of 15 ms turns by 0.0015.
    m_fYaw += e * m_fYawSpeed / 30.0f;
    m_fPitch += e * m_fPitchSpeed / 30.0f;
    // The view stops at straight up or down. The speed is cleared too, otherwise the view would
    // push against the limit and keep redrawing until the speed had decayed.
    if (m_fPitch <= -kHalfPi) {
        m_fPitch = -kHalfPi;
        m_fPitchSpeed = 0.0f;
    }
    if (m_fPitch >= kHalfPi) {
        m_fPitch = kHalfPi;
        m_fPitchSpeed = 0.0f;
    }
    // The direction comes from the step counter alone, as a sum of slow waves: the yaw stays
    // within 1.7721 pi and the pitch within 0.24 on either side of zero. The counter is not reset
    // when the mode ends, so the next run continues along the same path.
    if (m_bAutomatic) {
        m_iAutoSteps += 2;
        const float c = float(m_iAutoSteps);
        m_fYaw = std::cos(c * 1.3f * 0.000179f * e / 30.0f) * kPi * 0.7721f +
                 std::sin(c * 1.3f * 0.000473f * e / 30.0f) * kPi;
        m_fPitch = std::sin(c * 1.2f * 0.0017f * e / 30.0f) * 0.12f + std::cos(c * 1.2f * 0.0037f * e / 30.0f) * 0.12f;
    } else {
        // At a step of 15 ms the factor is 0.975, which halves a speed in about 27 ticks. Over its
        // whole decay a speed turns the view by roughly speed / 0.05, so 0.003 adds about 0.06
        // radians.
        const float decay = 1.0f - e * 0.05f / 30.0f;
        m_fYawSpeed *= decay;
        m_fPitchSpeed *= decay;
    }
    // Closes a tenth of the gap per 30 ms: at 15 ms a zoom of 1.3 with target 1.0 goes to 1.285
    // first, then ever more slowly.
    m_fZoom += (m_fZoomTarget - m_fZoom) * 0.1f * e / 30.0f;
    int w = 0, h = 0;
    const unsigned short* image = Preview::ViewerHost().GetCurrentImage(w, h);
    if (buffer && image && w > 0 && h > 0) {
        uint32_t* view = static_cast<uint32_t*>(buffer);
        MP_UI_RenderPanoramaView(m_fYaw, m_fPitch, m_fZoom, m_iViewWidth, m_iViewHeight, m_iViewWidth, w, h, image,
                                 view);
        // The QImage wraps the buffer without copying it, so the pixels must stay untouched until
        // the pixmap has been made.
        const QImage frame(static_cast<const uchar*>(buffer), m_iViewWidth, m_iViewHeight, m_iViewWidth * 4,
                           QImage::Format_RGB32);
        GUI::SThreadSafePixmap pixmap(&frame);
        m_pLabel->setPixmap(pixmap.m_Pixmap);
    }
    ++m_iRedraws;
    m_pLabel->m_fRedrawMs = float(MP_UI_GetElapsedMs(start));
    m_bRedraw = false;
}

void HDRPanoramaView::resetClicked() {
    m_bRedraw = true;
    m_fYaw = -1.57f;
    // The zoom starts at 1.3 with a target of 1.0 and the yaw has a small speed, so the view
    // glides into place. The mouse switches are left as they are.
    m_fPitch = 0.0f;
    m_fYawSpeed = 0.003f;
    m_fPitchSpeed = 0.0f;
    m_fZoom = 1.3f;
    m_fZoomTarget = 1.0f;
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::writeSettings() {
    kf::files::UpdateIniFile(SettingsPath(), [this](QSettings& ini) {
        ini.setValue(QStringLiteral("mousevertikalinvert"), m_bVerticalInvert);
        ini.setValue(QStringLiteral("mousehorizontalinvert"), m_bHorizontalInvert);
    });
}

void HDRPanoramaView::mouseVertikalInvertClicked() {
    m_bVerticalInvert = m_pVerticalInvertButton->isChecked();
    writeSettings();
}

void HDRPanoramaView::mouseHorizontalInvertClicked() {
    m_bHorizontalInvert = m_pHorizontalInvertButton->isChecked();
    writeSettings();
}

void HDRPanoramaView::autoClicked() {
    if (m_pAutoButton->isChecked()) {
        m_bAutomatic = true;
        m_fZoomTarget = 1.0f;
        // The decay does not run in automatic mode, so a leftover speed would carry on turning the
        // view once the mode ends.
        m_fYawSpeed = m_fPitchSpeed = 0.0f;
    } else {
        m_bAutomatic = false;
    }
}

void HDRPanoramaView::exitClicked() { close(); }

void HDRPanoramaView::wheelZoom(qint32 delta) {
    // The factor applies to the zoom now shown, not to the target. A delta of 120 gives 1.48, so
    // 1.0 aims at 1.48 and 4.0 at 5.92, cut to 5. The wheel ends the automatic mode.
    m_fZoomTarget = std::clamp((float(delta) * 0.004f + 1.0f) * m_fZoom, 0.5f, 5.0f);
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::cursorDrag(qint32 dx, qint32 dy) {
    // Dividing by the root of the zoom slows the turn in a magnified view: zoom 4 halves it. At
    // zoom 1 a dx of 150 gives a yaw speed of 0.01, and a dy of 150 a pitch speed of -0.02. The
    // lower bound avoids a division by zero.
    const float r = std::sqrt(std::max(m_fZoom, 1e-6f));
    m_fYawSpeed = float(dx) / (m_bHorizontalInvert ? -15000.0f : 15000.0f) / r;
    m_fPitchSpeed = float(dy) / (m_bVerticalInvert ? 7500.0f : -7500.0f) / r;
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}
