// The built program on a desktop: it comes up with the photo named on its
// command line, and the window manager's close request ends it.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "common/desktop_session.h"

namespace {

// The main window once it shows the photo: its title names the file.
QRegularExpression titleNaming(const QString& file) {
    return QRegularExpression(QRegularExpression::escape(QFileInfo(file).fileName()));
}

}  // namespace

TEST(DesktopStart, ThePhotoOfTheCommandLineOpensAndTheCloseBoxEndsTheProgram) {
    kftest::DesktopSession desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error().toStdString();
    const QString photo = desktop.home() + QStringLiteral("/photos/harbour.png");
    ASSERT_TRUE(kftest::WriteLargePhoto(photo, 1200, 800));
    const qint64 pid = desktop.startProgram({photo});
    ASSERT_GT(pid, 0);
    const QString window = desktop.waitForWindow(titleNaming(photo), 60000, pid);
    ASSERT_FALSE(window.isEmpty()) << desktop.output().toStdString();
    EXPECT_FALSE(desktop.waitForOutput(QRegularExpression(QStringLiteral("Series loaded: 1 exposure")), 30000).isEmpty())
        << desktop.output().toStdString();
    const QImage shot = desktop.screenshot(QStringLiteral("desktop_start_photo"));
    ASSERT_FALSE(shot.isNull()) << "import (ImageMagick) is part of the set-up";
    // The dark theme fills the window: its middle is no light system grey.
    const QRect frame = desktop.windowGeometry(window);
    ASSERT_TRUE(frame.isValid());
    const QRect seen = frame.intersected(shot.rect());
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_LT(qGray(shot.pixel(seen.left() + 5, seen.bottom() - 5)), 128);

    ASSERT_TRUE(desktop.closeWindow(window));
    // A photo opened and not changed: nothing to ask, the program ends (the
    // wait a hang guard).
    EXPECT_EQ(desktop.waitForEnd(30000), 0) << desktop.output().toStdString();
}
