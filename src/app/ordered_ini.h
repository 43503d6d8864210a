// Writes an INI file in the settings library's own encoding (QSettings reads
// it back unchanged) but with the keys in the order they were given, and
// atomically: the new file replaces the old one only once it is complete.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kfapp {

class COrderedIniWriter {
public:
    // key: "name" for the general section or "group/name".
    void set(const QString& key, const QVariant& value);
    // Keys already given keep their place; nothing else is written.
    void clear() { m_Entries.clear(); }
    int size() const { return int(m_Entries.size()); }

    // Writes the file (creating its folder); false when it could not be
    // written, in which case the old file is left as it was.
    bool write(const QString& path) const;
    // Durable (the default): the new file is on the disk before it replaces
    // the old one. Not durable: still replaced in one step, so a crash of the
    // program never leaves half a file, but without waiting for the disk;
    // for files that are rewritten very often and can lose the last change.
    void setDurable(bool durable) { m_bDurable = durable; }

private:
    bool m_bDurable = true;
    QList<QPair<QString, QVariant>> m_Entries;
};

// Reads a float that was written as a number or as the settings library's
// serialised variant; false when the value is no number.
bool VariantToFloat(const QVariant& value, float* out);

}  // namespace kfapp
