// A stop requested while an operator runs makes the task pool skip every
// band it has not started yet. Whatever the operator computes after such a
// pass from the bands' results (counts, sums, order statistics) is then
// made of untouched memory: it must still end cleanly, without reading or
// writing outside its buffers. Every operator of the table is stopped
// before it starts and at its first and second progress report, and the
// stop must be seen to reach the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/child_run.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/progress_hook.h"
#include "core/optables.h"
#include "core/statistics.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "runtime/classification.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_table.h"

namespace {

// Asks for a stop at the n-th progress report of the run (0: never) and
// keeps how many stops had been noticed before it.
class StopAtReport : public kf::core::IProgressHook {
public:
    explicit StopAtReport(int n) : m_left(n) { kf::core::setProgressHook(this); }
    ~StopAtReport() override { kf::core::setProgressHook(nullptr); }
    StopAtReport(const StopAtReport&) = delete;
    StopAtReport& operator=(const StopAtReport&) = delete;
    void stepProgress(int, float) override {
        if (m_left > 0 && --m_left == 0) {
            noticedBefore = MP_UI_StopsNoticed();
            stopped = true;
            MP_UI_SetAbort(1);
        }
    }
    bool stopped = false;
    long noticedBefore = 0;

private:
    int m_left;
};

class StoppedRuns : public CoreTest {
protected:
    // More bands than a small CI machine has cores: the pool's parallel
    // paths are what a stop cuts short.
    void SetUp() override { restore(4); }
};

// The layer row blends fully; every other row at a typical strength.
MP_Params typicalParams(const char* name) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.lummin = 0.05f;
    p.lummax = 0.95f;
    const float cols[7] = {0.5f, 0.25f, 0.75f, 0.4f, 0.6f, 0.2f, 0.8f};
    for (int r = 0; r < MP_MAX_PARAMETER; ++r) {
        p.p[r][0] = 0.30f + 0.04f * float(r);
        for (int c = 1; c < 8; ++c) p.p[r][c] = cols[c - 1];
    }
    const int spline = MP_GetSplineRow(name);
    if (spline >= 0) {
        const float curve[12] = {0, 0.1f, 0.2f, 0.35f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 0.9f, 1, 1};
        for (int i = 0; i < 12; ++i) p.p[spline][i] = curve[i];
    }
    const int geometry = MP_GetGeometryRow(name);
    if (geometry >= 0)
        for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p.p[geometry][i] = 0.0f;
    if (geometry >= 1 && geometry - 1 != spline) {
        p.p[geometry - 1][0] = 0.0f;
        p.p[geometry - 1][1] = 100.0f;
    }
    return p;
}

TEST_F(StoppedRuns, EveryOperatorEndsCleanlyWhenStoppedBeforeOrWhileItRuns) {
    // Above the size where the operators' order statistics count on the pool.
    constexpr int W = 320, H = 240;
    const kftest::Rgb16Image source = kftest::noisyGradient(W, H, 0.03f, 11);
    // The operators that ran to their end although stopped before they
    // started.
    std::vector<std::string> ranThrough;
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) {
        const char* name = MP_OperatorNames[i].name;
        if (!MP_OperatorNames[i].entry) continue;
        // Mask operators write the global mask, which a masked section
        // makes at the picture's size before it runs them.
        const bool mask = MP_IsMaskKernel(name) != 0;
        for (int stopAt : {-1, 1, 2}) {
            SCOPED_TRACE(std::string(name) + " stopped at report " + std::to_string(stopAt));
            kftest::Rgb16Image src = source, dst = source;
            if (mask) MP_UI_AllocGlobalBuffers(W, H);
            MP_Params p = typicalParams(name);
            {
                StopAtReport stop(stopAt > 0 ? stopAt : 0);
                const long noticedBefore = MP_UI_StopsNoticed();
                if (stopAt < 0) MP_UI_SetAbort(1);
                // Texture operators answer that their textures are missing;
                // returning at all is what is checked here, and the sanitizer
                // pass sees any read or write beyond the buffers.
                const int rc = MP_OperatorNames[i].entry(W, H, src.data(), dst.data(), 6, 6, &p);
                // The stop took effect: the run (or the pool under it) saw
                // it after it was asked for. An operator stopped before it
                // starts may instead refuse to run for a reason of its own
                // (missing textures) - or be one of the few that run one
                // short pass on the calling thread without looking.
                const long noticed = MP_UI_StopsNoticed();
                if (stopAt < 0) {
                    if (noticed == noticedBefore && rc == MP_SUCCESS) ranThrough.push_back(name);
                } else if (stop.stopped) {
                    EXPECT_GT(noticed, stop.noticedBefore) << "the stop at a progress report went unnoticed";
                }
            }
            MP_UI_SetAbort(0);
            MP_MT_WaitAllTasks();
            if (mask) MP_UI_FreeGlobalBuffers();
        }
    }
    // Ending a masked section and the weight maps' box blur (one pass on the
    // calling thread, its passes bounded) are the only ones.
    EXPECT_EQ(ranThrough, (std::vector<std::string>{"MP_calcPixelMaskRemove", "MP_calcPixelHDRlinBlurHorVer"}));
}

// Counts a run's looks for the user's stop (each time it gives the progress
// receiver the chance to take the user's input: every 16 rows of a band that
// looks, between the jobs and after the passes of the pool, between the parts
// of serial work) and raises the stop at the n-th look, where the program's
// receiver raises it when the user has asked: a key press is taken at a look.
class StopAtLook : public kf::core::IProgressHook {
public:
    explicit StopAtLook(long n) : m_stopAt(n) { kf::core::setProgressHook(this); }
    ~StopAtLook() override { kf::core::setProgressHook(nullptr); }
    StopAtLook(const StopAtLook&) = delete;
    StopAtLook& operator=(const StopAtLook&) = delete;
    void takeUserInput() override {
        if (++m_looks == m_stopAt) MP_UI_SetAbort(1);
    }
    long looks() const { return m_looks.load(); }
    // The looks the run made after the one that raised the stop.
    long looksAfterStop() const { return m_stopAt > 0 && m_looks >= m_stopAt ? m_looks - m_stopAt : -1; }

private:
    std::atomic<long> m_looks{0};
    const long m_stopAt;
};

// Every step the post-processing run takes after its stack (the blur
// estimate and luminance levels, the photographic settings, denoise and the
// sharpening of each method, the film types' steps) and the stack's own
// sharpening, run as the run calls them at a size where each takes a while:
// a stop raised while the step runs ends it at once, however far it got. On
// one thread every pass is a single band the calling thread works through,
// so a step that does not end when it finds the stop goes on through the
// rest of its passes.
//
// The work is counted, not timed: the stop comes at a share of the looks the
// step's unstopped run makes (a point of its work, the same on any machine;
// the program too raises it only at a look, where it takes the user's
// input), and what the step does after it is told by the looks it makes
// still (a step that goes on passes hundreds: one every 16 rows of each
// band), the pool jobs and fill slices it begins and the row blocks it
// reaches with the stop pending. (A step's later passes ask the pool for
// jobs, which it refuses after a stop: that much of going on is allowed.)
TEST_F(StoppedRuns, EveryFinishingStepStopsFarShortOfItsUnstoppedWork) {
    restore(1);
    constexpr int W = 3000, H = 2000;
    kftest::Rgb16Image photo = kftest::scaledImage(kftest::skimagePhoto("astronaut.png"), W, H);
    ASSERT_EQ(photo.width, W) << "python3-skimage's photographs are part of the set-up";
    kftest::addNoise(photo, 0.01f, 3);
    // Into a picture of its own, so that every run starts from the photo.
    kftest::Rgb16Image out = photo;
    auto kernel = [&out](const char* name) {
        return [name, &out](kftest::Rgb16Image& img) {
            MP_Params p = typicalParams(name);
            (void)OpenCLManager::getInstance()->executeKernel(name, unsigned(img.width), unsigned(img.height),
                                                              img.data(), out.data(), 6, 6, &p, -1, 0.0f, 0.0f);
        };
    };
    struct SStep {
        std::string name;
        std::function<void(kftest::Rgb16Image&)> run;
    };
    std::vector<SStep> steps;
    for (const char* name :
         {"MP_calcPixelSharpen", "MP_calcPixelLocalContrast", "MP_calcPixelWeighedBW", "MP_calcPixelHistogramEqualize",
          "MP_calcPixelLightShadow", "MP_calcPixelGradationLagrange", "MP_calcPixelColorIntensity",
          "MP_calcPixelDeNoiseLumHD", "MP_calcPixelHDLumSharpen", "MP_calcPixelHDSharpen", "MP_calcPixelKernelSharpen",
          "MP_calcPixelGradientSharpen", "MP_calcPixelHueExpose", "MP_calcPixelColorPalette", "MP_calcPixelColorMix",
          "MP_calcPixelVignette", "MP_calcPixelBasicTools", "MP_calcPixelDeNoiseAverage",
          "MP_calcPixelColorTemperature", "MP_calcPixelAddGrain", "MP_calcPixelGaussAura", "MP_calcPixelmanualbwpoint"})
        steps.push_back({name, kernel(name)});
    steps.push_back({"blur estimate", [](kftest::Rgb16Image& img) {
                         MP_Params p;
                         MP_InitParams(&p, 1.0f);
                         (void)MP_calcPSFKernel(img.width, img.height, img.data(), nullptr, &p);
                     }});
    steps.push_back({"luminance levels", [](kftest::Rgb16Image& img) {
                         float levels[3];
                         MP_UI_GetLuminancePercentiles(img.data(), img.width, img.height, 0.05f, 0.5f, 0.95f,
                                                       &levels[0], &levels[1], &levels[2]);
                     }});
    steps.push_back({"automatic colour space", [](kftest::Rgb16Image& img) {
                         (void)MP_UI_CalcAutoLuminanceWeights(img.data(), img.width, img.height, 1);
                     }});

    // A step with fewer looks than this makes them between its few passes
    // (a band of the picture's rows looks 125 times): a stop within a pass
    // is taken when it ends.
    constexpr long kFewestLooks = 100;
    // The looks a step that takes the stop still makes on its way out: the
    // pass that found it ends and the pool looks once more after it, and
    // each loop of the step's serial work over its parts may look once per
    // part as it leaves them out. A step that goes on makes nearly all the
    // looks it had left.
    constexpr long kLooksAfterStop = 16;
    constexpr double kShareOfLooksLeft = 0.1;
    int checked = 0;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        // The sharpeners keep their measurements of a picture for the next
        // run of the same picture: every run here measures afresh.
        kf_sharpen::forgetKeptEstimates();
        long unstopped = 0;
        {
            StopAtLook count(0);
            step.run(photo);
            unstopped = count.looks();
        }
        if (unstopped < kFewestLooks) {
            std::printf("[ measure ] %-30s %6ld looks unstopped: too few to stop in\n", step.name.c_str(), unstopped);
            continue;
        }
        // The stops come at four points of the work, up to 70 % of the
        // looks: a step that ignores a stop there goes on through 30 % of
        // its looks or more.
        for (const double share : {0.1, 0.3, 0.5, 0.7}) {
            kf_sharpen::forgetKeptEstimates();
            const long at = std::max(1L, long(share * double(unstopped)));
            long after = 0;
            {
                StopAtLook stop(at);
                step.run(photo);
                after = stop.looksAfterStop();
            }
            const bool stopped = MP_UI_GetAbort() == 1;
            const long jobs = MP_UI_WorkAfterStop(MP_STOPWORK_JOBS);
            const long slices = MP_UI_WorkAfterStop(MP_STOPWORK_FILL_SLICES);
            const long rowBlocks = MP_UI_WorkAfterStop(MP_STOPWORK_ROW_BLOCKS);
            MP_UI_SetAbort(0);
            MP_MT_WaitAllTasks();
            ++checked;
            std::printf("[ measure ] %-30s %6ld looks unstopped, stopped at look %6ld: %4ld looks after it, %ld row "
                        "blocks\n",
                        step.name.c_str(), unstopped, at, after, rowBlocks);
            EXPECT_TRUE(stopped) << "the stop at look " << at << " of " << unstopped << " did not reach the flag";
            EXPECT_LE(after, std::max(kLooksAfterStop, long(kShareOfLooksLeft * double(unstopped - at))))
                << "looks after a stop at look " << at << " of the step's " << unstopped;
            // No job of the pool begins after the stop (on one thread the
            // flag is looked at before each), and the band that was running
            // ends at the first block of rows it reaches: a band that looks
            // and goes on reaches one every 16 of its rows.
            EXPECT_EQ(jobs, 0);
            EXPECT_EQ(slices, 0);
            EXPECT_LE(rowBlocks, 2);
        }
    }
    // The long steps were stopped at all.
    EXPECT_GE(checked, 30);
}

}  // namespace
