/*
 * Builds the HTML texts and computes the addresses, version numbers and hashes that the main
 * window's downloads rely on. The functions share no state: each works from its arguments or reads
 * the configured addresses anew. Version numbers pass through one formula, so the running and the
 * offered version compare directly. The maker's host, taken from the server address, is what a
 * download address is checked against before it may become a link.
 */
#include "mainwindow/web/web_texts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSettings>

#include "app/server_address.h"
#include "platform/safe_file.h"

namespace kfweb {

int64_t ProgramWebVersion() { return OfferedVersion(1, 19, 2658); }

// The order holds while minor stays below 1000 and build below 100000: 1.19.99999 gives 101999999,
// just under 102000000 for 1.20.0.
int64_t OfferedVersion(int64_t major, int64_t minor, int64_t build) { return (major * 1000 + minor) * 100000 + build; }

QString StartPageHtml(int rgb) {
    // Always six digits, so a dark red part below 16 keeps its leading zero;
    // forward slashes so the picture is found on every system.
    return QStringLiteral("<html><body bgcolor=\"#") +
           QStringLiteral("%1").arg(uint(rgb) & 0xFFFFFFu, 6, 16, QLatin1Char('0')) + QStringLiteral("\">") +
           QStringLiteral("<center> <p><img src=\"images/") + QStringLiteral("keenframe") + QStringLiteral("back") +
           QStringLiteral(".png\" ></p></center>");
}

QString UpdateNoticeHtml(const QString& productName, int major, int minor, int build, const QString& downloadUrl,
                         bool withLink, const QString& headline, const QString& clickText) {
    QString html = QStringLiteral("<center><p><font size=\"5\" color=\"#001f00\">");
    html += QStringLiteral("<b>") + headline.toHtmlEscaped() + QStringLiteral("</b>");
    html += QStringLiteral("<br/>");
    // Pads minor to two digits and build to five: 1, 19, 2658 reads V1.19.02658.
    html += productName.toHtmlEscaped() + QString::asprintf(" V%d.%02d.%05d", major, minor, build);
    html += QStringLiteral("<br/><br/>");
    if (withLink) {
        html += clickText.toHtmlEscaped();
        html += QStringLiteral("</font><br/><font size=\"5\" color=\"#1f0000\">");
        // Escaping turns a quote into an entity, so the address cannot end the href attribute
        // early.
        const QString url = downloadUrl.toHtmlEscaped();
        html += QStringLiteral("<a href=\"") + url + QStringLiteral("\">") + url + QStringLiteral("</a></font><br/>");
    } else {
        html += QStringLiteral("</font><br/>");
    }
    html += QStringLiteral("</p></center>");
    return html;
}

bool IsTrustedDownloadUrl(const QString& text, const QString& makerHost) {
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || makerHost.isEmpty()) return false;
    if (!url.userInfo().isEmpty()) return false;
    const QString host = url.host().toLower();
    const QString maker = makerHost.toLower();
    // The leading dot matters: for maker.test, dl.maker.test passes but othermaker.test does not.
    return host == maker || host.endsWith(QLatin1Char('.') + maker);
}

QString MakerHost() {
    QString host = QUrl(kfapp::ServerUrl()).host().toLower();
    if (host.startsWith(QLatin1String("www."))) host = host.mid(4);
    return host;
}

QString WebBaseAddress() {
    QString base = qEnvironmentVariable("KEENFRAME_WEB_BASE");
    if (base.isEmpty()) {
        const kf::platform::CBoundedSettings ini(QCoreApplication::applicationDirPath() +
                                                 QStringLiteral("/settings/server.ini"));
        const QString configured = ini.settings().value(QStringLiteral("webBase")).toString();
        // Any other scheme leaves base empty, so the server's folder is used.
        if (QUrl(configured).scheme() == QLatin1String("https")) base = configured;
    }
    if (base.isEmpty()) {
        base = kfapp::ServerUrl();
        if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
        base += QStringLiteral("downloads/");
    }
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base;
}

QString WelcomeHash(const QByteArray& body) {
    // Bytes from 0x80 up become two UTF-8 bytes (E4 turns into C3 A4), so this differs from the
    // MD5 of the raw body. Changing it would make stored hashes of such pages mismatch.
    const QString text = QString::fromLatin1(body);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

}  // namespace kfweb
