// The undo timeline dock: its title, adding, deleting and loading points,
// pruning by count and disk reserve with a fake disk, a folder that cannot
// be moved, the hover picture and screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>
#include <unistd.h>

#include "dialogs/timeline/timeline_dock.h"
#include "files/undo/undo_levels.h"
#include "gui/dialog_service.h"
#include "gui/exposure_label.h"
#include "gui/gui_support.h"
#include "gui/window_bases.h"
#include "model/photo_reader.h"

using namespace kf::files;

namespace {

// Answers the dock from plain fields that a test sets beforehand and logs what the dock asks for,
// so disk space, unsaved changes and failed loads can be staged without a main window. The undo
// level works both ways: the dock writes it through SetUndoLevel and the tests read it back from
// the level field.
class FakeTimelineHost : public ITimelineHost {
public:
    QString UserFolder() const override { return folder; }
    // Logs the request but writes no level, so a "save" in the log doesn't add a point to the
    // strip or the disk.
    void SaveUndoPoint() override { calls << QStringLiteral("save"); }
    // The call is logged before the result is returned, so a load that fails still shows up in
    // calls.
    bool LoadUndoPoint(int level) override {
        calls << QStringLiteral("load %1").arg(level);
        return loadResult;
    }
    int UndoLevel() const override { return level; }
    void SetUndoLevel(int l) override { level = l; }
    void SyncTimelineWindow() override { ++syncs; }
    int ChangeCounter() const override { return changes; }
    // The expected hover position rests on this size: the dock allows 640 + 20 by 480 + 30 pixels
    // around the picture and centres that in the 1920x1080 main window.
    void HoverPreviewSize(int* w, int* h) const override {
        *w = 640;
        *h = 480;
    }
    QRect MainWindowGeometry() const override { return QRect(0, 0, 1920, 1080); }
    double FreeDiskSpaceGB() const override { return freeGB; }
    bool AskSafetyQuestions() const override { return ask; }
    void ReportError(const QString& text) override { errors << text; }
    void RemovalProgress(float f) override { progress << f; }

    QString folder;
    QStringList calls, errors;
    QList<float> progress;
    // -1 means there is no undo point yet; addLevels raises it to the newest index.
    int level = -1;
    int syncs = 0;
    // Compared with a threshold when a point is loaded: at 3 the dock loads straight away, at 4 it
    // saves first.
    int changes = 0;
    // A negative value means the free space is unknown: the title then leaves it out and pruning
    // removes nothing.
    double freeGB = 100.0;
    bool ask = false;
    bool loadResult = true;
};

// Photographs a message box before the base class answers it, because the box has to be captured
// while its question is still open.
class ShootingDialogs : public GUI::CAnsweringDialogService {
public:
    QString shot;
    bool RunMessageBox(HDRMessageBox& box) override {
        if (!shot.isEmpty()) kftest::Screenshot(&box, shot);
        // Cleared after one use, so a name set by a test applies to the next box alone.
        shot.clear();
        return CAnsweringDialogService::RunMessageBox(box);
    }
};

// A thumbnail with a colour ramp (hue by k).
SRgb16Picture thumbnail(int k) {
    SRgb16Picture t;
    t.width = kUndoThumbWidth;
    t.height = kUndoThumbHeight;
    // Three 16-bit values per pixel; the cast comes first so that the product is computed in
    // size_t rather than int.
    t.pixels.resize(size_t(t.width) * t.height * 3);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            uint16_t* p = t.pixels.data() + (size_t(y) * t.width + x) * 3;
            p[0] = uint16_t(((x * 300 + k * 9000) % 65536));
            p[1] = uint16_t((y * 400 + k * 5000) % 65536);
            // Stays within 20000 to 59999 for the indices used here: k = 6 gives 42000 % 40000 =
            // 2000, so 22000.
            p[2] = uint16_t(20000 + (k * 7000) % 40000);
        }
    return t;
}

class TimelineDockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // When this fails, SetUp returns at once and dock stays null; TearDown still runs, and
        // resetting an empty pointer does nothing.
        ASSERT_TRUE(root.isValid());
        // The trailing slash matters, since the tests append names such as "temp2" directly to
        // this path.
        host.folder = root.path() + "/Keenframe standard/";
        QDir().mkpath(host.folder);
        GUI::SetDialogService(&dialogs);
        dock = std::make_unique<HDRTimelineDockWidget>(QStringLiteral("Timeline Window"), nullptr, &host);
        dock->resize(900, 188);
    }
    void TearDown() override {
        // The dock goes first, while the dialog service it may use is still installed.
        dock.reset();
        GUI::SetDialogService(nullptr);
    }
    // Levels 0..n-1 on disk (marker, sized filler, picture) and in the strip.
    void addLevels(int n, qint64 fillerBytes = 1000, int first = 0) {
        // Covers first to first + n - 1, so addLevels(2, 0, 1) adds levels 1 and 2 behind an
        // existing level 0.
        for (int i = first; i < first + n; ++i) {
            const QString folder = UndoLevelFolder(host.folder, i);
            QDir().mkpath(folder);
            QFile marker(folder + "marker");
            // A failed ASSERT leaves just this helper; the calling test carries on and fails at
            // its own checks.
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
            // The marker keeps the number the level was created with and travels with its folder.
            // After a renumbering it tells which old level now sits at an index.
            marker.write(QByteArray::number(i));
            marker.close();
            QFile filler(folder + "filler");
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            ASSERT_TRUE(filler.resize(fillerBytes));  // sparse: costs no disk
            filler.close();
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(levelColour(i));
            picture.save(folder + "undo.png");
            const SRgb16Picture t = thumbnail(i);
            WriteUndoThumbnail(folder + "undo.dat", t);
            // The same date goes to the folder and to the strip, so a frame title compares equal
            // whichever of the two it came from. Level 3 gets 10 + 3, hence 06:13:00.
            WriteUndoDateTime(folder, QStringLiteral("14.12.26 - 06:%1:00").arg(10 + i));
            dock->AddUndoPoint(t.pixels.data(), t.width, t.height, i, QStringLiteral("14.12.26 - 06:%1:00").arg(10 + i),
                               true);
            // Keeps the host's level at the newest point, from which the removal tests expect it
            // to drop.
            host.level = i;
        }
    }
    QString markerOf(int i) const {
        QFile f(UndoLevelFolder(host.folder, i) + "marker");
        // A missing folder or file gives an empty string, which differs from every marker written.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QStringList frameTitles() const {
        QStringList t;
        for (int i = 0; i < dock->GetUndoPointCount(); ++i) t << dock->Frame(i)->title();
        return t;
    }
    // Each level's picture has a colour of its own.
    static QColor levelColour(int i) { return QColor(90 + 10 * i, 110, 140); }
    // The picture an <img> of a hover text shows, as the rich text loads
    // it (null when it names none or none loads).
    static QImage hoverImage(const QString& html) {
        // The capture ends at the next single quote, so an unescaped apostrophe in the address
        // would cut it short and no picture would load.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<img src = '([^']*)'")).match(html);
        if (!m.hasMatch()) return QImage();
        QTextDocument doc;
        doc.setHtml(html);
        return doc.resource(QTextDocument::ImageResource, QUrl(m.captured(1))).value<QImage>();
    }

    QTemporaryDir root;
    FakeTimelineHost host;
    ShootingDialogs dialogs;
    // Declared last and so destroyed first: the dock holds a pointer to the host above it.
    std::unique_ptr<HDRTimelineDockWidget> dock;
};

}  // namespace

TEST_F(TimelineDockTest, ConstructionAndTitle) {
    EXPECT_EQ(dock->allowedAreas(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(dock->minimumWidth(), 640);
    EXPECT_EQ(dock->height(), 188);
    EXPECT_EQ(dock->HighestIndex(), -1);
    EXPECT_EQ(dock->ScrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // With no points the title has neither count nor usage, and no space before the bracket.
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Timeline Window(100.00 GB verfügbar)"));

    addLevels(1, 0);
    // One point, files of two bytes (marker "0" and the rest): usage shown.
    EXPECT_TRUE(dock->windowTitle().startsWith(QStringLiteral("Timeline Window - 1 Undo-Eintrag - ")));
    EXPECT_TRUE(dock->windowTitle().endsWith(QStringLiteral(" GB (100.00 GB verfügbar)")));
    addLevels(2, 0, 1);
    EXPECT_TRUE(dock->windowTitle().startsWith(QStringLiteral("Timeline Window - 3 Undo-Einträge - ")));

    host.freeGB = -1.0;
    dock->UpdateTitle();
    EXPECT_FALSE(dock->windowTitle().contains(QStringLiteral("verfügbar")));
}

TEST_F(TimelineDockTest, TitleWithUsageInGigabytes) {
    // Two fillers of 2^30 bytes must read as 2.00, which pins the unit: with 10^9 bytes to the
    // gigabyte it would be 2.15. The small files beside them vanish in the rounding.
    addLevels(2, qint64(1) << 30);  // 1 GB of sparse filler per level
    host.freeGB = 12.5;
    // The fake disk announces no change, so the title has to be refreshed by hand.
    dock->UpdateTitle();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Timeline Window - 2 Undo-Einträge - 2.00 GB (12.50 GB verfügbar)"));
}

TEST_F(TimelineDockTest, AddingSelectsTheNewestAndScrollsToIt) {
    addLevels(12);
    EXPECT_EQ(dock->GetUndoPointCount(), 12);
    EXPECT_EQ(dock->HighestIndex(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(dock->IsSelected(i));
    EXPECT_TRUE(dock->IsSelected(11));
    EXPECT_EQ(dock->Thumbnail(3)->size(), QSize(160, 120));
    EXPECT_EQ(dock->LoadButton(3)->size(), QSize(24, 24));
    EXPECT_TRUE(dock->LoadButton(3)->toolTip().startsWith(QStringLiteral("<H4><p>")));
    EXPECT_EQ(dock->Frame(3)->title(), QStringLiteral("14.12.26 - 06:13:00"));
    // Clicks on a thumbnail change nothing.
    kftest::Click(dock->Thumbnail(2), QPoint(10, 10));
    EXPECT_FALSE(dock->IsSelected(2));

    dock->ClearSelection();
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(dock->IsSelected(i));
    dock->SelectUndoPoint(4);
    EXPECT_TRUE(dock->IsSelected(4));
}

TEST_F(TimelineDockTest, ClearKeepsThePointsWhileSwitching) {
    addLevels(3);
    dock->SetSwitching(true);
    // While switching, this call resets the highest index and uses up the flag but leaves the
    // frames alone. The second call, with the flag gone, empties the strip.
    dock->Clear();
    EXPECT_EQ(dock->GetUndoPointCount(), 3);
    EXPECT_EQ(dock->HighestIndex(), -1);
    EXPECT_FALSE(dock->IsSwitching());
    dock->Clear();
    EXPECT_EQ(dock->GetUndoPointCount(), 0);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Timeline Window(100.00 GB verfügbar)"));
}

TEST_F(TimelineDockTest, DeletingTheMiddleOfThreeAsksAndRenumbers) {
    addLevels(3);
    host.ask = true;
    dialogs.AnswerNo();
    dock->DeleteButton(1)->click();
    EXPECT_EQ(dock->GetUndoPointCount(), 3);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Löschen eines Undo-Punktes"));
    EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("Soll dieser Undo-Punkt wirklich gelöscht werden?"));

    dialogs.shot = QStringLiteral("timeline_delete_question");
    dialogs.AnswerYes();
    dock->DeleteButton(1)->click();
    EXPECT_EQ(dock->GetUndoPointCount(), 2);
    EXPECT_EQ(host.level, 1);
    EXPECT_EQ(dock->HighestIndex(), 1);
    EXPECT_EQ(markerOf(0), "0");
    // Old level 2 has moved down into the deleted level's folder, so its marker now reads at index
    // 1.
    EXPECT_EQ(markerOf(1), "2");
    EXPECT_FALSE(QFileInfo::exists(host.folder + "temp2"));
    EXPECT_EQ(frameTitles(), (QStringList{"14.12.26 - 06:10:00", "14.12.26 - 06:12:00"}));
    EXPECT_GT(host.syncs, 0);

    // Without the safety option nothing is asked.
    host.ask = false;
    dock->DeleteButton(0)->click();
    EXPECT_EQ(dock->GetUndoPointCount(), 1);
    // Still the two earlier questions, one answered no and one yes.
    EXPECT_EQ(dialogs.Requests().size(), 2);
    EXPECT_EQ(markerOf(0), "2");
}

TEST_F(TimelineDockTest, LoadButtonSavesFirstOnlyAboveThree) {
    addLevels(3);
    host.changes = 3;
    dock->LoadButton(1)->click();
    EXPECT_EQ(host.calls, QStringList{"load 1"});
    EXPECT_TRUE(dock->IsSelected(1));
    EXPECT_FALSE(dock->IsSelected(2));
    EXPECT_FALSE(dock->IsSwitching());

    host.calls.clear();
    host.changes = 4;
    dock->LoadButton(0)->click();
    EXPECT_EQ(host.calls, (QStringList{"save", "load 0"}));

    // A level that cannot be loaded keeps the selection as it was.
    host.calls.clear();
    host.changes = 0;
    host.loadResult = false;
    dock->LoadButton(2)->click();
    EXPECT_EQ(host.calls, QStringList{"load 2"});
    // Point 0 was selected by the previous successful load and must stay so.
    EXPECT_TRUE(dock->IsSelected(0));
    EXPECT_FALSE(dock->IsSelected(2));
    EXPECT_EQ(dock->GetUndoPointCount(), 3);
}

TEST_F(TimelineDockTest, PruningByCount) {
    addLevels(7);
    // Seven points with five allowed leaves two to remove; a reserve of 0.0 GB adds no demand of
    // its own.
    EXPECT_EQ(dock->CalcUndoPointsToRemove(5, 0.0), 2);
    EXPECT_EQ(dock->RemoveOldestUndoPoints(5, 0.0, 2), 2);
    EXPECT_EQ(dock->GetUndoPointCount(), 5);
    EXPECT_EQ(dock->HighestIndex(), 4);
    EXPECT_EQ(host.level, 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(markerOf(i), QString::number(i + 2));
    EXPECT_FALSE(QFileInfo::exists(host.folder + "temp5"));
    EXPECT_EQ(frameTitles().first(), QStringLiteral("14.12.26 - 06:12:00"));
    ASSERT_FALSE(host.progress.isEmpty());
    EXPECT_FLOAT_EQ(host.progress.last(), 1.0f);
    // Nothing to remove is reported as -1, not 0.
    EXPECT_EQ(dock->CalcUndoPointsToRemove(5, 0.0), -1);
}

TEST_F(TimelineDockTest, PruningByDiskReserveStopsAtOnePoint) {
    addLevels(6, (qint64(1) << 29) - 200000);  // just under 0.5 GB each with the pictures
    host.freeGB = 4.0;
    // 10 GB wanted and 4 GB free leaves 6 GB short; at about 0.5 GB a level that makes 12. The
    // estimate isn't capped by the six points that exist.
    EXPECT_EQ(dock->CalcUndoPointsToRemove(50, 10.0), 12);
    // The fake disk stays at 4 GB whatever is deleted, so the reserve is never reached and the
    // rule that keeps the newest point ends the removal after five.
    EXPECT_EQ(dock->RemoveOldestUndoPoints(50, 10.0, 12), 5);
    EXPECT_EQ(dock->GetUndoPointCount(), 1);
    EXPECT_EQ(markerOf(0), "5");
    EXPECT_EQ(dock->CalcUndoPointsToRemove(50, 10.0), -1);  // the newest stays

    // An unknown free space removes nothing.
    dock->Clear();
    // Emptied by hand so that the next levels start from a clean folder and match the strip.
    QDir(host.folder).removeRecursively();
    QDir().mkpath(host.folder);
    addLevels(7);
    host.freeGB = -1.0;
    EXPECT_EQ(dock->CalcUndoPointsToRemove(5, 0.0), -1);
    EXPECT_EQ(dock->RemoveOldestUndoPoints(5, 0.0, 2), 0);
    EXPECT_EQ(dock->GetUndoPointCount(), 7);
}

TEST_F(TimelineDockTest, ABlockedFolderIsReportedAndTheStripFollowsTheDisk) {
    addLevels(4);
    const QString blocked = host.folder + "temp2";
    // The immutable flag stops even root from renaming the folder. Setting it needs root and a
    // file system that supports it; elsewhere the test is skipped.
    if (geteuid() != 0 || QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), blocked}) != 0)
        GTEST_SKIP() << "folders cannot be locked here";
    const bool removed = dock->RemoveUndoPoint(0);
    // Unlocked before anything is checked, as the temporary directory could not be deleted with a
    // locked folder inside.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), blocked});
    EXPECT_FALSE(removed);
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].contains(blocked));
    // On disk temp0 now holds the old level 1 and temp1 is missing: the
    // strip shows that one level, so loading it loads what it shows.
    EXPECT_EQ(CountUndoLevelsOnDisk(host.folder), 1);
    // Folders temp2 and temp3 are still on disk, but counting stops at the gap left by temp1.
    EXPECT_EQ(dock->GetUndoPointCount(), 1);
    EXPECT_EQ(dock->HighestIndex(), 0);
    EXPECT_EQ(host.level, 0);
    EXPECT_EQ(frameTitles(), QStringList{"14.12.26 - 06:11:00"});
}

TEST_F(TimelineDockTest, HoverShowsThePointsOwnPictureAfterARemoval) {
    addLevels(3);
    dock->RemoveUndoPoint(0);
    // The old level 2 is now point 1: its hover shows temp1's picture.
    const QString html = dock->HoverText(1);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<H3>14.12.26 - 06:12:00<br/></H3><img src = '")));
    const QImage shown = hoverImage(html);
    // Also catches a picture that did not load, since a null image has size 0x0.
    ASSERT_EQ(shown.size(), QSize(64, 48));
    EXPECT_EQ(shown.pixelColor(10, 10), levelColour(2));
    // Without a PNG the JPEG of older levels is shown.
    QFile::remove(host.folder + "temp1/undo.png");
    QImage older(64, 48, QImage::Format_RGB32);
    older.fill(QColor(20, 200, 20));
    ASSERT_TRUE(older.save(host.folder + "temp1/undo.jpg", "JPEG", 100));
    const QColor green = hoverImage(dock->HoverText(1)).pixelColor(10, 10);
    // JPEG is lossy even at quality 100, hence the tolerance; the PNG above is compared exactly.
    EXPECT_NEAR(green.red(), 20, 6);
    EXPECT_NEAR(green.green(), 200, 6);

    // Centred over the main window: (1920 - 660) / 2, (1080 - 510) / 2.
    EXPECT_EQ(dock->HoverPosition(), QPoint(630, 285));
}

TEST_F(TimelineDockTest, HoverAddressSurvivesAnApostrophe) {
    // The apostrophe could end the quoted address early and the ampersand could be read as an
    // entity. The folder changes after the dock was built, so the dock has to ask the host for it
    // again.
    host.folder = root.path() + "/O'Brien & Co/Keenframe standard/";
    QDir().mkpath(host.folder);
    addLevels(1);
    const QString html = dock->HoverText(0);
    EXPECT_EQ(hoverImage(html).pixelColor(10, 10), levelColour(0));
    // The picture really loads from the rich text.
    QTextDocument doc;
    doc.setHtml(html);
    EXPECT_GT(doc.size().height(), 48.0);
}

// A level's picture may come with a project from anyone: the hover never
// lets Qt read it. It is decoded by the decoder process and shown from a
// picture of the program's own; a picture that does not decode shows none.
TEST_F(TimelineDockTest, HoverPictureIsDecodedByTheDecoderNotByTheToolTip) {
    addLevels(2);
    // Taken beforehand because other tests in the same process may already have started sessions;
    // only the growth counts.
    const quint64 sessions = kfload::DecoderSessionsBegun();
    const QString html = dock->HoverText(1);
    EXPECT_GT(kfload::DecoderSessionsBegun(), sessions);
    EXPECT_FALSE(html.contains(QStringLiteral("temp1")));
    EXPECT_FALSE(html.contains(QStringLiteral("file:")));
    EXPECT_EQ(hoverImage(html).pixelColor(10, 10), levelColour(1));
    // A file that is no picture: the text alone.
    QFile damaged(host.folder + "temp0/undo.png");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Starts like a PNG but has no valid content after the signature, so it fails in decoding
    // rather than for an unknown format.
    damaged.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x07'));
    damaged.close();
    EXPECT_EQ(dock->HoverText(0), QStringLiteral("<H3>14.12.26 - 06:10:00<br/></H3>"));
}

TEST_F(TimelineDockTest, Screenshots) {
    dock->show();
    addLevels(1);
    kftest::Screenshot(dock.get(), "timeline_1_point");
    dock->Clear();
    QDir(host.folder).removeRecursively();
    QDir().mkpath(host.folder);
    addLevels(3);
    dock->LoadButton(1)->click();
    kftest::Screenshot(dock.get(), "timeline_3_points");
    dock->Clear();
    QDir(host.folder).removeRecursively();
    QDir().mkpath(host.folder);
    addLevels(12);
    kftest::Screenshot(dock.get(), "timeline_12_points");
    // Twelve thumbnails of 160 pixels need at least 1920, more than the dock's 900, so there must
    // be something to scroll.
    EXPECT_GT(dock->ScrollArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(dock->ScrollArea()->horizontalScrollBar()->value(),
              dock->ScrollArea()->horizontalScrollBar()->maximum());

    // The hover picture: a real level picture in the tool tip.
    QImage big(640, 480, QImage::Format_RGB32);
    // Red runs from 40 to 189 and green from 60 to 179, both within a byte.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) big.setPixel(x, y, qRgb(40 + x * 150 / 640, 60 + y * 120 / 480, 110));
    big.save(host.folder + "temp11/undo.png");
    QToolTip::showText(dock->HoverPosition(), dock->HoverText(11), dock->Thumbnail(11));
    QWidget* tip = nullptr;
    // QToolTip gives no access to its widget, so the visible tip is found among the top-level
    // widgets by its Qt class name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    const QImage shot = kftest::Screenshot(tip, "timeline_hover_picture");
    // At least, not exactly, the picture's size: the heading and margins add to it.
    EXPECT_GE(shot.width(), 640);
    EXPECT_GE(shot.height(), 480);
    QToolTip::hideText();
}
