// The texts downloaded at start from a local web server: the version list
// with its update notice and news, the welcome text's hash, the statistics
// text, the 2000 ms rule on a manual clock, failures that keep what is
// stored; the start page, the link file and the web pages.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QCoreApplication>
#include <QTranslator>
#include <memory>

#include "app/file_downloader.h"
#include "app/program_settings.h"
#include "app/statistic.h"
#include "core/mp_settings.h"
#include "gui/info_windows.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/web/web_texts.h"
#include "platform/clock.h"
#include "preview/info_docks.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace web_test {

namespace {

// The path ends in a slash, so callers append a file name directly.
QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// A local web server answering by path; unknown paths get 404.
class RouteServer : public QTcpServer {
public:
    // The server lives in the test's own thread, so a request is answered only while that thread's
    // event loop runs, as it does inside the spies' waiting in start(). Each socket is the context
    // of its own connection, which therefore ends with the socket.
    RouteServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    // A request line such as "GET /kf/versions_direct.ini HTTP/1.1" splits at its
                    // spaces, and part 1 is the path. value() gives an empty array when there is
                    // no such part, which then counts as an unknown path.
                    const QByteArray path = request.split(' ').value(1);
                    // Decoded before it is kept and looked up: "%20" becomes a space, so the
                    // statistics text with "Windows 64-Bit" in its name is found under the plain
                    // name the tests use. Unknown paths are recorded too.
                    requested << QString::fromLatin1(QByteArray::fromPercentEncoding(path));
                    const auto it = routes.find(QString::fromLatin1(QByteArray::fromPercentEncoding(path)));
                    const int status = it == routes.end() ? 404 : it->first;
                    const QByteArray body = it == routes.end() ? QByteArray("not here") : it->second;
                    // The length is taken from the body actually sent, so it stays right when a
                    // test changes a route. A status other than 200 is worded "Not Found".
                    s->write("HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
                             "\r\nContent-Length: " + QByteArray::number(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body);
                    // Closes only after the bytes written above have gone out.
                    s->disconnectFromHost();
                });
            }
        });
        // No port is given, so the system picks a free one; base() has a meaningful port only
        // after this.
        listen(QHostAddress::LocalHost);
    }
    // The base ends in "/kf/", which is why the keys in routes start with it.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/kf/").arg(serverPort()); }
    // Path to status and body. It is read at each request, so a test may change a route between
    // two starts.
    QMap<QString, std::pair<int, QByteArray>> routes;
    QStringList requested;
};

// Puts the product name before every key: "_major=1" becomes the name followed by "_major=1".
// Empty lines are dropped, so the newline that ends the keys adds no line of its own, and empty
// keys give an empty list.
QByteArray versions(const QByteArray& keys) {
    QByteArray text;
    for (const QByteArray& line : keys.split('\n'))
        if (!line.isEmpty()) text += HDRMainWindow::ProductName().toUtf8() + line + '\n';
    return text;
}

// A file that cannot be opened reads as empty, the same as an empty one; where absence matters the
// tests ask QFile::exists instead.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Nothing is downloaded until a test calls start(), which makes the window; a test therefore sets
// its routes and files first and may start several times, each time with what the start before has
// stored.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The German program with its placeholder keys (product name) filled.
        ASSERT_TRUE(translator.load(QDir::currentPath() + QStringLiteral("/translations/halvane_de_DE.qm")));
        QCoreApplication::installTranslator(&translator);
        m_oldBase = qgetenv("KEENFRAME_WEB_BASE");
        qputenv("KEENFRAME_WEB_BASE", server.base().toUtf8());
        GUI::SetDialogService(&dialogs);
        // A list or a welcome hash left by an earlier test would otherwise decide the notice or
        // skip the welcome text here.
        QFile::remove(userFolder() + QStringLiteral("versiondownload.ini"));
        QFile::remove(userFolder() + QStringLiteral("welcome.ini"));
        m_oldLocale = CProgramSettings::Instance()->m_sLocale;
    }
    // The window goes while the dialog service is still set, and the service is unset before the
    // fixture's dialogs are destroyed.
    void TearDown() override {
        QCoreApplication::removeTranslator(&translator);
        window.reset();
        GUI::SetDialogService(nullptr);
        qputenv("KEENFRAME_WEB_BASE", m_oldBase);
        CProgramSettings::Instance()->m_sLocale = m_oldLocale;
    }
    // Starts a window and waits for its three downloads; lateMs moves the
    // clock on before any reply is handled. Returns the log.
    QString start(double lateMs = 0.0, const QString& locale = QString()) {
        // The old window is gone before the new one is made, so the two never work on the user
        // folder's files at the same time.
        window.reset();
        // Made before the window, so that times taken during its start already come from this
        // clock. It moves only by advanceMs, so a slow machine cannot make a reply late by itself.
        kf::platform::CScopedManualCounter clock;
        kftest::StdoutCapture capture;
        window = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        // The window's start sets the program's locale; a test's own comes after.
        if (!locale.isEmpty()) CProgramSettings::Instance()->m_sLocale = locale;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        // The spies are connected before the event loop is run below, so the replies handled there
        // are counted.
        for (FileDownloader* d : {window->m_pWelcomeDownloader, window->m_pVersionDownloader, window->m_pStatDownloader})
            spies.push_back(std::make_unique<QSignalSpy>(d, &FileDownloader::downloaded));
        // With 2500 every reply is beyond the 2000 ms limit, although it arrives at once in real
        // time.
        clock.advanceMs(lateMs);
        for (auto& s : spies) {
            // While one spy waits, the other replies may come in as well. wait() looks for a
            // further signal, so calling it for one that has already arrived would run into the 10
            // s limit. Failed downloads must signal too, or the cases with a 404 or without a
            // server would fail here.
            if (s->isEmpty()) { EXPECT_TRUE(s->wait(10000)); }
        }
        return capture.Text();
    }
    RouteServer server;
    kftest::ShootingDialogs dialogs;
    QTranslator translator;
    std::unique_ptr<HDRMainWindow> window;
    QByteArray m_oldBase;
    QString m_oldLocale;
};

}  // namespace

TEST(WebTexts, NoticeStartPageAndTrustedAddresses) {
    // Version 1.19, build 2658: (1 * 1000 + 19) * 100000 + 2658 = 101902658. The cases of the
    // version list below are chosen around this number.
    EXPECT_EQ(kfweb::ProgramWebVersion(), 101902658);
    EXPECT_EQ(kfweb::OfferedVersion(2, 0, 0), 200000000);
    // The largest parts tried give 10009899999999, which does not fit in 32 bits; the number has
    // to be computed in 64 bits.
    EXPECT_EQ(kfweb::OfferedVersion(99999, 99999, 99999), (99999LL * 1000 + 99999) * 100000 + 99999);
    EXPECT_EQ(kfweb::StartPageHtml(0x0a1020),
              QStringLiteral("<html><body bgcolor=\"#0a1020\"><center> <p><img src=\"images/keenframeback.png\" ></p></center>"));
    // The colour keeps its leading zeros, since HTML needs all six digits.
    EXPECT_TRUE(kfweb::StartPageHtml(0x000001).contains(QStringLiteral("#000001")));
    struct Case {
        const char* url;
        bool trusted;
    } cases[] = {{"https://www.keenframe.example/download/kf.tar", true},
                 {"https://keenframe.example/x", true},
                 {"https://dl.keenframe.example/x", true},
                 {"http://www.keenframe.example/x", false},
                 {"https://www.keenframe.example.evil.test/x", false},
                 {"https://evilkeenframe.example/x", false},
                 {"https://user@www.keenframe.example/x", false},
                 {"javascript:alert(1)", false},
                 {"", false}};
    // Accepted are https addresses whose host is the domain itself or ends in a dot and the
    // domain. "evilkeenframe.example" ends in the same letters but lacks the dot, and a user name
    // before the host is refused even when the host fits.
    for (const Case& c : cases)
        EXPECT_EQ(kfweb::IsTrustedDownloadUrl(QString::fromLatin1(c.url), QStringLiteral("keenframe.example")), c.trusted)
            << c.url;
    // The name and the address both carry characters that mean something in HTML, to show that
    // they are escaped. The build is padded to five digits: 2659 gives "02659".
    const QString notice = kfweb::UpdateNoticeHtml(QStringLiteral("K <b>"), 1, 19, 2659,
                                                   QStringLiteral("https://www.keenframe.example/a\"b"), true,
                                                   QStringLiteral("New"), QStringLiteral("Click"));
    EXPECT_TRUE(notice.contains(QStringLiteral("K &lt;b&gt; V1.19.02659")));
    EXPECT_TRUE(notice.contains(QStringLiteral("<a href=\"https://www.keenframe.example/a&quot;b\">")));
    // With the link flag false the notice still comes, but without an anchor.
    EXPECT_FALSE(kfweb::UpdateNoticeHtml(QStringLiteral("K"), 1, 19, 2659, QStringLiteral("http://x"), false,
                                         QStringLiteral("New"), QStringLiteral("Click"))
                     .contains(QStringLiteral("<a ")));
    // A fixed value rather than a computed one: the hash is kept in welcome.ini between starts, so
    // a change of the method would make a known text look new.
    EXPECT_EQ(kfweb::WelcomeHash(QByteArray("Hallo")), QStringLiteral("d1bf93299de1b68e6d382c893bf1215f"));
}

// Against the program's 101902658, build 2659 gives 101902659, a major of 2 alone gives 200000000
// and 1.20 gives 102000000, all higher, so a notice is due. The equal number gives none. The
// address decides only whether the notice has a link.
TEST_F(WebTest, VersionListDecidesTheNoticeByItsNumber) {
    struct Case {
        const char* name;
        QByteArray keys;
        const char* version;  // null: no notice
        bool link;
    } cases[] = {
        {"newer build", "_major=1\n_minor=19\n_build=2659\n_win_url=https://www.keenframe.example/get\n", "V1.19.02659", true},
        {"same", "_major=1\n_minor=19\n_build=2658\n_win_url=https://www.keenframe.example/get\n", nullptr, false},
        {"major only", "_major=2\n", "V2.00.00000", false},
        {"plain http", "_major=1\n_minor=20\n_win_url=http://www.keenframe.example/get\n", "V1.20.00000", false},
        {"foreign host", "_major=1\n_minor=20\n_win_url=https://elsewhere.test/get\n", "V1.20.00000", false},
    };
    for (const Case& c : cases) {
        dialogs.Clear();
        server.routes[QStringLiteral("/kf/versions_direct.ini")] = {200, versions(c.keys)};
        if (c.link) dialogs.shots = {QStringLiteral("update_notice")};
        if (!c.link && c.version) dialogs.shots = {QStringLiteral("update_notice_without_link")};
        const QString log = start();
        // The program stores the text as it came, with one newline added.
        EXPECT_EQ(readFile(userFolder() + QStringLiteral("versiondownload.ini")), versions(c.keys) + '\n') << c.name;
        // The checks after this need a dialog, so a case without a notice ends here.
        if (!c.version) {
            EXPECT_TRUE(dialogs.Requests().isEmpty()) << c.name;
            EXPECT_TRUE(window->m_strVersionNotice.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(dialogs.Requests().size(), 1) << c.name;
        EXPECT_EQ(dialogs.Requests()[0].title, HDRMainWindow::tr("Update-Information"));
        EXPECT_TRUE(window->m_strVersionNotice.contains(HDRMainWindow::ProductName() + QLatin1Char(' ') +
                                                        QLatin1String(c.version)))
            << c.name << " " << window->m_strVersionNotice.toStdString();
        // A missing, plain http or foreign address leaves the notice without a link rather than
        // suppressing it.
        EXPECT_EQ(window->m_strVersionNotice.contains(QStringLiteral("<a href=")), c.link) << c.name;
        EXPECT_TRUE(log.contains(QStringLiteral("| act: 101902658 - dwn: "))) << c.name;
    }
    // The server's list holds the requests of all the starts above, decoded, hence the space in
    // the name.
    EXPECT_TRUE(server.requested.contains(QStringLiteral("/kf/stat/") + HDRMainWindow::ProductName() +
                                          QStringLiteral("_Windows 64-Bit.txt")));
}

TEST_F(WebTest, NewsByLocaleAndTheLogoButton) {
    // The English text is quoted because it contains a comma; the news must show the comma but not
    // the quotes.
    server.routes[QStringLiteral("/kf/versions_direct.ini")] = {
        200, versions("_de_DE=Deutsch\n_fr_FR=Francais\n_en_GB=\"English <b>bold</b>, more\"\n")};
    struct Case {
        const char* locale;
        const char* news;
    } cases[] = {{"de_DE", "Deutsch"}, {"fr_FR", "Francais"}, {"it_IT", "English <b>bold</b>, more"},
                 {"es_ES", "English <b>bold</b>, more"}};
    // it_IT and es_ES have no line of their own in the list, so they fall back to the English one.
    for (const Case& c : cases) {
        start(0.0, QString::fromLatin1(c.locale));
        EXPECT_EQ(window->m_strNewsText, QString::fromLatin1(c.news)) << c.locale;
        EXPECT_EQ(window->logoButton->icon().name(), QStringLiteral("BrelmontNews"));
    }
    dialogs.Clear();
    // The window is still the last one of the loop, started with es_ES, hence the English text.
    window->brelmontLogo();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, HDRMainWindow::tr("Neuigkeiten"));
    EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("English <b>bold</b>, more"));

    // An empty list that arrives properly does replace the earlier one: the news disappear and the
    // button gets its plain icon back.
    server.routes[QStringLiteral("/kf/versions_direct.ini")] = {200, QByteArray()};
    start();
    EXPECT_TRUE(window->m_strNewsText.isEmpty());
    EXPECT_EQ(window->logoButton->icon().name(), QStringLiteral("Brelmont"));
    kftest::UrlRecorder urls;
    dialogs.Clear();
    // Without news the same button opens a web page instead of a dialog.
    window->brelmontLogo();
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    ASSERT_EQ(urls.urls.size(), 1);
    EXPECT_EQ(urls.urls[0].scheme(), QStringLiteral("https"));
}

TEST_F(WebTest, LateFailedAndUnreachableRepliesKeepTheStoredList) {
    // Build 2659 is one above the program's own, so this list gives a notice whenever it is the
    // one in use.
    const QByteArray stored = versions("_major=1\n_minor=19\n_build=2659\n");
    server.routes[QStringLiteral("/kf/versions_direct.ini")] = {200, stored};
    server.routes[QStringLiteral("/kf/stat/") + HDRMainWindow::ProductName() + QStringLiteral("_Windows 64-Bit.txt")] =
        {200, QByteArray("42 users")};
    QString log = start();
    EXPECT_TRUE(log.contains(QStringLiteral("---------- downloaded stat/*.txt ------------\n42 users\n"
                                            "------ end downloaded stat/*.txt ------------")));
    ASSERT_EQ(readFile(userFolder() + QStringLiteral("versiondownload.ini")), stored + '\n');

    // Late: skipped, the stored list still gives the notice.
    server.routes[QStringLiteral("/kf/versions_direct.ini")] = {200, versions("_major=1\n")};
    // Cleared so that the count below covers the late start alone. The late list says only major
    // 1, which is 100000000 and below the program's number; the one dialog can therefore come only
    // from the stored list.
    dialogs.Clear();
    log = start(2500.0);
    EXPECT_TRUE(log.contains(QStringLiteral("VersionText skipped (2000ms elapsed)")));
    EXPECT_TRUE(log.contains(QStringLiteral("StatText skipped (2000ms elapsed)")));
    EXPECT_EQ(readFile(userFolder() + QStringLiteral("versiondownload.ini")), stored + '\n');
    EXPECT_EQ(dialogs.Requests().size(), 1);

    // 404: the error page is not stored.
    server.routes.remove(QStringLiteral("/kf/versions_direct.ini"));
    // The route is gone, so the reply is the body "not here" with status 404, and the stored file
    // must not change.
    start();
    EXPECT_EQ(readFile(userFolder() + QStringLiteral("versiondownload.ini")), stored + '\n');

    // No server at all: no hang, no message, nothing stored.
    QFile::remove(userFolder() + QStringLiteral("versiondownload.ini"));
    quint16 closed;
    {
        // Listens just long enough to be given a free port. The port is read while it listens, and
        // once the block closes the server, nothing answers there.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closed = probe.serverPort();
    }
    // Counts for the window started next; TearDown puts the earlier base back.
    qputenv("KEENFRAME_WEB_BASE", QStringLiteral("http://127.0.0.1:%1/").arg(closed).toUtf8());
    dialogs.Clear();
    start();
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    // With the stored list removed and no reply, there is nothing to take a notice from and
    // nothing may be written.
    EXPECT_FALSE(QFile::exists(userFolder() + QStringLiteral("versiondownload.ini")));
    EXPECT_TRUE(window->m_strVersionNotice.isEmpty());
}

TEST_F(WebTest, WelcomeHashIsWrittenOnceAndKeepsTheOtherKeys) {
    // The window picks its locale at start; the text is the same in each.
    for (const QString& locale : CProgramSettings::SupportedLocales())
        server.routes[QStringLiteral("/kf/welcome_keenframe_") + locale + QStringLiteral(".html")] = {
            200, QByteArray("<p>Willkommen</p>")};
    {
        // The block ends the QSettings object, which writes the file before the window reads it.
        QSettings ini(userFolder() + QStringLiteral("welcome.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("ShowAlways"), false);
    }
    // No hash is stored yet, so the text counts as new.
    QString log = start();
    EXPECT_FALSE(log.contains(QStringLiteral("Welcome Window skipped")));
    {
        QSettings ini(userFolder() + QStringLiteral("welcome.ini"), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("Hash")).toString(), kfweb::WelcomeHash("<p>Willkommen</p>"));
        EXPECT_FALSE(ini.value(QStringLiteral("ShowAlways")).toBool());
        // A missing key would also read as false above, so its presence is checked separately.
        EXPECT_TRUE(ini.contains(QStringLiteral("ShowAlways")));
    }
    const QByteArray before = readFile(userFolder() + QStringLiteral("welcome.ini"));
    log = start();
    EXPECT_TRUE(log.contains(QStringLiteral("Welcome Window skipped (hash identical)")));
    // Compared byte by byte: an identical hash must not lead to any rewriting of the file.
    EXPECT_EQ(readFile(userFolder() + QStringLiteral("welcome.ini")), before);
    // The stored hash matches here as well, yet the log must give the elapsed time as the reason.
    log = start(2500.0);
    EXPECT_TRUE(log.contains(QStringLiteral("Welcome Window skipped (2000ms elapsed)")));
}

TEST_F(WebTest, StartPageFollowsTheBackgroundAndLinkFileGivesTheCaption) {
    start();
    auto* dock = qobject_cast<HDRInfoDockWidget*>(window->m_pInfoDockWidgetStart);
    // qobject_cast gives null for a dock of another type, and the next line uses it.
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->InfoText(), window->m_strStartPage);
    EXPECT_EQ(window->m_strStartPage, kfweb::StartPageHtml(MP_UI_GetBackgroundColor()));
    window->resize(1100, 700);
    kftest::ShowAndWait(window.get());
    kftest::Screenshot(window.get(), QStringLiteral("start_page"));
    // The background colour belongs to the program, not to the window, so it is put back before
    // the starts that follow.
    const int oldColour = MP_UI_GetBackgroundColor();
    MP_UI_SetBackgroundColor(0x0a1020);
    window->UpdateStartPage();
    EXPECT_TRUE(window->m_strStartPage.contains(QStringLiteral("bgcolor=\"#0a1020\"")));
    MP_UI_SetBackgroundColor(oldColour);

    // This file lies under the current directory and not in the user folder, so SetUp does not
    // clear it; the test removes it before each case and at its end.
    const QString link = QDir::currentPath() + QStringLiteral("/settings/link_keenframe.ini");
    struct Case {
        const char* content;
        const char* suffix;
    } cases[] = {{"captiontext=Studio\n", " - Studio"}, {"captiontext=\n", ""}, {nullptr, ""}};
    // " - " is put before the caption text only when there is one: an empty text and a missing
    // file both give an empty suffix.
    for (const Case& c : cases) {
        QFile::remove(link);
        if (c.content) {
            // The file is closed at the end of this block, so its text is on disk before the
            // window starts.
            QFile f(link);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        start();
        EXPECT_EQ(window->m_strCaptionSuffix, QString::fromLatin1(c.suffix));
        // The homepage address must be there in every case, with or without the link file.
        EXPECT_FALSE(window->m_strHomepageUrl.isEmpty());
    }
    QFile::remove(link);
}

TEST_F(WebTest, WebPagesOpenThroughTheDesktopServicesAndAreCounted) {
    start();
    kftest::UrlRecorder urls;
    // The counters may already hold earlier openings, so the test compares with the values before
    // the clicks.
    const int home = window->m_pHDRStatistic->value(QStringLiteral("m_iHomepageOpened"));
    const int update = window->m_pHDRStatistic->value(QStringLiteral("m_iUpdatepageOpened"));
    window->homepageAct->trigger();
    window->updatePageAct->trigger();
    ASSERT_EQ(urls.urls.size(), 2);
    EXPECT_EQ(urls.urls[0], QUrl(window->m_strHomepageUrl));
    EXPECT_EQ(urls.urls[1], QUrl(window->m_strUpdatePageUrl));
    EXPECT_EQ(window->m_pHDRStatistic->value(QStringLiteral("m_iHomepageOpened")), home + 1);
    EXPECT_EQ(window->m_pHDRStatistic->value(QStringLiteral("m_iUpdatepageOpened")), update + 1);
}

namespace {

// A desktop without a browser: the handler the desktop services call does
// not take the page, so opening fails.
class NoBrowser : public QObject {
public:
    // The class declares no method called "none", so the call the desktop services make fails and
    // openUrl returns false.
    NoBrowser() {
        for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "none");
    }
    // The handlers hold for the whole program; left in place, they would point to a destroyed
    // object in later tests.
    ~NoBrowser() override {
        for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
};

}  // namespace

TEST_F(WebTest, AWebPageThatCannotOpenIsReported) {
    start();
    NoBrowser none;
    dialogs.Clear();
    dialogs.shots = {QStringLiteral("homepage_without_browser")};
    // The answer is prepared before the trigger, because the dialog is asked while the trigger
    // runs.
    dialogs.AnswerYes();
    window->homepageAct->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, HDRMainWindow::tr("Webseite öffnen"));
    // The message names the address, so the user can still open the page by hand.
    EXPECT_TRUE(dialogs.Requests()[0].text.contains(window->m_strHomepageUrl));
    EXPECT_EQ(dialogs.Mismatches(), 0);
}

}  // namespace web_test
