/*
 * Drives a collapsible section through simulated clicks on its header and through direct calls,
 * and checks what a user would see: widget visibility, layout margins and the arrow icon. Both
 * tests create a FakeFrameHost, build the same Section fixture and show its window before
 * attaching a signal spy, so the spy counts only what happens afterwards. One test folds and
 * unfolds repeatedly; the other turns collapsing off and on again.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "gui/collapsible.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "gui/spin_boxes.h"
#include "gui_support.h"

using kftest::FakeFrameHost;

namespace {
struct Section {
    // The window is held by value and is the root of the widget tree, so the raw pointers below
    // belong to Qt parents and must not be deleted by hand.
    QWidget window;
    HDRCollapsible* section;
    QWidget* placed;
    QWidget* unplaced;
    QHBoxLayout* sub;
    Section() {
        window.setFixedWidth(272);
        auto* column = new QVBoxLayout(&window);
        section = new HDRCollapsible(&window);
        section->setTitle(QStringLiteral("Schärfen"));
        placed = new HDRSlider(section, QStringLiteral("Intensität"), QStringLiteral("0"), QStringLiteral("100"), false);
        static_cast<HDRSlider*>(placed)->setValueFSilent(0.4f);
        section->addWidget(placed);
        sub = new QHBoxLayout();
        sub->setContentsMargins(6, 6, 6, 6);
        unplaced = new QLabel(QStringLiteral("Maske"), section);
        sub->addWidget(unplaced);
        section->addLayout(sub, true);
        // The label reaches the section inside the sub-layout and not through addWidget, so it is
        // registered separately to be hidden and shown with the rest.
        section->registerWidget(unplaced);
        column->addWidget(section);
        column->addStretch();
    }
};
}  // namespace

TEST(Collapsible, FoldsRegisteredWidgetsAndRestoresMargins) {
    FakeFrameHost host;
    Section s;
    kftest::ShowAndWait(&s.window);
    QSignalSpy collapsed(s.section, &HDRCollapsible::collapse);
    EXPECT_TRUE(s.section->isExpanded());
    EXPECT_EQ(s.section->arrowIconName(), QStringLiteral("CollapsableArrowUp"));
    kftest::Screenshot(&s.window, QStringLiteral("collapsible_unfolded"));

    // Repeating the cycle shows that the 6 pixel margins return after each fold to 0, and do not
    // get lost once they have been zeroed.
    for (int round = 0; round < 3; ++round) {
        kftest::Click(s.section->header(), QPoint(5, 5));
        EXPECT_FALSE(s.section->isExpanded());
        EXPECT_FALSE(s.placed->isVisible());
        EXPECT_FALSE(s.unplaced->isVisible());  // registered though not placed by the section
        EXPECT_EQ(s.sub->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(s.section->arrowIconName(), QStringLiteral("CollapsableArrowDown"));
        if (round == 0) kftest::Screenshot(&s.window, QStringLiteral("collapsible_folded"));
        kftest::Click(s.section->header(), QPoint(5, 5));
        EXPECT_TRUE(s.placed->isVisible());
        EXPECT_TRUE(s.unplaced->isVisible());
        EXPECT_EQ(s.sub->contentsMargins(), QMargins(6, 6, 6, 6));
    }
    // Three rounds of two clicks give 6 signals, since folding and unfolding both emit.
    EXPECT_EQ(collapsed.count(), 6);
    s.section->setExpanded(true);  // emitted also without a change
    EXPECT_EQ(collapsed.count(), 7);

    s.section->setChanged(true);
    EXPECT_TRUE(s.section->isChanged());
    EXPECT_EQ(s.section->arrowIconName(), QStringLiteral("CollapsableArrowUp_Changed"));
    EXPECT_FALSE(s.section->arrowLabel()->pixmap().isNull());
    kftest::Screenshot(&s.window, QStringLiteral("collapsible_changed"));
    // Showing again must not squeeze the number field.
    EXPECT_GE(static_cast<HDRSlider*>(s.placed)->spinBox()->height(), 18);
}

TEST(Collapsible, NonCollapsibleSectionsIgnoreClicksAndRememberTheirState) {
    FakeFrameHost host;
    Section s;
    kftest::ShowAndWait(&s.window);
    s.section->setExpanded(false);
    QSignalSpy collapsed(s.section, &HDRCollapsible::collapse);
    s.section->setCollapsible(false);
    EXPECT_TRUE(s.section->isExpanded());
    EXPECT_TRUE(s.placed->isVisible());
    EXPECT_FALSE(s.section->arrowLabel()->isVisible());
    // Turning collapsing off may emit by itself, so the count is taken here; the click and the
    // setExpanded call that follow must add nothing to it.
    const int emitted = collapsed.count();
    kftest::Click(s.section->header(), QPoint(5, 5));
    s.section->setExpanded(false);
    EXPECT_EQ(collapsed.count(), emitted);
    EXPECT_TRUE(s.section->isExpanded());

    s.section->setCollapsible(true);
    EXPECT_FALSE(s.section->isExpanded());  // folded again, as before
    EXPECT_TRUE(s.section->arrowLabel()->isVisible());
}
