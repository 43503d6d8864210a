// The main window's remembered choices and file dialogs, the series crop
// from a crop record, and the depth-map and mask exports through the dialog
// service and the image file writer.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "app/options_window.h"
#include "core/progress_hook.h"
#include "files/crop_data.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "mainwindow/imagefiles.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/remembered_choices.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace mainwindow_save_test {

namespace {

std::unique_ptr<HDRMainWindow> makeWindow() {
    return std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
}

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// Answers the dialogs for the lifetime of the object, in a home folder of
// its own: the windows made here leave no settings or counters behind for
// the other tests.
struct DialogFixture {
    DialogFixture() : m_oldHome(qgetenv("HOME")) {
        qputenv("HOME", m_home.path().toLocal8Bit());
        GUI::SetDialogService(&dialogs);
    }
    ~DialogFixture() {
        GUI::SetDialogService(nullptr);
        qputenv("HOME", m_oldHome);
    }
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    GUI::CAnsweringDialogService dialogs;
};

// Records the progress log while installed, then gives the service back.
class LogRecorder final : public kf::core::IProgressHook {
public:
    LogRecorder() : m_previous(&kf::core::progressHook()) { kf::core::setProgressHook(this); }
    ~LogRecorder() override { kf::core::setProgressHook(m_previous); }
    void message(int, const QString& text, int type, float) override {
        texts << text;
        if (type == 2) ++errors;
    }
    QStringList texts;
    int errors = 0;

private:
    kf::core::IProgressHook* m_previous;
};

void setOptionsPath(HDRMainWindow* w, int index, const QString& path) {
    w->m_pOptionsWindow->m_pPathLineEdit[index]->setText(path);
}

}  // namespace

TEST(RememberedChoices, FilesRoundTripAndDefaults) {
    DialogFixture f;
    auto w = makeWindow();
    // Missing files: empty values, nothing created.
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), QString());
    EXPECT_EQ(w->GetLastFileFilter(), QString());
    EXPECT_FALSE(QFile::exists(userFolder() + QStringLiteral("lastsaveformat.ini")));
    // A backslash path is remembered as its folder with "/".
    w->SetLastUsedValue(QStringLiteral("C:\\Bilder\\Urlaub\\hafen.jpg"), QStringLiteral("lastDialogPath"), true);
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), QStringLiteral("C:/Bilder/Urlaub"));
    w->SetLastUsedValue(QStringLiteral("/data/batch"), QStringLiteral("batchTarget"), false);
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("batchTarget")), QStringLiteral("/data/batch"));
    w->SetLastUsedValue(QStringLiteral("plain"), QStringLiteral("other"), true);
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("other")), QStringLiteral("plain"));
    w->SetLastFileFilter(QStringLiteral("JPEG (*.jpeg *.jpg)"));
    EXPECT_EQ(w->GetLastFileFilter(), QStringLiteral("JPEG (*.jpeg *.jpg)"));
    // A second window (the next run) reads the same.
    w.reset();
    w = makeWindow();
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), QStringLiteral("C:/Bilder/Urlaub"));
    EXPECT_EQ(w->GetLastFileFilter(), QStringLiteral("JPEG (*.jpeg *.jpg)"));
    // A value that is not a text reads as empty.
    {
        QFile ini(userFolder() + QStringLiteral("lastfilefilter.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("FileFilter=a, b, c\n");
    }
    EXPECT_EQ(w->GetLastFileFilter(), QString());
}

TEST(RememberedChoices, OpenImageDialogStartFolder) {
    DialogFixture f;
    auto w = makeWindow();
    QTemporaryDir photos, fixed, source;
    // Nothing remembered, no options path, no photo open: the home folder
    // while there is no pictures folder (a missing one opened the dialog a
    // level up with its name typed in), then the pictures folder.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_FALSE(QDir(pictures).exists());
    f.dialogs.AnswerOpenFile(QString());
    w->GetOpenImageFileName();
    EXPECT_EQ(f.dialogs.Requests().last().value, QDir::homePath());
    ASSERT_TRUE(QDir().mkpath(pictures));
    f.dialogs.AnswerOpenFile(photos.path() + QStringLiteral("/a.jpg"));
    EXPECT_EQ(w->GetOpenImageFileName(), photos.path() + QStringLiteral("/a.jpg"));
    EXPECT_EQ(f.dialogs.Requests().last().value, pictures);
    EXPECT_EQ(f.dialogs.Requests().last().title, QStringLiteral("Bild einladen"));
    EXPECT_EQ(f.dialogs.Requests().last().filter, w->m_strImageOpenFilter);
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), photos.path());
    // Remembered folder next; cancelling changes nothing.
    f.dialogs.AnswerOpenFile(QString());
    EXPECT_EQ(w->GetOpenImageFileName(), QString());
    EXPECT_EQ(f.dialogs.Requests().last().value, photos.path());
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), photos.path());
    // An options path wins and is never overwritten by the choice.
    setOptionsPath(w.get(), 2, fixed.path());
    f.dialogs.AnswerOpenFile(source.path() + QStringLiteral("/b.jpg"));
    w->GetOpenImageFileName();
    EXPECT_EQ(f.dialogs.Requests().last().value, fixed.path());
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), photos.path());
    // A hand-off's source folder wins over everything.
    w->m_strSourcePath = source.path();
    f.dialogs.AnswerOpenFile(QString());
    w->GetOpenImageFileName();
    EXPECT_EQ(f.dialogs.Requests().last().value, source.path());
    setOptionsPath(w.get(), 2, QString());
}

TEST(RememberedChoices, CurveDialogs) {
    DialogFixture f;
    auto w = makeWindow();
    QTemporaryDir curves;
    f.dialogs.AnswerSaveFile(curves.path() + QStringLiteral("/kurve"));
    // No ending typed: the filter's ".ini" is added.
    EXPECT_EQ(w->GetSaveCurveFileName(), curves.path() + QStringLiteral("/kurve.ini"));
    EXPECT_EQ(f.dialogs.Requests().last().value, w->getUserFolder());
    EXPECT_EQ(f.dialogs.Requests().last().title, QStringLiteral("Kurvendatei speichern"));
    EXPECT_EQ(f.dialogs.Requests().last().filter, QStringLiteral("Kuvendatei (*.ini)"));
    f.dialogs.AnswerOpenFile(curves.path() + QStringLiteral("/kurve.ini"));
    EXPECT_EQ(w->GetOpenCurveFileName(), curves.path() + QStringLiteral("/kurve.ini"));
    EXPECT_EQ(f.dialogs.Requests().last().value, curves.path());
    EXPECT_EQ(f.dialogs.Requests().last().title, QStringLiteral("Kurvendatei einladen"));
}

TEST(RememberedChoices, FilterSuffix) {
    const struct {
        const char* path;
        const char* filter;
        const char* expected;
    } cases[] = {{"/p/Hafen", "TIF 8-Bit (*.tif)", "/p/Hafen.tif"},
                 {"/p/Hafen", "TIFF 16-Bit (*.tiff)", "/p/Hafen.tiff"},
                 {"/p/Hafen.jpeg", "TIF 8-Bit (*.tif)", "/p/Hafen.jpeg"},
                 {"/p.d/Hafen", "PNG 16-Bit (*.png)", "/p.d/Hafen.png"},
                 {"", "PNG 16-Bit (*.png)", ""},
                 {"/p/Hafen", "", "/p/Hafen"}};
    for (const auto& c : cases)
        EXPECT_EQ(kfmain::WithFilterSuffix(QString::fromLatin1(c.path), QString::fromLatin1(c.filter)),
                  QString::fromLatin1(c.expected))
            << c.path << " " << c.filter;
}

TEST(SeriesCrop, CropsTheSeriesAndWarnsWhenWidened) {
    DialogFixture f;
    auto w = makeWindow();
    SCropData crop;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    EXPECT_EQ(w->CalcCropRectCoordsFromCropData(&crop, &x1, &x2, &y1, &y2), -2);
    CExposureSeries series;
    series.m_iWidth = 4000;
    series.m_iHeight = 3000;
    w->Document().m_pSeries = &series;
    crop.rcCrop.Set(0.4625f, 0.25f, 0.5375f, 0.75f);
    f.dialogs.AnswerNo();
    w->CropExposureSeriesFromCropData(&crop);
    ASSERT_EQ(f.dialogs.Requests().size(), 1);
    EXPECT_EQ(f.dialogs.Requests().last().title, QStringLiteral("Warnung"));
    EXPECT_EQ(f.dialogs.Requests().last().text,
              QStringLiteral("Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst"));
    EXPECT_EQ(series.m_iWidth, 500);
    EXPECT_EQ(series.m_iHeight, 1500);
    // A crop above the minimum asks nothing.
    crop.rcCrop.Set(0.0f, 0.0f, 1.0f, 0.5f);
    w->CropExposureSeriesFromCropData(&crop);
    EXPECT_EQ(f.dialogs.Requests().size(), 1);
    EXPECT_EQ(series.m_iHeight, 750);
    w->Document().m_pSeries = nullptr;
}

TEST(GreyExports, DepthMapAndMaskThroughTheDialogAndTheWriter) {
    DialogFixture f;
    LogRecorder log;
    auto w = makeWindow();
    QTemporaryDir results;
    CExposureSeries series;
    series.m_iDepthWidth = 600;
    series.m_iDepthHeight = 500;
    series.m_vDepthMap.assign(size_t(600) * 500 * 3, 0);
    for (size_t i = 0; i < size_t(600) * 500; ++i) series.m_vDepthMap[i * 3 + 1] = uint16_t(i % 600 * 100);
    w->Document().m_pSeries = &series;
    setOptionsPath(w.get(), 3, results.path());
    w->m_pOptionsWindow->m_pFFjpgQualitySlider->setValue(40);

    // The proposal: results folder, default name, "_depthmap"; 16-bit TIFF
    // preselected; choosing ".jpg" writes an 8-bit JPEG of the green channel.
    f.dialogs.AnswerSaveFile(results.path() + QStringLiteral("/tiefe.jpg"));
    w->SaveDepthMap();
    const GUI::SDialogRequest asked = f.dialogs.Requests().last();
    EXPECT_EQ(asked.title, QStringLiteral("Tiefenkarte speichern"));
    EXPECT_EQ(asked.value, results.path() + QStringLiteral("/MyImage_depthmap"));
    EXPECT_EQ(asked.filter, QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png)"));
    const QByteArray jpg = QFile::encodeName(results.path() + QStringLiteral("/tiefe.jpg"));
    ASSERT_EQ(FreeImage_GetFileType(jpg.constData(), 0), FIF_JPEG);
    FIBITMAP* b = FreeImage_Load(FIF_JPEG, jpg.constData(), 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(b), 24u);
    EXPECT_EQ(FreeImage_GetWidth(b), 600u);
    FreeImage_Unload(b);
    // With a results path the choice is not remembered.
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), QString());

    // The mask: no ending typed gives the preselected filter's ending; the
    // hand-off source folder is proposed.
    setOptionsPath(w.get(), 3, QString());
    w->m_strSourcePath = results.path();
    std::vector<uint16_t> mask(size_t(520) * 510, 0x8000);
    f.dialogs.AnswerSaveFile(results.path() + QStringLiteral("/Hafen"));
    w->SaveMask(520, 510, mask.data());
    EXPECT_EQ(f.dialogs.Requests().last().title, QStringLiteral("Maske speichern"));
    EXPECT_EQ(f.dialogs.Requests().last().value, results.path() + QStringLiteral("/MyImage_mask"));
    const QByteArray tiff = QFile::encodeName(results.path() + QStringLiteral("/Hafen.tiff"));
    b = FreeImage_Load(FIF_TIFF, tiff.constData(), 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(b), FIT_RGB16);
    EXPECT_EQ(reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, 0))[0].green, 0x8000);
    FreeImage_Unload(b);
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), results.path());
    EXPECT_EQ(log.errors, 0);

    // A saved mask comes back as the same mask through the grey loader the
    // selective painter reads masks with: exactly from a 16-bit TIFF, within
    // one 8-bit step from an 8-bit one.
    std::vector<uint16_t> ramp(size_t(520) * 510);
    for (int y = 0; y < 510; ++y)
        for (int x = 0; x < 520; ++x) ramp[size_t(y) * 520 + x] = uint16_t((x * 126 + y * 3) % 65536);
    for (const QString& name : {QStringLiteral("rund.tiff"), QStringLiteral("rund.tif")}) {
        f.dialogs.AnswerSaveFile(results.path() + QLatin1Char('/') + name);
        w->SaveMask(520, 510, ramp.data());
        std::vector<uint16_t> back(ramp.size(), 1);
        ASSERT_EQ(kfimg::LoadImageScaledGrey(results.path() + QLatin1Char('/') + name, 520, 510, back.data()), 0)
            << name.toStdString();
        const int tolerance = name.endsWith(QStringLiteral(".tiff")) ? 0 : 257;
        int worst = 0;
        for (size_t i = 0; i < ramp.size(); ++i) worst = std::max(worst, std::abs(int(back[i]) - int(ramp[i])));
        EXPECT_LE(worst, tolerance) << name.toStdString();
    }

    // An explicit ".jpeg": the writer's error, no file. Cancel: nothing.
    f.dialogs.AnswerSaveFile(results.path() + QStringLiteral("/Hafen.jpeg"));
    w->SaveMask(520, 510, mask.data());
    EXPECT_EQ(log.errors, 1);
    EXPECT_FALSE(QFile::exists(results.path() + QStringLiteral("/Hafen.jpeg")));
    const int before = log.texts.size();
    f.dialogs.AnswerSaveFile(QString());
    w->SaveMask(520, 510, mask.data());
    EXPECT_EQ(log.texts.size(), before);

    // A series without depth map: the writer's memory error.
    series.m_iDepthWidth = series.m_iDepthHeight = 0;
    series.m_vDepthMap.clear();
    f.dialogs.AnswerSaveFile(results.path() + QStringLiteral("/leer.tif"));
    w->SaveDepthMap();
    EXPECT_EQ(log.errors, 2);
    EXPECT_TRUE(log.texts.contains(QStringLiteral("Nicht genug Arbeitsspeicher zum Speichern verfügbar.")));
    w->Document().m_pSeries = nullptr;
    w->m_strSourcePath.clear();
}

}  // namespace mainwindow_save_test
