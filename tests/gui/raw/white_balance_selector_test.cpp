// The white-balance selector: presets, the strip and the spin box.
#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPixmap>
#include <cstdlib>
#include <vector>
#include <QApplication>

#include "core/illustrations.h"
#include "gui/raw/raw_development_window.h"
#include "gui/raw/white_balance_selector.h"
#include "gui/gui_support.h"

namespace {

// The column the strip marks: the one drawn inverted against an unmarked
// strip, -1 when none is.
int markedColumn(const HDRWhiteBalanceLabel* label) {
    // Converted so that the pixels read below have the same 32-bit layout as the plain strip.
    const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<uint32_t> plain(100 * 30);
    MP_UI_RenderWhiteBalanceIllustration(plain.data(), 100, 30, 100, 1000.0f, 16500.0f, -1.0f);
    // Allows each channel to be off by one: a plain 200 inverts to 55, and 54 to 56 pass.
    const auto inverted = [](int shownChannel, int plainChannel) { return std::abs(shownChannel - (255 - plainChannel)) <= 1; };
    for (int x = 0; x < shown.width(); ++x) {
        const QRgb c = shown.pixel(x, 15);
        const QRgb p = plain[size_t(15 * 100 + x)];
        // Equal pixels have to be skipped first, because a middle grey nearly equals its own
        // inverse: 127 inverts to 128, which the tolerance would take for a mark.
        if (c == (p | 0xFF000000u)) continue;
        if (inverted(qRed(c), qRed(p)) && inverted(qGreen(c), qGreen(p)) && inverted(qBlue(c), qBlue(p))) return x;
    }
    return -1;
}

struct WhiteBalance : ::testing::Test {
    // Runs before each test, so no raw settings stored by an earlier test are on disk when the
    // window is built.
    void SetUp() override { QFile::remove(HDRRAWDevelopmentWindow::SettingsPath(QStringLiteral("rawdev"))); }
    // As a fixture member it exists before the window in the test body and outlives it.
    kftest::FakeFrameHost host;
};

TEST_F(WhiteBalance, PresetsSetTemperatureSpinBoxAndMarkedColumn) {
    HDRRAWDevelopmentWindow w;
    struct Case {
        int row;
        float kelvin;
        int column;
    };
    // The column is the preset's share of the range 1000 to 16500 on 100 columns, cut to a whole
    // number: 3000 gives 2000 / 15500 * 100 = 12.9, so 12. Row 0 comes last, so that automatic has
    // to undo what a preset has set.
    const Case cases[] = {{1, 1500.0f, 3}, {13, 15000.0f, 90}, {4, 3000.0f, 12}, {0, -1.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        w.m_pWhiteBalanceListWidget->setCurrentRow(c.row);
        EXPECT_EQ(w.m_fWhiteBalanceKelvin, c.kelvin);  // automatic exactly -1
        EXPECT_EQ(markedColumn(w.m_pWhiteBalanceLabel), c.column);
        if (c.row == 0) {
            // Automatic has no number to show, so the box stands at 1000 and its text is made
            // transparent.
            EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 1000);
            EXPECT_TRUE(w.m_pWhiteBalanceSpinBox->styleSheet().contains(QLatin1String("color: transparent")));
        } else {
            EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), int(c.kelvin));
            // The theme's text colour, put in by the frame.
            EXPECT_FALSE(w.m_pWhiteBalanceSpinBox->styleSheet().contains(QLatin1String("STYLE_")));
            EXPECT_TRUE(w.m_pWhiteBalanceSpinBox->styleSheet().contains(QLatin1String("QSpinBox { color: #")));
        }
    }
    EXPECT_TRUE(w.m_pWhiteBalanceListWidget->item(14)->isHidden());
    // A row outside the visible ones changes nothing.
    w.whiteBalanceSelected(14);
    w.whiteBalanceSelected(-3);
    EXPECT_EQ(w.m_fWhiteBalanceKelvin, -1.0f);
}

TEST_F(WhiteBalance, StripClicksAndDragsChooseAFreeTemperature) {
    HDRRAWDevelopmentWindow w;
    // The click positions below are worked out for this width, so another width ends the test
    // here.
    ASSERT_EQ(w.m_pWhiteBalanceLabel->width(), 260);
    w.m_pWhiteBalanceGroupBox->setChecked(true);
    w.m_pWhiteBalanceListWidget->setCurrentRow(2);
    kftest::ShowAndWait(&w);
    // Half of 260 is half of the range: 1000 + 0.5 * 15500 = 8750. The choice leaves preset row 2
    // for the hidden row 14, which stands for a free temperature.
    kftest::Press(w.m_pWhiteBalanceLabel, QPoint(130, 15));
    EXPECT_EQ(w.m_fWhiteBalanceKelvin, 8750.0f);
    EXPECT_EQ(w.m_pWhiteBalanceListWidget->currentRow(), 14);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 8750);
    EXPECT_TRUE(w.m_pWhiteBalanceSpinBox->styleSheet().startsWith(QLatin1String("QSpinBox { color: black; }")));
    EXPECT_EQ(markedColumn(w.m_pWhiteBalanceLabel), 50);
    kftest::Screenshot(w.m_pWhiteBalanceGroupBox, QStringLiteral("raw_development_white_balance_strip"));

    // The button is still down, so the drag goes on outside the strip. Position 400 would be about
    // 24846 and is held at 16500, and the mark stays on the last column, 99.
    kftest::Move(w.m_pWhiteBalanceLabel, QPoint(400, 15));
    EXPECT_EQ(w.m_fWhiteBalanceKelvin, 16500.0f);
    EXPECT_EQ(markedColumn(w.m_pWhiteBalanceLabel), 99);
    kftest::Move(w.m_pWhiteBalanceLabel, QPoint(-50, 15));
    EXPECT_EQ(w.m_fWhiteBalanceKelvin, 1000.0f);
    EXPECT_EQ(markedColumn(w.m_pWhiteBalanceLabel), 0);
    kftest::Release(w.m_pWhiteBalanceLabel, QPoint(-50, 15));
    // -26 / 260 is -0.1 of the range, so 1000 - 1550 = -550. The limits seen in the drag are
    // therefore applied after this conversion.
    EXPECT_FLOAT_EQ(HDRWhiteBalanceLabel::KelvinAt(-26, 260), -550.0f);  // not clamped by the strip
    w.reject();
}

TEST_F(WhiteBalance, TypedTemperatureIsLimitedAndMovesToTheHiddenRow) {
    HDRRAWDevelopmentWindow w;
    w.m_pWhiteBalanceGroupBox->setChecked(true);
    kftest::ShowAndWait(&w);
    // Focusing the box while "automatisch" is chosen shows its number.
    w.m_pWhiteBalanceSpinBox->setFocus(Qt::OtherFocusReason);
    // Lets the pending show and focus events arrive before the style is read.
    QApplication::processEvents();
    EXPECT_TRUE(w.m_pWhiteBalanceSpinBox->styleSheet().startsWith(QLatin1String("QSpinBox { color: black; }")));
    w.m_pWhiteBalanceSpinBox->setValue(20000);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 16500);
    w.m_pWhiteBalanceSpinBox->setValue(4200);
    // setValue does not emit editingFinished, so the signal that Return or leaving the box would
    // send is emitted by hand.
    emit w.m_pWhiteBalanceSpinBox->editingFinished();
    EXPECT_EQ(w.m_fWhiteBalanceKelvin, 4200.0f);
    EXPECT_EQ(w.m_pWhiteBalanceListWidget->currentRow(), 14);
    EXPECT_EQ(w.ImportSettingsCopy().whiteBalanceKelvin, 4200.0f);
    w.reject();
}

TEST_F(WhiteBalance, RowsCarryTheirTemperaturesAndTintedBackgrounds) {
    HDRRAWDevelopmentWindow w;
    // Indexed by row: -1 stands for automatic, and the hidden last row holds 0 because a free
    // temperature has no preset number.
    const int expected[] = {-1, 1500, 2680, 2800, 3000, 3200, 4000, 5000, 5500, 5700, 7000, 8000, 9000, 15000, 0};
    ASSERT_EQ(w.m_pWhiteBalanceListWidget->count(), 15);
    for (int row = 0; row < 15; ++row)
        EXPECT_EQ(w.m_pWhiteBalanceListWidget->item(row)->data(Qt::UserRole).toInt(), expected[row]) << row;
    EXPECT_EQ(w.m_pWhiteBalanceListWidget->item(0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(w.m_pWhiteBalanceListWidget->item(1)->background().color().alpha(), 64);
    EXPECT_EQ(w.m_pWhiteBalanceMinLabel->text(), QStringLiteral("1000K"));
    EXPECT_EQ(w.m_pWhiteBalanceMaxLabel->text(), QStringLiteral("16500K"));
}

}  // namespace
