/*
 * Shows the undo levels as a row of framed thumbnails and keeps the row in step with the level
 * folders on disk. Five parallel vectors hold the widgets and texts, and a position in them is
 * taken as the level number, so entries come and go only through AddUndoPoint and removeEntry.
 * Clicks are turned into a position by indexOfSender. A removal changes the disk first and the row
 * second; if the disk step fails, RebuildFromDisk makes the row anew from the folders.
 */
#include "dialogs/timeline/timeline_dock.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <sys/stat.h>

#include <array>
#include <mutex>
#include <new>

#include "core/split_preview.h"
#include "files/undo/undo_levels.h"
#include "gui/dialog_service.h"
#include "gui/exposure_label.h"
#include "gui/icons.h"
#include "gui/window_bases.h"
#include "model/image_loader.h"
#include "platform/file_names.h"

namespace {

QString richToolTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// An undo level's picture is no file of the program's own: a project
// brings its levels along, from whoever sent it. Named in the rich text of
// the hover, Qt would decode it here; it is decoded in the decoder process
// instead, like every picture file, and goes into the hover as a PNG of
// the program's own making (a data address), so that the tool tip reads no
// file. A file beyond this size is no picture the program wrote.
constexpr qint64 kMaxUndoPictureBytes = qint64(64) << 20;

// The data address of the picture at path; empty when it cannot be read.
// The last few are kept (a hover comes again and again) while the file
// stays as it was.
QString pictureAddress(const QString& path) {
    struct SEntry {
        QString path;
        qint64 bytes = -1, time = -1;
        QString address;
    };
    static std::mutex lock;
    // A ring of four slots: next runs 0, 1, 2, 3 and back to 0, so a fifth picture replaces the
    // first one stored. An unused slot has size -1, which no file has, and never matches.
    static std::array<SEntry, 4> kept;
    static size_t next = 0;
    struct stat st {};
    if (::stat(kf::platform::encodeFileName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return QString();
    const qint64 bytes = qint64(st.st_size);
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005. Together with the size it tells a
    // rewritten file from the one decoded earlier.
    const qint64 time = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    {
        // The lock covers the lookup and the store but not the decoding between them, so a slow
        // picture holds up no other caller. Two callers may then decode the same picture and fill
        // two slots.
        const std::lock_guard<std::mutex> guard(lock);
        for (const SEntry& e : kept)
            if (e.path == path && e.bytes == bytes && e.time == time) return e.address;
    }
    const QImage image = kfload::LoadSmallPicture(path, kMaxUndoPictureBytes);
    QString address;
    if (!image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        // Quick to write: it is read back at once, and only here.
        if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG", 90))
            address = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }
    const std::lock_guard<std::mutex> guard(lock);
    // A failed decoding is stored too, with an empty address, so an unreadable file is not decoded
    // again at each hover. A new size or time of the file brings a fresh attempt.
    kept[next] = SEntry{path, bytes, time, address};
    next = (next + 1) % kept.size();
    return address;
}

}  // namespace

// The host is not owned. UpdateTitle at the end already asks it for the free space, so a host
// passed here must be able to answer during construction.
HDRTimelineDockWidget::HDRTimelineDockWidget(const QString& title, QWidget* parent, ITimelineHost* host,
                                             Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags), m_pHost(host), m_strBaseTitle(title) {
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(640);
    setFixedHeight(188);

    m_pRowLayout = new QHBoxLayout;
    m_pRowLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pContent = new QWidget;
    m_pContent->setLayout(m_pRowLayout);
    m_pScrollArea = new QScrollArea;
    m_pScrollArea->setWidget(m_pContent);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    setWidget(m_pScrollArea);

    m_vLabels.reserve(100);
    m_vLoadButtons.reserve(100);
    m_vDeleteButtons.reserve(100);
    m_vFrames.reserve(100);
    m_vTexts.reserve(100);
    UpdateTitle();
}

// Appends an entry at the right end and makes it the only selected one. With no thumbnail, a size
// of zero or less, or no memory for the pixels, the label stays empty and gets no hover. The entry
// is added all the same, so that positions and level numbers do not drift apart.
void HDRTimelineDockWidget::AddUndoPoint(const uint16_t* thumbnail, int width, int height, int level,
                                         const QString& text, bool updateTitle) {
    auto* frame = new QGroupBox(text, this);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_pRowLayout->addWidget(frame);
    m_vFrames.push_back(frame);

    auto* label = new HDRExposureLabel(this);
    frameLayout->addWidget(label);
    label->SetSelected(false);
    std::vector<uint32_t> argb;
    bool converted = false;
    if (thumbnail && width > 0 && height > 0) {
        try {
            argb.resize(size_t(width) * size_t(height));
            converted = true;
        } catch (const std::bad_alloc&) {
        }
    }
    if (converted) {
        MP_UI_RGB16ToARGB32(width, height, thumbnail, argb.data());
        // The image only borrows the pixels in argb, with width * 4 bytes a row (640 for 160
        // pixels), so the pixmap is made from it while the vector is alive.
        const QImage image(reinterpret_cast<const uchar*>(argb.data()), width, height, width * 4,
                           QImage::Format_ARGB32);
        label->setPixmap(QPixmap::fromImage(image));
        label->setScaledContents(true);
        label->setFixedSize(160, 120);
        label->m_iBorderWidth = 2;
        label->m_bKeepSelected = true;
        label->m_bIgnoreClicks = true;
        connect(label, &HDRExposureLabel::entered, this, &HDRTimelineDockWidget::labelEntered);
        connect(label, &HDRExposureLabel::left, this, &HDRTimelineDockWidget::labelLeft);
    }
    m_vLabels.push_back(label);
    m_vTexts.push_back(text);

    auto* buttons = new QVBoxLayout;
    frameLayout->addLayout(buttons);
    auto* load = new QPushButton(this);
    load->setIcon(GUI::ThemeIcon(QStringLiteral("TimelineLoad")));
    load->setToolTip(richToolTip(tr("tooltip Timeline-Punkt einladen")));
    load->setCheckable(false);
    load->setFixedSize(24, 24);
    buttons->addWidget(load, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(load, &QPushButton::clicked, this, &HDRTimelineDockWidget::loadButtonClicked);
    auto* del = new QPushButton(this);
    del->setIcon(GUI::ThemeIcon(QStringLiteral("TimelineDelete")));
    del->setToolTip(richToolTip(tr("tooltip Timeline-Punkt löschen")));
    del->setCheckable(false);
    del->setFixedSize(24, 24);
    buttons->addWidget(del, 0, Qt::AlignHCenter | Qt::AlignBottom);
    connect(del, &QPushButton::clicked, this, &HDRTimelineDockWidget::deleteButtonClicked);
    m_vLoadButtons.push_back(load);
    m_vDeleteButtons.push_back(del);

    for (HDRExposureLabel* l : m_vLabels) l->SetSelected(l == label);

    m_pContent->adjustSize();
    // The scroll bar's maximum grows only once the layout has run; read earlier, it would stop
    // short of the new entry. Other handlers may run here: the vectors are complete by now, while
    // m_iHighestIndex is set afterwards.
    QCoreApplication::processEvents();
    m_pScrollArea->horizontalScrollBar()->setValue(m_pScrollArea->horizontalScrollBar()->maximum());

    m_iHighestIndex = level;
    if (updateTitle) UpdateTitle();
}

// The label and buttons were reparented to the frame by its layout, so they go first: deleting the
// frame takes its children along, and their pointers would then be deleted a second time. Later
// entries move down by one.
void HDRTimelineDockWidget::removeEntry(int i) {
    if (i < 0 || i >= GetUndoPointCount()) return;
    delete m_vLabels[size_t(i)];
    delete m_vLoadButtons[size_t(i)];
    delete m_vDeleteButtons[size_t(i)];
    delete m_vFrames[size_t(i)];
    m_vLabels.erase(m_vLabels.begin() + i);
    m_vLoadButtons.erase(m_vLoadButtons.begin() + i);
    m_vDeleteButtons.erase(m_vDeleteButtons.begin() + i);
    m_vFrames.erase(m_vFrames.begin() + i);
    m_vTexts.erase(m_vTexts.begin() + i);
}

void HDRTimelineDockWidget::deleteAllEntries() {
    while (!m_vLabels.empty()) removeEntry(GetUndoPointCount() - 1);
}

// The row changes only after the disk has. With levels 0 to 4, removing 2 makes the old 3 and 4
// the new 2 and 3, and m_iHighestIndex falls from 4 to 3. The index is checked against
// m_iHighestIndex here and against the row in removeEntry.
bool HDRTimelineDockWidget::RemoveUndoPoint(int i) {
    if (i < 0 || i > m_iHighestIndex) return false;
    QString failed;
    if (!kf::files::RemoveUndoLevel(m_pHost->UserFolder(), i, m_iHighestIndex, &failed)) {
        // The folders on disk no longer match the strip: showing them as
        // they are keeps "Load" on a point loading that point's level.
        m_pHost->ReportError(tr("Undo-Punkt konnte nicht gelöscht werden: %1").arg(failed));
        RebuildFromDisk();
        return false;
    }
    removeEntry(i);
    m_pHost->SetUndoLevel(m_pHost->UndoLevel() - 1);
    --m_iHighestIndex;
    UpdateTitle();
    m_pHost->SyncTimelineWindow();
    return true;
}

// The folders decide: 8 of them give entries 0 to 7 and undo level 7, none gives -1. A level with
// an empty thumbnail still gets its entry. The title is refreshed once at the end, since each
// refresh measures the disk usage.
void HDRTimelineDockWidget::RebuildFromDisk() {
    const QString folder = m_pHost->UserFolder();
    const int count = kf::files::CountUndoLevelsOnDisk(folder);
    deleteAllEntries();
    m_iHighestIndex = -1;
    for (int n = 0; n < count; ++n) {
        kf::files::SRgb16Picture thumb;
        const QString level = kf::files::UndoLevelFolder(folder, n);
        kf::files::ReadUndoThumbnail(level + QLatin1String(kf::files::kUndoThumbFile), &thumb);
        AddUndoPoint(thumb.IsEmpty() ? nullptr : thumb.pixels.data(), thumb.width, thumb.height, n,
                     kf::files::ReadUndoDateTime(level), false);
    }
    m_iHighestIndex = count - 1;
    m_pHost->SetUndoLevel(count - 1);
    UpdateTitle();
    m_pHost->SyncTimelineWindow();
}

// During a level switch the entries survive, and this one call uses up the flag. m_iHighestIndex
// falls to -1 in both cases, so after a switch it has to be set again to match the entries kept.
void HDRTimelineDockWidget::Clear() {
    if (!m_bSwitching) deleteAllEntries();
    m_iHighestIndex = -1;
    m_bSwitching = false;
    UpdateTitle();
}

void HDRTimelineDockWidget::ClearSelection() {
    for (HDRExposureLabel* l : m_vLabels) l->SetSelected(false);
}

void HDRTimelineDockWidget::SelectUndoPoint(int index) {
    if (index >= 0 && index < GetUndoPointCount()) m_vLabels[size_t(index)]->SetSelected(true);
}

// Values that are unknown or zero are left out, except a free space of zero. Three points, 1.5 GB
// used and 120 GB free append " - 3 Undo-Einträge - 1.50 GB (120.00 GB verfügbar)".
void HDRTimelineDockWidget::UpdateTitle() {
    QString title = m_strBaseTitle;
    const int n = GetUndoPointCount();
    if (n > 0)
        title += QString::asprintf(" - %d ", n) + (n == 1 ? tr("Undo-Eintrag") : tr("Undo-Einträge"));
    const double usage = GetUndoDiskUsage();
    if (usage > 0.0) title += QString::asprintf(" - %.2f GB ", usage);
    const double freeGB = m_pHost ? m_pHost->FreeDiskSpaceGB() : -1.0;
    if (freeGB >= 0.0) title += QString::asprintf("(%.2f GB ", freeGB) + tr("verfügbar") + QStringLiteral(")");
    setWindowTitle(title);
}

double HDRTimelineDockWidget::GetUndoDiskUsage() const {
    // Minus one byte in GB: being negative, it keeps the usage out of the title. Returning before
    // m_pHost is used also lets the constructor's UpdateTitle run with a null host.
    if (m_iHighestIndex < 0) return -1.0 / 1073741824.0;
    return kf::files::UndoDiskUsageGB(m_pHost->UserFolder(), m_iHighestIndex);
}

int HDRTimelineDockWidget::CalcUndoPointsToRemove(int maxCount, double reserveGB) const {
    return kf::files::UndoPointsToRemove(m_iHighestIndex, GetUndoDiskUsage(), m_pHost->FreeDiskSpaceGB(), maxCount,
                                         reserveGB);
}

// The loop first works out how many of the oldest levels must go, without touching the disk; one
// call then removes them together. expected scales the progress, and zero or less ends the method
// at once. A single remaining level is not removed.
int HDRTimelineDockWidget::RemoveOldestUndoPoints(int maxCount, double reserveGB, int expected) {
    if (expected <= 0 || m_iHighestIndex < 1) return 0;
    // The folder sizes are measured once; each removal only subtracts its
    // level instead of walking every folder again.
    const QString folder = m_pHost->UserFolder();
    const std::vector<qint64> sizes = kf::files::UndoLevelSizes(folder, m_iHighestIndex);
    qint64 usage = -1;
    for (qint64 s : sizes) usage += s;
    const double gib = 1073741824.0;
    const double freeAtStart = m_pHost->FreeDiskSpaceGB();
    int count = 0;
    qint64 removedBytes = 0;
    while (true) {
        // The state as it would be after count removals: a highest index of 9 is tested as 9, 8, 7
        // and so on. A negative free space means unknown and is passed on unchanged.
        const int highest = m_iHighestIndex - count;
        const double freeGB = freeAtStart < 0.0 ? freeAtStart : freeAtStart + double(removedBytes) / gib;
        if (!kf::files::UndoRemovalNeeded(highest, double(usage - removedBytes) / gib, freeGB, maxCount, reserveGB))
            break;
        removedBytes += sizes[size_t(count)];
        ++count;
        // Counting fills the first half of the progress: with expected 4, the first level gives
        // 0.125. The cap holds it at 0.5 when more levels go than expected.
        m_pHost->RemovalProgress(std::min(1.0f, float(count) / float(expected)) * 0.5f);
    }
    if (count == 0) {
        m_pHost->RemovalProgress(1.0f);
        return 0;
    }
    QString failed;
    const int highestBefore = m_iHighestIndex;
    if (!kf::files::RemoveOldestUndoLevels(folder, count, highestBefore, &failed)) {
        m_pHost->ReportError(tr("Undo-Punkt konnte nicht gelöscht werden: %1").arg(failed));
        RebuildFromDisk();
        m_pHost->RemovalProgress(1.0f);
        // RebuildFromDisk has set m_iHighestIndex from the folders still there, so the difference
        // is the number really removed: 9 before and 7 after gives 2.
        return highestBefore - m_iHighestIndex;
    }
    for (int i = 0; i < count; ++i) removeEntry(0);
    m_iHighestIndex -= count;
    m_pHost->SetUndoLevel(m_pHost->UndoLevel() - count);
    UpdateTitle();
    m_pHost->SyncTimelineWindow();
    m_pHost->RemovalProgress(1.0f);
    return count;
}

void HDRTimelineDockWidget::AdjustSizeIfFloating(bool flag) {
    if (isFloating() && flag) resize(sizeHint());
}

QString HDRTimelineDockWidget::PointText(int index) const {
    return index >= 0 && index < GetUndoPointCount() ? m_vTexts[size_t(index)] : QString();
}

// The text is escaped because it is placed inside markup. If neither picture file yields an
// address, the hover consists of the heading alone.
QString HDRTimelineDockWidget::HoverText(int index) const {
    if (index < 0 || index >= GetUndoPointCount()) return QString();
    // Built from the point's current number, so a renumbering by a removal
    // never shows another level's picture.
    const QString folder = kf::files::UndoLevelFolder(m_pHost->UserFolder(), index);
    QString picture = folder + QLatin1String(kf::files::kUndoPicture);
    if (!kf::platform::pathExists(picture)) picture = folder + QLatin1String(kf::files::kUndoPictureJpeg);
    QString html = QStringLiteral("<H3>") + m_vTexts[size_t(index)].toHtmlEscaped() + QStringLiteral("<br/>") +
                   QStringLiteral("</H3>");
    // The base64 alphabet needs no escaping inside the quoted attribute.
    const QString address = pictureAddress(picture);
    if (!address.isEmpty()) html += QStringLiteral("<img src = '") + address + QStringLiteral("'>");
    return html;
}

HDRExposureLabel* HDRTimelineDockWidget::Thumbnail(int i) const {
    return i >= 0 && i < GetUndoPointCount() ? m_vLabels[size_t(i)] : nullptr;
}
QPushButton* HDRTimelineDockWidget::LoadButton(int i) const {
    return i >= 0 && i < GetUndoPointCount() ? m_vLoadButtons[size_t(i)] : nullptr;
}
QPushButton* HDRTimelineDockWidget::DeleteButton(int i) const {
    return i >= 0 && i < GetUndoPointCount() ? m_vDeleteButtons[size_t(i)] : nullptr;
}
QGroupBox* HDRTimelineDockWidget::Frame(int i) const {
    return i >= 0 && i < GetUndoPointCount() ? m_vFrames[size_t(i)] : nullptr;
}
bool HDRTimelineDockWidget::IsSelected(int i) const {
    const HDRExposureLabel* l = Thumbnail(i);
    return l && l->IsSelected();
}

// Works only within a slot called by a signal, as sender() is null otherwise. That case, and a
// widget outside the row, give -1, which the callers have to handle.
int HDRTimelineDockWidget::indexOfSender() const {
    const QObject* from = sender();
    for (int i = 0; i < GetUndoPointCount(); ++i)
        if (m_vLabels[size_t(i)] == from || m_vLoadButtons[size_t(i)] == from || m_vDeleteButtons[size_t(i)] == from)
            return i;
    return -1;
}

// Centres a box of w + 20 by h + 30 on the main window. QRect's right() is left + width - 1, hence
// the + 1: left 0, right 1919 and w 800 give x = 960 - 410 = 550.
QPoint HDRTimelineDockWidget::HoverPosition() const {
    int w = 0, h = 0;
    m_pHost->HoverPreviewSize(&w, &h);
    const QRect g = m_pHost->MainWindowGeometry();
    const int x = g.left() + (g.right() - g.left() + 1) / 2 - (w + 20) / 2;
    const int y = g.top() + (g.bottom() - g.top() + 1) / 2 - (h + 30) / 2;
    return QPoint(x, y);
}

void HDRTimelineDockWidget::labelEntered() {
    const int i = indexOfSender();
    if (i < 0) return;
    QToolTip::showText(HoverPosition(), HoverText(i), m_vLabels[size_t(i)]);
}

void HDRTimelineDockWidget::labelLeft() {}

// The current state is saved first when the change counter is above threshold: a counter of 3 is
// saved on a double click (2) but not on the load button (3). The save precedes the test of i, so
// it happens even when no entry was found.
void HDRTimelineDockWidget::loadLevel(int i, int threshold) {
    if (m_pHost->ChangeCounter() > threshold) m_pHost->SaveUndoPoint();
    if (i < 0) return;
    // Makes the Clear inside the load keep the entries. The reset after the load covers one that
    // ended before reaching Clear; a flag left on would make the next Clear keep entries too.
    m_bSwitching = true;
    const bool loaded = m_pHost->LoadUndoPoint(i);
    // A level that could not be loaded keeps the strip as it was.
    m_bSwitching = false;
    if (!loaded) return;
    ClearSelection();
    SelectUndoPoint(i);
}

void HDRTimelineDockWidget::loadButtonClicked() { loadLevel(indexOfSender(), 3); }

void HDRTimelineDockWidget::deleteButtonClicked() {
    const int i = indexOfSender();
    if (i < 0) return;
    if (m_pHost->AskSafetyQuestions()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Löschen eines Undo-Punktes"),
                          tr("Soll dieser Undo-Punkt wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
        box.setObjectName(QStringLiteral("timeline_delete_question"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        if (!GUI::Dialogs().RunMessageBox(box)) return;
    }
    RemoveUndoPoint(i);
}

void HDRTimelineDockWidget::labelClicked() {
    const QObject* from = sender();
    for (HDRExposureLabel* l : m_vLabels) l->SetSelected(l == from);
}

void HDRTimelineDockWidget::labelDoubleClicked() {
    const int i = indexOfSender();
    if (i >= 0) {
        ClearSelection();
        SelectUndoPoint(i);
    }
    loadLevel(i, 2);
}

void HDRTimelineDockWidget::closeEvent(QCloseEvent* event) {
    // Sent before the base class handles the event, so directly connected slots run before the
    // dock is hidden.
    emit SigClosed();
    QDockWidget::closeEvent(event);
}
