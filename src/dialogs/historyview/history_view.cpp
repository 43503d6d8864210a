/*
 * Shows the image or project history as a row of thumbnails that slides past the viewer, and
 * records the entry chosen by double click. A timer calls calcView, which eases a fractional list
 * position towards a target, paints the entries around it into one frame and notes which one lies
 * under the mouse. Keys, drags and the slider change only the target, and each kind of list has
 * its own position and target. On show the lists are loaded and filtered before the first frame is
 * painted, and done removes the timer.
 */
#include "dialogs/historyview/history_view.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/mp_timing.h"
#include "dialogs/historyview/history_view_math.h"
#include "files/history/history_store.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/icons.h"
#include "gui/shortcut_manager.h"
#include "model/image_loader.h"

using kf::files::CHistoryStore;
using namespace kfhistoryview;

namespace {

QString tipHistoryView(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

const QColor kTextColour(255, 255, 255, 240);

// Keeps the button's height and widens it when its text needs more room.
void fitText(QPushButton* button, const QString& text) {
    // A style sheet's font applies only once the widget is polished; measured earlier, the text
    // width could belong to another font.
    button->ensurePolished();
    // The theme's padding and frame take some 26 pixels of the width.
    const int needed = button->fontMetrics().horizontalAdvance(text) + 32;
    // A button 116 wide whose text takes 100 becomes 132. It does not shrink again when the text
    // gets shorter.
    if (needed > button->width()) button->setFixedWidth(needed);
}

}  // namespace

// ---------------------------------------------------------------- the area

historyviewQScrollArea::historyviewQScrollArea(QWidget* parent) : QScrollArea(parent) {}

void historyviewQScrollArea::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_iLastX = p.x();
    m_iLastY = p.y();
    m_bDragging = true;
    // A press reports its place at once, so a click on the slider works without any movement.
    emit mousePressed(p.x(), p.y());
    QScrollArea::mousePressEvent(event);
}

void historyviewQScrollArea::mouseReleaseEvent(QMouseEvent* event) {
    m_bDragging = false;
    QScrollArea::mouseReleaseEvent(event);
}

void historyviewQScrollArea::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClick();
    QScrollArea::mouseDoubleClickEvent(event);
}

void historyviewQScrollArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_iCurrentX = p.x();
    m_iCurrentY = p.y();
    if (m_bDragging) {
        // The difference is last minus current, so dragging to the left gives a positive value and
        // moves on to later entries. The press is reported after it, so within the slider band the
        // slider's target replaces the one from the drag.
        emit cursorDrag(m_iLastX - p.x(), m_iLastY - p.y());
        emit mousePressed(p.x(), p.y());
    }
    // Updated on moves without a button too, so the next difference covers one step only.
    m_iLastX = m_iCurrentX;
    m_iLastY = m_iCurrentY;
    QScrollArea::mouseMoveEvent(event);
}

void historyviewQScrollArea::wheelEvent(QWheelEvent* event) {
    // Never passed on: the wheel must not scroll the frame away.
    event->accept();
    // With the left button held the wheel is swallowed and no signal is sent.
    if (event->buttons() & Qt::LeftButton) return;
    emit wheelZoom(event->angleDelta().y());
}

void historyviewQScrollArea::resizeEvent(QResizeEvent* event) { QScrollArea::resizeEvent(event); }

// ---------------------------------------------------------------- the label

historyviewQLabel::historyviewQLabel(QWidget* parent) : QLabel(parent) {}

void historyviewQLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode copies the pixmap over the background without blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPixmap pm = pixmap();
    if (!pm.isNull()) painter.drawPixmap(rect(), pm);
}

// ---------------------------------------------------------------- the view

HDRHistoryView::HDRHistoryView(QWidget* parent, IHistoryViewHost* host) : HDRInfoDialog(parent), m_pHost(host) {
    setWindowTitle(tr("History Viewer"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the view is sized as for 1920 by 1080.
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    ViewSize(geometry.width(), geometry.height(), &m_iViewWidth, &m_iViewHeight);

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    auto* top = new QHBoxLayout();
    column->addLayout(top);
    top->addWidget(new QLabel(this));
    m_pImageButton = new QPushButton(tr("Bilder"), this);
    m_pImageButton->setCheckable(true);
    // showsProjects reads this button alone, so the view opens on the images.
    m_pImageButton->setChecked(true);
    m_pImageButton->setFixedSize(116, 34);
    m_pImageButton->setToolTip(tipHistoryView(tr("tooltip Histoyview ImageButton")));
    connect(m_pImageButton, &QPushButton::clicked, this, &HDRHistoryView::imageButtonClicked);
    top->addWidget(m_pImageButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_pProjectButton = new QPushButton(tr("Projekte"), this);
    m_pProjectButton->setCheckable(true);
    m_pProjectButton->setFixedSize(116, 34);
    m_pProjectButton->setToolTip(tipHistoryView(tr("tooltip Histoyview ProjectButton")));
    connect(m_pProjectButton, &QPushButton::clicked, this, &HDRHistoryView::projectButtonClicked);
    top->addWidget(m_pProjectButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_pDaysBackComboBox = new GUI::CComboBox(this);
    m_pDaysBackComboBox->setFixedSize(130, 34);
    m_pDaysBackComboBox->setMaxVisibleItems(20);
    m_pDaysBackComboBox->setToolTip(tipHistoryView(tr("Tooltip History Daysback")));
    // The position in this list is what DaysBackOfIndex receives, so the order here and that
    // function must agree.
    const struct {
        const char* icon;
        QString text;
    } items[] = {{"HistoryDays_1", tr("heute")},    {"HistoryDays_7", tr("1 Woche")},
                 {"HistoryDays_30", tr("1 Monat")}, {"HistoryDays_90", tr("3 Monate")},
                 {"HistoryDays_365", tr("1 Jahr")}, {"HistoryDays_all", tr("alle")}};
    for (const auto& item : items)
        m_pDaysBackComboBox->addItem(GUI::ThemeIcon(QLatin1String(item.icon)), QStringLiteral("  ") + item.text);
    // Set before the signal is connected, so no filtering runs while the window is still being
    // built; InitView does the first.
    m_pDaysBackComboBox->setCurrentIndex(5);
    connect(m_pDaysBackComboBox, &QComboBox::currentIndexChanged, this, &HDRHistoryView::daysBackIndexChanged);
    top->addWidget(m_pDaysBackComboBox, 0, Qt::AlignRight | Qt::AlignVCenter);

    m_pScrollArea = new historyviewQScrollArea(this);
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking is needed on the area, its viewport and the label, or moves without a button would
    // not arrive and nothing could be hovered.
    m_pScrollArea->setMouseTracking(true);
    m_pScrollArea->viewport()->setMouseTracking(true);
    // The widget library's open hand (hot spot as in its cursor table).
    const QPixmap openHand(QStringLiteral(":/cursor/Cursor_OpenHand.png"));
    m_pScrollArea->setCursor(openHand.isNull() ? QCursor(Qt::OpenHandCursor) : QCursor(openHand, 8, 8));
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pLabel = new historyviewQLabel(m_pScrollArea);
    m_pLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pLabel->setScaledContents(true);
    m_pLabel->setMouseTracking(true);
    // The scroll area takes ownership of the label here.
    m_pScrollArea->setWidget(m_pLabel);
    connect(m_pScrollArea, &historyviewQScrollArea::doubleClick, this, &HDRHistoryView::doubleClick);
    connect(m_pScrollArea, &historyviewQScrollArea::wheelZoom, this, &HDRHistoryView::wheelZoom);
    connect(m_pScrollArea, &historyviewQScrollArea::cursorDrag, this, &HDRHistoryView::cursorDrag);
    connect(m_pScrollArea, &historyviewQScrollArea::mousePressed, this, &HDRHistoryView::mousePressed);
    column->addWidget(m_pScrollArea);

    auto* bottom = new QHBoxLayout();
    column->addLayout(bottom);
    m_pClearButton = new QPushButton(tr("Verlauf löschen"), this);
    m_pClearButton->setFixedSize(106, 34);
    m_pClearButton->setToolTip(tipHistoryView(tr("tooltip History löschen")));
    connect(m_pClearButton, &QPushButton::clicked, this, &HDRHistoryView::clearClicked);
    bottom->addWidget(m_pClearButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pAutoButton = new QPushButton(tr("Automatisch"), this);
    // No slot is connected to this button; calcView asks for its checked state on every frame.
    m_pAutoButton->setCheckable(true);
    m_pAutoButton->setFixedSize(106, 34);
    m_pAutoButton->setToolTip(tipHistoryView(tr("tooltip History automatisch")));
    bottom->addWidget(m_pAutoButton, 0, Qt::AlignHCenter | Qt::AlignBottom);
    m_pExitButton = new QPushButton(tr("History Exit"), this);
    m_pExitButton->setFixedSize(106, 34);
    m_pExitButton->setToolTip(tipHistoryView(tr("tooltip Historyview verlassen")));
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRHistoryView::exitClicked);
    bottom->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);

    // Return must not switch the kind or clear the history. A theme with a
    // larger font widens a button rather than cutting its text.
    for (QPushButton* b : {m_pImageButton, m_pProjectButton, m_pClearButton, m_pAutoButton, m_pExitButton})
        b->setAutoDefault(false);
    for (QPushButton* b : {m_pClearButton, m_pAutoButton, m_pExitButton}) fitText(b, b->text());

    // The cache methods index up to kCacheSlots without a size check, so the vector must have its
    // full length before the first frame.
    m_Cache.resize(kCacheSlots);
    ClearThumbnailCache();
}

HDRHistoryView::~HDRHistoryView() = default;

// The frame image and the slider band follow at the next calcView, which compares the frame with
// these sizes.
void HDRHistoryView::SetViewSize(int width, int height) {
    m_iViewWidth = width;
    m_iViewHeight = height;
    m_pScrollArea->setFixedSize(width, height);
    m_pLabel->setFixedSize(width, height);
}

bool HDRHistoryView::showsProjects() const { return !m_pImageButton->isChecked(); }

const QStringList& HDRHistoryView::currentList() const {
    return showsProjects() ? m_ShownProjects : m_ShownImages;
}

// Returning references lets one set of slots serve both kinds. Since the values are separate,
// switching the kind and back keeps the place in each list.
float& HDRHistoryView::shownRef() { return showsProjects() ? m_fShownProject : m_fShownImage; }
float& HDRHistoryView::targetRef() { return showsProjects() ? m_fTargetProject : m_fTargetImage; }
float HDRHistoryView::lastIndex() const { return showsProjects() ? m_fLastProject : m_fLastImage; }
float HDRHistoryView::shownPosition() const { return showsProjects() ? m_fShownProject : m_fShownImage; }
float HDRHistoryView::targetPosition() const { return showsProjects() ? m_fTargetProject : m_fTargetImage; }
void HDRHistoryView::setShownPosition(float position) { shownRef() = position; }

// A negative position marks the list as not yet placed. The next FilterLists then starts it near
// its newest entry.
void HDRHistoryView::ResetPosition(bool project) {
    if (project) m_fShownProject = -1.0f;
    else m_fShownImage = -1.0f;
}

void HDRHistoryView::CreateShortcuts(CShortcutManager* manager) {
    if (!manager) return;
    manager->SetCategory(QStringLiteral("HistoryViewer"));
    const struct {
        const char* name;
        void (HDRHistoryView::*slot)();
    } keys[] = {{"previousPage", &HDRHistoryView::previousPage}, {"nextPage", &HDRHistoryView::nextPage},
                {"toStart", &HDRHistoryView::toStart},           {"toEnd", &HDRHistoryView::toEnd},
                {"toPrev", &HDRHistoryView::toPrev},             {"toNext", &HDRHistoryView::toNext}};
    for (const auto& key : keys) {
        // A shortcut the manager does not return is skipped, and the remaining keys are still
        // connected.
        QShortcut* shortcut = manager->CreateShortcut(this, QLatin1String(key.name));
        if (shortcut) connect(shortcut, &QShortcut::activated, this, key.slot);
    }
}

// ---------------------------------------------------------------- showing

void HDRHistoryView::InitView() {
    m_strLastTitle.clear();
    m_fTextFade = 0.0f;
    // An impossible band: every press lies above its top, so mousePressed ignores the slider until
    // a frame has set the real bounds.
    m_iSliderLeft = m_iSliderTop = 2147483647;
    m_iSliderRight = m_iSliderBottom = 0;
    m_strHoveredPath.clear();
    // The choice of an earlier showing must not remain, or leaving without a choice would look
    // like one.
    m_strSelectedPath.clear();
    m_AllImages.clear();
    m_AllProjects.clear();
    if (m_pHost) m_pHost->CreateHistoryLists(&m_AllProjects, &m_AllImages);
    // Filtering needs the full lists, so it follows their loading. The positions are not reset
    // here, so a window shown again carries on where it was.
    daysBackIndexChanged();
    setAutomatic(false);
    m_fPlayPhase = 0.01f;
    kf::log::verbose("History Viewer initialized... \n");
    kf::log::verbose("Image Entries found: %d\n", int(m_ShownImages.size()));
    kf::log::verbose("Project Entries found: %d\n", int(m_ShownProjects.size()));
}

void HDRHistoryView::showEvent(QShowEvent* event) {
    // The theme may have changed since the last show.
    for (QPushButton* b : {m_pClearButton, m_pAutoButton, m_pExitButton}) fitText(b, b->text());
    InitView();
    // This first frame is left out of the average, because it has to load the thumbnails; the five
    // timed ones find them in the cache.
    calcView();
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) {
        calcView();
        sum += m_pLabel->m_fRenderMs;
    }
    // The average gets half as much again as headroom: five frames of 8 ms give 12 ms, which
    // FrameIntervalStep then turns into the timer interval.
    m_fFrameInterval = sum / 5.0f * 1.5f;
    kf::log::verbose("Synctime %g", double(m_fFrameInterval));
    m_fFrameInterval = FrameIntervalStep(m_fFrameInterval);
    kf::log::verbose(" to %g\n", double(m_fFrameInterval));
    // Removes the timer of an earlier show, so two of them cannot drive calcView at once. Deleting
    // null does nothing.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRHistoryView::calcView);
    m_pTimer->start(int(m_fFrameInterval));
    // The dialog base's show handling (information panel, centring) is not
    // for this window.
    QDialog::showEvent(event);
}

// Both accept and reject end here, so the timer stops however the window is left.
void HDRHistoryView::done(int result) {
    delete m_pTimer;
    m_pTimer = nullptr;
    QDialog::done(result);
}

// ---------------------------------------------------------------- filtering

void HDRHistoryView::daysBackIndexChanged() { FilterLists(DaysBackOfIndex(m_pDaysBackComboBox->currentIndex())); }

void HDRHistoryView::FilterLists(long long daysBack) {
    m_ShownImages.clear();
    m_ShownProjects.clear();
    const long long today = (m_pHost ? m_pHost->Today() : QDate::currentDate()).toJulianDay();
    // Ages are differences of day numbers and the limit is included: with 7 days back an entry 7
    // days old stays and one 8 days old goes. A date in the future gives a negative age and stays.
    for (const QString& path : m_AllImages)
        if (today - CHistoryStore::NumberOfDayOf(path) <= daysBack) m_ShownImages << path;
    for (const QString& path : m_AllProjects)
        if (today - CHistoryStore::NumberOfDayOf(path) <= daysBack) m_ShownProjects << path;
    // An empty list gives -1 as its last index.
    m_fLastImage = float(m_ShownImages.size() - 1);
    m_fLastProject = float(m_ShownProjects.size() - 1);
    // A list starts a quarter step before its newest entry and slides onto it.
    if (m_fShownImage < 0.0f) {
        // With ten entries the position starts at 8.75 and the target is the last index, 9.
        m_fShownImage = m_fLastImage - 0.25f;
        m_fTargetImage = ClampPosition(m_fLastImage, m_fLastImage);
    }
    if (m_fShownProject < 0.0f) {
        m_fShownProject = m_fLastProject - 0.25f;
        m_fTargetProject = ClampPosition(m_fLastProject, m_fLastProject);
    }
    // Both kinds were filtered anew, so both are brought into their new range, including the one
    // not on display. A shorter list could otherwise leave a position past its end.
    m_fShownImage = ClampPosition(m_fShownImage, m_fLastImage);
    m_fTargetImage = ClampPosition(m_fTargetImage, m_fLastImage);
    m_fShownProject = ClampPosition(m_fShownProject, m_fLastProject);
    m_fTargetProject = ClampPosition(m_fTargetProject, m_fLastProject);
    m_pImageButton->setText(tr("Bilder") + QStringLiteral(" (%1)").arg(m_ShownImages.size()));
    m_pProjectButton->setText(tr("Projekte") + QStringLiteral(" (%1)").arg(m_ShownProjects.size()));
    fitText(m_pImageButton, m_pImageButton->text());
    fitText(m_pProjectButton, m_pProjectButton->text());
}

// ---------------------------------------------------------------- thumbnails

int HDRHistoryView::FindThumbnail(const QString& path) const {
    // An empty path marks a free slot, so it does not count as a match even when an empty path is
    // asked for.
    for (int i = kCacheSlots - 1; i >= 0; --i)
        if (!m_Cache[size_t(i)].path.isEmpty() && m_Cache[size_t(i)].path == path) return i;
    return -1;
}

namespace {
// A history thumbnail holds about 50,000 pixels: far below this.
constexpr int64_t kMaxThumbnailBytes = 16 * 1024 * 1024;
}  // namespace

// Returns the slot for a path and loads the picture if it is not cached. The index holds only
// until a later call reuses the slot, so calcView finishes with one picture before it asks for the
// next.
int HDRHistoryView::GetThumbnail(const QString& path) {
    const int found = FindThumbnail(path);
    if (found >= 0) return found;
    int slot = -1;
    for (int i = 0; i < kCacheSlots; ++i)
        if (m_Cache[size_t(i)].path.isEmpty()) {
            slot = i;
            break;
        }
    // When no slot is free the one filled longest ago is replaced: slots fill from 0 upwards and
    // the counter then goes round in the same order.
    if (slot < 0) {
        slot = m_iCacheNext;
        m_iCacheNext = (m_iCacheNext + 1) % kCacheSlots;
    }
    // A picture that cannot be read stays null under its path, so it is not
    // read again on every frame. Decoded in the decoder process like every
    // picture file (a thumbnail is a file in the per-user folder, which
    // anything may have written); a pipe in its place is not opened.
    m_Cache[size_t(slot)].image = kfload::LoadSmallPicture(path, kMaxThumbnailBytes);
    m_Cache[size_t(slot)].path = path;
    return slot;
}

void HDRHistoryView::ClearThumbnailCache() {
    // Only the paths are cleared, which is enough to free the slots; the old pictures stay in
    // memory until they are overwritten.
    for (SCacheSlot& slot : m_Cache) slot.path.clear();
    m_iCacheNext = 0;
}

// ---------------------------------------------------------------- a frame

void HDRHistoryView::calcView() {
    const double start = MP_UI_GetTimeStamp();
    const QStringList& list = currentList();
    const float last = lastIndex();
    float& target = targetRef();
    float& shown = shownRef();
    // Automatic play sets the target on each frame and so replaces one set by keys. Drags and the
    // slider turn it off first.
    if (m_pAutoButton->isChecked()) {
        target = SwingTarget(m_fPlayPhase, last);
        m_fPlayPhase = NextSwingPhase(m_fPlayPhase, m_fFrameInterval, last);
    }
    // Written through the reference, so the eased position is the starting point of the next
    // frame.
    shown = SmoothPosition(shown, target, m_fFrameInterval, last);
    const float e = shown;
    const int w = m_iViewWidth, v = m_iViewHeight;
    QString hovered;

    if (m_Frame.size() != QSize(w, v)) m_Frame = QImage(w, v, QImage::Format_RGB32);
    if (!m_Frame.isNull()) {
        for (int r = 0; r < v; ++r) {
            const int g = BackgroundGrey(r, v);
            // RGB32 holds one QRgb per pixel, so w values fill exactly the visible part of the
            // row.
            std::fill_n(reinterpret_cast<QRgb*>(m_Frame.scanLine(r)), w, qRgb(g, g, g));
        }
        QPainter painter(&m_Frame);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QPoint mouse = m_pScrollArea->currentPosition();
        int hoveredIndex = -1;
        // Five entries on each side of the whole part are tried: position 7.4 gives entries 2 to
        // 12. Those outside the list are skipped.
        const int base = int(std::trunc(e));
        for (int j = -5; j <= 5; ++j) {
            const int t = base + j;
            if (t < 0 || t >= int(list.size())) continue;
            const QImage& image = m_Cache[size_t(GetThumbnail(CHistoryStore::ThumbnailPathOf(list[t])))].image;
            if (image.isNull()) continue;
            const SThumbPlace place = PlaceThumbnail(j, e, w, v, image.width(), image.height());
            if (place.width <= 0 || place.height <= 0) continue;
            const QImage scaled =
                image.scaled(place.width, place.height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // The place gives the middle of the bottom edge: x 500 and width 300 cover 350 up to,
            // but not including, 650.
            const int left = int(place.x - float(place.width) * 0.5f);
            const int right = int(place.x + float(place.width) * 0.5f);
            const int topEdge = int(place.y - float(place.height));
            float opacity = place.opacity;
            // Later entries are painted over earlier ones and also replace the hovered one, so
            // where thumbnails overlap the topmost under the mouse is chosen.
            if (left <= mouse.x() && mouse.x() < right && topEdge <= mouse.y() && mouse.y() < int(place.y)) {
                hovered = list[t];
                hoveredIndex = t;
                opacity = 1.0f;
            }
            painter.setOpacity(std::max(0.0f, opacity));
            painter.drawImage(left, topEdge, scaled);
            // The mirror image is half as high, flipped top to bottom, and drawn below the
            // thumbnail with a gap that grows with nearness: 0.5 gives 20 pixels.
            const int mirrorHeight = int(float(place.height) * 0.5f);
            if (mirrorHeight > 0 && place.mirrorOpacity > 0.0f) {
                painter.setOpacity(place.mirrorOpacity);
                painter.drawImage(left, int(place.nearness * 40.0f + place.y),
                                  scaled.scaled(place.width, mirrorHeight, Qt::IgnoreAspectRatio,
                                                Qt::FastTransformation)
                                      .mirrored(false, true));
            }
        }

        if (hovered.isEmpty()) {
            // Forgetting the title makes the text fade in afresh even when the mouse returns to
            // the same entry.
            m_strLastTitle.clear();
            m_fTextFade = 0.0f;
        } else {
            drawDetails(painter, hovered, hoveredIndex, int(list.size()));
        }

        if (list.isEmpty()) {
            painter.setOpacity(1.0);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(24);
            painter.setFont(font);
            painter.setPen(kTextColour);
            painter.drawText(QRect(0, int(0.45f * float(v)), w, int(0.1f * float(v))),
                             Qt::AlignCenter | Qt::TextDontClip, tr("keine Einträge gefunden"));
            // Blending is switched back on, since the slider line below is drawn half transparent.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }

        painter.setBrush(kTextColour);
        painter.setPen(kTextColour);
        const int line = int(0.98f * float(v));
        painter.setOpacity(0.5);
        painter.drawLine(0, line, w, line);
        // With fewer than two entries there is nowhere to slide to, so no knob is drawn.
        if (list.size() >= 2) {
            painter.setOpacity(1.0);
            painter.drawEllipse(QRect(SliderKnobX(w, e, int(list.size())), line - 3, 6, 6));
        }
        m_iSliderLeft = 0;
        // The band that takes presses is taller than the line: at a view height of 1000 the line
        // lies at 980 and the band runs from 950 to 1010.
        m_iSliderTop = int(0.96f * float(v)) - 10;
        m_iSliderRight = w;
        m_iSliderBottom = v + 10;
        // The painter has to let go of the frame before it is copied into the label's pixmap.
        painter.end();
        m_pLabel->setPixmap(QPixmap::fromImage(m_Frame));
    }
    // Also set when nothing is hovered, so a double click on empty space finds an empty path.
    m_strHoveredPath = hovered;
    // Written last, so drawDetails works with the duration of the previous frame. showEvent adds
    // up the same value to choose the timer interval.
    m_pLabel->m_fRenderMs = float(MP_UI_GetElapsedMs(start));
}

// The project path comes first. Otherwise the first image stands for the entry, with the number of
// the others after it: five images end in (+4). With neither, the title is empty.
QString HDRHistoryView::EntryTitle(const QString& entryPath) {
    QString title = CHistoryStore::ProjectPathOf(entryPath);
    if (!title.isEmpty()) return title;
    const QStringList images = CHistoryStore::ImagePathsOf(entryPath);
    if (images.isEmpty()) return title;
    title = images.first();
    const int n = CHistoryStore::ImageCountOf(entryPath);
    if (n > 1) title += QStringLiteral(" (+%1)").arg(n - 1);
    return title;
}

void HDRHistoryView::drawDetails(QPainter& painter, const QString& path, int index, int count) {
    const int w = m_iViewWidth, v = m_iViewHeight;
    const QString title = ShortenTitle(EntryTitle(path), w);
    // The shortened title is compared with the one stored last time, also shortened. A new title
    // starts invisible; the same title gains 0.005 per millisecond of drawing time, so frames of
    // 20 ms need ten steps to full opacity.
    if (title == m_strLastTitle) {
        m_fTextFade = std::clamp(m_fTextFade + m_pLabel->m_fRenderMs * 0.005f, 0.0f, 1.0f);
    } else {
        m_strLastTitle = title;
        m_fTextFade = 0.0f;
    }
    painter.setOpacity(m_fTextFade);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(QStringLiteral("Arial"));
    // A view 1200 wide gets 5 + 12 = 17 points.
    font.setPointSize(w / 240 + 12);
    // On a small screen the lines would run into each other: the font
    // then takes the band's height.
    const int bandHeight = int(0.05f * float(v));
    // The check for more than 6 keeps the pixel size at 5 or above, as Qt needs a size greater
    // than zero.
    if (QFontMetrics(font).height() > bandHeight && bandHeight > 6) font.setPixelSize(bandHeight - 2);
    painter.setFont(font);
    painter.setPen(kTextColour);
    auto band = [&](float f, const QString& text) {
        // Centred on its band; a font taller than the band on a small
        // screen still shows whole.
        painter.drawText(QRect(0, int(f * float(v)), w, int(0.05f * float(v))), Qt::AlignCenter | Qt::TextDontClip,
                         text);
    };
    band(0.03f, tr("Eintrag") + QStringLiteral(" %1 / %2").arg(index + 1).arg(count));
    band(0.08f, title);
    const int width = CHistoryStore::WidthOf(path), height = CHistoryStore::HeightOf(path);
    if (width > 0 && height > 0)
        band(0.13f, tr("Auflösung") + QStringLiteral(": %1 x %2 ").arg(width).arg(height) +
                        QStringLiteral(" - %1 ").arg(double(width) * double(height) / 1000000.0, 0, 'f', 2) +
                        tr("Megapixel"));
    const QString camera = CHistoryStore::CameraDataOf(path);
    // The line is dropped if "unknown" occurs anywhere in the camera data, in upper or lower case.
    if (!camera.isEmpty() && !camera.contains(QLatin1String("unknown"), Qt::CaseInsensitive))
        band(0.85f, tr("Kameradaten") + QStringLiteral(": ") + camera);
    band(0.9f, tr("Hinzugefügt") + QStringLiteral(": ") + CHistoryStore::DateTimeOf(path));
}

// ---------------------------------------------------------------- slots

void HDRHistoryView::setAutomatic(bool on) { m_pAutoButton->setChecked(on); }

// Brings both targets into range, so the slots can add or subtract freely and need not know which
// kind is shown.
void HDRHistoryView::clampTargets() {
    m_fTargetImage = ClampPosition(m_fTargetImage, m_fLastImage);
    m_fTargetProject = ClampPosition(m_fTargetProject, m_fLastProject);
}

void HDRHistoryView::imageButtonClicked() {
    // A checkable button toggles on each click, so clicking the active one would switch it off;
    // setting both puts it back. setChecked does not emit clicked, so neither slot calls the
    // other.
    m_pImageButton->setChecked(true);
    m_pProjectButton->setChecked(false);
    clampTargets();
}

void HDRHistoryView::projectButtonClicked() {
    m_pImageButton->setChecked(false);
    m_pProjectButton->setChecked(true);
    clampTargets();
}

void HDRHistoryView::previousPage() {
    // Goes back three entries from a whole position: 7 gives 4.49, cut to 4. From 7.6 it gives
    // 5.09 and so 5. Running past the start is caught by the clamp.
    targetRef() = std::trunc(targetRef() - 2.51f);
    clampTargets();
}

void HDRHistoryView::nextPage() {
    // Adding and then cutting off lands on a whole entry: both 7 and 7.6 lead to 10.
    targetRef() = std::trunc(targetRef() + 3.0f);
    clampTargets();
}

void HDRHistoryView::toPrev() {
    // From 7 this gives 6.49 and so 6. From 7.6 it gives 7.09, so the view first settles on entry
    // 7 instead of skipping it.
    targetRef() = std::trunc(targetRef() - 0.51f);
    clampTargets();
}

void HDRHistoryView::toNext() {
    targetRef() = std::trunc(targetRef() + 1.0f);
    clampTargets();
}

void HDRHistoryView::toStart() { targetRef() = 0.0f; }

void HDRHistoryView::toEnd() { targetRef() = lastIndex(); }

void HDRHistoryView::cursorDrag(qint32 dx, qint32 dy) {
    (void)dy;
    setAutomatic(false);
    // A drag of 350 pixels moves 1.25 entries. The vertical part plays no role.
    targetRef() += float(dx) / 350.0f * 1.25f;
    clampTargets();
}

void HDRHistoryView::mousePressed(qint32 x, qint32 y) {
    // The area reports each press and each step of a drag, so those outside the slider band are
    // turned away here. Within it, the drag also turns automatic play off.
    if (y < m_iSliderTop || y > m_iSliderBottom) return;
    setAutomatic(false);
    const float span = float(m_iSliderRight - m_iSliderLeft);
    // The middle of the band gives 0.5, which with 11 entries is position 5. Points beyond the
    // ends count as the ends, and a band without width counts as the start.
    const float share = span > 0.0f ? std::clamp(float(x - m_iSliderLeft) / span, 0.0f, 1.0f) : 0.0f;
    targetRef() = float(currentList().size() - 1) * share;
}

void HDRHistoryView::doubleClick() {
    // Takes the entry hovered in the last painted frame and stores it before accept, so the path
    // is ready when the window closes.
    m_strSelectedPath = m_strHoveredPath;
    if (m_strSelectedPath.isEmpty()) return;
    setAutomatic(false);
    accept();
}

void HDRHistoryView::wheelZoom(qint32) {}

void HDRHistoryView::exitClicked() { reject(); }

void HDRHistoryView::clearClicked() {
    // The question appears only if a host is present and wants safety questions; answering no
    // leaves everything as it is, with the window still open.
    if (m_pHost && m_pHost->AskSafetyQuestions() &&
        !GUI::Dialogs().Question(this, tr("Verlauf löschen?"), tr("Wollen Sie alle Einträge des Verlaufs endgültig löschen?"),
                                 tr("Ja"), tr("Nein"), true, QMessageBox::Question))
        return;
    if (m_pHost) m_pHost->ClearHistoryFolder();
    // The cached pictures belong to the cleared history, so they go too. Closing then makes the
    // next show load the lists afresh through InitView.
    ClearThumbnailCache();
    reject();
}
