/*
 * Builds the image view, its tool bar and its status row, and keeps the zoom, scroll position and
 * frame in step with the pixmap on show. The zoom slider holds the one zoom factor: the wheel, the
 * fit and actual size buttons and the step slots write to it, then resizeLabel turns it and the
 * stored pixmap size into the label's size. SetPixmap feeds that path with a new picture and Clear
 * resets it. Mouse moves over the label travel separately, through relativePosition, into the
 * status row and the radar. Mirroring, rotating, cropping and the swap pictures are left to the
 * preview host.
 */
#include "preview/image_preview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/mp_settings.h"
#include "gui/cursors.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "preview/preview_host.h"
#include "preview/preview_label.h"

namespace {
const char* const kTransparent = "QWidget { background: transparent; }";

// A colour value of the status row (0 to 255): as wide as its widest value
// in the font the style gives it, so that every font size and every
// language's style shows all three digits; never narrower than the swatch.
// The layout asks again whenever the font changes.
class CColourValueLabel : public QLabel {
public:
    explicit CColourValueLabel(QWidget* parent) : QLabel(parent) {
        // Fixed in both directions, so the row neither stretches nor squeezes the label and
        // sizeHint alone decides its size.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // The measurement is cached per font. The flag is needed besides the font comparison
        // because the label's first font may equal a default QFont, which would leave the width at
        // 0.
        if (m_measuredFont != font() || !m_measured) {
            const QFontMetrics fm(font());
            int widest = 0;
            // Every value is measured because digits can differ in width, so 255 need not be the
            // widest. The label then keeps its width while the value under the mouse changes from
            // 7 to 200.
            for (int value = 0; value <= 255; ++value)
                widest = std::max(widest, fm.horizontalAdvance(QString::number(value)));
            m_widestText = widest;
            m_lineHeight = fm.height();
            m_measuredFont = font();
            m_measured = true;
        }
        // Margins are read on each call, outside the cache, since they can change while the font
        // stays the same.
        const QMargins m = contentsMargins();
        const int width = m_widestText + m.left() + m.right() + 2 * margin();
        const int height = m_lineHeight + m.top() + m.bottom() + 2 * margin();
        return QSize(std::max(kSwatchSide, width), std::max(kSwatchSide, height));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    static constexpr int kSwatchSide = 20;
    // Mutable because sizeHint is const and fills this cache on demand.
    mutable QFont m_measuredFont;
    mutable bool m_measured = false;
    mutable int m_widestText = 0;
    mutable int m_lineHeight = 0;
};
}  // namespace

QString HDRImagePreview::TooltipText(const QString& text) {
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

HDRImagePreview::HDRImagePreview(QWidget* parent, QToolBar* toolBar, bool flag) : QWidget(parent) {
    (void)flag;
    // The newest preview takes over the global pointer; the destructor gives it up only if it
    // still points to this object.
    g_pImagePreview = this;
    setObjectName(QStringLiteral("image_preview"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    // Top row: the preview's own tool bar when the caller gives none.
    if (!toolBar) {
        // Only a tool bar made here goes into the layout; one passed in stays where the caller has
        // placed it.
        toolBar = new QToolBar(this);
        toolBar->setObjectName(QStringLiteral("preview_toolbar"));
        layout->addWidget(toolBar);
    }
    // Must be set before buildToolBar runs, as toolButton uses it as the parent of each button.
    m_pToolBar = toolBar;
    buildToolBar(toolBar);

    auto* areaRow = new QHBoxLayout();
    areaRow->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea = new _QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("preview_scroll_area"));
    m_pScrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pScrollArea->setCursor(g_CursorOpenHand);
    // The bars are hidden but still carry range and value, which cursorDrag, resizeLabel and
    // SetPixmap use to move the view.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areaRow->addWidget(m_pScrollArea);
    layout->addLayout(areaRow, 1);
    connect(m_pScrollArea, &_QScrollArea::cursorDrag, this, &HDRImagePreview::cursorDrag);
    connect(m_pScrollArea, &_QScrollArea::sizeUpdated, this, &HDRImagePreview::fitToScreenResize);
    // The note is created further down, hence the null check. isHidden is used rather than
    // isVisible because it stays false for a shown note whose window is not on screen yet, so that
    // note is placed as well.
    connect(m_pScrollArea, &_QScrollArea::sizeUpdated, this, [this] {
        if (m_pOutdatedNote && !m_pOutdatedNote->isHidden()) placeOutdatedNote();
    });
    connect(m_pScrollArea, &_QScrollArea::doubleClick, this, &HDRImagePreview::doubleClick);
    connect(m_pScrollArea, &_QScrollArea::SigSwapImage, this, &HDRImagePreview::OnSwapImage);

    // Over the picture's top left corner, above the scrolled picture.
    m_pOutdatedNote = new QLabel(tr("Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand."), m_pScrollArea);
    m_pOutdatedNote->setObjectName(QStringLiteral("outdated_note"));
    m_pOutdatedNote->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgba(120, 30, 30, 220); color: white; padding: 4px 8px; }"));
    // Lets clicks, drags and the wheel through to the view beneath the note.
    m_pOutdatedNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pOutdatedNote->hide();

    m_pLabel = new _QPreviewLabel(m_pScrollArea);
    m_pLabel->setObjectName(QStringLiteral("preview_label"));
    // The pixmap is stretched to the label, so zooming means resizing the label; the pixmap itself
    // is not rescaled.
    m_pLabel->setScaledContents(true);
    m_pScrollArea->setWidget(m_pLabel);
    g_pPreviewLabel = m_pLabel;
    connect(m_pLabel, &_QPreviewLabel::wheelZoom, this, &HDRImagePreview::wheelZoom);
    connect(m_pLabel, &_QPreviewLabel::moveSignal, this, &HDRImagePreview::updateStatusBar);
    connect(m_pLabel, &_QPreviewLabel::leaveSignal, this, &HDRImagePreview::clearStatusBar);

    // Status row: the image on the left, the pixel under the mouse on the right.
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("preview_status"));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    auto* left = new QHBoxLayout();
    auto* right = new QHBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    right->setContentsMargins(0, 0, 0, 0);
    left->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusRow->addLayout(left);
    statusRow->addLayout(right);
    auto* gap = new QLabel(status);
    gap->setFixedWidth(4);
    left->addWidget(gap);
    // The loop relies on the order of EStatusLabel: entries up to eCameraInfo go to the left, the
    // rest to the right, and the minimum widths follow the same order. Reordering the enum changes
    // the row.
    for (int i = 0; i < eStatusCount; ++i) {
        const bool colourValue = i == eRed || i == eGreen || i == eBlue;
        m_pStatus[i] = colourValue ? new CColourValueLabel(status) : new QLabel(status);
        // File paths and camera names are shown literally, even if they contain something that
        // looks like markup.
        m_pStatus[i]->setTextFormat(Qt::PlainText);
        const bool leftSide = i <= eCameraInfo;
        m_pStatus[i]->setAlignment((leftSide ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (i <= ePositionCaption) m_pStatus[i]->setMinimumWidth(20);
        else if (i == eCoordinates) m_pStatus[i]->setMinimumWidth(70);
        else if (i == eSwatch) m_pStatus[i]->setFixedSize(20, 20);
        (leftSide ? left : right)->addWidget(m_pStatus[i]);
    }
    m_pStatus[eFileInfo]->setObjectName(QStringLiteral("preview_file_info"));
    layout->addWidget(status);
    layout->setContentsMargins(0, 0, 0, 0);
    // Gives the scroll area its first style sheet, so it has to come after the area is created.
    updateFrameColor(false);
}

HDRImagePreview::~HDRImagePreview() {
    // A preview created later may already have replaced the pointer, and its entry must survive
    // the end of this one.
    if (g_pImagePreview == this) g_pImagePreview = nullptr;
}

QPushButton* HDRImagePreview::toolButton(const char* icon, const QString& tooltip) {
    auto* b = new QPushButton(m_pToolBar);
    b->setFixedSize(40, 40);
    b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(TooltipText(tooltip));
    return b;
}

// Runs before the scroll area and the label exist, so start values are set before the signals are
// connected and no slot that needs those widgets may run from here.
void HDRImagePreview::buildToolBar(QToolBar* bar) {
    // This expanding spacer and the one at the end share the free width, which keeps the buttons
    // in the middle of the bar.
    auto* spacer1 = new QWidget(bar);
    spacer1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacer1->setStyleSheet(QLatin1String(kTransparent));
    bar->addWidget(spacer1);

    m_pPreviewModeButton = toolButton("PreviewMode", tr("Vorschaumodus an/aus"));
    m_pPreviewModeButton->setObjectName(QStringLiteral("preview_mode_button"));
    m_pPreviewModeButton->setCheckable(true);
    // Set before the connections below, so that taking over the model's state is not reported to
    // the host as a user's change.
    m_pPreviewModeButton->setChecked(kfmodel::PreviewMode());
    m_pPreviewModeAction = bar->addWidget(m_pPreviewModeButton);
    // toggled also fires when code changes the state, so ResetToolButtons reaches the host too if
    // it flips the button. The host is told first, then the icon is changed.
    connect(m_pPreviewModeButton, &QPushButton::toggled, this,
            [](bool on) { Preview::PreviewHost().PreviewModeToggled(on); });
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &HDRImagePreview::previewModeToggled);
    bar->addSeparator();

    m_pDisplayQualityButton = toolButton("DisplayQuality", tr("Tooltip DisplayQuality"));
    m_pDisplayQualityButton->setCheckable(true);
    m_pDisplayQualityButton->setChecked(true);
    // Setting the check mark does not emit clicked, so the global setting is brought in line with
    // the button by hand.
    MP_UI_SetDisplayQuality(1);
    m_pDisplayQualityAction = bar->addWidget(m_pDisplayQualityButton);
    connect(m_pDisplayQualityButton, &QPushButton::clicked, this, &HDRImagePreview::updateDisplayQuality);
    bar->addSeparator();

    m_pLimitsButton = toolButton("BorderPixel", tr("Grenzpixel anzeigen"));
    m_pLimitsButton->setCheckable(true);
    m_pLimitsButton->setChecked(false);
    m_pLimitsAction = bar->addWidget(m_pLimitsButton);
    m_pLimitsButton->hide();
    // A widget in a tool bar is shown or hidden through the action that addWidget returned; hiding
    // the button alone is not enough.
    m_pLimitsAction->setVisible(false);
    connect(m_pLimitsButton, &QPushButton::clicked, this, &HDRImagePreview::updateShowLimits);
    bar->addSeparator();

    m_pActualSizeButton = toolButton("Zoom1to1", tr("Originalgröße"));
    bar->addWidget(m_pActualSizeButton);
    connect(m_pActualSizeButton, &QPushButton::clicked, this, &HDRImagePreview::actualSizeClicked);

    m_pZoomSlider = new HDRSlider(bar, tr("Zoomfaktor"), tr("kleiner"), tr("größer"), tr("%"), 5, 1000, 5, 1, true,
                                  QString(), false);
    m_pZoomSlider->setObjectName(QStringLiteral("preview_zoom_slider"));
    m_pZoomSlider->setFixedWidth(220);
    m_pZoomSlider->setDefaultValue(100);
    m_pZoomSlider->setQuantizedValue(100);
    // A second click on the handle must not jump back to 100 %.
    m_pZoomSlider->setDoubleClickReset(false);
    bar->addWidget(m_pZoomSlider);
    // Connected after the start value is set, because sliderValueUpdated needs the fit button and
    // the label, which do not exist yet.
    connect(m_pZoomSlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::sliderValueUpdated);

    m_pFitButton = toolButton("ZoomFit2Screen", tr("passende Größe"));
    m_pFitButton->setCheckable(true);
    m_pFitButton->setChecked(false);
    bar->addWidget(m_pFitButton);
    connect(m_pFitButton, &QPushButton::clicked, this, &HDRImagePreview::fitToScreenClicked);
    bar->addSeparator();

    m_pAdditionalButton = toolButton("Geometrie", tr("Zusatzfunktionen ein-/ausblenden"));
    m_pAdditionalButton->setCheckable(true);
    // Starts checked so that the setChecked(false) at the end is a real change and emits toggled,
    // which hides the extra actions and shows the placeholder.
    m_pAdditionalButton->setChecked(true);
    bar->addWidget(m_pAdditionalButton);
    connect(m_pAdditionalButton, &QPushButton::toggled, this, &HDRImagePreview::additionalButtonToggled);

    m_pAdditionalSpacer = new QWidget(bar);
    // Equals the width of the five 40 pixel buttons it stands in for, so the bar shifts little
    // when the extras appear.
    m_pAdditionalSpacer->setFixedWidth(200);
    m_pAdditionalSpacer->setStyleSheet(QLatin1String(kTransparent));
    m_pAdditionalSpacerAction = bar->addWidget(m_pAdditionalSpacer);

    m_pCropButton = toolButton("ImageCrop", tr("Belichtungsreihe zuschneiden"));
    m_AdditionalActions << bar->addWidget(m_pCropButton);
    connect(m_pCropButton, &QPushButton::clicked, this, [] { Preview::PreviewHost().ImageCrop(); });
    m_AdditionalActions << bar->addSeparator();
    m_pMirrorButton = toolButton("Mirror", tr("horizontal spiegeln COLOR SILVER"));
    m_AdditionalActions << bar->addWidget(m_pMirrorButton);
    connect(m_pMirrorButton, &QPushButton::clicked, this, &HDRImagePreview::updateMirror);
    m_pFlipButton = toolButton("Flip", tr("vertikal spiegeln COLOR SILVER"));
    m_AdditionalActions << bar->addWidget(m_pFlipButton);
    connect(m_pFlipButton, &QPushButton::clicked, this, &HDRImagePreview::updateFlip);
    m_pRotateLeftButton = toolButton("RotateLeft", tr("90 Grad nach links drehen COLOR SILVER"));
    m_AdditionalActions << bar->addWidget(m_pRotateLeftButton);
    connect(m_pRotateLeftButton, &QPushButton::clicked, this, &HDRImagePreview::updateRotateLeft);
    m_pRotateRightButton = toolButton("RotateRight", tr("90 Grad nach rechts drehen COLOR SILVER"));
    m_AdditionalActions << bar->addWidget(m_pRotateRightButton);
    connect(m_pRotateRightButton, &QPushButton::clicked, this, &HDRImagePreview::updateRotateRight);
    // Each extra action, the separator included, follows the button directly, while
    // additionalButtonToggled gives the placeholder the opposite state.
    for (QAction* a : m_AdditionalActions) connect(m_pAdditionalButton, &QPushButton::toggled, a, &QAction::setVisible);

    auto* spacer2 = new QWidget(bar);
    spacer2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacer2->setStyleSheet(QLatin1String(kTransparent));
    bar->addWidget(spacer2);

    // At start the extras are hidden and the placeholder holds their place.
    m_pAdditionalButton->setChecked(false);
    // The button was created with the icon for the switched-on state and checked before its
    // connections, so the icon is matched to the state here.
    previewModeToggled(m_pPreviewModeButton->isChecked());
}

int HDRImagePreview::Zoom() const { return m_pZoomSlider->value(); }

// Common path for the wheel and the step slots. A factor chosen this way ends the fit mode,
// otherwise the next resize of the view would overwrite it.
void HDRImagePreview::setZoom(int z) {
    m_pZoomSlider->setQuantizedValue(z);
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

// Steps down to the next multiple of 25: 110 gives 100, and 100, already a multiple, gives 75.
// From 25 downwards the factor asked for is 0.
void HDRImagePreview::zoomOutClicked() {
    const int z = Zoom();
    int n = 25 * (z / 25);
    if (n == z) n -= 25;
    setZoom(n);
}

// Steps up to the next multiple of 25; both 100 and 110 give 125.
void HDRImagePreview::zoomInClicked() { setZoom(25 * (Zoom() / 25 + 1)); }

void HDRImagePreview::actualSizeClicked() {
    m_pZoomSlider->resetToDefault();
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::fitToScreenClicked() {
    const int aw = m_pScrollArea->width(), ah = m_pScrollArea->height();
    const int pw = m_iPixmapWidth, ph = m_iPixmapHeight;
    // Without a picture or a visible area there is nothing to fit (and the
    // ratio would be a division by zero).
    if (pw <= 0 || ph <= 0 || aw <= 0 || ah <= 0) return;
    // Takes the smaller of the two side ratios so that the whole picture fits. A view of 1000x500
    // and a picture of 2000x2000 give 2.0 >= 1.0, so the height decides: 500 / 2000 = 0.25.
    const float ratio = float(aw) / float(ah) >= float(pw) / float(ph) ? float(ah) / float(ph) : float(aw) / float(pw);
    // 99 instead of 100 leaves about one percent of room, and the cast rounds down: 0.25 becomes
    // 24.
    m_pZoomSlider->setQuantizedValue(int(ratio * 99.0f));
    resizeLabel(false);
}

// Keeps the picture fitted while the view changes size, but only as long as the fit button is
// checked.
void HDRImagePreview::fitToScreenResize() {
    if (m_pFitButton->isChecked()) fitToScreenClicked();
}

// The outputs are written only on success, so callers set them to 0 first. The half pixel
// addresses the pixel's centre: x = 0 in a width of 200 gives 0.0025. The result is not clamped
// for positions outside the picture.
bool HDRImagePreview::relativePosition(const QPoint& pos, float* fx, float* fy) const {
    const CExposureSeries* s = CExposureSeries::GetCurrent();
    if (!s) return false;
    // The pixmap has the preview's size in preview mode and the full size otherwise, so the
    // divisor has to match the mode.
    const bool preview = kfmodel::PreviewMode();
    const int w = preview ? s->m_iPreviewWidth : s->m_iWidth;
    const int h = preview ? s->m_iPreviewHeight : s->m_iHeight;
    if (w <= 0 || h <= 0) return false;
    *fx = (float(pos.x()) + 0.5f) / float(w);
    *fy = (float(pos.y()) + 0.5f) / float(h);
    return true;
}

// Only the sign of delta counts, not its size. Zooming in from 100 gives 110, and out again 99, so
// the steps are not exact inverses. A delta of 0 keeps the factor but still ends the fit mode
// through setZoom.
void HDRImagePreview::wheelZoom(qint32 delta, QPoint pos) {
    const float d = float(delta) / 120.0f;
    const int z = Zoom();
    int n = z;
    // The factors are taken in double precision: 110 steps out to 99.
    if (d < 0.0f) {
        n = int(double(z) * 0.9090909);
        if (n == z) --n;
    } else if (d > 0.0f) {
        n = int(double(z) * 1.101);
        // At small factors the product truncates back to the same number, as 5 * 1.101 = 5.505
        // does; adding one keeps the wheel from getting stuck.
        if (n == z) ++n;
    }
    setZoom(n);
    float fx = 0.0f, fy = 0.0f;
    if (Preview::PreviewHost().HasPostProcessingDock() && relativePosition(pos, &fx, &fy))
        Preview::PreviewHost().UpdateRadar(fx, fy);
}

void HDRImagePreview::cursorDrag(qint32 dx, qint32 dy, quint32 hs, quint32 vs) {
    // The offset is added to the position passed in, not to the current one, so repeated calls
    // with the same base do not add up. The scroll bar limits the value to its range.
    m_pScrollArea->horizontalScrollBar()->setValue(int(hs) + dx);
    m_pScrollArea->verticalScrollBar()->setValue(int(vs) + dy);
}

// Uses click() so that the fit button's check mark and the connected slots change together, as
// with a real click; this is what makes the next double click go the other way.
void HDRImagePreview::doubleClick() {
    if (m_pFitButton->isChecked()) m_pActualSizeButton->click();
    else m_pFitButton->click();
}

// The argument is ignored in favour of the button's own state, which lets buildToolBar call this
// directly.
void HDRImagePreview::previewModeToggled(bool) {
    m_pPreviewModeButton->setIcon(
        GUI::ThemeIcon(m_pPreviewModeButton->isChecked() ? QStringLiteral("PreviewMode") : QStringLiteral("PreviewMode_off")));
}

// Moving the slider by hand ends the fit mode and keeps the visible part in place.
void HDRImagePreview::sliderValueUpdated() {
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::resizeLabel(bool keep) {
    QScrollBar* h = m_pScrollArea->horizontalScrollBar();
    QScrollBar* v = m_pScrollArea->verticalScrollBar();
    // One half means the centre. It also applies with keep set when a direction had no scroll
    // range, so a picture that outgrows the view opens at its middle.
    float rh = 0.5f, rv = 0.5f;
    if (keep) {
        if (h->maximum() > 0) rh = float(h->value()) / float(h->maximum());
        if (v->maximum() > 0) rv = float(v->value()) / float(v->maximum());
    }
    const int z = Zoom();
    // Without a picture the stored size is -1; the lower bound turns that into an empty label
    // rather than a negative size.
    m_pLabel->resize(std::max(0, int(float(m_iPixmapWidth) * float(z) / 100.0f)),
                     std::max(0, int(float(m_iPixmapHeight) * float(z) / 100.0f)));
    // The maximum is read again after the resize. A bar at 300 of 600 has the ratio 0.5 and lands
    // at 450 when the new maximum is 900.
    h->setValue(int(float(h->maximum()) * rh));
    v->setValue(int(float(v->maximum()) * rv));
}

void HDRImagePreview::updateFrameColor(bool follow) {
    const QString sheet =
        follow ? QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: rgb(%1, %2, %3); }")
                     .arg(m_FrameColor[0])
                     .arg(m_FrameColor[1])
                     .arg(m_FrameColor[2])
               : QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: #STYLE_BACKGROUND; }");
    m_pScrollArea->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(sheet));
    // Remembered so that SetPixmap can apply the same mode again with the new picture's border
    // colour.
    m_bFrameFollowsImage = follow;
}

void HDRImagePreview::updateDisplayQuality() {
    MP_UI_SetDisplayQuality(m_pDisplayQualityButton->isChecked() ? 1 : 0);
    // The setting is global and does not redraw by itself, so the label is painted again at once.
    m_pLabel->repaint();
}

void HDRImagePreview::updateShowLimits() {
    const bool on = m_pLimitsButton->isChecked();
    MP_UI_SetShowLimits(on ? 1 : 0);
    // Only switching on is counted, while the signal below goes out for both states.
    if (on) Preview::PreviewHost().CountStatistic("m_iBorderPixelViewed");
    emit showLimitsClicked();
}

void HDRImagePreview::updateMirror() { Preview::PreviewHost().Mirror(); }
void HDRImagePreview::updateFlip() { Preview::PreviewHost().Flip(); }
void HDRImagePreview::updateRotateLeft() { Preview::PreviewHost().RotateLeft(); }
void HDRImagePreview::updateRotateRight() { Preview::PreviewHost().RotateRight(); }

void HDRImagePreview::updateStatusBar(QPoint pos, QRgb rgb) {
    CExposureSeries* s = CExposureSeries::GetCurrent();
    // Without a current series the row keeps its last texts.
    if (!s) return;
    const int w = s->m_iWidth, h = s->m_iHeight;
    // For example, 6000 x 4000 pixels give 24.00.
    const QString mp = QString::asprintf(" (%.2f ", double(w) * double(h) / 1000000.0) + tr("Abkürzung Megapixel") +
                       QStringLiteral(")");
    const CExposure* master = s->m_pMaster;
    m_pStatus[eFileInfo]->setText((master ? master->GetFilePath() : QString()) +
                                  QStringLiteral(" - %1x%2 ").arg(w).arg(h) + tr("Pixel") + mp);
    QString camera;
    // A negative ISO value or an empty camera model is left out together with its separator.
    if (master && master->m_iIso >= 0) camera += QStringLiteral(" - ") + tr("ISO") + QStringLiteral(" %1").arg(master->m_iIso);
    if (master && !master->GetCameraModel().isEmpty()) camera += QStringLiteral(" - ") + master->GetCameraModel();
    m_pStatus[eCameraInfo]->setText(camera);
    m_pStatus[ePositionCaption]->setText(tr("Position"));
    float fx = 0.0f, fy = 0.0f;
    // The result may be ignored here: on failure both fractions stay 0 and the position reads
    // (0,0).
    relativePosition(pos, &fx, &fy);
    const int f = MP_UI_GetImageReductionFactor();
    // Scales the fraction up to the full picture. With a preview width of 1024, a full width of
    // 4096 and a factor of 1, x = 255 gives 255.5 / 1024 * 4096 = 1022.
    m_pStatus[eCoordinates]->setText(QStringLiteral("(%1,%2)").arg(int(float(f) * float(w) * fx)).arg(int(float(f) * float(h) * fy)) +
                                     QStringLiteral(" -"));
    m_pStatus[eRed]->setText(QStringLiteral("%1").arg(qRed(rgb)));
    m_pStatus[eGreen]->setText(QStringLiteral("%1").arg(qGreen(rgb)));
    m_pStatus[eBlue]->setText(QStringLiteral("%1").arg(qBlue(rgb)));
    m_pStatus[eRed]->setStyleSheet(QStringLiteral("QLabel { color: #ff3f3f; }"));
    m_pStatus[eGreen]->setStyleSheet(QStringLiteral("QLabel { color: #3fff3f; }"));
    m_pStatus[eBlue]->setStyleSheet(QStringLiteral("QLabel { color: #4f4fff; }"));
    m_pStatus[eSwatch]->setStyleSheet(QStringLiteral("QLabel { background: rgb(%1, %2, %3); border: 1px solid; border-color: #6f6f7f; }")
                                          .arg(qRed(rgb))
                                          .arg(qGreen(rgb))
                                          .arg(qBlue(rgb)));
    if (Preview::PreviewHost().HasPostProcessingDock()) Preview::PreviewHost().UpdateRadar(fx, fy);
}

void HDRImagePreview::clearStatusBar() {
    // Relies on the swatch coming directly after eBlue in the enum. It has no text, so its colour
    // is removed through the style sheet instead.
    for (int i = eFileInfo; i <= eBlue; ++i) m_pStatus[i]->clear();
    m_pStatus[eSwatch]->setStyleSheet(QString());
}

void HDRImagePreview::additionalButtonToggled(bool on) { m_pAdditionalSpacerAction->setVisible(!on); }

void HDRImagePreview::OnSwapImage(bool before) {
    const QPixmap pm = before ? Preview::PreviewHost().CreateSwapBeforePixmap() : Preview::PreviewHost().CreateSwapAfterPixmap();
    // Without a picture to swap to the view keeps what it shows.
    if (pm.isNull()) return;
    // Goes the normal way, so the swapped picture also updates the stored size and the frame, and
    // keeps the scroll position when the label's size stays the same.
    SetPixmap(pm);
}

void HDRImagePreview::SetPixmap(const QPixmap& pixmap) {
    // Size and scroll position are noted first because resizeLabel(false) below changes both.
    const QSize oldSize = m_pLabel->size();
    const int oldH = m_pScrollArea->horizontalScrollBar()->value();
    const int oldV = m_pScrollArea->verticalScrollBar()->value();
    m_iPixmapWidth = pixmap.width();
    m_iPixmapHeight = pixmap.height();
    m_pLabel->setPixmap(pixmap);
    // The colour is fetched for every picture, even while the frame does not follow it, so a later
    // switch finds the current one.
    kfmodel::GetBorderColor(&m_FrameColor[0], &m_FrameColor[1], &m_FrameColor[2]);
    updateFrameColor(m_bFrameFollowsImage);
    resizeLabel(false);
    // Compares the zoomed sizes, not the pixmaps: at 50 % a new 2000x1000 picture in place of
    // another gives 1000x500 again and the view stays put.
    if (m_pLabel->size() == oldSize) {
        m_pScrollArea->horizontalScrollBar()->setValue(oldH);
        m_pScrollArea->verticalScrollBar()->setValue(oldV);
    }
    m_bEmpty = false;
    // Every new picture cancels the single fit, so EnsureFitToScreen(true) has to be called after
    // SetPixmap to have an effect that lasts.
    m_bFitOnce = false;
}

void HDRImagePreview::Clear() {
    SetAborted(false);
    m_pLabel->clear();
    // clear() does not shrink the label, so it is resized to its hint to remove the old scroll
    // range.
    m_pLabel->resize(m_pLabel->sizeHint());
    // No picture: nothing is fitted by the size of the one that went.
    m_iPixmapWidth = -1;
    m_iPixmapHeight = -1;
    m_pZoomSlider->resetToDefault();
    m_pFitButton->setChecked(false);
    clearStatusBar();
    m_bEmpty = true;
}

// Either value lifts the outdated mark; only a real change touches the project state in the host.
void HDRImagePreview::SetResultChanged(bool changed) {
    if (changed) {
        Preview::IPreviewHost& host = Preview::PreviewHost();
        host.EnableSaveProject();
        // The timeline selection goes once the host's count reaches 3; the first two changes leave
        // it.
        if (host.CountResultChange() > 2) host.ClearTimelineSelection();
        host.UpdateWindowTitle();
    }
    SetAborted(false);
}

void HDRImagePreview::SetAborted(bool aborted) {
    // The mark is stored before the text is checked, so IsAborted stays true while an empty text
    // hides the note.
    m_bAborted = aborted;
    if (!aborted || m_pOutdatedNote->text().isEmpty()) {
        m_pOutdatedNote->hide();
        return;
    }
    placeOutdatedNote();
    m_pOutdatedNote->show();
    // The note is a child of the scroll area itself, next to the viewport, and has to be lifted
    // above it to be seen.
    m_pOutdatedNote->raise();
}

void HDRImagePreview::placeOutdatedNote() {
    constexpr int kMargin = 8;
    // Wrapping is switched off first so that the size hint gives the width of the text on one
    // line.
    m_pOutdatedNote->setWordWrap(false);
    const int line = m_pOutdatedNote->sizeHint().width();
    // For a view 400 wide there is room for 384. A line of 300 stays on one line, one of 500 is
    // wrapped to 384. The floor of 160 keeps the text readable in a very narrow view.
    const int room = std::max(160, m_pScrollArea->width() - 2 * kMargin);
    const int width = std::min(line, room);
    // Has to be set before the height is asked for, since heightForWidth depends on wrapping being
    // on.
    m_pOutdatedNote->setWordWrap(width < line);
    const int height = width < line ? m_pOutdatedNote->heightForWidth(width) : m_pOutdatedNote->sizeHint().height();
    m_pOutdatedNote->setGeometry(kMargin, kMargin, width, height);
}

void HDRImagePreview::SetOutdatedNoteText(const QString& text) {
    m_pOutdatedNote->setText(text);
    // Applies the unchanged mark again, so the note appears, disappears or is placed anew
    // according to the new text.
    SetAborted(m_bAborted);
}

void HDRImagePreview::HidePreviewModeButton() {
    m_pPreviewModeButton->hide();
    m_pPreviewModeAction->setVisible(false);
}

void HDRImagePreview::ResetToolButtons() {
    m_pPreviewModeButton->show();
    m_pPreviewModeAction->setVisible(true);
    // Emits toggled if the state differs, which also informs the host and changes the icon.
    m_pPreviewModeButton->setChecked(kfmodel::PreviewMode());
    m_pFitButton->setChecked(false);
    m_pDisplayQualityButton->setChecked(true);
    m_pDisplayQualityButton->show();
    m_pDisplayQualityAction->setVisible(true);
    // setChecked does not emit clicked, so updateDisplayQuality does not run and the setting is
    // written here, without a repaint.
    MP_UI_SetDisplayQuality(m_pDisplayQualityButton->isChecked() ? 1 : 0);
    HideLimitsButton();
}

void HDRImagePreview::ShowLimitsButton() {
    m_pLimitsButton->show();
    m_pLimitsAction->setVisible(true);
}

void HDRImagePreview::HideLimitsButton() {
    // Unchecking by code does not run updateShowLimits, so the setting is cleared directly and
    // showLimitsClicked is not emitted.
    m_pLimitsButton->setChecked(false);
    MP_UI_SetShowLimits(0);
    m_pLimitsButton->hide();
    m_pLimitsAction->setVisible(false);
}

// Fits only when the wish changes. A second call with true leaves a zoom the user has chosen since
// alone, until SetPixmap resets the flag; going from true back to false fits once more.
void HDRImagePreview::EnsureFitToScreen(bool fit) {
    if (fit != m_bFitOnce) fitToScreenClicked();
    m_bFitOnce = fit;
}

void HDRImagePreview::ForceFitToScreen() {
    fitToScreenClicked();
    // Checked by code because calling the slot directly does not toggle the button; from here on
    // fitToScreenResize keeps the fit.
    m_pFitButton->setChecked(true);
}
