// The batch window: its three modes, the show and leave actions, the folder
// scan with its loader threads and previews, and the series list with its
// context actions.
#include <malloc.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTranslator>
#include <atomic>
#include <thread>
#include <vector>

#include "batch/batch_logic.h"
#include "batch_test_support.h"
#include "model/exposure_series.h"
#include "model/photo_reader.h"
#include "pipeline/post_processing.h"

namespace {

using kfbatchtest::BatchWindowTest;

QStringList fileNames(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) out << QFileInfo(p).fileName();
    return out;
}

QStringList titles(HDRBatchWindow& w) {
    QStringList out;
    for (int i = 0; i < w.SeriesCount(); ++i)
        if (HDRBatchExposureWidget* s = w.SeriesWidget(i)) out << s->Title();
    return out;
}

QStringList menuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

TEST_F(BatchWindowTest, TheThreeModesLayTheWindowOut) {
    struct Case {
        int browser, hdr32;
        const char* title;
        int editWidth;
        bool processing, buttons, closeBrowser;
        int scrollHeight;  // main window 800 high
        QStringList formats;
        const char* proposed;
    } cases[] = {
        {0, 0, "Stapelverarbeitung", 200, true, true, false, 310,
         {".tif", ".jpg", ".tiff", ".png", ".jp2"}, ".jpg"},
        {0, 1, "Stapelverarbeitung", 200, true, true, false, 310, {".hdr", ".exr", ".tif32", ".pfm"}, ".exr"},
        {1, 0, "Bilddaten-Browser", 627, false, false, true, 430,
         {".tif", ".jpg", ".tiff", ".png", ".jp2"}, ".jpg"},
    };
    for (const Case& c : cases) {
        window->SetBrowserMode(c.browser);
        window->SetHDR32Mode(c.hdr32);
        window->show();
        SCOPED_TRACE(c.title);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window->m_pSourceEdit->width(), c.editWidth);
        EXPECT_EQ(!window->m_pProcessGroup->isHidden(), c.processing);
        EXPECT_EQ(!window->m_pTargetGroup->isHidden(), c.processing);
        EXPECT_FALSE(window->m_pStatusLabel->isHidden());
        for (QPushButton* b : {window->m_pDefaultButton, window->m_pCancelButton, window->m_pStartButton})
            EXPECT_EQ(!b->isHidden(), c.buttons);
        EXPECT_EQ(!window->m_pCloseBrowserButton->isHidden(), c.closeBrowser);
        EXPECT_EQ(window->m_pScrollArea->height(), c.scrollHeight);
        QStringList formats;
        for (int i = 0; i < window->m_pFormatCombo->count(); ++i)
            formats << window->m_pFormatCombo->itemData(i).toString();
        EXPECT_EQ(formats, c.formats);
        EXPECT_EQ(window->m_pFormatCombo->currentData().toString(), QString::fromLatin1(c.proposed));
        EXPECT_EQ(window->m_pStartButton->text(), QStringLiteral("Starten"));
        // On a screen narrower than the four setting groups side by side
        // (the test screen is), they stand two by two: the processing group
        // below the output group, and the window no wider than before.
        if (c.processing) {
            EXPECT_GT(window->m_pProcessGroup->y(), window->m_pTargetGroup->y() + window->m_pTargetGroup->height() / 2);
            EXPECT_LT(window->width(), 1200);
        }
        window->close();
    }
}

TEST_F(BatchWindowTest, CloseBoxRunsTheLeaveActionsOnceAndTheCoreSettingsComeBackOnce) {
    MP_UI_SetVerbose(1);
    MP_UI_SetPanoramaMode(1);
    MP_UI_SetToneMappingMultiple(1);
    window->show();
    EXPECT_EQ(MP_UI_GetBatchMode(), 1);
    EXPECT_EQ(MP_UI_GetVerbose(), 0);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_UI_GetToneMappingMultiple(), 0);
    // A change made while the window is open is not what comes back.
    MP_UI_SetVerbose(0);
    kftest::StdoutCapture out;
    window->close();
    const QString text = out.Text();
    EXPECT_EQ(text.count(QStringLiteral("HDRBatchWindow::DoLeaveBatchWindowActions()")), 1);
    EXPECT_EQ(MP_UI_GetBatchMode(), 0);
    EXPECT_EQ(MP_UI_GetVerbose(), 1);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    EXPECT_EQ(MP_UI_GetToneMappingMultiple(), 1);
    // A second leave (Escape after the close) changes nothing any more.
    MP_UI_SetVerbose(0);
    window->reject();
    EXPECT_EQ(MP_UI_GetVerbose(), 0);
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetToneMappingMultiple(0);
}

TEST_F(BatchWindowTest, ADroppedFolderIsScannedAtTheNextShowOnly) {
    ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("a.jpg")), kfbatchtest::Picture()));
    window->SetSourcePath(source.path());
    window->SetBrowserMode(1);
    window->show();
    EXPECT_EQ(window->m_pSourceEdit->text(), source.path());
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(titles(*window), (QStringList{"a_jpg"}));
    window->close();
    EXPECT_TRUE(window->m_pSourceEdit->text().isEmpty());
    window->show();
    EXPECT_TRUE(window->m_pSourceEdit->text().isEmpty());
    EXPECT_EQ(window->SeriesCount(), 0);
}

class ScanTest : public BatchWindowTest {
protected:
    void SetUp() override {
        BatchWindowTest::SetUp();
        int seed = 1;
        for (const char* n : {"a.jpg", "B.JPG", "c.jpg"})
            ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(n)), kfbatchtest::Picture(520, 500, seed++)));
        QFile notes(Src(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        QDir(source.path()).mkpath(QStringLiteral("sub"));
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("sub/d.tif")), kfbatchtest::Picture(520, 500, 9)));
    }
};

TEST_F(ScanTest, LoadsInDescendingOrderOneSeriesPerImageWithProgressInTwoParts) {
    ShowAndScan(source.path());
    EXPECT_EQ(fileNames(window->ScannedFiles()), (QStringList{"c.jpg", "B.JPG", "a.jpg"}));
    // Index 0 is at the bottom of the list: it reads a, B, c from the top.
    EXPECT_EQ(titles(*window), (QStringList{"c_jpg", "B_JPG", "a_jpg"}));
    EXPECT_EQ(window->ImagesTitle(), QStringLiteral("Bilder: 3"));
    EXPECT_EQ(window->StatusText(), QStringLiteral("Bilder anpassen oder Berechnung starten"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(window->SeriesWidget(i)->m_bPreviewsReady);
        EXPECT_FALSE(window->SeriesWidget(i)->PreviewLabel()->pixmap().isNull());
        EXPECT_FALSE(window->SeriesWidget(i)->Thumbnail(0)->pixmap().isNull());
        EXPECT_FALSE(window->SeriesWidget(i)->Thumbnail(1)->isHidden());
        EXPECT_TRUE(window->SeriesWidget(i)->Thumbnail(2)->isHidden());
    }
    // Loading fills 0..80 %, the previews 80..100 %.
    const std::vector<int>& h = window->ProgressHistory();
    ASSERT_FALSE(h.empty());
    const auto firstPreview = std::find_if(h.begin(), h.end(), [](int v) { return v > 80; });
    ASSERT_NE(firstPreview, h.end());
    EXPECT_TRUE(std::is_sorted(h.begin(), h.end()));
    EXPECT_EQ(std::vector<int>(h.begin(), firstPreview), (std::vector<int>{0, 26, 53, 80, 80}));
    EXPECT_EQ(std::vector<int>(firstPreview, h.end()), (std::vector<int>{86, 93, 99, 100}));
}

TEST_F(ScanTest, FiltersRecursionAndTheTextFilterRescan) {
    ShowAndScan(source.path());
    window->m_pRecursiveBox->click();
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(fileNames(window->ScannedFiles()), (QStringList{"d.tif", "c.jpg", "B.JPG", "a.jpg"}));
    window->m_pTypeCombo->setCurrentIndex(window->m_pTypeCombo->findText(QStringLiteral("Tif")));
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(titles(*window), (QStringList{"d_tif"}));
    window->m_pTypeCombo->setCurrentIndex(0);
    ASSERT_TRUE(WaitReady());
    window->m_pFilterEdit->setText(QStringLiteral("b"));
    window->filterTextChanged();
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(titles(*window), (QStringList{"B_JPG"}));
    window->resetFilterClicked();
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(window->SeriesCount(), 4);
}

TEST_F(ScanTest, TypingAPathScansOnAWorkerAndTheNewestPathWins) {
    window->show();
    window->m_pRecursiveBox->setChecked(true);
    const int before = window->ScansStarted();
    // "/" names the whole disk: its scan must neither block the window nor
    // fill the list once a newer path replaced it.
    window->m_pSourceEdit->setText(QStringLiteral("/"));
    window->m_pSourceEdit->setText(source.path());
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(window->ScansStarted(), before + 2);
    EXPECT_EQ(fileNames(window->ScannedFiles()), (QStringList{"d.tif", "c.jpg", "B.JPG", "a.jpg"}));
    for (const QString& p : window->ScannedFiles()) EXPECT_TRUE(p.startsWith(source.path())) << p.toStdString();
    // An invalid path empties the list and cancels any scan.
    window->m_pSourceEdit->setText(QStringLiteral("relative/path"));
    EXPECT_EQ(window->SeriesCount(), 0);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));
}

TEST_F(ScanTest, ARescanWhileLoadingFreesWhatTheLoadersHold) {
    window->show();
    window->m_pMatchCombo->setCurrentIndex(0);  // all loaders of a wave at once
    window->m_pSourceEdit->setText(source.path());
    // Let the loaders finish without handling their ends, then rescan.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsLoading(); }, 20000));
    QThread::msleep(300);
    window->reloadClicked();
    ASSERT_TRUE(WaitReady());
    // Automatic grouping may join similar images: every image is there once.
    int images = 0;
    for (int i = 0; i < window->SeriesCount(); ++i) images += window->SeriesWidget(i)->ExposureCount();
    EXPECT_EQ(images, 3);
}

// The program's resident memory in MB once the C library gave back what is
// free.
double residentMb() {
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

// A listed photo keeps the pictures its widget draws, at the sizes it draws
// them, whatever the photo's size: listing twice as many photos of 2 MP
// costs the program at most 0.4 MB more per photo (about 0.15 here; with
// its two enlarged previews kept it was 0.66), and no series holds its
// photo's pictures once its preview is made.
TEST_F(BatchWindowTest, AListedPhotoCostsAtMostFourTenthsOfAMegabyte) {
    constexpr int kPhotos = 12;
    QTemporaryDir twice;
    ASSERT_TRUE(twice.isValid());
    for (int i = 0; i < kPhotos; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(name), kfbatchtest::Picture(1600, 1200, i + 1)));
        ASSERT_TRUE(QFile::copy(Src(name), twice.filePath(name)));
        ASSERT_TRUE(QFile::copy(Src(name), twice.filePath(QStringLiteral("q") + name)));
    }
    ShowAndScan(source.path());
    ASSERT_EQ(window->SeriesCount(), kPhotos);
    const double once = residentMb();
    ShowAndScan(twice.path());
    ASSERT_EQ(window->SeriesCount(), 2 * kPhotos);
    const double perPhoto = (residentMb() - once) / kPhotos;
    EXPECT_LE(perPhoto, 0.4);
    for (int i = 0; i < window->SeriesCount(); ++i) {
        HDRBatchExposureWidget* w = window->SeriesWidget(i);
        SCOPED_TRACE(w->Title().toStdString());
        EXPECT_FALSE(w->IsRefused());
        EXPECT_FALSE(w->Series()->HoldsPictures());
        // Two labels' pictures as drawn: a few kilobytes.
        EXPECT_LE(w->HeldBytes(), 64 << 10);
        // What the labels keep: the picture as drawn into them.
        for (QLabel* label : {static_cast<QLabel*>(w->Thumbnail(0)), static_cast<QLabel*>(w->PreviewLabel())}) {
            const QPixmap pm = label->pixmap();
            ASSERT_FALSE(pm.isNull());
            EXPECT_LE(pm.width(), label->width());
            EXPECT_LE(pm.height(), label->height());
        }
    }
}

// A photo whose decoder dies while the folder is listed is listed greyed,
// unchecked and with its reason, and the photos after it list as ever.
TEST_F(BatchWindowTest, APhotoThatKillsItsDecoderIsListedGreyedAndTheNextOnesList) {
    // Named for what the stand-in decoder does with them ("big": a good
    // 640 x 520 picture); they list in the order of the names, descending.
    const char* files[] = {"segfault.png", "big.2.png", "big.1.png", "abort.png"};
    for (const char* f : files)
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QString::fromLatin1(f)), kfbatchtest::Picture(640, 520, 3)));
    kfload::SetDecodeProgram(QStringLiteral(KF_STAND_IN_DECODER));
    ShowAndScan(source.path());
    kfload::SetDecodeProgram(QStringLiteral(KF_PROGRAM_DIR "/kf_decode"));
    ASSERT_EQ(window->SeriesCount(), 4);
    for (int i = 0; i < 4; ++i) {
        HDRBatchExposureWidget* w = window->SeriesWidget(i);
        const QString file = QString::fromLatin1(files[i]);
        SCOPED_TRACE(file.toStdString());
        if (file.startsWith(QStringLiteral("big"))) {
            EXPECT_FALSE(w->IsRefused());
            EXPECT_TRUE(w->isChecked());
            EXPECT_EQ(w->Title(), kfbatch::SeriesTitle(file));
            EXPECT_FALSE(w->Thumbnail(0)->pixmap().isNull());
            EXPECT_FALSE(w->PreviewLabel()->pixmap().isNull());
        } else {
            EXPECT_TRUE(w->IsRefused());
            EXPECT_FALSE(w->isChecked());
            EXPECT_FALSE(w->isEnabled());
            EXPECT_EQ(w->Title(), file + QStringLiteral(": Datei ist beschädigt oder abgeschnitten: ihr Bild lässt sich nicht lesen."));
        }
    }
    EXPECT_EQ(window->StatusText(), QStringLiteral("Bilder anpassen oder Berechnung starten"));
}

// Another program keeps every core busy: the scan's loaders and previews
// still get their share of the machine, and the window is ready in seconds,
// not after minutes (threads of idle priority got no time at all then).
TEST_F(BatchWindowTest, TheScanEndsWhileOtherWorkKeepsEveryCoreBusy) {
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("busy%1.jpg").arg(i)), kfbatchtest::Picture(3000, 2000, i)));
    std::atomic<bool> busy{true};
    std::vector<std::thread> others;
    for (int i = 0; i < 2 * std::max(1, QThread::idealThreadCount()); ++i)
        others.emplace_back([&busy] {
            volatile unsigned long spin = 0;
            while (busy.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    QElapsedTimer clock;
    clock.start();
    window->show();
    window->m_pSourceEdit->setText(source.path());
    const bool ready = WaitReady(30000);
    const qint64 ms = clock.elapsed();
    busy = false;
    for (std::thread& t : others) t.join();
    EXPECT_TRUE(ready) << "not ready after " << ms << " ms";
    int images = 0;
    for (int i = 0; i < window->SeriesCount(); ++i) images += window->SeriesWidget(i)->ExposureCount();
    EXPECT_EQ(images, 3);
}

// Photos the run cannot process are listed at scan time, unchecked, greyed
// and titled with the reason the run would refuse them for: a picture under
// the minimum size (with its thumbnail), a file that is no picture and a
// JPEG cut short inside its scan (whose decoder would fill the rest grey,
// so its thumbnail must not pass for a photo); the run then writes only the
// good one.
TEST_F(BatchWindowTest, PhotosTheRunCannotProcessAreMarkedWithTheReasonBeforeTheRun) {
    ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("a.jpg")), kfbatchtest::Picture(520, 500, 1)));
    ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("small.jpg")), kfbatchtest::Picture(400, 300, 2)));
    {
        QFile broken(Src(QStringLiteral("broken.jpg")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    {
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("cut.jpg")), kfbatchtest::Picture(520, 500, 3)));
        QFile cut(Src(QStringLiteral("cut.jpg")));
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(cut.size() * 6 / 10));
    }
    ShowAndScan(source.path());
    ASSERT_EQ(window->SeriesCount(), 4);
    QMap<QString, HDRBatchExposureWidget*> byFile;
    for (int i = 0; i < window->SeriesCount(); ++i) {
        HDRBatchExposureWidget* w = window->SeriesWidget(i);
        for (const char* n : {"a.jpg", "small.jpg", "broken.jpg", "cut.jpg"})
            if (w->Title().contains(QString::fromLatin1(n).replace(QLatin1Char('.'), QLatin1Char('_'))) ||
                w->Title().startsWith(QString::fromLatin1(n)))
                byFile[QString::fromLatin1(n)] = w;
    }
    ASSERT_EQ(byFile.size(), 4) << titles(*window).join(QStringLiteral(" | ")).toStdString();
    HDRBatchExposureWidget* good = byFile[QStringLiteral("a.jpg")];
    EXPECT_FALSE(good->IsRefused());
    EXPECT_TRUE(good->isChecked());
    HDRBatchExposureWidget* small = byFile[QStringLiteral("small.jpg")];
    EXPECT_TRUE(small->IsRefused());
    EXPECT_EQ(small->Title(), CExposureSeries::TooSmallRefusal(Src(QStringLiteral("small.jpg"))));
    EXPECT_FALSE(small->Thumbnail(0)->pixmap().isNull());
    HDRBatchExposureWidget* broken = byFile[QStringLiteral("broken.jpg")];
    EXPECT_TRUE(broken->IsRefused());
    EXPECT_TRUE(broken->Title().endsWith(QStringLiteral("Datei ist kein Bild"))) << broken->Title().toStdString();
    HDRBatchExposureWidget* cut = byFile[QStringLiteral("cut.jpg")];
    EXPECT_TRUE(cut->IsRefused());
    EXPECT_TRUE(cut->Title().contains(QStringLiteral("abgeschnitten"))) << cut->Title().toStdString();
    for (HDRBatchExposureWidget* w : {small, broken, cut}) {
        EXPECT_FALSE(w->isChecked());
        EXPECT_FALSE(w->isEnabled());
        EXPECT_EQ(w->toolTip(), w->Refusal());
    }
    kftest::Screenshot(window.get(), QStringLiteral("batch_refused_before_run"));
    window->m_pFormatCombo->setCurrentIndex(1);
    Start(target.path());
    ASSERT_TRUE(WaitRunEnd());
    EXPECT_EQ(window->LastWrittenFiles(), (QStringList{Dst(QStringLiteral("a_jpg.jpg"))}));
}

class ListTest : public BatchWindowTest {
protected:
    void SetUp() override {
        BatchWindowTest::SetUp();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("img%1.jpg").arg(i)), kfbatchtest::Picture(520, 500, i + 1)));
        ShowAndScan(source.path());
        ASSERT_EQ(window->SeriesCount(), 4);
    }
    HDRBatchExposureWidget* S(int i) { return window->SeriesWidget(i); }
    // The selected photos' previews made again with a stack of one
    // re-exposure (its two values): a stack that brightens.
    void SharpenWithReExposure(float first, float second) {
        auto brighter = std::make_shared<CPostProcessing>();
        SPPOperator op;
        op.Kernel = QStringLiteral("MP_calcPixelReExposePicture");
        op.uiHash = PPKernelHash(op.Kernel);
        for (float v : {first, second}) {
            SPPParameter p;
            p.pfValues[0] = v;
            op.Parameters.append(p);
        }
        brighter->m_vOperators.append(op);
        window->m_pPresetOverride = brighter;
        window->sharpenSelected(0);
    }
};

TEST_F(ListTest, TheContextMenuOffersWhatTheModeAllows) {
    HDRBatchExposureWidget* w = S(0);
    const QPoint outside = w->mapToGlobal(QPoint(-5, -5));
    std::unique_ptr<QMenu> menu(w->BuildContextMenu(nullptr, outside));
    EXPECT_EQ(menuTexts(menu.get()), (QStringList{"Als Projekt öffnen", "|", "Bild deaktivieren", "Bild entfernen"}));
    w->m_bPreviewsReady = false;
    menu.reset(w->BuildContextMenu(nullptr, outside));
    EXPECT_EQ(menuTexts(menu.get()), (QStringList{"Bild deaktivieren"}));
    HDRBatchExposureWidget browser(1);
    EXPECT_FALSE(browser.isCheckable());
    menu.reset(browser.BuildContextMenu(nullptr, outside));
    EXPECT_TRUE(menu->isEmpty());
    browser.m_bPreviewsReady = true;
    menu.reset(browser.BuildContextMenu(nullptr, outside));
    EXPECT_EQ(menuTexts(menu.get()), (QStringList{"Als Projekt öffnen", "|"}));
    // "Bild deaktivieren" unchecks; a right-click checks again.
    w->Action(1)->trigger();
    EXPECT_FALSE(w->isChecked());
}

TEST_F(ListTest, RemovingOneSeriesHidesItAndKeepsTheIndices) {
    emit S(1)->removeSeries();
    EXPECT_EQ(window->ImagesTitle(), QStringLiteral("Bilder: 3"));
    EXPECT_TRUE(S(1)->isHidden());
    EXPECT_EQ(window->SeriesCount(), 4);
    EXPECT_EQ(S(2)->Title(), QStringLiteral("img1_jpg"));
    emit S(2)->removeSeries();
    EXPECT_EQ(window->ImagesTitle(), QStringLiteral("Bilder: 2"));
}

TEST_F(ListTest, CutAndPasteMoveAnImageAndAFullSeriesKeepsThePasteOut) {
    // Cutting a second image before pasting re-enables the first.
    emit S(0)->cutExposure(S(0)->Thumbnail(0));
    EXPECT_FALSE(S(0)->Thumbnail(0)->isEnabled());
    emit S(2)->cutExposure(S(2)->Thumbnail(0));
    EXPECT_TRUE(S(0)->Thumbnail(0)->isEnabled());
    emit S(1)->pasteExposure();
    EXPECT_EQ(S(1)->ExposureCount(), 2);
    EXPECT_TRUE(S(2)->isHidden());
    EXPECT_EQ(window->ImagesTitle(), QStringLiteral("Bilder: 3"));
    emit S(0)->cutExposure(S(0)->Thumbnail(0));
    emit S(1)->pasteExposure();
    ASSERT_EQ(S(1)->ExposureCount(), CExposureSeries::kMaxExposures);
    // A full series refuses: the image stays in its own series.
    emit S(3)->cutExposure(S(3)->Thumbnail(0));
    emit S(1)->pasteExposure();
    EXPECT_EQ(S(1)->ExposureCount(), CExposureSeries::kMaxExposures);
    EXPECT_EQ(S(3)->ExposureCount(), 1);
    EXPECT_FALSE(S(3)->isHidden());
    EXPECT_TRUE(S(3)->Thumbnail(0)->isEnabled());
    ASSERT_TRUE(WaitReady());
    EXPECT_FALSE(S(1)->Thumbnail(2)->pixmap().isNull());
    kftest::Screenshot(window.get(), QStringLiteral("batch_window_merged_series"));
    // Moving an image into a new series puts it on top.
    emit S(1)->createNewSeries(S(1)->Thumbnail(0));
    EXPECT_EQ(window->SeriesCount(), 5);
    EXPECT_EQ(S(1)->ExposureCount(), 2);
    EXPECT_EQ(S(4)->ExposureCount(), 1);
    // Deleting the last image of a series hides it.
    emit S(4)->removeExposure(S(4)->Thumbnail(0));
    EXPECT_TRUE(S(4)->isHidden());
    ASSERT_TRUE(WaitReady());
}

// Resting on a preview shows it enlarged, in a window that never lies over
// the preview (wherever the window stands on the screen) and lets input
// through, so a double-click on the preview always reaches it: it opens the
// series and closes the window.
TEST_F(ListTest, TheEnlargedPreviewNeverCoversItsLabelAndADoubleClickOpensTheSeries) {
    window->SetBrowserMode(1);
    ASSERT_TRUE(WaitReady());
    ASSERT_NE(g_pBatchHoverLabel, nullptr);
    EXPECT_TRUE(g_pBatchHoverLabel->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(g_pBatchHoverLabel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    const QRect screen = window->screen()->availableGeometry();
    // The window at the top of the screen, in its middle and at its bottom.
    for (const int top : {screen.top(), screen.center().y() - 100, screen.bottom() - 150}) {
        window->move(screen.left() + 20, top);
        QCoreApplication::processEvents();
        for (int i = 0; i < window->SeriesCount(); ++i) {
            HDRPreviewLabel* preview = S(i)->PreviewLabel();
            ASSERT_NE(preview, nullptr);
            if (preview->pixmap().isNull()) continue;
            SCOPED_TRACE(QStringLiteral("window at %1, series %2").arg(top).arg(i).toStdString());
            emit preview->entered();
            // Made from the photo, decoded for the hover.
            ASSERT_TRUE(QTest::qWaitFor([] { return g_pBatchHoverLabel->isVisible(); }, 20000));
            const QRect at(preview->mapToGlobal(QPoint(0, 0)), preview->size());
            // Its own rectangle (the offscreen platform adds a frame of a
            // few pixels to every window; the real one has none).
            const QRect shown = g_pBatchHoverLabel->geometry();
            EXPECT_FALSE(shown.intersects(at));
            EXPECT_TRUE(screen.contains(shown));
            emit preview->left();
            EXPECT_FALSE(g_pBatchHoverLabel->isVisible());
        }
    }
    HDRPreviewLabel* preview = S(2)->PreviewLabel();
    emit preview->entered();
    QTest::mouseDClick(preview, Qt::LeftButton, Qt::NoModifier, preview->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
    ASSERT_EQ(window->m_SelectedSeries.size(), 1u);
    EXPECT_EQ(QFileInfo(window->m_SelectedSeries[0].path).fileName(), QStringLiteral("img1.jpg"));
    EXPECT_FALSE(g_pBatchHoverLabel->isVisible());
}

// The enlarged previews are made while a hover shows them, as they were made
// when the photos were listed: a thumbnail's from its photo's preview, the
// result's with the preset its small preview was made with. The pictures
// decoded for them are given back, and the enlarged picture goes when the
// pointer leaves.
TEST_F(ListTest, AnEnlargedPreviewIsMadeForItsHoverAndGivenBackAfter) {
    // A stack that brightens a lot: a result made without it would show.
    SharpenWithReExposure(0.9f, 0.9f);
    ASSERT_TRUE(WaitReady());
    const auto hovered = [](HDRExposureLabel* label) {
        emit label->entered();
        const bool shown = QTest::qWaitFor([] { return g_pBatchHoverLabel->isVisible(); }, 20000);
        const QImage picture = g_pBatchHoverLabel->pixmap().toImage();
        emit label->left();
        return shown ? picture : QImage();
    };
    // The mean difference of two pictures of one size, per channel.
    const auto meanDifference = [](const QImage& a, const QImage& b) {
        const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
        double sum = 0.0;
        for (int r = 0; r < x.height(); ++r)
            for (int c = 0; c < x.width(); ++c) {
                const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        return sum / (3.0 * x.width() * x.height());
    };
    for (int i = 0; i < window->SeriesCount(); ++i) {
        HDRBatchExposureWidget* w = S(i);
        SCOPED_TRACE(w->Title().toStdString());
        const qint64 held = w->HeldBytes();
        // The thumbnail's: the photo's preview as the listing decoded it.
        const QImage thumbnail = hovered(w->Thumbnail(0));
        SListDecode d = DecodeForList(w->Series()->GetExposure(0)->GetFilePath());
        ASSERT_NE(d.bitmap, nullptr);
        CListedExposure fresh;
        ASSERT_TRUE(fresh.SetImage(d.bitmap));
        EXPECT_EQ(thumbnail, _HDRExposureLabel::HoverOf(fresh.GetPixmap(fresh.m_iPreviewWidth, fresh.m_iPreviewHeight, 0))
                                 .toImage());
        // The result's: what the small preview shows, enlarged.
        const QImage result = hovered(w->PreviewLabel());
        ASSERT_FALSE(result.isNull());
        EXPECT_EQ(std::max(result.width(), result.height()), kfbatch::kHoverSide);
        const QImage drawn = w->PreviewLabel()->pixmap().toImage();
        EXPECT_LT(meanDifference(QPixmap::fromImage(result).scaled(drawn.size(), Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation).toImage(), drawn),
                  6.0);
        // Again, the same picture; nothing of it stays.
        EXPECT_EQ(hovered(w->PreviewLabel()), result);
        EXPECT_TRUE(g_pBatchHoverLabel->pixmap().isNull());
        EXPECT_FALSE(w->Series()->HoldsPictures());
        EXPECT_EQ(w->HeldBytes(), held);
    }
    window->m_pPresetOverride = nullptr;
}

// The list keeps no photo's pictures: a changed setting makes every preview
// again from the files, just as the listing made it, and a file that broke
// since is listed greyed with its reason while the others show their new
// previews.
TEST_F(ListTest, ASettingChangeMakesThePreviewsAgainFromTheFiles) {
    const auto previews = [&] {
        QMap<QString, QImage> byTitle;
        for (int i = 0; i < window->SeriesCount(); ++i)
            byTitle[S(i)->Title()] = S(i)->PreviewLabel()->pixmap().toImage();
        return byTitle;
    };
    const QMap<QString, QImage> listed = previews();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(S(i)->Series()->HoldsPictures());
    // A stack that brightens: every preview changes.
    SharpenWithReExposure(0.5f, 0.8f);
    ASSERT_TRUE(WaitReady());
    const QMap<QString, QImage> sharpened = previews();
    for (const QString& title : listed.keys()) EXPECT_NE(sharpened[title], listed[title]) << title.toStdString();
    {
        QFile broken(Src(QStringLiteral("img2.jpg")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a picture");
    }
    window->m_pPresetOverride = nullptr;
    window->sharpenSelected(0);
    ASSERT_TRUE(WaitReady());
    for (int i = 0; i < 4; ++i) {
        HDRBatchExposureWidget* w = S(i);
        SCOPED_TRACE(w->Title().toStdString());
        EXPECT_FALSE(w->Series()->HoldsPictures());
        if (i == 1) {
            EXPECT_TRUE(w->IsRefused());
            EXPECT_EQ(w->Title(), QStringLiteral("img2.jpg: Datei ist kein Bild"));
            continue;
        }
        EXPECT_FALSE(w->IsRefused());
        EXPECT_EQ(w->PreviewLabel()->pixmap().toImage(), listed[w->Title()]);
    }
}

TEST_F(ListTest, OpeningASeriesHandsItsFilesBackAndCloses) {
    emit S(3)->openSeriesAsProject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
    ASSERT_EQ(window->m_SelectedSeries.size(), 1u);
    EXPECT_EQ(QFileInfo(window->m_SelectedSeries[0].path).fileName(), QStringLiteral("img0.jpg"));
    EXPECT_TRUE(window->m_SelectedFiles.isEmpty());
    EXPECT_EQ(window->SeriesCount(), 0);
}

TEST_F(BatchWindowTest, ScreenshotsOfTheBatchAndBrowserModes) {
    // The program's own language, as a user sees it.
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("translations/halvane_de_DE.qm")));
    QCoreApplication::installTranslator(&german);
    window = std::make_unique<HDRBatchWindow>(nullptr, nullptr, nullptr);
    const char* files[] = {"astronaut.png", "coffee.png", "chelsea.png", "rocket.jpg", "astronaut.png"};
    for (int i = 0; i < 5; ++i) {
        kftest::Rgb16Image img = kftest::skimagePhoto(files[i]);
        if (img.px.empty()) img = kfbatchtest::Picture(600, 400, i + 1);
        ASSERT_TRUE(kfbatchtest::WriteImage(Src(QStringLiteral("photo_%1.jpg").arg(i + 1)), img));
    }
    ShowAndScan(source.path());
    ASSERT_EQ(window->SeriesCount(), 5);
    window->m_pTargetEdit->setText(target.path());
    kftest::Screenshot(window.get(), QStringLiteral("batch_window_batch_mode"));
    window->close();
    window->SetBrowserMode(1);
    ShowAndScan(source.path());
    kftest::Screenshot(window.get(), QStringLiteral("batch_window_browser_mode"));
    window->close();
    window.reset();
    QCoreApplication::removeTranslator(&german);
}

}  // namespace
