// The batch run: output names that never overwrite (8/16-bit and 32-bit),
// cancelling, the resort pass, and the run through the program's pipeline
// with no two runs at once.
#include <QCryptographicHash>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "app/progress_service.h"
#include "app/progress_window.h"
#include "batch_test_support.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"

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

TEST_F(RunTest, CancelAfterTheFirstSeriesSavesItAndSaysSoOnce) {
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(n)), kfbatchtest::Picture()));
    ShowAndScan(source.path());
    ASSERT_EQ(window->SeriesCount(), 3);
    std::atomic<int> handled{0};
    std::atomic<bool> shot{false};
    window->m_OnSeriesDone = [&](int) {
        // The stop button twice: the first click counts.
        if (handled++ == 0) {
            QMetaObject::invokeMethod(window.get(), "progressCancelRequested", Qt::BlockingQueuedConnection);
            QMetaObject::invokeMethod(window.get(), "progressCancelRequested", Qt::BlockingQueuedConnection);
            // The run (and with it the progress window) is held until the
            // test has its picture; a cancelled run ends at once otherwise.
            for (int i = 0; i < 6000 && !shot.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    QString log;
    Start(target.path());
    ASSERT_TRUE(window->Progress() && window->Progress()->window());
    QTextEdit* edit = window->Progress()->window()->log();
    QObject::connect(edit, &QTextEdit::textChanged, [&] { log = edit->toPlainText(); });
    // The progress window in the middle of the run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.load() > 0; }, 60000));
    kftest::Screenshot(window->Progress()->window(), QStringLiteral("batch_progress_window"));
    shot = true;
    ASSERT_TRUE(WaitRunEnd());
    // The top series (index 2, "a") was processed; the others were not.
    EXPECT_EQ(window->LastWrittenFiles(), QStringList{Dst(QStringLiteral("a_jpg.jpg"))});
    EXPECT_EQ(log.count(QStringLiteral("Wird abgebrochen")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("1/3 abgeschlossen")));
    EXPECT_FALSE(log.contains(QStringLiteral("2/3 abgeschlossen")));
    EXPECT_EQ(handled.load(), 1);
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

TEST_F(RunTest, TheRunGoesThroughTheRunLockWhileTileTicksKeepGoing) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("p%1.jpg").arg(i)), kfbatchtest::Picture(560, 520, i + 3)));
    OverlapRunner runner;
    kfpipeline::SetKernelRunner(&runner);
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
    window->m_pPresetOverride = stack;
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

}  // namespace

}  // namespace batch_run_test
