/*
 * Drives the style selection window with mouse input and checks its marker, swatch, check boxes
 * and confirmed values against the colour rendering functions. Two sets of values run side by
 * side: the selected colour and border follow each click, while the confirmed ones take them over
 * on the confirm button and stay put on close or discard. The FakeFrameHost comes before the
 * window in each test and also supplies the main window geometry for the centring check.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "core/illustrations.h"
#include "gui/style_select_window.h"
#include "gui_support.h"

using kftest::FakeFrameHost;

TEST(StyleWindow, BrightVariantFollowsTheConfirmedColour) {
    FakeFrameHost host;
    // The first two greys differ by one step in red and green, yet 128, 128, 128 opens in the
    // bright variant and 127, 127, 128 in the dark one.
    struct {
        QRgb colour;
        bool bright;
        const char* shot;
    } cases[] = {{qRgb(128, 128, 128), true, "style_window_bright"}, {qRgb(127, 127, 128), false, nullptr},
                 {qRgb(0x30, 0x3a, 0x52), false, nullptr}};
    // A colour the dark field holds comes back exactly.
    std::vector<uint32_t> field(350 * 150);
    const QRgb inField = QRgb(MP_UI_RenderStyleColorField(field.data(), 350, 150, 350, 0.62f, 0.3f, 0));
    {
        HDRStyleSelectWindow window;
        window.setColorAndBorder(inField, true);
        kftest::ShowAndWait(&window);
        // Shifts 0, 8 and 16 compare blue, green and red; each may be off by up to 3.
        for (int s = 0; s < 24; s += 8) EXPECT_NEAR(int((window.selectedColor() >> s) & 0xFF), int((inField >> s) & 0xFF), 3);
        EXPECT_FALSE(window.brightCheckBox()->isChecked());
        kftest::Screenshot(&window, QStringLiteral("style_window_dark"));
    }
    for (const auto& c : cases) {
        HDRStyleSelectWindow window;
        EXPECT_EQ(window.objectName(), QStringLiteral("styleseelect_window"));
        window.setColorAndBorder(c.colour, false);
        EXPECT_FALSE(window.borderCheckBox()->isChecked());
        kftest::ShowAndWait(&window);
        EXPECT_EQ(window.brightCheckBox()->isChecked(), c.bright) << std::hex << c.colour;
        // The marker sits where the field comes nearest to the confirmed colour.
        float x = -1, y = -1;
        // The position comes back through x and y and is compared without tolerance, so the window
        // must arrive at the same floats.
        MP_UI_RenderStylePreview(400, 100, int(c.colour & 0xFFFFFFu), c.bright ? 1 : 0, &x, &y);
        EXPECT_EQ(window.fieldX(), x);
        EXPECT_EQ(window.fieldY(), y);
        const QRgb sel = window.selectedColor();
        EXPECT_FALSE(window.colorField()->pixmap().isNull());
        // selectedColor() carries no alpha, whereas pixel() reports an opaque one, so 0xFF000000
        // is added first.
        EXPECT_EQ(window.swatch()->pixmap().toImage().pixel(75, 75), 0xFF000000u | sel);
        if (c.shot) kftest::Screenshot(&window, QString::fromLatin1(c.shot));
        window.close();
    }
}

TEST(StyleWindow, FieldClicksToggleAndClosing) {
    FakeFrameHost host;
    HDRStyleSelectWindow window;
    window.setColorAndBorder(qRgb(0x40, 0x40, 0x48), true);
    kftest::ShowAndWait(&window);
    HDRStyleColorLabel* field = window.colorField();
    kftest::Press(field, QPoint(0, 0));
    EXPECT_FLOAT_EQ(window.fieldX(), 0.001f);
    EXPECT_FLOAT_EQ(window.fieldY(), 0.001f);
    kftest::Release(field, QPoint(0, 0));
    // This point lies 30 pixels below the field; the position is held at 0.999, just as the corner
    // press gave 0.001 and not 0.
    kftest::Press(field, QPoint(field->width() - 1, field->height() + 30));
    EXPECT_FLOAT_EQ(window.fieldY(), 0.999f);
    kftest::Release(field, QPoint(field->width() - 1, field->height() + 30));

    // Dragging with the button held moves the marker and the swatch.
    kftest::Press(field, QPoint(40, 40));
    const QRgb first = window.selectedColor();
    kftest::Move(field, QPoint(250, 60));
    EXPECT_NE(window.selectedColor(), first);
    EXPECT_EQ(window.swatch()->pixmap().toImage().pixel(10, 10), 0xFF000000u | window.selectedColor());
    kftest::Release(field, QPoint(250, 60));
    kftest::Move(field, QPoint(300, 10), Qt::NoButton);  // no button: nothing
    const float x = window.fieldX();
    // Still about 0.714 from x = 250; a move that counted would have given 300 / 350, about 0.857.
    EXPECT_NEAR(x, 250.0f / 350.0f, 0.01f);

    // The bright variant keeps the position and changes the colour.
    const QRgb dark = window.selectedColor();
    window.brightCheckBox()->click();
    EXPECT_EQ(window.fieldX(), x);
    EXPECT_NE(window.selectedColor(), dark);

    // The close box keeps the confirmed values.
    window.borderCheckBox()->click();
    EXPECT_FALSE(window.selectedBorder());
    window.close();
    EXPECT_EQ(window.confirmedColor(), qRgb(0x40, 0x40, 0x48) & 0xFFFFFFu);
    EXPECT_TRUE(window.confirmedBorder());

    // "Übernehmen" takes them over.
    window.setColorAndBorder(window.confirmedColor(), window.confirmedBorder());
    kftest::ShowAndWait(&window);
    kftest::Click(field, QPoint(100, 20));
    const QRgb chosen = window.selectedColor();
    window.borderCheckBox()->click();
    window.confirmButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.confirmedColor(), chosen);
    EXPECT_FALSE(window.confirmedBorder());
}

TEST(StyleWindow, RunsModallyFromTheMainWindowsCall) {
    FakeFrameHost host;
    HDRStyleSelectWindow window;
    window.SetStyle(0x5a6470, false);
    // Queued before exec() because that call blocks; the timer fires inside the dialog's own event
    // loop.
    QTimer::singleShot(0, &window, [&] { window.discardButton()->click(); });
    window.exec();
    EXPECT_EQ(window.confirmedColor(), 0x5a6470u);
    EXPECT_FALSE(window.confirmedBorder());
    EXPECT_LE((window.frameGeometry().center() - host.mainGeometry.center()).manhattanLength(), 2);
}
