/*
 * Calculates and draws the RAW previews: a large zoomable image and a column of exposure
 * thumbnails, together with the zoom options and the histogram. A label marks itself busy and
 * starts a worker thread, of which there is at most one for all labels. When it ends, the owning
 * label turns the 16-bit result into a pixmap, gives up the window's capture and emits SigUpdate.
 * A label that finds the thread taken stays busy and tries again at its next request. Thumbnails
 * share one calculation buffer, so a result has to become a pixmap before the next calculation
 * starts.
 */
#include "gui/raw/raw_module_preview.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalMapper>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/histogram_view.h"
#include "core/image_ops.h"
#include "core/mp_settings.h"
#include "core/split_preview.h"
#include "gui/cursors.h"
#include "gui/frame_host.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_host.h"
#include "gui/slider.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "pipeline/run_lock.h"
#include "platform/clock.h"

namespace {

// The calculation that runs or has just run, and the label that started it.
CRawModuleCalcThread* g_pRunningThread = nullptr;
int g_iStarted = 0;

// The picture buffers live for the whole program run and only grow.
Helper::CGrowingBuffer<unsigned short>& ImageCalcBuffer() {
    static Helper::CGrowingBuffer<unsigned short> buffer;
    return buffer;
}
// Shared by the thumbnails: the buffer holds the pixels of the one calculated last, while the
// others live on in their pixmaps.
Helper::CGrowingBuffer<unsigned short>& ThumbnailCalcBuffer() {
    static Helper::CGrowingBuffer<unsigned short> buffer;
    return buffer;
}

// Also the base of the logarithms in the normalised zoom, so equal slider distances mean equal
// zoom factors.
constexpr float kZoomStep = 1.1f;
constexpr float kZoomStepDown = 0.90909088f;  // 1 / 1.1 as the wheel uses it
constexpr int kSpinnerDelayMs = 500;

QString wrapTip(const QString& text) { return Helper::RichToolTip(text); }

// Null while there is no window; callers then behave as in preview mode.
CRawModuleOptions* options() {
    CRawModule* w = CRawModule::Instance();
    return w ? w->Options() : nullptr;
}

}  // namespace

// Multiplies as size_t, because a product such as 50000 * 50000 * 3 overflows an int. The result 0
// tells callers that the size is unusable.
size_t RawPreviewElementCount(int width, int height, int channels) {
    if (width <= 0 || height <= 0 || channels <= 0) return 0;
    return size_t(width) * size_t(height) * size_t(channels);
}

// ---------------------------------------------------------------- thread

CRawModuleCalcThread::CRawModuleCalcThread(QObject* parent, const SRawModuleCalcJob& job)
    : QThread(parent), m_Job(job) {}

// Runs in the worker thread and touches no widget. Source and result need the same size, since one
// width and height is passed for both.
void CRawModuleCalcThread::run() {
    const SRawModuleBuffer& src = m_Job.m_Source;
    const SRawModuleBuffer& dst = m_Job.m_Result;
    if (!src.IsUsable() || !dst.IsUsable() || src.m_Size != dst.m_Size) return;
    // The chain gets a pointer to a local copy, so the job keeps the values it was given.
    SRawModuleValues block = m_Job.m_Values.m_Values;
    // The chain runs the core's kernels, whose global buffers and run flags
    // a post-processing run shares: never beside one.
    kfpipeline::CRunGuard guard;
    CExposureSeries::CalcRAWAdjustOnBuffer(&block, src.m_Size.width(), src.m_Size.height(), src.m_pData,
                                           dst.m_pData, -1, 0.0f, 1.0f, 1.0f);
}

// ---------------------------------------------------------------- label

CRawModuleLabel::CRawModuleLabel(QWidget* parent, bool bCompact) : GUI::CBaseLabel(parent), m_bCompact(bCompact) {
    m_pDelayTimer = new QTimer(this);
    m_pDelayTimer->setSingleShot(true);
    m_pDelayTimer->setInterval(kSpinnerDelayMs);
    m_pProgressTimer = new QTimer(this);
    // Single-shot and started again by OnProgressTimeout(), so the ticking ends by itself once the
    // label is no longer busy.
    m_pProgressTimer->setSingleShot(true);
    m_pProgressTimer->setInterval(100);
    connect(m_pProgressTimer, &QTimer::timeout, this, &CRawModuleLabel::OnProgressTimeout);
}

CRawModuleLabel::~CRawModuleLabel() {
    // The thread is this label's child: it must have ended before it goes.
    if (g_pRunningThread && g_pRunningThread->parent() == this) {
        g_pRunningThread->wait();
        delete g_pRunningThread;
        g_pRunningThread = nullptr;
        // Stands in for OnCalcFinished(), which would have ended the capture begun in
        // StartCalcThread().
        if (CRawModule* w = CRawModule::Instance()) w->EndCapture();
    }
}

CRawModuleCalcThread* CRawModuleLabel::RunningThread() { return g_pRunningThread; }
int CRawModuleLabel::StartedCalculations() { return g_iStarted; }

Helper::CGrowingBuffer<unsigned int>& CRawModuleLabel::ViewBuffer() {
    static Helper::CGrowingBuffer<unsigned int> buffer;
    return buffer;
}

// Blocks until the running calculation has ended and completes it on its owner at once, without
// waiting for the event loop. Does nothing when no thread runs.
void CRawModuleLabel::FinishRunningCalculation() {
    if (!g_pRunningThread) return;
    g_pRunningThread->wait();
    if (auto* label = qobject_cast<CRawModuleLabel*>(g_pRunningThread->parent())) label->OnCalcFinished();
}

// Clears the label's own state only: a running thread goes on, and the shared buffers keep their
// contents.
void CRawModuleLabel::ResetLabelState() {
    m_bBusy = m_bProgress = m_bSpinner = m_bRequestAgain = false;
    m_iSpinnerIndex = 0;
    // 0: nothing shown yet, 1: the source, 2: the result.
    m_iShownBuffer = 0;
    m_Source.Reset();
    m_Result.Reset();
}

// Only records the request; the callers start the calculation. A busy label is not repainted here,
// as its progress timer does that.
void CRawModuleLabel::MarkRequest(bool bRecalculate) {
    if (bRecalculate) {
        // A request while this label's own calculation runs asks for one
        // more: the running one has older values.
        if (g_pRunningThread && g_pRunningThread->parent() == this) m_bRequestAgain = true;
        m_bBusy = true;
        // Each new request begins the 500 ms wait again, so the spinner stays away while requests
        // follow each other quickly.
        m_bSpinner = false;
        m_iSpinnerIndex = 0;
        m_iRequestTicks = kf::platform::counterNow();
        m_pDelayTimer->start();
        m_pProgressTimer->start();
    } else if (!m_bBusy) {
        repaint();
    }
}

void CRawModuleLabel::OnProgressTimeout() {
    if (!m_bBusy) return;
    const int64_t elapsed = kf::platform::counterNow() - m_iRequestTicks;
    // Counter ticks for 500 ms: a frequency of 10,000,000 per second gives 5,000,000.
    const int64_t delay = kf::platform::counterFrequency() * kSpinnerDelayMs / 1000;
    if (elapsed >= delay) {
        m_bSpinner = true;
        // Counts down because DrawOverlay() lays out its angles counter-clockwise, so the white
        // dot moves clockwise, one of 16 places per tick.
        m_iSpinnerIndex = Helper::WrapIntoRange(m_iSpinnerIndex - 1, 0, 15);
    }
    m_pProgressTimer->start();
    repaint();
}

// Chooses source and result buffers for the exposure and starts the thread. An early return leaves
// m_bBusy set, so the label tries again at its next request.
void CRawModuleLabel::StartPreview(int iExposureIndex, const SRawModuleData& values) {
    if (g_pRunningThread) return;
    CExposureSeries* series = kfraw::RawModuleHost().CurrentSeries();
    if (!series) return;
    // The cast also rejects negative indices: -1, the index of a reset thumbnail, becomes the
    // largest unsigned value.
    if (unsigned(iExposureIndex) >= unsigned(series->GetExposureCount())) return;
    CExposure* e = series->GetExposure(iExposureIndex);
    if (!e) return;
    Helper::CGrowingBuffer<unsigned short>& buffer = GetCalcBuffer();
    if (m_bCompact) {
        const int w = e->m_iPreviewWidth, h = e->m_iPreviewHeight;
        const uint16_t* preview = e->GetPreviewImage();
        if (!preview || w <= 0 || h <= 0) return;
        int tw = 0, th = 0;
        CExposureSeries::CalcThumbnailSize(unsigned(w), unsigned(h), &tw, &th);
        const size_t n = RawPreviewElementCount(tw, th, 3);
        if (n == 0 || n > kRawPreviewMaxElements) return;
        buffer.Create(n);
        // Scales the whole preview image down to thumbnail size, in the calling thread and before
        // the calculation.
        MP_MT_zoomPreviewPicture(float(tw), float(th), float(tw), float(w), float(h), 0.0f, 0.0f, float(w),
                                 float(h), preview, buffer.m_pData);
        // The thumbnail is developed in place: source and result are the same memory, so no
        // undeveloped version of it remains.
        m_Source = m_Result = SRawModuleBuffer(buffer.m_pData, QSize(tw, th));
    } else {
        CRawModuleOptions* o = options();
        bool previewMode = !o || o->m_bPreviewMode;
        // The full image is used only when it is there and its buffers fit;
        // otherwise the preview image serves.
        if (!previewMode && (!e->GetImage() || RawPreviewElementCount(e->m_iWidth, e->m_iHeight, 3) == 0 ||
                             RawPreviewElementCount(e->m_iWidth, e->m_iHeight, 3) > kRawPreviewMaxElements)) {
            // A missing full image falls back silently; only one that is too large is logged.
            if (e->GetImage())
                GUI::Log(QStringLiteral("CRawModuleLabel::StartPreview() -> Image too large, using the preview."));
            previewMode = true;
        }
        uint16_t* src = previewMode ? e->GetPreviewImage() : e->GetImage();
        const int w = previewMode ? e->m_iPreviewWidth : e->m_iWidth;
        const int h = previewMode ? e->m_iPreviewHeight : e->m_iHeight;
        const size_t n = RawPreviewElementCount(w, h, 3);
        if (!src || n == 0 || n > kRawPreviewMaxElements) return;
        buffer.Create(n);
        // The source points at the exposure's own pixels, so the exposure and its image must
        // outlive the thread.
        m_Source = SRawModuleBuffer(src, QSize(w, h));
        m_Result = SRawModuleBuffer(buffer.m_pData, QSize(w, h));
    }
    StartCalcThread(SRawModuleCalcJob(m_Source, m_Result, values));
}

// Takes the capture before changing anything: if the window refuses, the label merely stays busy.
void CRawModuleLabel::StartCalcThread(const SRawModuleCalcJob& job) {
    if (g_pRunningThread) return;
    CRawModule* window = CRawModule::Instance();
    if (!window || !window->BeginCapture(nullptr)) return;
    m_bProgress = true;
    // Has to come before the start, or it could wipe out progress the thread has already reported.
    MP_UI_ResetProgress();
    g_pRunningThread = new CRawModuleCalcThread(this, job);
    ++g_iStarted;
    // The signal is emitted by the worker thread, so the call is queued and OnCalcFinished() runs
    // in the label's own thread.
    connect(g_pRunningThread, &QThread::finished, this, &CRawModuleLabel::OnCalcFinished);
    g_pRunningThread->start(QThread::InheritPriority);
}

void CRawModuleLabel::OnCalcFinished() {
    // Only the label whose thread ran finishes it, once (a late queued call
    // after FinishRunningCalculation finds nothing).
    if (!g_pRunningThread || g_pRunningThread->parent() != this) return;
    CRawModuleCalcThread* thread = g_pRunningThread;
    // Cleared before SigUpdate goes out, so that the update can already start the next
    // calculation.
    g_pRunningThread = nullptr;
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while it runs.
    thread->wait();
    delete thread;
    // If a request arrived during the run, the label stays busy and the next request starts a
    // calculation with the newer values.
    m_bBusy = m_bRequestAgain;
    m_bRequestAgain = false;
    m_bSpinner = m_bProgress = false;
    ShowBuffer(m_Result);
    m_iShownBuffer = 2;
    // Must precede SigUpdate: a calculation started from there needs a capture of its own.
    if (CRawModule* w = CRawModule::Instance()) w->EndCapture();
    emit SigUpdate(4);
}

// Converts a 16-bit RGB buffer to the label's pixmap; an unusable buffer leaves the old picture in
// place.
void CRawModuleLabel::ShowBuffer(const SRawModuleBuffer& buffer) {
    if (!buffer.IsUsable()) return;
    const int w = buffer.m_Size.width(), h = buffer.m_Size.height();
    Helper::CGrowingBuffer<unsigned int>& view = ViewBuffer();
    view.Create(RawPreviewElementCount(w, h, 1));
    MP_UI_RGB16ToARGB32(w, h, buffer.m_pData, view.m_pData);
    // The image only wraps the view buffer, which all labels share, so it has to become a pixmap
    // before the next label writes there.
    const QImage image(reinterpret_cast<const uchar*>(view.m_pData), w, h, qsizetype(w) * 4, QImage::Format_ARGB32);
    GUI::SThreadSafePixmap pixmap(&image);
    setPixmap(pixmap.m_Pixmap);
    OnBufferShown(buffer);
}

void CRawModuleLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter p(this);
    DrawOverlay(p);
}

void CRawModuleLabel::DrawOverlay(QPainter& p) {
    if (!m_bSpinner) return;
    const int R = m_bCompact ? 24 : 40;
    const int r = m_bCompact ? 3 : 5;
    const QRect c = contentsRect();
    const int side = std::min(c.right() - c.left() + 1, c.bottom() - c.top() + 1);
    // Leaves the spinner out when it does not fit: the large label needs a side of at least 2 *
    // (40 + 5) = 90 pixels, a thumbnail 2 * (24 + 3) = 54.
    if (R + r > side / 2) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(c.left() + c.width() * 0.5, c.top() + c.height() * 0.5);
    for (int i = 0; i < 16; ++i) {
        QLineF line(centre, centre + QPointF(R, 0));
        line.setAngle(i * 22.5);
        p.setPen(QColor(0x50, 0x50, 0x50));
        p.drawLine(line);
        p.setBrush(i == m_iSpinnerIndex ? Qt::white : Qt::black);
        p.drawEllipse(line.p2(), r, r);
    }
    p.restore();
    if (m_bProgress && !m_bCompact && R > 10) DrawProgressRing(p);
}

void CRawModuleLabel::DrawProgressRing(QPainter& p) {
    const int a = 30;
    const QRect c = contentsRect();
    const int cx = (c.left() + c.right()) / 2, cy = (c.top() + c.bottom()) / 2;
    const QRect outer(cx - a, cy - a, 2 * a + 2, 2 * a + 2);
    // The outer circle is 62 pixels wide and the inner one 50, inset by 6, which leaves a band of
    // 6 pixels all round.
    const QRect inner(cx - a + 6, cy - a + 6, 2 * a - 10, 2 * a - 10);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath clip;
    clip.addRect(outer);
    QPainterPath hole;
    hole.addEllipse(inner);
    // With the inner circle cut out of the clip, the filled circle and the pie below appear as a
    // ring.
    p.setClipPath(clip.subtracted(hole));
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(outer);
    const int e = int(MP_UI_GetProgress() * 360.0f);
    if (e > 1) {
        p.setPen(Qt::white);
        p.setBrush(Qt::white);
        // Qt counts angles in sixteenths of a degree: 90 * 16 is twelve o'clock, and a negative
        // span runs clockwise. A progress of 0.25 gives e = 90, a quarter of the ring.
        p.drawPie(outer, 90 * 16, -e * 16);
    }
    // The outlines lie on the edge of the clip and would be cut in half by it.
    p.setClipping(false);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(outer);
    p.drawEllipse(inner);
    p.restore();
}

// ---------------------------------------------------------------- image

CRawModuleImage::CRawModuleImage(QWidget* parent) : CRawModuleLabel(parent, false) {
    setAttribute(Qt::WA_MouseTracking, true);
    // Moves are needed without a pressed button too, so that m_bCursorOnImage is current for the
    // pipette cursor.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setObjectName(QStringLiteral("raw_image"));
    SetBorder(3.0f);
    Reset();
}

CRawModuleImage::~CRawModuleImage() { m_BackBuffer = QImage(); }

Helper::CGrowingBuffer<unsigned short>& CRawModuleImage::GetCalcBuffer() { return ImageCalcBuffer(); }

void CRawModuleImage::Reset() {
    m_BackBuffer = QImage();
    setPixmap(QPixmap());
    ResetLabelState();
    // 0: idle, 1: panning with the left button, 2: the pipette is armed.
    m_iMode = 0;
    m_bCursorOnImage = m_bResetZoomPending = m_bGridDrawn = false;
    // Zoom 1 is the picture fitted into the view. The centre is the picture point in the middle of
    // the view, as fractions of the picture.
    m_fZoom = 1.0f;
    m_Centre = QPointF(0.5, 0.5);
    m_FitScale = QPointF(1.0, 1.0);
    m_Anchor = QPointF(0.0, 0.0);
    m_Target = QRectF();
}

void CRawModuleImage::ClearPicture() {
    m_BackBuffer = QImage();
    setPixmap(QPixmap());
}

// A label still busy from an earlier request starts even when bRecalculate is false; that is how
// postponed calculations catch up.
void CRawModuleImage::RequestPreview(bool bRecalculate, int iExposureIndex, const SRawModuleData& values) {
    MarkRequest(bRecalculate);
    if (m_bBusy) {
        StartPreview(iExposureIndex, values);
    } else if (m_iMode == 2) {
        // Replaces the current override cursor and has no effect when none is set.
        QApplication::changeOverrideCursor(m_bCursorOnImage ? g_CursorPipette : QCursor(Qt::ForbiddenCursor));
    }
}

bool CRawModuleImage::HasRects() const { return !InnerRectF().isEmpty() && !PixmapRect().isEmpty(); }

// The limit is ten view pixels per picture pixel. A 1600 x 1200 pixmap in an 800 x 600 view is
// fitted at half size, so its limit is 2 * 10 = 20. The result is never below 1, except for 0 when
// there is nothing to show.
float CRawModuleImage::GetMaxZoom() const {
    if (!HasRects()) return 0.0f;
    const QRectF in = InnerRectF(), pm = PixmapRect();
    const float z = float(std::max(pm.width() / in.width() * 10.0, pm.height() / in.height() * 10.0));
    return z < 1.0f ? 1.0f : z;
}

void CRawModuleImage::SetZoom(float z) {
    if (!HasRects()) return;
    // HasRects() guarantees a maximum of at least 1; std::clamp must not get an upper bound below
    // the lower one.
    m_fZoom = std::clamp(z, 1.0f, GetMaxZoom());
}

void CRawModuleImage::ZoomBy(float f) {
    if (HasRects()) SetZoom(m_fZoom * f);
}

// The zoom as a share of the logarithmic range: with a maximum of 20, which is about 31.4 steps of
// 1.1, zoom 2 is about 7.3 steps and gives 0.23.
float CRawModuleImage::GetZoomNormalized() const {
    const float den = Helper::LogBase(kZoomStep, GetMaxZoom());
    // A maximum zoom of 1 has the logarithm 0 and would divide by zero.
    if (den <= 0.0f) return 0.0f;
    return std::clamp(Helper::LogBase(kZoomStep, m_fZoom) / den, 0.0f, 1.0f);
}

// The inverse of GetZoomNormalized(): with a maximum of 20, t = 0.5 gives 1.1 to the power of
// 15.7, about 4.47.
void CRawModuleImage::SetZoomNormalized(float t) {
    const float top = Helper::LogBase(kZoomStep, GetMaxZoom());
    const float p = std::clamp(top * t, 0.0f, std::max(top, 0.0f));
    SetZoom(std::pow(kZoomStep, p));
}

// f is the number of view pixels per picture pixel: 1600 x 1200 in 800 x 600 with f = 1 gives zoom
// 2. A picture smaller than the view stays at zoom 1, because SetZoom() goes no lower.
void CRawModuleImage::ZoomToPoint(const QPointF& rel, float f) {
    if (!HasRects()) return;
    const QRectF in = InnerRectF(), pm = PixmapRect();
    SetZoom(float(std::max(pm.width() / in.width() * f, pm.height() / in.height() * f)));
    m_Centre = rel;
}

bool CRawModuleImage::CanZoom() const {
    if (!HasRects()) return false;
    const QRectF in = InnerRectF(), pm = PixmapRect();
    // The minimum is the scale of the fitted picture. A 100 x 75 pixmap in an 800 x 600 view is
    // already enlarged 8 times and cannot be zoomed further.
    return std::min(in.width() / pm.width(), in.height() / pm.height()) < 7.5;
}

// Derives the rectangle the whole picture covers at the current zoom and pulls m_Centre back into
// its permitted range. Mouse handlers call it first, as zoom, size or pixmap may have changed
// since the last paint.
void CRawModuleImage::ComputeTargetRect() {
    m_Target = QRectF();
    if (!HasRects() || m_fZoom <= 0.0f) return;
    const QRectF in = InnerRectF(), pm = PixmapRect();
    const double W = in.width(), H = in.height();
    const QSizeF fit = Helper::FitToAspectF(QSizeF(W, H), pm.size());
    double tw = fit.width(), th = fit.height();
    // View size over fitted size, used to turn mouse travel into picture fractions. A 1600 x 800
    // picture in an 800 x 600 view is fitted to 800 x 400, which gives (1, 1.5).
    m_FitScale = QPointF(W / tw, H / th);
    tw *= m_fZoom;
    th *= m_fZoom;
    // A side that fits is centred. Otherwise the centre keeps half a view away from the edges so
    // that no gap opens: view 800 and size 1600 allow 0.25 to 0.75.
    auto clampCentre = [](double view, double size, double centre) {
        if (view - size >= 0.0) return 0.5;
        return std::clamp(centre, view / (2.0 * size), 1.0 - view / (2.0 * size));
    };
    m_Centre.setX(float(clampCentre(W, tw, m_Centre.x())));
    m_Centre.setY(float(clampCentre(H, th, m_Centre.y())));
    // With view 800, size 1600 and centre 0.25 the picture starts at 400 - 400 = 0; with 0.75 it
    // starts at -800 and its right edge meets the view's.
    const double left = std::clamp(W / 2.0 - m_Centre.x() * tw, W / 2.0 - tw, W / 2.0);
    const double top = std::clamp(H / 2.0 - m_Centre.y() * th, H / 2.0 - th, H / 2.0);
    m_Target = QRectF(in.x() + left, in.y() + top, tw, th);
}

QRectF CRawModuleImage::TargetRect() {
    ComputeTargetRect();
    return m_Target;
}

// Gives picture fractions, 0..1 on the picture, based on m_Target as last computed. With no
// picture it returns (-1, -1), which onPicture() rejects.
QPointF CRawModuleImage::MapToImage(const QPoint& pos) const {
    const QRectF in = InnerRectF();
    if (in.isEmpty() || m_Target.width() <= 0 || m_Target.height() <= 0) return QPointF(-1, -1);
    const QPointF rel = RelativePosF(pos);
    const double b2 = 2.0 * Border();
    return QPointF((rel.x() * (in.width() + b2) - m_Target.left()) / m_Target.width(),
                   (rel.y() * (in.height() + b2) - m_Target.top()) / m_Target.height());
}

namespace {
// The upper bounds are exclusive, since 1.0 is already the first position past the last pixel.
bool onPicture(const QPointF& p) { return p.x() >= 0.0 && p.x() < 1.0 && p.y() >= 0.0 && p.y() < 1.0; }
}  // namespace

// Reads the pixmap on display, not the 16-bit buffers. On failure the colour is opaque black.
bool CRawModuleImage::PickColor(QColor& colour, const QPointF& rel) const {
    colour = QColor(0, 0, 0, 255);
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm) || pm.width() < 1 || pm.height() < 1) return false;
    // Rounding can reach the width itself: 0.9999 * 1000 rounds to 1000 and is brought back to
    // 999.
    const int x = std::clamp(Helper::Round(float(pm.width() * rel.x())), 0, pm.width() - 1);
    const int y = std::clamp(Helper::Round(float(pm.height() * rel.y())), 0, pm.height() - 1);
    // Copies a single pixel so that the whole pixmap need not be converted.
    const QImage one = pm.copy(x, y, 1, 1).toImage();
    if (one.size() != QSize(1, 1)) return false;
    colour = one.pixelColor(0, 0);
    return true;
}

void CRawModuleImage::mousePressEvent(QMouseEvent* event) {
    ComputeTargetRect();
    const QPointF mapped = MapToImage(event->pos());
    if (event->button() == Qt::LeftButton && onPicture(mapped)) {
        if (m_iMode == 0) {
            m_Anchor = RelativePosF(event->pos());
            m_iMode = 1;
        } else if (m_iMode == 2) {
            QColor colour;
            if (PickColor(colour, mapped)) {
                // The capture ends before the colour starts a calculation.
                emit SigPipette(false);
                emit SigSetColor(colour);
            }
        }
    } else if (event->button() == Qt::RightButton && m_iMode == 0) {
        // Shows the undeveloped source for comparison until the button is released.
        ShowBuffer(m_Source);
        m_iShownBuffer = 1;
    }
    emit SigUpdate(4);
    QLabel::mousePressEvent(event);
    // The view has handled the press: it must not travel on to the window,
    // whose capture would take it for a press elsewhere.
    event->accept();
}

void CRawModuleImage::mouseMoveEvent(QMouseEvent* event) {
    ComputeTargetRect();
    m_bCursorOnImage = onPicture(MapToImage(event->pos()));
    if (m_iMode == 1 && m_fZoom > 0.0f) {
        const QPointF rel = RelativePosF(event->pos());
        // The picture follows the mouse, so the centre moves the other way: 0.1 of the view to the
        // right at zoom 2 and fit scale 1 lowers it by 0.05.
        m_Centre.rx() -= (rel.x() - m_Anchor.x()) * m_FitScale.x() / m_fZoom;
        m_Centre.ry() -= (rel.y() - m_Anchor.y()) * m_FitScale.y() / m_fZoom;
        // The anchor moves along, so each event adds just the distance since the previous one.
        m_Anchor = rel;
    }
    emit SigUpdate(0);
    QLabel::mouseMoveEvent(event);
    event->accept();
}

void CRawModuleImage::mouseReleaseEvent(QMouseEvent* event) {
    // Brings the result back after a comparison. While a calculation is due or running this is
    // skipped, as OnCalcFinished() will show the new result.
    if (event->button() == Qt::RightButton && m_iShownBuffer != 2 && !m_bBusy && !m_bProgress) {
        ShowBuffer(m_Result);
        m_iShownBuffer = 2;
    }
    // A release ends panning only: the pipette stays armed until a pick, an
    // abort or its button ends it, so the capture never outlives the mode.
    m_Anchor = QPointF(0, 0);
    if (m_iMode == 1) m_iMode = 0;
    emit SigUpdate(4);
    QLabel::mouseReleaseEvent(event);
    event->accept();
}

void CRawModuleImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        ComputeTargetRect();
        const QPointF mapped = MapToImage(event->pos());
        // The tolerance allows for rounding in the zoom arithmetic. A double click switches
        // between the fitted view and one picture pixel per view pixel at the clicked point.
        if (std::fabs(m_fZoom - 1.0f) < 1.1920929e-6f) {
            if (onPicture(mapped)) ZoomToPoint(mapped, 1.0f);
        } else {
            SetZoom(1.0f);
        }
        emit SigUpdate(4);
    }
    QLabel::mouseDoubleClickEvent(event);
}

void CRawModuleImage::OnWheel(int delta) {
    // Zooming is locked during panning and while the pipette is armed.
    if (m_iMode != 0) return;
    ZoomBy(delta < 0 ? kZoomStepDown : kZoomStep);
    emit SigUpdate(4);
}

void CRawModuleImage::wheelEvent(QWheelEvent* event) {
    OnWheel(event->angleDelta().y());
    QLabel::wheelEvent(event);
}

void CRawModuleImage::OnZoomIn() {
    if (m_iMode != 0) return;
    ZoomBy(kZoomStep);
    emit SigUpdate(4);
}

void CRawModuleImage::OnZoomOut() {
    if (m_iMode != 0) return;
    ZoomBy(kZoomStepDown);
    emit SigUpdate(4);
}

void CRawModuleImage::leaveEvent(QEvent* event) {
    // No move event reports the cursor once it is outside, so the flag is cleared here.
    m_bCursorOnImage = false;
    emit SigUpdate(0);
    QLabel::leaveEvent(event);
}

void CRawModuleImage::OnPipette(bool bState) {
    CRawModule* w = CRawModule::Instance();
    if (bState) {
        if (m_iMode != 0 || !w) return;
        // The mode changes only after the capture is granted, so mode 2 means that this label
        // holds it.
        if (!w->BeginCapture(this)) {
            // Refused (a calculation runs): the button must not stay pressed.
            emit SigPipette(false);
            return;
        }
        m_iMode = 2;
        return;
    }
    // Without the test for mode 2, switching off a refused pipette would end the capture of the
    // running calculation.
    if (m_iMode == 2 && w) w->EndCapture();
    if (QWidget* under = QApplication::widgetAt(QCursor::pos())) under->update();
    if (m_iMode == 2) m_iMode = 0;
}

void CRawModuleImage::OnAbort() { emit SigPipette(false); }

// Merely noted: the zoom depends on the pixmap's size, and the new pixmap arrives with the next
// OnBufferShown().
void CRawModuleImage::OnResetZoom() { m_bResetZoomPending = true; }

void CRawModuleImage::OnBufferShown(const SRawModuleBuffer& buffer) {
    CRawModule* w = CRawModule::Instance();
    // Follows whatever is on display, so it shows the source's histogram during a right-button
    // comparison.
    if (w && w->TopControls()) w->TopControls()->m_pHistogramm->Update(buffer);
    if (m_bResetZoomPending) {
        // The preview image starts fitted, the full image at one picture pixel per view pixel
        // around its middle.
        CRawModuleOptions* o = options();
        if (!o || o->m_bPreviewMode)
            SetZoom(1.0f);
        else
            ZoomToPoint(QPointF(0.5, 0.5), 1.0f);
        m_bResetZoomPending = false;
    }
}

void CRawModuleImage::paintEvent(QPaintEvent*) {
    ComputeTargetRect();
    const QRect c = contentsRect();
    // Created at the first paint and again when the size changes; otherwise the last drawing is
    // kept.
    if (m_BackBuffer.isNull() || m_BackBuffer.size() != c.size()) {
        m_BackBuffer = QImage(c.size(), QImage::Format_RGB32);
        m_BackBuffer.fill(BackgroundColor());
    }
    if (!m_BackBuffer.isNull()) {
        QPainter p(&m_BackBuffer);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Lets the drawing below use widget coordinates, although the buffer starts at the corner
        // of the contents.
        p.translate(-c.topLeft());
        DrawBorder(&p);
        m_bGridDrawn = false;
        // While the label is busy the inner area is not redrawn, so the previous picture stays
        // visible in the back buffer.
        if (!m_bBusy && HasRects()) {
            const QRectF in = InnerRectF();
            p.fillRect(in, BackgroundColor());
            const QPixmap pm = pixmap();
            if (Helper::IsValidPixmap(&pm)) {
                CRawModuleOptions* o = options();
                p.setRenderHint(QPainter::SmoothPixmapTransform, o && o->m_bSmoothTransform);
                // A zoomed target is larger than the view and would otherwise paint over the
                // border.
                p.setClipRect(in, Qt::ReplaceClip);
                p.drawPixmap(m_Target, pm, QRectF(pm.rect()));
            }
            DrawGrid(p);
        }
    }
    QPainter w(this);
    if (!m_BackBuffer.isNull()) w.drawImage(c.topLeft(), m_BackBuffer);
    // Drawn on the widget and not into the back buffer, where each spinner position would remain.
    DrawOverlay(w);
}

void CRawModuleImage::DrawGrid(QPainter& p) {
    const QRect c = contentsRect();
    CRawModule* w = CRawModule::Instance();
    CRawModuleControls* controls = w ? w->Controls() : nullptr;
    if (!c.isValid() || !controls || !controls->IsGridVisible()) return;
    p.save();
    // Maps the setting 0..1 to 0.15..1, which is squared below to give small spacings more of the
    // slider: 0.5 becomes 0.575, squared about 0.33.
    const float t = std::clamp(controls->m_fGridSize * 0.85f + 0.15f, 0.15f, 1.0f);
    const int m = std::min(c.width(), c.height());
    // For a side of 600 the ends are 10 and 120 pixels. The lower bound of 1 matters: with a
    // spacing of 0 the loops below would never end.
    const int s = std::max(1, Helper::Interpolate(std::max(3, m / 60), std::max(3, m / 5), t * t));
    // The painter arrives in Source mode, in which the lines would replace the picture instead of
    // blending with it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(controls->m_fGridOpacity);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    const int cx = (c.left() + c.right()) / 2, cy = (c.top() + c.bottom()) / 2;
    // The lines start half a spacing from the middle, so the centre of the view lies inside a cell
    // and not on a line.
    for (int x = cx - s / 2; x >= c.left(); x -= s) Helper::DrawShadowedLine(&p, QLine(x, c.top(), x, c.bottom()), 1);
    for (int x = cx + s / 2; x <= c.right(); x += s) Helper::DrawShadowedLine(&p, QLine(x, c.top(), x, c.bottom()), 1);
    for (int y = cy - s / 2; y >= c.top(); y -= s) Helper::DrawShadowedLine(&p, QLine(c.left(), y, c.right(), y), 1);
    for (int y = cy + s / 2; y <= c.bottom(); y += s) Helper::DrawShadowedLine(&p, QLine(c.left(), y, c.right(), y), 1);
    p.restore();
    m_bGridDrawn = true;
}

// ---------------------------------------------------------------- thumbnails

CRawModuleExposureLabel::CRawModuleExposureLabel(QWidget* parent, CRawModuleExposure* exposure)
    : CRawModuleLabel(parent, true), m_pExposure(exposure) {}

CRawModuleExposureLabel::~CRawModuleExposureLabel() { setPixmap(QPixmap()); }

Helper::CGrowingBuffer<unsigned short>& CRawModuleExposureLabel::GetCalcBuffer() { return ThumbnailCalcBuffer(); }

void CRawModuleExposureLabel::Reset() {
    setPixmap(QPixmap());
    ResetLabelState();
}

// A thumbnail scrolled out of sight stays busy without starting; scrolling emits an update that
// gives it another chance.
void CRawModuleExposureLabel::RequestPreview(bool bRecalculate, const SRawModuleData& values) {
    MarkRequest(bRecalculate);
    if (m_bBusy && !visibleRegion().isEmpty() && m_pExposure) StartPreview(m_pExposure->m_iIndex, values);
}

void CRawModuleExposureLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect c = contentsRect();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(c, BackgroundColor());
    const QPixmap pm = pixmap();
    if (Helper::IsValidPixmap(&pm)) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QSize size = Helper::FitToAspect(c.size(), pm.size());
        const int x = std::max(0, Helper::Round(float(c.width() - size.width()) * 0.5f));
        const int y = std::max(0, Helper::Round(float(c.height() - size.height()) * 0.5f));
        p.drawPixmap(QRect(c.left() + x, c.top() + y, size.width(), size.height()), pm);
    }
    if (m_pExposure && m_pExposure->m_bSelected) DrawSelectionFrame(p);
    // Back to blending, which the antialiased spinner needs.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawOverlay(p);
}

void CRawModuleExposureLabel::DrawSelectionFrame(QPainter& p) {
    const QRect c = contentsRect();
    if (!c.isValid()) return;
    bool ok = false;
    // The host replaces the tag with a hexadecimal colour. If the text does not parse as one, no
    // frame is drawn.
    const uint rgb = GUI::FrameHost().ReplaceStyleTags(QStringLiteral("STYLE_SELECTCOLOR")).toUInt(&ok, 16);
    if (!ok) return;
    p.save();
    const QColor select = QColor::fromRgb(QRgb(rgb));
    // Four nested one-pixel rectangles: the outermost and innermost dark, the two between them in
    // the selection colour.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(i == 0 || i == 3 ? QColor(0x2e, 0x2e, 0x2e) : select, 1, Qt::SolidLine));
        const int x1 = c.left() + i, y1 = c.top() + i, x2 = c.right() - i, y2 = c.bottom() - i;
        p.drawLine(x1, y1, x2, y1);
        p.drawLine(x2, y1, x2, y2);
        p.drawLine(x2, y2, x1, y2);
        p.drawLine(x1, y2, x1, y1);
    }
    p.restore();
}

CRawModuleExposure::CRawModuleExposure(QWidget* parent) : QGroupBox(parent), m_pParent(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    m_pLabel = new CRawModuleExposureLabel(this, this);
    m_pLabel->setFixedSize(160, 120);
    layout->addWidget(m_pLabel, 0, Qt::AlignHCenter);
    // Connected only if the window already exists when the thumbnail is created.
    if (CRawModule* w = CRawModule::Instance())
        connect(m_pLabel, &CRawModuleLabel::SigUpdate, w, &CRawModule::OnUpdate);
    m_pMasterLabel = new QLabel(tr("Masterbild"), this);
    layout->addWidget(m_pMasterLabel, 0, Qt::AlignLeft);
    Reset();
}

CRawModuleExposure::~CRawModuleExposure() { m_pLabel->setPixmap(QPixmap()); }

void CRawModuleExposure::Reset() {
    m_pLabel->setPixmap(QPixmap());
    m_bSelected = m_bMaster = false;
    m_iIndex = -1;
    m_pLabel->Reset();
    m_pMasterLabel->hide();
    setTitle(QLatin1String(kRawEmptyMarker));
}

// The name is shortened to the current width, so this runs again on every resize and show; the
// tooltip keeps the full name.
void CRawModuleExposure::UpdateTitle() {
    CExposureSeries* s = kfraw::RawModuleHost().CurrentSeries();
    if (!s || m_iIndex < 0 || m_iIndex >= s->GetExposureCount()) return;
    CExposure* e = s->GetExposure(m_iIndex);
    if (!e) return;
    const QString name = e->GetFileName();
    setTitle(Helper::ElideToWidth(name, QStringLiteral("..."), font(), width()));
    setToolTip(wrapTip(name));
}

void CRawModuleExposure::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit SigClicked();
    QGroupBox::mousePressEvent(event);
}

void CRawModuleExposure::resizeEvent(QResizeEvent* event) {
    UpdateTitle();
    QGroupBox::resizeEvent(event);
}

void CRawModuleExposure::showEvent(QShowEvent* event) {
    // Fill() sets m_bMaster after construction, so the label can take it over no earlier than
    // here.
    m_pMasterLabel->setVisible(m_bMaster);
    UpdateTitle();
    QGroupBox::showEvent(event);
}

CRawModuleExposureSeries::CRawModuleExposureSeries(QWidget* parent) : QScrollArea(parent) {
    setFixedWidth(210);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CRawModuleExposureSeries::OnSliderValueChanged);
    auto* content = new QWidget();
    m_pContentLayout = new QVBoxLayout(content);
    // The scroll area does not resize its content, so the layout has to keep the content at its
    // own size hint as thumbnails come and go.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(content);
    // Turns a thumbnail's click into its position in m_Exposures.
    m_pMapper = new QSignalMapper(this);
    connect(m_pMapper, &QSignalMapper::mappedInt, this, &CRawModuleExposureSeries::OnExposureClicked);
}

CRawModuleExposureSeries::~CRawModuleExposureSeries() { Clear(); }

// Can block: deleting a thumbnail whose calculation is running waits for the thread in the label's
// destructor.
void CRawModuleExposureSeries::Clear() {
    while (!m_Exposures.isEmpty()) {
        CRawModuleExposure* e = m_Exposures.takeFirst();
        m_pMapper->removeMappings(e);
        m_pContentLayout->removeWidget(e);
        delete e;
    }
}

void CRawModuleExposureSeries::Fill() {
    Clear();
    if (CExposureSeries* s = kfraw::RawModuleHost().CurrentSeries()) {
        for (int i = 0; i < s->GetExposureCount(); ++i) {
            CExposure* e = s->GetExposure(i);
            // Skipped exposures make list positions and series indices differ: if exposure 1 of
            // 0..2 is synthetic, positions 0 and 1 hold the indices 0 and 2. The mapper works with
            // positions, StartPreview() with m_iIndex.
            if (!e || e->m_bSynthetic) continue;
            auto* t = new CRawModuleExposure(widget());
            t->m_iIndex = i;
            t->m_bMaster = e->m_bMaster || e == s->m_pMaster;
            m_pContentLayout->addWidget(t);
            m_Exposures.append(t);
        }
    }
    for (int p = 0; p < m_Exposures.size(); ++p) {
        CRawModuleExposure* t = m_Exposures.at(p);
        m_pMapper->setMapping(t, p);
        connect(t, &CRawModuleExposure::SigClicked, m_pMapper, qOverload<>(&QSignalMapper::map));
        if (t->m_bMaster) {
            // Keeps the selection single: with several masters the last one wins.
            for (CRawModuleExposure* o : m_Exposures) o->m_bSelected = false;
            t->m_bSelected = true;
        }
    }
    // A single exposure needs no choice, and a hidden column requests no previews.
    setVisible(m_Exposures.size() > 1);
}

// Returns the position in m_Exposures, not the index in the series, or -1 if nothing is selected.
int CRawModuleExposureSeries::GetSelectedIndex() const {
    for (int p = 0; p < m_Exposures.size(); ++p)
        if (m_Exposures.at(p)->m_bSelected) return p;
    return -1;
}

void CRawModuleExposureSeries::RequestPreviews(bool bRecalculate, const SRawModuleData& values) {
    if (!isVisible()) return;
    // With no calculation under way, the first busy thumbnail in view that can start takes the
    // thread; the others stay busy until a later request.
    for (CRawModuleExposure* t : m_Exposures) t->Label()->RequestPreview(bRecalculate, values);
}

void CRawModuleExposureSeries::OnExposureClicked(int position) {
    if (position >= 0 && position < m_Exposures.size()) {
        for (CRawModuleExposure* t : m_Exposures) t->m_bSelected = false;
        m_Exposures.at(position)->m_bSelected = true;
    }
    emit SigUpdate(5);
}

// Asks for an update only while some thumbnail still waits, so that those scrolled into view can
// start.
void CRawModuleExposureSeries::OnSliderValueChanged(int) {
    int busy = 0;
    for (CRawModuleExposure* t : m_Exposures) busy += t->Label()->m_bBusy ? 1 : 0;
    if (busy > 0) emit SigUpdate(4);
}

void CRawModuleExposureSeries::showEvent(QShowEvent* event) {
    const int selected = GetSelectedIndex();
    if (selected >= 0) {
        // Going to the end first makes ensureWidgetVisible() scroll upwards, so a selected
        // thumbnail above the visible part ends up near the top, with 50 pixels of margin.
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        ensureWidgetVisible(m_Exposures.at(selected), 50, 50);
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
    QScrollArea::showEvent(event);
}

// ---------------------------------------------------------------- options

namespace {
// A bottom margin of 9 becomes 7; one of 1 becomes 0, not negative.
QMargins lowerBottom(QMargins m) {
    m.setBottom(std::max(0, m.bottom() - 2));
    return m;
}
}  // namespace

CRawModuleOptions::CRawModuleOptions(QWidget* parent) : GUI::CSectionFrame(parent) {
    setFixedWidth(340);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(lowerBottom(layout->contentsMargins()));
    layout->addSpacing(2);
    m_pPreviewModeButton = new QPushButton(this);
    m_pPreviewModeButton->setFixedSize(26, 26);
    m_pPreviewModeButton->setCheckable(true);
    m_pPreviewModeButton->setToolTip(wrapTip(tr("tooltip Raw Adjust Window Preview Mode")));
    layout->addWidget(m_pPreviewModeButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &CRawModuleOptions::OnPreviewModeEnable);
    m_pSmoothButton = new QPushButton(this);
    m_pSmoothButton->setIcon(GUI::ThemeIcon(QStringLiteral("RAWDisplayQuality")));
    m_pSmoothButton->setFixedSize(26, 26);
    m_pSmoothButton->setCheckable(true);
    m_pSmoothButton->setToolTip(wrapTip(tr("tooltip Raw Adjust Window Smooth Transform")));
    layout->addWidget(m_pSmoothButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_pSmoothButton, &QPushButton::toggled, this, &CRawModuleOptions::OnSmoothTransformEnable);
    layout->addSpacing(6);
    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), tr("-"), tr("+"));
    m_pZoomSlider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    m_pZoomSlider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    // Normalised zoom 0 is the fitted view.
    m_pZoomSlider->SetDefaultValueF(0.0f);
    m_pZoomSlider->SetValueF(0.5f, true);
    m_pZoomSlider->SetTracking(true);
    m_pZoomSlider->setToolTip(wrapTip(tr("tooltip Raw Adjust Window Zoom")));
    layout->addWidget(m_pZoomSlider);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleOptions::OnZoom);
    layout->addSpacing(2);
}

// Brings the buttons and the slider in line with the stored state and the image's zoom, without
// triggering their handlers.
void CRawModuleOptions::Update() {
    auto sync = [](QPushButton* b, bool on) {
        if (b->isChecked() == on) return;
        // With signals on, setChecked() would run the toggled handler and request another update
        // from within this one. The earlier blocking state is restored afterwards.
        const bool blocked = b->blockSignals(true);
        b->setChecked(on);
        b->blockSignals(blocked);
    };
    sync(m_pPreviewModeButton, m_bPreviewMode);
    sync(m_pSmoothButton, m_bSmoothTransform);
    const QString icon = m_bPreviewMode ? QStringLiteral("RAWPreviewMode") : QStringLiteral("RAWPreviewMode_off");
    // The icon is loaded again only when the mode has changed, as this runs on every update.
    if (icon != m_sPreviewIcon) {
        m_sPreviewIcon = icon;
        m_pPreviewModeButton->setIcon(GUI::ThemeIcon(icon));
    }
    CRawModule* w = CRawModule::Instance();
    CRawModuleImage* image = w ? w->Image() : nullptr;
    if (!image) return;
    m_pZoomSlider->SetValueF(image->GetZoomNormalized(), true);
    m_pZoomSlider->SetEnabled(image->CanZoom());
}

void CRawModuleOptions::OnPreviewModeEnable(bool b) {
    m_bPreviewMode = b;
    // Goes first, so the reset is already pending when the picture of the other size is shown.
    emit SigResetZoom();
    emit SigUpdate(5);
}

void CRawModuleOptions::OnSmoothTransformEnable(bool b) {
    m_bSmoothTransform = b;
    emit SigUpdate(4);
}

void CRawModuleOptions::OnZoom() {
    CRawModule* w = CRawModule::Instance();
    // Only the drawing scale changes; the image is not calculated again for it.
    if (w && w->Image()) w->Image()->SetZoomNormalized(m_pZoomSlider->GetValueF());
    emit SigUpdate(4);
}

// ---------------------------------------------------------------- histogram

CRawModuleHistogramm::CRawModuleHistogramm(QWidget* parent) : QLabel(parent) { setFixedSize(m_Size); }

// Wraps m_Pixels without copying, so the buffer must be filled for the full m_Size before the
// call.
void CRawModuleHistogramm::ShowPixels() {
    const QImage image(reinterpret_cast<const uchar*>(m_Pixels.m_pData), m_Size.width(), m_Size.height(),
                       qsizetype(m_Size.width()) * 4, QImage::Format_ARGB32);
    GUI::SThreadSafePixmap pixmap(&image);
    setPixmap(pixmap.m_Pixmap);
    ++m_iRedraws;
}

void CRawModuleHistogramm::Clear() {
    m_Pixels.Create(RawPreviewElementCount(m_Size.width(), m_Size.height(), 1));
    // No source: the call paints the empty box and reports the missing image.
    MP_UI_calcHistogram(nullptr, m_Pixels.m_pData, m_Size.width(), 0, 0, m_Size.width(), m_Size.height(), 0, 0, 0,
                        0, 0, 0);
    ShowPixels();
}

void CRawModuleHistogramm::Update(const SRawModuleBuffer& buffer) {
    if (m_Size.width() <= 0 || m_Size.height() <= 0 || !buffer.IsUsable()) return;
    m_Pixels.Create(RawPreviewElementCount(m_Size.width(), m_Size.height(), 1));
    // A result other than 0 means failure; the previous histogram then stays on display.
    if (MP_UI_calcHistogram(buffer.m_pData, m_Pixels.m_pData, m_Size.width(), buffer.m_Size.width(),
                            buffer.m_Size.height(), m_Size.width(), m_Size.height(), 1, 1, 1, 1, 0, 0) != 0)
        return;
    ShowPixels();
}

CRawModuleTopControls::CRawModuleTopControls(QWidget* parent) : GUI::CSectionFrame(parent) {
    setFixedWidth(340);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(lowerBottom(layout->contentsMargins()));
    // The image label reaches the histogram through this member whenever it shows a buffer.
    m_pHistogramm = new CRawModuleHistogramm(this);
    layout->addWidget(m_pHistogramm, 0, Qt::AlignHCenter);
}
