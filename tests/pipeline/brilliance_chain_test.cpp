// The dock's brilliance and haze blocks run the real levels operators:
// their calls reach the style family's entries through the runner, and the
// brilliance block raises the contrast of a photograph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/test_images.h"
#include "pipeline_support.h"
#include "runtime/operator_table.h"

using namespace kftest;

namespace {

class BrillianceChain : public PipelineTest {
protected:
    CFakeDock dock;
    void SetUp() override {
        PipelineTest::SetUp();
        dock.table = {CFakeDock::neutralRecord(), CFakeDock::neutralRecord()};
        kfpipeline::SetPostProcessingDock(&dock);
        runner.passThrough = true;
    }
};

double lumSpread(const uint16_t* px, size_t pixels) {
    double s = 0, s2 = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const double l = (0.3 * px[i * 3] + 0.59 * px[i * 3 + 1] + 0.11 * px[i * 3 + 2]) / 65535.0;
        s += l;
        s2 += l * l;
    }
    const double m = s / double(pixels);
    return std::sqrt(std::max(0.0, s2 / double(pixels) - m * m));
}

TEST_F(BrillianceChain, BrillianceRaisesTheContrastOfAPhotograph) {
    for (const char* name : {"MP_calcPixelWeighedBW", "MP_calcPixelHistogramEqualize"})
        ASSERT_NE(MP_OperatorNames[MP_FindOperator(name)].entry, nullptr) << name;
    const Rgb16Image photo = skimagePhoto("coffee.png");
    if (photo.px.empty()) FAIL() << "python3-skimage photographs not installed (the set-up installs python3-skimage)";
    // A flat copy, as a hazy shot would be.
    std::vector<uint16_t> img(photo.px.size());
    for (size_t i = 0; i < img.size(); ++i) img[i] = uint16_t(0.25f * 65535.0f + 0.5f * float(photo.px[i]));
    const int size[2] = {photo.width, photo.height};
    const int box[2] = {-1, -1};
    kftest::runState().InitBuffer(img.data(), size, box, false);
    dock.brillance = 0.5f;
    // The picture as it leaves the brilliance block: copied when the run
    // reaches the next kernel.
    std::vector<uint16_t> before, after;
    const size_t pixels = size_t(photo.width) * size_t(photo.height);
    runner.onCall = [&](const SKernelCall& c) {
        if (c.width != photo.width || c.height != photo.height) return;
        if (before.empty() && c.kernel == "MP_calcPixelWeighedBW")
            before.assign(c.source, c.source + pixels * 3);
        else if (after.empty() && !before.empty() && c.kernel != "MP_calcPixelHistogramEqualize")
            after.assign(c.source, c.source + pixels * 3);
    };
    CPostProcessing p;
    kftest::runStack(p, photo.width, photo.height, false);
    const std::vector<std::string> n = runner.names();
    const auto first = std::find(n.begin(), n.end(), "MP_calcPixelWeighedBW");
    ASSERT_NE(first, n.end());
    ASSERT_NE(first + 1, n.end());
    EXPECT_EQ(*(first + 1), "MP_calcPixelHistogramEqualize");
    ASSERT_EQ(before.size(), pixels * 3);
    ASSERT_EQ(after.size(), pixels * 3);
    EXPECT_GT(lumSpread(after.data(), pixels), lumSpread(before.data(), pixels) * 1.3);
}

// The run reads the dock's sharpening values once, as one copy, when the
// chains start: a dock that answers its single getters with other values
// (the user moved a slider meanwhile) does not reach this run.
class CCopyOnlyDock : public CFakeDock {
public:
    kfpipeline::SSharpenValues copy;
    mutable int copies = 0;
    kfpipeline::SSharpenValues SharpenValues() const override {
        ++copies;
        return copy;
    }
};

TEST_F(BrillianceChain, TheRunReadsOneCopyOfTheSharpeningValues) {
    CCopyOnlyDock copyDock;
    copyDock.table = dock.table;
    copyDock.brillance = 0.0f;  // the getters: no brilliance
    copyDock.fog = 0.7f;        // ... but haze
    copyDock.copy.fBrillance = 0.5f;
    copyDock.copy.fFog = 0.0f;
    kfpipeline::SetPostProcessingDock(&copyDock);
    std::vector<uint16_t> img(size_t(64) * 48 * 3, 20000);
    const int size[2] = {64, 48};
    const int box[2] = {-1, -1};
    kftest::runState().InitBuffer(img.data(), size, box, false);
    CPostProcessing p;
    kftest::runStack(p, 64, 48, false);
    const std::vector<std::string> n = runner.names();
    EXPECT_NE(std::find(n.begin(), n.end(), "MP_calcPixelHistogramEqualize"), n.end());
    EXPECT_EQ(std::find(n.begin(), n.end(), "MP_calcPixelLightShadow"), n.end());
    EXPECT_GE(copyDock.copies, 1);
    kfpipeline::SetPostProcessingDock(&dock);
}

}  // namespace
