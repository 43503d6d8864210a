/*
 * Builds the lists of shipped preset names and category keys from fixed tables. QT_TRANSLATE_NOOP
 * only marks a literal for the translation tools and leaves it unchanged, so callers receive
 * source texts and have to look up the translation themselves, with the same context as in the
 * table.
 */
#include "presets/system_presets.h"

#include <QtGlobal>

namespace kfpresets {

QStringList ShippedPresetNames() {
    // Kept in step with scripts/make_system_presets.py.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("PPPreset", "Natürlich klar"),       QT_TRANSLATE_NOOP("PPPreset", "Natürlich sanft"),
        QT_TRANSLATE_NOOP("PPPreset", "Surreal Tiefe"),        QT_TRANSLATE_NOOP("PPPreset", "Surreal Glanz"),
        QT_TRANSLATE_NOOP("PPPreset", "Landschaft Weite"),     QT_TRANSLATE_NOOP("PPPreset", "Landschaft Detail"),
        QT_TRANSLATE_NOOP("PPPreset", "Architektur Linien"),   QT_TRANSLATE_NOOP("PPPreset", "Architektur Struktur"),
        QT_TRANSLATE_NOOP("PPPreset", "Portrait weich"),       QT_TRANSLATE_NOOP("PPPreset", "Portrait klar"),
        QT_TRANSLATE_NOOP("PPPreset", "Künstlerisch Kontrast"), QT_TRANSLATE_NOOP("PPPreset", "Künstlerisch Schärfe"),
        // The style looks, one preset each.
        QT_TRANSLATE_NOOP("PPPreset", "Buttercream"),          QT_TRANSLATE_NOOP("PPPreset", "Holga"),
        QT_TRANSLATE_NOOP("PPPreset", "Orton"),                QT_TRANSLATE_NOOP("PPPreset", "Lomo"),
        QT_TRANSLATE_NOOP("PPPreset", "Dragan"),               QT_TRANSLATE_NOOP("PPPreset", "Lith Print"),
        QT_TRANSLATE_NOOP("PPPreset", "Infrarot"),             QT_TRANSLATE_NOOP("PPPreset", "High Key"),
        QT_TRANSLATE_NOOP("PPPreset", "Low Key"),              QT_TRANSLATE_NOOP("PPPreset", "Crossentwicklung"),
        QT_TRANSLATE_NOOP("PPPreset", "Indian Summer"),
    };
    QStringList out;
    // The names hold umlauts, which take two bytes each in UTF-8. Read as Latin-1, "ü" would
    // become two characters, and the text would no longer match its translation entry.
    for (const char* n : names) out << QString::fromUtf8(n);
    return out;
}

QStringList PresetCategoryKeys() {
    static const char* const keys[] = {
        QT_TRANSLATE_NOOP("PPPresetCategory", "user"),         QT_TRANSLATE_NOOP("PPPresetCategory", "natural"),
        QT_TRANSLATE_NOOP("PPPresetCategory", "surreal"),      QT_TRANSLATE_NOOP("PPPresetCategory", "landscape"),
        QT_TRANSLATE_NOOP("PPPresetCategory", "architecture"), QT_TRANSLATE_NOOP("PPPresetCategory", "portrait"),
        QT_TRANSLATE_NOOP("PPPresetCategory", "artistic"),     QT_TRANSLATE_NOOP("PPPresetCategory", "style"),
    };
    QStringList out;
    // The keys are plain ASCII, so Latin-1 is enough here. A key with an umlaut would need
    // fromUtf8 as above.
    for (const char* k : keys) out << QString::fromLatin1(k);
    return out;
}

}  // namespace kfpresets
