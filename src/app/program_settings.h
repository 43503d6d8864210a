// Program-wide modes and the language: the preview mode (the model's own
// flag), the real-time mode, the locale of the user interface and the one
// translator that carries its translations.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

class CProgramSettings {
public:
    // The singleton, created on first use (preview and real-time mode on,
    // no locale, an empty translator).
    static CProgramSettings* Instance();
    // Destroys the singleton; a later Instance() creates a fresh one.
    static void Release();

    // The supported locales, in fallback order.
    static const QStringList& SupportedLocales();

    // Sets the modes, chooses the locale, loads its translation and stores
    // the locale in "language.ini".
    void Init();
    // The locale's translation file loads and translates the version name.
    bool IsTranslationUsable(const QString& locale) const;
    // Stores a supported locale in "language.ini" and makes it current; the
    // translator keeps the old language until Init runs again.
    void SaveLocale(const QString& locale);

    // Preview mode: processing and display use the series' preview image.
    // It is the model's flag; this object holds no copy.
    bool PreviewMode() const;
    void SetPreviewMode(bool on);
    // The preview mode Init sets: what a new project starts with.
    static bool StartPreviewMode();
    bool m_bRealtimeMode = true;
    QString m_sLocale;
    QTranslator m_Translator;
    // Qt's own texts (file dialogs, standard buttons, context menus) in the
    // chosen language, loaded by Init beside the program's translator.
    QTranslator m_QtTranslator;
    // Loads Qt's translation of a locale's language from Qt's translations
    // folder (the system package); false when none is installed.
    static bool LoadQtTranslation(QTranslator& translator, const QString& locale);

    // Folder of the translation files (ends in "/"); the program's
    // "translations/" folder unless set.
    static QString TranslationsFolder();
    static void SetTranslationsFolder(const QString& folder);
    // Name of the system locale; tests set it ("" restores the system's).
    static void SetSystemLocaleName(const QString& name);
    // The system locale's name mapped onto the supported regions.
    static QString MapSystemLocale(const QString& name);

    // The program's translation file of a locale (without its ending).
    static QString translationFile(const QString& locale);

private:
    CProgramSettings();
    static QString languageIniPath();
};
