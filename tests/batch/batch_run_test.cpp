// The batch run: output names that never overwrite (8/16-bit and 32-bit),
// cancelling, the resort pass, and the run through the program's pipeline
// with no two runs at once.
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/safe_file.h"
#include "app/blocked_close.h"
#include "app/progress_service.h"
#include "app/progress_window.h"
#include "batch_test_support.h"
#include "files/color_profiles.h"
#include "files/metadata_carry.h"
#include "error_continuer.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"
#include "model/model_services.h"
#include "platform/file_names.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace batch_run_test {

namespace {

using kfbatchtest::BatchWindowTest;

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

void writeMarker(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
}

class RunTest : public BatchWindowTest {
protected:
    void RunOnce(int formatIndex) {
        ShowAndScan(source.path());
        ASSERT_GT(window->SeriesCount(), 0);
        window->m_pFormatCombo->setCurrentIndex(formatIndex);
        Start(target.path());
        ASSERT_TRUE(WaitRunEnd());
    }
};

TEST_F(RunTest, AnExistingNameIsNeverOverwrittenInAnyMode) {
    ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("a.jpg")), kfbatchtest::Picture()));
    struct Case {
        int hdr32;
        int format;
        const char* existing;
        const char* first;
        const char* second;
    } cases[] = {
        {0, 1, "a_jpg.jpg", "a_jpg_0.jpg", "a_jpg_1.jpg"},
        {0, 3, "a_jpg.png", "a_jpg_0.png", "a_jpg_1.png"},
        {1, 1, "a_jpg.exr", "a_jpg_0.exr", "a_jpg_1.exr"},
        // ".tif32" is written as ".tif": the name that must be free.
        {1, 2, "a_jpg.tif", "a_jpg_0.tif", "a_jpg_1.tif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        window->SetHDR32Mode(c.hdr32);
        writeMarker(Dst(QString::fromLatin1(c.existing)));
        const QByteArray kept = digest(Dst(QString::fromLatin1(c.existing)));
        RunOnce(c.format);
        EXPECT_EQ(window->LastWrittenFiles(), QStringList{Dst(QString::fromLatin1(c.first))});
        RunOnce(c.format);
        EXPECT_EQ(window->LastWrittenFiles(), QStringList{Dst(QString::fromLatin1(c.second))});
        EXPECT_EQ(digest(Dst(QString::fromLatin1(c.existing))), kept);
        // The written files are real pictures.
        const QByteArray name = QFile::encodeName(Dst(QString::fromLatin1(c.first)));
        EXPECT_NE(FreeImage_GetFileType(name.constData(), 0), FIF_UNKNOWN);
        window->close();
    }
    // The source folder as target: the source stays as it was.
    window->SetHDR32Mode(0);
    const QByteArray original = digest(Src(QStringLiteral("a.jpg")));
    ShowAndScan(source.path());
    window->m_pFormatCombo->setCurrentIndex(1);
    Start(source.path());
    ASSERT_TRUE(WaitRunEnd());
    EXPECT_EQ(window->LastWrittenFiles(), QStringList{Src(QStringLiteral("a_jpg.jpg"))});
    EXPECT_EQ(digest(Src(QStringLiteral("a.jpg"))), original);
}

TEST_F(RunTest, AStopOnceTheFirstFileIsWrittenCompletesThePhotoInProgressAndSaysSoOnce) {
    // However the user asks - the stop button, Escape in the progress window
    // or in the batch window, either window's close box, the batch window's
    // close box while the progress window blocks it, the window's stop slot
    // (which stops the loading of the previews otherwise) - the run ends after the
    // photo it is working on (the second: the first is in its file), and
    // says so once; asking twice counts once. A close box closes the batch
    // window once the run has ended; the other requests leave it open.
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(n)), kfbatchtest::Picture()));
    enum class Ask {
        StopButton,
        EscapeInProgressWindow,
        EscapeInBatchWindow,
        CloseProgressWindow,
        CloseBatchWindow,
        BlockedCloseBatchWindow,
        StopSlot
    };
    for (const Ask ask : {Ask::StopButton, Ask::EscapeInProgressWindow, Ask::EscapeInBatchWindow,
                          Ask::CloseProgressWindow, Ask::CloseBatchWindow, Ask::BlockedCloseBatchWindow,
                          Ask::StopSlot}) {
        SCOPED_TRACE(int(ask));
        for (const QString& written : QDir(target.path()).entryList(QDir::Files)) QFile::remove(Dst(written));
        ShowAndScan(source.path());
        ASSERT_EQ(window->SeriesCount(), 3);
        std::atomic<int> handled{0};
        std::atomic<bool> shot{false};
        const auto askToStop = [&] {
            HDRProgressWindow* progress = window->Progress() ? window->Progress()->window() : nullptr;
            ASSERT_NE(progress, nullptr);
            switch (ask) {
            case Ask::StopButton: progress->stopButton()->click(); break;
            case Ask::EscapeInProgressWindow: QTest::keyClick(progress, Qt::Key_Escape); break;
            case Ask::EscapeInBatchWindow: QTest::keyClick(window.get(), Qt::Key_Escape); break;
            case Ask::CloseProgressWindow: progress->close(); break;
            case Ask::CloseBatchWindow: window->close(); break;
            case Ask::BlockedCloseBatchWindow: {
                CBlockedCloseEvent request;
                QCoreApplication::sendEvent(window.get(), &request);
                break;
            }
            case Ask::StopSlot: window->stopClicked(); break;
            }
        };
        window->m_OnSeriesDone = [&](int) {
            if (handled++ == 0) {
                QMetaObject::invokeMethod(window.get(), askToStop, Qt::BlockingQueuedConnection);
                QMetaObject::invokeMethod(window.get(), askToStop, Qt::BlockingQueuedConnection);
                // The run (and with it the progress window) is held until
                // the test has its picture; a cancelled run ends at once
                // otherwise.
                for (int i = 0; i < 6000 && !shot.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        QString log;
        Start(target.path());
        ASSERT_TRUE(window->Progress() && window->Progress()->window());
        QTextEdit* edit = window->Progress()->window()->log();
        QObject::connect(edit, &QTextEdit::textChanged, [&] { log = edit->toPlainText(); });
        // The progress window in the middle of the run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled.load() > 0; }, 60000));
        if (ask == Ask::StopButton) kftest::Screenshot(window->Progress()->window(), QStringLiteral("batch_progress_window"));
        shot = true;
        ASSERT_TRUE(WaitRunEnd());
        // The top series (index 2, "a") and the one after it were
        // processed; the last was not started.
        EXPECT_EQ(window->LastWrittenFiles(),
                  (QStringList{Dst(QStringLiteral("a_jpg.jpg")), Dst(QStringLiteral("b_jpg.jpg"))}));
        EXPECT_EQ(log.count(QStringLiteral("Wird abgebrochen")), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("2/3 abgeschlossen")));
        EXPECT_FALSE(log.contains(QStringLiteral("3/3 abgeschlossen")));
        EXPECT_EQ(handled.load(), 2);
        const bool closeBox = ask == Ask::CloseBatchWindow || ask == Ask::BlockedCloseBatchWindow;
        EXPECT_EQ(window->isVisible(), !closeBox);
        window->m_OnSeriesDone = nullptr;
        window->close();
    }
}

TEST_F(RunTest, AfterARunEveryChoiceIsBackAtItsDefault) {
    // Finished or stopped, in either mode: the folders are emptied (and with
    // them the list), the format box proposes the mode's default again
    // (".jpg", or ".exr" for 32-bit results: index 1 of each list), the
    // status asks for the folders and Start can be pressed.
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(n)), kfbatchtest::Picture()));
    struct Case {
        int hdr32;
        int format;
        bool stop;
        const char* proposed;
    } cases[] = {{0, 3, false, ".jpg"}, {0, 0, true, ".jpg"}, {1, 3, false, ".exr"}, {1, 0, true, ".exr"}};
    bool shot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hdr32 << " " << c.format << " " << c.stop);
        for (const QString& written : QDir(target.path()).entryList(QDir::Files)) QFile::remove(Dst(written));
        // Showing the window again fills the format list of the mode.
        if (window->isVisible()) window->close();
        window->SetHDR32Mode(c.hdr32);
        ShowAndScan(source.path());
        ASSERT_EQ(window->SeriesCount(), 3);
        window->m_pFormatCombo->setCurrentIndex(c.format);
        ASSERT_NE(window->m_pFormatCombo->currentData().toString(), QLatin1String(c.proposed));
        std::atomic<int> handled{0};
        window->m_OnSeriesDone = [&](int) {
            if (c.stop && handled++ == 0)
                QMetaObject::invokeMethod(window.get(), "progressCancelRequested", Qt::BlockingQueuedConnection);
        };
        Start(target.path());
        ASSERT_TRUE(WaitRunEnd());
        window->m_OnSeriesDone = nullptr;
        EXPECT_EQ(window->LastWrittenFiles().size(), c.stop ? 2 : 3);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->m_pFormatCombo->currentIndex(), 1);
        EXPECT_EQ(window->m_pFormatCombo->currentData().toString(), QLatin1String(c.proposed));
        EXPECT_TRUE(window->m_pSourceEdit->text().isEmpty());
        EXPECT_TRUE(window->m_pTargetEdit->text().isEmpty());
        EXPECT_EQ(window->SeriesCount(), 0);
        EXPECT_EQ(window->StatusText(), QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));
        EXPECT_EQ(window->m_pStartButton->text(), QStringLiteral("Starten"));
        EXPECT_TRUE(window->m_pStartButton->isEnabled());
        if (!shot) {
            kftest::Screenshot(window.get(), QStringLiteral("batch_window_after_run"));
            shot = true;
        }
    }
}

TEST_F(RunTest, TheResortPassCopiesByTheNameMask) {
    for (const char* n : {"x.jpg", "y.jpg"})
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(n)), kfbatchtest::Picture()));
    ShowAndScan(source.path());
    window->m_pResortBox->setChecked(true);
    window->m_pMaskEdit->setText(QStringLiteral("Serie#/*"));
    EXPECT_EQ(window->m_pMaskEdit->text(), QStringLiteral("Serie#__"));
    window->m_pSubfolderBox->setChecked(false);
    Start(target.path());
    ASSERT_TRUE(WaitRunEnd());
    // The series on top ("x", the last index) is number 1.
    EXPECT_TRUE(QFileInfo::exists(Dst(QStringLiteral("Serie1___01.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(Dst(QStringLiteral("Serie2___01.jpg"))));
    EXPECT_EQ(digest(Dst(QStringLiteral("Serie1___01.jpg"))), digest(Src(QStringLiteral("x.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(Src(QStringLiteral("x.jpg"))));
}

// The RAW development options' colour space reaches the batch: a photo
// converted into Adobe RGB on import is written, on both roads (8/16-bit
// and 32-bit), with Adobe RGB's profile; with the group unchecked it is
// written without one, as its file has none.
TEST_F(RunTest, APhotoConvertedOnImportIsWrittenWithItsSpacesProfile) {
    struct SAdobe : kfmodel::IImportSettingsProvider {
        bool on = true;
        kfmodel::SImportSettings settings() const override {
            kfmodel::SImportSettings s;
            s.colorSpace = on;
            s.colorSpaceIndex = 1;
            return s;
        }
    } options;
    kfmodel::SetImportSettingsProvider(&options);
    kf::files::InstallColorConversion();
    struct SRestore {
        ~SRestore() {
            kfmodel::SetImportSettingsProvider(nullptr);
            kfmodel::SetColorConversion(nullptr);
        }
    } restore;
    ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("a.jpg")), kfbatchtest::Picture()));
    const QByteArray adobe = kf::files::ColorSpaceProfile(1);
    const struct {
        bool on;
        int hdr32, format;
        const char* written;
    } cases[] = {{true, 0, 3, "a_jpg.png"}, {true, 1, 1, "a_jpg.exr"}, {false, 0, 3, "a_jpg_0.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        options.on = c.on;
        window->SetHDR32Mode(c.hdr32);
        RunOnce(c.format);
        const QString file = Dst(QString::fromLatin1(c.written));
        ASSERT_EQ(window->LastWrittenFiles(), QStringList{file});
        if (c.hdr32) {
            // OpenEXR holds no profile: its header names Adobe RGB's primaries.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray head = f.read(4096);
            const qsizetype at = head.indexOf(QByteArray("chromaticities\0chromaticities\0", 30));
            ASSERT_GE(at, 0);
            float green[2];
            std::memcpy(green, head.constData() + at + 30 + 4 + 8, sizeof(green));
            EXPECT_NEAR(green[0], 0.21, 1e-4);
            EXPECT_NEAR(green[1], 0.71, 1e-4);
        } else {
            EXPECT_EQ(kf::files::ReadSourceProfile(file), c.on ? adobe : QByteArray());
        }
        window->close();
    }
}

// Counts the operator calls running at the same moment.
class OverlapRunner : public kfpipeline::IKernelRunner {
public:
    int Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination, int bpi, int bpo,
            MP_Params* params, int step, float start, float range, bool upload, bool readBack) override {
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        ++calls;
        const int rc = IKernelRunner::Run(kernel, width, height, source, destination, bpi, bpo, params, step, start,
                                          range, upload, readBack);
        --inside;
        return rc;
    }
    std::atomic<int> inside{0}, most{0}, calls{0};
};

// A one-operator sharpening stack: the outputs depend on the photo alone.
std::shared_ptr<CPostProcessing> sharpenStack() {
    auto stack = std::make_shared<CPostProcessing>();
    SPPOperator op;
    op.Kernel = QStringLiteral("MP_calcPixelSharpen");
    op.uiHash = PPKernelHash(op.Kernel);
    for (float v : {0.6f, 0.4f, 0.5f}) {
        SPPParameter p;
        p.pfValues[0] = v;
        op.Parameters.append(p);
    }
    stack->m_vOperators.append(op);
    return stack;
}

TEST_F(RunTest, TheRunGoesThroughTheRunLockWhileTileTicksKeepGoing) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("p%1.jpg").arg(i)), kfbatchtest::Picture(560, 520, i + 3)));
    OverlapRunner runner;
    kfpipeline::SetKernelRunner(&runner);
    window->m_pPresetOverride = sharpenStack();
    ShowAndScan(source.path());
    // A tile tick on the GUI thread: tries the lock and skips while a run
    // holds it, as the presets dock does.
    int ticks = 0, skipped = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        kfpipeline::CRunGuard guard(kfpipeline::CRunGuard::TryOnly);
        if (!guard.owns()) {
            ++skipped;
            return;
        }
        ++ticks;
    });
    tick.start(2);
    Start(target.path());
    ASSERT_TRUE(WaitRunEnd());
    tick.stop();
    kfpipeline::SetKernelRunner(nullptr);
    EXPECT_EQ(window->LastWrittenFiles().size(), 3);
    EXPECT_GT(ticks, 0);
    EXPECT_GE(runner.calls.load(), 6);  // three previews and three results
    EXPECT_EQ(runner.most.load(), 1);
}

// ---- a photo is written while the next one loads and runs ----

// Every entry of the folder, hidden ones (a writer's ".part" file) included.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class OverlapTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        window->m_pPresetOverride = sharpenStack();
        continuer = std::make_unique<kftest::ErrorContinuer>();
    }
    void TearDown() override {
        continuer.reset();
        RunTest::TearDown();
    }
    // An error holds the progress window until "continue" is clicked; the
    // log up to it is kept.
    std::unique_ptr<kftest::ErrorContinuer> continuer;
    // Scans the source folder (with subfolders) and leaves only the series
    // `only` checked (-1: all).
    void ScanWithOnly(int only) {
        if (!window->isVisible()) window->show();
        window->m_pRecursiveBox->setChecked(true);
        ShowAndScan(source.path());
        if (only < 0) return;
        for (int i = 0; i < window->SeriesCount(); ++i)
            if (HDRBatchExposureWidget* w = window->SeriesWidget(i); w && w->isCheckable()) w->setChecked(i == only);
    }
    // The log of the progress window while the run started by `start` lasts.
    QString RunLogged(const std::function<void()>& start) {
        QString log;
        start();
        if (!window->Progress() || !window->Progress()->window()) return log;
        QTextEdit* edit = window->Progress()->window()->log();
        QObject::connect(edit, &QTextEdit::textChanged, [&] { log = edit->toPlainText(); });
        EXPECT_TRUE(WaitRunEnd());
        return log;
    }
};

TEST_F(OverlapTest, TheFilesAreTheSameAsWhenEachPhotoIsRunAlone) {
    // Three photos share the title "a_jpg": their names take "_0" and "_1"
    // in the order of the run, never the name of a file still being written.
    // Different sizes and contents: a photo written under another's name
    // shows.
    ASSERT_TRUE(QDir(source.path()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(source.path()).mkpath(QStringLiteral("sub2")));
    const char* names[] = {"a.jpg", "b.jpg", "sub/a.jpg", "sub2/a.jpg"};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(names[i])),
                                            kfbatchtest::Picture(520 + 24 * i, 500 + 8 * i, 11 + i)));
    struct Case {
        int hdr32;
        int format;
        const char* ending;
    } cases[] = {{0, 1, "jpg"}, {0, 3, "png"}, {1, 1, "exr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        QTemporaryDir together, alone;
        ASSERT_TRUE(together.isValid() && alone.isValid());
        // Showing the window again fills the format list of the mode.
        if (window->isVisible()) window->close();
        window->SetHDR32Mode(c.hdr32);
        ScanWithOnly(-1);
        ASSERT_EQ(window->SeriesCount(), 4);
        window->m_pFormatCombo->setCurrentIndex(c.format);
        Start(together.path());
        ASSERT_TRUE(WaitRunEnd());
        const QStringList written = window->LastWrittenFiles();
        EXPECT_TRUE(continuer->log.isEmpty()) << continuer->log.toStdString();
        // One series per run, in the same order: nothing overlaps.
        QStringList writtenAlone;
        for (int i = 3; i >= 0; --i) {
            ScanWithOnly(i);
            window->m_pFormatCombo->setCurrentIndex(c.format);
            Start(alone.path());
            ASSERT_TRUE(WaitRunEnd());
            writtenAlone += window->LastWrittenFiles();
        }
        const QString e = QString::fromLatin1(c.ending);
        EXPECT_EQ(entriesOf(together.path()),
                  (QStringList{"a_jpg." + e, "a_jpg_0." + e, "a_jpg_1." + e, "b_jpg." + e}));
        ASSERT_EQ(written.size(), 4);
        ASSERT_EQ(writtenAlone.size(), 4);
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(QFileInfo(written[f]).fileName(), QFileInfo(writtenAlone[f]).fileName());
            EXPECT_FALSE(digest(written[f]).isEmpty());
            EXPECT_EQ(digest(written[f]), digest(writtenAlone[f])) << written[f].toStdString();
        }
    }
}

// Holds the first photo's write at a step until the stop has been asked
// for: before its rename (its file is not there yet) or after it (the file
// is there, the write has not ended).
std::atomic<const char*> g_holdAt{nullptr};
std::atomic<bool> g_stopAsked{false};
void holdFirstWrite(const char* step) {
    const char* at = g_holdAt.load();
    if (!at || std::strcmp(step, at) != 0 || !g_holdAt.compare_exchange_strong(at, nullptr)) return;
    for (int i = 0; i < 3000 && !g_stopAsked.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Stops the run from inside the second photo's run, either while the first
// photo's file is not there yet or once it is.
class StopInSecondPhoto : public kfpipeline::IKernelRunner {
public:
    int Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination, int bpi, int bpo,
            MP_Params* params, int step, float start, float range, bool upload, bool readBack) override {
        if (armed.load() && (width == 540 || width == 560)) {
            // The first photo's width is noted; the first call of another
            // width is the second photo's run.
            int first = 0;
            if (!firstWidth.compare_exchange_strong(first, width) && first != width && !stopped.exchange(true)) {
                for (int i = 0; i < 3000 && !firstFile.isEmpty() && !QFileInfo::exists(firstFile); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                QMetaObject::invokeMethod(window, stop, Qt::BlockingQueuedConnection);
                g_stopAsked = true;
            }
        }
        return IKernelRunner::Run(kernel, width, height, source, destination, bpi, bpo, params, step, start, range,
                                  upload, readBack);
    }
    QObject* window = nullptr;
    // The user's stop (on the GUI thread).
    std::function<void()> stop;
    // When set, the stop waits until this file is there.
    QString firstFile;
    std::atomic<bool> armed{false}, stopped{false};
    std::atomic<int> firstWidth{0};
};

TEST_F(OverlapTest, AStopCompletesThePhotoBeingWorkedOnAndStartsNoOther) {
    // The second photo is computed while the first is written. A stop in
    // the meantime finds the first photo the one being worked on as long as
    // its file is not there (the second is dropped as if never begun), and
    // the second once it is, though the first's write has not ended yet (the
    // second completes). The third never starts.
    // Full size 540 and 560 wide; previews are smaller.
    ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("a.jpg")), kfbatchtest::Picture(540, 500, 5)));
    ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("b.jpg")), kfbatchtest::Picture(560, 500, 6)));
    ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("c.jpg")), kfbatchtest::Picture(540, 500, 7)));
    struct Case {
        const char* name;
        bool firstFileThere;
        QStringList files;
        const char* lastLine;
        const char* noLine;
        unsigned lastWidth;
    } cases[] = {
        {"stop while the first file is not there", false, {QStringLiteral("a_jpg.jpg")}, "1/3 abgeschlossen",
         "2/3 abgeschlossen", 540u},
        {"stop once the first file is there", true, {QStringLiteral("a_jpg.jpg"), QStringLiteral("b_jpg.jpg")},
         "2/3 abgeschlossen", "3/3 abgeschlossen", 560u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& written : entriesOf(target.path())) QFile::remove(Dst(written));
        ScanWithOnly(-1);
        ASSERT_EQ(window->SeriesCount(), 3);
        // The series run from the highest index down; the first two differ in width.
        ASSERT_EQ(window->SeriesWidget(2)->Title(), QStringLiteral("a_jpg"));
        StopInSecondPhoto runner;
        runner.window = window.get();
        // The progress window's stop button, as the user clicks it.
        runner.stop = [&] { window->Progress()->window()->stopButton()->click(); };
        if (c.firstFileThere) runner.firstFile = Dst(QStringLiteral("a_jpg.jpg"));
        g_stopAsked = false;
        g_holdAt = c.firstFileThere ? "sync folder" : "rename";
        kf::platform::setWriteStepHook(&holdFirstWrite);
        kfpipeline::SetKernelRunner(&runner);
        runner.armed = true;
        const QString log = RunLogged([&] { Start(target.path()); });
        kfpipeline::SetKernelRunner(nullptr);
        kf::platform::setWriteStepHook(nullptr);
        g_holdAt = nullptr;
        EXPECT_TRUE(runner.stopped.load());
        QStringList paths;
        for (const QString& f : c.files) paths << Dst(f);
        EXPECT_EQ(window->LastWrittenFiles(), paths);
        // The files are whole, and no part of another is left.
        EXPECT_EQ(entriesOf(target.path()), c.files);
        const QByteArray name = QFile::encodeName(paths.last());
        FIBITMAP* back = FreeImage_Load(FIF_JPEG, name.constData(), 0);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(back), c.lastWidth);
        FreeImage_Unload(back);
        EXPECT_TRUE(log.contains(QLatin1String(c.lastLine)));
        EXPECT_FALSE(log.contains(QLatin1String(c.noLine)));
        EXPECT_EQ(log.count(QStringLiteral("Wird abgebrochen")), 1);
        // The stop cut no photo short: the last one is the same as when it
        // runs alone, and the core's abort flag, which ends a main run, was
        // left alone.
        EXPECT_EQ(MP_UI_GetAbort(), 0);
        QTemporaryDir alone;
        ASSERT_TRUE(alone.isValid());
        ScanWithOnly(c.files.size() == 1 ? 2 : 1);
        Start(alone.path());
        ASSERT_TRUE(WaitRunEnd());
        ASSERT_EQ(window->LastWrittenFiles().size(), 1);
        EXPECT_EQ(digest(window->LastWrittenFiles().first()), digest(paths.last()));
    }
}

TEST_F(OverlapTest, AFailedWriteIsReportedAndTheRunGoesOn) {
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(n)), kfbatchtest::Picture()));
    ScanWithOnly(-1);
    ASSERT_EQ(window->SeriesCount(), 3);
    window->m_pFormatCombo->setCurrentIndex(1);
    std::vector<int> order;
    // The second photo's file cannot be created, as on a full disk: the
    // failure is armed once the first photo is written and taken back once
    // the second is handled, before the third is written.
    window->m_OnSeriesDone = [&](int i) {
        order.push_back(i);
        kf::platform::setFailingWriteStep(order.size() == 1 ? "create" : nullptr);
    };
    const QString log = RunLogged([&] { Start(target.path()); });
    kf::platform::setFailingWriteStep(nullptr);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(window->LastWrittenFiles(), (QStringList{Dst(QStringLiteral("a_jpg.jpg")), Dst(QStringLiteral("c_jpg.jpg"))}));
    EXPECT_EQ(entriesOf(target.path()), (QStringList{QStringLiteral("a_jpg.jpg"), QStringLiteral("c_jpg.jpg")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Dateifehler: ") + Dst(QStringLiteral("b_jpg.jpg"))));
    EXPECT_TRUE(log.contains(QStringLiteral("3/3 abgeschlossen")));
}

TEST_F(OverlapTest, ASeriesWhoseFileBrokeAfterTheScanIsReportedAndSkipped) {
    // b is decoded ahead while a runs; it no longer decodes, so its load
    // reads it again and says why.
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(n)), kfbatchtest::Picture()));
    ScanWithOnly(-1);
    ASSERT_EQ(window->SeriesCount(), 3);
    {
        QFile broken(Src(QStringLiteral("b.jpg")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a picture any more");
    }
    window->m_pFormatCombo->setCurrentIndex(1);
    const QString log = RunLogged([&] { Start(target.path()); });
    EXPECT_EQ(window->LastWrittenFiles(), (QStringList{Dst(QStringLiteral("a_jpg.jpg")), Dst(QStringLiteral("c_jpg.jpg"))}));
    EXPECT_EQ(entriesOf(target.path()), (QStringList{QStringLiteral("a_jpg.jpg"), QStringLiteral("c_jpg.jpg")}));
    EXPECT_TRUE(continuer->log.contains(QStringLiteral("b.jpg"))) << continuer->log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("3/3 abgeschlossen")));
}

}  // namespace

// A folder and files whose names are no UTF-8 (Latin-1): the scan finds
// every photo and the run writes each result under the bytes of its name.
TEST_F(RunTest, Latin1FoldersAndNamesAreScannedAndWritten) {
    const QByteArray from = kf::platform::encodeFileName(source.path()) + "/pr\xf6j";
    const QByteArray to = kf::platform::encodeFileName(target.path()) + "/r\xe9sultats";
    ASSERT_EQ(::mkdir(from.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(to.constData(), 0755), 0);
    for (const char* name : {"caf\xe9.jpg", "plain.jpg"}) {
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("x.jpg")), kfbatchtest::Picture()));
        ASSERT_EQ(::rename(QFile::encodeName(Src(QStringLiteral("x.jpg"))).constData(), (from + "/" + name).constData()),
                  0);
    }
    ShowAndScan(kf::platform::decodeFileName(from));
    ASSERT_EQ(window->SeriesCount(), 2);
    window->m_pFormatCombo->setCurrentIndex(1);
    Start(kf::platform::decodeFileName(to));
    ASSERT_TRUE(WaitRunEnd());
    const QStringList written = window->LastWrittenFiles();
    ASSERT_EQ(written.size(), 2) << written.join(QLatin1Char(' ')).toStdString();
    for (const char* name : {"caf\xe9_jpg.jpg", "plain_jpg.jpg"}) {
        const QByteArray path = to + "/" + name;
        EXPECT_TRUE(written.contains(kf::platform::decodeFileName(path))) << name;
        EXPECT_EQ(FreeImage_GetFileType(path.constData(), 0), FIF_JPEG) << name;
        // The photo's metadata reached its output, whatever its name: the
        // program's IPTC tags come only with a carried master.
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, path.constData(), JPEG_DEFAULT);
        if (!b) {
            ADD_FAILURE() << name << " unreadable";
            continue;
        }
        FITAG* tag = nullptr;
        EXPECT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, b, "OriginatingProgram", &tag)) << name;
        FreeImage_Unload(b);
    }
    // Nothing went into a look-alike folder named with U+FFFD.
    EXPECT_EQ(kf::platform::namesInFolder(target.path()), QStringList{kf::platform::decodeFileName("r\xe9sultats")});
    window->close();
    // Qt's temporary folders cannot remove names that are no UTF-8.
    for (const QByteArray& folder : {from, to}) {
        for (const QString& file : kf::platform::filesInFolder(kf::platform::decodeFileName(folder), false))
            kf::platform::removeFile(file);
        ::rmdir(folder.constData());
    }
}

}  // namespace batch_run_test
