// The web animation's frame size, folder name and page.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "common/test_images.h"
#include "files/export/web_animation.h"

using namespace kf::files;

namespace {

// Compares the web animation's frame size, folder name and page with fixed expectations. The page
// tests build their input with fixedTexts, where only title and author vary, and check the bytes
// of BuildWebAnimationPage against stored pages, against single fragments, or by running them
// through an XML reader. A golden file that cannot be opened fails the test here and then reads as
// empty.
QByteArray golden(const char* name) {
    QFile f(QString::fromLatin1(kftest::dataDir()) + QStringLiteral("/web_animation/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Date, time and program name are constants, because a page with the current time could not match
// a stored file byte for byte.
SWebPageTexts fixedTexts(const QString& title, const QString& author) {
    SWebPageTexts t;
    t.pageTitle = QStringLiteral("Keenframe Standard - V1.19.02658");
    t.title = title;
    t.author = author;
    t.dateText = QStringLiteral("Mon Dec 14 2026");
    t.timeText = QStringLiteral("21:30:05");
    t.createdWith = QStringLiteral("Erstellt mit");
    t.homepage = QStringLiteral("www.keenframe.example/");
    return t;
}

}  // namespace

TEST(WebAnimation, FrameSizeKeepsLandscapeTo1280WideAndPortraitTo1024High) {
    struct Case {
        int w, h, W, H;
    };
    // Smaller pictures are not enlarged. A square counts as landscape: 1281 x 1281 is limited by
    // width to 1280, not by height to 1024. Fractions are dropped: 1280 * 1024 / 2000 = 655.36
    // gives 655.
    const Case cases[] = {{4000, 3000, 1280, 960}, {3000, 4000, 768, 1024}, {1024, 1024, 1024, 1024},
                          {1281, 1281, 1280, 1280}, {1280, 2000, 655, 1024}, {800, 1000, 800, 1000},
                          {6000, 4000, 1280, 853}, {1, 1, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(WebAnimationSize(c.w, c.h), QSize(c.W, c.H)) << c.w << " x " << c.h;
}

TEST(WebAnimation, FolderNameCarriesDateAndTimeWithoutColons) {
    // One-digit month, day, hour, minute and second show that each is padded to two digits.
    EXPECT_EQ(WebAnimationFolderName(QStringLiteral("Keenframe"), QDateTime(QDate(2026, 1, 2), QTime(7, 8, 9))),
              QStringLiteral("Keenframe_html_20260102_070809"));
}

TEST(WebAnimation, PageMatchesTheGoldenFilesForEachHeading) {
    EXPECT_EQ(BuildWebAnimationPage(fixedTexts(QStringLiteral("Alpine Lake"), QString())), golden("title_only.html"));
    EXPECT_EQ(BuildWebAnimationPage(fixedTexts(QStringLiteral("Alpine Lake"), QStringLiteral("Jo Doe"))),
              golden("title_and_author.html"));
    EXPECT_EQ(BuildWebAnimationPage(fixedTexts(QString(), QString())), golden("no_heading.html"));
    // The author alone heads the page as well.
    const QByteArray author = BuildWebAnimationPage(fixedTexts(QString(), QStringLiteral("Jo Doe")));
    EXPECT_TRUE(author.contains("\n <font size=\"6\" color=\"#cfcfcf\"> Jo Doe</font><br/>\n"));
}

TEST(WebAnimation, UserTextsAreEscapedAndWrittenInUtf8) {
    const QByteArray page =
        BuildWebAnimationPage(fixedTexts(QStringLiteral("<b>\u00C4&"), QStringLiteral("M\u00FCller <script>")));
    EXPECT_TRUE(page.contains(" <font size=\"6\" color=\"#cfcfcf\"> &lt;b&gt;\xC3\x84&amp; - M\xC3\xBCller "
                              "&lt;script&gt;</font><br/>\n"));
    // Searches the whole page, so the page's own markup must do without these two tags as well.
    EXPECT_FALSE(page.contains("<b>"));
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("<head>\n<meta charset=\"utf-8\"/>\n <title>"));
    // Read back as UTF-8 the heading is what was typed.
    EXPECT_TRUE(QString::fromUtf8(page).contains(QStringLiteral("&lt;b&gt;\u00C4&amp;")));
}

TEST(WebAnimation, PageIsWellFormedXhtml) {
    // The page declares XHTML 1.0: an XML reader reads it to its end, with
    // user texts full of markup characters as well.
    for (const auto& [title, author] : {std::pair{QStringLiteral("Alpine Lake"), QStringLiteral("Jo Doe")},
                                        std::pair{QStringLiteral("<b>\u00C4&"), QStringLiteral("M\u00FCller <script>")},
                                        std::pair{QString(), QString()}}) {
        SCOPED_TRACE(title.toStdString());
        QXmlStreamReader xml(BuildWebAnimationPage(fixedTexts(title, author)));
        QString root;
        int images = 0;
        // The reader also reports its end after an error, so a malformed page ends the loop early;
        // only hasError below tells the two apart.
        while (!xml.atEnd()) {
            xml.readNext();
            // The first start element is the root; the name is kept from then on.
            if (xml.isStartElement() && root.isEmpty()) root = xml.name().toString();
            if (xml.isStartElement() && xml.name() == QLatin1String("img")) ++images;
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
        EXPECT_EQ(root, QStringLiteral("html"));
        // Two img elements besides one for each frame.
        EXPECT_EQ(images, 2 + kWebAnimationFrames);
    }
}
