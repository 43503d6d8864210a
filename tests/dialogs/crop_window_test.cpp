// The crop window offscreen on a 900 x 600 current image: the preset list,
// typed ratios, drags through the view, the aspect lock, keyboard moves and
// their shortcuts, the record Show returns in both modes, starting from the
// defaults on every showing, and screenshots of the main states.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>
#include <vector>

#include "dialogs/crop/crop_window.h"
#include "dialogs/dialog_photo.h"
#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "gui/shortcut_manager.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace crop_window_test {

namespace {

// Each test builds a CCropWindow on a generated 900 x 600 photo and hands run() a lambda that
// works the window from inside Show. The lambda drives widgets, signals or simulated mouse events
// and checks the view's selection and the live m_CropData; it closes the window through OnAccept,
// OnReject or the accept button. After that the test checks the SCropResult that Show returned.
// The screen size and the dialog service are global, so the fixture sets them before a window is
// built and clears them afterwards.
enum { kTL, kTR, kBR, kBL, kTop, kBottom, kLeft, kRight, kMove };

using CurrentImage = kftest::DialogPhoto;

// The English texts of the build.
struct English {
    // Needs a running QCoreApplication, because the .qm file is looked up in a translations folder
    // beside the test binary. A failed load installs nothing and leaves loaded false, which the
    // test asserts on.
    English() {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/translations/");
        loaded = translator.load(dir + QStringLiteral("halvane_en_GB.qm"));
        if (loaded) QCoreApplication::installTranslator(&translator);
    }
    // The destructor body runs before the members are destroyed, so Qt lets go of the translator
    // while it still exists. Removing one that was never installed does nothing.
    ~English() { QCoreApplication::removeTranslator(&translator); }
    QTranslator translator;
    bool loaded = false;
};

class CropWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed size makes the window and handle sizes independent of the machine. It has to be
        // set before a window is constructed, since both are already settled when the constructor
        // returns.
        CCropWindow::SetScreenSize(QSize(1920, 1080));
        GUI::SetDialogService(&dialogs);
    }
    void TearDown() override {
        // The service is a member of the fixture and dies with it right after TearDown, so the
        // global pointer must be cleared here or it would dangle into the next test.
        GUI::SetDialogService(nullptr);
        CCropWindow::SetScreenSize(QSize());
    }
    // Show runs the action on the shown window.
    SCropResult run(CCropWindow& w, std::function<void(CCropWindow&)> act) {
        // The answer is registered before Show, which then calls it with the dialog. The
        // static_cast relies on no dialog other than the crop window being opened during the run.
        dialogs.AnswerDialog([act](QDialog& d) {
            auto& win = static_cast<CCropWindow&>(d);
            win.show();
            // Delivers the pending show and layout events, so that the action finds the view and
            // its handles at their final positions.
            QApplication::processEvents();
            act(win);
        });
        return w.Show();
    }
    // Turns a preset id into a list row; the two drift apart because separators occupy rows too. A
    // separator has no data of its own and would convert to the enum's zero value, hence the check
    // for an empty text. The result is -1 when the id is not in the list, and setCurrentIndex(-1)
    // would then clear the selection.
    static int indexOfPreset(CCropWindow& w, int id) {
        for (int i = 0; i < w.m_pAspectList->count(); ++i)
            if (w.m_pAspectList->itemData(i).value<CAspectRatio::ERatios>() == id &&
                !w.m_pAspectList->itemText(i).isEmpty())
                return i;
        return -1;
    }
    // Handles move with the frame, so the position is read afresh on each call and must not be
    // kept across a frame change. The point is in the view's coordinates, as the mouse helpers
    // need it.
    static QPoint handle(CCropWindow& w, int h) { return w.m_pView->Selection()->Handle(h).m_ptPos; }
    // Hover, press, move and release on the view, as a mouse would.
    static void drag(CCropWindow& w, int h, QPoint to) {
        // Taken once before the press: the handle moves during the drag, but the press has to land
        // where it started.
        const QPoint from = handle(w, h);
        kftest::Move(w.m_pView, from, Qt::NoButton);
        kftest::Press(w.m_pView, from);
        kftest::Move(w.m_pView, to, Qt::LeftButton);
        kftest::Release(w.m_pView, to);
    }

    GUI::CAnsweringDialogService dialogs;
    // source() captures this photo by pointer, so it must outlive the windows reading from it.
    // Windows are locals of the test bodies and are gone before the fixture is.
    CurrentImage image{900, 600};
};

TEST_F(CropWindowTest, SizeHandlesAndControlsFollowTheScreenAndMode) {
    EXPECT_EQ(CCropWindow::HandleSizeFor(1000), 3);
    // 1679 and 1680 pin the exact width at which the handle size goes from 3 to 4.
    EXPECT_EQ(CCropWindow::HandleSizeFor(1679), 3);
    EXPECT_EQ(CCropWindow::HandleSizeFor(1680), 4);
    EXPECT_EQ(CCropWindow::HandleSizeFor(1920), 4);
    EXPECT_EQ(CCropWindow::HandleSizeFor(2160), 5);
    CCropWindow out(nullptr, 0, image.source());
    // Four fifths of the screen: 1920 x 0.8 = 1536 and 1080 x 0.8 = 864.
    EXPECT_EQ(out.size(), QSize(1536, 864));
    EXPECT_EQ(out.m_iHandleSize, 4);
    // No translator is installed in this test, so the German source texts appear.
    EXPECT_EQ(out.m_pAcceptButton->text(), QStringLiteral("Speichern"));
    EXPECT_EQ(out.m_pCancelButton->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(out.m_pResetButton->text(), QStringLiteral("Reset"));
    EXPECT_FALSE(out.m_pCaptionRow->isHidden());
    EXPECT_TRUE(out.m_pAcceptButton->toolTip().startsWith(QStringLiteral("<H4><p>")));
    CCropWindow series(nullptr, 1, image.source());
    EXPECT_EQ(series.m_pAcceptButton->text(), QStringLiteral("Übernehmen"));
    EXPECT_TRUE(series.m_pCaptionRow->isHidden());
    EXPECT_NE(series.windowTitle(), out.windowTitle());
}

TEST_F(CropWindowTest, PresetListTypedValuesAndTheFirstFrame) {
    CCropWindow w(nullptr, 0, image.source());
    run(w, [&](CCropWindow& win) {
        // 72 presets and 8 separators; the image's own ratio is chosen.
        EXPECT_EQ(win.m_pAspectList->count(), 80);
        // Row 1 holds the image's own ratio, 900 / 600 = 1.5, which is also the custom A value
        // checked below.
        EXPECT_EQ(win.m_pAspectList->currentIndex(), 1);
        EXPECT_TRUE(win.m_pAspectList->isEnabled());
        EXPECT_FALSE(win.m_pValueA->isEnabled());
        EXPECT_EQ(win.m_pValueA->text(), QStringLiteral("----"));
        EXPECT_FLOAT_EQ(win.m_AspectRatio.fCustomA, 1.5f);
        CCropSelection* sel = win.m_pView->Selection();
        // ASSERT leaves only this lambda, not the test, so the code after run() would still go on.
        ASSERT_TRUE(sel->IsImageValid());
        EXPECT_FALSE(win.m_pView->pixmap().isNull());
        // The editable preset, then 999 typed into A: B follows so that the
        // ratio stays within what the image allows.
        win.m_pAspectList->setCurrentIndex(indexOfPreset(win, 2));
        EXPECT_TRUE(win.m_pValueA->isEnabled());
        const float maxAspect = sel->m_fMaxAspect;
        win.m_pValueA->setValue(999.0);
        // B is A divided by the largest allowed ratio, rounded to the two decimals of the field.
        // If the limit were 15, 999 / 15 would give 66.60. That rounding is why the resulting
        // ratio is compared with a tolerance of 0.05.
        EXPECT_NEAR(win.m_pValueB->value(), std::round(999.0 / maxAspect * 100.0) / 100.0, 0.001);
        EXPECT_NEAR(win.m_CropData.fAspect, maxAspect, 0.05f);
        // Writing B from the program must not switch the list to another preset.
        EXPECT_EQ(win.m_pAspectList->currentIndex(), 2);
        win.OnReject();
    });
}

TEST_F(CropWindowTest, ShowReturnsTheFrameOnlyWhenUsedAndStartsFromDefaults) {
    // One window serves all three showings; a new one for each could not prove that Show resets
    // the state.
    CCropWindow w(nullptr, 0, image.source());
    // Accepted without a move: not used, the whole image, caption defaults.
    SCropResult r = run(w, [](CCropWindow& win) { win.OnAccept(); });
    EXPECT_EQ(r.bCancelled, 0);
    EXPECT_EQ(r.cropData.bUsed, 0);
    EXPECT_EQ(r.cropData.rcCrop.x1.value + r.cropData.rcCrop.y1.value, 0.0f);
    // With coordinates between 0 and 1, a sum of 0 means both are 0 and a product of 1 means both
    // are 1, so the two lines check all four edges.
    EXPECT_EQ(r.cropData.rcCrop.x2.value * r.cropData.rcCrop.y2.value, 1.0f);
    EXPECT_FLOAT_EQ(r.cropData.fAspect, 1.5f);

    // Preset 3 (10 x 7) differs from the image's 3 : 2: used at once. The
    // guides and a caption typed on the way never reach the placing aids.
    r = run(w, [](CCropWindow& win) {
        win.m_pAspectList->setCurrentIndex(indexOfPreset(win, 3));
        // click() also emits the pressed signal the group listens to, so the guide handler runs
        // just as for a user.
        win.m_pGuideGroup->button(3)->click();
        win.m_pCenterMark->setChecked(true);
        win.m_pFlipX->setChecked(true);
        win.m_pCaptionText->setText(QStringLiteral("Hafen"));
        win.m_pBackground->setChecked(true);
        // Emitting the signal runs the handler without checking the button. Position 1 clears
        // bSubTitleBottom.
        emit win.m_pPositionGroup->idPressed(1);
        win.OnAccept();
    });
    EXPECT_EQ(r.cropData.bUsed, 1);
    EXPECT_FLOAT_EQ(r.cropData.fAspect, 10.0f / 7.0f);
    const auto& rc = r.cropData.rcCrop;
    EXPECT_EQ(rc.y1.value, 0.0f);
    EXPECT_EQ(rc.y2.value, 1.0f);
    // 10 : 7 is narrower than 3 : 2, so the frame keeps the full height and loses width: 10 / 7 x
    // 600 is about 857 of 900 pixels, a share of about 0.952. The factor 900 / 600 turns shares of
    // the image back into a pixel ratio.
    EXPECT_NEAR((rc.x2.value - rc.x1.value) * 900.0f / 600.0f, 10.0f / 7.0f, 0.02f);
    EXPECT_EQ(r.cropData.strText, QStringLiteral("Hafen"));
    EXPECT_EQ(r.cropData.bSubTitleBackground, 1);
    EXPECT_EQ(r.cropData.bSubTitleBottom, 0);
    // While the window is open, guide button 3 sets iHelpType to 2 and the flip box sets bFlipX to
    // 1 in m_CropData. The returned record must carry the neutral values instead, as guides are
    // only an aid on screen.
    EXPECT_EQ(r.cropData.iHelpType, 0);
    EXPECT_EQ(r.cropData.fHelpRatio, -1.0f);
    EXPECT_EQ(r.cropData.bCenterMark + r.cropData.bFlipX, 0);

    // The next showing starts from the defaults again; cancelling returns
    // the default record.
    r = run(w, [](CCropWindow& win) {
        EXPECT_EQ(win.m_pAspectList->currentIndex(), 1);
        EXPECT_TRUE(win.m_pCaptionText->text().isEmpty());
        EXPECT_TRUE(win.m_pGuideGroup->button(0)->isChecked());
        EXPECT_FALSE(win.m_pCenterMark->isChecked());
        EXPECT_FALSE(win.m_pBackground->isChecked());
        EXPECT_TRUE(win.m_pPositionGroup->button(0)->isChecked());
        EXPECT_TRUE(win.m_pSizeGroup->button(1)->isChecked());
        EXPECT_EQ(win.m_CropData.iHelpType, 0);
        EXPECT_FALSE(win.m_pView->Selection()->IsUsed());
        // Typed and then rejected, so the text must be missing from the returned record.
        win.m_pCaptionText->setText(QStringLiteral("verworfen"));
        win.OnReject();
    });
    EXPECT_EQ(r.bCancelled, 1);
    EXPECT_TRUE(r.cropData.strText.isEmpty());
    // Hiding freed the view picture.
    EXPECT_TRUE(w.m_pView->pixmap().isNull());
}

TEST_F(CropWindowTest, DragsThroughTheViewAndTheAspectLock) {
    // A smaller screen: handle size 3, minimum frame side 40.
    CCropWindow::SetScreenSize(QSize(1200, 800));
    CCropWindow w(nullptr, 0, image.source());
    // The 40 pixel minimum below holds for this handle size, so the test stops here if it differs.
    ASSERT_EQ(w.m_iHandleSize, 3);
    run(w, [&](CCropWindow& win) {
        CCropSelection* sel = win.m_pView->Selection();
        // Free: the right edge pulled far left stops 40 pixels from the left.
        win.m_pAspectList->setCurrentIndex(0);
        ASSERT_TRUE(sel->IsImageValid());
        // Hides the fixture's photo inside the lambda: this is the image's rectangle in the view,
        // not the 900 x 600 source.
        const QRect image = sel->Image().GetRect();
        drag(win, kRight, QPoint(0, handle(win, kRight).y()));
        EXPECT_EQ(sel->Frame().Right() - sel->Frame().Left(), 40);
        EXPECT_TRUE(sel->IsUsed());
        EXPECT_TRUE(win.m_pAspectReset->isEnabled());
        // The frame reset puts it back.
        win.m_pAspectReset->click();
        EXPECT_EQ(sel->Frame().GetRect(), image);
        // Locked to 2 : 1: no corner handles, and a corner does not react.
        win.m_pAspectList->setCurrentIndex(indexOfPreset(win, 32));
        for (int h : {kTL, kTR, kBR, kBL}) EXPECT_FALSE(sel->Handle(h).m_bVisible) << h;
        for (int h : {kLeft, kRight, kTop, kBottom}) EXPECT_TRUE(sel->Handle(h).m_bVisible) << h;
        // A copy, so that later drags can be compared with the frame as the preset placed it.
        const QRect locked = sel->Frame().GetRect();
        // Just outside the corner, so that the move handle is not hit.
        const QPoint corner = locked.topLeft() - QPoint(2, 2);
        kftest::Move(win.m_pView, corner, Qt::NoButton);
        kftest::Press(win.m_pView, corner);
        kftest::Move(win.m_pView, locked.center(), Qt::LeftButton);
        kftest::Release(win.m_pView, locked.center());
        EXPECT_EQ(sel->Frame().GetRect(), locked);
        // An edge drag keeps 2 : 1.
        drag(win, kRight, handle(win, kRight) - QPoint(200, 0));
        const QRect r = sel->Frame().GetRect();
        EXPECT_NEAR(double(r.width()) / double(r.height()), 2.0, 0.05);
        // A double-click inside the used frame puts it back.
        kftest::DoubleClick(win.m_pView, r.center());
        // The reset goes back to the largest 2 : 1 frame, not to the whole image, because the lock
        // still applies.
        EXPECT_EQ(sel->Frame().GetRect(), locked);
        win.OnReject();
    });
}

TEST_F(CropWindowTest, KeyboardMovesAndTheirShortcuts) {
    QTemporaryDir dir;
    QFile ini(dir.path() + QStringLiteral("/shortcuts.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[CropWindow]\nmoveLeft=Qt::Key_Left\nmoveRight=Qt::Key_Right\nmoveUp=Qt::Key_Up\nmoveDown=Qt::Key_Down\n");
    // Closing flushes the text to disk before the manager opens the file by name.
    ini.close();
    CShortcutManager manager(ini.fileName());
    CCropWindow w(nullptr, 0, image.source());
    w.InitShortcuts(&manager);
    EXPECT_EQ(manager.Category(), QStringLiteral("CropWindow"));
    const QList<QShortcut*> shortcuts = w.m_pView->findChildren<QShortcut*>();
    // Four directions times three variants: the plain key, with Shift and with Ctrl.
    ASSERT_EQ(shortcuts.size(), 12);
    QStringList keys;
    for (QShortcut* s : shortcuts) {
        EXPECT_FALSE(s->autoRepeat());
        keys << s->key().toString();
    }
    for (const char* k : {"Left", "Shift+Left", "Ctrl+Left", "Down", "Shift+Down", "Ctrl+Down"})
        EXPECT_TRUE(keys.contains(QLatin1String(k))) << k;

    run(w, [&](CCropWindow& win) {
        CCropSelection* sel = win.m_pView->Selection();
        win.m_pAspectList->setCurrentIndex(0);
        const QRect img = sel->Image().GetRect();
        // Leaves 100 pixels to the left and above, so that no single step below reaches the left
        // or top border. The free preset chosen before lets the frame take any shape.
        sel->SetFrameRect(img.left() + 100, img.top() + 100, img.left() + 300, img.top() + 250);
        // Shortcut order: variants 0, 1, 2 of left, right, up, down.
        const QPoint steps[12] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-5, 0}, {5, 0},
                                  {0, -5}, {0, 5}, {-10, 0}, {10, 0}, {0, -10}, {0, 10}};
        for (int id = 0; id < 12; ++id) {
            const QPoint before = sel->Frame().GetRect().topLeft();
            // Emitted directly, so the test depends neither on keyboard focus nor on an active
            // window.
            emit shortcuts[id]->activated();
            EXPECT_EQ(sel->Frame().GetRect().topLeft() - before, steps[id]) << id;
        }
        // Held against the left border: it stops there with its size.
        for (int n = 0; n < 100; ++n) win.m_pView->OnMoveSelection(8);
        EXPECT_EQ(sel->Frame().Left(), sel->Image().Left());
        EXPECT_EQ(sel->Frame().Right() - sel->Frame().Left(), 200);
        win.OnReject();
    });
}

TEST_F(CropWindowTest, SeriesModeAcceptsOnlyAUsedCrop) {
    CCropWindow w(nullptr, 1, image.source());
    const SCropResult r = run(w, [](CCropWindow& win) {
        EXPECT_FALSE(win.m_pAcceptButton->isEnabled());
        EXPECT_FALSE(win.m_pCaptionRow->isVisible());
        win.m_pAspectList->setCurrentIndex(0);
        // The free preset alone leaves the frame on the whole image, which does not count as a
        // used crop.
        EXPECT_FALSE(win.m_pAcceptButton->isEnabled());
        drag(win, kBottom, handle(win, kBottom) - QPoint(0, 100));
        EXPECT_TRUE(win.m_pAcceptButton->isEnabled());
        // click() does nothing on a disabled button, so the accepted result also shows that the
        // drag enabled it.
        win.m_pAcceptButton->click();
    });
    EXPECT_EQ(r.bCancelled, 0);
    EXPECT_EQ(r.cropData.bUsed, 1);
    EXPECT_LT(r.cropData.rcCrop.y2.value, 1.0f);
    EXPECT_TRUE(r.cropData.strText.isEmpty());
    EXPECT_EQ(r.cropData.iSubTitleSize, 1);
}

TEST_F(CropWindowTest, WithoutAnImageOnlyTheFreePresetAndNoFrame) {
    // An empty function stands for having no image source at all.
    CCropWindow w(nullptr, 0, {});
    SCropResult r = run(w, [](CCropWindow& win) {
        EXPECT_EQ(win.m_pAspectList->count(), 1);
        EXPECT_FALSE(win.m_pAspectList->isEnabled());
        EXPECT_EQ(win.m_pValueB->text(), QStringLiteral("----"));
        EXPECT_FALSE(win.m_pView->Selection()->IsImageValid());
        win.m_pCaptionText->setText(QStringLiteral("Nur Text"));
        win.OnAccept();
    });
    // The caption does not depend on an image: the text is returned although no frame exists.
    EXPECT_EQ(r.cropData.bUsed, 0);
    EXPECT_EQ(r.cropData.strText, QStringLiteral("Nur Text"));
    // A tiny image (below 24 s + 8 pixels) gets the free preset only.
    CurrentImage tiny(90, 60);
    CCropWindow small(nullptr, 0, tiny.source());
    run(small, [](CCropWindow& win) {
        EXPECT_EQ(win.m_pAspectList->count(), 1);
        EXPECT_TRUE(win.m_pView->Selection()->IsImageValid());
        win.OnReject();
    });
}

TEST_F(CropWindowTest, Screenshots) {
    // Declared before both windows, so the translator is in place when they are built and is
    // removed only after they are gone.
    English english;
    ASSERT_TRUE(english.loaded);
    CCropWindow w(nullptr, 0, image.source());
    run(w, [&](CCropWindow& win) {
        win.m_pAspectList->setCurrentIndex(0);
        CCropSelection* sel = win.m_pView->Selection();
        const QRect img = sel->Image().GetRect();
        sel->SetFrameRect(img.left() + img.width() / 10, img.top() + img.height() / 12,
                          img.right() - img.width() / 8, img.bottom() - img.height() / 10);
        // The pair is needed: idPressed runs the handler that changes the guides, while setChecked
        // only shows the button as chosen in the picture, since it emits no pressed signal. The
        // same pairing is used for the other groups below.
        emit win.m_pGuideGroup->idPressed(2);
        win.m_pGuideGroup->button(2)->setChecked(true);
        win.m_pCenterMark->setChecked(true);
        const QImage thirds = kftest::Screenshot(&win, QStringLiteral("crop_window_thirds"));
        // The free preset leaves the ratio fields empty; the single image's
        // window saves.
        kftest::ExpectShows(&win, {QStringLiteral("Free"), QStringLiteral("----"), QStringLiteral("Caption"),
                                   QStringLiteral("Reset"), QStringLiteral("Save"), QStringLiteral("Cancel")});
        EXPECT_FALSE(win.m_pValueA->isEnabled());
        EXPECT_EQ(win.m_CropData.iHelpType, 1);
        // Buttons 1 and 2 share help type 1 and differ only in the ratio: 1 / 3 for the thirds,
        // 0.381966 = 1 - 0.618034 for the golden section.
        EXPECT_FLOAT_EQ(win.m_CropData.fHelpRatio, 1.0f / 3.0f);
        EXPECT_EQ(win.m_CropData.bCenterMark, 1);
        EXPECT_TRUE(sel->IsUsed());
        emit win.m_pGuideGroup->idPressed(1);
        win.m_pGuideGroup->button(1)->setChecked(true);
        win.m_pCenterMark->setChecked(false);
        const QImage golden = kftest::Screenshot(&win, QStringLiteral("crop_window_golden_section"));
        EXPECT_FLOAT_EQ(win.m_CropData.fHelpRatio, 0.381966f);
        EXPECT_EQ(win.m_CropData.bCenterMark, 0);
        EXPECT_NE(golden, thirds) << "the guides moved, the picture did not";
        emit win.m_pGuideGroup->idPressed(3);
        win.m_pGuideGroup->button(3)->setChecked(true);
        // The flip boxes need no extra signal: setChecked emits toggled, and the flags in
        // m_CropData follow.
        win.m_pFlipX->setChecked(true);
        win.m_pFlipY->setChecked(true);
        const QImage spiral = kftest::Screenshot(&win, QStringLiteral("crop_window_spiral_flipped"));
        EXPECT_EQ(win.m_CropData.iHelpType, 2);
        EXPECT_EQ(win.m_CropData.bFlipX, 1);
        EXPECT_EQ(win.m_CropData.bFlipY, 1);
        EXPECT_NE(spiral, golden);
        emit win.m_pGuideGroup->idPressed(0);
        win.m_pGuideGroup->button(0)->setChecked(true);
        win.m_pCaptionText->setText(QStringLiteral("Hafen am Abend - 2026"));
        win.m_pBackground->setChecked(true);
        emit win.m_pSizeGroup->idPressed(2);
        win.m_pSizeGroup->button(2)->setChecked(true);
        const QImage caption = kftest::Screenshot(&win, QStringLiteral("crop_window_caption"));
        kftest::ExpectShows(&win, {QStringLiteral("Hafen am Abend - 2026")});
        EXPECT_EQ(win.m_CropData.strText, QStringLiteral("Hafen am Abend - 2026"));
        EXPECT_EQ(win.m_CropData.bSubTitleBackground, 1);
        EXPECT_EQ(win.m_CropData.iSubTitleSize, 2);
        EXPECT_EQ(win.m_CropData.iHelpType, 0);
        // Guards against a stale picture: the guides are off and the caption is on, so the two
        // screenshots must differ.
        EXPECT_NE(caption, spiral);
        win.OnReject();
    });
    CCropWindow series(nullptr, 1, image.source());
    run(series, [&](CCropWindow& win) {
        win.m_pAspectList->setCurrentIndex(indexOfPreset(win, 16));  // 18 x 24 upright
        win.m_pAspectList->showPopup();
        win.m_pAspectList->hidePopup();
        kftest::Screenshot(&win, QStringLiteral("crop_window_series_portrait"));
        // A series has no caption and applies instead of saving; the frame
        // stands upright in the preset's ratio.
        kftest::ExpectShows(&win, {QStringLiteral("Photo (18 x 24)"), QStringLiteral("18.00"), QStringLiteral("24.00"),
                                   QStringLiteral("Apply"), QStringLiteral("Cancel")});
        EXPECT_FALSE(kftest::VisibleTexts(&win).contains(QStringLiteral("Save")));
        EXPECT_FALSE(win.m_pCaptionRow->isVisible());
        EXPECT_NEAR(win.m_CropData.fAspect, 18.0f / 24.0f, 1e-4f);
        const Helper::SClampedRectF crop = win.m_pView->Selection()->GetRelativeCrop();
        // Undoes the relative coordinates with the source size. In a 900 x 600 image an 18 : 24
        // frame takes the full height and half the width: 0.5 x 900 / (1.0 x 600) = 0.75.
        const double frame = (crop.x2.value - crop.x1.value) * 900.0 / ((crop.y2.value - crop.y1.value) * 600.0);
        EXPECT_NEAR(frame, 0.75, 0.01);
        win.OnReject();
    });
}

}  // namespace

}  // namespace crop_window_test
