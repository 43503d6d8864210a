// The supported-camera list: table, maker filter, page and page file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTextBrowser>

#include "gui/controls.h"
#include "gui/info_windows.h"
#include "gui/raw/raw_cameras.h"
#include "gui/gui_support.h"

namespace {

// Section headings of the page: maker and count.
QList<QPair<QString, int>> sections(const QString& page) {
    QList<QPair<QString, int>> out;
    // The maker is a run without spaces and the count is digits: "<u>Canon (116)</u>" gives the
    // pair Canon and 116. A heading whose maker contains a space would not be found.
    static const QRegularExpression heading(QStringLiteral("<u>(\\S+) \\((\\d+)\\)</u>"));
    // Matches come in page order, which lets the callers compare them with the maker list by
    // index.
    for (auto it = heading.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append({m.captured(1), m.captured(2).toInt()});
    }
    return out;
}

// findText compares the whole text with case, so "Olympus" and "Olypmus" stay two entries. An
// unknown maker gives -1, which selects nothing in the box.
int makerIndex(const HDRRawformatWindow& w, const QString& maker) { return w.m_pMakerComboBox->findText(maker); }

TEST(RawCameraList, AllMakersGive59SectionsOf890) {
    HDRRawformatWindow w;
    ASSERT_EQ(w.cameras().size(), 890);
    ASSERT_EQ(w.makers().size(), 59);
    EXPECT_EQ(w.cameras().first(), QStringLiteral("AgfaPhoto DC-833m"));
    EXPECT_EQ(w.cameras().last(), QStringLiteral("YUNEEC CGO4"));
    // Both spellings are rows of the table, one right after the other, and they count as two
    // makers.
    const int olympus = int(w.cameras().indexOf(QStringLiteral("Olympus C70Z")));
    EXPECT_EQ(w.cameras().at(olympus + 1), QStringLiteral("Olypmus C7000Z"));
    EXPECT_EQ(w.page(), QString());  // built when shown

    w.BuildPage();
    const auto all = sections(w.page());
    // A fatal check, because the loop below uses the same index for the sections and the makers.
    ASSERT_EQ(all.size(), 59);
    int total = 0;
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].first, w.makers().at(i));
        total += all[i].second;
    }
    // The section counts add up to the table size, so no row is lost or counted twice on the way
    // to the page.
    EXPECT_EQ(total, 890);
    EXPECT_EQ(all.first(), qMakePair(QStringLiteral("AgfaPhoto"), 1));
    // The section lists models without the maker in front, so the first Canon entry reads
    // "PowerShot 600".
    EXPECT_TRUE(w.page().contains(QStringLiteral("<u>Canon (116)</u></font></p></center><center><font size=5><p>PowerShot 600</p>")));
    EXPECT_TRUE(w.page().contains(QStringLiteral("(890)</b>")));
    // A comma inside a model name does not split it into two paragraphs.
    EXPECT_TRUE(w.page().contains(QStringLiteral("<p>GXR, S10 24-72mm F2.5-4.4 VC</p>")));
    EXPECT_FALSE(w.page().contains(QStringLiteral("Suchfilter")));
    EXPECT_FALSE(w.page().contains(QStringLiteral("KEY_MODEL"), Qt::CaseInsensitive));

    // The filter follows the maker list, not the alphabet; the separator is never chosen.
    EXPECT_EQ(w.m_pMakerComboBox->count(), 61);
    // The 61 entries are the one for all makers at 0, the separator at 1 and 59 makers from 2 on.
    // The last six therefore sit at 55 to 60.
    const QStringList tail = {QStringLiteral("Sinar"), QStringLiteral("SMaL"), QStringLiteral("Sony"),
                              QStringLiteral("STV680"), QStringLiteral("SVS"), QStringLiteral("YUNEEC")};
    for (int i = 0; i < tail.size(); ++i) EXPECT_EQ(w.m_pMakerComboBox->itemText(55 + i), tail[i]);
    // QComboBox uses a QStandardItemModel unless another model is set; the separator's enabled
    // state can be read only through it.
    auto* model = qobject_cast<QStandardItemModel*>(w.m_pMakerComboBox->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(1)->isEnabled());
}

TEST(RawCameraList, OneMakerShowsItsSectionOnly) {
    struct Case {
        const char* maker;
        int count;
        const char* firstModel;
    };
    // A count of 0 or a null model means that this value is not checked for the maker, as with the
    // count for Pentax.
    const Case cases[] = {{"Nikon", 87, nullptr}, {"Digital", 2, "Bolex D16"}, {"Pentax", 0, "*ist D"},
                          {"Olympus", 65, "AIR A01"}, {"Olypmus", 1, "C7000Z"}};
    HDRRawformatWindow w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker);
        // Choosing an entry must rebuild the page by itself: the window is not shown and BuildPage
        // is not called here.
        w.m_pMakerComboBox->setCurrentIndex(makerIndex(w, QLatin1String(c.maker)));
        const auto only = sections(w.page());
        ASSERT_EQ(only.size(), 1);
        EXPECT_EQ(only[0].first, QLatin1String(c.maker));
        if (c.count) {
            EXPECT_EQ(only[0].second, c.count);
        }
        EXPECT_TRUE(w.page().contains(QStringLiteral("Suchfilter: ") + QLatin1String(c.maker)));
        // The total stays that of the whole table even while one maker is filtered.
        EXPECT_TRUE(w.page().contains(QStringLiteral("(890)</b>")));
        if (c.firstModel) {
            EXPECT_TRUE(w.page().contains(QStringLiteral("<center><font size=5><p>") + QLatin1String(c.firstModel) +
                                          QStringLiteral("</p>")));
        }
    }
}

TEST(RawCameraList, PageSizeFollowsTheScreen) {
    struct Case {
        QSize screen, page;
    };
    // The first two widths are seven tenths of the screen, cut to whole pixels, and the height is
    // half the width: 1366 gives 956 and 478. On the wide third screen that would be 2688 by 1344,
    // higher than its 1080 lines, so the page is smaller there but keeps the two-to-one shape.
    const Case cases[] = {{{1920, 1080}, {1344, 672}}, {{1366, 768}, {956, 478}}, {{3840, 1080}, {2111, 1055}}};
    for (const Case& c : cases) {
        // The size has to be set before the window is built, since the page size is checked
        // straight after construction.
        GUI::SetScreenSizeForTests(c.screen);
        HDRRawformatWindow w;
        EXPECT_EQ(w.pageSize(), c.page);
        EXPECT_EQ(w.m_pPageView->size(), c.page);
    }
    // The screen size is shared state, so the empty size takes this test's value out again before
    // other tests run.
    GUI::SetScreenSizeForTests(QSize());
}

TEST(RawCameraList, CountPlaceholderIsReplacedRegardlessOfCase) {
    HDRRawformatWindow w;
    // The second Acme row is a placeholder in lower case. It becomes the number of Acme rows, 2,
    // and still counts as a row itself, so the section says 2 and the total 3.
    w.SetCameraTable({QStringLiteral("Acme A1"), QStringLiteral("Acme key_model_0"), QStringLiteral("Zeta Z")});
    EXPECT_EQ(w.makers(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Zeta")}));
    w.BuildPage();
    EXPECT_TRUE(w.page().contains(QStringLiteral("<u>Acme (2)</u>")));
    EXPECT_TRUE(w.page().contains(QStringLiteral("<p>A1</p><p>2</p>")));
    EXPECT_TRUE(w.page().contains(QStringLiteral("(3)</b>")));
}

TEST(RawCameraList, BrowserButtonWritesThePageAndOpensIt) {
    kftest::UrlRecorder urls;
    GUI::SetScreenSizeForTests(QSize(1920, 1080));
    HDRRawformatWindow w;
    kftest::ShowAndWait(&w);
    w.m_pMakerComboBox->setCurrentIndex(makerIndex(w, QStringLiteral("Leica")));
    kftest::Screenshot(&w, QStringLiteral("raw_camera_list_leica"));
    // The program's settings folder exists once the program has run.
    QDir().mkpath(QFileInfo(HDRRawformatWindow::PagePath()).absolutePath());
    w.m_pBrowserButton->click();
    QFile f(HDRRawformatWindow::PagePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The file is read as raw bytes: a single line feed at the very end and no carriage return,
    // whatever the platform's line ending is.
    EXPECT_TRUE(text.startsWith("<font face=Arial,Verdana><center>"));
    EXPECT_TRUE(text.endsWith("</font></center>\n"));
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_TRUE(text.contains("Suchfilter: Leica"));
    ASSERT_EQ(urls.urls.size(), 1);
    EXPECT_EQ(urls.urls[0], QUrl::fromLocalFile(HDRRawformatWindow::PagePath()));

    // Pressing again replaces the file with the page as it stands.
    w.m_pMakerComboBox->setCurrentIndex(0);
    w.m_pBrowserButton->click();
    // Reopening reads the new file from its start; the handle opened above has already been read
    // to the end.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Suchfilter"));
    w.m_pCloseButton->click();
    EXPECT_FALSE(w.isVisible());
    GUI::SetScreenSizeForTests(QSize());
}

}  // namespace
