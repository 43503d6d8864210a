// The job pool: the batch schedule (instrumented start and end order), the
// ops that do nothing, brightness matching, the alignment sequence of op 29,
// the brush and blur ops and the buffer-file ops' statuses.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_align_settings.h"
#include "core/mp_settings.h"
#include "core/mp_types.h"
#include "core/statistics.h"
#include "merge/align.h"
#include "merge/alignment_jobs.h"
#include "merge/buffer_coding.h"

#ifdef KF_TESTS_WITH_OPENCV
#include "merge/align_photos.h"
#endif

using kftest::Rgb16Image;

namespace {

struct Event {
    int job;
    bool started;
};
std::mutex g_eventsMutex;
std::vector<Event> g_events;
// Each job stays a while after it started, so jobs of one batch overlap.
void record(int job, bool started) {
    {
        std::lock_guard<std::mutex> lock(g_eventsMutex);
        g_events.push_back({job, started});
    }
    if (started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

class JobPool : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_events.clear();
        kf::merge::SetJobObserver(&record);
    }
    void TearDown() override {
        kf::merge::SetJobObserver(nullptr);
        CoreTest::TearDown();
    }
};

// Position of an event in the recorded order.
int positionOf(int job, bool started) {
    for (size_t i = 0; i < g_events.size(); ++i)
        if (g_events[i].job == job && g_events[i].started == started) return int(i);
    return -1;
}

}  // namespace

TEST_F(JobPool, FortyJobsRunAsABatchOf32ThenEight) {
    MP_UI_SetMultiThreadedTasks(1);
    CAlignmentThreadPool pool(kMaxConcurrentJobs);
    EXPECT_EQ(pool.m_iMaxConcurrent, 32);
    for (int i = 0; i < 40; ++i) pool.AddJob(eNONE)->m_iIndex = i;
    pool.Run();
    ASSERT_EQ(g_events.size(), 80u);
    // Every one of the first 32 has ended before any of the last 8 starts.
    int lastEndOfFirst = -1, firstStartOfRest = 1 << 30;
    for (int i = 0; i < 32; ++i) lastEndOfFirst = std::max(lastEndOfFirst, positionOf(i, false));
    for (int i = 32; i < 40; ++i) firstStartOfRest = std::min(firstStartOfRest, positionOf(i, true));
    EXPECT_LT(lastEndOfFirst, firstStartOfRest);
    for (const CAlignmentThread* j : pool.m_vJobs) {
        EXPECT_TRUE(j->isFinished());
        EXPECT_EQ(j->m_iResult, 0);
    }
}

TEST_F(JobPool, BatchSizeAndSingleThreadedOrder) {
    struct Case {
        int multithreaded, requested, expected;
    } cases[] = {{1, 0, 1}, {1, 5, 5}, {1, 500, 32}, {0, 32, 1}};
    for (const Case& c : cases) {
        MP_UI_SetMultiThreadedTasks(c.multithreaded);
        EXPECT_EQ(CAlignmentThreadPool(c.requested).m_iMaxConcurrent, c.expected) << c.requested;
    }
    // One at a time: start, end, start, end ... in the order added.
    MP_UI_SetMultiThreadedTasks(0);
    CAlignmentThreadPool pool(32);
    for (int i = 0; i < 6; ++i) pool.AddJob(eNONE)->m_iIndex = i;
    pool.Run();
    ASSERT_EQ(g_events.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g_events[size_t(2 * i)].job, i);
        EXPECT_TRUE(g_events[size_t(2 * i)].started);
        EXPECT_EQ(g_events[size_t(2 * i + 1)].job, i);
        EXPECT_FALSE(g_events[size_t(2 * i + 1)].started);
    }
    CAlignmentThreadPool empty(4);
    empty.Run();  // returns at once
    MP_UI_SetMultiThreadedTasks(1);
}

TEST_F(JobPool, UnknownCodesDoNothing) {
    Rgb16Image img = kftest::noisyGradient(32, 16, 0.05f, 2);
    const Rgb16Image before = img;
    std::vector<int16_t> mask(32 * 16, 7);
    CAlignmentThreadPool pool(4);
    for (int op : {0, 33, -1, 1000}) {
        CAlignmentThread* j = pool.AddJob(op);
        j->m_pImage = j->m_pReference = img.data();
        j->m_pMask = mask.data();
        j->m_iWidth = 32;
        j->m_iHeight = 16;
    }
    pool.Run();
    for (const CAlignmentThread* j : pool.m_vJobs) EXPECT_EQ(j->m_iResult, 0);
    EXPECT_EQ(img.px, before.px);
    EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](int16_t v) { return v == 7; }));
}

TEST_F(JobPool, BrightnessMatchingReachesTheTarget) {
    // An exposure of mean luminance about 0.30 brought to 0.50; the full
    // size and the preview change alike.
    Rgb16Image full = kftest::noisyGradient(400, 300, 0.03f, 5);
    for (auto& v : full.px) v = uint16_t(float(v) * 0.6f);
    Rgb16Image preview = kftest::scaledImage(full, 200, 150);
    const float c = MP_UI_GetAverageLuminanceFull(200.0f, 150.0f, preview.data());
    ASSERT_NEAR(c, 0.30f, 0.05f);
    CAlignmentThreadPool pool(2);
    CAlignmentThread* j = pool.AddJob(eMATCH_BRIGHTNESS);
    j->m_pReference = full.data();
    j->m_iWidth = 400;
    j->m_iHeight = 300;
    j->m_pImage2 = preview.data();
    j->m_iWidth2 = 200;
    j->m_iHeight2 = 150;
    j->m_fLuminance = c;
    j->m_fTargetLuminance = 0.5f;
    pool.Run();
    EXPECT_EQ(j->m_iResult, 0);
    EXPECT_NEAR(MP_UI_GetAverageLuminanceFull(200.0f, 150.0f, preview.data()), 0.5f, 0.01f);
    EXPECT_NEAR(MP_UI_GetAverageLuminanceFull(400.0f, 300.0f, full.data()), 0.5f, 0.01f);

    // Already at the target: nothing changes.
    const Rgb16Image keep = full;
    EXPECT_EQ(MP_MatchBrightness(full.data(), 400, 300, preview.data(), 200, 150, 0.4f, 0.4f), 0);
    EXPECT_EQ(full.px, keep.px);
}

TEST_F(JobPool, BrushAndBlurOps) {
    constexpr int w = 60, h = 40;
    // Hard brush near the left border in panorama mode also strokes the
    // right border (x - w, then x + w).
    MP_UI_SetPanoramaSource(1);
    std::vector<int16_t> mask(w * h, 0);
    {
        CAlignmentThreadPool pool(2);
        CAlignmentThread* j = pool.AddJob(eBRUSH_HARD);
        j->m_pMask = mask.data();
        j->m_iWidth = w;
        j->m_iHeight = h;
        j->m_fBrushX = 1.0f;
        j->m_fBrushY = 20.0f;
        j->m_fBrushRadius = 6.0f;
        j->m_fBrushStrength = -1.0f;
        pool.Run();
    }
    EXPECT_EQ(mask[size_t(20) * w + 1], -32767);
    EXPECT_LT(mask[size_t(20) * w + (w - 2)], 0);
    MP_UI_SetPanoramaSource(0);
    // Op 9 blurs the map in place with the parameter block.
    MP_Params p{};
    p.p[0][0] = 4.0f;
    p.p[1][0] = 1.0f;
    {
        CAlignmentThreadPool pool(2);
        CAlignmentThread* j = pool.AddJob(eBLUR_MASK);
        j->m_pMask = mask.data();
        j->m_iWidth = w;
        j->m_iHeight = h;
        j->m_pParams = &p;
        pool.Run();
    }
    EXPECT_GT(mask[size_t(20) * w + 1], -32767);
    EXPECT_LT(mask[size_t(20) * w + 6], 0);
}

TEST_F(JobPool, BufferOpsReportShortReads) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/buf.dat";
    std::vector<uint8_t> data(64 * 32 * 2, 0x5A), back(data.size(), 0);
    auto run = [&](int op, uint8_t* buffer, const QString& path) {
        CAlignmentThreadPool pool(1);
        CAlignmentThread* j = pool.AddJob(op);
        j->m_pScratch = buffer;
        j->m_iWidth = 64;
        j->m_iHeight = 32;
        j->m_iBytesPerPixel = 2;
        j->m_sFilePath = path;
        pool.Run();
        return j->m_iResult;
    };
    EXPECT_EQ(run(eWRITE_BUFFER, data.data(), file), 0);
    EXPECT_EQ(run(eREAD_BUFFER, back.data(), file), 0);
    EXPECT_EQ(back, data);
    // A missing file is an error for the caller, not a silent zero buffer.
    EXPECT_NE(run(eREAD_BUFFER, back.data(), dir.path() + "/missing.dat"), 0);
    EXPECT_NE(run(eWRITE_BUFFER, data.data(), dir.path() + "/no/such/folder.dat"), 0);
}

#ifdef KF_TESTS_WITH_OPENCV
TEST_F(JobPool, ScrollRotateZoomGoesOnAfterAFruitlessShift) {
    // A turned exposure: no shift improves it, so op 29 stops shifting
    // after the first try and still turns and zooms; its result is the
    // zoom's and its image the one the three steps give one by one.
    MP_UI_SetAlignQuality(1);
    MP_UI_CalcZoomTable(1);
    const int w = 1200, h = 800;
    const Rgb16Image a = kfalign::photo("coffee.png", w, h);
    if (a.width == 0) FAIL() << "no photograph (the set-up installs python3-skimage)";
    const auto ref = kfalign::levelMap(a);
    const Rgb16Image b = kfalign::warpedForAlignment(kfalign::darkened(a), kfalign::turn(-0.8 * 3.14159265 / 180, 600, 400));

    Rgb16Image manual = b;
    float before = 0, after = 1;
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    const int scrollRc = AlignScroll(nullptr, a.data(), manual.data(), w, h, 0.5f, &before, &after, &x0, &y0, &x1,
                                     &y1, ref.data());
    ASSERT_EQ(scrollRc, MP_ALIGN_NOGAIN);
    const int rotateRc = AlignRotate(nullptr, a.data(), manual.data(), w, h, 1, &before, &after, &x0, &y0, &x1, &y1,
                                     ref.data());
    EXPECT_EQ(rotateRc, 0);
    const int zoomRc =
        AlignZoom(nullptr, a.data(), manual.data(), w, h, 1, &before, &after, &x0, &y0, &x1, &y1, ref.data());

    Rgb16Image pooled = b;
    CAlignmentThreadPool pool(1);
    CAlignmentThread* j = pool.AddJob(eALIGN_SCROLL_ROTATE_ZOOM);
    j->m_pReference = const_cast<uint16_t*>(a.data());
    j->m_pImage = pooled.data();
    j->m_pReferenceLevels = const_cast<uint8_t*>(ref.data());
    j->m_iWidth = w;
    j->m_iHeight = h;
    j->m_fRadius = 0.5f;
    j->m_iInterpolation = 1;
    pool.Run();
    EXPECT_EQ(j->m_iResult, zoomRc);
    EXPECT_EQ(pooled.px, manual.px);
    EXPECT_EQ(j->m_iX0, x0);
    EXPECT_EQ(j->m_iY0, y0);
    EXPECT_EQ(j->m_iX1, x1);
    EXPECT_EQ(j->m_iY1, y1);
}
#endif

TEST_F(JobPool, WeightBlurJobReturnsTheBlursResult) {
    // Two passes of radius 1 on a constant 1000: the blur's fixed point
    // gives 896; a missing map gives -1.
    constexpr int w = 24, h = 10;
    std::vector<uint16_t> src(w * h, 1000), dst(w * h, 0);
    MP_Params p{};
    p.p[0][0] = 2.0f;
    p.p[1][0] = 2.0f;
    CAlignmentThreadPool pool(2);
    CAlignmentThread* ok = pool.AddJob(eBLUR_WEIGHTS);
    ok->m_pReference = src.data();
    ok->m_pImage = dst.data();
    ok->m_iWidth = w;
    ok->m_iHeight = h;
    ok->m_pParams = &p;
    CAlignmentThread* missing = pool.AddJob(eBLUR_WEIGHTS);
    missing->m_pImage = dst.data();
    missing->m_iWidth = w;
    missing->m_iHeight = h;
    missing->m_pParams = &p;
    pool.Run();
    EXPECT_EQ(ok->m_iResult, 0);
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](uint16_t v) { return v == 896; }));
    EXPECT_EQ(missing->m_iResult, -1);
}
