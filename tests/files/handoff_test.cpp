// The interpretation of a received line (command line, second start, dropped
// hand-off file) with a recording target, and the hand-off description
// reader over small fixture files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/mp_settings.h"
#include "files/handoff.h"

using kf::files::IMessageTarget;
using kf::files::SHandOff;

namespace {

// Records every call; the loads record the flags they run under.
class RecordingTarget : public IMessageTarget {
public:
    QStringList calls;
    QStringList log;
    QString pluginType;
    bool busy = false;
    bool showPreparation = false;
    bool loadsSucceed = true;
    QStringList existingFiles;
    SHandOff applied;
    bool handOffApplied = false;
    // Flags seen by the loads: raw development, ask-to-save, external load.
    QList<std::array<int, 3>> flagsAtLoad;

    bool IsBusy() const override { return busy; }
    void DeferWhileBusy(const QString& message) override { calls << QStringLiteral("deferred ") + message; }
    QString PluginType() const override { return pluginType; }
    void ShowFilterPluginModeMessage(int index) override { calls << QStringLiteral("filterMessage %1").arg(index); }
    bool ShowPreparationOnImport() const override { return showPreparation; }
    void SaveGroupStates() override { calls << QStringLiteral("saveGroups"); }
    void RestoreGroupStates() override { calls << QStringLiteral("restoreGroups"); }
    void ClearGroupStates() override { calls << QStringLiteral("clearGroups"); }
    void BringToFront() override {}
    void MarkWelcomeShown() override { calls << QStringLiteral("welcome"); }
    void Count(const char* counter, int amount) override {
        calls << QStringLiteral("count %1 %2").arg(QLatin1String(counter)).arg(amount);
    }
    bool OpenProject(const QString& path) override {
        record();
        calls << QStringLiteral("openProject ") + path;
        return loadsSucceed;
    }
    bool LoadImage(const QString& path, bool force) override {
        record();
        calls << QStringLiteral("loadImage %1 %2").arg(path).arg(force);
        return loadsSucceed;
    }
    bool LoadImageList(const QStringList& paths, bool force) override {
        record();
        calls << QStringLiteral("loadList [%1] %2").arg(paths.join(QLatin1Char('|'))).arg(force);
        return loadsSucceed;
    }
    void ApplyHandOff(const SHandOff& h) override {
        applied = h;
        handOffApplied = true;
        calls << QStringLiteral("applyHandOff");
    }
    bool IsExistingFile(const QString& path) const override { return existingFiles.contains(path); }
    void Log(const QString& line) override { log << line; }
    void RefuseFurtherFiles(const QStringList& paths) override {
        calls << QStringLiteral("refuse [%1]").arg(paths.join(QLatin1Char('|')));
    }
    void ShowBadHandOff(const QString& path, const QString& reason) override {
        calls << QStringLiteral("badHandOff ") + path + QStringLiteral(" (") + reason + QLatin1Char(')');
    }

    // The loads and what was refused or reported instead.
    QStringList outcomes() const {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(QLatin1String("load")) || c.startsWith(QLatin1String("openProject")) ||
                c.startsWith(QLatin1String("refuse")) || c.startsWith(QLatin1String("badHandOff")))
                out << c;
        return out;
    }

    QStringList loads() const {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(QLatin1String("load")) || c.startsWith(QLatin1String("openProject"))) out << c;
        return out;
    }

private:
    void record() {
        flagsAtLoad.append({MP_UI_GetRawDevelopment(), MP_UI_GetAskToSaveProject(), MP_UI_GetExternalLoad()});
    }
};

// Sets the three program-wide flags and restores them afterwards.
class InterpretTest : public ::testing::Test {
protected:
    void SetUp() override {
        raw = MP_UI_GetRawDevelopment();
        ask = MP_UI_GetAskToSaveProject();
        ext = MP_UI_GetExternalLoad();
        MP_UI_SetRawDevelopment(0);
        MP_UI_SetAskToSaveProject(1);
        MP_UI_SetExternalLoad(0);
    }
    void TearDown() override {
        MP_UI_SetRawDevelopment(raw);
        MP_UI_SetAskToSaveProject(ask);
        MP_UI_SetExternalLoad(ext);
    }
    void writeFile(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    int raw = 0, ask = 1, ext = 0;
    RecordingTarget t;
    QTemporaryDir dir;
};

}  // namespace

// The 44 endings of the hand-off table in their order, then the open
// dialog's other endings, which the desktop entry declares.
TEST(AcceptedImageEndings, TheTableInItsOrderThenTheOpenDialogsOtherEndings) {
    const QStringList& e = kf::files::AcceptedImageEndings();
    ASSERT_EQ(e.size(), 51);
    EXPECT_EQ(e.first(), QStringLiteral(".ppm"));
    EXPECT_EQ(e.at(1), QStringLiteral(".pfm"));
    EXPECT_EQ(e.at(6), QStringLiteral(".tiff"));
    EXPECT_EQ(e.at(7), QStringLiteral(".tif"));
    EXPECT_EQ(e.at(43), QStringLiteral(".sgi"));
    EXPECT_EQ(e.mid(44), (QStringList{".jp2", ".jxr", ".hdp", ".wdp", ".arw", ".x3f", ".iiq"}));
    QStringList sorted = e;
    sorted.removeDuplicates();
    EXPECT_EQ(sorted.size(), 51);
}

TEST_F(InterpretTest, EveryEndingInEitherCaseLoadsOneImage) {
    const QStringList& endings = kf::files::AcceptedImageEndings();
    for (int i = 0; i < endings.size(); ++i) {
        for (const bool upper : {false, true}) {
            RecordingTarget one;
            const QString path = QStringLiteral("/data/Bild") + (upper ? endings.at(i).toUpper() : endings.at(i));
            EXPECT_TRUE(kf::files::InterpretMessage(one, path, true));
            EXPECT_EQ(one.loads(), QStringList{QStringLiteral("loadImage %1 1").arg(path)}) << path.toStdString();
            // The exchange formats of the export plug-in are counted.
            EXPECT_EQ(one.calls.contains(QStringLiteral("count m_iImagesFromPlugin 1")), i < 2) << path.toStdString();
        }
    }
}

TEST_F(InterpretTest, TableOfMessages) {
    struct Case {
        const char* message;
        QStringList loads;
    };
    const Case cases[] = {
        {"C:\\data\\a.jpg", {QStringLiteral("loadImage C:/data/a.jpg 1")}},
        {"C:/x/A.JPG", {QStringLiteral("loadImage C:/x/A.JPG 1")}},
        {"/a.jpg /b.jpg /c.jpg", {QStringLiteral("loadList [/a.jpg|/b.jpg|/c.jpg] 1")}},
        {"/x/a b.jpg /x/c.jpg", {QStringLiteral("loadList [/x/a b.jpg|/x/c.jpg] 1")}},
        {"C:\\x\\a.jpg C:\\x\\b.jpg", {QStringLiteral("loadList [C:/x/a.jpg|C:/x/b.jpg] 1")}},
        // Ends with ".tif" and holds it once: one path (the load finds no image).
        {"C:/a.jpg C:/b.tif", {QStringLiteral("loadImage C:/a.jpg C:/b.tif 1")}},
        // After the ".tiff" load nothing is left to split by ".tif".
        {"/a.tif /b.tiff", {QStringLiteral("loadImage /a.tif /b.tiff 1")}},
        {"/p/a.webp", {}},
        {"/p/folder", {}},
        {"C:\\p\\x.keenframeProject", {QStringLiteral("openProject C:/p/x.keenframeProject")}},
        // The switch after a project path leaves a blank behind: nothing opens.
        {"/p/x.keenframeProject -rawdevelopment ", {}},
        {"/p/x.KEENFRAMEPROJECT", {}},
    };
    for (const Case& c : cases) {
        RecordingTarget one;
        const bool loaded = kf::files::InterpretMessage(one, QString::fromUtf8(c.message), true);
        EXPECT_EQ(one.loads(), c.loads) << c.message;
        EXPECT_EQ(loaded, !c.loads.isEmpty()) << c.message;
        // The timing line closes every interpretation.
        ASSERT_FALSE(one.log.isEmpty());
        EXPECT_TRUE(one.log.last().startsWith(QLatin1String("InterpretReceivedMessage: "))) << c.message;
        EXPECT_TRUE(one.log.last().endsWith(QLatin1String(" ms")));
    }
}

// Several files of a command line (here or handed over by a second start)
// travel as a list: each name stays whole whatever its ending, its case and
// its blanks, and the first decides what opens. Images go to the load
// together (it opens the first and refuses the others, a missing one
// included); after a project or a hand-off file the others are refused.
TEST_F(InterpretTest, SeveralFilesStayApartWhateverTheirEndingsAndBlanks) {
    const QString lif = dir.filePath(QStringLiteral("Data.lif"));
    const struct {
        QStringList files;
        bool rawDevelopment;
        QStringList outcomes;
    } cases[] = {
        {{"/p/a.JPG", "/p/b.png"}, false, {"loadList [/p/a.JPG|/p/b.png] 1"}},
        {{"/p/b.png", "/p/a.JPG"}, false, {"loadList [/p/b.png|/p/a.JPG] 1"}},
        {{"/p/a.jpg", "/p/B.JPG"}, false, {"loadList [/p/a.jpg|/p/B.JPG] 1"}},
        {{"/p/my photo.jpg", "/p/other.png"}, false, {"loadList [/p/my photo.jpg|/p/other.png] 1"}},
        {{"/p/a b.jpg c.jpg", "/p/d.tif"}, false, {"loadList [/p/a b.jpg c.jpg|/p/d.tif] 1"}},
        {{"/p/a.jpg", "/p/missing.png", "/p/c.webp"}, true, {"loadList [/p/a.jpg|/p/missing.png|/p/c.webp] 1"}},
        // Backslashes are part of a name here, not a folder separator.
        {{"/p/a\\b.tif", "/p/c.tif"}, false, {"loadList [/p/a\\b.tif|/p/c.tif] 1"}},
        {{"/p/a.jpg", "/p/x.keenframeProject"}, false, {"loadList [/p/a.jpg|/p/x.keenframeProject] 1"}},
        {{"/p/x.keenframeProject", "/p/a.jpg", "/p/b.png"}, true,
         {"openProject /p/x.keenframeProject", "refuse [/p/a.jpg|/p/b.png]"}},
        {{lif, "/p/a.jpg"}, false, {"badHandOff " + lif + " (missing)", "refuse [/p/a.jpg]"}},
        // One file travels as its name, as before.
        {{"/p/Foto am See.jpg"}, true, {"loadImage /p/Foto am See.jpg 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char('|')).toStdString());
        RecordingTarget one;
        const QString message = kf::files::MessageOfFiles(c.files, c.rawDevelopment);
        kf::files::InterpretMessage(one, message, true);
        EXPECT_EQ(one.outcomes(), c.outcomes);
        // The switch holds for the load (a missing hand-off file loads nothing).
        if (!one.flagsAtLoad.isEmpty()) {
            EXPECT_EQ(one.flagsAtLoad[0][0], c.rawDevelopment ? 1 : 0);
        }
        EXPECT_EQ(MP_UI_GetRawDevelopment(), 0);
        // The log shows the names, never the separator (which would end a
        // C string's line).
        for (const QString& line : one.log) EXPECT_FALSE(line.contains(QChar(kf::files::kArgumentSeparator)));
        QStringList words = c.files;
        if (c.rawDevelopment) words.prepend(QStringLiteral("-rawdevelopment"));
        EXPECT_EQ(kf::files::ReadableMessage(message), words.join(QLatin1Char(' ')));
    }
}

TEST_F(InterpretTest, AnExistingFileIsOneImageWhateverItContains) {
    t.existingFiles << QStringLiteral("/p/a.jpg.d/b.jpg");
    kf::files::InterpretMessage(t, QStringLiteral("/p/a.jpg.d/b.jpg"), true);
    EXPECT_EQ(t.loads(), QStringList{QStringLiteral("loadImage /p/a.jpg.d/b.jpg 1")});
    // Not on disk: split at the endings as before.
    RecordingTarget other;
    kf::files::InterpretMessage(other, QStringLiteral("/p/a.jpg.d/b.jpg"), true);
    EXPECT_EQ(other.loads(), QStringList{QStringLiteral("loadList [/p/a.jpg|d/b.jpg] 1")});
}

TEST_F(InterpretTest, RawSwitchBeforeAProjectOpensItWithRawDevelopmentThenRestores) {
    MP_UI_SetRawDevelopment(0);
    kf::files::InterpretMessage(t, QStringLiteral("-rawdevelopment /p/x.keenframeProject"), true);
    EXPECT_EQ(t.loads(), QStringList{QStringLiteral("openProject /p/x.keenframeProject")});
    ASSERT_EQ(t.flagsAtLoad.size(), 1);
    EXPECT_EQ(t.flagsAtLoad[0][0], 1);  // raw development during the load
    EXPECT_EQ(t.flagsAtLoad[0][1], 1);  // the project reader may ask
    EXPECT_EQ(t.flagsAtLoad[0][2], 1);  // external load
    EXPECT_EQ(MP_UI_GetRawDevelopment(), 0);
    EXPECT_EQ(MP_UI_GetAskToSaveProject(), 1);
    EXPECT_EQ(MP_UI_GetExternalLoad(), 0);
    // With the switch the group states are saved but not restored at the end.
    EXPECT_EQ(t.calls.count(QStringLiteral("saveGroups")), 1);
    EXPECT_EQ(t.calls.count(QStringLiteral("restoreGroups")), 0);
    EXPECT_EQ(t.calls.count(QStringLiteral("clearGroups")), 0);
}

TEST_F(InterpretTest, StartupLoadsAskNothingLaterMessagesKeepTheQuestion) {
    kf::files::InterpretMessage(t, QStringLiteral("/p/a.jpg"), true);
    kf::files::InterpretMessage(t, QStringLiteral("/p/a.jpg"), false);
    ASSERT_EQ(t.flagsAtLoad.size(), 2);
    EXPECT_EQ(t.flagsAtLoad[0][1], 0);
    EXPECT_EQ(t.flagsAtLoad[1][1], 1);
    EXPECT_EQ(MP_UI_GetAskToSaveProject(), 1);
    // Without the switch and without "show preparation": raw development off,
    // the groups cleared for the load and restored afterwards.
    EXPECT_EQ(t.flagsAtLoad[0][0], 0);
    EXPECT_EQ(t.calls.count(QStringLiteral("clearGroups")), 2);
    EXPECT_EQ(t.calls.count(QStringLiteral("restoreGroups")), 2);

    RecordingTarget prep;
    prep.showPreparation = true;
    kf::files::InterpretMessage(prep, QStringLiteral("/p/a.jpg"), true);
    EXPECT_EQ(prep.flagsAtLoad[0][0], 1);
    EXPECT_FALSE(prep.calls.contains(QStringLiteral("saveGroups")));
    EXPECT_FALSE(prep.calls.contains(QStringLiteral("restoreGroups")));
}

TEST_F(InterpretTest, EmptyMessageBusyAndFilterMode) {
    EXPECT_FALSE(kf::files::InterpretMessage(t, QString(), true));
    EXPECT_TRUE(t.calls.isEmpty());
    ASSERT_EQ(t.log.size(), 1);
    EXPECT_TRUE(t.log.first().startsWith(QLatin1String("InterpretReceivedMessage: ")));

    RecordingTarget busy;
    busy.busy = true;
    kf::files::InterpretMessage(busy, QStringLiteral("/p/a.jpg"), false);
    EXPECT_EQ(busy.calls, QStringList{QStringLiteral("deferred /p/a.jpg")});
    EXPECT_TRUE(busy.log.isEmpty());

    RecordingTarget filter;
    filter.pluginType = QStringLiteral("FILTER");
    kf::files::InterpretMessage(filter, QStringLiteral("/p/a.jpg"), false);
    EXPECT_EQ(filter.calls, QStringList{QStringLiteral("filterMessage 1")});
}

// ---- hand-off descriptions ----

TEST(HandOffReader, ElementsCountsAndPaths) {
    struct Case {
        const char* xml;
        int count;
        QStringList images;
        const char* sourcePath;
        bool invalid;
    };
    const Case cases[] = {
        // ImageCount 2 with only Image0000.
        {"<Data><ImportPath>/in</ImportPath><ImageCount>2</ImageCount><Image0000>a.jpg</Image0000></Data>", 2,
         {QStringLiteral("/in/a.jpg")}, "", false},
        // Image0001 before ImageCount is no image element yet.
        {"<Data><ImportPath>/in</ImportPath><Image0000>a.jpg</Image0000><Image0001>b.jpg</Image0001>"
         "<ImageCount>2</ImageCount></Data>",
         2, {QStringLiteral("/in/a.jpg")}, "", false},
        // Nesting does not matter; a count that is no number gives 0.
        {"<A><B><ImportPath>/in</ImportPath></B><C><ImageCount>zwei</ImageCount><Image0000>a.jpg</Image0000></C></A>",
         0, {}, "", false},
        {"<D><SourcePath>NA</SourcePath></D>", 1, {}, "", false},
        {"<D><SourcePath>C:/docs</SourcePath></D>", 1, {}, "C:/docs/", false},
        // Only the canonical names count: Image00000 and Image1 are not images.
        {"<D><ImportPath>/in</ImportPath><ImageCount>5</ImageCount><Image00000>x.jpg</Image00000>"
         "<Image1>y.jpg</Image1><Image0003>z.jpg</Image0003></D>",
         5, {QStringLiteral("/in/z.jpg")}, "", false},
        // Values before an invalid token stay; the count stays 1 when unread.
        {"<D><ImportPath>/in</ImportPath><Image0000>a.jpg</Image0000><<ImageCount>3</ImageCount></D>", 1,
         {QStringLiteral("/in/a.jpg")}, "", true},
        {"", 1, {}, "", true},
    };
    for (const Case& c : cases) {
        QStringList log;
        const SHandOff h = kf::files::ReadHandOffText(QString::fromUtf8(c.xml), &log);
        EXPECT_EQ(h.imageCount, c.count) << c.xml;
        EXPECT_EQ(h.images, c.images) << c.xml;
        EXPECT_EQ(h.sourcePath, QString::fromUtf8(c.sourcePath)) << c.xml;
        EXPECT_EQ(h.invalidToken, c.invalid) << c.xml;
        EXPECT_EQ(log.contains(QStringLiteral("Invalid token found")), c.invalid) << c.xml;
    }
}

TEST(HandOffReader, TextIsReadAsAnHtmlFragment) {
    const SHandOff h = kf::files::ReadHandOffText(QStringLiteral(
        "<D><SourceApplication>Foto &amp;amp; Co  Studio</SourceApplication>"
        "<ExportPath>  /out  dir </ExportPath><PluginType>FILTER</PluginType></D>"));
    EXPECT_EQ(h.sourceApplication, QStringLiteral("Foto & Co Studio"));
    EXPECT_EQ(h.exportPath, QStringLiteral("/out dir"));
    EXPECT_EQ(h.pluginType, QStringLiteral("FILTER"));
    EXPECT_EQ(kf::files::HtmlFragmentToPlainText(QStringLiteral("a&lt;b&gt; &#228;&#x00FC; <b>fe</b>tt<br>neu &bogus;")),
              QStringLiteral("a<b> äü fett neu &bogus;"));
}

TEST(HandOffReader, NamesWithFolderPartsAreRefused) {
    QStringList log;
    const SHandOff h = kf::files::ReadHandOffText(
        QStringLiteral("<D><ImportPath>/in</ImportPath><ImageCount>4</ImageCount>"
                       "<Image0000>../x.jpg</Image0000><Image0001>sub/y.jpg</Image0001>"
                       "<Image0002>c:\\z.jpg</Image0002><Image0003>ok.jpg</Image0003>"
                       "<ExportImage>../../home/u/.bashrc</ExportImage></D>"),
        &log);
    EXPECT_EQ(h.images, QStringList{QStringLiteral("/in/ok.jpg")});
    EXPECT_TRUE(h.exportImage.isEmpty());
    EXPECT_EQ(log.size(), 4);
    const SHandOff good = kf::files::ReadHandOffText(QStringLiteral("<D><ExportImage>result.tif</ExportImage></D>"));
    EXPECT_EQ(good.exportImage, QStringLiteral("result.tif"));
}

TEST_F(InterpretTest, HandOffFileLoadsItsImagesThenTakesItsFields) {
    const QString lif = dir.filePath(QStringLiteral("Data.lif"));
    writeFile(lif, "<?xml version=\"1.0\"?><LIF><SourceApplication>Host</SourceApplication>"
                   "<ImportPath>/in</ImportPath><ExportPath>/out</ExportPath><SourcePath>/doc</SourcePath>"
                   "<PluginType>FILTER</PluginType><ExportImage>r.tif</ExportImage><ImageCount>2</ImageCount>"
                   "<Image0000>a.tif</Image0000><Image0001>b.tif</Image0001></LIF>");
    kf::files::InterpretMessage(t, lif, true);
    EXPECT_EQ(t.loads(), QStringList{QStringLiteral("loadList [/in/a.tif|/in/b.tif] 1")});
    // The fields are taken after the load.
    const int load = int(t.calls.indexOf(QStringLiteral("loadList [/in/a.tif|/in/b.tif] 1")));
    EXPECT_GT(t.calls.indexOf(QStringLiteral("applyHandOff")), load);
    EXPECT_TRUE(t.calls.contains(QStringLiteral("count m_iLIFImports 1")));
    EXPECT_TRUE(t.calls.contains(QStringLiteral("count m_iLIFImagesLoaded 2")));
    EXPECT_EQ(t.applied.pluginType, QStringLiteral("FILTER"));
    EXPECT_EQ(t.applied.sourcePath, QStringLiteral("/doc/"));
    EXPECT_EQ(t.applied.exportImage, QStringLiteral("r.tif"));
    EXPECT_TRUE(t.log.contains(QStringLiteral("Path of Image 1: /in/b.tif")));
    EXPECT_TRUE(t.log.contains(QStringLiteral("ExportFile: r.tif")));

    // The same filter hand-off arriving later: message 4, nothing loaded,
    // the fields untouched.
    RecordingTarget later;
    kf::files::InterpretMessage(later, lif, false);
    EXPECT_TRUE(later.loads().isEmpty());
    EXPECT_TRUE(later.calls.contains(QStringLiteral("filterMessage 4")));
    EXPECT_FALSE(later.handOffApplied);
}

TEST_F(InterpretTest, ABadHandOffIsReportedAndLoadsNothing) {
    // Each is reported by name and nothing is loaded: a load of no pictures
    // would close the open project and open the file dialog.
    const QString fifo = dir.filePath(QStringLiteral("fifo.lif"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.lif"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = dir.filePath(QStringLiteral("huge.lif"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kf::files::kMaxHandOffBytes + 1));
    }
    auto text = [&](const char* name, const QByteArray& content) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    };
    const QString empty = text("empty.lif", "");
    const QString truncated = text("truncated.lif", "<LIF><ImageCount>2</ImageCount><ImportPath>/tmp</Imp");
    const QString none = text("none.lif", "<LIF><ImageCount>0</ImageCount><ImportPath>/tmp</ImportPath></LIF>");
    const std::vector<std::pair<QString, QString>> cases = {
        {dir.filePath(QStringLiteral("missing.lif")), "missing"},
        {fifo, "not a regular file"},
        {zero, "not a regular file"},
        {huge, "too large"},
        {empty, "no pictures"},
        {truncated, "no pictures"},
        {none, "no pictures"}};
    for (const auto& [path, reason] : cases) {
        RecordingTarget target;
        kf::files::InterpretMessage(target, path, false);
        EXPECT_TRUE(target.loads().isEmpty()) << path.toStdString();
        EXPECT_FALSE(target.handOffApplied) << path.toStdString();
        EXPECT_TRUE(target.calls.contains(QStringLiteral("badHandOff ") + path + " (" + reason + ")"))
            << path.toStdString() << ": " << target.calls.join(", ").toStdString();
    }
}

TEST_F(InterpretTest, AMessageOfVeryManyNamesIsSplitInOrder) {
    // A long second-start message: every name once, in order (the split
    // takes time linear in the message).
    QStringList names;
    for (int i = 0; i < 100000; ++i) names << QStringLiteral("/p/b%1.jpg").arg(i);
    kf::files::InterpretMessage(t, names.join(QLatin1Char(' ')), false);
    ASSERT_EQ(t.loads().size(), 1);
    EXPECT_EQ(t.loads().at(0), QStringLiteral("loadList [") + names.join(QLatin1Char('|')) + QStringLiteral("] 1"));
}
