/*
 * Picks the user interface language at start, loads the matching translations and keeps the choice
 * in a small ini file, beside two program-wide modes. Init takes the stored locale, or the mapped
 * system locale when the file cannot be read, and falls back through the supported list until a
 * translation proves usable. SaveLocale then writes the outcome back, so it becomes the next
 * start's first candidate. The folder and system locale overrides are file-level globals that Init
 * reads, so they must be set before it runs.
 */
#include "app/program_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

#include "core/mp_settings.h"
#include "gui/log.h"
#include "model/model_services.h"
#include "platform/safe_file.h"
#include "platform/user_paths.h"

namespace {
CProgramSettings* g_instance = nullptr;
QString g_translationsFolder;
QString g_systemLocale;

// Regional variants the program speaks in the language's main region.
const struct {
    const char* from;
    const char* to;
} kLocaleMapping[] = {
    {"de_AT", "de_DE"}, {"de_CH", "de_DE"}, {"de_LU", "de_DE"}, {"de_LI", "de_DE"},
    {"en_AU", "en_GB"}, {"en_BZ", "en_GB"}, {"en_CA", "en_GB"}, {"en_CB", "en_GB"}, {"en_IN", "en_GB"},
    {"en_IE", "en_GB"}, {"en_JM", "en_GB"}, {"en_NZ", "en_GB"}, {"en_PH", "en_GB"}, {"en_ZA", "en_GB"},
    {"en_TT", "en_GB"},
    {"fr_BE", "fr_FR"}, {"fr_CA", "fr_FR"}, {"fr_LU", "fr_FR"}, {"fr_CH", "fr_FR"},
};

// A file can load and still lack this entry; translate() then returns an empty string and the file
// counts as unusable.
bool translatesVersionName(const QTranslator& translator) {
    return !translator.isEmpty() && !translator.translate("Program", "VERSION_NAME keenframe").isEmpty();
}
}  // namespace

CProgramSettings::CProgramSettings() = default;

CProgramSettings* CProgramSettings::Instance() {
    if (!g_instance) {
        g_instance = new CProgramSettings();
        // The flag lives in the model, so creating the object again after Release() turns preview
        // mode back on, whatever was set in between.
        kfmodel::SetPreviewMode(true);
    }
    return g_instance;
}

// Pointers obtained earlier from Instance() dangle after this call.
void CProgramSettings::Release() {
    delete g_instance;
    g_instance = nullptr;
}

const QStringList& CProgramSettings::SupportedLocales() {
    static const QStringList locales = {QStringLiteral("de_DE"), QStringLiteral("en_GB"), QStringLiteral("en_US"),
                                        QStringLiteral("fr_FR"), QStringLiteral("it_IT"), QStringLiteral("es_ES")};
    return locales;
}

bool CProgramSettings::PreviewMode() const { return kfmodel::PreviewMode(); }
void CProgramSettings::SetPreviewMode(bool on) { kfmodel::SetPreviewMode(on); }

QString CProgramSettings::TranslationsFolder() {
    if (!g_translationsFolder.isEmpty()) return g_translationsFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations/");
}

void CProgramSettings::SetTranslationsFolder(const QString& folder) {
    g_translationsFolder = folder;
    // translationFile() appends the file name directly, so the separator must be there. An empty
    // folder stays empty, which selects the default again.
    if (!g_translationsFolder.isEmpty() && !g_translationsFolder.endsWith(QLatin1Char('/')))
        g_translationsFolder += QLatin1Char('/');
}

void CProgramSettings::SetSystemLocaleName(const QString& name) { g_systemLocale = name; }

// No replacement result is itself a source name, so the table's order does not matter. "de_AT"
// becomes "de_DE", while "it_CH" has no entry and comes back unchanged.
QString CProgramSettings::MapSystemLocale(const QString& name) {
    QString mapped = name;
    for (const auto& m : kLocaleMapping)
        mapped.replace(QLatin1String(m.from), QLatin1String(m.to), Qt::CaseInsensitive);
    return mapped;
}

QString CProgramSettings::translationFile(const QString& locale) {
    return TranslationsFolder() + QStringLiteral("halvane_") + locale;
}

QString CProgramSettings::languageIniPath() {
    return kf::platform::userSettingsFolder() + QStringLiteral("language.ini");
}

// Loads into a local translator, so probing leaves the current language alone.
bool CProgramSettings::IsTranslationUsable(const QString& locale) const {
    QTranslator probe;
    if (!probe.load(translationFile(locale))) return false;
    return translatesVersionName(probe);
}

bool CProgramSettings::StartPreviewMode() { return MP_UI_GetBatchMode() != 0; }

void CProgramSettings::Init() {
    SetPreviewMode(StartPreviewMode());
    m_bRealtimeMode = true;

    QString candidate;
    // A file the reader refuses (a link, a pipe in its place) counts as
    // missing: the system's language decides.
    if (const kf::platform::CUserSettingsFile ini(languageIniPath()); ini.status() == kf::platform::FileRead::Ok) {
        // A readable file without this key gives an empty string, which ends up as en_GB below,
        // not as the system's language.
        candidate = ini.settings().value(QStringLiteral("locale")).toString();
    } else {
        candidate = MapSystemLocale(g_systemLocale.isEmpty() ? QLocale::system().name() : g_systemLocale);
    }
    if (!SupportedLocales().contains(candidate)) candidate = QStringLiteral("en_GB");

    (void)m_Translator.load(translationFile(candidate));
    m_sLocale = candidate;
    // Catches both a failed load, which leaves the translator empty, and a file without the
    // version name. If no locale passes the loop either, m_sLocale keeps the candidate.
    if (!translatesVersionName(m_Translator)) {
        for (const QString& locale : SupportedLocales()) {
            if (!IsTranslationUsable(locale)) continue;
            m_sLocale = locale;
            (void)m_Translator.load(translationFile(locale));
            break;
        }
    }
    if (!LoadQtTranslation(m_QtTranslator, m_sLocale))
        GUI::Log(QStringLiteral("No Qt translation for ") + m_sLocale);
    GUI::Log(QStringLiteral("Selected Locale: ") + m_sLocale);
    // Stores a fallback too: if it_IT was unusable and de_DE was taken, the next start begins with
    // de_DE.
    SaveLocale(m_sLocale);
}

bool CProgramSettings::LoadQtTranslation(QTranslator& translator, const QString& locale) {
    // "qtbase_de" and the like; English has its own small file, so every
    // supported locale loads one.
    return translator.load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void CProgramSettings::SaveLocale(const QString& locale) {
    if (!SupportedLocales().contains(locale)) return;
    QDir().mkpath(kf::platform::userSettingsFolder());
    const kf::platform::FileWrite r = kf::platform::updateUserIni(
        languageIniPath(), [&](QSettings& ini) { ini.setValue(QStringLiteral("locale"), locale); });
    if (r != kf::platform::FileWrite::Ok) GUI::Log(kf::platform::describe(r, languageIniPath()));
    // Set even when the write failed, so the choice still holds for this run.
    m_sLocale = locale;
}
