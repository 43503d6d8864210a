// Series editing, geometry, snapshot and the pure helpers.
#include <gtest/gtest.h>

#include <memory>

#include "common/core_fixture.h"
#include "model/exposure_series.h"
#include "model/helpers.h"
#include "model/metadata.h"
#include "model/model_services.h"

namespace {

CExposure* makeExposure(int w, int h, int seed) {
    auto* e = new CExposure();
    EXPECT_TRUE(e->Allocate(w, h));
    for (size_t i = 0; i < e->m_vImage.size(); ++i) e->m_vImage[i] = (uint16_t)(i * 2654435761u + seed);
    for (size_t i = 0; i < e->m_vWeightCorrection.size(); ++i) e->m_vWeightCorrection[i] = (int16_t)(i * 31 + seed);
    for (size_t i = 0; i < e->m_vWeightMap.size(); ++i) e->m_vWeightMap[i] = (uint16_t)(i * 13 + seed);
    e->UpdatePreview();
    e->m_fAverageLuminance = 0.1f * seed;
    return e;
}

struct Copy {
    std::vector<uint16_t> img, prev, wm;
    std::vector<int16_t> wc, pwc;
    int w, h, pw, ph;
    explicit Copy(const CExposure& e)
        : img(e.m_vImage), prev(e.m_vPreviewImage), wm(e.m_vWeightMap), wc(e.m_vWeightCorrection),
          pwc(e.m_vPreviewWeightCorrection), w(e.m_iWidth), h(e.m_iHeight), pw(e.m_iPreviewWidth),
          ph(e.m_iPreviewHeight) {}
    bool operator==(const CExposure& e) const {
        return img == e.m_vImage && prev == e.m_vPreviewImage && wm == e.m_vWeightMap && wc == e.m_vWeightCorrection &&
               pwc == e.m_vPreviewWeightCorrection && w == e.m_iWidth && h == e.m_iHeight && pw == e.m_iPreviewWidth &&
               ph == e.m_iPreviewHeight;
    }
};

class SeriesTest : public CoreTest {};

}  // namespace

TEST_F(SeriesTest, GeometryRoundTripsOnThreeExposures) {
    CExposureSeries s;
    for (int k = 1; k <= 3; ++k) ASSERT_TRUE(s.AppendExposure(makeExposure(1203, 811, k)));
    std::unique_ptr<CExposure> fourth(makeExposure(1203, 811, 9));
    EXPECT_FALSE(s.AppendExposure(fourth.get()));  // a fourth is refused
    s.CalculateHDR(true);
    std::vector<Copy> before;
    for (CExposure* e : s.m_vExposures) before.emplace_back(*e);
    const std::vector<uint16_t> result = s.m_vImage;

    s.Mirror();
    EXPECT_FALSE(before[0] == *s.m_vExposures[0]);
    s.Mirror();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(before[(size_t)k] == *s.m_vExposures[(size_t)k]) << "mirror " << k;
    s.Flip();
    s.Flip();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(before[(size_t)k] == *s.m_vExposures[(size_t)k]) << "flip " << k;

    s.RotateRight();
    EXPECT_EQ(s.m_iWidth, 811);
    EXPECT_EQ(s.m_vExposures[0]->m_iWidth, 811);
    // Pixel (0, 0) of the turned image is the old bottom-left pixel.
    EXPECT_EQ(s.m_vExposures[0]->m_vImage[0], before[0].img[(size_t)(810 * 1203) * 3]);
    for (int i = 0; i < 3; ++i) s.RotateRight();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(before[(size_t)k] == *s.m_vExposures[(size_t)k]) << "rotate " << k;
    s.RotateLeft();
    s.RotateRight();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(before[(size_t)k] == *s.m_vExposures[(size_t)k]) << "left/right " << k;
    EXPECT_EQ(s.m_vImage, result);
}

TEST_F(SeriesTest, ResizeCropsEverything) {
    CExposureSeries s;
    ASSERT_TRUE(s.AppendExposure(makeExposure(1600, 1200, 1)));
    const std::vector<uint16_t> img = s.m_vExposures[0]->m_vImage;
    // The full-size maps are made only when needed: here, to be cropped too.
    ASSERT_TRUE(s.m_vExposures[0]->EnsureFullMaps());
    EXPECT_EQ(s.Resize(100, 50, 1100, 850, true), 0);
    CExposure* e = s.m_vExposures[0];
    EXPECT_EQ(s.m_iWidth, 1000);
    EXPECT_EQ(s.m_iHeight, 800);
    EXPECT_EQ(e->m_iWidth, 1000);
    EXPECT_EQ(e->m_vWeightCorrection.size(), 800000u);
    EXPECT_EQ(e->m_vWeightMap.size(), 800000u);
    EXPECT_EQ(e->m_vImage[0], img[(50 * 1600 + 100) * 3]);
    EXPECT_LE(e->m_iPreviewWidth * e->m_iPreviewHeight, 1000000);
    EXPECT_EQ(e->m_iPreviewWidth, s.m_iPreviewWidth);
    EXPECT_EQ(e->m_vPreviewImage.size(), (size_t)e->m_iPreviewWidth * e->m_iPreviewHeight * 3);
}

TEST_F(SeriesTest, SnapshotDecidesUnforcedComputation) {
    CExposureSeries s;
    ASSERT_TRUE(s.AppendExposure(makeExposure(600, 500, 1)));
    const int changes = kfmodel::ChangeCounter();
    s.StoreCalcState();
    EXPECT_FALSE(s.CalculateHDR(false));  // nothing changed
    s.StoreCalcState();
    s.m_vExposures[0]->m_fGlobalWeight = 0.7f;
    EXPECT_TRUE(s.CalculateHDR(false));
    s.StoreCalcState();
    s.m_fParams[10][255] = 1.0f;
    EXPECT_TRUE(s.HasCalcStateChanged(false));
    s.StoreCalcState();
    EXPECT_FALSE(s.HasCalcStateChanged(true));  // equal, and the snapshot is cleared
    EXPECT_TRUE(s.CalculateHDR(false));         // so the next unforced call computes
    EXPECT_EQ(kfmodel::ChangeCounter(), changes + 2);
    EXPECT_EQ(s.m_vImage, s.m_vExposures[0]->m_vImage);
}

TEST_F(SeriesTest, EditingAndQueries) {
    CExposureSeries s;
    EXPECT_EQ(s.GetExposureImage(0), nullptr);
    EXPECT_EQ(s.GetDefaultFileName(30), "");
    CExposure* a = makeExposure(600, 500, 5);
    a->SetFile("/x/DSC_0001.tif");
    ASSERT_TRUE(s.AppendExposure(a));
    CExposure* b = makeExposure(600, 500, 1);
    b->SetFile("/x/DSC_0002.tif");
    ASSERT_TRUE(s.AppendExposure(b));
    EXPECT_EQ(s.m_vExposures[0], b);  // sorted by luminance
    EXPECT_EQ(s.m_pMaster, a);        // the first appended stays master
    EXPECT_EQ(s.GetExposureFileName(-5), "DSC_0002.tif");
    EXPECT_EQ(s.GetExposureFileName(99), "DSC_0001.tif");
    EXPECT_EQ(s.GetExposureImage(7), a->GetImage());
    EXPECT_EQ(s.GetDefaultFileName(30), "DSC_0002_DSC_0001");
    EXPECT_EQ(s.GetDefaultFileName(10), "DSC_0002");
    std::unique_ptr<CExposure> other(makeExposure(640, 500, 1));
    EXPECT_FALSE(s.AppendExposure(other.get()));  // another size is refused
    EXPECT_EQ(s.GetExposureCount(), 2);
    EXPECT_EQ(s.GetActiveCount(), 2);
    b->m_bActive = false;
    EXPECT_EQ(s.GetActiveCount(), 1);

    s.RemoveExposure(a, true, false);  // the master only when allowed
    EXPECT_EQ(s.GetExposureCount(), 2);
    s.RemoveExposure(b, true, false);
    EXPECT_EQ(s.GetExposureCount(), 1);
    EXPECT_EQ(s.m_pMaster, a);

    s.ApplyWeightPreset(1);
    EXPECT_EQ(a->m_fGlobalWeight, 0.5f);
    s.ClearWeightCorrections();
    EXPECT_TRUE(std::all_of(a->m_vWeightCorrection.begin(), a->m_vWeightCorrection.end(), [](int16_t v) { return v == 0; }));
}

TEST(ModelHelpers, FitSizeIntoBox) {
    struct Case { int bw, bh, sw, sh, ew, eh; bool given; } cases[] = {
        {-1, -1, 4000, 3000, 4000, 3000, false}, {0, 100, 40, 30, 40, 30, false},
        {400, 400, 4000, 3000, 400, 300, true},  {400, 400, 3000, 4000, 300, 400, true},
        {1000, 10, 4000, 3000, 13, 10, true},    {800, 600, 400, 300, 800, 600, true},
    };
    for (const Case& c : cases) {
        int w = c.bw, h = c.bh;
        EXPECT_EQ(Helper::FitSizeIntoBox(&w, &h, c.sw, c.sh), c.given);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
    }
}

TEST(ModelHelpers, ThumbnailSize) {
    int w = 0, h = 0;
    CExposureSeries::CalcThumbnailSize(160, 120, &w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    CExposureSeries::CalcThumbnailSize(4000, 3000, &w, &h);
    // The last size above the limits, truncated.
    EXPECT_GE(w, 160);
    EXPECT_LE(w, 161);
    EXPECT_GE(h, 120);
    EXPECT_LE(h, 121);
    CExposureSeries::CalcThumbnailSize(100, 3000, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 3000);
}

TEST(ModelHelpers, CaptureTime) {
    EXPECT_EQ(kfmeta::ParseCaptureTime("1980:01:01 00:00:00"), 0);
    EXPECT_EQ(kfmeta::ParseCaptureTime("1980:01:02 00:00:01"), 86401);
    EXPECT_EQ(kfmeta::ParseCaptureTime("1979:12:31 23:59:59"), -1);
    EXPECT_EQ(kfmeta::ParseCaptureTime("2055:01:01 00:00:00"), -1);
    EXPECT_EQ(kfmeta::ParseCaptureTime("2024:02:30 00:00:00"), -1);
    EXPECT_EQ(kfmeta::ParseCaptureTime("garbage"), -1);
    // 2050 needs more than 31 bits (25568 days).
    EXPECT_EQ(kfmeta::ParseCaptureTime("2050:01:01 00:00:00"), 2209075200ll);
}

TEST(ModelHelpers, CameraLabel) {
    CExposureSeries s;
    EXPECT_EQ(s.GetCameraLabel(0), "Unknown");
    CExposure* e = new CExposure();
    ASSERT_TRUE(e->Allocate(600, 500));
    e->m_sCameraMake = "Canon";
    e->m_sCameraModel = "Canon EOS 5D Mark IV/β";
    e->m_iIso = 0;
    ASSERT_TRUE(s.AppendExposure(e));
    EXPECT_EQ(s.GetCameraLabel(0), QString::fromUtf8("Canon EOS 5D Mark IV/β"));
    e->m_iIso = 1600;
    EXPECT_EQ(s.GetCameraLabel(1), "Canon EOS 5D Mark IV__ - ISO 1600");
}

// Every pixmap owns its pixels: a later render (here of picture size, on
// large pages) does not change an earlier pixmap, which outlives its exposure.
TEST(ModelHelpers, PixmapsKeepTheirOwnPixels) {
    QPixmap first, second, small;
    {
        CExposure e;
        ASSERT_TRUE(e.Allocate(1200, 500));
        for (auto& v : e.m_vImage) v = 40000;
        e.UpdatePreview();
        first = e.GetPixmap(-1, -1);
        for (auto& v : e.m_vImage) v = 10000;
        e.UpdatePreview();
        second = e.GetPixmap(-1, -1);
        small = e.GetPixmap(100, 100);
    }
    ASSERT_EQ(first.width(), 1200);
    ASSERT_EQ(second.height(), 500);
    EXPECT_EQ(small.width(), 100);
    EXPECT_EQ(small.height(), 41);
    const QImage a = first.toImage(), b = second.toImage();
    const QRgb lighter = a.pixel(0, 0), darker = b.pixel(0, 0);
    EXPECT_GT(qGray(lighter), qGray(darker));
    for (const QPoint p : {QPoint(0, 0), QPoint(1199, 0), QPoint(600, 250), QPoint(1199, 499)}) {
        EXPECT_EQ(a.pixel(p), lighter);
        EXPECT_EQ(b.pixel(p), darker);
    }
}
