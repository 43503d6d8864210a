// The EXIF and histogram docks on a real desktop (Xvfb and openbox, which
// places the frames): shown from the keyboard with a photo open, both float
// over the picture beside the post-processing dock, whose sharpening
// controls stay in view; View > Reset windows puts them there again for the
// window's new size and place, and the next start brings them back where
// they stood. What the test reads is what the window manager has: the
// windows, their titles and their rectangles on the screen; and the docked
// post-processing dock, which has no window of its own, where the screen
// shows it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/desktop_session.h"

namespace side_docks_desktop_test {

namespace {

const QRegularExpression kExifTitle(QStringLiteral("^EXIF information"));
const QRegularExpression kHistogramTitle(QStringLiteral("^Histogram$"));

QRegularExpression naming(const QString& file) {
    return QRegularExpression(QRegularExpression::escape(QFileInfo(file).fileName()) + QStringLiteral("$"));
}

// A window's client area and its frame around it (the window manager's
// frame extents: left, right, top, bottom; none for an undecorated window).
struct SFramed {
    QRect client;
    QMargins frame;
    QRect outer() const { return client.marginsAdded(frame); }
};

SFramed framed(const kftest::DesktopSession& desktop, const QString& id) {
    SFramed w;
    w.client = desktop.clientArea(id);
    QString out;
    if (desktop.tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, &out) == 0) {
        // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
        const QStringList e = out.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        if (e.size() == 4)
            w.frame = QMargins(e[0].trimmed().toInt(), e[2].trimmed().toInt(), e[1].trimmed().toInt(), e[3].trimmed().toInt());
    }
    return w;
}

struct SSideDocks {
    SFramed window, exif, histogram;
};

// The docks as the window manager has them once both are shown (empty
// rectangles when not).
// A dock's window is shown where the window manager maps it first and
// then moved to its place: on a loaded machine the move comes well after
// the mapping. The rectangles are read again until two reads half a second
// apart agree and no dock stands at the screen's corner (the wait is a hang
// guard).
SSideDocks sideDocks(kftest::DesktopSession& desktop, const QString& main, qint64 pid) {
    SSideDocks seen;
    const QString exif = desktop.waitForWindow(kExifTitle, 30000, pid);
    const QString histogram = desktop.waitForWindow(kHistogramTitle, 30000, pid);
    if (exif.isEmpty() || histogram.isEmpty()) return seen;
    auto read = [&] {
        SSideDocks now;
        now.window = framed(desktop, main);
        now.exif = framed(desktop, exif);
        now.histogram = framed(desktop, histogram);
        return now;
    };
    auto same = [](const SSideDocks& a, const SSideDocks& b) {
        return a.window.client == b.window.client && a.exif.client == b.exif.client &&
               a.histogram.client == b.histogram.client;
    };
    seen = read();
    for (int attempt = 0; attempt < 60; ++attempt) {
        QThread::msleep(500);
        const SSideDocks again = read();
        const bool placed = again.exif.client.topLeft() != QPoint(0, 0) &&
                            again.histogram.client.topLeft() != QPoint(0, 0);
        const bool settled = same(again, seen) && placed;
        seen = again;
        if (settled) break;
    }
    return seen;
}

// The left edge of the post-processing dock docked at the window's right
// edge, as the screenshot shows it: its frame's left line, one pixel darker
// than the columns either side, runs down from below its title to the
// window's bottom. Nothing else in the right half of the window draws such a
// line over that height (the floating docks are shorter, a photograph's
// columns change from row to row); the dock's inner lines lie right of it.
// Where a floating dock covers the column its rows are not counted, so that
// a dock placed over the post-processing dock is seen there. -1 when no
// column has such a line.
int sharpeningDockLeft(const QImage& shot, const QRect& client, const std::vector<QRect>& floating) {
    const int top = client.top() + client.height() / 4, bottom = client.bottom() - 40;
    for (int x = client.center().x(); x < client.right() - 20; ++x) {
        int rows = 0, lined = 0;
        for (int y = top; y <= bottom; y += 2) {
            bool covered = false;
            for (const QRect& r : floating) covered = covered || r.adjusted(-1, 0, 1, 0).contains(x, y);
            if (covered) continue;
            ++rows;
            const int here = qGray(shot.pixel(x, y));
            if (here + 8 < qGray(shot.pixel(x - 1, y)) && here + 8 < qGray(shot.pixel(x + 1, y))) ++lined;
        }
        if (rows >= 50 && lined * 10 >= rows * 9) return x;
    }
    return -1;
}

// Both float inside the window over the picture, beside the post-processing
// dock (docked at the window's right edge), whose column stays free of them:
// their right edges 40 pixels left of that dock, the EXIF dock's frame 120
// pixels below the window's, the histogram's 50 pixels below the EXIF dock's
// picture. Placed the moment Reset windows takes the window out of its
// maximised state, the window's frame border (which a maximised window has
// not) may be counted or not: that much either way.
void expectBesideTheSharpeningDock(const SSideDocks& docks, const QImage& shot) {
    ASSERT_TRUE(docks.window.client.isValid());
    ASSERT_TRUE(docks.exif.client.isValid());
    ASSERT_TRUE(docks.histogram.client.isValid());
    const QRect& window = docks.window.client;
    const int border = docks.window.frame.left();
    const int sharpeningLeft = sharpeningDockLeft(shot, window, {docks.exif.outer(), docks.histogram.outer()});
    ASSERT_GT(sharpeningLeft, 0) << "no docked post-processing dock on the screen";
    std::printf("[ measure ] the post-processing dock is %d pixels wide\n", window.right() + 1 - sharpeningLeft);
    const QRect sharpening(sharpeningLeft, window.top(), window.right() + 1 - sharpeningLeft, window.height());
    for (const SFramed& dock : {docks.exif, docks.histogram}) {
        EXPECT_LE(std::abs(dock.outer().right() + 1 - (sharpeningLeft - 40)), border)
            << dock.outer().x() << " " << dock.outer().width() << ", the dock at " << sharpeningLeft;
        EXPECT_FALSE(dock.outer().intersects(sharpening));
        EXPECT_TRUE(window.contains(dock.outer()));
    }
    EXPECT_LE(std::abs(docks.exif.outer().top() - (docks.window.outer().top() + 120)), border)
        << docks.exif.outer().top() << ", the window's frame at " << docks.window.outer().top();
    EXPECT_EQ(docks.histogram.outer().top(), docks.exif.outer().top() + docks.exif.client.height() + 50);
}

// Takes the screenshot once the histogram dock shows its picture (a window
// just mapped may not be drawn yet); the tries are a hang guard.
QImage screenshotWhenDrawn(kftest::DesktopSession& desktop, const SSideDocks& docks, const QString& name) {
    const QRect histogram = docks.histogram.client;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QImage shot = desktop.screenshot();
        int lit = 0;
        for (int y = histogram.top(); y <= histogram.bottom(); y += 4)
            for (int x = histogram.left(); x <= histogram.right(); x += 4)
                if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) > 40) ++lit;
        if (lit > 20) break;
        QThread::msleep(100);
    }
    return desktop.screenshot(name);
}

}  // namespace

TEST(SideDocksOnTheDesktop, TheExifAndHistogramDocksFloatBesideTheSharpeningDock) {
    kftest::DesktopSession desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error().toStdString();
    const QString photo = desktop.home() + QStringLiteral("/photos/harbour.png");
    ASSERT_TRUE(kftest::WriteLargePhoto(photo, 1200, 800));

    qint64 pid = desktop.startProgram({photo});
    ASSERT_GT(pid, 0);
    QString main = desktop.waitForWindow(naming(photo), 60000, pid);
    ASSERT_FALSE(main.isEmpty()) << desktop.output().toStdString();
    ASSERT_FALSE(desktop.waitForOutput(QRegularExpression(QStringLiteral("Series loaded: 1 exposure")), 30000).isEmpty())
        << desktop.output().toStdString();

    // Nothing remembered: the window opens maximised; View > EXIF and View >
    // Histogram from their keys.
    ASSERT_TRUE(desktop.keyToWindow(naming(photo), QStringLiteral("ctrl+shift+e"), 10000, pid));
    ASSERT_FALSE(desktop.waitForWindow(kExifTitle, 30000, pid).isEmpty()) << desktop.output().toStdString();
    ASSERT_TRUE(desktop.keyToWindow(naming(photo), QStringLiteral("ctrl+shift+h"), 10000, pid));
    SSideDocks docks = sideDocks(desktop, main, pid);
    {
        SCOPED_TRACE("nothing remembered");
        expectBesideTheSharpeningDock(docks, screenshotWhenDrawn(desktop, docks, QStringLiteral("desktop_side_docks")));
    }

    // View > Reset windows: the menu bar's first menu opened with a click,
    // the View menu two to the right, its last entry.
    const QRect before = docks.window.client;
    ASSERT_TRUE(desktop.clickInWindowTitled(naming(photo), 20, 10, 10000, pid));
    ASSERT_TRUE(desktop.key(QStringLiteral("Right")));
    ASSERT_TRUE(desktop.key(QStringLiteral("Right")));
    ASSERT_TRUE(desktop.key(QStringLiteral("Up")));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    // The window takes its default size (80 % of the screen, centred): the
    // docks follow it. (The wait is a hang guard.)
    for (int i = 0; i < 300 && desktop.clientArea(main) == before; ++i) QThread::msleep(100);
    docks = sideDocks(desktop, main, pid);
    {
        SCOPED_TRACE("after Reset windows");
        EXPECT_NE(docks.window.client, before);
        expectBesideTheSharpeningDock(docks,
                                      screenshotWhenDrawn(desktop, docks, QStringLiteral("desktop_side_docks_reset")));
    }

    // The close box ends the program (the photo is unchanged); the next start
    // shows the docks where they stood.
    ASSERT_TRUE(desktop.closeWindow(main));
    ASSERT_EQ(desktop.waitForEnd(60000), 0) << desktop.output().toStdString();
    pid = desktop.startProgram({photo});
    ASSERT_GT(pid, 0);
    main = desktop.waitForWindow(naming(photo), 60000, pid);
    ASSERT_FALSE(main.isEmpty()) << desktop.output(1).toStdString();
    const SSideDocks again = sideDocks(desktop, main, pid);
    {
        SCOPED_TRACE("after a restart");
        EXPECT_EQ(again.window.client, docks.window.client);
        EXPECT_EQ(again.exif.client, docks.exif.client);
        EXPECT_EQ(again.histogram.client, docks.histogram.client);
        expectBesideTheSharpeningDock(again,
                                      screenshotWhenDrawn(desktop, again, QStringLiteral("desktop_side_docks_restart")));
    }
    ASSERT_TRUE(desktop.closeWindow(main));
    EXPECT_EQ(desktop.waitForEnd(60000, 1), 0) << desktop.output(1).toStdString();
}

}  // namespace side_docks_desktop_test
