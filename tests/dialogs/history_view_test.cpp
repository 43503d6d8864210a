// The history browser: day filters, the positions and their moves, the
// drag, hover and double click, the slider, the keys, clearing with its
// question, the empty view, the cover-flow arithmetic and screenshots.
// Frames are drawn by calling calcView by hand; the refresh timer is stopped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>

#include "dialogs/historyview/history_view.h"
#include "dialogs/historyview/history_view_math.h"
#include "files/history/history_store.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/shortcut_manager.h"
#include "gui/gui_support.h"

using namespace kfhistoryview;

namespace {

const QDate kToday(2026, 12, 14);

// The browser's program side over a history folder of its own.
class FakeHost : public IHistoryViewHost {
public:
    explicit FakeHost(const QString& folder) : store(folder) {}
    void CreateHistoryLists(QStringList* projects, QStringList* images) override {
        ++listCalls;
        store.CreateLists(projects, images, true, true, false);
    }
    void ClearHistoryFolder() override { store.Clear(); }
    bool AskSafetyQuestions() const override { return ask; }
    QDate Today() const override { return kToday; }

    kf::files::CHistoryStore store;
    bool ask = true;
    int listCalls = 0;
};

// Pictures for the thumbnails: photographs where the system has them,
// coloured ramps otherwise.
QImage picture(int k) {
    static const char* const photos[] = {"astronaut.png", "coffee.png",          "chelsea.png",
                                         "rocket.jpg",    "motorcycle_left.png", "hubble_deep_field.jpg"};
    QImage img(QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/") + QLatin1String(photos[k % 6]));
    if (img.isNull()) {
        img = QImage(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) img.setPixel(x, y, qRgb((x + 40 * k) % 256, (y + 70 * k) % 256, 128));
    }
    int tw = 0, th = 0;
    kf::files::HistoryThumbnailSize(img.width(), img.height(), &tw, &th);
    return img.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
}

class HistoryViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        folder = m_root.path() + "/History/";
        QDir().mkpath(folder);
        host = std::make_unique<FakeHost>(folder);
    }
    // Entry n of the kind, recorded `daysAgo` days before today (negative:
    // without a day), over `images` existing pictures.
    QString addEntry(bool project, int daysAgo, int images = 1, const QString& camera = "Nikon D750 - ISO 100",
                     bool thumbnail = true) {
        const quint64 n = host->store.GetIndex() + 1;
        host->store.SetIndex(n);
        const QString path = host->store.EntryPath(n);
        QSettings s(path, QSettings::IniFormat);
        s.setValue("IsProject", project);
        s.setValue("ProductFamily", 11);
        if (project) s.setValue("ProjectPath", touch(QStringLiteral("Projekt_%1.keenframeProject").arg(n)));
        if (daysAgo >= 0) s.setValue("NumberOfDay", kToday.toJulianDay() - daysAgo);
        s.setValue("Date", QLocale(QLocale::German).toString(kToday.addDays(-std::max(0, daysAgo)), QLocale::LongFormat));
        s.setValue("Time", "10:15:30");
        for (int k = 0; k < images; ++k)
            s.setValue(QString::asprintf("ImagePath_%05d", k), touch(QStringLiteral("Bild_%1_%2.jpg").arg(n).arg(k)));
        s.setValue("Images", images);
        s.setValue("CameraData", camera);
        s.setValue("Width", 6016);
        s.setValue("Height", 4016);
        s.sync();
        if (thumbnail) picture(int(n)).save(host->store.ThumbnailPath(n));
        return path;
    }
    QString touch(const QString& name) const {
        const QString path = m_root.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // A view shown as the main window shows it, its timer stopped so that
    // the test draws every frame.
    std::unique_ptr<HDRHistoryView> shownView() {
        auto view = std::make_unique<HDRHistoryView>(nullptr, host.get());
        view->show();
        QApplication::processEvents();
        if (view->refreshTimer()) view->refreshTimer()->stop();
        view->setFrameInterval(33.33f);
        return view;
    }
    static void settle(HDRHistoryView& view, int frames = 200) {
        for (int i = 0; i < frames; ++i) view.calcView();
    }
    // Mouse over the view at p (area coordinates), then a frame.
    static void hover(HDRHistoryView& view, QPoint p) {
        kftest::Move(view.label(), p, Qt::NoButton);
        view.calcView();
    }

    QTemporaryDir m_root;
    QString folder;
    std::unique_ptr<FakeHost> host;
};

TEST_F(HistoryViewTest, DayFiltersKeepTheEntriesOfTheirPeriod) {
    addEntry(false, 0);
    addEntry(false, 3);
    addEntry(false, 40);
    addEntry(false, -1);  // no day number: always shown
    addEntry(false, 400);
    addEntry(true, 0);
    addEntry(true, 100);
    HDRHistoryView view(nullptr, host.get());
    view.InitView();
    EXPECT_EQ(host->listCalls, 1);
    EXPECT_EQ(view.daysBackComboBox()->currentIndex(), 5);
    const struct {
        int index;
        int images;
        int projects;
    } cases[] = {{0, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 1}, {4, 4, 2}, {5, 5, 2}};
    for (const auto& c : cases) {
        view.daysBackComboBox()->setCurrentIndex(c.index);
        EXPECT_EQ(view.imageButton()->text(), QStringLiteral("Bilder (%1)").arg(c.images)) << c.index;
        EXPECT_EQ(view.projectButton()->text(), QStringLiteral("Projekte (%1)").arg(c.projects)) << c.index;
        view.projectButtonClicked();
        EXPECT_EQ(view.currentList().size(), c.projects);
        view.imageButtonClicked();
        EXPECT_EQ(view.currentList().size(), c.images);
    }
    EXPECT_EQ(DaysBackOfIndex(0), 0);
    EXPECT_EQ(DaysBackOfIndex(5), 134217727);
    EXPECT_EQ(DaysBackOfIndex(9), 134217727);
}

TEST_F(HistoryViewTest, PositionsStartBeforeTheNewestAndStayInTheList) {
    for (int k = 0; k < 6; ++k) addEntry(false, 0);
    auto view = shownView();
    EXPECT_TRUE(view->automaticButton()->isVisible());
    EXPECT_FALSE(view->automaticButton()->isChecked());
    // Opened at the newest: a quarter step before it, sliding onto it.
    view->ResetPosition(false);
    view->InitView();
    EXPECT_FLOAT_EQ(view->shownPosition(), 4.75f);
    EXPECT_FLOAT_EQ(view->targetPosition(), 5.0f);
    settle(*view);
    EXPECT_NEAR(view->shownPosition(), 5.0f, 0.01f);

    view->toEnd();
    view->nextPage();
    EXPECT_FLOAT_EQ(view->targetPosition(), 5.0f);
    view->toStart();
    view->toNext();
    EXPECT_FLOAT_EQ(view->targetPosition(), 1.0f);
    view->previousPage();
    EXPECT_FLOAT_EQ(view->targetPosition(), 0.0f);
    view->toPrev();
    EXPECT_FLOAT_EQ(view->targetPosition(), 0.0f);
    view->nextPage();
    EXPECT_FLOAT_EQ(view->targetPosition(), 3.0f);
    view->toPrev();
    EXPECT_FLOAT_EQ(view->targetPosition(), 2.0f);

    // A 280-pixel drag to the left moves one entry toward the newer end and
    // stops the automatic swing; the vertical part does nothing.
    view->automaticButton()->setChecked(true);
    const int y = view->viewHeight() / 3;
    kftest::Press(view->label(), QPoint(500, y));
    kftest::Move(view->label(), QPoint(220, y + 60));
    kftest::Release(view->label(), QPoint(220, y + 60));
    EXPECT_FLOAT_EQ(view->targetPosition(), 3.0f);
    EXPECT_FALSE(view->automaticButton()->isChecked());

    // A press on the slider line puts the target under the mouse.
    view->calcView();
    const int line = int(0.98f * float(view->viewHeight()));
    kftest::Press(view->label(), QPoint(view->viewWidth() / 5, line));
    kftest::Release(view->label(), QPoint(view->viewWidth() / 5, line));
    EXPECT_NEAR(view->targetPosition(), 1.0f, 0.01f);

    // The other kind keeps its own positions; closing and reopening keeps
    // the kind, the days back, and the swing is off again.
    view->projectButtonClicked();
    EXPECT_FLOAT_EQ(view->targetPosition(), -1.0f);  // an empty list
    view->daysBackComboBox()->setCurrentIndex(1);
    view->automaticButton()->setChecked(true);
    view->exitClicked();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->refreshTimer(), nullptr);
    view->show();
    QApplication::processEvents();
    EXPECT_TRUE(view->projectButton()->isChecked());
    EXPECT_EQ(view->daysBackComboBox()->currentIndex(), 1);
    EXPECT_FALSE(view->automaticButton()->isChecked());
    ASSERT_NE(view->refreshTimer(), nullptr);
    const int interval = view->refreshTimer()->interval();
    EXPECT_TRUE(interval == 16 || interval == 33 || interval == 50 || interval == 66 || interval == 100) << interval;
    view->exitClicked();
}

TEST_F(HistoryViewTest, HoverLightsTheEntryAndDoubleClickChoosesIt) {
    const QString first = addEntry(false, 0, 3);
    const QString second = addEntry(false, 1, 1);
    addEntry(false, 2, 1, "Unknown", false);  // no thumbnail: counted, never drawn
    auto view = shownView();
    EXPECT_EQ(view->imageButton()->text(), "Bilder (3)");
    view->toStart();
    view->toNext();
    settle(*view);
    ASSERT_NEAR(view->shownPosition(), 1.0f, 0.01f);

    // Empty space: nothing lit, a double click chooses nothing and the
    // dialog stays open.
    hover(*view, QPoint(3, 3));
    EXPECT_EQ(view->hoveredPath(), QString());
    kftest::DoubleClick(view->label(), QPoint(3, 3));
    EXPECT_EQ(view->getSelectedPath(), QString());
    EXPECT_TRUE(view->isVisible());

    // The centre thumbnail is entry 2.
    const QPoint centre(view->viewWidth() / 2, int(view->viewHeight() * 0.55));
    hover(*view, centre);
    EXPECT_EQ(view->hoveredPath(), second);
    // The mouse left the view: its last place still counts while the row slides.
    view->toStart();
    settle(*view);
    EXPECT_EQ(view->hoveredPath(), first);
    kftest::DoubleClick(view->label(), centre);
    EXPECT_EQ(view->getSelectedPath(), first);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->result(), QDialog::Accepted);

    // The next show forgets the choice.
    view->show();
    QApplication::processEvents();
    EXPECT_EQ(view->getSelectedPath(), QString());
    view->exitClicked();

    // The title: the first image and the number of the others.
    EXPECT_EQ(HDRHistoryView::EntryTitle(first), kf::files::CHistoryStore::ImagePathsOf(first).first() + " (+2)");
    EXPECT_EQ(HDRHistoryView::EntryTitle(second), kf::files::CHistoryStore::ImagePathsOf(second).first());
}

TEST_F(HistoryViewTest, EmptyListDrawsItsNotice) {
    addEntry(true, 0);
    auto view = shownView();
    ASSERT_FALSE(view->showsProjects());
    EXPECT_EQ(view->imageButton()->text(), "Bilder (0)");
    EXPECT_FLOAT_EQ(view->shownPosition(), -1.0f);
    view->calcView();
    const QImage& f = view->frame();
    ASSERT_EQ(f.size(), QSize(view->viewWidth(), view->viewHeight()));
    // Background above, text in the middle band, the slider line below.
    const int v = view->viewHeight(), w = view->viewWidth();
    auto brightIn = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) n += qGray(f.pixel(x, y)) > 200;
        return n;
    };
    EXPECT_EQ(qGray(f.pixel(5, 5)), 23);
    EXPECT_EQ(brightIn(0, int(0.45 * v)), 0);
    EXPECT_GT(brightIn(int(0.45 * v), int(0.55 * v)), 100);
    EXPECT_GT(qGray(f.pixel(w / 2, int(0.98f * float(v)))), 150);
    kftest::Screenshot(view.get(), "history_view_empty");

    // Nothing to choose, nothing to move.
    view->nextPage();
    view->cursorDrag(300, 0);
    EXPECT_FLOAT_EQ(view->targetPosition(), -1.0f);
    view->exitClicked();
}

TEST_F(HistoryViewTest, ClearingAsksFirstWhenTheOptionSaysSo) {
    addEntry(false, 0);
    GUI::CAnsweringDialogService dialogs;
    GUI::SetDialogService(&dialogs);
    auto view = shownView();
    dialogs.AnswerNo();
    view->clearClicked();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, "Verlauf löschen?");
    EXPECT_EQ(dialogs.Requests()[0].text, "Wollen Sie alle Einträge des Verlaufs endgültig löschen?");
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(QFile::exists(folder + "hist_000000001.ini"));

    dialogs.AnswerYes();
    view->clearClicked();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // Without the safety questions it clears at once.
    addEntry(false, 0);
    host->ask = false;
    view->show();
    view->clearClicked();
    EXPECT_EQ(dialogs.Requests().size(), 2);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(dialogs.Mismatches(), 0);
    GUI::SetDialogService(nullptr);
}

TEST_F(HistoryViewTest, ShortcutsComeFromTheirCategory) {
    for (int k = 0; k < 8; ++k) addEntry(false, 0);
    auto view = shownView();
    view->CreateShortcuts(nullptr);
    EXPECT_TRUE(view->findChildren<QShortcut*>().isEmpty());
    CShortcutManager manager(QStringLiteral(KF_SOURCE_DIR "/data/settings/shortcuts.ini"));
    view->CreateShortcuts(&manager);
    EXPECT_EQ(manager.Category(), "HistoryViewer");
    const QList<QShortcut*> shortcuts = view->findChildren<QShortcut*>();
    ASSERT_EQ(shortcuts.size(), 6);
    auto press = [&](const QKeySequence& key) {
        for (QShortcut* s : shortcuts)
            if (s->key() == key) emit s->activated();
    };
    press(QKeySequence(Qt::Key_Home));
    EXPECT_FLOAT_EQ(view->targetPosition(), 0.0f);
    press(QKeySequence(Qt::Key_PageDown));
    EXPECT_FLOAT_EQ(view->targetPosition(), 3.0f);
    press(QKeySequence(Qt::Key_Right));
    EXPECT_FLOAT_EQ(view->targetPosition(), 4.0f);
    press(QKeySequence(Qt::Key_End));
    EXPECT_FLOAT_EQ(view->targetPosition(), 7.0f);
    press(QKeySequence(Qt::Key_Left));
    EXPECT_FLOAT_EQ(view->targetPosition(), 6.0f);
    press(QKeySequence(Qt::Key_PageUp));
    EXPECT_FLOAT_EQ(view->targetPosition(), 3.0f);
    view->exitClicked();
}

TEST(HistoryViewMath, CoverFlowArithmetic) {
    int w = 0, v = 0;
    ViewSize(1920, 1080, &w, &v);
    EXPECT_EQ(w, 1728);
    EXPECT_EQ(v, 864);
    ViewSize(2560, 800, &w, &v);  // a wide, low screen: narrowed until it fits
    EXPECT_LT(v, 800);
    EXPECT_EQ(v, w / 2);

    const struct {
        float measured;
        float step;
    } steps[] = {{1.0f, 16.66f}, {15.9f, 16.66f}, {16.0f, 33.33f}, {31.9f, 33.33f}, {32.0f, 50.0f},
                 {48.9f, 50.0f}, {49.0f, 66.66f}, {64.9f, 66.66f}, {65.0f, 100.0f}, {900.0f, 100.0f}};
    for (const auto& s : steps) EXPECT_FLOAT_EQ(FrameIntervalStep(s.measured), s.step) << s.measured;

    EXPECT_FLOAT_EQ(ClampPosition(-0.25f, -1.0f), -1.0f);  // an empty list stays at -1
    EXPECT_FLOAT_EQ(ClampPosition(7.0f, 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(ClampPosition(-2.0f, 4.0f), 0.0f);

    EXPECT_FLOAT_EQ(SwingTarget(0.0f, 10.0f), 10.0f);
    EXPECT_NEAR(SwingTarget(0.5f, 10.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(NextSwingPhase(0.999f, 33.33f, 0.0f), 0.999f + 33.33f / 30.0f * 0.007f - 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(SmoothPosition(4.0f, 0.0f, 30.0f, 9.0f), 3.6f);

    // The centre thumbnail stands lowest, biggest and fully near; one step
    // aside it is smaller and raised.
    const SThumbPlace centre = PlaceThumbnail(0, 3.0f, 1728, 864, 258, 193);
    EXPECT_FLOAT_EQ(centre.x, 864.0f);
    EXPECT_FLOAT_EQ(centre.nearness, 1.0f);
    EXPECT_FLOAT_EQ(centre.y, 864.0f * 0.65f);
    EXPECT_FLOAT_EQ(centre.opacity, 0.75f);
    const SThumbPlace side = PlaceThumbnail(1, 3.0f, 1728, 864, 258, 193);
    EXPECT_LT(side.width, centre.width);
    EXPECT_LT(side.y, centre.y);
    EXPECT_GT(side.x, centre.x);

    const QString longTitle = "/home/user/Bilder/Urlaub/2026/Hafen/IMG_0001.CR2 (+2)";
    const QString cut = ShortenTitle(longTitle, 560);  // 40 characters allowed
    EXPECT_EQ(cut, longTitle.left(18) + " ... " + longTitle.right(18));
    EXPECT_EQ(ShortenTitle(longTitle, 98), longTitle.left(3) + " ... " + longTitle.right(3));
    EXPECT_EQ(ShortenTitle("kurz", 560), "kurz");

    EXPECT_EQ(BackgroundGrey(0, 864), 23);
    EXPECT_EQ(BackgroundGrey(431, 864), 23);
    EXPECT_EQ(BackgroundGrey(863, 864), 23 + 104 * 431 / 432);
    EXPECT_EQ(SliderKnobX(1728, 0.0f, 5), 1);
    EXPECT_EQ(SliderKnobX(1728, 4.0f, 5), 1718);
}

TEST_F(HistoryViewTest, Screenshots) {
    for (int k = 0; k < 7; ++k) addEntry(false, k * 20, 1 + k % 3, k % 2 ? "Canon EOS R5 - ISO 200" : "Unknown");
    for (int k = 0; k < 4; ++k) addEntry(true, k * 2);
    auto view = shownView();
    settle(*view);
    // Image entries with the details of the centre one.
    const QPoint centre(view->viewWidth() / 2, int(view->viewHeight() * 0.55));
    hover(*view, centre);
    for (int i = 0; i < 100; ++i) view->calcView();  // the details fade in
    ASSERT_FALSE(view->hoveredPath().isEmpty());
    kftest::Screenshot(view.get(), "history_view_images");

    view->projectButtonClicked();
    settle(*view);
    for (int i = 0; i < 100; ++i) view->calcView();
    EXPECT_FALSE(view->hoveredPath().isEmpty());
    kftest::Screenshot(view.get(), "history_view_projects");

    view->imageButtonClicked();
    hover(*view, QPoint(3, 3));
    const char* const names[] = {"today", "week", "month", "3months", "year", "all"};
    for (int index = 0; index < 6; ++index) {
        view->daysBackComboBox()->setCurrentIndex(index);
        settle(*view);
        kftest::Screenshot(view.get(), QStringLiteral("history_view_days_%1").arg(QLatin1String(names[index])));
    }
    view->exitClicked();
}

}  // namespace
