#include "app/file_type_registration.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTranslator>

#include "app/image_file_types.h"
#include "app/program_settings.h"
#include "gui/dialog_service.h"
#include "gui/log.h"
#include "platform/process_starter.h"
#include "platform/safe_file.h"

namespace kfapp {
namespace {

QString xmlEscape(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// Desktop entries quote the program inside Exec; a quote, backslash, dollar
// or backtick inside the path is escaped with a backslash.
QString desktopQuoted(const QString& path) {
    QString out;
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The type's icon: a dark page with the program's initial, drawn here so that
// it needs no file of the installation.
QByteArray iconPng() {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(230, 140, 40), 2));
        p.setBrush(QColor(45, 45, 48));
        p.drawRoundedRect(QRectF(7, 3, 34, 42), 4, 4);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(24);
        p.setFont(f);
        p.setPen(QColor(240, 240, 240));
        p.drawText(QRectF(7, 3, 34, 42), Qt::AlignCenter, QStringLiteral("K"));
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The picture types of the desktop entry, so that a file manager offers the
// program for photographs too (the project type comes first), and the
// package lines of those the program declares itself.
QString imageMimeTypeList() {
    int count = 0;
    const SImageMimeType* types = ImageMimeTypes(&count);
    QString out;
    for (int i = 0; i < count; ++i) out += QLatin1String(types[i].type) + QLatin1Char(';');
    return out;
}

QString ownImageTypes() {
    int count = 0;
    const SImageMimeType* types = ImageMimeTypes(&count);
    QString out;
    for (int i = 0; i < count; ++i) {
        const SImageMimeType& t = types[i];
        const QStringList globs = QString::fromLatin1(t.globs).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (globs.isEmpty()) continue;
        out += QStringLiteral("  <mime-type type=\"%1\">\n").arg(QLatin1String(t.type));
        // A type of the desktop's database keeps its descriptions; this
        // package adds endings to it.
        if (*t.english)
            out += QStringLiteral("    <comment>%1</comment>\n"
                                  "    <comment xml:lang=\"de\">%2</comment>\n")
                       .arg(QLatin1String(t.english), QString::fromUtf8(t.german));
        for (const QString& g : globs) out += QStringLiteral("    <glob pattern=\"*.%1\"/>\n").arg(g);
        out += QStringLiteral("  </mime-type>\n");
    }
    return out;
}

// The description in every shipped language: English untagged (what a
// desktop in any other language shows), the German source text tagged "de",
// and each other language whose translation differs from the English one.
QString commentLines(const char* context, const QString& source) {
    auto translated = [&](const char* locale) {
        QTranslator t;
        if (!t.load(CProgramSettings::translationFile(QLatin1String(locale)))) return QString();
        return t.translate(context, source.toUtf8().constData());
    };
    QString english = translated("en_GB");
    if (english.isEmpty()) english = source;
    QString out = QStringLiteral("    <comment>%1</comment>\n").arg(xmlEscape(english));
    out += QStringLiteral("    <comment xml:lang=\"de\">%1</comment>\n").arg(xmlEscape(source));
    for (const char* locale : {"fr_FR", "it_IT", "es_ES"}) {
        const QString text = translated(locale);
        if (text.isEmpty() || text == english) continue;
        out += QStringLiteral("    <comment xml:lang=\"%1\">%2</comment>\n")
                   .arg(QLatin1String(locale).left(2), xmlEscape(text));
    }
    return out;
}

QString iconName(const QString& mimeType) {
    QString name = mimeType;
    return name.replace(QLatin1Char('/'), QLatin1Char('-'));
}

}  // namespace

QString CFileTypeRegistration::dataHome() {
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : env;
}

QString CFileTypeRegistration::configHome() {
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : env;
}

void CFileTypeRegistration::fail(const QString& path, const QString& reason) {
    QString text = QCoreApplication::translate("WindowsRegistryHelper",
                                               "Der Dateityp konnte nicht beim Desktop eingetragen werden: '%1'.")
                       .arg(path);
    if (!reason.isEmpty()) text += QLatin1Char(' ') + reason;
    GUI::Log(text);
    GUI::Dialogs().Notice(nullptr,
                          QCoreApplication::translate("WindowsRegistryHelper", "Fehler beim Eintragen des Dateityps"),
                          text, QStringLiteral("OK"), QMessageBox::Warning);
}

void CFileTypeRegistration::refused(const QString& reason) {
    // What stands in the file's place is the user's: it stays, and so would
    // the refusal at every start, where a box would ask for a click each time.
    GUI::Log(QStringLiteral("File type registration stopped: ") + reason);
}

bool CFileTypeRegistration::readFile(const QString& path, QByteArray* content) {
    const kf::platform::FileRead read = kf::platform::readRegularFile(path, kf::platform::kMaxSettingsFileBytes,
                                                                      content, kf::platform::Links::FollowOwn);
    if (read == kf::platform::FileRead::Ok || read == kf::platform::FileRead::Missing) return true;
    refused(kf::platform::describe(read, path));
    return false;
}

bool CFileTypeRegistration::writeFile(const QString& path, const QByteArray& content) {
    // Only a regular file (or one a link of the user's leads to) counts as
    // written already; anything else in its place is refused with a log line.
    QByteArray existing;
    if (!readFile(path, &existing)) return false;
    if (existing == content && !content.isEmpty()) return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        fail(path);
        return false;
    }
    const kf::platform::FileWrite r = kf::platform::writeUserFile(path, content);
    if (r == kf::platform::FileWrite::Ok) return true;
    if (r == kf::platform::FileWrite::TargetIsLink || r == kf::platform::FileWrite::TargetNotRegular ||
        r == kf::platform::FileWrite::LinkNotFollowed)
        refused(kf::platform::describe(r, path));
    else
        fail(path, kf::platform::describe(r, path));
    return false;
}

bool CFileTypeRegistration::setDefaultApplication(const QString& mimeType) {
    const QString path = configHome() + QStringLiteral("/mimeapps.list");
    QStringList lines;
    QByteArray old;
    if (!readFile(path, &old)) return false;
    if (!old.isEmpty()) {
        lines = QString::fromUtf8(old).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    }
    // Find the default section and the type's line in it.
    int section = -1, sectionEnd = int(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            if (section >= 0) {
                sectionEnd = i;
                break;
            }
            if (t == QLatin1String("[Default Applications]")) section = i;
        }
    }
    const QString wanted = QLatin1String(kDesktopFileName);
    if (section >= 0) {
        for (int i = section + 1; i < sectionEnd; ++i) {
            const QString t = lines[i].trimmed();
            if (!t.startsWith(mimeType + QLatin1Char('='))) continue;
            const QString owner = t.mid(mimeType.size() + 1).trimmed();
            // Another program owns the type: leave it alone.
            if (!owner.isEmpty() && owner != wanted && owner != wanted + QLatin1Char(';')) return true;
            if (owner.startsWith(wanted)) return true;
            lines[i] = mimeType + QLatin1Char('=') + wanted;
            return writeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        lines.insert(section + 1, mimeType + QLatin1Char('=') + wanted);
    } else {
        if (!lines.isEmpty()) lines << QString();
        lines << QStringLiteral("[Default Applications]") << mimeType + QLatin1Char('=') + wanted;
    }
    return writeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

bool CFileTypeRegistration::registerFileAssociation(const QString& mimeType, const QString& description,
                                                    const QString& extension) {
    const QString data = dataHome();
    const QString program = QCoreApplication::applicationFilePath();
    const QString icon = iconName(mimeType);

    QString mimeXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "%2"
                       "    <icon name=\"%3\"/>\n"
                       "    <glob pattern=\"*%4\"/>\n"
                       "  </mime-type>\n")
            .arg(xmlEscape(mimeType), commentLines("WindowsRegistryHelper", description), xmlEscape(icon),
                 xmlEscape(extension));
    mimeXml += ownImageTypes() + QStringLiteral("</mime-info>\n");
    const QString mimePath = data + QStringLiteral("/mime/packages/") + icon + QStringLiteral(".xml");
    // Read as a regular file only: a pipe in its place must not block the start.
    QByteArray oldMime;
    if (!readFile(mimePath, &oldMime)) return false;
    const bool mimeChanged = oldMime != mimeXml.toUtf8();
    if (!writeFile(mimePath, mimeXml.toUtf8())) return false;

    const QString iconPath = data + QStringLiteral("/icons/hicolor/48x48/mimetypes/") + icon + QStringLiteral(".png");
    if (!writeFile(iconPath, iconPng())) return false;
    if (!writeFile(data + QStringLiteral("/icons/hicolor/48x48/apps/keenframe.png"), iconPng())) return false;

    // The names in English and German (the entry's own languages, whatever
    // the program's).
    const QString desktop = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=Keenframe\n"
                                           "GenericName=Photo Sharpening\n"
                                           "GenericName[de]=Fotoschärfung\n"
                                           "Comment=Sharpen and finish photographs\n"
                                           "Comment[de]=Fotos schärfen und fertigstellen\n"
                                           "Keywords=photo;sharpen;image;\n"
                                           "Keywords[de]=Foto;schärfen;Bild;\n"
                                           "Exec=%1 %f\n"
                                           "Icon=keenframe\n"
                                           "Terminal=false\n"
                                           "Categories=Graphics;Photography;\n"
                                           "MimeType=%2;%3\n")
                                .arg(desktopQuoted(program), mimeType, imageMimeTypeList());
    const QString desktopPath = data + QStringLiteral("/applications/") + QLatin1String(kDesktopFileName);
    if (!writeFile(desktopPath, desktop.toUtf8())) return false;

    if (!setDefaultApplication(mimeType)) return false;

    // The desktop's caches only need refreshing when the type is new or changed.
    kf::platform::IProcessStarter& starter = kf::platform::ProcessStarter();
    if (mimeChanged) {
        const QString update = starter.findProgram(QStringLiteral("update-mime-database"));
        if (!update.isEmpty()) starter.execute(update, {data + QStringLiteral("/mime")}, 10000);
    }
    return true;
}

void registerProjectFileType() {
    CFileTypeRegistration helper;
    // The source text: the package carries it in every shipped language.
    helper.registerFileAssociation(QLatin1String(kProjectMimeType),
                                   QStringLiteral(QT_TRANSLATE_NOOP("WindowsRegistryHelper", "Keenframe Projektdatei")),
                                   QLatin1String(kProjectExtension));
}

}  // namespace kfapp
