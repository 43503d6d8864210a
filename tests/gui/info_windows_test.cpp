// The welcome and about windows: the show-always setting, links, and the
// about texts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "gui/info_windows.h"
#include "gui_support.h"

namespace {

// Drives HDRWelcomeWindow and HDRAboutWindow through their widgets and checks what reaches the
// settings file, the log and the link handling. The welcome tests pass in a piece of HTML and a
// temporary folder ending in a slash; the window keeps its welcome.ini there, so one test's
// setting cannot reach the next. Link tests emit the browser's signal and look at what the
// recorder received. The about test supplies its texts through a translator that is installed only
// while the window is built.
const char* const kPage =
    "<h2 style='color:#e68c28'>Willkommen bei Keenframe</h2>"
    "<p>Schärfen, entrauschen und veredeln Sie Ihre Fotos in wenigen Schritten.</p>"
    "<ul><li>Neue Schärfungsverfahren für Porträts</li><li>Schnellere Vorschau</li></ul>"
    "<p><a href='https://www.keenframe.example/news'>Alle Neuigkeiten</a></p>";

TEST(WelcomeWindow, LoadsWithoutWritingAndSavesOnClick) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString ini = folder + QStringLiteral("welcome.ini");
    {
        // The inner scope closes the file, so the bytes are on disk before the time stamp is read
        // and the window loads them.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nShowAlways=false\n");
    }
    // Comparing the content alone would miss a rewrite with the same bytes, so the time stamp is
    // compared as well.
    const QDateTime before = QFileInfo(ini).lastModified();
    QByteArray original;
    {
        // Capturing has to start before the window is built, because the log line with the loaded
        // value is expected from loading.
        kftest::StdoutCapture out;
        HDRWelcomeWindow window(QString::fromUtf8(kPage), folder);
        EXPECT_FALSE(window.showAlwaysBox()->isChecked());
        EXPECT_TRUE(out.Text().contains(QStringLiteral("WelcomeShowAlways 0")));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[General]\nShowAlways=false\n"));
        EXPECT_EQ(QFileInfo(ini).lastModified(), before);
        kftest::ShowAndWait(&window);
        kftest::Screenshot(&window, QStringLiteral("welcome_window"));

        // The box was loaded unchecked, so one click turns it on. The stored value is read only
        // after the window is gone.
        window.showAlwaysBox()->click();
    }
    EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("ShowAlways")).toBool());
}

TEST(WelcomeWindow, MissingKeyChecksAndResetWrites) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    kftest::StdoutCapture out;
    HDRWelcomeWindow window(QStringLiteral("<p>x</p>"), folder);
    EXPECT_TRUE(window.showAlwaysBox()->isChecked());
    EXPECT_FALSE(out.Text().contains(QStringLiteral("WelcomeShowAlways")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("welcome.ini")));
    window.resetShowAlways();
    // The fallback is false, so a key that was not written fails the check instead of passing
    // through the default.
    EXPECT_TRUE(QSettings(folder + QStringLiteral("welcome.ini"), QSettings::IniFormat)
                    .value(QStringLiteral("ShowAlways"), false)
                    .toBool());
}

TEST(WelcomeWindow, OnlyWebLinksOpen) {
    QTemporaryDir dir;
    kftest::UrlRecorder recorder;
    HDRWelcomeWindow window(QStringLiteral("<p>x</p>"), dir.path() + QLatin1Char('/'));
    kftest::StdoutCapture out;
    // Emitting the signal runs the connected slots at once, without a rendered link or a mouse
    // position.
    emit window.browser()->anchorClicked(QUrl(QStringLiteral("https://www.keenframe.example/a")));
    emit window.browser()->anchorClicked(QUrl(QStringLiteral("http://www.keenframe.example/b")));
    emit window.browser()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    emit window.browser()->anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    // Two of the four addresses are http or https and pass; the file and javascript ones leave one
    // log line each. ASSERT stops here on a wrong size, because at(1) below needs two entries.
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls.at(1).toString(), QStringLiteral("http://www.keenframe.example/b"));
    EXPECT_EQ(out.Text().count(QStringLiteral("Link not opened")), 2);
}

TEST(AboutWindow, VersionTextAndPlaceholders) {
    struct Translator : QTranslator {
        // A QTranslator without a loaded file reports itself empty; the override presents this one
        // as having content.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override {
            // The placeholder appears in upper and in lower case, so the expected text below holds
            // only if both spellings are replaced by the address.
            if (QByteArray(source) == "keenframe About copyright text & links")
                return QStringLiteral("© Keenframe. <a href='CODE_HOMEPAGEURL'>code_homepageurl</a>");
            if (QByteArray(context) == "Program" && QByteArray(source) == "VERSION_NAME keenframe")
                return QStringLiteral("Keenframe");
            if (QByteArray(context) == "Program" && QByteArray(source) == "keenframe VERSION_NORMAL")
                return QStringLiteral("Standard");
            // A null string means "no translation here", and Qt goes on to the next translator or
            // the source text.
            return {};
        }
    } translator;
    QCoreApplication::installTranslator(&translator);
    HDRAboutWindow window(QStringLiteral("https://www.keenframe.example"));
    // The version text is compared after the translator is gone, so the window must have fetched
    // its texts while it was being built.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(window.versionText(),
              QStringLiteral("<H4>Keenframe Standard - V1.19.02658 - © Keenframe. <a "
                             "href='https://www.keenframe.example'>https://www.keenframe.example</a>"));
    HDRAboutWindow empty{QString()};
    EXPECT_FALSE(empty.versionText().contains(QStringLiteral("CODE_HOMEPAGEURL"), Qt::CaseInsensitive));
    kftest::ShowAndWait(&window);
    kftest::Screenshot(&window, QStringLiteral("about_window"));
}

}  // namespace
