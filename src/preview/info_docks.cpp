/*
 * Builds three docks whose contents are sized largely by hand-written arithmetic. The information
 * dock puts HTML into a browser and refits it on every resize. The histogram dock shows a finished
 * pixmap and turns label presses and box toggles into signals, so the drawing stays with the
 * receiver. The EXIF dock is filled by UpdateFromSeries, which counts table rows; resizeContent
 * derives the group heights from those counts and does nothing before the first fill. Closing a
 * dock emits closeClicked before Qt handles the event.
 */
#include "preview/info_docks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/collapsible.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "preview/image_preview.h"
#include "preview/preview_host.h"

namespace {
QString tooltip(const QString& text) { return HDRImagePreview::TooltipText(text); }
// Qt's upper limit for widget sizes (2^24 - 1). Setting it as a maximum lifts a limit left by an
// earlier fixed size.
constexpr int kMaxSize = 16777215;
}  // namespace

// ---- information dock ----

HDRInfoDockWidget::HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setObjectName(QStringLiteral("info_browser"));
    m_pContentLayout->addWidget(m_pBrowser);
    m_pBrowser->setReadOnly(true);
    // Web links open in the desktop's browser instead of replacing the text shown here.
    m_pBrowser->setOpenExternalLinks(true);
    m_pBrowser->setContextMenuPolicy(Qt::NoContextMenu);
}

HDRInfoDockWidget::~HDRInfoDockWidget() {
    // The global may point at another instance, so it is cleared only when this dock is the
    // registered one.
    if (g_pInfoDock == this) g_pInfoDock = nullptr;
}

void HDRInfoDockWidget::SetInfoText(const QString& html) {
    // The given text is kept apart because toHtml returns a document rewritten by Qt, not the
    // string that was passed in.
    m_sInfoText = html;
    m_pBrowser->setHtml(html);
}

QString HDRInfoDockWidget::getInfoHtml() const { return m_pBrowser->toHtml(); }

void HDRInfoDockWidget::SetFixedDockSize(bool on) {
    // The flag is stored before applySizeRules, which reads it. On a hidden dock the rules return
    // at once, and showEvent applies them later.
    m_bFixedDockSize = on;
    if (on) {
        applySizeRules();
    } else {
        setMinimumSize(1, 1);
        setMaximumSize(kMaxSize, kMaxSize);
    }
}

void HDRInfoDockWidget::applySizeRules() {
    // Floating docks get a minimum of 282 x 200 and may grow; docked at the top or bottom the
    // height is fixed at 188; at the sides the width is fixed at 282. Both limits are set in each
    // branch, so none is left over from the previous placement.
    if (!m_bFixedDockSize || !isVisible()) return;
    if (isFloating()) {
        setMinimumWidth(282);
        setMaximumWidth(kMaxSize);
        setMinimumHeight(200);
        setMaximumHeight(kMaxSize);
        return;
    }
    // Without a main window as parent, the dock is sized as if it stood on the left.
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    const Qt::DockWidgetArea area = window ? window->dockWidgetArea(this) : Qt::LeftDockWidgetArea;
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
        setMinimumWidth(1);
        setMaximumWidth(kMaxSize);
        setFixedHeight(188);
    } else {
        setFixedWidth(282);
        setMinimumHeight(200);
        setMaximumHeight(kMaxSize);
    }
}

void HDRInfoDockWidget::centreAndHideScrollBars() {
    // Puts both bars in the middle of their range, so an overflow is cut equally on both sides: a
    // maximum of 6 gives the value 3. Hiding a bar does not change its value.
    for (QScrollBar* bar : {m_pBrowser->horizontalScrollBar(), m_pBrowser->verticalScrollBar()}) {
        bar->setValue(bar->maximum() / 2);
        bar->hide();
    }
}

void HDRInfoDockWidget::closeEvent(QCloseEvent* e) {
    emit closeClicked();
    QDockWidget::closeEvent(e);
}

void HDRInfoDockWidget::resizeEvent(QResizeEvent* e) {
    // The content widget is sized first because the browser takes its size from it. A dock of 282
    // x 188 gives a content of 272 x 158 and a browser of 262 x 158. The lower bound of 1 matters
    // because the dock may shrink to 1 x 1, where w - 10 would be -9.
    const int w = width(), h = height();
    if (!m_bStartMode) {
        m_pContentWidget->setFixedWidth(std::max(1, w - 10));
        m_pContentWidget->setFixedHeight(std::max(1, h - 30));
        m_pBrowser->setFixedSize(std::max(1, m_pContentWidget->width() - 10), m_pContentWidget->height());
    } else {
        // In start mode no title bar height is taken off: 282 x 200 gives a content of 272 x 190
        // and a browser two pixels taller, 272 x 192. The scroll range can change with the size,
        // so the bars are centred again.
        m_pContentWidget->setFixedSize(std::max(1, w - 10), std::max(1, h - 10));
        m_pBrowser->setFixedSize(m_pContentWidget->width(), m_pContentWidget->height() + 2);
        centreAndHideScrollBars();
    }
    // Goes straight to QWidget, so resize handling of the classes in between does not run and the
    // sizes set above stand.
    QWidget::resizeEvent(e);
}

void HDRInfoDockWidget::showEvent(QShowEvent* e) {
    if (m_bStartMode) centreAndHideScrollBars();
    // Qt already reports the dock as visible during its show event, so the visibility test in
    // applySizeRules passes here.
    applySizeRules();
    QWidget::showEvent(e);
}

void HDRInfoDockWidget::paintEvent(QPaintEvent* e) { QDockWidget::paintEvent(e); }

// ---- histogram dock ----

void _QLabel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    emit clicked();
}

HDRHistogramDockWidget::HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // Holds the content widget at the size its layout asks for; the dock height computed at the
    // end of the constructor relies on that.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);

    // The channel boxes above the 270-pixel histogram share the dock's
    // narrow inner width; the cumulative box has its own row below it, where
    // a longer translation is not cut off by the docked column's edge.
    m_pContentLayout->setContentsMargins(1, 4, 1, 4);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_pContentLayout->addLayout(row);
    // Each entry names the member to fill, so one loop can create the five boxes and store them.
    // The table order is also the order on screen; a null style leaves the box's look alone.
    struct Box {
        QCheckBox** box;
        QString text, tip;
        const char* style;
        bool checked;
    } boxes[] = {
        {&m_pLuminanceCheckBox, tr("Luminanz"), tr("tooltip Histogramm Luminanz"), nullptr, true},
        {&m_pRedCheckBox, tr("R"), tr("tooltip Histogramm Rotanteil"), nullptr, true},
        {&m_pGreenCheckBox, tr("G"), tr("tooltip Histogramm Grünanteil"), nullptr, true},
        {&m_pBlueCheckBox, tr("B"), tr("tooltip Histogramm Blauanteil"), nullptr, true},
        {&m_pCumulativeCheckBox, tr("kumulativ"), tr("tooltip Histogramm kumulativ"), nullptr, false},
    };
    auto* lowerRow = new QHBoxLayout();
    lowerRow->setContentsMargins(0, 0, 0, 0);
    for (const Box& b : boxes) {
        auto* box = new QCheckBox(b.text, this);
        box->setToolTip(tooltip(b.tip));
        if (b.style) box->setStyleSheet(QLatin1String(b.style));
        box->setChecked(b.checked);
        (b.box == &m_pCumulativeCheckBox ? lowerRow : row)->addWidget(box);
        *b.box = box;
    }
    row->addStretch(1);
    lowerRow->addStretch(1);
    // Connected after the start states, so construction reports nothing.
    for (const Box& b : boxes) connect(*b.box, &QCheckBox::toggled, this, &HDRHistogramDockWidget::checkBoxToggled);

    m_pHistogramLabel = new _QLabel(this);
    m_pHistogramLabel->setObjectName(QStringLiteral("histogram_label"));
    m_pHistogramLabel->setFixedSize(270, 160);
    m_pContentLayout->addWidget(m_pHistogramLabel);
    m_pContentLayout->addLayout(lowerRow);
    connect(m_pHistogramLabel, &_QLabel::clicked, this, &HDRHistogramDockWidget::labelClicked);

    // Needs the boxes to exist, so it comes after the loop that creates them.
    TintChannelBoxes();
    m_pContentWidget->adjustSize();
    // The dock is as tall as its content, title bar and frame: a vertical
    // scroll bar would only take the histogram's right edge.
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is read after adjustSize, when the layout has settled. A content of 230 with a
    // frame width of 1 gives 230 + 25 + 2 = 257.
    setFixedHeight(m_pContentWidget->height() + 25 + 2 * m_pScrollArea->frameWidth());
}

void HDRHistogramDockWidget::TintChannelBoxes() {
    // Pure red, green and blue are too dark to read on the dark themes: light
    // tints there, deep ones on a light ground.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const char* const tints[3] = {dark ? "#ff7070" : "#b00000", dark ? "#70e070" : "#006000",
                                  dark ? "#80a8ff" : "#0000b0"};
    QCheckBox* const boxes[3] = {m_pRedCheckBox, m_pGreenCheckBox, m_pBlueCheckBox};
    // The pointers stay null until the constructor has made the boxes, and a palette change could
    // come before that.
    for (int i = 0; i < 3; ++i)
        if (boxes[i])
            boxes[i]->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(QLatin1String(tints[i])));
}

void HDRHistogramDockWidget::changeEvent(QEvent* e) {
    HDRDockWidget::changeEvent(e);
    // The tints depend on the window colour, so a theme switch while the dock exists has to choose
    // them again.
    if (e->type() == QEvent::PaletteChange) TintChannelBoxes();
}

void HDRHistogramDockWidget::SetHistogramPixmap(const QPixmap& pixmap) { m_pHistogramLabel->setPixmap(pixmap); }
// The signal carries no state: the receiver reads the check boxes itself.
void HDRHistogramDockWidget::checkBoxToggled() { emit updateHistogram(); }
void HDRHistogramDockWidget::labelClicked() { emit showHistogram(); }

void HDRHistogramDockWidget::closeEvent(QCloseEvent* e) {
    emit closeClicked();
    QDockWidget::closeEvent(e);
}

// ---- EXIF dock ----

HDRExifDockwidget::HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setMinimumSize(282, 282);
    setMaximumSize(kMaxSize, kMaxSize);
    // The tag tables are wider than a docked dock: docked, they scroll
    // sideways instead of cutting off values and the map button.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pContentLayout->setContentsMargins(1, 1, 1, 1);
    m_pContentLayout->setSpacing(1);
    m_pContentLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Groups start hidden and appear once UpdateFromSeries finds data for them. The first two
    // start expanded. The collapse signal is connected after setExpanded, so building the groups
    // does not start a layout.
    for (int i = 0; i < kGroupCount; ++i) {
        auto* group = new HDRCollapsible(this);
        group->setStyleSheet(QStringLiteral("padding-top: 0px;"));
        group->setFixedWidth(580);
        m_pContentLayout->addWidget(group);
        auto* browser = new QTextBrowser(this);
        browser->setStyleSheet(QStringLiteral("padding-top: 6px;"));
        browser->setContextMenuPolicy(Qt::NoContextMenu);
        browser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        browser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        group->addWidget(browser);
        group->setExpanded(i < 2);
        group->hide();
        connect(group, &HDRCollapsible::collapse, this, &HDRExifDockwidget::resizeContent);
        m_pGroups[i] = group;
        m_pBrowsers[i] = browser;
    }
    auto* gap = new QLabel(this);
    gap->setFixedHeight(10);
    m_pContentLayout->addWidget(gap);
    m_pGpsButton = new QPushButton(tr("GPS auf Google Maps öffnen"), this);
    m_pGpsButton->setObjectName(QStringLiteral("gps_button"));
    m_pGpsButton->setToolTip(tooltip(tr("tooltip GPS auf Google Maps öffnen")));
    m_pGpsButton->setFixedHeight(30);
    // Stays hidden until showEvent finds a position for the current image.
    m_pGpsButton->hide();
    m_pContentLayout->addWidget(m_pGpsButton);
    connect(m_pGpsButton, &QPushButton::clicked, this, &HDRExifDockwidget::gpsButtonClicked);
    ResetGroups();
}

void HDRExifDockwidget::ResetGroups() {
    for (int i = 0; i < kGroupCount; ++i) {
        // Signals are blocked so that the collapse signal does not run resizeContent for every
        // group. The former blocking state is put back rather than simply cleared. New heights
        // follow with the next resizeContent.
        const bool blocked = m_pGroups[i]->blockSignals(true);
        m_pGroups[i]->setExpanded(i < 2);
        m_pGroups[i]->blockSignals(blocked);
    }
}

void HDRExifDockwidget::UpdateFromSeries(CExposure* exposure) {
    // A null exposure leaves the title and the tables as they were.
    if (!exposure) return;
    setWindowTitle(m_sTitle + QStringLiteral(": ") + exposure->GetFileName());
    const SExifRecord& record = exposure->GetExif();
    // Group numbers in the record run from 1 to 8, the arrays from 0 to 7.
    for (int i = 1; i <= kGroupCount; ++i) {
        HDRCollapsible* group = m_pGroups[i - 1];
        if (record.titles.contains(i)) {
            const QString table = record.tables.value(i);
            group->setTitle(record.titles.value(i));
            m_pBrowsers[i - 1]->setHtml(table);
            // Counts plain row tags in either case; a row tag with attributes would not match and
            // would make the group too low.
            m_iRows[i - 1] = int(table.count(QLatin1String("<tr>"), Qt::CaseInsensitive));
            group->show();
        } else {
            m_iRows[i - 1] = 0;
            group->hide();
        }
    }
    // Must be set before the call, since resizeContent returns while it is false.
    m_bUpdated = true;
    resizeContent();
}

void HDRExifDockwidget::resizeContent() {
    if (!m_bUpdated) return;
    int sum = 0;
    for (int i = 0; i < kGroupCount; ++i) {
        HDRCollapsible* group = m_pGroups[i];
        // isHidden tells whether the group itself was hidden, so shown groups count even while the
        // dock is closed; isVisible would be false for all of them then.
        if (group->isHidden()) continue;
        // An expanded group with 10 rows gets 17 * 10 + 67 = 237 pixels, a collapsed one 50.
        group->setFixedHeight(group->isExpanded() ? 17 * m_iRows[i] + 67 : 50);
        group->setFixedWidth(580);
        sum += group->height();
    }
    // Group 0 serves as the measure even when hidden, because its width is fixed at 580: the
    // content becomes 601 wide and the dock at most 622.
    m_pContentWidget->setFixedWidth(m_pGroups[0]->width() + 21);
    // The extra 50 leave room for the gap of 10 and the map button of 30, which the sum does not
    // include.
    m_pContentWidget->setFixedHeight(sum + 50);
    setMaximumWidth(m_pContentWidget->width() + 21);
}

QString HDRExifDockwidget::MapUrl(const QString& latitude, const QString& longitude) {
    // The coordinates are inserted unchanged: "48.1" and "11.5" end the address with
    // "#map=17/48.1/11.5". They must already be in the form the map expects.
    return QLatin1String(kMapBaseUrl) + QStringLiteral("#map=17/") + latitude + QLatin1Char('/') + longitude;
}

void HDRExifDockwidget::gpsButtonClicked() {
    CExposureSeries* s = CExposureSeries::GetCurrent();
    if (!s || !s->m_pMaster) return;
    QDesktopServices::openUrl(QUrl(MapUrl(s->m_pMaster->GetGPSLatitude(), s->m_pMaster->GetGPSLongitude())));
}

void HDRExifDockwidget::closeEvent(QCloseEvent* e) {
    emit closeClicked();
    QDockWidget::closeEvent(e);
}

void HDRExifDockwidget::showEvent(QShowEvent* e) {
    const CExposureSeries* s = CExposureSeries::GetCurrent();
    // Decided anew on each show; both coordinates must be present, as half a position cannot be
    // mapped.
    m_pGpsButton->setVisible(s && s->m_pMaster && !s->m_pMaster->GetGPSLatitude().isEmpty() &&
                             !s->m_pMaster->GetGPSLongitude().isEmpty());
    QWidget::showEvent(e);
    // Must run before the width rules below: it raises the maximum width to 622, which would undo
    // the fixed 282 of a docked dock.
    resizeContent();
    if (isVisible()) {
        if (isFloating()) {
            setMinimumWidth(282);
            setMaximumWidth(m_pContentWidget->width() + 21);
        } else {
            setFixedWidth(282);
        }
    }
}
