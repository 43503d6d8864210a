// The result history on disk: entries and thumbnails written from a real
// series, duplicates, the limits, validity, the readers' defaults, clearing
// and the switches that keep an entry from being recorded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "files/history/history_store.h"
#include "files/series_fixture.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

using kf::files::CHistoryStore;
using kf::files::SHistoryEntryData;

namespace {

// Every record built by the helpers below carries this fixed moment, so the expected date texts
// and day number are computed from the same constant and not from the clock.
const QDateTime kWhen(QDate(2026, 12, 14), QTime(10, 15, 30));
// Passed in each record so that the expected date and time texts do not depend on the locale of
// the machine running the tests.
const QLocale kLocale(QLocale::German, QLocale::Germany);

// Gives each test its own temporary root. The history folder below it is only named, not created:
// AddEntry creates it on first use, and a test that writes files there directly has to call mkpath
// first.
class HistoryStoreTest : public CoreTest {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test works with an invalid
    // root. The trailing slash of the folder matters, because the tests append file names to it
    // without a separator.
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        folder = m_root.path() + QStringLiteral("/Keenframe standard/History/");
    }

    // What the main window records for the series.
    static SHistoryEntryData entryOf(const CExposureSeries* series, bool project = false,
                                     const QString& projectPath = QString()) {
        SHistoryEntryData d;
        d.isProject = project;
        d.projectPath = projectPath;
        d.when = kWhen;
        d.locale = kLocale;
        kf::files::FillHistoryEntryFromSeries(d, series);
        // One call yields the picture and, through the two pointers, its size. With a null series
        // the three fields keep the values they were constructed with.
        if (series) d.thumbnailSource = series->GetCurrentImage(&d.sourceWidth, &d.sourceHeight);
        return d;
    }
    // A record without a series picture: only paths.
    static SHistoryEntryData pathsOnly(const QStringList& images, bool project = false,
                                       const QString& projectPath = QString()) {
        // thumbnailSource is not set here, so a test that needs a thumbnail file for such an entry
        // puts one there by hand. The listed paths have to exist on disk if the entry is to count
        // as valid.
        SHistoryEntryData d;
        d.isProject = project;
        d.projectPath = projectPath;
        d.when = kWhen;
        d.locale = kLocale;
        // Makes the image count and the paths part of the entry. The last test switches it off to
        // get an entry without an Images key.
        d.hasSeries = true;
        d.imagePaths = images;
        return d;
    }
    // Returns the entry files of one kind, oldest number first. Entries that fail the validity
    // rule are left out, although their files may still be on disk.
    QStringList listed(bool projects) const {
        QStringList p, i;
        // A new store on the same folder, so the lists reflect what is on disk and not anything
        // held by the store under test.
        CHistoryStore(folder).CreateLists(&p, &i, true, true, false);
        return projects ? p : i;
    }
    // Creates an empty file under the root and returns its full path. Calling it again with the
    // same name gives the same path, which the duplicate cases use to build two records with equal
    // content.
    QString touch(const QString& name) const {
        const QString path = m_root.path() + QLatin1Char('/') + name;
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    // Deletes the whole tree when the fixture is destroyed, so tests need no clean-up of their own
    // for ordinary names.
    QTemporaryDir m_root;
    QString folder;
};

TEST_F(HistoryStoreTest, FirstEntryWritesCounterEntryAndThumbnail) {
    kftest::FixtureImages images(2, 640, 480);
    auto series = kftest::LoadSeries(images.paths());
    ASSERT_FALSE(QDir(folder).exists());

    // The folder does not exist yet at this point, so the call below also proves that adding an
    // entry creates it.
    const CHistoryStore store(folder);
    EXPECT_EQ(store.AddEntry(entryOf(series.get())), 1u);

    // The counter holds the last number given out. It is read through QSettings directly, as are
    // the keys below, so the stored format is checked independently of the store's own readers.
    EXPECT_EQ(QSettings(folder + "index.ini", QSettings::IniFormat).value("Index").toInt(), 1);
    const QString entry = folder + "hist_000000001.ini";
    ASSERT_TRUE(QFileInfo::exists(entry));
    const QSettings s(entry, QSettings::IniFormat);
    EXPECT_EQ(s.value("IsProject").toString(), "false");
    // An image entry has no such key at all, which is different from an empty value.
    EXPECT_FALSE(s.contains("ProjectPath"));
    EXPECT_EQ(s.value("ProductFamily").toInt(), 11);
    // The day is also stored as a Julian day number, 2461389 for this date, which stays comparable
    // whatever locale the texts were written in.
    EXPECT_EQ(s.value("NumberOfDay").toLongLong(), QDate(2026, 12, 14).toJulianDay());
    EXPECT_EQ(s.value("Date").toString(), kLocale.toString(kWhen.date(), QLocale::LongFormat));
    EXPECT_EQ(s.value("Time").toString(), kLocale.toString(kWhen.time(), QLocale::LongFormat));
    EXPECT_EQ(s.value("Images").toInt(), 2);
    // In the series' order (by brightness), without gaps.
    EXPECT_EQ(s.value("ImagePath_00000").toString(), series->m_vExposures[0]->GetFilePath());
    EXPECT_EQ(s.value("ImagePath_00001").toString(), series->m_vExposures[1]->GetFilePath());
    EXPECT_EQ(s.value("CameraData").toString(), "Unknown");
    EXPECT_EQ(s.value("Width").toInt(), 640);
    EXPECT_EQ(s.value("Height").toInt(), 480);

    // The readers give the same back.
    EXPECT_EQ(CHistoryStore::DateTimeOf(entry), s.value("Date").toString() + ", " + s.value("Time").toString());
    // The paths come back in stored order. That order is part of an entry's content, as the
    // duplicate test shows.
    EXPECT_EQ(CHistoryStore::ImagePathsOf(entry),
              QStringList({series->m_vExposures[0]->GetFilePath(), series->m_vExposures[1]->GetFilePath()}));
    EXPECT_EQ(CHistoryStore::WidthOf(entry), 640);
    EXPECT_EQ(CHistoryStore::HeightOf(entry), 480);
    EXPECT_TRUE(CHistoryStore::IsFileValid(entry));

    // An 8-bit RGB PNG of about 50,000 pixels in the picture's aspect.
    const QString thumbnail = folder + "image_000000001.png";
    EXPECT_EQ(CHistoryStore::ThumbnailPathOf(entry), thumbnail);
    const QImage thumb(thumbnail);
    ASSERT_FALSE(thumb.isNull());
    // For an area of 50,000 at 4:3 the exact sides are about 258.2 and 193.6; the fractions are
    // dropped. 258 x 193 is 49,794 pixels, and the aspect 1.337 is within 0.01 of 1.333.
    EXPECT_EQ(thumb.width(), 258);
    EXPECT_EQ(thumb.height(), 193);
    EXPECT_NEAR(thumb.width() * thumb.height(), 50000, 500);
    EXPECT_NEAR(double(thumb.width()) / thumb.height(), 640.0 / 480.0, 0.01);
    {
        // Loaded a second time with FreeImage to see the type and depth stored in the file: 24
        // bits are three 8-bit channels without alpha. FreeImage_Load takes a byte string, hence
        // the encoded name, which has to live until the call returns.
        const QByteArray name = QFile::encodeName(thumbnail);
        FIBITMAP* bmp = FreeImage_Load(FIF_PNG, name.constData());
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(FreeImage_GetImageType(bmp), FIT_BITMAP);
        EXPECT_EQ(FreeImage_GetBPP(bmp), 24u);
        FreeImage_Unload(bmp);
    }
    // The thumbnail shows the picture: the bright disc in the middle.
    EXPECT_GT(qBlue(thumb.pixel(129, 96)), 200);
    // (129, 96) above is the centre of 258 x 193 by integer division; (5, 5) lies in the corner,
    // outside the disc.
    EXPECT_LT(qBlue(thumb.pixel(5, 5)), 120);
}

TEST_F(HistoryStoreTest, SameContentLeavesOnlyTheNewestEntry) {
    kftest::FixtureImages images(2, 320, 240);
    auto series = kftest::LoadSeries(images.paths());
    const QString project = touch("Hafen.keenframeProject");
    const CHistoryStore store(folder);

    // The same images loaded twice: the older entry goes with its thumbnail.
    ASSERT_EQ(store.AddEntry(entryOf(series.get())), 1u);
    ASSERT_EQ(store.AddEntry(entryOf(series.get())), 2u);
    EXPECT_FALSE(QFileInfo::exists(folder + "hist_000000001.ini"));
    EXPECT_FALSE(QFileInfo::exists(folder + "image_000000001.png"));
    // Each thumbnail carries the number of its entry, so removing number 1 leaves the picture of
    // its successor alone.
    EXPECT_TRUE(QFileInfo::exists(folder + "image_000000002.png"));
    EXPECT_EQ(listed(false), QStringList({folder + "hist_000000002.ini"}));

    // A project over the same images is another kind: both stay. Saving the
    // same project twice leaves the newer one.
    ASSERT_EQ(store.AddEntry(entryOf(series.get(), true, project)), 3u);
    ASSERT_EQ(store.AddEntry(entryOf(series.get(), true, project)), 4u);
    // Entry 2 names the same images as the two projects and still stays, because duplicates are
    // looked for within one kind only.
    EXPECT_EQ(listed(false), QStringList({folder + "hist_000000002.ini"}));
    EXPECT_EQ(listed(true), QStringList({folder + "hist_000000004.ini"}));

    // The same images in another order are another entry.
    QStringList reversed = entryOf(series.get()).imagePaths;
    std::reverse(reversed.begin(), reversed.end());
    ASSERT_EQ(store.AddEntry(pathsOnly(reversed)), 5u);
    // Both kinds draw on one counter: 3 and 4 went to the projects, so the next image entry is 5.
    EXPECT_EQ(listed(false), QStringList({folder + "hist_000000002.ini", folder + "hist_000000005.ini"}));
}

TEST_F(HistoryStoreTest, LimitsRemoveTheOldestValidEntries) {
    const QString image = touch("one.png");
    const CHistoryStore store(folder);
    // Each project needs a file of its own. With one shared path every entry would replace the one
    // before it as a duplicate, and the limit would not be reached.
    for (int k = 0; k < 100; ++k)
        store.AddEntry(pathsOnly({image}, true, touch(QStringLiteral("p%1.keenframeProject").arg(k))));
    // The projects took numbers 1 to 100 and these images take 101 to 201, so the project added
    // next becomes 202.
    for (int k = 0; k < 101; ++k) store.AddEntry(pathsOnly({touch(QStringLiteral("i%1.png").arg(k))}));
    EXPECT_EQ(listed(true).size(), 100);
    EXPECT_EQ(listed(false).size(), 101);  // images are trimmed only above 250
    ASSERT_TRUE(QFileInfo::exists(folder + "hist_000000001.ini"));

    // Capturing starts right before a single AddEntry, so the log lines counted below come from
    // that call alone.
    testing::internal::CaptureStdout();
    store.AddEntry(pathsOnly({image}, true, touch("p100.keenframeProject")));
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(log.contains("Project entries found: 101 - 100 allowed")) << log.toStdString();
    EXPECT_TRUE(log.contains("Image entries found: 101 - 250 allowed"));
    EXPECT_TRUE(log.contains("Remove: " + folder + "hist_000000001.ini\n"));
    EXPECT_TRUE(log.contains("Remove: " + folder + "image_000000001.png\n"));
    // One entry over the limit gives two lines, one for the entry file and one for its thumbnail.
    EXPECT_EQ(log.count("Remove: "), 2);
    EXPECT_FALSE(QFileInfo::exists(folder + "hist_000000001.ini"));
    const QStringList projects = listed(true);
    ASSERT_EQ(projects.size(), 100);
    EXPECT_EQ(projects.first(), folder + "hist_000000002.ini");
    EXPECT_EQ(projects.last(), folder + "hist_000000202.ini");

    // Invalid entries do not count: with a project file gone, nothing more is trimmed.
    QFile::remove(m_root.path() + "/p1.keenframeProject");
    // p1 is the project file of entry 2. Without it 99 valid projects remain, and the one added
    // here makes 100, which is not above the limit.
    testing::internal::CaptureStdout();
    store.AddEntry(pathsOnly({image}, true, touch("p101.keenframeProject")));
    const QString second = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(second.count("Remove: "), 0) << second.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "hist_000000002.ini"));  // invalid, but kept on disk
    // Entry 2 is missing from the list and the new entry takes its place in the count.
    EXPECT_EQ(listed(true).size(), 100);
}

// Whatever removes an entry (a newer entry with the same content, the
// limits, clearing the history) removes its thumbnail with it; a thumbnail
// an older version left without its entry goes at the next clean-up. The
// files of other entries and files of other names stay.
TEST_F(HistoryStoreTest, AnEntryAndItsThumbnailGoTogether) {
    kftest::FixtureImages images(1, 64, 48);
    auto series = kftest::LoadSeries(images.paths());
    const CHistoryStore store(folder);
    const QString image = touch("one.png");
    auto thumbnailOf = [&](quint64 n) { return store.ThumbnailPath(n); };
    auto plantThumbnail = [&](quint64 n) {
        QFile f(thumbnailOf(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("png");
    };
    // Each case is run by the loop below in the order setUp, plant unrelated files, remove, then
    // check gone and kept. Numbers are those of a folder that starts empty.
    const struct {
        const char* path;
        std::function<void()> setUp;       // leaves entries 1.. with thumbnails
        std::function<void()> remove;      // the removal path
        std::vector<quint64> gone, kept;   // entries (and thumbnails) after it
    } cases[] = {
        {"duplicate",
         [&] {
             // Entry 2 has other content and stands between the two equal ones, so it shows that
             // only the matching entry is removed.
             ASSERT_EQ(store.AddEntry(entryOf(series.get())), 1u);
             ASSERT_EQ(store.AddEntry(pathsOnly({image})), 2u);
             plantThumbnail(2);
         },
         [&] { ASSERT_EQ(store.AddEntry(entryOf(series.get())), 3u); },
         {1},
         {2, 3}},
        {"duplicate of a project",
         [&] {
             // The image entry 2 covers the same series as both projects, yet it has to survive
             // because it is of the other kind.
             ASSERT_EQ(store.AddEntry(entryOf(series.get(), true, touch("p.keenframeProject"))), 1u);
             ASSERT_EQ(store.AddEntry(entryOf(series.get())), 2u);
         },
         [&] { ASSERT_EQ(store.AddEntry(entryOf(series.get(), true, touch("p.keenframeProject"))), 3u); },
         {1},
         {2, 3}},
        {"limit",
         [&] {
             // Fills the history exactly to the limit, so that the one entry added by the removal
             // step pushes out number 1 and nothing else.
             for (int k = 0; k < kf::files::kHistoryProjectLimit; ++k) {
                 const quint64 n =
                     store.AddEntry(pathsOnly({image}, true, touch(QStringLiteral("p%1.keenframeProject").arg(k))));
                 ASSERT_EQ(n, quint64(k + 1));
                 plantThumbnail(n);
             }
         },
         [&] {
             // Made from the real series, so the store writes this entry's thumbnail itself. The
             // kept list expects one for the new number too.
             ASSERT_EQ(store.AddEntry(entryOf(series.get(), true, touch("last.keenframeProject"))),
                       quint64(kf::files::kHistoryProjectLimit + 1));
         },
         {1},
         {2, quint64(kf::files::kHistoryProjectLimit), quint64(kf::files::kHistoryProjectLimit + 1)}},
        {"thumbnail left without its entry",
         [&] {
             ASSERT_EQ(store.AddEntry(entryOf(series.get())), 1u);
             ASSERT_EQ(store.AddEntry(pathsOnly({image})), 2u);
             plantThumbnail(2);
             ASSERT_TRUE(QFile::remove(store.EntryPath(1)));  // as an older version left it
         },
         [&] { store.Cleanup(); },
         {1},
         {2}},
        {"clearing",
         [&] {
             ASSERT_EQ(store.AddEntry(entryOf(series.get())), 1u);
             ASSERT_EQ(store.AddEntry(pathsOnly({image})), 2u);
             plantThumbnail(2);
         },
         [&] { store.Clear(); },
         {1, 2},
         {}},
    };
    // One store object serves all cases. Its numbering starts at 1 again each time because the
    // counter lives in index.ini, which goes with the folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(QDir(folder).removeRecursively() || !QDir(folder).exists());
        c.setUp();
        // Files of other names, and a thumbnail name of a number not yet
        // given out, are none of the clean-up's business.
        QDir().mkpath(folder);
        // Planted after setUp, so the removal step is the one that meets them. The names cover a
        // number without padding, no number, a further suffix, and a number far above the counter.
        for (const char* other : {"image_1.png", "notes.png", "image_000000001.png.bak", "image_999999999.png"}) {
            QFile f(folder + QLatin1String(other));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Without this check a thumbnail that had not been written at all would pass as removed.
        for (const quint64 n : c.gone) ASSERT_TRUE(QFileInfo::exists(thumbnailOf(n))) << n;
        c.remove();
        for (const quint64 n : c.gone) {
            EXPECT_FALSE(QFileInfo::exists(store.EntryPath(n))) << n;
            EXPECT_FALSE(QFileInfo::exists(thumbnailOf(n))) << n;
        }
        for (const quint64 n : c.kept) {
            EXPECT_TRUE(QFileInfo::exists(store.EntryPath(n))) << n;
            EXPECT_TRUE(QFileInfo::exists(thumbnailOf(n))) << n;
        }
        // Clearing empties the folder of all files, so the unrelated ones are expected to stay
        // only in the other cases.
        if (std::string(c.path) != "clearing") {
            for (const char* other : {"image_1.png", "notes.png", "image_000000001.png.bak", "image_999999999.png"})
                EXPECT_TRUE(QFileInfo::exists(folder + QLatin1String(other))) << other;
        }
    }
}

// One entry file and the verdict expected for it. The content is the body of the [General]
// section, and %3 stands for the root folder, a path that exists without being a file.
struct SValidityCase {
    const char* name;
    const char* content;  // %1: an existing file, %2: a missing one
    bool valid;
};

// A valid entry states its kind and the family 11. Beyond that a project needs its project file to
// exist, while an image entry needs the Images count and an existing file for each index below it.
// With a count of 0 there is no path to check.
TEST_F(HistoryStoreTest, ValidityRule) {
    const QString present = touch("present.png");
    const QString missing = m_root.path() + "/missing.png";
    const SValidityCase cases[] = {
        {"image entry", "IsProject=false\nProductFamily=11\nImages=2\nImagePath_00000=%1\nImagePath_00001=%1\n", true},
        {"image entry without images", "IsProject=false\nProductFamily=11\nImages=0\n", true},
        {"project entry", "IsProject=true\nProductFamily=11\nProjectPath=%1\n", true},
        {"no kind", "ProductFamily=11\nImages=0\n", false},
        {"no family", "IsProject=false\nImages=0\n", false},
        {"foreign family", "IsProject=false\nProductFamily=12\nImages=0\n", false},
        {"family no number", "IsProject=false\nProductFamily=eleven\nImages=0\n", false},
        {"project without path", "IsProject=true\nProductFamily=11\n", false},
        {"project file gone", "IsProject=true\nProductFamily=11\nProjectPath=%2\n", false},
        {"image entry without count", "IsProject=false\nProductFamily=11\nImagePath_00000=%1\n", false},
        {"image key missing", "IsProject=false\nProductFamily=11\nImages=2\nImagePath_00000=%1\n", false},
        {"image file gone", "IsProject=false\nProductFamily=11\nImages=2\nImagePath_00000=%1\nImagePath_00001=%2\n",
         false},
        {"image path is a folder", "IsProject=false\nProductFamily=11\nImages=1\nImagePath_00000=%3\n", false},
    };
    int k = 0;
    for (const SValidityCase& c : cases) {
        const QString path = m_root.path() + QStringLiteral("/case%1.ini").arg(k++);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString content = QString::fromUtf8(c.content);
        content.replace("%1", present).replace("%2", missing).replace("%3", m_root.path());
        // QSettings reads the keys of the [General] section under their bare names, which is how
        // the entries are addressed.
        f.write(("[General]\n" + content).toUtf8());
        // Closing flushes the buffered text; the check on the next line opens the file anew and
        // has to find it complete.
        f.close();
        EXPECT_EQ(CHistoryStore::IsFileValid(path), c.valid) << c.name;
    }
    EXPECT_FALSE(CHistoryStore::IsFileValid(m_root.path() + "/no_such_entry.ini"));

    // An entry whose image was deleted is not listed, but stays on disk.
    const CHistoryStore store(folder);
    const QString gone = touch("gone.png");
    ASSERT_EQ(store.AddEntry(pathsOnly({gone})), 1u);
    EXPECT_EQ(listed(false).size(), 1);
    QFile::remove(gone);
    EXPECT_TRUE(listed(false).isEmpty());
    // Asks by number what the list answered by omission: the entry file exists, but the image it
    // names does not.
    EXPECT_FALSE(store.IsEntryValid(1));
    EXPECT_TRUE(QFileInfo::exists(folder + "hist_000000001.ini"));
}

// A photo or project whose name is no UTF-8 (an old Latin-1 name) stays in
// the lists under its own bytes: the entry is valid, names that very file,
// and a second entry of the same content replaces it as for any name.
TEST_F(HistoryStoreTest, EntriesKeepNamesThatAreNoUtf8) {
    // Names are put together as bytes and decoded as a whole, since a Latin-1 name is not valid
    // UTF-8 and an ordinary QString conversion would lose its bytes.
    const QByteArray root = kf::platform::encodeFileName(m_root.path());
    // The last two spell the same letter differently: c3 a9 is its UTF-8 form, while a lone e9 is
    // Latin-1 and malformed as UTF-8.
    const struct {
        const char* label;
        QByteArray name;
    } names[] = {{"ascii", "Hafen ete"}, {"utf8", "Hafen \xc3\xa9t\xc3\xa9"}, {"latin1", "Hafen \xe9t\xe9"}};
    const CHistoryStore store(folder);
    quint64 n = 0;
    for (const auto& c : names) {
        SCOPED_TRACE(c.label);
        const QString photo = kf::platform::decodeFileName(root + "/" + c.name + ".jpg");
        const QString project = kf::platform::decodeFileName(root + "/" + c.name + ".keenframeProject");
        for (const QString& file : {photo, project})
            ASSERT_EQ(kf::platform::writeFileSafely(file, "x"), kf::platform::FileWrite::Ok);
        // Each round adds an image entry and a project entry, four numbers per name. For the first
        // name 1 and 2 are replaced by 3 and 4, so afterwards n - 1 is the surviving image entry
        // and n the surviving project.
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_EQ(store.AddEntry(pathsOnly({photo})), ++n);
            ASSERT_EQ(store.AddEntry(pathsOnly({photo}, true, project)), ++n);
        }
        // contains and not an exact list, so the check depends only on the entries of the current
        // name.
        EXPECT_TRUE(listed(false).contains(store.EntryPath(n - 1)));
        EXPECT_TRUE(listed(true).contains(store.EntryPath(n)));
        EXPECT_EQ(CHistoryStore::ImagePathsOf(store.EntryPath(n - 1)), QStringList{photo});
        EXPECT_EQ(CHistoryStore::ProjectPathOf(store.EntryPath(n)), project);
        // The first two entries of this name went as duplicates.
        EXPECT_FALSE(QFileInfo::exists(store.EntryPath(n - 3)));
        EXPECT_FALSE(QFileInfo::exists(store.EntryPath(n - 2)));
        // QTemporaryDir cannot remove a Latin-1 name.
        kf::platform::removeFile(photo);
        kf::platform::removeFile(project);
    }
}

TEST_F(HistoryStoreTest, ReadersFallBackToTheirDefaults) {
    // No entry is added in this test, so the folder has to be made by hand.
    QDir().mkpath(folder);
    const QString empty = folder + "hist_000000001.ini";
    // The temporary QFile closes at the end of the statement and leaves a file of zero length.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(CHistoryStore::DateTimeOf(empty), ", ");
    // A missing count reads as 1, although the path list of the same file is empty. The validity
    // rule does not accept such an entry.
    EXPECT_EQ(CHistoryStore::ImageCountOf(empty), 1);
    EXPECT_EQ(CHistoryStore::NumberOfDayOf(empty), 134217727);
    EXPECT_EQ(CHistoryStore::CameraDataOf(empty), QString());
    EXPECT_EQ(CHistoryStore::WidthOf(empty), -1);
    EXPECT_EQ(CHistoryStore::HeightOf(empty), -1);
    EXPECT_EQ(CHistoryStore::ProjectPathOf(empty), QString());
    EXPECT_EQ(CHistoryStore::ImagePathsOf(empty), QStringList());
    // 0 means that no number has been given out yet; the first entry then gets 1.
    EXPECT_EQ(CHistoryStore(folder).GetIndex(), 0u);  // no index.ini
    EXPECT_FALSE(CHistoryStore(folder).IsEntryProject(1));

    // Gaps read as empty paths; a value that is no number reads as the default.
    const QString odd = folder + "hist_000000002.ini";
    QFile f(odd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nImages=3\nImagePath_00000=a\nImagePath_00002=c\nNumberOfDay=soon\nWidth=wide\nDate=D\n");
    f.close();
    testing::internal::CaptureStdout();
    // The list has as many items as Images says, here indexes 0 to 2. The missing index 1 becomes
    // an empty string, so the later path keeps its position.
    EXPECT_EQ(CHistoryStore::ImagePathsOf(odd), QStringList({"a", "", "c"}));
    EXPECT_EQ(CHistoryStore::ImageCountOf(odd), 3);
    EXPECT_EQ(CHistoryStore::NumberOfDayOf(odd), 134217727);
    EXPECT_EQ(CHistoryStore::WidthOf(odd), -1);
    EXPECT_EQ(CHistoryStore::DateTimeOf(odd), "D, ");
    // A value that cannot be converted is also reported on standard output with its key, besides
    // giving the default.
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(log.contains("NumberOfDay")) << log.toStdString();
}

TEST_F(HistoryStoreTest, ClearingRestartsTheCountAtOne) {
    const QString image = touch("a.png");
    const CHistoryStore store(folder);
    store.AddEntry(pathsOnly({image}));
    store.AddEntry(pathsOnly({image}, true, touch("p.keenframeProject")));
    // The counter is shared by both kinds, so one image entry and one project make 2.
    ASSERT_EQ(store.GetIndex(), 2u);
    store.Clear();
    EXPECT_TRUE(QDir(folder).exists());
    // The folder itself stays but index.ini goes with the entries, which is why the index reads 0
    // afterwards and the next entry is number 1.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(store.GetIndex(), 0u);
    EXPECT_EQ(store.AddEntry(pathsOnly({image})), 1u);
    EXPECT_EQ(listed(false), QStringList({folder + "hist_000000001.ini"}));
}

TEST_F(HistoryStoreTest, NothingIsRecordedInBatchModeOrWithRecordingOff) {
    const QString image = touch("a.png");
    const CHistoryStore store(folder);
    ASSERT_EQ(store.AddEntry(pathsOnly({image})), 1u);
    // The switches are set through free functions and not through the store, so each one is put
    // back before the next check. The checks in between are EXPECT, which lets the resetting calls
    // run even after a failure.
    MP_UI_SetBatchMode(1);
    // 0 stands for "not recorded"; it cannot be mistaken for an entry, as numbering starts at 1.
    EXPECT_EQ(store.AddEntry(pathsOnly({touch("b.png")})), 0u);
    MP_UI_SetBatchMode(0);
    MP_UI_SetHistoryRecording(0);
    EXPECT_EQ(store.AddEntry(pathsOnly({touch("c.png")})), 0u);
    MP_UI_SetHistoryRecording(1);
    // A refused entry uses up no number and leaves no file, so the counter still names the entry
    // added at the start.
    EXPECT_EQ(store.GetIndex(), 1u);
    EXPECT_EQ(QDir(folder).entryList({"hist_*"}).size(), 1);
}

TEST_F(HistoryStoreTest, EntriesWithoutImagesAndLongNumbers) {
    const CHistoryStore store(folder);
    // A series of synthetic exposures only: an image entry with Images 0,
    // valid, which replaces every older one of its kind.
    ASSERT_EQ(store.AddEntry(pathsOnly({})), 1u);
    EXPECT_EQ(QSettings(folder + "hist_000000001.ini", QSettings::IniFormat).value("Images").toInt(), 0);
    EXPECT_EQ(listed(false), QStringList({folder + "hist_000000001.ini"}));
    // Two empty path lists are equal content, so entry 2 replaces entry 1.
    ASSERT_EQ(store.AddEntry(pathsOnly({})), 2u);
    EXPECT_EQ(listed(false), QStringList({folder + "hist_000000002.ini"}));

    // Without a series nothing but the kind, date and family is written: an
    // entry that is never listed, yet it reads like the empty one before it.
    SHistoryEntryData bare = pathsOnly({});
    // Leaves out the Images key, which makes the entry invalid, whereas a stored count of 0 is
    // valid.
    bare.hasSeries = false;
    ASSERT_EQ(store.AddEntry(bare), 3u);
    EXPECT_FALSE(QSettings(folder + "hist_000000003.ini", QSettings::IniFormat).contains("Images"));
    EXPECT_FALSE(QFileInfo::exists(folder + "image_000000003.png"));
    EXPECT_FALSE(QFileInfo::exists(folder + "hist_000000002.ini"));
    // Entry 2 was removed as a duplicate of entry 3, and entry 3 is itself invalid, so the list is
    // empty although one file remains.
    EXPECT_TRUE(listed(false).isEmpty());

    // Past nine digits the names grow; the entries still list in order.
    store.SetIndex(999999999);
    const QString image = touch("x.png");
    // The counter holds the last number used, so after 999999999 the next entry is 1000000000, the
    // first with ten digits.
    ASSERT_EQ(store.AddEntry(pathsOnly({image})), 1000000000u);
    // The image named twice differs from the image named once, so this entry does not replace the
    // previous one and there are two to list in order.
    ASSERT_EQ(store.AddEntry(pathsOnly({image, image})), 1000000001u);
    EXPECT_TRUE(QFileInfo::exists(folder + "hist_1000000000.ini"));
    EXPECT_EQ(store.ThumbnailPath(1000000000u), folder + "image_1000000000.png");
    EXPECT_EQ(listed(false), QStringList({folder + "hist_1000000000.ini", folder + "hist_1000000001.ini"}));
}

}  // namespace
