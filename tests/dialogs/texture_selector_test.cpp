// The texture selector: its grid layouts for the screen, the thumbnails of
// the slider's slot range with the current one framed, and the value it
// hands back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QSlider>

#include "dialogs/texture/texture_selector.h"
#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "gui/info_windows.h"

namespace {

class TextureSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetScreenSizeForTests(QSize(1920, 1080));
        GUI::SetDialogService(&dialogs);
    }
    void TearDown() override {
        GUI::SetDialogService(nullptr);
        GUI::SetScreenSizeForTests(QSize());
    }
    GUI::CAnsweringDialogService dialogs;
    kftest::FakeFrameHost host;
};

}  // namespace

TEST_F(TextureSelectorTest, LayoutsFollowTheRangeAndTheScreen) {
    CTextureSelector s;
    s.m_iMaxWidth = 1344;
    s.m_iMaxHeight = 756;
    s.BuildGrids();
    struct {
        int count, grid, columns, rows;
    } cases[] = {{3, 0, 3, 1}, {18, 7, 6, 3}, {19, 8, 7, 3}, {31, 12, 8, 4}, {50, 16, 10, 5}, {64, 16, 10, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const int g = s.ChooseGrid(c.count);
        EXPECT_EQ(g, c.grid);
        EXPECT_EQ(s.m_aGrids[g].iColumns, c.columns);
        EXPECT_EQ(s.m_aGrids[g].iRows, c.rows);
    }
    EXPECT_EQ(s.m_aGrids[7].iCellSize, 214);
    EXPECT_EQ(s.m_aGrids[7].iCellSize + 2 * s.m_aGrids[7].iMargin, 224);
    // A screen too small for any layout leaves every entry 0.
    s.m_iMaxWidth = s.m_iMaxHeight = 20;
    s.BuildGrids();
    EXPECT_EQ(s.m_aGrids[0].iCellSize, 0);
    EXPECT_EQ(s.ChooseGrid(1), 16);
}

TEST_F(TextureSelectorTest, GridShowsTheSlotsAndReturnsTheClickedOne) {
    CTextureSelector s;
    // A slider over 18 of the brush textures' slots.
    QSlider slider;
    slider.setRange(440, 457);
    slider.setValue(444);
    int shownButtons = -1, enabled = 0;
    dialogs.AnswerDialog([&](QDialog& d) {
        kftest::ShowAndWait(&d);
        shownButtons = 0;
        for (QPushButton* b : s.m_apButtons) {
            shownButtons += b->isVisible() ? 1 : 0;
            enabled += b->isEnabled() ? 1 : 0;
        }
        kftest::Screenshot(&d, QStringLiteral("texture_selector_grid"));
        QPushButton* b = s.m_apButtons[1 * 10 + 2];  // row 1, column 2 of six: slot 448
        if (b->isEnabled()) b->click();
        // pressed() reaches the group's idPressed.
    });
    const int v = s.SelectTexture(&slider);
    EXPECT_EQ(s.m_iGrid, 7);
    EXPECT_EQ(shownButtons, 18);
    EXPECT_EQ(enabled, 18) << "every slot of the range has procedural content";
    EXPECT_EQ(v, 448);

    // Closed without a choice: the slider's own value.
    dialogs.AnswerDialog([](QDialog& d) { d.reject(); });
    EXPECT_EQ(s.SelectTexture(&slider), 444);
    // A negative range opens nothing.
    QSlider bad;
    bad.setRange(-5, 3);
    bad.setValue(-1);
    EXPECT_EQ(s.SelectTexture(&bad), -1);
}
