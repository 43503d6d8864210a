// The screenshot helper's own check: a widget that draws nothing on its
// background, or nothing but a frame, fails it; one that shows a text passes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>

#include "gui/gui_support.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace screenshot_check_test {

TEST(ScreenshotCheck, AnEmptyOrFramedWidgetFailsAndATextPasses) {
    QWidget empty;
    empty.resize(300, 200);
    kftest::ShowAndWait(&empty);
    EXPECT_NONFATAL_FAILURE(kftest::Screenshot(&empty, QStringLiteral("screenshot_check_empty")), "nothing drawn");

    QFrame framed;
    framed.setFrameStyle(QFrame::Box | QFrame::Plain);
    framed.setLineWidth(2);
    framed.resize(300, 200);
    kftest::ShowAndWait(&framed);
    EXPECT_NONFATAL_FAILURE(kftest::Screenshot(&framed, QStringLiteral("screenshot_check_framed")), "nothing drawn");

    QLabel text(QStringLiteral("Schärfe"));
    text.resize(300, 200);
    kftest::ShowAndWait(&text);
    kftest::Screenshot(&text, QStringLiteral("screenshot_check_text"));
}

}  // namespace screenshot_check_test
