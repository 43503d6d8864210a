/*
 * Shows a grid of image variants that the user zooms, pans and picks from. Callers set
 * m_iVariantCount and m_VariantNames and register buffers with SetVariantImage before the dialog
 * is shown; showEvent then resets the view, times a few redraws and starts a timer whose ticks run
 * calcView. Input does not move the picture directly: the scroll area turns mouse events into
 * signals, and slots and shortcuts adjust zoom and pan targets that calcView approaches frame by
 * frame. calcView also finds the tile under the pointer, which doubleClick takes as the result.
 * done stops the timer and drops the buffer pointers.
 */
#include "preview/algorithm_browser.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "gui/cursors.h"
#include "gui/frame_host.h"
#include "gui/info_windows.h"
#include "gui/shortcut_manager.h"

namespace {

QString richTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// One grid step: up to `limit` variants go into columns x rows, and limit is the product of the
// two. The tables must stay sorted by limit, because GridSize takes the first row that fits.
struct SGridRow {
    int limit, columns, rows;
};
const SGridRow kPortrait[] = {
    {1, 1, 1},     {2, 2, 1},     {3, 3, 1},     {4, 4, 1},     {8, 4, 2},     {10, 5, 2},    {12, 6, 2},
    {14, 7, 2},    {21, 7, 3},    {24, 8, 3},    {27, 9, 3},    {30, 10, 3},   {40, 10, 4},   {48, 12, 4},
    {56, 14, 4},   {60, 15, 4},   {75, 15, 5},   {80, 16, 5},   {90, 18, 5},   {120, 20, 6},  {175, 25, 7},
    {200, 25, 8},  {270, 30, 9},  {315, 35, 9},  {350, 35, 10}, {400, 40, 10}, {440, 40, 11}, {480, 40, 12},
};
const SGridRow kLandscape[] = {
    {1, 1, 1},     {2, 2, 1},     {4, 2, 2},     {6, 3, 2},     {8, 4, 2},     {12, 4, 3},    {15, 5, 3},
    {18, 6, 3},    {20, 5, 4},    {24, 6, 4},    {30, 6, 5},    {35, 7, 5},    {40, 8, 5},    {45, 9, 5},
    {48, 8, 6},    {54, 9, 6},    {60, 10, 6},   {66, 11, 6},   {72, 12, 6},   {84, 12, 7},   {98, 14, 7},
    {105, 15, 7},  {120, 15, 8},  {128, 16, 8},  {136, 17, 8},  {144, 18, 8},  {162, 18, 9},  {171, 19, 9},
    {180, 20, 9},  {210, 21, 10}, {220, 22, 10}, {242, 22, 11}, {253, 23, 11}, {300, 25, 12}, {312, 26, 12},
    {338, 26, 13}, {351, 27, 13}, {378, 27, 14}, {392, 28, 14}, {450, 30, 15},
};

// Reads a style tag as hexadecimal RGB digits without a leading "#"; text that does not parse
// gives the fallback. The QRgb constructor ignores alpha, so six digits still give an opaque
// colour.
QColor themeColour(const char* tag, const QColor& fallback) {
    const QString text = GUI::FrameHost().ReplaceStyleTags(QLatin1String(tag)).trimmed();
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    return ok ? QColor(QRgb(v)) : fallback;
}

}  // namespace

// ---- canvas and scroll area ----

void algorithmviewQLabel::paintEvent(QPaintEvent*) {
    const QPixmap pm = pixmap();
    if (pm.isNull()) return;
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(rect(), pm);
}

// Positions are in viewport coordinates. The canvas has the same size as the scroll area, so
// calcView can compare them with its tiles without an offset.
void algorithmviewQScrollArea::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_CurrentPos = m_PreviousPos = pos;
        m_iScrollX = horizontalScrollBar()->value();
        m_iScrollY = verticalScrollBar()->value();
        if (!m_bDragging) {
            m_bDragging = true;
            m_PressPos = pos;
        }
        emit mousePressed(pos.x(), pos.y());
    } else if (event->button() == Qt::RightButton) {
        m_bRightButton = true;
    }
}

void algorithmviewQScrollArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    m_CurrentPos = pos;
    if (m_bDragging) {
        // The step is previous minus current, so a move to the right gives a negative dx;
        // HDRAlgorithmBrowser::cursorDrag subtracts it again.
        emit cursorDrag(m_PreviousPos.x() - pos.x(), m_PreviousPos.y() - pos.y());
        emit mousePressed(pos.x(), pos.y());
    }
    m_PreviousPos = m_CurrentPos;
}

void algorithmviewQScrollArea::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_bDragging = false;
        // A release less than 5 pixels from the press on both axes counts as a click, not as a
        // drag.
        if (std::abs(pos.x() - m_PressPos.x()) < 5 && std::abs(pos.y() - m_PressPos.y()) < 5)
            emit mouseReferenceReleased(pos.x(), pos.y());
    } else if (event->button() == Qt::RightButton) {
        m_bRightButton = false;
    }
}

void algorithmviewQScrollArea::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClick(); }

void algorithmviewQScrollArea::wheelEvent(QWheelEvent* event) {
    // The wheel is ignored while the left button is held, so the zoom target does not change
    // during a drag.
    if (event->buttons() & Qt::LeftButton) return;
    emit wheelZoom(event->angleDelta().y());
}

// ---- the browser ----

void HDRAlgorithmBrowser::GridSize(int n, bool portrait, int& columns, int& rows) {
    if (n <= 0) {
        columns = rows = 0;
        return;
    }
    const SGridRow* table = portrait ? kPortrait : kLandscape;
    const int count = portrait ? int(std::size(kPortrait)) : int(std::size(kLandscape));
    // Takes the smallest step that holds n. Example: 13 landscape variants give 5 x 3 with two
    // cells left over, 13 portrait ones 7 x 2 with one.
    for (int i = 0; i < count; ++i) {
        if (n <= table[i].limit) {
            columns = table[i].columns;
            rows = table[i].rows;
            return;
        }
    }
    // Beyond the tables: 42 x 13 = 546 and 32 x 16 = 512 cells, both enough for kMaxVariants.
    // Raising that constant needs larger grids here.
    columns = portrait ? 42 : 32;
    rows = portrait ? 13 : 16;
}

// Rounds the redraw time up to a multiple of a 60 Hz frame (1, 2, 3, 4 or 6 frames), so that a
// redraw fits between two ticks. Example: 20 ms gives 33.33 ms. Times of 65 ms and more all get
// 100 ms.
float HDRAlgorithmBrowser::FrameIntervalFor(float t) {
    if (t < 16.0f) return 16.66f;
    if (t < 32.0f) return 33.33f;
    if (t < 49.0f) return 50.0f;
    if (t < 65.0f) return 66.66f;
    return 100.0f;
}

HDRAlgorithmBrowser::HDRAlgorithmBrowser(QWidget* parent) : HDRInfoDialog(parent) {
    const QSize screen = GUI::DefaultScreenSize();
    float f = 0.9f;
    m_iViewWidth = int(float(screen.width()) * f);
    m_iViewHeight = int(float(screen.width()) * f * 0.5f);
    // The view is twice as wide as high, so on very wide screens 90% of the width would be too
    // high. The factor drops in steps of 0.05 until the height fits: 3840 x 1080 ends at 0.55,
    // about 2112 x 1056. The second condition ends the loop before the factor reaches zero.
    while (m_iViewHeight >= screen.height() && f - 0.05f > 0.05f) {
        f -= 0.05f;
        m_iViewWidth = int(float(screen.width()) * f);
        m_iViewHeight = int(float(screen.width()) * f * 0.5f);
    }
    setWindowTitle(tr("Varianten-Browser"));
    auto* vbox = new QVBoxLayout();
    vbox->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(vbox);
    m_pScrollArea = new algorithmviewQScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(g_CursorOpenHand);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    // Without tracking on the area, its viewport and the canvas, moves would arrive only while a
    // button is held, and hovering would not follow the pointer.
    m_pScrollArea->setMouseTracking(true);
    m_pScrollArea->viewport()->setMouseTracking(true);
    vbox->addWidget(m_pScrollArea);
    connect(m_pScrollArea, &algorithmviewQScrollArea::doubleClick, this, &HDRAlgorithmBrowser::doubleClick);
    connect(m_pScrollArea, &algorithmviewQScrollArea::wheelZoom, this, &HDRAlgorithmBrowser::wheelZoom);
    connect(m_pScrollArea, &algorithmviewQScrollArea::cursorDrag, this, &HDRAlgorithmBrowser::cursorDrag);
    connect(m_pScrollArea, &algorithmviewQScrollArea::mousePressed, this, &HDRAlgorithmBrowser::mousePressed);
    connect(m_pScrollArea, &algorithmviewQScrollArea::mouseReferenceReleased, this,
            &HDRAlgorithmBrowser::mouseReferenceReleased);
    m_pCanvas = new algorithmviewQLabel();
    m_pCanvas->setScaledContents(true);
    m_pCanvas->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pCanvas->setMouseTracking(true);
    m_pScrollArea->setWidget(m_pCanvas);

    auto* row = new QHBoxLayout();
    vbox->addLayout(row);
    m_pCloseButton = new QPushButton(tr("Browser schließen"), this);
    m_pCloseButton->setFixedSize(106, 34);
    m_pCloseButton->setToolTip(richTip(tr("tooltip VariantenBrowser schließen")));
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRAlgorithmBrowser::exitClicked);

    m_fFrameInterval = 1.0f;
    m_fMaxZoom = 2.2f;
    m_fPanLimitX = m_fPanLimitY = 0.1f;
}

// Stores the pointer without copying, so the buffer must stay valid until done() has run.
// m_iVariantCount is not raised here; calcView draws only indexes below it, so the caller sets it
// as well. The growth value makes the tile start at 5% of its size.
void HDRAlgorithmBrowser::SetVariantImage(const unsigned char* pixels, int index, int width, int height) {
    if (!pixels || index < 0 || index >= kMaxVariants) return;
    m_apImages[index] = pixels;
    m_aiWidths[index] = width;
    m_aiHeights[index] = height;
    m_afGrowth[index] = 0.05f;
}

const unsigned char* HDRAlgorithmBrowser::VariantImage(int index) const {
    return index >= 0 && index < kMaxVariants ? m_apImages[index] : nullptr;
}

void HDRAlgorithmBrowser::Cancel() {
    // Set before reject(), so the result is in place when the dialog returns. showEvent resets it
    // to -1 on the next run.
    m_iResult = -2;
    reject();
}

void HDRAlgorithmBrowser::CreateShortcuts(CShortcutManager* manager) {
    if (!manager) return;
    manager->SetCategory(QStringLiteral("HDRAlgorithmBrowser"));
    struct SEntry {
        const char* name;
        void (HDRAlgorithmBrowser::*slot)();
    };
    const SEntry entries[] = {
        {"zoomIn", &HDRAlgorithmBrowser::shortcutZoomIn},       {"zoomOut", &HDRAlgorithmBrowser::shortcutZoomOut},
        {"moveLeft", &HDRAlgorithmBrowser::shortcutMoveLeft},   {"moveRight", &HDRAlgorithmBrowser::shortcutMoveRight},
        {"moveUp", &HDRAlgorithmBrowser::shortcutMoveUp},       {"moveDown", &HDRAlgorithmBrowser::shortcutMoveDown},
        {"toStart", &HDRAlgorithmBrowser::shortcutToStart},     {"toCenter", &HDRAlgorithmBrowser::shortcutToCenter},
        {"select", &HDRAlgorithmBrowser::shortcutSelect},
    };
    for (const SEntry& e : entries) {
        // Names for which the manager returns no shortcut are skipped.
        if (QShortcut* s = manager->CreateShortcut(this, QLatin1String(e.name)))
            connect(s, &QShortcut::activated, this, e.slot);
    }
}

void HDRAlgorithmBrowser::showEvent(QShowEvent* event) {
    m_iHovered = -1;
    m_iResult = -1;
    m_pScrollArea->m_bRightButton = false;
    m_fMaxZoom = 2.2f;
    m_fZoomTarget = m_fZoom = 1.0f;
    m_fPanTargetX = m_fPanTargetY = m_fPanX = m_fPanY = 0.5f;

    // This first redraw is not timed, so one-off costs such as allocating the buffer stay out of
    // the average of the five that follow.
    calcView();
    double total = 0.0;
    for (int i = 0; i < 5; ++i) {
        const double start = MP_UI_GetTimeStamp();
        calcView();
        total += MP_UI_GetElapsedMs(start);
    }
    // Half as much again is added as reserve. Example: an average of 10 ms gives 15 and a 16.66 ms
    // interval, while 12 ms gives 18 and already 33.33 ms.
    const float t = float(total / 5.0 * 1.5);
    m_fFrameInterval = FrameIntervalFor(t);
    if (MP_UI_GetVerbose()) {
        std::printf("Synctime %g to %g\n", double(t), double(m_fFrameInterval));
        std::fflush(stdout);
    }
    // A second show without done() in between would otherwise leave two timers driving calcView.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRAlgorithmBrowser::calcView);
    m_pTimer->start(int(m_fFrameInterval));
    HDRInfoDialog::showEvent(event);
}

void HDRAlgorithmBrowser::done(int result) {
    // The timer goes first, so no tick draws from the buffers after this. m_iResult is left alone
    // for the caller to read.
    delete m_pTimer;
    m_pTimer = nullptr;
    // The callers free the variant buffers as soon as the dialog returns: no
    // pointer may survive into a later run that registers fewer images.
    std::fill(std::begin(m_apImages), std::end(m_apImages), nullptr);
    std::fill(std::begin(m_aiWidths), std::end(m_aiWidths), 0);
    std::fill(std::begin(m_aiHeights), std::end(m_aiHeights), 0);
    std::fill(std::begin(m_afGrowth), std::end(m_afGrowth), 0.0f);
    HDRInfoDialog::done(result);
}

// Draws one frame: eases zoom and pan, chooses the grid, paints the tiles and notes the hovered
// one. Hovering is worked out anew each time from the last pointer position, so it stays right
// while tiles move under a resting mouse.
void HDRAlgorithmBrowser::calcView() {
    const float s = m_fFrameInterval;
    // Each frame covers a share of the remaining distance that grows with the interval, so slow
    // machines take fewer but larger steps. At 16.66 ms the zoom covers about 8% and the pan 13%;
    // at 100 ms it is 50% and 80%. The share stays below 1, so the values do not overshoot.
    m_fZoom += (m_fZoomTarget - m_fZoom) * s * 0.005f;
    m_fPanX += (m_fPanTargetX - m_fPanX) * s * 0.008f;
    m_fPanY += (m_fPanTargetY - m_fPanY) * s * 0.008f;

    const int W = m_iViewWidth, H = m_iViewHeight;
    if (W <= 0 || H <= 0) return;
    void* buffer = MP_UI_GetBuffer(size_t(W) * size_t(H) * 4);
    if (!buffer) return;
    // The image wraps the shared buffer without owning it; RGB32 takes 4 bytes per pixel, hence
    // the buffer size and the W * 4 stride.
    QImage frame(static_cast<uchar*>(buffer), W, H, W * 4, QImage::Format_RGB32);
    if (frame.isNull()) return;
    const QColor background = themeColour("STYLE_BACKGROUND+1", QColor(46, 46, 46));
    const QColor outline = themeColour("STYLE_BORDERCOLOR", QColor(96, 96, 96));
    frame.fill(background);

    const int n = std::clamp(m_iVariantCount, 0, kMaxVariants);
    // The first usable image decides the orientation for the whole grid.
    bool portrait = false;
    for (int i = 0; i < n; ++i) {
        if (m_apImages[i] && m_aiWidths[i] > 0 && m_aiHeights[i] > 0) {
            portrait = m_aiWidths[i] < m_aiHeights[i];
            break;
        }
    }
    GridSize(n, portrait, m_iColumns, m_iRows);
    const int cols = std::max(1, m_iColumns), rows = std::max(1, m_iRows);
    // Half a cell: at either limit the centre of an outermost cell lies in the middle of the view,
    // so the grid cannot be pushed out of sight.
    m_fPanLimitX = 0.5f / float(cols);
    m_fPanLimitY = 0.5f / float(rows);

    QPainter p(&frame);
    const float z = m_fZoom;
    const QPoint mouse = m_pScrollArea->m_CurrentPos;
    int hovered = -1;
    int tilesDrawn = 0;
    QSize lastTile(0, 0);
    const int cw = W / cols, ch = H / rows;
    const int cells = m_iColumns * m_iRows;
    for (int i = 0; i < cells; ++i) {
        const int column = i % cols, row = i / cols;
        // Cell centre in view pixels. Example: column 0 of 4 in a view 1000 wide, pan 0.5: zoom 1
        // gives (0.125 - 0.5) * 1000 + 500 = 125, and zoom 2 gives -250, outside the left edge. A
        // larger pan value moves the tiles right and down.
        const float cx = ((float(column) + 0.5f) / float(cols) - (1.0f - m_fPanX)) * z * float(W) + 0.5f * float(W);
        const float cy = ((float(row) + 0.5f) / float(rows) - (1.0f - m_fPanY)) * z * float(H) + 0.5f * float(H);
        const bool present = i < n && m_apImages[i] && m_aiWidths[i] > 0 && m_aiHeights[i] > 0;
        // Cells past the last variant, or without a usable image, get a faint box the size of the
        // last tile. Before the first tile that size is zero.
        if (!present) {
            const QRectF box(cx - lastTile.width() / 2.0, cy - lastTile.height() / 2.0, lastTile.width(),
                             lastTile.height());
            p.setOpacity(0.1);
            p.fillRect(box, Qt::black);
            p.setOpacity(1.0);
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            continue;
        }
        const float iw = float(m_aiWidths[i]), ih = float(m_aiHeights[i]);
        const float fit = std::min(float(cw) / iw, float(ch) / ih);
        // The zoom at which the tile reaches its image's own size, since scale is capped at 1.
        // Example: a 400 pixel image in a 200 pixel cell has fit 0.5 and a limit of about 2.1.
        // With images of different sizes the last one drawn sets it. Images smaller than their
        // cell give less than 1, which is why the zoom clamps use max(1, m_fMaxZoom).
        if (fit > 0.0f) m_fMaxZoom = 1.0f / fit / 0.95f;
        const float scale = std::clamp(fit * 0.95f * z, 0.0f, 1.0f);
        // Tiles grow in after opening, early ones faster. At 16.66 ms the first gains 0.033 per
        // frame and is full after 29 frames, about half a second; the last of 100 grows at 40% of
        // that speed. As i < n here, the base of the power stays positive.
        const float g = std::clamp(std::pow(float(n - i) / float(n), 0.2f) * s * 0.002f + m_afGrowth[i], 0.05f, 1.0f);
        m_afGrowth[i] = g;
        const int tw = int(scale * g * iw), th = int(scale * g * ih);
        lastTile = QSize(tw, th);
        const QRect tile(int(cx - float(tw) / 2.0f), int(cy - float(th) / 2.0f), tw, th);
        const bool hover = mouse.x() >= tile.left() && mouse.x() < tile.left() + tw && mouse.y() >= tile.top() &&
                           mouse.y() < tile.top() + th;
        if (hover) hovered = i;
        // Tiles outside the view are not painted, but they have already set lastTile and
        // m_fMaxZoom above.
        if (!tile.intersects(QRect(0, 0, W, H))) continue;
        // Wraps the caller's buffer without a copy. The stride is given because QImage otherwise
        // expects rows aligned to 4 bytes, and these are packed.
        const QImage source(m_apImages[i], m_aiWidths[i], m_aiHeights[i], 3 * m_aiWidths[i], QImage::Format_RGB888);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setOpacity(1.0);
        p.drawImage(tile, source);
        // Back to blending, which the caption and the translucent hover frame need.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        ++tilesDrawn;
        const QString caption = i < m_VariantNames.size() ? m_VariantNames.at(i) : QString();
        if (!caption.isEmpty()) {
            // The caption grows with the tile up to a cap, on top of a share from the view width.
            // Example: a view 1728 wide gives 7.2 and a tile 350 wide adds 5, so 12 points.
            const float b = std::min(hover ? 14.0f : 12.0f, float(tw) / 70.0f);
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(std::max(1, int(float(W) / 240.0f + b)));
            font.setStyleStrategy(QFont::NoAntialias);
            p.setFont(font);
            // The band is centred just below the tile's upper edge. It spans 80% of the view
            // rather than the tile, so long names have room on small tiles.
            const QRectF band(cx - 0.4f * float(W), cy - 0.45f * float(th) - 0.05f * float(H), 0.8f * float(W),
                              0.1f * float(H));
            p.setPen(QColor(16, 16, 16));
            p.drawText(band.translated(2, 2), Qt::AlignCenter, caption);
            p.setPen(hover ? QColor(255, 255, 255) : QColor(176, 176, 176));
            p.drawText(band, Qt::AlignCenter, caption);
        }
        if (hover) {
            p.setOpacity(0.75);
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(tile);
            p.setOpacity(1.0);
        }
    }
    // Painting must be finished before the frame is turned into a pixmap.
    p.end();
    m_iHovered = hovered;
    m_iTilesDrawn = tilesDrawn;
    GUI::SThreadSafePixmap pixmap(&frame);
    if (!pixmap.m_Pixmap.isNull()) m_pCanvas->setPixmap(pixmap.m_Pixmap);
}

void HDRAlgorithmBrowser::exitClicked() { close(); }

void HDRAlgorithmBrowser::doubleClick() {
    // Takes the tile found by the last calcView. Over a gap or an empty cell that is -1, and the
    // browser stays open.
    m_iResult = m_iHovered;
    if (m_iResult >= 0) close();
}

void HDRAlgorithmBrowser::shortcutSelect() { doubleClick(); }

void HDRAlgorithmBrowser::wheelZoom(qint32 delta) {
    // One usual wheel notch is 120 units: at 16.66 ms it moves the target by 0.2. Scaling by the
    // interval makes slow redraws zoom further per notch.
    m_fZoomTarget = std::clamp(m_fZoomTarget + float(delta) * m_fFrameInterval * 0.0001f, 1.0f,
                               std::max(1.0f, m_fMaxZoom));
}

// Dividing by the view size and the zoom makes the grid follow the pointer pixel for pixel once
// the easing has caught up. It uses the current zoom, not the target, because that is what is on
// screen.
void HDRAlgorithmBrowser::cursorDrag(qint32 dx, qint32 dy) {
    const float z = m_fZoom > 0.0f ? m_fZoom : 1.0f;
    m_fPanTargetX = std::clamp(m_fPanTargetX - float(dx) / float(std::max(1, m_iViewWidth)) / z, m_fPanLimitX,
                               1.0f - m_fPanLimitX);
    m_fPanTargetY = std::clamp(m_fPanTargetY - float(dy) / float(std::max(1, m_iViewHeight)) / z, m_fPanLimitY,
                               1.0f - m_fPanLimitY);
}

void HDRAlgorithmBrowser::mousePressed(qint32, qint32) {}
void HDRAlgorithmBrowser::mouseReferenceReleased(qint32, qint32) {}

void HDRAlgorithmBrowser::shortcutZoomIn() {
    // Up to 150 variants, two presses cover the whole zoom range; above that it takes four, as the
    // range is larger with small cells.
    const float k = m_iVariantCount <= 150 ? 0.5f : 0.25f;
    m_fZoomTarget = std::clamp(m_fZoomTarget + (m_fMaxZoom - 1.0f) * k, 1.0f, std::max(1.0f, m_fMaxZoom));
}

void HDRAlgorithmBrowser::shortcutZoomOut() {
    const float k = m_iVariantCount <= 150 ? 0.5f : 0.25f;
    m_fZoomTarget = std::clamp(m_fZoomTarget - (m_fMaxZoom - 1.0f) * k, 1.0f, std::max(1.0f, m_fMaxZoom));
}

void HDRAlgorithmBrowser::movePan(float& target, float step, float limit) {
    // The limit is half a cell and so at most 0.5, which keeps the clamp range valid. With a
    // single column or row it is exactly 0.5 and the pan stays centred.
    target = std::clamp(target + step, limit, 1.0f - limit);
}

// Moves by one column. The pan target rises because larger values shift the tiles right, which
// brings the left neighbour to the middle; the other directions follow the same rule.
void HDRAlgorithmBrowser::shortcutMoveLeft() {
    movePan(m_fPanTargetX, 1.0f / float(std::max(1, m_iColumns)), m_fPanLimitX);
}
void HDRAlgorithmBrowser::shortcutMoveRight() {
    movePan(m_fPanTargetX, -1.0f / float(std::max(1, m_iColumns)), m_fPanLimitX);
}
void HDRAlgorithmBrowser::shortcutMoveUp() { movePan(m_fPanTargetY, 1.0f / float(std::max(1, m_iRows)), m_fPanLimitY); }
void HDRAlgorithmBrowser::shortcutMoveDown() {
    movePan(m_fPanTargetY, -1.0f / float(std::max(1, m_iRows)), m_fPanLimitY);
}

void HDRAlgorithmBrowser::shortcutToStart() {
    m_fZoomTarget = 1.0f;
    m_fPanTargetX = m_fPanTargetY = 0.5f;
}

// Unlike shortcutToStart, this keeps the zoom.
void HDRAlgorithmBrowser::shortcutToCenter() { m_fPanTargetX = m_fPanTargetY = 0.5f; }
