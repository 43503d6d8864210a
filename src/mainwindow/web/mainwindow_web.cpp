// The main window's links to the maker: the link file's caption, the home
// and update pages, the start page, the logo button's news and the three
// texts downloaded while the program starts.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <cstdio>

#include "app/file_downloader.h"
#include "app/ordered_ini.h"
#include "app/program_settings.h"
#include "app/server_address.h"
#include "app/statistic.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "gui/dialog_service.h"
#include "gui/info_windows.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/web/web_texts.h"
#include "platform/safe_file.h"
#include "preview/info_docks.h"

namespace {

// Shared by the logo button's news box and the update notice, so both look alike.
const char* const kNewsStyle =
    "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:90px; min-height: 25px}";
// Replies later than this after the window's start are not taken.
constexpr double kReplyWindowMs = 2000.0;

// The text is converted to the local 8-bit encoding for the console. The flush after each line
// makes it appear at once, even when the output goes to a pipe or file that is written in blocks.
void out(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// A translation, or the fallback when the text has none.
QString translatedOr(const QString& translated, const char* key, const QString& fallback) {
    // Qt hands back the key itself when it finds no translation, so a result equal to the key
    // counts as missing. "Homepage URL" coming back as "Homepage URL" therefore yields the
    // fallback.
    return translated == QLatin1String(key) || translated.isEmpty() ? fallback : translated;
}

// An INI value as one text; an unquoted value with commas reads as a list.
QString iniText(const QVariant& v) {
    // QSettings splits an unquoted value at its commas, and a list of several items would turn
    // into an empty string through toString(). Joining restores the text with one blank after each
    // comma: a,b comes back as "a, b".
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

// Tells a usable translated address from a bare key: "Homepage URL" has neither scheme nor host
// and is refused. QUrl lower-cases the scheme, so "HTTPS" passes too.
bool isWebAddress(const QString& text) {
    const QUrl url(text);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

}  // namespace

// More than a caption: the same text is the key prefix looked up in the version list and part of
// the statistics file's name. A changed translation therefore changes which entries are found.
QString HDRMainWindow::ProductName() {
    return QCoreApplication::translate("Program", "VERSION_NAME keenframe") + QLatin1Char(' ') +
           QCoreApplication::translate("Program", "keenframe VERSION_NORMAL");
}

// Nothing is cached here, the address is worked out anew on each call. It ends in a slash, which
// lets the download functions append file names directly.
QString HDRMainWindow::WebBase() const { return kfweb::WebBaseAddress(); }

// ---- link file and addresses ----

void HDRMainWindow::LoadAllLinkIniInformation() {
    // Cleared first, so a missing link file or an empty caption leaves no suffix from an earlier
    // call.
    m_strCaptionSuffix.clear();
    // Looked up below the working directory, not below the program folder where WebBaseAddress()
    // looks for server.ini.
    const QString link = QDir::currentPath() + QStringLiteral("/settings/link_keenframe.ini");
    if (QFile::exists(link)) {
        const kf::platform::CBoundedSettings ini(link);
        const QString caption = iniText(ini.settings().value(QStringLiteral("captiontext")));
        if (!caption.isEmpty()) m_strCaptionSuffix = QStringLiteral(" - ") + caption;
    }
    // The slash is added only when it is missing, because "updates/" is appended below and the
    // bare address serves as the home page.
    QString server = kfapp::ServerUrl();
    if (!server.endsWith(QLatin1Char('/'))) server += QLatin1Char('/');
    m_strHomepageUrl = translatedOr(QCoreApplication::translate("Program", "Homepage URL"), "Homepage URL", server);
    // The update address is settled in three steps: the window's own translation wins, then the
    // "Program" translation, then the "updates/" folder of the server. This fallback holds the
    // result of the last two.
    const QString fallback = translatedOr(QCoreApplication::translate("Program", "UpdatePage URL"), "UpdatePage URL",
                                          server + QStringLiteral("updates/"));
    m_strUpdatePageUrl = translatedOr(tr("UpdatepageURL KEENFRAME NORMAL"), "UpdatepageURL KEENFRAME NORMAL", fallback);
}

// ---- start page ----

void HDRMainWindow::UpdateStartPage() { m_strStartPage = kfweb::StartPageHtml(MP_UI_GetBackgroundColor()); }

// ---- web pages and the logo button ----

namespace {

// Opens the page in the desktop's browser; without one (or when the browser
// could not start) the user learns why nothing happened.
void openWebPage(QWidget* parent, const QString& url) {
    if (QDesktopServices::openUrl(QUrl(url))) return;
    GUI::Dialogs().Notice(parent, HDRMainWindow::tr("Webseite öffnen"),
                          HDRMainWindow::tr("Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser "
                                            "eingerichtet?")
                              .arg(url),
                          HDRMainWindow::tr("Ok"), QMessageBox::Warning);
}

}  // namespace

void HDRMainWindow::OpenHomepage() {
    // Counted before the browser is tried, so the number also includes attempts that fail.
    countStatistic("m_iHomepageOpened");
    QString url = tr("Homepage URL");
    // The translation may be a pattern around the address: the placeholder, in upper or lower
    // case, is replaced by the address from LoadAllLinkIniInformation(), which therefore has to
    // run first. Text around the placeholder, such as a language folder, is kept.
    url.replace(QStringLiteral("CODE_HOMEPAGEURL"), m_strHomepageUrl, Qt::CaseInsensitive);
    // Without a translation the key itself is no address: the page itself.
    if (!isWebAddress(url)) url = m_strHomepageUrl;
    openWebPage(this, url);
}

void HDRMainWindow::homepage() { OpenHomepage(); }

// Works like OpenHomepage() with its own counter, placeholder and address.
void HDRMainWindow::updatePage() {
    countStatistic("m_iUpdatepageOpened");
    QString url = tr("UpdatePage URL");
    url.replace(QStringLiteral("CODE_UPDATEPAGEURL"), m_strUpdatePageUrl, Qt::CaseInsensitive);
    // An untranslated key, or a pattern that gives no http or https address, falls back to the
    // plain update page.
    if (!isWebAddress(url)) url = m_strUpdatePageUrl;
    openWebPage(this, url);
}

// Shows the news while there is any, otherwise opens the maker's server. The text is filled by
// getDownloadedVersionText(); the button's icon there follows the same test, so picture and action
// agree.
void HDRMainWindow::brelmontLogo() {
    if (m_strNewsText.isEmpty()) {
        QString server = kfapp::ServerUrl();
        if (!server.endsWith(QLatin1Char('/'))) server += QLatin1Char('/');
        QDesktopServices::openUrl(QUrl(server));
        return;
    }
    HDRMessageBox box(this, QMessageBox::Information, tr("Neuigkeiten"), m_strNewsText, QString(), tr("Ok"));
    // The news comes from the network: shown as text, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setStyleSheet(QLatin1String(kNewsStyle));
    GUI::Dialogs().RunMessageBox(box);
}

// ---- downloads ----

void HDRMainWindow::startWelcomeDownload() {
    // The locale picks the page, for example welcome_keenframe_de_DE.html. Only the request is set
    // up here; the downloaded signal hands the reply to getDownloadedWelcomeText().
    QString locale = CProgramSettings::Instance()->m_sLocale;
    const QUrl url(WebBase() + QStringLiteral("welcome_keenframe_") + locale + QStringLiteral(".html"));
    m_pWelcomeDownloader = new FileDownloader(url, this);
    connect(m_pWelcomeDownloader, &FileDownloader::downloaded, this, &HDRMainWindow::getDownloadedWelcomeText);
}

// Sets up two independent requests, each with its own downloader and slot, so neither waits for
// the other. Both slots measure the reply's age from m_dDownloadStart, which must hold the start
// time by then.
void HDRMainWindow::startVersionDownloads() {
    const QString versions = WebBase() + QStringLiteral("versions_direct.ini");
    out(QStringLiteral("Starting Download: ") + versions);
    m_pVersionDownloader = new FileDownloader(QUrl(versions), this);
    connect(m_pVersionDownloader, &FileDownloader::downloaded, this, &HDRMainWindow::getDownloadedVersionText);
    // The platform part is fixed text, not detected. The name contains blanks, which QUrl encodes
    // as %20 when it parses the address.
    const QString stat = WebBase() + QStringLiteral("stat/") + ProductName() + QStringLiteral("_Windows") +
                         QStringLiteral(" 64-Bit") + QStringLiteral(".txt");
    out(QStringLiteral("Starting Download: ") + stat);
    m_pStatDownloader = new FileDownloader(QUrl(stat), this);
    connect(m_pStatDownloader, &FileDownloader::downloaded, this, &HDRMainWindow::getDownloadedStatText);
}

void HDRMainWindow::getDownloadedWelcomeText() {
    if (!m_pWelcomeDownloader) return;
    // Window and box may both be absent; then this is false and the time limit and the hash test
    // apply. A ticked box switches off both.
    const bool always = m_pWelcomeWindow && m_pWelcomeWindow->showAlwaysBox() &&
                        m_pWelcomeWindow->showAlwaysBox()->isChecked();
    // A late reply leaves before the hash is stored, so the same page still counts as new at the
    // next start.
    if (!always && MP_UI_GetElapsedMs(m_dDownloadStart) > kReplyWindowMs) {
        out(QStringLiteral("Welcome Window skipped (2000ms elapsed)"));
        return;
    }
    // A failed request delivers no text: there is nothing to remember.
    if (!m_pWelcomeDownloader->succeeded()) return;
    // Only the hash of the page is kept between starts; equal hashes mean the page has not changed
    // since it was last stored.
    const QString hash = kfweb::WelcomeHash(m_pWelcomeDownloader->downloadedData());
    const QString path = m_strUserFolder + QStringLiteral("welcome.ini");
    const kf::platform::CUserSettingsFile file(path);
    const QSettings& stored = file.settings();
    const QString old = stored.value(QStringLiteral("Hash")).toString();
    if (!always && hash == old) {
        out(QStringLiteral("Welcome Window skipped (hash identical)"));
        return;
    }
    // The file also holds the welcome window's own key: all keys are kept.
    kfapp::COrderedIniWriter ini;
    // The old hash is left out of the copy, so the key is set just once, with the new value.
    for (const QString& key : stored.allKeys())
        if (key != QLatin1String("Hash")) ini.set(key, stored.value(key));
    ini.set(QStringLiteral("Hash"), hash);
    if (!ini.write(path)) out(QStringLiteral("welcome.ini could not be written"));
}

void HDRMainWindow::getDownloadedVersionText() {
    if (!m_pVersionDownloader) return;
    // Prefix of every key read below, such as "_major" or "_win_url"; one list can thus serve
    // several products.
    const QString K = ProductName();
    const QString path = m_strUserFolder + QStringLiteral("versiondownload.ini");
    // A late or failed reply does not end the function. It goes on with the list stored by an
    // earlier start, so news and update notice also appear without a connection.
    if (MP_UI_GetElapsedMs(m_dDownloadStart) > kReplyWindowMs) {
        out(QStringLiteral("VersionText skipped (2000ms elapsed)"));
    } else if (m_pVersionDownloader->succeeded()) {
        // Only a complete, successful reply replaces the list of an earlier
        // start, in one step.
        if (MP_UI_GetVerbose() && QFile::exists(path)) out(QStringLiteral("Removing File: ") + path);
        // The program's own name in the user folder: a link there is
        // followed only to a regular file of the user's, and a failed write
        // keeps the old list.
        if (MP_UI_GetVerbose()) out(QStringLiteral("Writing File: ") + path);
        // The added line break ends the last entry even when the reply comes without one.
        const kf::platform::FileWrite written =
            kf::platform::writeUserFile(path, m_pVersionDownloader->downloadedData() + '\n');
        if (written != kf::platform::FileWrite::Ok)
            out(QStringLiteral("versiondownload.ini could not be written: ") + kf::platform::describe(written, path));
    } else {
        out(QStringLiteral("VersionText not received: the stored list stays"));
    }
    m_strVersionNotice.clear();
    m_strNewsText.clear();
    // Opened only after the write above, so a list that has just arrived is the one read here.
    const kf::platform::CUserSettingsFile file(path);
    const QSettings& list = file.settings();
    // A missing or non-numeric entry counts as 0. A list without this product thus offers version
    // 0, which is below the running one and raises no notice.
    auto number = [&](const char* suffix) -> int64_t {
        const QString key = K + QLatin1String(suffix);
        if (!list.contains(key)) return 0;
        bool ok = false;
        const int v = list.value(key).toInt(&ok);
        return ok ? v : 0;
    };
    const int64_t major = number("_major"), minor = number("_minor"), build = number("_build");
    const QString url = iniText(list.value(K + QStringLiteral("_win_url")));
    const QString locale = CProgramSettings::Instance()->m_sLocale;
    // Locales other than German and French get the English news.
    const char* newsKey = locale == QLatin1String("de_DE")   ? "_de_DE"
                          : locale == QLatin1String("fr_FR") ? "_fr_FR"
                                                             : "_en_GB";
    m_strNewsText = iniText(list.value(K + QLatin1String(newsKey)));
    const int64_t offered = kfweb::OfferedVersion(major, minor, build);
    out(QStringLiteral("|") + K + QStringLiteral("| act: ") + QString::number(kfweb::ProgramWebVersion()) +
        QStringLiteral(" - dwn: ") + QString::number(offered));
    // An equal or older version gives no notice. With 1.20.0 on offer, 102000000 is above the
    // running 101902658 and the notice is built.
    if (offered > kfweb::ProgramWebVersion()) {
        // An address that fails the check does not suppress the notice: the new version is still
        // announced, only without a link.
        const bool link = kfweb::IsTrustedDownloadUrl(url, kfweb::MakerHost());
        if (!link && !url.isEmpty()) out(QStringLiteral("Update notice without link: untrusted address ") + url);
        // The casts lose nothing, since number() takes its values from toInt().
        m_strVersionNotice = kfweb::UpdateNoticeHtml(K, int(major), int(minor), int(build), url, link,
                                                     tr("Eine neue Version ist verfügbar"),
                                                     tr("Zum Download bitte den Link anklicken"));
    }
    if (!m_strVersionNotice.isEmpty()) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Update-Information"), m_strVersionNotice, QString(),
                          tr("Ok"));
        // Markup is allowed here, unlike in the news box, because UpdateNoticeHtml() escapes the
        // texts it inserts.
        box.setTextFormat(Qt::RichText);
        box.setStyleSheet(QLatin1String(kNewsStyle));
        GUI::Dialogs().RunMessageBox(box);
    }
    // The empty QIcon is the fallback, so a theme lacking the name leaves the button without a
    // picture.
    if (logoButton)
        logoButton->setIcon(QIcon::fromTheme(m_strNewsText.isEmpty() ? QStringLiteral("Brelmont")
                                                                      : QStringLiteral("BrelmontNews"),
                                             QIcon()));
}

// The reply is only printed between two marker lines; nothing is stored and no other step depends
// on it.
void HDRMainWindow::getDownloadedStatText() {
    if (!m_pStatDownloader) return;
    if (MP_UI_GetElapsedMs(m_dDownloadStart) > kReplyWindowMs) {
        out(QStringLiteral("StatText skipped (2000ms elapsed)"));
        return;
    }
    out(QStringLiteral("---------- downloaded stat/*.txt ------------"));
    // Latin-1 maps each byte to one character, so the conversion cannot fail on odd content.
    out(QString::fromLatin1(m_pStatDownloader->downloadedData()));
    out(QStringLiteral("------ end downloaded stat/*.txt ------------"));
}
