/*
 * Lets a user compare an enlarged image with its original, split in one frame or side by side, and
 * answer with save or discard. The top controls own the display state; the image widget and the
 * captions read it through a const pointer. A changed switch emits update flags, which the window
 * passes to the image's Update and then uses to refresh the controls. Update turns the flags into
 * geometry and cached pictures, and painting only draws those caches. The images must be set
 * before the first update, and layout must precede any rendering that depends on it.
 */
#include "selectivepainting/compare_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/image_ops.h"
#include "core/mp_settings.h"
#include "core/split_preview.h"
#include "core/views_panorama.h"
#include "gui/helper.h"
#include "gui/image_buffer.h"

namespace {

// Flushed per line because stdout is block-buffered when it goes to a pipe or file, and messages
// would otherwise appear late.
void logLine(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

QColor scaledBackground(int percent) { return QColor::fromRgb(QRgb(MP_UI_GetScaledBackgroundColor(percent))); }

// A render or buffer size must be positive and its pixel count fit 31 bits.
void checkSize(int width, int height) {
    // The product is taken in 64 bits: 50000 x 50000 is 2.5 billion, which would overflow an int
    // before the comparison could reject it.
    if (width <= 0 || height <= 0 || int64_t(width) * int64_t(height) > int64_t(INT_MAX))
        throw Helper::CExceptionInvalidParameter();
}

// Cells are 10 pixels wide, and those whose column plus row index is odd get the second shade:
// (10, 0) is painted, (10, 10) keeps the fill. An empty size gives a null image, which paintEvent
// skips.
QImage checkerBackground(const QSize& size, int fillPercent, int cellPercent) {
    if (size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(scaledBackground(fillPercent));
    QPainter p(&image);
    const QColor cell = scaledBackground(cellPercent);
    for (int y = 0; y < size.height(); y += 10)
        for (int x = 0; x < size.width(); x += 10)
            if (((x / 10) + (y / 10)) % 2 == 1) p.fillRect(x, y, 10, 10, cell);
    return image;
}

int roundInt(double v) { return int(std::lround(v)); }

}  // namespace

// ---- top controls ----

CSuRe_TopControls::CSuRe_TopControls(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("compare_top_controls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 0);
    row->setSpacing(6);
    m_pModes = new QButtonGroup(this);
    const QString modeTexts[4] = {tr("Geteilt: Zoom links"), tr("Geteilt: Zoom rechts"),
                                  tr("Nebeneinander: Zoom links"), tr("Nebeneinander: Zoom rechts")};
    // The button id is the display mode itself. Modes 0 and 1 are split, 2 and 3 side by side, and
    // even ids have the enlargement on the left; the >= 2 tests and the captions depend on this
    // order.
    for (int id = 0; id < 4; ++id) {
        auto* b = new QToolButton(this);
        b->setText(modeTexts[id]);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_pModes->addButton(b, id);
        row->addWidget(b);
    }
    m_pModes->setExclusive(true);
    row->addSpacing(12);
    m_pQuality = new QCheckBox(tr("Weich"), this);
    m_pRadar = new QCheckBox(tr("Übersicht"), this);
    m_pZoom = new QCheckBox(tr("Lupe"), this);
    row->addWidget(m_pQuality);
    row->addWidget(m_pRadar);
    row->addWidget(m_pZoom);
    m_pZoomModes = new QButtonGroup(this);
    const QString zoomTexts[2] = {tr("Am Zeiger"), tr("Neben dem Zeiger")};
    for (int id = 0; id < 2; ++id) {
        auto* b = new QToolButton(this);
        b->setText(zoomTexts[id]);
        b->setCheckable(true);
        m_pZoomModes->addButton(b, id);
        row->addWidget(b);
    }
    row->addStretch(1);
    // idClicked comes from user clicks only, while toggled also fires on setChecked, which is why
    // Refresh has to block signals.
    connect(m_pModes, &QButtonGroup::idClicked, this, &CSuRe_TopControls::OnDisplayModeChanged);
    connect(m_pQuality, &QCheckBox::toggled, this, &CSuRe_TopControls::OnQualityModeChanged);
    connect(m_pRadar, &QCheckBox::toggled, this, &CSuRe_TopControls::OnRadarEnabled);
    connect(m_pZoom, &QCheckBox::toggled, this, &CSuRe_TopControls::OnZoomEnabled);
    connect(m_pZoomModes, &QButtonGroup::idClicked, this, &CSuRe_TopControls::OnZoomModeChanged);
    // Hides the loupe switches until the window's first OnUpdate supplies the real values.
    Refresh(false, false);
}

QAbstractButton* CSuRe_TopControls::ModeButton(int id) const { return m_pModes->button(id); }
QAbstractButton* CSuRe_TopControls::ZoomModeButton(int id) const { return m_pZoomModes->button(id); }

void CSuRe_TopControls::OnDisplayModeChanged(int iDisplayMode) {
    logLine(QStringLiteral("CSuRe_TopControls::OnDisplayModeChanged() -> %1").arg(iDisplayMode));
    // Compared before the old mode is overwritten. Going from 1 to 2 crosses between split and
    // side by side, which changes the width each image gets, so 18 (kLayout and kView) is sent; 2
    // to 3 keeps the geometry and needs only 16 (kView).
    const bool crossed = (m_iDisplayMode >= 2) != (iDisplayMode >= 2);
    m_iDisplayMode = iDisplayMode;
    // Emitted after the mode is stored, because the captions read it back through DisplayMode().
    emit SigDisplayModeChanged();
    emit SigUpdate(crossed ? 18u : 16u);
}

void CSuRe_TopControls::OnQualityModeChanged(bool bState) {
    logLine(QStringLiteral("CSuRe_TopControls::OnQualityModeChanged() -> %1").arg(bState));
    m_bQuality = bState;
    emit SigUpdate(16u);
}

void CSuRe_TopControls::OnRadarEnabled(bool bState) {
    logLine(QStringLiteral("CSuRe_TopControls::OnRadarEnabled() -> %1").arg(bState));
    m_bRadar = bState;
    // The radar picture is rendered whatever this switch says, so turning it on needs no kRadar;
    // paintEvent decides whether to show it.
    emit SigUpdate(16u);
}

void CSuRe_TopControls::OnZoomEnabled(bool bState) {
    logLine(QStringLiteral("CSuRe_TopControls::OnZoomEnabled() -> %1").arg(bState));
    m_bZoom = bState;
    // 192 is kForgetLoupe plus kLoupe: the old rectangle is dropped, then a new one is placed at
    // the last known pointer position. Switching off needs just a repaint (1), since paintEvent
    // tests the switch.
    emit SigUpdate(bState ? 192u : 1u);
}

void CSuRe_TopControls::OnZoomModeChanged(int iZoomMode) {
    logLine(QStringLiteral("CSuRe_TopControls::OnZoomModeChanged() -> %1").arg(iZoomMode));
    // No update is sent; the new placement takes effect the next time PlaceLoupe runs, normally on
    // the next mouse move. Other ids are ignored.
    if (iZoomMode == 0 || iZoomMode == 1) m_iZoomMode = iZoomMode;
}

void CSuRe_TopControls::Refresh(bool radarUseful, bool loupeAllowed) {
    // Without the blockers, setChecked could run the toggled slots, whose SigUpdate leads back
    // through the window's OnUpdate into this method.
    const QSignalBlocker b1(m_pModes), b2(m_pQuality), b3(m_pRadar), b4(m_pZoom), b5(m_pZoomModes);
    for (int id = 0; id < 4; ++id) m_pModes->button(id)->setChecked(id == m_iDisplayMode);
    m_pQuality->setChecked(m_bQuality);
    m_pRadar->setEnabled(radarUseful);
    m_pRadar->setChecked(m_bRadar);
    m_pZoom->setVisible(loupeAllowed);
    m_pZoom->setEnabled(loupeAllowed);
    m_pZoom->setChecked(m_bZoom);
    for (int id = 0; id < 2; ++id) {
        QAbstractButton* b = m_pZoomModes->button(id);
        b->setVisible(loupeAllowed);
        b->setEnabled(loupeAllowed && m_bZoom);
        b->setChecked(id == m_iZoomMode);
    }
}

// ---- image ----

CSuRe_Image::CSuRe_Image(const CSuRe_TopControls* controls, QWidget* parent)
    : GUI::CBaseLabel(parent), m_pControls(controls) {
    setObjectName(QStringLiteral("compare_image"));
    // Without tracking, move events arrive only while a button is held, and the loupe could not
    // follow a free pointer.
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Keeps the bare pointers, so both buffers must stay alive while this widget can render. Nothing
// is redrawn here; an Update with layout and render flags has to follow.
void CSuRe_Image::SetImages(const uint16_t* zoomed, int zw, int zh, const uint16_t* original, int ow, int oh) {
    m_pZoomed = zoomed;
    m_pOriginal = original;
    m_wz = zw;
    m_hz = zh;
    m_wo = ow;
    m_ho = oh;
}

bool CSuRe_Image::SideBySide() const { return m_pControls && m_pControls->DisplayMode() >= 2; }

bool CSuRe_Image::LoupeAllowed() const {
    return m_wz >= 100 && m_hz >= 100 && m_wz >= m_wo && m_hz >= m_ho;
}

void CSuRe_Image::Layout(bool fromStoredCentre) {
    if (fromStoredCentre) m_RelCentre = m_StoredCentre;
    const bool sbs = SideBySide();
    m_Extent = QSize(sbs ? 2 * m_wz : m_wz, m_hz);
    const int vw = std::min(m_Extent.width(), m_ViewArea.width());
    const int vh = std::min(m_Extent.height(), m_ViewArea.height());
    // The part of one image the viewport shows (half the viewport side by side).
    const int partW = sbs ? vw / 2 : vw;
    const int left = std::clamp(roundInt(m_RelCentre.x() * m_wz - partW / 2.0), 0, std::max(0, m_wz - partW));
    const int top = std::clamp(roundInt(m_RelCentre.y() * m_hz - vh / 2.0), 0, std::max(0, m_hz - vh));
    // The clamped position is written back as the centre. In the example, a centre of 0.05 would
    // start at -100, is held at 0 and becomes 0.1, so dragging past an edge builds up no hidden
    // offset.
    if (m_wz > 0 && m_hz > 0) m_RelCentre = QPointF((left + partW / 2.0) / m_wz, (top + vh / 2.0) / m_hz);
    m_Viewport = QRect(left, top, vw, vh);
    // An image smaller than the area is centred: 500 columns in an area of 800 start 150 in.
    m_ViewportScreen = QRect(m_ViewArea.left() + (m_ViewArea.width() - vw) / 2,
                             m_ViewArea.top() + (m_ViewArea.height() - vh) / 2, vw, vh);
    if (m_wz > 0 && m_hz > 0)
        m_Visible = QRectF(QPointF(double(left) / m_wz, double(top) / m_hz),
                           QPointF(double(left + partW) / m_wz, double(top + vh) / m_hz));
    else
        m_Visible = QRectF();
}

// Draws both images into one ARGB picture. The x and y arguments are fractions of the image, so
// the two images line up despite their different sizes. Returns a null image when the renderer
// reports a nonzero result, and throws for a size checkSize rejects.
QImage CSuRe_Image::Render(int width, int height, float x0, float y0, float x1, float y1, int split, int mode) const {
    checkSize(width, height);
    Helper::CARGB32Buffer out;
    out.Create(QSize(width, height));
    MP_ZoomCompareRecord rec;
    rec.firstImage = m_pOriginal;
    rec.firstWidth = m_wo;
    rec.firstHeight = m_ho;
    rec.secondImage = m_pZoomed;
    rec.secondWidth = m_wz;
    rec.secondHeight = m_hz;
    rec.view = out.Data();
    rec.viewWidth = width;
    rec.viewHeight = height;
    rec.split = split;
    rec.x0 = x0;
    rec.y0 = y0;
    rec.x1 = x1;
    rec.y1 = y1;
    rec.mode = mode;
    rec.smooth = m_pControls && m_pControls->Quality() ? 1 : 0;
    if (MP_UI_RenderZoomCompareView(&rec) != 0) return QImage();
    // The QImage only wraps the local buffer's memory, so copy() is needed before that buffer is
    // destroyed on return.
    return QImage(reinterpret_cast<const uchar*>(out.Data()), width, height, 4 * width, QImage::Format_ARGB32).copy();
}

void CSuRe_Image::RenderView() {
    if (m_Viewport.isEmpty() || m_Visible.isEmpty()) return;
    const int mode = m_pControls ? m_pControls->DisplayMode() : 0;
    // Side by side the x fractions run over both halves: twice the part.
    const float xSpan = float(m_Visible.width()) * (SideBySide() ? 2.0f : 1.0f);
    // With 0.4 to 0.6 visible, x1 is 0.6 in a split mode but 0.8 side by side. It may therefore
    // exceed 1 near the right edge.
    const QImage image = Render(m_Viewport.width(), m_Viewport.height(), float(m_Visible.left()),
                                float(m_Visible.top()), float(m_Visible.left()) + xSpan, float(m_Visible.bottom()),
                                m_Viewport.width() / 2, mode);
    // A failed render leaves the previous picture in place.
    if (!image.isNull()) m_ViewImage = image;
}

// The result depends on the radar's size and the enlargement, not on the visible part, so
// scrolling moves only the marker and needs no kRadar.
void CSuRe_Image::RenderRadar() {
    if (m_Radar.isEmpty() || !m_pZoomed) return;
    const int w = m_Radar.width(), h = m_Radar.height();
    checkSize(w, h);
    Helper::CRGB48Buffer small;
    small.Create(QSize(w, h));
    MP_MT_zoomPreviewPicture(float(w), float(h), float(w), float(m_wz), float(m_hz), 0.0f, 0.0f, float(m_wz), float(m_hz), m_pZoomed,
                             small.Data());
    Helper::CARGB32Buffer argb;
    argb.Create(QSize(w, h));
    MP_UI_RGB16ToARGB32(w, h, small.Data(), argb.Data());
    m_RadarImage = QImage(reinterpret_cast<const uchar*>(argb.Data()), w, h, 4 * w, QImage::Format_ARGB32).copy();
}

// Chooses the source pixels under the pointer, then the loupe's place on the widget, then renders
// it. If the pointer is outside the viewport or over a shown radar, it returns early and the
// previous loupe stays until kForgetLoupe clears it.
void CSuRe_Image::PlaceLoupe(const QPoint& pointer) {
    if (m_LoupeSize.isEmpty() || !m_ViewportScreen.contains(pointer)) return;
    if (m_pControls && m_pControls->RadarEnabled() && m_bRadarUseful && m_RadarFrame.contains(pointer)) return;
    const bool sbs = SideBySide();
    const int partW = sbs ? m_Viewport.width() / 2 : m_Viewport.width();
    // Side by side, both halves show the same part, so a pointer 450 columns into an 800 wide
    // viewport lies in the right half and maps to column 50 of the part.
    int px = pointer.x() - m_ViewportScreen.left();
    const bool rightHalf = sbs && px >= partW;
    if (rightHalf) px -= partW;
    // The source: a third of the loupe around the pointer, in zoomed pixels,
    // kept inside the image (side by side: inside the half under the pointer).
    const int sw = std::max(1, m_LoupeSize.width() / 3), sh = std::max(1, m_LoupeSize.height() / 3);
    const int cx = m_Viewport.left() + px, cy = m_Viewport.top() + (pointer.y() - m_ViewportScreen.top());
    // Near an edge the source stops moving while the pointer goes on, so the pointer is then off
    // the loupe's centre.
    const int sx = std::clamp(cx - sw / 2, 0, std::max(0, m_wz - sw));
    const int sy = std::clamp(cy - sh / 2, 0, std::max(0, m_hz - sh));
    m_LoupeSource = QRect(sx, sy, std::min(sw, m_wz), std::min(sh, m_hz));
    // Derived from the source rather than from m_LoupeSize, which keeps the magnification at
    // exactly 3: a loupe width of 250 gives 83 source columns and 249 drawn ones.
    const int lw = 3 * m_LoupeSource.width(), lh = 3 * m_LoupeSource.height();
    QPoint frameTopLeft;
    if (!m_pControls || m_pControls->ZoomMode() == 0) {
        // Centres the frame on the pointer. With lw 240 and the pointer at 300 the frame starts at
        // 174 and the loupe, 6 further in, covers 180 to 419.
        frameTopLeft = QPoint(pointer.x() - (lw + 13) / 2, pointer.y() - (lh + 13) / 2);
    } else {
        const int sizes[2] = {lw, lh};
        const int pos[2] = {pointer.x(), pointer.y()};
        const int extent[2] = {width(), height()};
        int start[2];
        for (int a = 0; a < 2; ++a) {
            // Each axis keeps its last direction until the loupe would come too close to a border,
            // so it does not jump around in mid-view. With a loupe 240 wide in a widget of 1000,
            // the side turns positive below 302, negative above 698, and is unchanged between.
            if (pos[a] < sizes[a] + 62) m_LoupeDir[a] = 1;
            else if (extent[a] - pos[a] < sizes[a] + 62) m_LoupeDir[a] = -1;
            // Leaves 20 pixels between pointer and frame on either side; 32 is that gap plus the
            // two 6 pixel borders.
            start[a] = m_LoupeDir[a] > 0 ? pos[a] + 20 : pos[a] - sizes[a] - 32;
        }
        frameTopLeft = QPoint(start[0], start[1]);
    }
    m_Loupe = QRect(frameTopLeft + QPoint(6, 6), QSize(lw, lh));
    // Split modes split the loupe at its middle column; side by side it
    // shows the image under the pointer only.
    const int mode = m_pControls ? m_pControls->DisplayMode() : 0;
    // True when the half under the pointer shows the enlargement: the left half in mode 2, the
    // right half in mode 3.
    const bool zoomedUnder = sbs ? ((mode == 2) != rightHalf) : true;
    const int renderMode = sbs ? 0 : mode;
    // Side by side borrows split mode 0, which has the enlargement on the left, so a split at lw
    // shows only the enlargement and a split at 0 only the original.
    const int split = sbs ? (zoomedUnder ? lw : 0) : lw / 2;
    const QImage image = Render(lw, lh, float(m_LoupeSource.left()) / float(m_wz), float(m_LoupeSource.top()) / float(m_hz),
                                float(m_LoupeSource.left() + m_LoupeSource.width()) / float(m_wz),
                                float(m_LoupeSource.top() + m_LoupeSource.height()) / float(m_hz), split, renderMode);
    if (!image.isNull()) m_LoupeImage = image;
}

// Runs the steps named by the flags in a fixed order. Layout sets the viewport and visible
// fractions that the view, marker and loupe read; without kLayout they reuse the previous ones.
// kForgetLoupe precedes kLoupe so that both can be sent together.
void CSuRe_Image::Update(quint32 flags) {
    bool repaint = (flags & SuRe::kRepaint) != 0;
    try {
        m_ViewArea = rect().adjusted(6, 6, -6, -6);
        m_LoupeSize = QSize(roundInt(0.2 * m_ViewArea.width()), roundInt(0.2 * m_ViewArea.height()));
        if (m_ViewArea.isEmpty() || !m_pZoomed || !m_pOriginal || m_wz <= 0 || m_hz <= 0) {
            if (repaint) update();
            return;
        }
        if (flags & SuRe::kBackgrounds) {
            m_ViewBackground = checkerBackground(m_ViewArea.size(), 50, 60);
            m_LoupeBackground = checkerBackground(m_LoupeSize, 35, 45);
            repaint = true;
        }
        // kStoredCentre has an effect only together with kLayout.
        if (flags & SuRe::kLayout) Layout((flags & SuRe::kStoredCentre) != 0);
        if (flags & SuRe::kForgetLoupe) {
            m_Loupe = QRect();
            repaint = true;
        }
        // Radar: the zoomed image fitted into a quarter of the view, in the
        // corner away from the zoomed side.
        const QSize radarSize = Helper::FitToAspect(
            QSize(roundInt(0.25 * m_ViewArea.width()), roundInt(0.25 * m_ViewArea.height())), QSize(m_wz, m_hz));
        const int mode = m_pControls ? m_pControls->DisplayMode() : 0;
        // Both corners leave 36 pixels to the area's edge. In a widget 1012 wide the area covers 6
        // to 1005, so a radar 250 wide starts at 720 and ends at 969; on the left it starts at 42.
        const int rx = (mode == 1 || mode == 3) ? 42 : m_ViewArea.right() - radarSize.width() - m_ViewArea.left() - 29;
        m_Radar = QRect(QPoint(rx, 42), radarSize);
        m_RadarFrame = m_Radar.adjusted(-6, -6, 6, 6);
        if (flags & SuRe::kRadar) {
            RenderRadar();
            repaint = true;
        }
        if (flags & SuRe::kView) {
            RenderView();
            repaint = true;
        }
        // With 0.4 to 0.6 visible and a 250 wide radar at 720, the marker starts at 820 and is 50
        // wide. The minimum of 1 keeps it visible for very large images.
        m_RadarMarker = QRect(m_Radar.left() + roundInt(m_Visible.left() * m_Radar.width()),
                              m_Radar.top() + roundInt(m_Visible.top() * m_Radar.height()),
                              std::max(1, roundInt(m_Visible.width() * m_Radar.width())),
                              std::max(1, roundInt(m_Visible.height() * m_Radar.height())));
        // Useful as soon as one axis shows less than 95 percent of the image.
        m_bRadarUseful = std::min(m_Visible.width(), m_Visible.height()) < 0.95;
        // Placed last because PlaceLoupe reads the radar frame and m_bRadarUseful computed above.
        if ((flags & SuRe::kLoupe) && m_pControls && m_pControls->ZoomEnabled() && LoupeAllowed()) {
            PlaceLoupe(m_Pointer);
            repaint = true;
        }
    } catch (const Helper::CExceptionInvalidParameter& e) {
        // A rejected size skips the remaining steps of this call; whatever was cached before is
        // still repainted if requested.
        logLine(QStringLiteral("CSuRe_Image::Update() -> %1").arg(QString::fromUtf8(e.what())));
    }
    if (repaint) update();
}

// Only shifts the centre; Layout clamps it. The loupe is dropped because it was placed for the old
// position.
void CSuRe_Image::ScrollBy(const QPoint& pixels) {
    if (m_wz <= 0 || m_hz <= 0) return;
    m_RelCentre += QPointF(double(pixels.x()) / m_wz, double(pixels.y()) / m_hz);
    Update(SuRe::kLayout | SuRe::kView | SuRe::kForgetLoupe);
}

void CSuRe_Image::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton) return;
    if (m_pControls && m_pControls->RadarEnabled() && m_bRadarUseful && m_Radar.contains(p)) {
        // A click into the radar centres the view there.
        m_RelCentre = QPointF(double(p.x() - m_Radar.left()) / m_Radar.width(),
                              double(p.y() - m_Radar.top()) / m_Radar.height());
        // Returning right after this update keeps a radar click from starting a drag.
        Update(SuRe::kLayout | SuRe::kView | SuRe::kForgetLoupe);
        return;
    }
    m_bDragging = m_ViewportScreen.contains(p);
    m_DragFrom = p;
}

void CSuRe_Image::mouseMoveEvent(QMouseEvent* event) {
    m_Pointer = event->position().toPoint();
    if (m_bDragging) {
        // Old minus new position: pulling 10 pixels to the right gives -10, which moves the
        // visible part left, so the image follows the pointer. The start point advances with every
        // event, making each delta a single step.
        const QPoint delta = m_DragFrom - m_Pointer;
        m_DragFrom = m_Pointer;
        ScrollBy(delta);
        return;
    }
    Update(SuRe::kLoupe);
}

// Releasing any button ends the drag.
void CSuRe_Image::mouseReleaseEvent(QMouseEvent*) { m_bDragging = false; }

void CSuRe_Image::leaveEvent(QEvent*) { Update(SuRe::kForgetLoupe | SuRe::kRepaint); }

// Draws back to front: background, view, dividing line, radar, loupe. Each cached picture is
// tested for null because its render may not have run or succeeded yet.
void CSuRe_Image::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), scaledBackground(30));
    if (!m_ViewBackground.isNull()) p.drawImage(m_ViewArea.topLeft(), m_ViewBackground);
    if (!m_ViewImage.isNull() && !m_ViewportScreen.isEmpty()) {
        p.drawImage(m_ViewportScreen.topLeft(), m_ViewImage);
        // The dividing line: the split column, or the seam of the halves.
        const int x = m_ViewportScreen.left() + m_ViewportScreen.width() / 2;
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.drawLine(x, m_ViewportScreen.top(), x, m_ViewportScreen.bottom());
    }
    // The same test of switch and usefulness guards radar clicks and loupe placement, so a hidden
    // radar neither takes clicks nor blocks the loupe. Keep the three in step.
    if (m_pControls && m_pControls->RadarEnabled() && m_bRadarUseful && !m_RadarImage.isNull()) {
        p.fillRect(m_RadarFrame, QColor(20, 20, 20, 200));
        p.setPen(QColor(90, 90, 90));
        // A one pixel pen draws one column and row beyond the rectangle's size, so the rectangle
        // is shrunk to keep the outline on the frame.
        p.drawRect(m_RadarFrame.adjusted(0, 0, -1, -1));
        p.drawImage(m_Radar.topLeft(), m_RadarImage);
        p.setPen(QPen(QColor::fromRgb(QRgb(MP_UI_GetAccentColor())), 2));
        p.drawRect(m_RadarMarker);
    }
    if (m_pControls && m_pControls->ZoomEnabled() && !m_Loupe.isEmpty() && !m_LoupeImage.isNull()) {
        // The 6 pixel border must match the offset PlaceLoupe adds to the frame's corner.
        const QRect frame = m_Loupe.adjusted(-6, -6, 6, 6);
        p.fillRect(frame, QColor(20, 20, 20, 220));
        if (!m_LoupeBackground.isNull()) p.drawImage(m_Loupe.topLeft(), m_LoupeBackground);
        p.drawImage(m_Loupe.topLeft(), m_LoupeImage);
        p.setPen(QColor(160, 160, 160));
        // This outline runs one pixel outside the loupe picture and covers none of it.
        p.drawRect(m_Loupe.adjusted(-1, -1, 0, 0));
    }
}

// ---- captions ----

CSuRe_InfoAera::CSuRe_InfoAera(const CSuRe_TopControls* controls, QWidget* parent)
    : QWidget(parent), m_pControls(controls) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    m_pLeft = new QLabel(this);
    m_pRight = new QLabel(this);
    m_pLeft->setAlignment(Qt::AlignCenter);
    m_pRight->setAlignment(Qt::AlignCenter);
    row->addWidget(m_pLeft, 1);
    row->addWidget(m_pRight, 1);
    OnSetInfo();
}

QString CSuRe_InfoAera::LeftText() const { return m_pLeft->text(); }
QString CSuRe_InfoAera::RightText() const { return m_pRight->text(); }

// Sets both captions on every call, so they cannot drift apart from the mode; a mode outside 0 to
// 3 shows a placeholder.
void CSuRe_InfoAera::OnSetInfo() {
    const int mode = m_pControls ? m_pControls->DisplayMode() : 0;
    const QString zoomed = tr("Gezoomtes Bild"), original = tr("Originales Bild");
    if (mode == 0 || mode == 2) {
        m_pLeft->setText(zoomed);
        m_pRight->setText(original);
    } else if (mode == 1 || mode == 3) {
        m_pLeft->setText(original);
        m_pRight->setText(zoomed);
    } else {
        m_pLeft->setText(QStringLiteral("___EMPTY___"));
        m_pRight->setText(QStringLiteral("___EMPTY___"));
    }
}

// ---- page controls ----

CSuRe_PageControls::CSuRe_PageControls(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 6);
    row->addStretch(1);
    m_pDiscard = new QPushButton(tr("Verwerfen"), this);
    m_pSave = new QPushButton(tr("Speichern"), this);
    // Makes Enter trigger Save in the dialog.
    m_pSave->setDefault(true);
    row->addWidget(m_pDiscard);
    row->addWidget(m_pSave);
}

// ---- window ----

CSRCompareWindow::CSRCompareWindow(const uint16_t* zoomed, int zw, int zh, const uint16_t* original, int ow, int oh,
                                   QWidget* parent)
    : GUI::CDialog(parent) {
    setObjectName(QStringLiteral("compare_window"));
    setWindowTitle(tr("Vergleich"));
    // Created first, since the image and the captions take its pointer in their constructors.
    m_pTop = new CSuRe_TopControls(this);
    m_pImage = new CSuRe_Image(m_pTop, this);
    m_pImage->SetImages(zoomed, zw, zh, original, ow, oh);
    m_pInfo = new CSuRe_InfoAera(m_pTop, this);
    m_pPage = new CSuRe_PageControls(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_pTop);
    column->addWidget(m_pImage, 1);
    column->addWidget(m_pInfo);
    column->addWidget(m_pPage);
    connect(m_pTop, &CSuRe_TopControls::SigUpdate, this, &CSRCompareWindow::OnUpdate);
    connect(m_pTop, &CSuRe_TopControls::SigDisplayModeChanged, m_pInfo, &CSuRe_InfoAera::OnSetInfo);
    connect(m_pPage->SaveButton(), &QPushButton::clicked, this, &CSRCompareWindow::OnSave);
    connect(m_pPage->DiscardButton(), &QPushButton::clicked, this, &CSRCompareWindow::OnDiscard);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        resize(roundInt(avail.width() * 0.8), roundInt(avail.height() * 0.8));
    }
    m_pImage->installEventFilter(this);
    // The only call here that adds kStoredCentre; it starts the view at the stored centre, by
    // default the middle.
    OnUpdate(SuRe::kAll | SuRe::kStoredCentre);
}

bool CSRCompareWindow::eventFilter(QObject* watched, QEvent* event) {
    // kAll leaves out kStoredCentre, so resizing keeps the position the user scrolled to. The
    // event is still passed on to the base class.
    if (watched == m_pImage && event->type() == QEvent::Resize) OnUpdate(SuRe::kAll);
    return GUI::CDialog::eventFilter(watched, event);
}

void CSRCompareWindow::OnDiscard() {
    logLine(QStringLiteral("CSRCompareWindow::OnDiscard()"));
    done(QDialog::Rejected);
}

void CSRCompareWindow::OnSave() {
    logLine(QStringLiteral("CSRCompareWindow::OnSave()"));
    done(QDialog::Accepted);
}

void CSRCompareWindow::OnUpdate(quint32 uiUpdateFlags) {
    m_pImage->Update(uiUpdateFlags);
    // Must follow Update, which recomputes whether the radar is useful.
    m_pTop->Refresh(m_pImage->IsRadarUseful(), m_pImage->LoupeAllowed());
}
