// The colour values in the preview's status row show all their digits: in
// every language, at the largest font size the style offers, for every value
// from 0 to 255 (a label as narrow as the swatch beside it showed 220 as
// "?20").
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "app/program_settings.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/info_windows.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "preview/image_preview.h"
#include "preview/preview_label.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace status_values_test {

namespace {

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

class StatusValues : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        GUI::SetScreenSizeForTests(QSize(1920, 1080));
        QDir(userFolder()).removeRecursively();
        ASSERT_TRUE(translator.load(QStringLiteral("translations/halvane_%1.qm").arg(locale())));
        QCoreApplication::installTranslator(&translator);
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(&translator);
        QDir(userFolder()).removeRecursively();
        GUI::SetDialogService(nullptr);
        GUI::SetScreenSizeForTests(QSize());
    }
    QString locale() const { return QString::fromStdString(GetParam()); }
    GUI::CAnsweringDialogService dialogs;
    QTranslator translator;
};

std::vector<std::string> locales() {
    std::vector<std::string> all;
    for (const QString& l : CProgramSettings::SupportedLocales()) all.push_back(l.toStdString());
    return all;
}

}  // namespace

TEST_P(StatusValues, EveryValueShowsAllItsDigitsAtTheLargestFontSize) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("hafen.png"));
    QImage picture(640, 560, QImage::Format_RGB32);
    picture.fill(QColor(220, 190, 255));
    ASSERT_TRUE(picture.save(photo));
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    ASSERT_TRUE(w->loadImage(photo, true));
    w->setWindowState(Qt::WindowNoState);
    w->resize(1280, 800);
    kftest::ShowAndWait(w.get());
    // View > Font size: the largest, chosen while the window shows.
    w->fontSize3Act->trigger();
    QApplication::processEvents();
    ASSERT_EQ(w->m_iStyleFontSize, 2);

    HDRImagePreview* preview = w->m_pImagePreview;
    QLabel* const values[] = {preview->StatusLabel(HDRImagePreview::eRed), preview->StatusLabel(HDRImagePreview::eGreen),
                              preview->StatusLabel(HDRImagePreview::eBlue)};
    const QPoint middle = preview->Label()->rect().center();
    QStringList cut;
    for (int v = 0; v <= 255; ++v) {
        preview->updateStatusBar(middle, qRgb(v, v, v));
        QApplication::processEvents();
        for (QLabel* label : values) {
            ASSERT_EQ(label->text(), QString::number(v));
            const int room = label->contentsRect().width() - 2 * label->margin();
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (needed > room) cut << QStringLiteral("%1 needs %2 px, has %3").arg(label->text()).arg(needed).arg(room);
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    // The swatch beside them keeps its size.
    EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eSwatch)->size(), QSize(20, 20));

    preview->updateStatusBar(middle, qRgb(220, 190, 255));
    QApplication::processEvents();
    EXPECT_EQ(values[0]->text(), QStringLiteral("220"));
    kftest::Screenshot(values[0]->parentWidget(), QStringLiteral("status_values_%1").arg(locale()));
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusValues, ::testing::ValuesIn(locales()),
                         [](const auto& info) { return info.param; });

}  // namespace status_values_test
