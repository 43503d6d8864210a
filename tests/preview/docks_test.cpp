// The information, histogram and EXIF docks, docked and floating.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <memory>

#include "gui/collapsible.h"
#include "gui/gui_support.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "preview/info_docks.h"
#include "preview_fixtures.h"

namespace {

// Puts the real information, histogram and EXIF docks into a main window and checks their size
// limits, signals and contents, docked and floating. The tests share one window helper and mostly
// follow one path: fill the dock, add it to an area or float it, show it, let events run, then
// measure and take a screenshot. Sizes that depend on the layout are read only after the events
// have run. The EXIF tests first write a JPEG and read its metadata into a series, which then
// feeds the dock.
struct DockWindow {
    DockWindow() {
        window.resize(1100, 760);
        auto* centre = new QWidget(&window);
        centre->setStyleSheet(QStringLiteral("background: #1e1e1e;"));
        window.setCentralWidget(centre);
    }
    void process() {
        // Several passes give layout work posted by earlier events the chance to run before a test
        // reads sizes.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    // Members are destroyed in reverse order, so the window and the docks parented to it go first,
    // while the texts and the frame host still exist.
    kfpreviewtest::EnglishTexts english;
    kftest::FakeFrameHost frame;
    QMainWindow window;
};

// Has no doctype of its own, so the doctype check in the size test can only pass on the document
// the browser builds around this text.
const char* const kInfo =
    "<h3>Sharpening</h3><p>Drag the <b>strength</b> slider to make edges crisper. Small radii bring out fine "
    "texture, large radii give the whole picture more presence.</p><ul><li>Preview with the right mouse button</li>"
    "<li>Zoom with the mouse wheel</li></ul>";

}  // namespace

TEST(InfoDock, SizeRulesFollowTheDockArea) {
    DockWindow w;
    auto* dock = new HDRInfoDockWidget(QStringLiteral("Informationen"), &w.window);
    w.window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->SetInfoText(QString::fromLatin1(kInfo));
    dock->SetFixedDockSize(true);
    kftest::ShowAndWait(&w.window);
    w.process();
    // Equal minimum and maximum pin the height at 188, while the width stays free: its minimum is
    // 1, and the dock grows past the 282 pixels it is held to at the side.
    EXPECT_EQ(dock->minimumHeight(), 188);
    EXPECT_EQ(dock->maximumHeight(), 188);
    EXPECT_EQ(dock->height(), 188);
    EXPECT_EQ(dock->minimumWidth(), 1);
    EXPECT_GT(dock->width(), 282);
    kftest::Screenshot(&w.window, QStringLiteral("info_dock_bottom"));

    // Hiding and showing around the move gives the dock a fresh show event in its new area before
    // the limits are checked. The floating case below does the same.
    dock->hide();
    w.window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->show();
    w.process();
    EXPECT_EQ(dock->minimumWidth(), 282);
    EXPECT_EQ(dock->maximumWidth(), 282);
    EXPECT_EQ(dock->minimumHeight(), 200);
    kftest::Screenshot(&w.window, QStringLiteral("info_dock_left"));

    dock->setFloating(true);
    dock->hide();
    dock->show();
    w.process();
    EXPECT_EQ(dock->minimumWidth(), 282);
    // 16777215 is Qt's largest widget size and means no limit, so a floating dock keeps the lower
    // bound of 282 but may grow wider.
    EXPECT_EQ(dock->maximumWidth(), 16777215);
    EXPECT_EQ(dock->minimumHeight(), 200);
    dock->resize(420, 300);
    w.process();
    kftest::Screenshot(dock, QStringLiteral("info_dock_floating"));

    // Lifts the limits whatever the dock's place: it is still floating here, yet the minimum width
    // drops from 282 to 1.
    dock->SetFixedDockSize(false);
    EXPECT_EQ(dock->minimumSize(), QSize(1, 1));
    EXPECT_EQ(dock->maximumSize(), QSize(16777215, 16777215));
    EXPECT_EQ(dock->sizeHint(), QSize(1, 1));

    // The browser's whole document, not the text given.
    const QString html = dock->getInfoHtml();
    EXPECT_NE(html, QString::fromLatin1(kInfo));
    EXPECT_TRUE(html.contains(QStringLiteral("<!DOCTYPE HTML")));
    EXPECT_TRUE(html.contains(QStringLiteral("strength")));
    EXPECT_EQ(dock->InfoText(), QString::fromLatin1(kInfo));

    int closed = 0;
    QObject::connect(dock, &HDRInfoDockWidget::closeClicked, [&] { ++closed; });
    dock->close();
    EXPECT_EQ(closed, 1);
}

TEST(InfoDock, StartScreenInstanceFillsItsDock) {
    DockWindow w;
    // With the central widget hidden, the dock can take up the whole window.
    w.window.centralWidget()->hide();
    auto* dock = new HDRInfoDockWidget(QString(), &w.window);
    // An empty widget replaces the normal title bar, so neither title nor buttons appear above the
    // welcome text.
    dock->setTitleBarWidget(new QWidget(dock));
    dock->SetFixedDockSize(false);
    dock->SetStartMode(true);
    dock->SetInfoText(QStringLiteral(
        "<html><body style=\"text-align:center\"><h2>Welcome to Keenframe</h2><p>Open a photograph with "
        "<b>File &gt; Load single image</b> or drop it onto this window.</p><p>Sharpen, denoise and finish it in "
        "the expert mode, then save the result or send it to another program.</p></body></html>"));
    w.window.addDockWidget(Qt::TopDockWidgetArea, dock);
    kftest::ShowAndWait(&w.window);
    w.process();
    EXPECT_TRUE(dock->StartMode());
    EXPECT_FALSE(dock->Browser()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(dock->Browser()->horizontalScrollBar()->isVisible());
    // Equal widths, together with the two hidden scroll bars, show that the page uses the full
    // content area.
    EXPECT_EQ(dock->Browser()->width(), dock->m_pContentWidget->width());
    kftest::Screenshot(&w.window, QStringLiteral("info_dock_start_screen"));
}

TEST(HistogramDock, ChecksLabelAndFixedHeight) {
    DockWindow w;
    auto* dock = new HDRHistogramDockWidget(QStringLiteral("HDR-Histogramm"), &w.window);
    int updates = 0, shows = 0;
    QObject::connect(dock, &HDRHistogramDockWidget::updateHistogram, [&] { ++updates; });
    QObject::connect(dock, &HDRHistogramDockWidget::showHistogram, [&] { ++shows; });
    EXPECT_TRUE(dock->m_pLuminanceCheckBox->isChecked());
    EXPECT_TRUE(dock->m_pRedCheckBox->isChecked());
    EXPECT_TRUE(dock->m_pGreenCheckBox->isChecked());
    EXPECT_TRUE(dock->m_pBlueCheckBox->isChecked());
    EXPECT_FALSE(dock->m_pCumulativeCheckBox->isChecked());
    EXPECT_EQ(dock->minimumHeight(), dock->maximumHeight());
    EXPECT_EQ(dock->width(), 282);
    EXPECT_EQ(dock->m_pHistogramLabel->size(), QSize(270, 160));

    // A histogram-like picture.
    QPixmap pm(270, 160);
    pm.fill(QColor(30, 30, 30));
    {
        // The inner block ends the painter before the pixmap is handed to the dock.
        QPainter p(&pm);
        for (int x = 0; x < 270; ++x) {
            // A bell curve on a floor of 10: x = 120 gives 120 + 10 = 130, and x = 170 gives 120 *
            // 0.368 + 10, cut to 54. The tallest bar ends at y = 29, inside the 160 pixels.
            const int h = int(120.0 * std::exp(-std::pow((x - 120) / 50.0, 2)) + 10);
            p.setPen(QColor(200, 200, 200));
            p.drawLine(x, 159, x, 159 - h);
        }
    }
    dock->SetHistogramPixmap(pm);
    w.window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    kftest::ShowAndWait(&w.window);
    w.process();
    kftest::Screenshot(&w.window, QStringLiteral("histogram_dock_docked"));
    {
        // The channel boxes read on the dock's ground: a contrast of at least
        // 3 : 1 between the text colour and the ground behind it.
        const auto luminance = [](QColor c) {
            // Turns an sRGB channel value into linear light, since the weights below hold only for
            // that. They add up to 1, so black gives 0 and white 1.
            const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        for (QCheckBox* box : {dock->m_pRedCheckBox, dock->m_pGreenCheckBox, dock->m_pBlueCheckBox}) {
            SCOPED_TRACE(box->text().toStdString());
            const QImage shot = box->grab().toImage();
            // The bottom right corner stands for the ground, on the premise that the box's text
            // does not reach it.
            const double ground = luminance(shot.pixelColor(shot.width() - 1, shot.height() - 1));
            // Taken from the palette and not from the picture, where smoothed glyph edges mix text
            // and ground colours.
            const double text = luminance(box->palette().color(QPalette::WindowText));
            // Taking the larger value first makes the ratio independent of which side is lighter;
            // white on black would give 1.05 / 0.05 = 21.
            EXPECT_GE((std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05), 3.0);
        }
    }

    // Setting the pixmap, docking and showing must not ask for a new histogram; only the click on
    // a box does.
    EXPECT_EQ(updates, 0);
    dock->m_pCumulativeCheckBox->click();
    EXPECT_EQ(updates, 1);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        kftest::Press(dock->m_pHistogramLabel, QPoint(50, 50), b);
    EXPECT_EQ(shows, 3);

    dock->setFloating(true);
    dock->show();
    w.process();
    EXPECT_EQ(dock->minimumHeight(), dock->maximumHeight());
    kftest::Screenshot(dock, QStringLiteral("histogram_dock_floating"));
}

class ExifDockTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works without its
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // A series whose master is the file, with the metadata the loader reads.
    std::unique_ptr<CExposureSeries> seriesFor(const QString& file) {
        auto s = std::make_unique<CExposureSeries>();
        auto* e = new CExposure();
        e->SetFile(file);
        // Needs the file set just before, as the metadata is read from it.
        e->ReadMetadata();
        s->m_vExposures.push_back(e);
        // The master is the same object as the list entry, not a second exposure.
        s->m_pMaster = e;
        s->m_iWidth = 64;
        s->m_iHeight = 48;
        return s;
    }
    QTemporaryDir folder;
    DockWindow w;
};

TEST_F(ExifDockTest, GroupsSizesAndTheMapButton) {
    const QString file = kfpreviewtest::WriteExifJpeg(folder.filePath(QStringLiteral("gps.jpg")), 20,
                                                       QStringLiteral("<b>not bold</b> & more"), true);
    ASSERT_FALSE(file.isEmpty());
    auto series = seriesFor(file);
    auto* dock = new HDRExifDockwidget(QStringLiteral("Exif-Informationen"), &w.window);
    dock->resizeContent();  // before the first update: nothing
    dock->UpdateFromSeries(series->m_pMaster);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Exif-Informationen: gps.jpg"));

    const SExifRecord& rec = series->m_pMaster->GetExif();
    ASSERT_TRUE(rec.titles.contains(1));
    ASSERT_EQ(rec.tables.value(1).count(QStringLiteral("<tr>")), 20) << rec.tables.value(1).toStdString();
    // Asks isHidden, since isVisible would be false for every group while the dock itself has not
    // been shown.
    EXPECT_FALSE(dock->Group(1)->isHidden());
    EXPECT_FALSE(dock->Group(3)->isHidden());
    EXPECT_TRUE(dock->Group(7)->isHidden());
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(dock->Group(i)->isHidden(), !rec.titles.contains(i)) << i;
    EXPECT_EQ(dock->Group(1)->title(), QStringLiteral("Exif - main info"));
    // 17 pixels per row plus 67.
    EXPECT_EQ(dock->Group(1)->height(), 407);
    EXPECT_EQ(dock->Group(3)->height(), 50);  // collapsed at start
    dock->Group(1)->collapseClicked();
    EXPECT_EQ(dock->Group(1)->height(), 50);
    dock->Group(1)->collapseClicked();
    EXPECT_EQ(dock->Group(1)->height(), 407);
    // Counted from the table, so the height checks hold however many GPS rows the file yields. Six
    // rows would give 17 * 6 + 67 = 169.
    const int gpsRows = rec.tables.value(3).count(QStringLiteral("<tr>"));
    dock->Group(3)->collapseClicked();
    EXPECT_EQ(dock->Group(3)->height(), 17 * gpsRows + 67);
    // The last 50 is the content height that remains with all groups hidden, as the test without
    // metadata checks.
    EXPECT_EQ(dock->m_pContentWidget->height(), 407 + 17 * gpsRows + 67 + 50);
    EXPECT_EQ(dock->m_pContentWidget->width(), 601);

    // Tag values from the file show as text, never as markup.
    const QString text = dock->GroupBrowser(1)->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("<b>not bold</b> & more"))) << text.toStdString();

    // The map button shows on the next show when both coordinates exist.
    w.window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    kftest::ShowAndWait(&w.window);
    w.process();
    EXPECT_TRUE(dock->GpsButton()->isVisible());
    EXPECT_EQ(dock->width(), 282);
    // Docked, the 601-pixel tables scroll sideways rather than being cut off.
    EXPECT_TRUE(dock->m_pScrollArea->horizontalScrollBar()->isVisible());
    kftest::Screenshot(&w.window, QStringLiteral("exif_dock_docked"));
    // Must exist before the click, so that the address the button opens lands in its list.
    kftest::UrlRecorder urls;
    dock->GpsButton()->click();
    ASSERT_EQ(urls.urls.size(), 1);
    EXPECT_EQ(urls.urls[0].toString(),
              QStringLiteral("https://www.openstreetmap.org/#map=17/") + series->m_pMaster->GetGPSLatitude() +
                  QLatin1Char('/') + series->m_pMaster->GetGPSLongitude());
    // 48 degrees, 8 minutes and 15.5 seconds become 48.13763889, with eight decimals.
    EXPECT_EQ(series->m_pMaster->GetGPSLatitude(), QString::asprintf("%.8f", 48 + 8 / 60.0 + 15.5 / 3600.0));

    dock->setFloating(true);
    dock->hide();
    dock->show();
    // 620 stays just below the limit checked next, 601 + 21 = 622.
    dock->resize(620, 560);
    w.process();
    EXPECT_EQ(dock->maximumWidth(), dock->m_pContentWidget->width() + 21);
    kftest::Screenshot(dock, QStringLiteral("exif_dock_floating"));

    // Reset: groups 1 and 2 expanded, the others collapsed.
    dock->ResetGroups();
    EXPECT_TRUE(dock->Group(1)->isExpanded());
    EXPECT_TRUE(dock->Group(2)->isExpanded());
    // Group 3 was expanded by a click above, so the loop sees a real collapse and not just the
    // start state.
    for (int i = 3; i <= 8; ++i) EXPECT_FALSE(dock->Group(i)->isExpanded());

    // Without a series the button does nothing.
    series.reset();
    dock->gpsButtonClicked();
    // The one address is from the earlier click; a second entry would mean the button had opened
    // something without a series.
    EXPECT_EQ(urls.urls.size(), 1);
}

TEST(ExifDockTitles, GroupTitlesFromTheFileAreNeverMarkup) {
    // The maker-note group is titled with the camera make from the file.
    HDRCollapsible group;
    group.setTitle(QStringLiteral("<b>Cam</b> Makernote"));
    int titles = 0;
    for (QLabel* l : group.findChildren<QLabel*>())
        if (l->text() == group.title()) {
            ++titles;
            // Qt's default format guesses from the text and would render these tags as bold.
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
        }
    // Guards the loop: had no label carried the title, the format check would never have run.
    EXPECT_EQ(titles, 1);
}

TEST_F(ExifDockTest, ImageWithoutMetadataShowsNoGroup) {
    const QString file = kfpreviewtest::WritePlainJpeg(folder.filePath(QStringLiteral("plain.jpg")));
    ASSERT_FALSE(file.isEmpty());
    auto series = seriesFor(file);
    auto* dock = new HDRExifDockwidget(QStringLiteral("Exif-Informationen"), &w.window);
    dock->UpdateFromSeries(series->m_pMaster);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(dock->Group(i)->isHidden()) << i;
    EXPECT_EQ(dock->m_pContentWidget->height(), 50);
    w.window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    kftest::ShowAndWait(&w.window);
    w.process();
    // Checked only after the window is shown, because a button in a hidden dock counts as not
    // visible in either case.
    EXPECT_FALSE(dock->GpsButton()->isVisible());
}
