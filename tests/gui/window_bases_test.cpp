/*
 * Covers the shared window classes: message box, input dialog, information dialog, dock base,
 * cursors, theme icons and the dialog service. Modal dialogs block in exec(), so whenModal queues
 * the user's action first and the dialog's own event loop carries it out. FakeFrameHost stands in
 * for the main window and records calls, which lets the information panel tests compare dialog,
 * action and dock. The dialog service is shared state: a test that installs its own answers has to
 * uninstall them before it ends, since the production test relies on nothing being installed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "gui/collapsible.h"
#include "gui/cursors.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "gui/window_bases.h"
#include "gui_support.h"

using kftest::FakeFrameHost;

namespace {

// Runs f as soon as the next modal dialog's event loop is running.
void whenModal(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

const QString kQuestion = QStringLiteral("Wollen Sie die Änderungen an der Vorgabe speichern?");

// A dialog with an information panel, as the options and batch windows build it.
class PanelDialog : public HDRInfoDialog {
public:
    // The column of controls goes into the m_pMainLayout of the base class, and createInfoPanel()
    // follows once it is in place.
    explicit PanelDialog(const QString& help) : m_help(help) {
        setWindowTitle(QStringLiteral("Optionen"));
        auto* column = new QVBoxLayout();
        auto* group = new QGroupBox(QStringLiteral("Allgemein"), this);
        auto* g = new QVBoxLayout(group);
        for (const char* t : {"Sicherheitsabfragen immer anzeigen", "Fortschrittsmeldungen anzeigen",
                              "Vorschau beim Start berechnen"}) {
            auto* box = new QCheckBox(QString::fromUtf8(t), group);
            box->setChecked(true);
            g->addWidget(box);
        }
        auto* size = new HDRSlider(group, QStringLiteral("Vorschaugröße"), QStringLiteral("klein"),
                                   QStringLiteral("groß"), false);
        size->setValueFSilent(0.6f);
        g->addWidget(size);
        group->setFixedWidth(360);
        column->addWidget(group);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setFixedSize(76, 34);
        column->addWidget(ok, 0, Qt::AlignRight);
        m_pMainLayout->addLayout(column);
        createInfoPanel();
    }

protected:
    // The help text goes to the frame host before the base class handles the event; the tests then
    // find it in the dialog's own browser.
    void showEvent(QShowEvent* e) override {
        GUI::FrameHost().SetInfoText(m_help);
        HDRInfoDialog::showEvent(e);
    }

private:
    QString m_help;
};

class ContentDock : public HDRDockWidget {
public:
    using HDRDockWidget::HDRDockWidget;
    // Hands the text back through the reference; the dock test expects showInfo(true) to pass it
    // on to the frame host.
    void getInfoText(QString& text) override { text = QStringLiteral("<b>Belichtungen</b>: wählen Sie die Bilder der Serie."); }
};

}  // namespace

// An empty text for the yes button means that no such button is created, so yesButton() is null
// here and must not be used. A click, Escape and Return each close the notice, and isYesClicked()
// stays false for all three.
TEST(MessageBox, NoticeHasOneButtonAndNeverAnswersYes) {
    for (int way = 0; way < 3; ++way) {
        HDRMessageBox box(nullptr, QMessageBox::Information, QStringLiteral("Hinweis"),
                          QStringLiteral("Die Datei wurde gespeichert."), QString(), QStringLiteral("Ok"));
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.yesButton(), nullptr);
        // way is captured by value and box by reference; exec() keeps box alive until the action
        // has run.
        whenModal([&box, way] {
            if (way == 0) box.noButton()->click();
            else if (way == 1) QTest::keyClick(&box, Qt::Key_Escape);
            else QTest::keyClick(&box, Qt::Key_Return);
        });
        box.exec();
        EXPECT_FALSE(box.isYesClicked()) << way;
    }
}

TEST(MessageBox, EscapeAndCloseBoxAnswerNoAndYesCanBeDefault) {
    // Each row pairs one way of leaving the box with the expected answer. Return answers yes once
    // setYesDefault() was called and no without it, while Escape stays a no in both cases.
    struct {
        const char* name;
        bool yesDefault;
        std::function<void(HDRMessageBox&)> act;
        bool yes;
    } cases[] = {
        {"escape", false, [](HDRMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, false},
        {"close box", false, [](HDRMessageBox& b) { b.close(); }, false},
        {"enter, no default", false, [](HDRMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, false},
        {"enter, yes default", true, [](HDRMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, true},
        {"escape, yes default", true, [](HDRMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, false},
        {"yes clicked", false, [](HDRMessageBox& b) { b.yesButton()->click(); }, true},
    };
    for (auto& c : cases) {
        HDRMessageBox box(nullptr, QMessageBox::Question, QStringLiteral("Vorgabe"), kQuestion, QStringLiteral("Ja"),
                          QStringLiteral("Nein"));
        EXPECT_EQ(box.styleSheet(), QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        // Must come before exec(), which returns only after the box has been answered.
        if (c.yesDefault) box.setYesDefault();
        whenModal([&] { c.act(box); });
        box.exec();
        EXPECT_EQ(box.isYesClicked(), c.yes) << c.name;
    }
}

TEST(MessageBox, Screenshots) {
    FakeFrameHost host;
    HDRMessageBox question(nullptr, QMessageBox::Question, QStringLiteral("Vorgabe speichern"), kQuestion,
                           QStringLiteral("Ja"), QStringLiteral("Nein"));
    kftest::ShowAndWait(&question);
    kftest::Screenshot(&question, QStringLiteral("messagebox_question"));
    // The question with both answers; the notice with its one button.
    kftest::ExpectShows(&question, {QStringLiteral("Vorgabe speichern"), kQuestion, QStringLiteral("Ja"),
                                    QStringLiteral("Nein")});
    EXPECT_TRUE(question.yesButton()->isVisible());
    HDRMessageBox notice(nullptr, QMessageBox::Information, QStringLiteral("Hinweis"),
                         QStringLiteral("Die Vorgabe wurde in die Galerie exportiert."), QString(), QStringLiteral("Ok"));
    kftest::ShowAndWait(&notice);
    kftest::Screenshot(&notice, QStringLiteral("messagebox_notice"));
    kftest::ExpectShows(&notice, {QStringLiteral("Hinweis"), QStringLiteral("Die Vorgabe wurde in die Galerie exportiert."),
                                  QStringLiteral("Ok")});
    // Accepts either no yes button at all or a hidden one; the null check has to come first.
    EXPECT_FALSE(notice.yesButton() && notice.yesButton()->isVisible());
}

TEST(InputDialog, LabelIsWidenedAndTextComesBack) {
    HDRInputDialog dialog(nullptr, QStringLiteral("Vorgabe benennen"), QStringLiteral("Name der Vorgabe:"),
                          QStringLiteral("Meine Vorgabe"), QStringLiteral("OK"), QStringLiteral("Abbrechen"));
    // The dialog appends 50 spaces to the label, which makes it wider: 17 characters go in and 67
    // come back. Code that reads labelText() has to expect the padding.
    EXPECT_EQ(dialog.labelText(), QStringLiteral("Name der Vorgabe:") + QString(50, QLatin1Char(' ')));
    EXPECT_EQ(dialog.textValue(), QStringLiteral("Meine Vorgabe"));
    EXPECT_EQ(dialog.okButtonText(), QStringLiteral("OK"));
    kftest::ShowAndWait(&dialog);
    kftest::Screenshot(&dialog, QStringLiteral("input_dialog"));
}

// Runs the same dialog with the main window's action off and on. The panel takes its first state
// from the action, and closing the dialog hands that state back to the main window.
TEST(InfoDialog, PanelFollowsTheShowInfoAction) {
    for (const bool actionOn : {false, true}) {
        FakeFrameHost host;
        // Set before the dialog is built and shown, because the panel and the help button take
        // their state from it.
        host.showInfoChecked = actionOn;
        PanelDialog dialog(QStringLiteral("<p>Die <b>Optionen</b> gelten für alle Projekte.</p>"));
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        kftest::ShowAndWait(&dialog);
        // The button is not visible in the shown dialog, but its checked state still mirrors the
        // action.
        EXPECT_FALSE(dialog.helpButton()->isVisible());
        EXPECT_EQ(dialog.helpButton()->isChecked(), actionOn);
        EXPECT_EQ(dialog.infoBrowser()->isVisible(), actionOn);
        EXPECT_TRUE(dialog.infoBrowser()->toPlainText().contains(QStringLiteral("gelten für alle Projekte")));
        // The dock stays hidden while the dialog is open, even with the action on; the dialog's
        // own panel shows the text instead.
        EXPECT_FALSE(host.infoDockVisible);
        // Centred on the main window.
        EXPECT_LE((dialog.frameGeometry().center() - host.mainGeometry.center()).manhattanLength(), 2);
        kftest::Screenshot(&dialog, actionOn ? QStringLiteral("info_dialog_panel_open")
                                             : QStringLiteral("info_dialog_panel_closed"));
        dialog.done(QDialog::Accepted);
        // The bool becomes 0 or 1 in the text. This has to be the last recorded call, so done()
        // may not send the host another one after it.
        EXPECT_EQ(host.calls.last(), QStringLiteral("SetShowInfo(%1)").arg(actionOn));
        EXPECT_EQ(host.infoDockVisible, actionOn);
    }
}

TEST(InfoDialog, HelpButtonTogglesThePanelAndTellsTheMainWindow) {
    FakeFrameHost host;
    PanelDialog dialog(QStringLiteral("Hilfe"));
    kftest::ShowAndWait(&dialog);
    ASSERT_FALSE(dialog.infoBrowser()->isVisible());
    // click() works on a button that is not visible, so the toggle can be tested without showing
    // it.
    dialog.helpButton()->click();
    EXPECT_TRUE(dialog.infoBrowser()->isVisible());
    EXPECT_TRUE(host.calls.contains(QStringLiteral("showInfoClickedExternal(1)")));
    EXPECT_FALSE(host.infoDockVisible);  // the action's state only, not the dock
    // reject() ends in done(), so cancelling also reports the panel state, and the dock appears
    // only now.
    dialog.reject();
    EXPECT_TRUE(host.infoDockVisible);
}

// Fills a dock with two sections and checks that its width holds both docked and floating. The ten
// sliders give the content some height, so scrolling is meant to happen vertically only.
TEST(DockBase, FixedWidthVerticalScrollingAndInfoText) {
    FakeFrameHost host;
    QMainWindow window;
    window.resize(900, 600);
    auto* central = new QLabel(QStringLiteral("Keine Serie geladen"), &window);
    central->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(central);
    auto* dock = new ContentDock(QStringLiteral("Belichtungen"), &window);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    auto* section = new HDRCollapsible(dock->m_pContentWidget);
    section->setTitle(QStringLiteral("Schärfen"));
    for (const char* name : {"Intensität", "Radius", "Feinheit", "Entrauschen"}) {
        auto* s = new HDRSlider(section, QString::fromUtf8(name), QStringLiteral("0"), QStringLiteral("100"), false);
        // The new slider is already a child of section when it is counted, so the four values are
        // 0.4, 0.5, 0.6 and 0.7.
        s->setValueFSilent(0.3f + 0.1f * float(section->findChildren<HDRSlider*>().size()));
        section->addWidget(s);
    }
    dock->m_pContentLayout->addWidget(section);
    auto* second = new HDRCollapsible(dock->m_pContentWidget);
    second->setTitle(QStringLiteral("Farbe"));
    for (const char* name : {"Sättigung", "Wärme", "Helligkeit", "Kontrast", "Schwarzpunkt", "Weißpunkt"}) {
        auto* s = new HDRSlider(second, QString::fromUtf8(name), QStringLiteral("-"), QStringLiteral("+"), false);
        s->setValueFSilent(0.5f);
        second->addWidget(s);
    }
    dock->m_pContentLayout->addWidget(second);
    // The stretch takes up spare height below the sections, which keeps them together at the top.
    dock->m_pContentLayout->addStretch();
    kftest::ShowAndWait(&window);

    EXPECT_EQ(dock->width(), 282);
    EXPECT_EQ(dock->m_pContentWidget->width(), 272);
    EXPECT_EQ(dock->m_pScrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The close feature is not among the flags, so the user can move or float the dock but gets no
    // close button.
    EXPECT_EQ(dock->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Belichtungen"));
    kftest::Screenshot(&window, QStringLiteral("dock_base_docked"));

    dock->setFloating(true);
    // Lets the pending events of the change to a floating window run before the sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(dock->width(), 282);
    // A maximum of 0 means the content fits the width. The bar is switched off, so anything wider
    // would be out of reach.
    EXPECT_EQ(dock->m_pScrollArea->horizontalScrollBar()->maximum(), 0);

    dock->showInfo(true);
    EXPECT_EQ(host.infoText, QStringLiteral("<b>Belichtungen</b>: wählen Sie die Bilder der Serie."));
    // The title is emptied on purpose: showInfo(false) has to put it back.
    dock->setWindowTitle(QString());
    dock->showInfo(false);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Belichtungen"));
}

TEST(Cursors, PicturesAndHotSpots) {
    // Has to run first, since the rows below read the pictures and hot spots of the global
    // cursors.
    InitGlobalCursors();
    struct {
        const char* name;
        QCursor* cursor;
        QPoint hot;
    } rows[] = {{"Arrow", &g_CursorArrow, {0, 0}},          {"Pipette", &g_CursorPipette, {0, 31}},
                {"ClosedHand", &g_CursorClosedHand, {8, 8}}, {"OpenHand", &g_CursorOpenHand, {8, 8}},
                {"Cross", &g_CursorCross, {16, 16}},         {"Paint", &g_CursorPaint, {0, 0}},
                {"PaintStamp", &g_CursorPaintStamp, {0, 0}}, {"Smooth", &g_CursorSmooth, {0, 0}},
                {"SmoothStamp", &g_CursorSmoothStamp, {0, 0}}, {"DeGhost", &g_CursorDeGhost, {0, 0}},
                {"Clear", &g_CursorClear, {0, 0}},           {"ClearStamp", &g_CursorClearStamp, {0, 0}},
                {"DragDirection", &g_CursorDragDirection, {8, 8}}, {"Fill", &g_CursorFill, {10, 21}}};
    // Two rows of seven at twice the size, the hot spot marked in red.
    QImage sheet(7 * 72, 2 * 72, QImage::Format_ARGB32);
    sheet.fill(QColor(0x35, 0x36, 0x38));
    QPainter p(&sheet);
    int i = 0;
    for (const auto& r : rows) {
        const QPixmap pm = r.cursor->pixmap();
        ASSERT_FALSE(pm.isNull()) << r.name;
        EXPECT_EQ(pm.size(), QSize(32, 32)) << r.name;
        EXPECT_EQ(r.cursor->hotSpot(), r.hot) << r.name;
        // The picture is drawn where its hot spot is: the pixel there (or
        // next to it) is not transparent.
        const QImage img = pm.toImage();
        // Takes the highest alpha in the 3 by 3 block around the hot spot. The contains() check
        // matters at the edges: for a hot spot at 0, 0 only four of the nine pixels lie inside the
        // picture.
        int alpha = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = r.hot + QPoint(dx, dy);
                if (img.rect().contains(q)) alpha = std::max(alpha, qAlpha(img.pixel(q)));
            }
        EXPECT_GT(alpha, 0) << r.name;
        // Cells are 72 pixels wide with a margin of 4. The tenth cursor, i = 9, goes to column 2
        // of row 1, at 148, 76.
        const QPoint at(4 + 72 * (i % 7), 4 + 72 * (i / 7));
        p.drawPixmap(QRect(at, QSize(64, 64)), pm);
        // The hot spot is doubled like the picture. For the pipette, 0, 31 becomes 0, 62, and the
        // red square covers one pixel more on each side.
        p.fillRect(QRect(at + 2 * r.hot - QPoint(1, 1), QSize(3, 3)), Qt::red);
        ++i;
    }
    // Painting has to be finished before the image is turned into a pixmap.
    p.end();
    QLabel view;
    view.setPixmap(QPixmap::fromImage(sheet));
    view.adjustSize();
    kftest::Screenshot(&view, QStringLiteral("cursors"));
}

TEST(IconTheme, SilkIconsByProgramName) {
    for (const char* name : {"help", "CollapsableArrowUp", "CollapsableArrowDown", "CollapsableArrowUp_Changed",
                             "CollapsableArrowDown_Changed"}) {
        const QIcon icon = GUI::ThemeIcon(QString::fromLatin1(name));
        EXPECT_FALSE(icon.isNull()) << name;
        EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16)) << name;
    }
    // An unknown name gives a null icon and no substitute picture, so callers can test for it with
    // isNull().
    EXPECT_TRUE(GUI::ThemeIcon(QStringLiteral("NoSuchIconName")).isNull());
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("silk"));
}

// Queues answers of several kinds, asks for them in the same order and then reads the recorded
// requests. The order matters: an answer of another kind at the front counts as a mismatch and
// gives the negative result.
TEST(DialogService, AnswersFromTheQueueWithoutBlocking) {
    GUI::CAnsweringDialogService answers;
    GUI::SetDialogService(&answers);
    answers.AnswerYes();
    answers.AnswerNo();
    answers.AnswerText(QStringLiteral("Landschaft weich"));
    answers.AnswerCancelPrompt();
    answers.AnswerOpenFile(QStringLiteral("/tmp/a.jpg"));
    answers.AnswerSaveFile(QStringLiteral("/tmp/b.tif"));
    answers.AnswerFolder(QStringLiteral("/tmp/out"));
    answers.AnswerOpenFiles({QStringLiteral("/tmp/1.jpg"), QStringLiteral("/tmp/2.jpg")});
    answers.AnswerYes();  // for a notice: it can only be acknowledged

    GUI::IDialogService& d = GUI::Dialogs();
    EXPECT_TRUE(d.Question(nullptr, QStringLiteral("Löschen"), QStringLiteral("Vorgabe löschen?"), QStringLiteral("Ja"),
                           QStringLiteral("Nein")));
    EXPECT_FALSE(d.Question(nullptr, QStringLiteral("Löschen"), QStringLiteral("Noch eine?"), QStringLiteral("Ja"),
                            QStringLiteral("Nein")));
    EXPECT_EQ(d.TextPrompt(nullptr, QStringLiteral("Vorgabe"), QStringLiteral("Name:"), QString(), QStringLiteral("OK"),
                           QStringLiteral("Abbrechen")),
              std::optional<QString>(QStringLiteral("Landschaft weich")));
    // The queued cancel comes back as nullopt, which differs from an empty text that was
    // confirmed.
    EXPECT_EQ(d.TextPrompt(nullptr, QStringLiteral("Vorgabe"), QStringLiteral("Name:"), QString(), QStringLiteral("OK"),
                           QStringLiteral("Abbrechen")),
              std::nullopt);
    EXPECT_EQ(d.OpenFile(nullptr, QStringLiteral("Bild öffnen"), QStringLiteral("/home"), QStringLiteral("*.jpg")),
              QStringLiteral("/tmp/a.jpg"));
    EXPECT_EQ(d.SaveFile(nullptr, QStringLiteral("Speichern"), QString(), QStringLiteral("*.tif")),
              QStringLiteral("/tmp/b.tif"));
    EXPECT_EQ(d.ChooseFolder(nullptr, QStringLiteral("Ordner"), QString()), QStringLiteral("/tmp/out"));
    EXPECT_EQ(d.OpenFiles(nullptr, QStringLiteral("Serie"), QString(), QString()).size(), 2);
    d.Notice(nullptr, QStringLiteral("Hinweis"), QStringLiteral("Fertig."), QStringLiteral("Ok"));
    // Each request used up one answer, the notice included, so nothing is left over.
    EXPECT_EQ(answers.Pending(), 0);
    EXPECT_EQ(answers.Mismatches(), 0);

    const auto& asked = answers.Requests();
    // Two questions, two text prompts, four file or folder choices and one notice make nine.
    ASSERT_EQ(asked.size(), 9);
    EXPECT_EQ(asked[0].title, QStringLiteral("Löschen"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Vorgabe löschen?"));
    EXPECT_EQ(asked[0].yesText, QStringLiteral("Ja"));
    EXPECT_EQ(asked[2].kind, GUI::EDialogKind::eTextPrompt);
    // For a file dialog, value holds the start folder that was passed in, not the chosen file.
    EXPECT_EQ(asked[4].value, QStringLiteral("/home"));
    // The notice was called with Ok as its button text, but that is not recorded as yesText.
    EXPECT_EQ(asked[8].yesText, QString());

    // Nothing queued, or an answer of another kind: the negative answer.
    answers.AnswerText(QStringLiteral("falsch"));
    EXPECT_FALSE(d.Question(nullptr, QStringLiteral("Frage"), QString(), QStringLiteral("Ja"), QStringLiteral("Nein")));
    EXPECT_EQ(answers.Mismatches(), 1);
    // With the queue empty, OpenFile gives an empty path and the mismatch count still reads 1.
    answers.Clear();
    EXPECT_TRUE(d.OpenFile(nullptr, QStringLiteral("Bild"), QString(), QString()).isEmpty());
    EXPECT_EQ(answers.Mismatches(), 1);

    QTemporaryDir dir;
    QPrinter printer;
    // PDF output into a temporary folder keeps the test independent of an installed printer; the
    // folder is removed when dir goes out of scope.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    answers.AnswerPrint(true);
    EXPECT_TRUE(d.Print(&printer, nullptr, QStringLiteral("Drucken")));
    answers.AnswerPrint(false);
    EXPECT_FALSE(d.Print(&printer, nullptr, QStringLiteral("Drucken")));
    // answers is a local object, so it must be uninstalled before it is destroyed, or Dialogs()
    // would refer to a dead service.
    GUI::SetDialogService(nullptr);
}

TEST(DialogService, ProductionRunsTheRealDialogs) {
    GUI::IDialogService& d = GUI::Dialogs();  // nothing installed: the real dialogs
    whenModal([] {
        // The box is created inside Question() and no pointer to it comes back, so it is looked up
        // as the active modal widget. The cast also proves that the service uses an HDRMessageBox.
        auto* box = qobject_cast<HDRMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->yesButton()->click();
    });
    EXPECT_TRUE(d.Question(nullptr, QStringLiteral("Frage"), kQuestion, QStringLiteral("Ja"), QStringLiteral("Nein")));

    whenModal([] {
        auto* dialog = qobject_cast<HDRInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The text has to be set before accept(), which closes the dialog and lets TextPrompt
        // return it.
        dialog->setTextValue(QStringLiteral("Porträt"));
        dialog->accept();
    });
    EXPECT_EQ(d.TextPrompt(nullptr, QStringLiteral("Vorgabe"), QStringLiteral("Name:"), QString(), QStringLiteral("OK"),
                           QStringLiteral("Abbrechen")),
              std::optional<QString>(QStringLiteral("Porträt")));
    // Closing the window counts as cancelling, so the prompt returns nullopt as it does for a
    // queued cancel.
    whenModal([] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(d.TextPrompt(nullptr, QStringLiteral("Vorgabe"), QStringLiteral("Name:"), QString(), QStringLiteral("OK"),
                           QStringLiteral("Abbrechen")),
              std::nullopt);
}
