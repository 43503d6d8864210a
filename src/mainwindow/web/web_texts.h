// The texts the main window builds from what the maker's web server sends:
// the start page, the update notice, the offered version and the checks that
// decide whether a downloaded address may become a link.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>

namespace kfweb {

// The running program's version as the version list counts it (101902658).
int64_t ProgramWebVersion();
// (major * 1000 + minor) * 100000 + build, in 64 bits.
int64_t OfferedVersion(int64_t major, int64_t minor, int64_t build);

// The start page: the start picture centred on the view background colour
// (0xRRGGBB).
QString StartPageHtml(int backgroundRgb);

// The update notice. The download address becomes a link only when
// withLink is set; every text is escaped for HTML.
QString UpdateNoticeHtml(const QString& productName, int major, int minor, int build, const QString& downloadUrl,
                         bool withLink, const QString& headline, const QString& clickText);

// True for an https address on the maker's host (or a host below it).
bool IsTrustedDownloadUrl(const QString& url, const QString& makerHost);

// The maker's download folder: KEENFRAME_WEB_BASE when set, else "webBase"
// of settings/server.ini in the program folder when it is an https
// address, else the "downloads/" folder of the maker's server. Ends in "/".
QString WebBaseAddress();
// The host of the maker's web server.
QString MakerHost();

// MD5 of the UTF-8 form of the Latin-1 text, 32 lower-case hex digits.
QString WelcomeHash(const QByteArray& body);

}  // namespace kfweb
