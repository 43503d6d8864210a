#include "app/ordered_ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <cmath>

namespace kfapp {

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

    // The settings library encodes the values into a scratch file; its lines
    // are then put into the order the keys were given.
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/kf_ini_XXXXXX.ini"));
    if (!scratch.open()) return false;
    scratch.close();
    {
        QSettings encoder(scratch.fileName(), QSettings::IniFormat);
        for (const auto& [key, value] : m_Entries) encoder.setValue(key, value);
        encoder.sync();
        if (encoder.status() != QSettings::NoError) return false;
    }
    QFile encoded(scratch.fileName());
    if (!encoded.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = encoded.readAll().split('\n');
    encoded.close();

    // Encoded line of each key, by section and the key as the file spells it.
    QHash<QByteArray, QHash<QByteArray, QByteArray>> encodedLines;
    QByteArray section;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq <= 0) continue;
        encodedLines[section].insert(line.left(eq).trimmed(), line);
    }

    // Sections in the order of their first key; keys of one section together.
    QList<QByteArray> sectionOrder;
    QHash<QByteArray, QList<QByteArray>> sectionKeys;
    for (const auto& entry : m_Entries) {
        const QString& key = entry.first;
        const int slash = key.indexOf(QLatin1Char('/'));
        const QByteArray group = slash < 0 ? QByteArrayLiteral("General") : key.left(slash).toUtf8();
        const QByteArray name = (slash < 0 ? key : key.mid(slash + 1)).toUtf8();
        if (!sectionKeys.contains(group)) sectionOrder.append(group);
        sectionKeys[group].append(name);
    }

    QByteArray out;
    for (const QByteArray& group : sectionOrder) {
        if (!out.isEmpty()) out += '\n';
        out += '[' + group + "]\n";
        const auto& groupLines = encodedLines.value(group);
        for (const QByteArray& name : sectionKeys.value(group)) {
            const auto it = groupLines.constFind(name);
            if (it != groupLines.constEnd()) out += it.value() + '\n';
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
