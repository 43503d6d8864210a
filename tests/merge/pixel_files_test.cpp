// A project's pixel files through the real model with the program's coding
// and job pool installed: saving leaves the working images byte for byte as
// they were, a reload is within the coding's bound with exact correction
// maps, and every failure (refused coding memory, a truncated file) is
// reported instead of passing as success.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "merge/alignment_jobs.h"
#include "merge/buffer_coding.h"
#include "merge/pixel_files.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace pixel_files_test {

using kftest::Rgb16Image;

namespace {

struct ErrorSink : kfmodel::IProgressSink {
    std::mutex m;
    QStringList errors;
    void error(int, const QString& text) override {
        std::lock_guard<std::mutex> lock(m);
        errors << text;
    }
};

void* refuse(size_t) { return nullptr; }
void release(void* p) { std::free(p); }

constexpr int kW = 1001, kH = 667;

// Three exposures of a photograph at different brightness, with painted
// correction maps.
void fillSeries(CExposureSeries& s) {
    Rgb16Image photo = kftest::skimagePhoto("rocket.jpg");
    photo = photo.width ? kftest::scaledImage(photo, kW, kH) : kftest::noisyGradient(kW, kH, 0.03f, 8);
    for (int k = 0; k < 3; ++k) {
        auto* e = new CExposure();
        ASSERT_TRUE(e->Allocate(kW, kH));
        const float gain = 0.5f + 0.4f * float(k);
        for (size_t i = 0; i < e->m_vImage.size(); ++i)
            e->m_vImage[i] = uint16_t(std::min(65535.0f, float(photo.px[i]) * gain));
        for (size_t i = 0; i < e->m_vWeightCorrection.size(); ++i)
            e->m_vWeightCorrection[i] = int16_t(int((i * 37 + size_t(k)) % 2001) * 30 - 30000);
        e->UpdatePreview();
        e->UpdateAverageLuminance();
        e->SetFile(QString("/photos/rocket_%1.jpg").arg(k));
        ASSERT_TRUE(s.AppendExposure(e));
    }
}

class PixelFiles : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        data = dir.path() + "/p.data";
        QDir().mkpath(data);
        kf::merge::InstallPixelFileServices();
        kfmodel::SetProgressSink(&sink);
        kfmodel::SetProjectCodingMode(8);
        MP_UI_SetCompression(1);
        MP_UI_SetMultiThreadedTasks(1);
    }
    void TearDown() override {
        kf::merge::SetCodingAllocator(nullptr, nullptr);
        kfmodel::SetBufferCodec(nullptr);
        kfmodel::SetPixelFileJobs(nullptr);
        kfmodel::SetProgressSink(nullptr);
        CoreTest::TearDown();
    }
    QTemporaryDir dir;
    QString data;
    ErrorSink sink;
};

}  // namespace

TEST_F(PixelFiles, SavingLeavesTheWorkingImagesAloneAndReloadsWithinTheBound) {
    CExposureSeries a;
    fillSeries(a);
    std::vector<std::vector<uint16_t>> before, previews;
    for (CExposure* e : a.m_vExposures) {
        before.push_back(e->m_vImage);
        previews.push_back(e->m_vPreviewImage);
    }
    const QString ini = dir.path() + "/p.ini";
    {
        QSettings st(ini, QSettings::IniFormat);
        // Saving twice: the old in-place coding lost about half a unit
        // each time.
        a.Save(&st, data);
        a.Save(&st, data);
    }
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join("; ").toStdString();
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(a.m_vExposures[k]->m_vImage, before[k]) << k;
        EXPECT_EQ(a.m_vExposures[k]->m_vPreviewImage, previews[k]) << k;
    }
    QSettings st(ini, QSettings::IniFormat);
    CExposureSeries b;
    b.Load(&st, data);
    ASSERT_FALSE(b.LastLoadFailed());
    ASSERT_EQ(b.GetExposureCount(), 3);
    for (size_t k = 0; k < 3; ++k) {
        const CExposure* x = a.m_vExposures[k];
        const CExposure* y = b.m_vExposures[k];
        int maxErr = 0;
        for (size_t i = 0; i < x->m_vImage.size(); ++i)
            maxErr = std::max(maxErr, std::abs(int(x->m_vImage[i]) - int(y->m_vImage[i])));
        EXPECT_LE(maxErr, 128) << k;  // the mode-8 bound of the coding test
        EXPECT_NE(x->m_vImage, y->m_vImage) << k;  // it was coded
        EXPECT_EQ(x->m_vWeightCorrection, y->m_vWeightCorrection) << k;
    }
}

TEST_F(PixelFiles, RefusedCodingMemoryWritesNoImageAndReportsIt) {
    CExposureSeries a;
    fillSeries(a);
    kf::merge::SetCodingAllocator(&refuse, &release);
    const QString ini = dir.path() + "/r.ini";
    {
        QSettings st(ini, QSettings::IniFormat);
        a.Save(&st, data);
    }
    EXPECT_FALSE(sink.errors.isEmpty());
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(QFile::exists(data + QString::asprintf("/CMap%04i.dat", k))) << k;
        EXPECT_TRUE(QFile::exists(data + QString::asprintf("/MWMap%04i.dat", k))) << k;
    }
    // Such a project does not load as if it were whole.
    kf::merge::SetCodingAllocator(nullptr, nullptr);
    QSettings st(ini, QSettings::IniFormat);
    CExposureSeries b;
    b.Load(&st, data);
    EXPECT_TRUE(b.LastLoadFailed());
}

TEST_F(PixelFiles, TruncatedImageFileFailsTheLoadWithItsName) {
    CExposureSeries a;
    fillSeries(a);
    const QString ini = dir.path() + "/t.ini";
    {
        QSettings st(ini, QSettings::IniFormat);
        a.Save(&st, data);
    }
    QFile cmap(data + "/CMap0001.dat");
    ASSERT_TRUE(cmap.resize(cmap.size() - 100));
    QSettings st(ini, QSettings::IniFormat);
    CExposureSeries b;
    b.Load(&st, data);
    EXPECT_TRUE(b.LastLoadFailed());
    EXPECT_EQ(b.GetExposureCount(), 0);
    ASSERT_FALSE(sink.errors.isEmpty());
    EXPECT_TRUE(sink.errors.last().contains("CMap0001.dat")) << sink.errors.last().toStdString();
}

TEST_F(PixelFiles, ExposureWithoutPixelFileWritesOnlyItsMap) {
    CExposure e;
    ASSERT_TRUE(e.Allocate(64, 48));
    e.m_bNoPixelFile = true;
    CAlignmentThreadPool pool(1);
    CAlignmentThread* j = pool.AddJob(eWRITE_BUFFERS);
    j->m_pExposure = &e;
    j->m_sFileName = data + "/CMap0000.dat";
    j->m_sWeightFileName = data + "/MWMap0000.dat";
    pool.Run();
    EXPECT_EQ(j->m_iResult, 0);
    EXPECT_FALSE(QFile::exists(data + "/CMap0000.dat"));
    EXPECT_TRUE(QFile::exists(data + "/MWMap0000.dat"));
}

}  // namespace pixel_files_test
