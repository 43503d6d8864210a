// Shared pieces of the application-service tests.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

namespace kftest {

// Installs the program's translation of a locale (from the translations the
// build put next to the test program) for the lifetime of the object.
class ScopedTranslation {
public:
    explicit ScopedTranslation(const char* locale) {
        m_loaded = m_translator.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_") +
                                     QLatin1String(locale));
        if (m_loaded) QCoreApplication::installTranslator(&m_translator);
    }
    ~ScopedTranslation() {
        if (m_loaded) QCoreApplication::removeTranslator(&m_translator);
    }
    bool loaded() const { return m_loaded; }
    ScopedTranslation(const ScopedTranslation&) = delete;
    ScopedTranslation& operator=(const ScopedTranslation&) = delete;

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

}  // namespace kftest
