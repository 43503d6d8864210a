// Program settings: the choice of the locale from "language.ini" or the
// system locale, the fallback over the translation files lrelease made, the
// stored locale and the preview mode.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include "app/program_settings.h"
#include "core/mp_settings.h"
#include "model/model_services.h"
#include "platform/user_paths.h"
#include "gui_support.h"

namespace {

// Checks how a locale is picked, stored and turned into loaded translators, each test working on a
// temporary folder of translation files and a fresh settings instance. A test first sets its
// inputs, which are the system locale name, the stored locale and the files present, then runs
// init(), and afterwards reads the chosen locale, the ini file and the translators. The ini file,
// the translations folder, the system locale name and the batch mode outlive a single test, so
// SetUp and TearDown put them back. Changing an input for another round within one test takes a
// Release() before the next init().
class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_translations.isValid());
        // The translation files the build compiled with lrelease.
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/translations/");
        // Only these three files are copied, so fr_FR, it_IT and es_ES are supported locales
        // without a file unless a test adds theirs. The fallback tests depend on that gap.
        for (const char* locale : {"de_DE", "en_GB", "en_US"}) {
            const QString name = QStringLiteral("halvane_%1.qm").arg(QLatin1String(locale));
            ASSERT_TRUE(QFile::copy(built + name, m_translations.filePath(name))) << qPrintable(built + name);
        }
        CProgramSettings::SetTranslationsFolder(m_translations.path());
        // The ini file lies in the user settings folder, not in the temporary one, so a locale
        // left there would win over the system locale a test sets.
        QFile::remove(languageIni());
        CProgramSettings::Release();
    }
    void TearDown() override {
        CProgramSettings::Release();
        // The temporary folder is deleted with the fixture, after TearDown, so the settings must
        // stop pointing at it here.
        CProgramSettings::SetTranslationsFolder(QString());
        CProgramSettings::SetSystemLocaleName(QString());
        QFile::remove(languageIni());
        MP_UI_SetBatchMode(0);
    }
    static QString languageIni() { return kf::platform::userSettingsFolder() + QStringLiteral("language.ini"); }
    static void storeLocale(const QString& locale) {
        QDir().mkpath(kf::platform::userSettingsFolder());
        // QSettings writes its changes out when it is destroyed, so the locale is on disk once
        // this function returns and a following init() can read it.
        QSettings ini(languageIni(), QSettings::IniFormat);
        ini.setValue("locale", locale);
    }
    // Reads the file through a new QSettings object, independent of the settings instance. A
    // missing file or key gives an empty string.
    static QString stored() { return QSettings(languageIni(), QSettings::IniFormat).value("locale").toString(); }
    // Runs Init on the current instance and returns the locale it settled on. It does not release
    // an earlier instance; the caller does that where a fresh start is wanted.
    static QString init() {
        CProgramSettings* s = CProgramSettings::Instance();
        s->Init();
        return s->m_sLocale;
    }
    QTemporaryDir m_translations;
};

TEST_F(ProgramSettingsTest, SystemLocalesMapOntoTheSupportedOnes) {
    const struct {
        const char* system;
        const char* chosen;
    } cases[] = {{"de_CH", "de_DE"}, {"de_AT", "de_DE"}, {"en_AU", "en_GB"}, {"en_US", "en_US"},
                 {"pt_BR", "en_GB"}, {"C", "en_GB"},     {"fr_CA", "de_DE"}};
    for (const auto& c : cases) {
        // Each round stores its chosen locale, which would override the next system locale: after
        // de_CH, the stored de_DE would also answer for en_AU.
        QFile::remove(languageIni());
        CProgramSettings::Release();
        CProgramSettings::SetSystemLocaleName(QLatin1String(c.system));
        // fr_FR has no translation file here: the first usable locale wins.
        EXPECT_EQ(init(), QLatin1String(c.chosen)) << c.system;
        // The locale written back is the one in use, not the system's name: fr_CA leaves de_DE in
        // the file.
        EXPECT_EQ(stored(), QLatin1String(c.chosen)) << c.system;
    }
}

TEST_F(ProgramSettingsTest, EachOfTheSixLocalesSpeaksItsLanguage) {
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/translations/");
    for (const char* locale : {"fr_FR", "it_IT", "es_ES"}) {
        const QString name = QStringLiteral("halvane_%1.qm").arg(QLatin1String(locale));
        ASSERT_TRUE(QFile::copy(built + name, m_translations.filePath(name))) << qPrintable(built + name);
    }
    const struct {
        const char* system;  // system locale, or the stored one when `stored` is set
        bool stored;
        const char* chosen;
        const char* never;   // "ProgressBar Nie" of the options window
        const char* cancel;  // a real German source text
    } cases[] = {
        {"de_DE", false, "de_DE", "Nie", "Abbrechen"},       {"en_GB", false, "en_GB", "Never", "Cancel"},
        {"en_US", false, "en_US", "Never", "Cancel"},        {"fr_FR", false, "fr_FR", "Jamais", "Annuler"},
        {"fr_CH", false, "fr_FR", "Jamais", "Annuler"},      {"it_IT", false, "it_IT", "Mai", "Annulla"},
        {"es_ES", false, "es_ES", "Nunca", "Cancelar"},      {"fr_FR", true, "fr_FR", "Jamais", "Annuler"},
        {"it_IT", true, "it_IT", "Mai", "Annulla"},          {"es_ES", true, "es_ES", "Nunca", "Cancelar"},
    };
    for (const auto& c : cases) {
        QFile::remove(languageIni());
        CProgramSettings::Release();
        // For the stored rows the system says de_DE, so an expected fr_FR, it_IT or es_ES can only
        // have come from the ini file.
        CProgramSettings::SetSystemLocaleName(c.stored ? QStringLiteral("de_DE") : QLatin1String(c.system));
        if (c.stored) storeLocale(QLatin1String(c.system));
        EXPECT_EQ(init(), QLatin1String(c.chosen)) << c.system;
        const QTranslator& t = CProgramSettings::Instance()->m_Translator;
        EXPECT_EQ(t.translate("HDROptionsWindow", "ProgressBar Nie"), QString::fromUtf8(c.never)) << c.system;
        const QString cancel = t.translate("HDROptionsWindow", "Abbrechen");
        // translate() returns an empty string when there is no entry. German source texts have
        // none in the German file, so the source itself stands in, as it would on screen.
        EXPECT_EQ(cancel.isEmpty() ? QStringLiteral("Abbrechen") : cancel, QString::fromUtf8(c.cancel)) << c.system;
    }
    for (const char* locale : {"fr_FR", "it_IT", "es_ES"})
        EXPECT_TRUE(CProgramSettings::Instance()->IsTranslationUsable(QLatin1String(locale))) << locale;
}

TEST_F(ProgramSettingsTest, StoredLocaleWinsAndBadOnesFallBack) {
    CProgramSettings::SetSystemLocaleName(QStringLiteral("de_DE"));
    storeLocale(QStringLiteral("en_US"));
    EXPECT_EQ(init(), QStringLiteral("en_US"));

    // Supported, but no file for it: the first usable locale in list order.
    CProgramSettings::Release();
    storeLocale(QStringLiteral("it_IT"));
    EXPECT_EQ(init(), QStringLiteral("de_DE"));
    // The fallback also replaces the stored it_IT, so the file names the locale really in use.
    EXPECT_EQ(stored(), QStringLiteral("de_DE"));

    // The comparison is exact.
    CProgramSettings::Release();
    storeLocale(QStringLiteral("en_us"));
    // Neither the en_US file nor the system's de_DE is taken: a stored name that matches no
    // supported locale ends at en_GB.
    EXPECT_EQ(init(), QStringLiteral("en_GB"));

    // A missing German file with an English one present.
    CProgramSettings::Release();
    // With the first locale of the list gone, the fallback has to move on to the next one that has
    // a file.
    QFile::remove(m_translations.filePath(QStringLiteral("halvane_de_DE.qm")));
    storeLocale(QStringLiteral("de_DE"));
    EXPECT_EQ(init(), QStringLiteral("en_GB"));
}

TEST_F(ProgramSettingsTest, WithoutAnyUsableFileTheProgramRunsUntranslated) {
    for (const char* locale : {"de_DE", "en_GB", "en_US"})
        QFile::remove(m_translations.filePath(QStringLiteral("halvane_%1.qm").arg(QLatin1String(locale))));
    CProgramSettings::SetSystemLocaleName(QStringLiteral("de_DE"));
    // The capture has to start before init(), which prints the line checked below.
    kftest::StdoutCapture out;
    // When no locale has a file, the chosen name stays de_DE and only the translator remains
    // empty.
    EXPECT_EQ(init(), QStringLiteral("de_DE"));
    EXPECT_TRUE(out.Text().contains(QStringLiteral("Selected Locale: de_DE")));
    EXPECT_TRUE(CProgramSettings::Instance()->m_Translator.isEmpty());
}

TEST_F(ProgramSettingsTest, TranslationsCarryThePlaceholderKeys) {
    CProgramSettings::SetSystemLocaleName(QStringLiteral("en_GB"));
    ASSERT_EQ(init(), QStringLiteral("en_GB"));
    const QTranslator& en = CProgramSettings::Instance()->m_Translator;
    EXPECT_EQ(en.translate("Program", "VERSION_NAME keenframe"), QStringLiteral("Keenframe"));
    EXPECT_EQ(en.translate("HDROptionsWindow", "ProgressBar Nie"), QStringLiteral("Never"));
    EXPECT_TRUE(en.translate("HDROptionsWindow", "HDROptionsWindow Programm keenframe").contains(QStringLiteral("<p>")));
    EXPECT_EQ(en.translate("Statistic", "Aufwendigste Berechnung (in Sekunden)"),
              QStringLiteral("Longest calculation (in seconds)"));

    CProgramSettings::Release();
    storeLocale(QStringLiteral("de_DE"));
    ASSERT_EQ(init(), QStringLiteral("de_DE"));
    const QTranslator& de = CProgramSettings::Instance()->m_Translator;
    EXPECT_EQ(de.translate("HDROptionsWindow", "ProgressBar Nie"), QStringLiteral("Nie"));
    EXPECT_EQ(de.translate("HDRStatisticWindow", "Statistic Exit"), QStringLiteral("Schließen"));
    // Real German source texts stay as they are.
    EXPECT_EQ(de.translate("HDROptionsWindow", "Sprache"), QString());
}

TEST_F(ProgramSettingsTest, QtsOwnTextsSpeakTheChosenLanguage) {
    // Every supported locale finds Qt's translation of its language; the
    // file dialog's labels come out in it.
    const struct {
        const char* locale;
        const char* lookIn;
    } cases[] = {{"de_DE", "Suchen in:"}, {"en_GB", "Look in:"}, {"en_US", "Look in:"},
                 {"fr_FR", "Voir dans :"}, {"it_IT", "Cerca in:"}, {"es_ES", "Ver en:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QTranslator qt;
        ASSERT_TRUE(CProgramSettings::LoadQtTranslation(qt, QLatin1String(c.locale)));
        const QString text = qt.translate("QFileDialog", "Look in:");
        // "Look in:" is Qt's own source text, so an empty result for the English locales counts as
        // the right label.
        EXPECT_EQ(text.isEmpty() ? QStringLiteral("Look in:") : text, QString::fromUtf8(c.lookIn));
    }
    // Init loads it with the program's translation.
    storeLocale(QStringLiteral("de_DE"));
    ASSERT_EQ(init(), QStringLiteral("de_DE"));
    EXPECT_EQ(CProgramSettings::Instance()->m_QtTranslator.translate("QFileDialog", "Look in:"),
              QStringLiteral("Suchen in:"));
}

TEST_F(ProgramSettingsTest, SavedLocaleIsCurrentAtOnceButLoadsAtTheNextInit) {
    CProgramSettings::SetSystemLocaleName(QStringLiteral("de_DE"));
    init();
    CProgramSettings* s = CProgramSettings::Instance();
    // fr_FR has no file here and is still accepted, since saving asks only for a supported locale.
    // The unknown xx_XX below changes neither the member nor the file.
    s->SaveLocale(QStringLiteral("fr_FR"));
    EXPECT_EQ(s->m_sLocale, QStringLiteral("fr_FR"));
    EXPECT_EQ(stored(), QStringLiteral("fr_FR"));
    // The translator keeps the language it loaded.
    EXPECT_EQ(s->m_Translator.translate("HDROptionsWindow", "ProgressBar Nie"), QStringLiteral("Nie"));
    s->SaveLocale(QStringLiteral("xx_XX"));
    EXPECT_EQ(s->m_sLocale, QStringLiteral("fr_FR"));
    EXPECT_EQ(stored(), QStringLiteral("fr_FR"));
    // Usable means that a file is present, so the current locale itself can be unusable.
    EXPECT_FALSE(s->IsTranslationUsable(QStringLiteral("fr_FR")));
    EXPECT_TRUE(s->IsTranslationUsable(QStringLiteral("en_US")));
}

TEST_F(ProgramSettingsTest, PreviewModeIsTheModelsFlagAndOnExactlyInBatchMode) {
    CProgramSettings* s = CProgramSettings::Instance();
    EXPECT_TRUE(s->PreviewMode());
    MP_UI_SetBatchMode(0);
    s->Init();
    EXPECT_FALSE(s->PreviewMode());
    EXPECT_FALSE(kfmodel::PreviewMode());
    EXPECT_TRUE(s->m_bRealtimeMode);
    MP_UI_SetBatchMode(1);
    // A second Init on the same instance sets the flag anew from the batch mode.
    s->Init();
    EXPECT_TRUE(kfmodel::PreviewMode());
    // The setter reaches the model's flag directly, even while batch mode is on.
    s->SetPreviewMode(false);
    EXPECT_FALSE(kfmodel::PreviewMode());
}

}  // namespace
