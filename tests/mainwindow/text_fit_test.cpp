// Every text a user reads in the main window and its first windows fits its
// widget at the default size, in English and in German: no label, button,
// check box or combo-box entry is cut off, and no text shows a raw
// translation key.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <memory>

#include "app/options_window.h"
#include "dialogs/crop/crop_window.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/info_windows.h"
#include "gui/raw/raw_development_window.h"
#include "gui/window_bases.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "preview/image_preview.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace text_fit_test {

namespace {

// SetUp and TearDown delete this folder with all it holds, so run the tests under a home folder
// where nothing in it is needed.
QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// Paints a picture with a wide spread of tones: red grows to the right, green with the row and
// blue along the diagonal. The factors keep each sample within a byte; at 900 wide, the last
// column's red is 40 + 899 * 180 / 900 = 219. The FI_RGBA constants place the channels in the
// library's own byte order. A failed save returns an empty string, which SetUp asserts against.
QString writeJpeg(const QString& path, int w, int h) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + FI_RGBA_RED] = BYTE(40 + (x * 180) / w);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(30 + (y * 200) / h);
            row[x * 3 + FI_RGBA_BLUE] = BYTE((x + y) % 200);
        }
    }
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

// The four strings go in through one arg call, so a percent sign in a name is not taken for the
// place of the next string. A widget without a parent gets empty brackets.
QString describe(const QWidget* w, const QString& text, int needed, int room) {
    return QStringLiteral("%1 \"%2\" (%3): \"%4\" needs %5 px, has %6")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
             w->parentWidget() ? QLatin1String(w->parentWidget()->metaObject()->className()) : QLatin1String(""),
             text)
        .arg(needed)
        .arg(room);
}

// The widest line of a plain text.
int textWidth(const QFontMetrics& fm, const QString& text) {
    // Lines are measured one by one because horizontalAdvance does not break at a newline and
    // would add their widths together.
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// How much of the widget's width its parents cut off (a row wider than its
// dock, say); nothing inside a scroll area that can scroll sideways.
int widthCutOff(QWidget* w, QWidget* root) {
    // Starts with the widget's rectangle in root's coordinates and narrows it by each parent in
    // turn. A label 200 wide at x = 250 in a dock 300 wide keeps 50 px, so 150 are reported. Root
    // must be an ancestor of w, or mapTo has no valid answer.
    QRect seen(w->mapTo(root, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // An area whose horizontal bar is not switched off lets the user scroll to the rest, so
        // the walk ends there. With the bar always off the area clips like any other parent.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p);
            area && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return 0;
        seen &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
        // Root's own rectangle has been applied by now; what lies outside root does not count.
        if (p == root) break;
    }
    // Scrolled out of sight altogether is not cut off.
    if (seen.isEmpty()) return 0;
    return w->width() - seen.width();
}

// Texts cut off inside the shown widgets below root.
QStringList clippedTexts(QWidget* root) {
    // Gathers one line for each text that needs more room than its widget gives. Labels, buttons
    // and combo boxes each have their own way to find the room, but share the tolerance of one
    // pixel and the deduction for what the parents cut off.
    QStringList found;
    // Asks for visibility relative to root, so widgets on a tab page that is not current are
    // skipped. A caller must bring up each page in turn to have it measured.
    const auto shown = [root](QWidget* w) { return w->isVisibleTo(root) && w->width() > 0 && w->height() > 0; };
    for (QLabel* l : root->findChildren<QLabel*>()) {
        // A wrapped label moves its text to the next line, so its full width says nothing about
        // clipping. Labels with a picture are measured separately in the test of all windows.
        if (!shown(l) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
        // The tags of rich text would be measured as if they were letters, and the width would
        // come out too large.
        if (Qt::mightBeRichText(l->text()) || l->textFormat() == Qt::RichText) continue;
        // QLabel uses a negative indent for "work it out yourself"; the lower bound of 0 keeps
        // that from adding room.
        const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent()) - widthCutOff(l, root);
        const int needed = textWidth(l->fontMetrics(), l->text());
        // Rounding may cost a pixel: with 100 px of room a text of 101 passes and one of 102 is
        // reported.
        if (needed > room + 1) found << describe(l, l->text(), needed, room);
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!shown(b) || b->text().isEmpty()) continue;
        QString text = b->text();
        // The ampersand marks the shortcut letter and takes no width on the button, so it must not
        // be measured.
        text.remove(QLatin1Char('&'));
        int room = 0;
        if (auto* box = qobject_cast<QCheckBox*>(b)) {
            QStyleOptionButton opt;
            opt.initFrom(box);
            opt.text = box->text();
            // The style is asked for the part beside the tick box, because the box itself takes
            // some of the widget's width.
            room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).width();
        } else if (auto* radio = qobject_cast<QRadioButton*>(b)) {
            QStyleOptionButton opt;
            opt.initFrom(radio);
            opt.text = radio->text();
            room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio).width();
        } else if (auto* push = qobject_cast<QPushButton*>(b)) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            opt.icon = push->icon();
            opt.iconSize = push->iconSize();
            // The contents rectangle holds icon and text together, so the icon and a gap of 4 px
            // come off next: a 16 px icon leaves 20 px less for the text.
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push).width();
            if (!push->icon().isNull()) room -= push->iconSize().width() + 4;
        } else {
            // Other buttons, tool buttons for instance, are passed over, since no rule for their
            // text area is given here.
            continue;
        }
        room -= widthCutOff(b, root);
        const int needed = textWidth(b->fontMetrics(), text);
        if (needed > room + 1) found << describe(b, text, needed, room);
    }
    for (QComboBox* c : root->findChildren<QComboBox*>()) {
        if (!shown(c) || c->isEditable()) continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        // The edit field is the part left beside the arrow, where the chosen entry is drawn.
        int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        // The first entry stands for the whole list: if it has an icon, room for one is taken off
        // for every entry.
        if (!c->itemIcon(0).isNull()) room -= c->iconSize().width() + 4;
        room -= widthCutOff(c, root);
        // Each entry is held against the closed box, not just the current one, as the user may
        // choose any of them.
        for (int i = 0; i < c->count(); ++i) {
            const int needed = textWidth(c->fontMetrics(), c->itemText(i));
            if (needed > room + 1) found << describe(c, c->itemText(i), needed, room);
        }
    }
    return found;
}

// Texts that are keys nobody translated.
QStringList rawKeys(QWidget* root) {
    // Unlike clippedTexts this does not ask whether a widget is visible, so closed menus and
    // hidden pages are searched too. findChildren leaves out root itself.
    QStringList texts;
    for (QLabel* l : root->findChildren<QLabel*>()) texts << l->text();
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) texts << b->text();
    for (QComboBox* c : root->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    for (QAction* a : root->findChildren<QAction*>()) texts << a->text();
    for (QMenu* m : root->findChildren<QMenu*>()) texts << m->title();
    // Pages such as the list of shortcuts, line by line.
    for (QTextEdit* t : root->findChildren<QTextEdit*>()) texts << t->toPlainText().split(QLatin1Char('\n'));
    QStringList found;
    // The patterns are deliberately plain and case-sensitive. " Window" needs its leading space:
    // "Crop Window" is reported, while "Window" alone and "Crop window" pass. A bracket counts
    // only at the very start of a text that also has a closing one.
    for (const QString& t : texts)
        if (t.contains(QLatin1String("KEY_")) || t.startsWith(QLatin1String("tooltip ")) ||
            t.contains(QLatin1String("StyleSheet")) || t.contains(QLatin1String("Fontsize")) ||
            t.contains(QLatin1String(" Window")) || (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))))
            found << t;
    return found;
}

// The parameter is a locale name. It chooses the translation file and is part of each screenshot's
// name.
class TextFitTest : public ::testing::TestWithParam<const char*> {
protected:
    // The order matters: the dialog service, the screen sizes, an empty user folder and the
    // translator all have to be in place before the main window is built, because its constructor
    // may already ask for them.
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        GUI::SetScreenSizeForTests(QSize(1920, 1080));
        // The crop window takes its size from the screen: the smallest
        // common desktop screen.
        CCropWindow::SetScreenSize(QSize(1024, 768));
        QDir(userFolder()).removeRecursively();
        // The path is relative, so the tests must run from the folder that holds "translations".
        ASSERT_TRUE(translator.load(QStringLiteral("translations/halvane_%1.qm").arg(QLatin1String(GetParam()))));
        QCoreApplication::installTranslator(&translator);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        photo = writeJpeg(dir.filePath(QStringLiteral("hafen.jpg")), 900, 600);
        ASSERT_FALSE(photo.isEmpty());
    }
    void TearDown() override {
        // The window goes first, while the translator and the dialog service it may still use are
        // in place. The settings reset afterwards are global and would otherwise reach the next
        // test.
        w.reset();
        QCoreApplication::removeTranslator(&translator);
        QDir(userFolder()).removeRecursively();
        GUI::SetDialogService(nullptr);
        GUI::SetScreenSizeForTests(QSize());
        CCropWindow::SetScreenSize(QSize());
    }
    // The locale is part of the name, so the pictures of one language do not overwrite those of
    // the other.
    QString shotName(const char* what) const {
        return QStringLiteral("text_fit_%1_%2").arg(QLatin1String(what), QLatin1String(GetParam()));
    }

    GUI::CAnsweringDialogService dialogs;
    QTranslator translator;
    QTemporaryDir dir;
    QString photo;
    std::unique_ptr<HDRMainWindow> w;
};

TEST_P(TextFitTest, TheMainWindowWithAPhoto) {
    ASSERT_TRUE(w->loadImage(photo, true));
    kftest::ShowAndWait(w.get());
    // Handles layout and paint events still waiting, so that the widths measured next are final.
    QApplication::processEvents();
    kftest::Screenshot(w.get(), shotName("main_window"));
    const QStringList clipped = clippedTexts(w.get());
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
    const QStringList keys = rawKeys(w.get());
    EXPECT_TRUE(keys.isEmpty()) << keys.join(QLatin1Char('\n')).toStdString();
}

TEST_P(TextFitTest, TheStartPageAndTheOptionsAndRawDevelopmentWindows) {
    kftest::ShowAndWait(w.get());
    // No photo has been loaded in this test, so the window is measured as it stands after
    // starting.
    QStringList clipped = clippedTexts(w.get());
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();

    QWidget* options = w->m_pOptionsWindow;
    ASSERT_NE(options, nullptr);
    kftest::ShowAndWait(options);
    // Every page of the window's tabs.
    for (QTabWidget* tabs : options->findChildren<QTabWidget*>()) {
        // Each page is made current and laid out before it is measured, because clippedTexts skips
        // hidden pages. The expectation does not stop the loop, so one run reports on all pages.
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            kftest::Screenshot(options, shotName("options_window") + QStringLiteral("_%1").arg(page));
            clipped = clippedTexts(options);
            EXPECT_TRUE(clipped.isEmpty()) << tabs->tabText(page).toStdString() << "\n"
                                           << clipped.join(QLatin1Char('\n')).toStdString();
        }
        tabs->setCurrentIndex(0);
    }
    options->hide();

    QWidget* raw = w->m_pRAWDevelopmentWindow;
    ASSERT_NE(raw, nullptr);
    kftest::ShowAndWait(raw);
    kftest::Screenshot(raw, shotName("raw_development_window"));
    clipped = clippedTexts(raw);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
    const QStringList keys = rawKeys(raw);
    EXPECT_TRUE(keys.isEmpty()) << keys.join(QLatin1Char('\n')).toStdString();
    raw->hide();
}

// Every window a user opens from the menus, without and with a photo: the
// modal ones as their command opens them, the docks switched on.
TEST_P(TextFitTest, EveryWindowOpenedFromTheMenus) {
    // A maximised window would not keep to the size given by resize, so its state is cleared
    // first.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1600, 1000);
    kftest::ShowAndWait(w.get());
    // Findings are collected and reported once at the end, each with its window's name, so one run
    // lists them all.
    QStringList problems;
    auto check = [&](QWidget* window, const QString& what) {
        QApplication::processEvents();
        kftest::Screenshot(window, shotName(what.toLatin1().constData()));
        for (const QString& c : clippedTexts(window)) problems << what + QStringLiteral(": clipped ") + c;
        for (const QString& k : rawKeys(window)) problems << what + QStringLiteral(": raw key ") + k;
        // Pictures such as the histogram are not cut off either (a frame's
        // pixel on either side aside).
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->isVisibleTo(window) && !l->pixmap().isNull() && widthCutOff(l, window) > 2)
                problems << what + QStringLiteral(": picture cut off by %1 px: ").arg(widthCutOff(l, window)) +
                                l->objectName();
    };
    // The answer is queued before the command is triggered, since a modal dialog returns only when
    // it is closed; the handler measures it and then rejects it. The assertion leaves just this
    // lambda, so the windows after it are still tried.
    auto openModal = [&](QAction* action, const QString& what) {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(action && action->isEnabled());
        bool opened = false;
        dialogs.AnswerDialog([&](QDialog& d) {
            opened = true;
            d.show();
            check(&d, what);
            d.reject();
        });
        action->trigger();
        QApplication::processEvents();
        // Without this a command that opens no dialog would pass unnoticed, as nothing would have
        // been measured.
        EXPECT_TRUE(opened);
        // Drops an answer that was not used. It refers to local variables of this call and must
        // not be run for a later window.
        dialogs.Clear();
    };
    auto openDock = [&](QAction* action, QDockWidget* dock, const QString& what) {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(action && dock && action->isEnabled());
        // A dock that is already showing is left alone, because triggering its checked action
        // would switch it off.
        if (!action->isChecked()) action->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(dock->isVisible());
        check(dock, what);
    };

    openModal(w->exposureSeriesBrowseAct, QStringLiteral("image_browser"));
    openModal(w->batchProcessingAct, QStringLiteral("batch_window"));
    openModal(w->batchProcessingHDR32Act, QStringLiteral("batch_window_32bit"));
    openModal(w->historyShowAct, QStringLiteral("history_browser"));
    openModal(w->styleSheetFreeAct, QStringLiteral("style_window"));
    openModal(w->benchmarkAct, QStringLiteral("benchmark_window"));
    openModal(w->shortcutAct, QStringLiteral("shortcut_window"));
    openModal(w->rawformatAct, QStringLiteral("rawformat_window"));
    openModal(w->statisticAct, QStringLiteral("statistic_window"));
    openModal(w->aboutAct, QStringLiteral("about_window"));

    ASSERT_TRUE(w->loadImage(photo, true));
    QApplication::processEvents();
    openModal(w->rawModuleAct, QStringLiteral("raw_adjust_window"));
    {
        // The crop window: one of the preview's additional functions.
        QPushButton* crop = w->m_pImagePreview->CropButton();
        if (!crop->isVisible()) w->m_pImagePreview->AdditionalButton()->click();
        QApplication::processEvents();
        // Cropping starts from a button, while openModal expects an action, so an action is made
        // that clicks the button. The main window owns it and deletes it.
        auto* action = new QAction(w.get());
        QObject::connect(action, &QAction::triggered, crop, &QPushButton::click);
        openModal(action, QStringLiteral("crop_window"));
    }
    openDock(w->showExifAct, w->m_pExifDock, QStringLiteral("exif_dock"));
    openDock(w->showHistogramAct, w->m_pHistogramDock, QStringLiteral("histogram_dock"));
    openDock(w->compareWindowAct, w->m_pCompareDock, QStringLiteral("compare_dock"));
    // The main window is measured again now, as the docks opened above take room from its other
    // parts.
    check(w.get(), QStringLiteral("main_window_docks"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The locale becomes the end of the test's name, which may hold only letters, digits and
// underscores: "en_GB" works, "en-GB" would not.
INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("en_GB", "de_DE"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace text_fit_test
