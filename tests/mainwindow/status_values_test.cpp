// The colour values in the preview's status row show all their digits at the
// largest font size the style offers, for every value from 0 to 255 (a label
// as narrow as the swatch beside it showed 220 as "?20"). The digits are the
// same in every language; what a language changes in that row is the
// caption beside them ("Posizione", "Posición"): in each, the caption is its
// own text and shows whole, and so do the values beside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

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

class StatusValues : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        GUI::SetScreenSizeForTests(QSize(1920, 1080));
        QDir(userFolder()).removeRecursively();
    }
    void TearDown() override {
        QDir(userFolder()).removeRecursively();
        GUI::SetDialogService(nullptr);
        GUI::SetScreenSizeForTests(QSize());
    }
    GUI::CAnsweringDialogService dialogs;
};

// The label's text, or why it does not show whole.
QString cutText(const QLabel* label) {
    const int room = label->contentsRect().width() - 2 * label->margin();
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    return needed > room ? QStringLiteral("%1 needs %2 px, has %3").arg(label->text()).arg(needed).arg(room) : QString();
}

}  // namespace

TEST_F(StatusValues, EveryValueShowsAllItsDigitsAtTheLargestFontSizeBesideEachLanguagesCaption) {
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
    QLabel* const caption = preview->StatusLabel(HDRImagePreview::ePositionCaption);
    const QPoint middle = preview->Label()->rect().center();
    QStringList cut;
    for (int v = 0; v <= 255; ++v) {
        preview->updateStatusBar(middle, qRgb(v, v, v));
        QApplication::processEvents();
        for (QLabel* label : values) {
            ASSERT_EQ(label->text(), QString::number(v));
            const QString why = cutText(label);
            if (!why.isEmpty()) cut << why;
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    // The swatch beside them keeps its size.
    EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eSwatch)->size(), QSize(20, 20));

    for (const QString& locale : CProgramSettings::SupportedLocales()) {
        SCOPED_TRACE(locale.toStdString());
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("translations/halvane_%1.qm").arg(locale)));
        QCoreApplication::installTranslator(&translator);
        preview->updateStatusBar(middle, qRgb(220, 190, 255));
        QApplication::processEvents();
        const QString own = translator.translate("HDRImagePreview", "Position");
        EXPECT_EQ(caption->text(), own.isEmpty() ? QStringLiteral("Position") : own);
        EXPECT_EQ(cutText(caption), QString());
        EXPECT_EQ(values[0]->text(), QStringLiteral("220"));
        for (QLabel* label : values) EXPECT_EQ(cutText(label), QString());
        kftest::Screenshot(values[0]->parentWidget(), QStringLiteral("status_values_%1").arg(locale));
        QCoreApplication::removeTranslator(&translator);
    }
}

}  // namespace status_values_test
