#include "files/handoff.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "platform/safe_file.h"

namespace kf::files {

namespace {

const QString kRawSwitch = QLatin1String(kRawDevelopmentSwitch) + QLatin1Char(' ');

// Lower case one character at a time, so positions in the copy are positions
// in the original (a full lower-casing may change the length).
QString lowerKeepingLength(const QString& text) {
    QString lower = text;
    for (QChar& c : lower) c = c.toLower();
    return lower;
}

QString decodeEntity(const QString& name, bool* ok) {
    *ok = true;
    if (name.startsWith(QLatin1Char('#'))) {
        bool number = false;
        uint code = 0;
        if (name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X')))
            code = name.mid(2).toUInt(&number, 16);
        else
            code = name.mid(1).toUInt(&number, 10);
        if (number && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = char32_t(code);
            return QString::fromUcs4(&c, 1);
        }
        *ok = false;
        return QString();
    }
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("auml"), QStringLiteral("ä")},  {QStringLiteral("ouml"), QStringLiteral("ö")},
        {QStringLiteral("uuml"), QStringLiteral("ü")},  {QStringLiteral("Auml"), QStringLiteral("Ä")},
        {QStringLiteral("Ouml"), QStringLiteral("Ö")},  {QStringLiteral("Uuml"), QStringLiteral("Ü")},
        {QStringLiteral("szlig"), QStringLiteral("ß")}, {QStringLiteral("eacute"), QStringLiteral("é")},
        {QStringLiteral("egrave"), QStringLiteral("è")}, {QStringLiteral("copy"), QStringLiteral("©")},
    };
    const auto it = named.constFind(name);
    if (it != named.constEnd()) return *it;
    *ok = false;
    return QString();
}

void addLog(QStringList* log, const QString& line) {
    if (log) log->append(line);
}

}  // namespace

const QStringList& AcceptedImageEndings() {
    static const QStringList endings = {
        QStringLiteral(".ppm"),  QStringLiteral(".pfm"),  QStringLiteral(".jpg"),   QStringLiteral(".jpe"),
        QStringLiteral(".jpeg"), QStringLiteral(".jif"),  QStringLiteral(".tiff"),  QStringLiteral(".tif"),
        QStringLiteral(".tif32"), QStringLiteral(".bmp"), QStringLiteral(".png"),   QStringLiteral(".psd"),
        QStringLiteral(".pcx"),  QStringLiteral(".tga"),  QStringLiteral(".exr"),   QStringLiteral(".hdr"),
        QStringLiteral(".cr2"),  QStringLiteral(".crw"),  QStringLiteral(".raf"),   QStringLiteral(".fff"),
        QStringLiteral(".3fr"),  QStringLiteral(".dng"),  QStringLiteral(".kdc"),   QStringLiteral(".dcr"),
        QStringLiteral(".mrw"),  QStringLiteral(".nef"),  QStringLiteral(".nrw"),   QStringLiteral(".nrf"),
        QStringLiteral(".orf"),  QStringLiteral(".rw2"),  QStringLiteral(".raw"),   QStringLiteral(".rwl"),
        QStringLiteral(".pef"),  QStringLiteral(".srw"),  QStringLiteral(".sr2"),   QStringLiteral(".srf"),
        QStringLiteral(".pcd"),  QStringLiteral(".koa"),  QStringLiteral(".iff"),   QStringLiteral(".lbm"),
        QStringLiteral(".pict"), QStringLiteral(".pct"),  QStringLiteral(".pic"),   QStringLiteral(".sgi"),
        // The open dialog's other endings (JPEG 2000, JPEG XR, and the Sony,
        // Sigma and Leaf camera files), which the desktop entry declares
        // too: without them such a file opened from a file manager, or
        // handed over by a second start, opened nothing.
        QStringLiteral(".jp2"),  QStringLiteral(".jxr"),  QStringLiteral(".hdp"),   QStringLiteral(".wdp"),
        QStringLiteral(".arw"),  QStringLiteral(".x3f"),  QStringLiteral(".iiq"),
    };
    return endings;
}

QString HtmlFragmentToPlainText(const QString& html) {
    QString text;
    text.reserve(html.size());
    const int n = int(html.size());
    for (int i = 0; i < n;) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            const int end = int(html.indexOf(QLatin1Char('>'), i + 1));
            if (end < 0) {  // an open tag to the end: nothing more to show
                break;
            }
            // A line break or a block ends a word like a blank; inline
            // markup joins its neighbours.
            static const QStringList blocks = {QStringLiteral("br"), QStringLiteral("p"), QStringLiteral("div"),
                                               QStringLiteral("li"), QStringLiteral("tr"), QStringLiteral("td")};
            QString tag = html.mid(i + 1, end - i - 1).trimmed().toLower();
            if (tag.startsWith(QLatin1Char('/'))) tag.remove(0, 1);
            tag = tag.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('/'));
            if (blocks.contains(tag)) text += QLatin1Char(' ');
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('&')) {
            const int end = int(html.indexOf(QLatin1Char(';'), i + 1));
            if (end > i + 1 && end - i <= 12) {
                bool ok = false;
                const QString decoded = decodeEntity(html.mid(i + 1, end - i - 1), &ok);
                if (ok) {
                    text += decoded;
                    i = end + 1;
                    continue;
                }
            }
        }
        text += c;
        ++i;
    }
    // Every run of white space (the decoded non-breaking space too) is one blank.
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty()) out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

bool IsPlainFileName(const QString& name) {
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}

SHandOff ReadHandOffText(const QString& text, QStringList* log) {
    SHandOff h;
    QXmlStreamReader xml(text);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        auto value = [&xml]() {
            return HtmlFragmentToPlainText(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        };
        if (name == QLatin1String("SourceApplication")) {
            h.sourceApplication = value();
        } else if (name == QLatin1String("ImageCount")) {
            bool ok = false;
            const int count = value().toInt(&ok);
            h.imageCount = ok ? count : 0;
        } else if (name == QLatin1String("ImportPath")) {
            h.importPath = value();
        } else if (name == QLatin1String("ExportPath")) {
            h.exportPath = value();
        } else if (name == QLatin1String("PluginType")) {
            h.pluginType = value();
        } else if (name == QLatin1String("ExportImage")) {
            const QString v = value();
            if (IsPlainFileName(v)) {
                h.exportImage = v;
            } else {
                h.exportImage.clear();
                addLog(log, QStringLiteral("Hand-off: ExportImage refused (not a file name): ") + v);
            }
        } else if (name == QLatin1String("SourcePath")) {
            const QString v = value();
            h.sourcePath = v == QLatin1String("NA") ? QString() : v + QLatin1Char('/');
        } else if (name.size() == 9 && name.startsWith(QLatin1String("Image"))) {
            // Image0000, Image0001, ...: only the indexes below the count
            // known now are image elements.
            bool ok = false;
            const int index = name.mid(5).toInt(&ok);
            if (!ok || index < 0 || index >= h.imageCount || name != QString::asprintf("Image%04d", index)) continue;
            const QString v = value();
            if (IsPlainFileName(v))
                h.images.append(h.importPath + QLatin1Char('/') + v);
            else
                addLog(log, QStringLiteral("Hand-off: %1 refused (not a file name): ").arg(name) + v);
        }
    }
    if (xml.hasError()) {
        h.invalidToken = true;
        addLog(log, QStringLiteral("Invalid token found"));
    }
    return h;
}

SHandOff ReadHandOffFile(const QString& path, QStringList* log) {
    // A pipe would block the reader, a device or a huge file flood it.
    QByteArray bytes;
    const kf::platform::FileRead read = kf::platform::readRegularFile(path, kMaxHandOffBytes, &bytes);
    if (read != kf::platform::FileRead::Ok) {
        SHandOff h;
        switch (read) {
            case kf::platform::FileRead::Missing: h.readError = QStringLiteral("missing"); break;
            case kf::platform::FileRead::NotRegular: h.readError = QStringLiteral("not a regular file"); break;
            case kf::platform::FileRead::TooLarge: h.readError = QStringLiteral("too large"); break;
            default: h.readError = QStringLiteral("unreadable"); break;
        }
        addLog(log, QStringLiteral("Hand-off file ") + h.readError + QStringLiteral(": ") + path);
        return h;
    }
    return ReadHandOffText(QString::fromLocal8Bit(bytes), log);
}

namespace {

// A project named in a message opens; the project reader may ask about the
// unsaved open project (the caller restores the flag).
bool openProjectNamed(IMessageTarget& target, const QString& path) {
    MP_UI_SetAskToSaveProject(1);
    target.Log(QStringLiteral("OpenProject: ") + path);
    target.BringToFront();
    target.MarkWelcomeShown();
    return target.OpenProject(path);
}

// A hand-off description of the plug-ins: its pictures load and its fields
// are taken over. *taken tells whether the message is used up (a filter
// hand-off arriving in a running program is not).
bool openHandOff(IMessageTarget& target, const QString& path, bool atStartup, bool showPreparation, bool* taken) {
    const QString rule(63, QLatin1Char('-'));
    target.Log(rule);
    target.Log(QStringLiteral("Open .lif File: ") + path);
    if (!showPreparation) target.RestoreGroupStates();
    QStringList lines;
    const SHandOff h = ReadHandOffFile(path, &lines);
    for (const QString& line : lines) target.Log(line);
    target.Log(QStringLiteral("SourceApplication: ") + h.sourceApplication);
    target.Log(QStringLiteral("ImageCount: %1").arg(h.imageCount));
    target.Log(QStringLiteral("ImportPath: ") + h.importPath);
    target.Log(QStringLiteral("ExportPath: ") + h.exportPath);
    target.Log(QStringLiteral("SourcePath: ") + h.sourcePath);
    target.Log(QStringLiteral("PluginType: ") + h.pluginType);
    target.Log(QStringLiteral("ExportFile: ") + h.exportImage);
    for (int i = 0; i < h.images.size(); ++i) target.Log(QStringLiteral("Path of Image %1: ").arg(i) + h.images.at(i));
    target.Log(rule);
    target.BringToFront();
    *taken = true;
    if (h.images.isEmpty()) {
        // Nothing to load: a load of no pictures would close the open
        // project and ask for pictures instead.
        target.ShowBadHandOff(path, h.readError.isEmpty() ? QStringLiteral("no pictures") : h.readError);
        return false;
    }
    if (h.pluginType == QLatin1String("FILTER") && !atStartup) {
        target.ShowFilterPluginModeMessage(4);
        *taken = false;
        return false;
    }
    target.MarkWelcomeShown();
    target.Count("m_iLIFImports", 1);
    target.Count("m_iLIFImagesLoaded", int(h.images.size()));
    const bool loaded = target.LoadImageList(h.images, true);
    target.ApplyHandOff(h);
    return loaded;
}

// Several names, each one whole as it was given: the first decides. A
// project or a hand-off file opens alone and the names after it are
// refused; an image goes to the load with every name after it, and the
// load opens the first and refuses the others, whatever their endings.
// The names are the system's own, so a backslash in them stays.
bool interpretNames(IMessageTarget& target, const QStringList& names, bool atStartup, bool showPreparation) {
    for (const QString& name : names) target.Log(QStringLiteral("Command Line File: ") + name);
    const QString& first = names.first();
    if (first.endsWith(QLatin1String(kProjectEnding))) {
        const bool loaded = openProjectNamed(target, first);
        target.RefuseFurtherFiles(names.mid(1));
        return loaded;
    }
    if (first.endsWith(QLatin1String(kHandOffEnding))) {
        bool taken = false;
        const bool loaded = openHandOff(target, first, atStartup, showPreparation, &taken);
        target.RefuseFurtherFiles(names.mid(1));
        return loaded;
    }
    if (!showPreparation) target.RestoreGroupStates();
    target.BringToFront();
    target.MarkWelcomeShown();
    return target.LoadImageList(names, true);
}

}  // namespace

QString MessageOfFiles(const QStringList& files, bool rawDevelopment) {
    if (files.isEmpty()) return QString();
    const QString raw = QLatin1String(kRawDevelopmentSwitch);
    if (files.size() == 1) return rawDevelopment ? raw + QLatin1Char(' ') + files.first() : files.first();
    QStringList parts;
    if (rawDevelopment) parts << raw;
    parts << files;
    return parts.join(QChar(kArgumentSeparator));
}

QString ReadableMessage(const QString& message) {
    return QString(message).replace(QChar(kArgumentSeparator), QLatin1Char(' '));
}

bool InterpretMessage(IMessageTarget& target, const QString& received, bool atStartup) {
    const double start = MP_UI_GetTimeStamp();
    if (target.IsBusy()) {
        target.DeferWhileBusy(received);
        return false;
    }
    if (target.PluginType() == QLatin1String("FILTER")) {
        target.ShowFilterPluginModeMessage(1);
        return false;
    }

    // A list carries the switch and the names apart; a list of one name is
    // that name.
    QString message = received;
    QStringList names;
    bool switchGiven = false;
    const bool listed = received.contains(QChar(kArgumentSeparator));
    if (listed) {
        names = received.split(QChar(kArgumentSeparator), Qt::SkipEmptyParts);
        switchGiven = names.removeAll(QLatin1String(kRawDevelopmentSwitch)) > 0;
        message = names.size() == 1 ? names.takeFirst() : QString();
    }
    bool loaded = false;
    const int rawDevelopment = MP_UI_GetRawDevelopment();
    const int askToSave = MP_UI_GetAskToSaveProject();
    // The start-up line replaces nothing the user could lose; a message that
    // arrives later may, so there the question about unsaved work stays.
    if (atStartup) MP_UI_SetAskToSaveProject(0);

    if (!received.isEmpty()) {
        const int externalLoad = MP_UI_GetExternalLoad();
        MP_UI_SetExternalLoad(1);
        const bool showPreparation = target.ShowPreparationOnImport();
        if (!showPreparation) target.SaveGroupStates();

        bool noSwitch = false;
        if (!listed && message.contains(kRawSwitch)) {
            switchGiven = true;
            message.remove(kRawSwitch);
        }
        if (switchGiven) {
            MP_UI_SetRawDevelopment(1);
        } else if (showPreparation) {
            MP_UI_SetRawDevelopment(1);
            noSwitch = true;
        } else {
            MP_UI_SetRawDevelopment(0);
            target.ClearGroupStates();
            noSwitch = true;
        }
        target.Log(names.isEmpty() ? message : ReadableMessage(received));

        if (!names.isEmpty()) {
            loaded = interpretNames(target, names, atStartup, showPreparation);
            message.clear();
        }

        // A project.
        if (message.endsWith(QLatin1String(kProjectEnding))) {
            message.replace(QLatin1Char('\\'), QLatin1Char('/'));
            loaded = openProjectNamed(target, message) || loaded;
            message.clear();
        }

        if (names.isEmpty()) {
            target.Log(QStringLiteral("Command Line Load:") + message);
            target.Log(QStringLiteral("Command Line Lower:") + lowerKeepingLength(message));
        }

        // A hand-off description of the plug-ins.
        if (message.endsWith(QLatin1String(kHandOffEnding))) {
            bool taken = false;
            loaded = openHandOff(target, message, atStartup, showPreparation, &taken) || loaded;
            if (taken) message.clear();
        }

        // Joined text, as a running program of an earlier version's second
        // start sends it: names split at the endings. A path that names an
        // existing file is one image, whatever it contains (a folder
        // "a.jpg.d" holding "b.jpg" is not two images).
        const QString lower = lowerKeepingLength(message);
        const QString slashed = QString(message).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool wholeIsFile = !message.isEmpty() && target.IsExistingFile(slashed);

        const QStringList& endings = AcceptedImageEndings();
        for (int e = 0; e < endings.size(); ++e) {
            // After a load the message is empty: nothing more to split, and
            // an empty path must not open a file dialog.
            if (message.isEmpty()) break;
            const QString& ending = endings.at(e);
            const int occurrences = int(lower.count(ending));
            if (lower.endsWith(ending) && (occurrences == 1 || wholeIsFile)) {
                message = slashed;
                target.BringToFront();
                target.MarkWelcomeShown();
                loaded = target.LoadImage(message, true) || loaded;
                message.clear();
                if (e < 2) target.Count("m_iImagesFromPlugin", 1);
            } else if (occurrences >= 2 && !wholeIsFile) {
                message.replace(QLatin1Char('\\'), QLatin1Char('/'));
                if (!showPreparation) target.RestoreGroupStates();
                QStringList list;
                // Cut at positions, never copying the rest: linear in the
                // message however many names it holds.
                qsizetype from = 0;
                for (int k = 0; k < occurrences; ++k) {
                    const qsizetype at = lower.indexOf(ending, from);
                    if (at < 0) break;
                    const qsizetype cut = at + ending.size();
                    list.append(message.mid(from, cut - from));
                    from = cut + 1;
                }
                target.BringToFront();
                target.MarkWelcomeShown();
                loaded = target.LoadImageList(list, true) || loaded;
                message.clear();
            }
        }

        MP_UI_SetExternalLoad(externalLoad);
        if (!showPreparation && noSwitch) target.RestoreGroupStates();
    }

    MP_UI_SetAskToSaveProject(askToSave);
    MP_UI_SetRawDevelopment(rawDevelopment);
    target.Log(QStringLiteral("InterpretReceivedMessage: %1 ms").arg(qint64(MP_UI_GetElapsedMs(start))));
    return loaded;
}

}  // namespace kf::files
