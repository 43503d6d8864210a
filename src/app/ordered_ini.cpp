#include "app/ordered_ini.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <cmath>

#include "core/log.h"
#include "platform/safe_file.h"

namespace kfapp {
namespace {

// A key part in the settings library's INI syntax: letters, digits and
// "_-." as they are, anything else as %XX or %UXXXX.
QByteArray encodeKey(const QString& key) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' ||
            u == '.') {
            out += char(u);
        } else if (u <= 0xFF) {
            out += '%';
            out += hex[u / 16];
            out += hex[u % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xF];
        }
    }
    return out;
}

bool isHexDigit(char16_t u) {
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// A text value in the settings library's INI syntax: a leading "@" doubled,
// backslash escapes for quotes, backslashes and control characters, the
// whole value quoted when it holds a separator or starts or ends in a blank.
QByteArray encodeText(const QString& text) {
    const QString s = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray out;
    out.reserve(s.size() + 8);
    bool quote = false;
    bool escapeNextIfHex = false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == ';' || u == ',' || u == '=') quote = true;
        if (escapeNextIfHex && isHexDigit(u)) {
            out += "\\x" + QByteArray::number(uint(u), 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (u) {
            case '\0': out += "\\0"; escapeNextIfHex = true; break;
            case '\a': out += "\\a"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\v': out += "\\v"; break;
            case '"':
            case '\\':
                out += '\\';
                out += char(u);
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "\\x" + QByteArray::number(uint(u), 16);
                    escapeNextIfHex = true;
                } else {
                    out += QString(c).toUtf8();
                }
        }
    }
    if (quote || out.startsWith(' ') || out.endsWith(' ')) out = '"' + out + '"';
    return out;
}

// The value's text, or nothing when the type needs the settings library's
// own serialisation.
bool encodeValue(const QVariant& v, QByteArray* out) {
    switch (v.typeId()) {
        case QMetaType::Bool: *out = v.toBool() ? "true" : "false"; return true;
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short: *out = QByteArray::number(v.toLongLong()); return true;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort: *out = QByteArray::number(v.toULongLong()); return true;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d)) return false;
            *out = QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
            return true;
        }
        case QMetaType::QString: *out = encodeText(v.toString()); return true;
        default: return false;
    }
}

// Section and key of an entry: "group/name" goes to [group] and a key
// without a group to [General]; deeper parts of the key are joined with "\".
QPair<QByteArray, QByteArray> splitKey(const QString& key) {
    const QStringList parts = key.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2) return {QByteArrayLiteral("General"), encodeKey(parts.value(0))};
    QByteArray name;
    for (int i = 1; i < parts.size(); ++i) name += (i > 1 ? "\\" : "") + encodeKey(parts.at(i));
    return {encodeKey(parts.at(0)), name};
}

}  // namespace

void COrderedIniWriter::set(const QString& key, const QVariant& value) {
    for (auto& entry : m_Entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_Entries.append({key, value});
}

bool COrderedIniWriter::write(const QString& path) const {
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) return false;
    kf::platform::CSafeFileWriter file(path);
    file.setDurable(m_bDurable);
    // Never into a special file in the file's place; a link the user made to
    // a regular file of theirs is followed (the file it leads to replaced).
    file.setLinkAtTarget(kf::platform::LinkAtTarget::Follow);
    if (!file.open()) {
        kf::log::write("%s\n", qPrintable(file.errorText()));
        return false;
    }

    // Encoded line of each entry; values of types the writer does not encode
    // itself go through the settings library, which writes them into the
    // temporary file first: their text is taken from there, then the file is
    // written afresh in order.
    QList<QPair<QByteArray, QByteArray>> sectionAndLine;
    QList<int> viaLibrary;
    for (int i = 0; i < m_Entries.size(); ++i) {
        const auto& [key, value] = m_Entries.at(i);
        const auto [section, name] = splitKey(key);
        QByteArray text;
        if (!encodeValue(value, &text)) viaLibrary.append(i);
        sectionAndLine.append({section, name + '=' + text});
    }
    if (!viaLibrary.isEmpty()) {
        const QString temporary = file.temporaryPath();
        {
            QSettings encoder(temporary, QSettings::IniFormat);
            for (int j = 0; j < viaLibrary.size(); ++j)
                encoder.setValue(QStringLiteral("v%1").arg(j, 6, 10, QLatin1Char('0')), m_Entries.at(viaLibrary[j]).second);
            encoder.sync();
            if (encoder.status() != QSettings::NoError) return false;
        }
        QByteArray encoded;
        if (kf::platform::readRegularFile(temporary, kf::platform::kMaxSettingsFileBytes, &encoded) !=
                kf::platform::FileRead::Ok ||
            !file.restart())
            return false;
        for (const QByteArray& raw : encoded.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (!line.startsWith('v') || line.indexOf('=') != 7) continue;
            const int j = line.mid(1, 6).toInt();
            if (j < 0 || j >= viaLibrary.size()) continue;
            sectionAndLine[viaLibrary[j]].second += line.mid(8);
        }
    }

    // Sections in the order of their first key; keys of one section together.
    QList<QByteArray> sections;
    QHash<QByteArray, QList<QByteArray>> linesOf;
    for (const auto& [section, line] : sectionAndLine) {
        if (!linesOf.contains(section)) sections.append(section);
        linesOf[section].append(line);
    }
    QByteArray out;
    for (const QByteArray& section : sections) {
        if (!out.isEmpty()) out += '\n';
        out += '[' + section + "]\n";
        for (const QByteArray& line : linesOf.value(section)) out += line + '\n';
    }
    if (file.write(out.constData(), out.size()) && file.commit()) return true;
    kf::log::write("%s\n", qPrintable(file.errorText()));
    return false;
}

bool VariantToFloat(const QVariant& value, float* out) {
    if (!value.isValid()) return false;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return false;
    if (out) *out = float(d);
    return true;
}

}  // namespace kfapp
