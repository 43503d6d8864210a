// Loads stopped at their very start, and the image browser's double-click,
// on a real desktop: the built program under Xvfb and openbox, driven
// through the X server.
//
// A stop says nothing about the photo being loaded: whether Escape comes
// while the file is still being checked or just after, and whether a second
// start's newer file replaces the load, no refusal may show (a refusal's
// progress window stays on the screen until the user goes on), and the open
// photo stays. In the image browser, a double-click on a preview the pointer
// rests on (its enlarged preview showing) opens that photo every time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "common/desktop_session.h"
#include "common/test_images.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace load_start_stop_desktop_test {

namespace {

using kftest::DesktopSession;

const QRegularExpression kProgressTitle(QStringLiteral("^Progress"));
const QRegularExpression kLoadStopped(QStringLiteral("Load stopped: "));
const QRegularExpression kSeriesLoaded(QStringLiteral("Series loaded: "));
const QRegularExpression kLoadEnded(QStringLiteral("Load stopped: |Series loaded: "));
const QRegularExpression kBrowserTitle(QStringLiteral("^Image browser$"));

QRegularExpression naming(const QString& file) {
    return QRegularExpression(QRegularExpression::escape(QFileInfo(file).fileName()) + QStringLiteral("$"));
}

QRegularExpression received(const QString& file) {
    return QRegularExpression(QStringLiteral("Message received: .*") + QRegularExpression::escape(QFileInfo(file).fileName()));
}

// The photo of width x height kept in the tests' output folder across runs
// (each desktop test runs in a process of its own, and writing it takes
// seconds): a PNG, or with `sgiToo` beside it an SGI file of the same
// picture (ImageMagick's convert, part of the set-up as its import is). An
// SGI file's check decodes the whole picture, in a process of its own: a
// check that lasts long enough to be stopped in.
QString keptPhoto(int width, int height, bool sgiToo = false) {
    const QString folder = QString::fromUtf8(kftest::outputDir());
    const QString png = folder + QStringLiteral("/desktop-photo-%1x%2.png").arg(width).arg(height);
    if (QImageReader(png).size() != QSize(width, height)) {
        const QString part = folder + QStringLiteral("/desktop-photo-writing.png");
        if (!kftest::WriteLargePhoto(part, width, height)) return QString();
        QFile::remove(png);
        if (!QFile::rename(part, png)) return QString();
    }
    if (!sgiToo) return png;
    const QString sgi = folder + QStringLiteral("/desktop-photo-%1x%2.sgi").arg(width).arg(height);
    if (QFileInfo(sgi).size() > 0) return sgi;
    const QString part = folder + QStringLiteral("/desktop-photo-writing.sgi");
    QProcess convert;
    convert.start(QStringLiteral("convert"), {png, part});
    if (!convert.waitForFinished(120000) || convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0)
        return QString();
    QFile::remove(sgi);
    return QFile::rename(part, sgi) ? sgi : QString();
}

// A picture of one colour with a faint gradient (so that it reads as a
// photo), of a size the program takes.
bool writeColouredPhoto(const QString& path, const QColor& colour) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = (x + y) / 150 - 5;
            row[x] = qRgb(std::clamp(colour.red() + d, 0, 255), std::clamp(colour.green() + d, 0, 255),
                          std::clamp(colour.blue() + d, 0, 255));
        }
    }
    return image.save(path);
}

// The connected areas of the screenshot within `area` whose pixels are near
// the colour, as their bounding rectangles.
std::vector<QRect> areasOf(const QImage& shot, const QRect& area, const QColor& colour, int tolerance = 45) {
    const QRect r = area.intersected(shot.rect());
    std::vector<QRect> found;
    if (r.isEmpty()) return found;
    const auto near = [&](int x, int y) {
        const QRgb p = shot.pixel(x, y);
        return std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance &&
               std::abs(qBlue(p) - colour.blue()) <= tolerance;
    };
    std::vector<char> seen(size_t(r.width()) * size_t(r.height()), 0);
    const auto index = [&](int x, int y) { return size_t(y - r.top()) * size_t(r.width()) + size_t(x - r.left()); };
    std::vector<QPoint> stack;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (seen[index(x, y)] || !near(x, y)) continue;
            QRect box(x, y, 1, 1);
            stack.push_back(QPoint(x, y));
            seen[index(x, y)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box |= QRect(p, QSize(1, 1));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!r.contains(q) || seen[index(q.x(), q.y())] || !near(q.x(), q.y())) continue;
                    seen[index(q.x(), q.y())] = 1;
                    stack.push_back(q);
                }
            }
            found.push_back(box);
        }
    return found;
}

// A double-click where the pointer rests (the pointer is not moved: a move
// that waits for the pointer to arrive never ends when it is there already).
bool doubleClickHere(const DesktopSession& desktop) {
    return desktop.tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                                    QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}) == 0;
}

// A desktop with the program, in English.
class CProgramOnADesktop {
public:
    CProgramOnADesktop() {
        QDir().mkpath(desktop.userFile(QString()));
        QFile language(desktop.userFile(QStringLiteral("language.ini")));
        if (language.open(QIODevice::WriteOnly)) language.write("[General]\nlocale=en_GB\n");
    }
    // Starts the program with the photo (none: the start page) and waits
    // until its window shows it.
    bool start(const QString& photo) {
        pid = desktop.startProgram(photo.isEmpty() ? QStringList{} : QStringList{photo});
        if (pid <= 0) return false;
        window = desktop.waitForWindow(
            photo.isEmpty() ? QRegularExpression(QStringLiteral("^Keenframe")) : naming(photo), 60000, pid);
        if (window.isEmpty()) return false;
        if (!photo.isEmpty() && desktop.waitForOutput(kSeriesLoaded, 60000).isEmpty()) return false;
        QThread::msleep(1000);
        return true;
    }
    QString title() const { return desktop.windowTitle(window); }
    int logSize() const { return int(desktop.programLog().size()); }
    QString logFrom(int from) const { return desktop.programLog().mid(from); }
    // No progress window left: one that stays holds a refusal for the user.
    // When one stays, its picture is kept and it is sent on (its continue
    // button sits where the stop button is), so the next case starts clean.
    bool noProgressWindowStays(const QString& shot) {
        if (desktop.waitForNoWindow(kProgressTitle, 15000, pid)) return true;
        desktop.screenshot(shot);
        const QString progress = desktop.waitForWindow(kProgressTitle, 1000, pid);
        const QRect r = desktop.windowGeometry(progress);
        if (!r.isEmpty()) desktop.click(r.right() - 10 - 17, r.bottom() - 5 - 17);
        desktop.waitForNoWindow(kProgressTitle, 5000, pid);
        return false;
    }

    DesktopSession desktop;
    qint64 pid = 0;
    QString window;
};

}  // namespace

// Escape right after a second start's load has begun, at several delays: in
// the check of the file (for the SGI photo it decodes the whole picture) or
// at the start of its decoding (the PNG photo), both of 24 megapixels. Each
// load stops, no refusal shows, and the open photo stays; unstopped, both
// photos load.
TEST(DesktopLoadStartStop, EscapeRightAfterTheStartRefusesNothingAndKeepsTheOpenPhoto) {
    const QString png = keptPhoto(6000, 4000);
    const QString sgi = keptPhoto(6000, 4000, true);
    ASSERT_FALSE(png.isEmpty()) << "the 24-megapixel photo could not be written";
    ASSERT_FALSE(sgi.isEmpty()) << "the SGI photo could not be written";
    CProgramOnADesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString open = p.desktop.home() + QStringLiteral("/photos/harbour.png");
    ASSERT_TRUE(kftest::WriteLargePhoto(open, 900, 600));
    ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
    const QString title = p.title();
    int second = 1;
    int stopsInTheLoader = 0;
    for (const QString& photo : {sgi, png}) {
        for (const int delayMs : {0, 5, 15, 40, 100, 250}) {
            SCOPED_TRACE(QStringLiteral("%1, Escape %2 ms after the start").arg(QFileInfo(photo).suffix()).arg(delayMs).toStdString());
            // The key goes to the window with the focus: the main window.
            ASSERT_TRUE(p.desktop.activate(p.window));
            const int from = p.logSize();
            ASSERT_GT(p.desktop.startProgram({photo}), 0);
            const int sentBy = second++;
            ASSERT_FALSE(p.desktop.waitForLog(received(photo), 20000, 0, from).isEmpty()) << p.logFrom(from).toStdString();
            if (delayMs > 0) QThread::msleep(delayMs);
            ASSERT_TRUE(p.desktop.key(QStringLiteral("Escape")));
            const QString ended = p.desktop.waitForLog(kLoadEnded, 60000, 0, from);
            const QString log = p.logFrom(from);
            // The loader's log tells a stop that came while the file was
            // still being checked or decoded.
            const bool inTheLoader = log.contains(QLatin1String("given up")) || log.contains(QLatin1String("ended by the stop"));
            std::printf("[ measure ] %s, Escape %d ms after the message: %s%s\n", qPrintable(QFileInfo(photo).suffix()),
                        delayMs, qPrintable(ended.trimmed()), inTheLoader ? " (the file's work given up)" : "");
            stopsInTheLoader += inTheLoader ? 1 : 0;
            EXPECT_TRUE(kLoadStopped.match(ended).hasMatch()) << log.toStdString();
            EXPECT_TRUE(p.noProgressWindowStays(QStringLiteral("desktop_load_start_stop_refusal")))
                << "a refusal waits for the user: " << log.toStdString();
            EXPECT_EQ(p.title(), title);
            EXPECT_EQ(p.desktop.waitForEnd(10000, sentBy), 0);
        }
    }
    // The stops met the file's check or decoding (a 24-megapixel file's
    // check takes long enough on any machine), not only the steps after.
    EXPECT_GT(stopsInTheLoader, 0);
    p.desktop.screenshot(QStringLiteral("desktop_load_start_stop_open_photo"));
    // Not stopped, each loads (they are photos, not refusals).
    for (const QString& photo : {sgi, png}) {
        SCOPED_TRACE(QFileInfo(photo).fileName().toStdString());
        const int from = p.logSize();
        ASSERT_GT(p.desktop.startProgram({photo}), 0);
        EXPECT_FALSE(p.desktop.waitForLog(kSeriesLoaded, 120000, 0, from).isEmpty()) << p.logFrom(from).toStdString();
        EXPECT_FALSE(p.desktop.waitForWindow(naming(photo), 30000, p.pid).isEmpty());
        EXPECT_TRUE(p.noProgressWindowStays(QStringLiteral("desktop_load_start_stop_unstopped")));
        EXPECT_EQ(p.desktop.waitForEnd(10000, second++), 0);
    }
}

// A second start's file that replaces a load while that load still checks
// its file (the SGI photo's check decodes it): no refusal of the photo given
// up, and the newer photo opens.
TEST(DesktopLoadStartStop, ANewerFileReplacingTheCheckRefusesNothing) {
    const QString sgi = keptPhoto(6000, 4000, true);
    ASSERT_FALSE(sgi.isEmpty()) << "the SGI photo could not be written";
    CProgramOnADesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString open = p.desktop.home() + QStringLiteral("/photos/harbour.png");
    ASSERT_TRUE(kftest::WriteLargePhoto(open, 900, 600));
    ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
    int second = 1;
    int k = 0;
    for (const int delayMs : {0, 20, 80, 200}) {
        SCOPED_TRACE(QStringLiteral("the newer file %1 ms after the first").arg(delayMs).toStdString());
        const QString newer = p.desktop.home() + QStringLiteral("/photos/newer%1.png").arg(k++);
        ASSERT_TRUE(kftest::WriteLargePhoto(newer, 800, 640));
        const int from = p.logSize();
        ASSERT_GT(p.desktop.startProgram({sgi}), 0);
        const int first = second++;
        ASSERT_FALSE(p.desktop.waitForLog(received(sgi), 20000, 0, from).isEmpty()) << p.logFrom(from).toStdString();
        if (delayMs > 0) QThread::msleep(delayMs);
        ASSERT_GT(p.desktop.startProgram({newer}), 0);
        const int replacing = second++;
        EXPECT_FALSE(p.desktop.waitForWindow(naming(newer), 60000, p.pid).isEmpty()) << p.logFrom(from).toStdString();
        const QString log = p.logFrom(from);
        EXPECT_TRUE(log.contains(QLatin1String("replaces the running load"))) << log.toStdString();
        EXPECT_TRUE(kLoadStopped.match(log).hasMatch()) << log.toStdString();
        EXPECT_TRUE(p.noProgressWindowStays(QStringLiteral("desktop_load_start_stop_replaced_refusal")))
            << "a refusal waits for the user: " << log.toStdString();
        EXPECT_EQ(p.desktop.waitForEnd(10000, first), 0);
        EXPECT_EQ(p.desktop.waitForEnd(10000, replacing), 0);
    }
}

// File > Image browser..., the folder typed, the pointer resting on a
// photo's preview until its enlarged preview shows, then a double-click
// there: the photo opens, every time, whichever row it is in.
TEST(DesktopImageBrowser, ADoubleClickOnTheRestingPointersPreviewOpensThePhoto) {
    CProgramOnADesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString folder = p.desktop.home() + QStringLiteral("/browse");
    const struct {
        const char* name;
        QColor colour;
    } photos[] = {{"crimson.png", QColor(210, 30, 40)}, {"lime.png", QColor(40, 200, 50)}, {"navy.png", QColor(30, 50, 200)},
                  {"amber.png", QColor(230, 160, 20)}};
    for (const auto& ph : photos) ASSERT_TRUE(writeColouredPhoto(folder + QLatin1Char('/') + QLatin1String(ph.name), ph.colour));
    ASSERT_TRUE(p.start(QString())) << p.desktop.output().toStdString();
    const int n = int(std::size(photos));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const auto& photo = photos[attempt % n];
        SCOPED_TRACE(QStringLiteral("try %1, %2").arg(attempt).arg(QLatin1String(photo.name)).toStdString());
        const int from = p.logSize();
        // File > Image browser... (the third entry of the File menu).
        QString browser;
        for (int menu = 0; menu < 5 && browser.isEmpty(); ++menu) {
            p.desktop.activate(p.window);
            ASSERT_TRUE(p.desktop.clickInWindow(p.window, 25, 12));
            QThread::msleep(400);
            for (int i = 0; i < 3; ++i) p.desktop.key(QStringLiteral("Down"));
            p.desktop.key(QStringLiteral("Return"));
            browser = p.desktop.waitForWindow(kBrowserTitle, 5000, p.pid);
            if (browser.isEmpty()) p.desktop.key(QStringLiteral("Escape"));
        }
        ASSERT_FALSE(browser.isEmpty()) << p.logFrom(from).toStdString();
        // The source folder's edit has the focus.
        ASSERT_TRUE(p.desktop.type(folder));
        ASSERT_FALSE(p.desktop.waitForLog(QRegularExpression(QStringLiteral("previews of %1 series are done").arg(n)),
                                          60000, 0, from)
                         .isEmpty())
            << p.logFrom(from).toStdString();
        // The pointer away from the list; the previews painted.
        ASSERT_TRUE(p.desktop.movePointer(2, 2));
        QThread::msleep(600);
        const QRect area = p.desktop.clientArea(browser);
        const QImage list = p.desktop.screenshot(attempt == 0 ? QStringLiteral("desktop_image_browser") : QString());
        // The photo's preview: the widest area of its colour (the small
        // thumbnails beside it show the same picture at half its width).
        QRect preview;
        for (const QRect& r : areasOf(list, area, photo.colour))
            if (r.width() > preview.width()) preview = r;
        ASSERT_GE(preview.width(), 40) << "no preview of the photo found";
        // Resting on it: the enlarged preview shows (a second, larger area
        // of its colour), and the pointer still sees the preview.
        const QPoint at = preview.center();
        ASSERT_TRUE(p.desktop.movePointer(at.x(), at.y()));
        QThread::msleep(800);
        const QImage resting = p.desktop.screenshot(QStringLiteral("desktop_image_browser_resting_%1").arg(attempt));
        QRect enlarged;
        for (const QRect& r : areasOf(resting, resting.rect(), photo.colour))
            if (r.width() > enlarged.width()) enlarged = r;
        EXPECT_GT(enlarged.width(), preview.width()) << "the enlarged preview did not show";
        EXPECT_FALSE(enlarged.contains(at)) << "the enlarged preview lies under the pointer";
        ASSERT_TRUE(doubleClickHere(p.desktop));
        EXPECT_TRUE(p.desktop.waitForNoWindow(kBrowserTitle, 10000, p.pid)) << p.logFrom(from).toStdString();
        EXPECT_FALSE(p.desktop.waitForLog(kSeriesLoaded, 30000, 0, from).isEmpty()) << p.logFrom(from).toStdString();
        EXPECT_FALSE(p.desktop.waitForWindow(naming(QLatin1String(photo.name)), 10000, p.pid).isEmpty())
            << p.title().toStdString();
        if (HasFailure()) {
            // The next try starts from a closed browser.
            if (!p.desktop.waitForNoWindow(kBrowserTitle, 100, p.pid)) p.desktop.closeWindow(browser);
            p.desktop.waitForNoWindow(kBrowserTitle, 5000, p.pid);
        }
        QThread::msleep(500);
    }
    p.desktop.screenshot(QStringLiteral("desktop_image_browser_opened"));
}

}  // namespace load_start_stop_desktop_test
