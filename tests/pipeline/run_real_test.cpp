// The run with the real operators on a synthetic picture, on the CPU and on
// the OpenCL CPU device.
#include "common/opencl_support.h"
#include "common/test_images.h"
#include "pipeline_support.h"
#include "runtime/classification.h"

using namespace kftest;

namespace {

// Three sharpening operators that share one curve. Each has the geometry row last and a combo row
// with mode 0.
CPostProcessing sharpeningStack() {
    CPostProcessing p;
    // The even entries climb from 0 to 1 in steps of 0.2 and the odd ones rise from 0.7 to 1, so
    // the curve is never zero.
    const float rising[12] = {0, 0.7f, 0.2f, 0.8f, 0.4f, 0.9f, 0.6f, 1, 0.8f, 1, 1, 1};
    SPPParameter curve = row(eSPLINE, {});
    std::copy(rising, rising + 12, curve.pfValues);
    p.m_vOperators = {
        op("MP_calcPixelSharpen", {row(eSLIDER, {0.6f}), curve, row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelHDLumSharpen",
           {row(eSLIDER, {0.5f}), row(eSLIDER, {0.3f}), curve, row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelLocalContrast",
           {row(eSLIDER, {0.3f}), row(eSLIDER, {0.45f}), curve, row(eCOMBO, {0, 100}), row(eGEO, {})}),
    };
    return p;
}

// Counts the transfers of whole images to and from the device.
std::atomic<int> g_writes{0}, g_reads{0};
// Only a transfer of exactly this many bytes is counted, which keeps smaller buffers such as
// parameters out of the totals. It must be set before the counting functions are installed.
size_t g_imageBytes = 0;
// The manager's own entry points are kept here, both for the counting functions to forward to and
// for putting them back afterwards.
decltype(&::clEnqueueWriteBuffer) g_realWrite = nullptr;
decltype(&::clEnqueueReadBuffer) g_realRead = nullptr;
cl_int CL_API_CALL countingWrite(cl_command_queue q, cl_mem b, cl_bool blocking, size_t offset, size_t size,
                                 const void* ptr, cl_uint n, const cl_event* wait, cl_event* ev) {
    if (size == g_imageBytes) ++g_writes;
    return g_realWrite(q, b, blocking, offset, size, ptr, n, wait, ev);
}
cl_int CL_API_CALL countingRead(cl_command_queue q, cl_mem b, cl_bool blocking, size_t offset, size_t size, void* ptr,
                                cl_uint n, const cl_event* wait, cl_event* ev) {
    if (size == g_imageBytes) ++g_reads;
    return g_realRead(q, b, blocking, offset, size, ptr, n, wait, ev);
}

}  // namespace

// Based on the OpenCL fixture and not on PipelineTest, so no recording runner is installed and the
// kernels really run. For the same reason it has to free the shared buffers itself.
class RealRun : public OpenCLCpuTest {
protected:
    void TearDown() override {
        kftest::runState().Free();
        OpenCLCpuTest::TearDown();
    }
    // This member hides the helper of the same name, which is why the call inside is written with
    // kftest:: in front.
    static Rgb16Image runStack(const Rgb16Image& src, int forceMode) {
        MP_UI_SetCalcForceMode(forceMode);
        const int size[2] = {src.width, src.height};
        const int box[2] = {-1, -1};
        CPostProcessing p = sharpeningStack();
        kftest::runState().InitBuffer(src.data(), size, box, false);
        kftest::runStack(p, src.width, src.height, false);
        Rgb16Image out(src.width, src.height);
        // Copied out because the next InitBuffer() on the shared state may overwrite the work
        // buffer.
        std::copy(kftest::runState().WorkBuffer(), kftest::runState().WorkBuffer() + out.px.size(), out.px.begin());
        return out;
    }
};

TEST_F(RealRun, SharpeningStackAgreesOnCpuAndDevice) {
    const Rgb16Image src = noisyGradient(2000, 1500, 0.02f, 5);
    MP_UI_SetVerbose(1);
    testing::internal::CaptureStdout();
    const Rgb16Image cpu = runStack(src, MP_CALCMODE_CPU);
    const std::string log = testing::internal::GetCapturedStdout();
    MP_UI_SetVerbose(0);
    EXPECT_NE(log.find(" ms Process()\n"), std::string::npos);
    // Without this check two runs that did nothing would also agree with each other.
    EXPECT_GT(maxDiff(cpu, src), 100);  // the stack changed the picture

    useDevice();
    const Rgb16Image dev = runStack(src, MP_CALCMODE_OPENCL_CPU);
    // Rounding may differ between the two paths, so 3 steps out of 65535 are allowed.
    EXPECT_LE(maxDiff(cpu, dev), 3);
    // The run must leave the calculation mode as the caller set it.
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_OPENCL_CPU);
}

TEST_F(RealRun, ConsecutiveDeviceStepsStayOnTheDevice) {
    const int w = 240, h = 160;
    // The test only makes sense for a kernel that may run on a device, so it stops here if the
    // classification changes.
    ASSERT_EQ(MP_IsFullImageKernel("MP_calcPixelDeNoiseLumHD"), 0);
    const Rgb16Image src = noisyGradient(w, h, 0.03f, 8);
    CPostProcessing p;
    const float rising[12] = {0, 0.7f, 0.2f, 0.8f, 0.4f, 0.9f, 0.6f, 1, 0.8f, 1, 1, 1};
    SPPParameter curve = row(eSPLINE, {});
    std::copy(rising, rising + 12, curve.pfValues);
    const SPPOperator dn = op("MP_calcPixelDeNoiseLumHD",
                              {row(eSLIDER, {0.8f}), row(eSLIDER, {0.5f}), curve, row(eCOMBO, {0, 100}), row(eGEO, {})});
    p.m_vOperators = {dn, dn};

    OpenCLManager* m = mgr();
    g_realWrite = m->m_clEnqueueWriteBuffer;
    g_realRead = m->m_clEnqueueReadBuffer;
    // Three channels of two bytes make 6 bytes a pixel: 240 * 160 * 6 = 230400.
    g_imageBytes = (size_t)w * h * 6;
    g_writes = 0;
    g_reads = 0;
    // Swapped in only around the one run. The real functions go back right after it, before the
    // CPU run and before any other test uses the manager.
    m->m_clEnqueueWriteBuffer = countingWrite;
    m->m_clEnqueueReadBuffer = countingRead;
    const int size[2] = {w, h};
    const int box[2] = {-1, -1};
    kftest::runState().InitBuffer(src.data(), size, box, false);
    kftest::runStack(p, w, h, false);
    m->m_clEnqueueWriteBuffer = g_realWrite;
    m->m_clEnqueueReadBuffer = g_realRead;
    // Four device calls (each denoise runs in two parts): one upload at the
    // start and one read-back at the end.
    EXPECT_EQ(g_writes.load(), 1);
    EXPECT_EQ(g_reads.load(), 1);

    // The device result has to be saved before InitBuffer() loads the source again for the CPU
    // run.
    Rgb16Image dev(w, h);
    std::copy(kftest::runState().WorkBuffer(), kftest::runState().WorkBuffer() + dev.px.size(), dev.px.begin());
    useCPU();
    kftest::runState().InitBuffer(src.data(), size, box, false);
    kftest::runStack(p, w, h, false);
    Rgb16Image cpu(w, h);
    std::copy(kftest::runState().WorkBuffer(), kftest::runState().WorkBuffer() + cpu.px.size(), cpu.px.begin());
    EXPECT_LE(maxDiff(cpu, dev), 3);
}

TEST_F(RealRun, InitBufferScalesAndReusesAndPixmapMeasuresBorder) {
    const Rgb16Image src = noisyGradient(600, 400, 0.01f, 2);
    const int size[2] = {600, 400};
    // The smaller of the two ratios wins: 210 / 600 = 0.35 and 160 / 400 = 0.4, so the height
    // becomes 400 * 0.35 = 140 and the proportions are kept.
    const int box[2] = {210, 160};
    kftest::runState().InitBuffer(src.data(), size, box, true);
    int w = 0, h = 0;
    kftest::runState().PresetBufferSize(&w, &h);
    EXPECT_EQ(w, 210);
    EXPECT_EQ(h, 140);
    const unsigned short* first = kftest::runState().PresetBuffer();
    kftest::runState().InitBuffer(src.data(), size, box, true);
    EXPECT_EQ(kftest::runState().PresetBuffer(), first);  // same size: reused
    // A preset fill leaves the work buffer alone. It is null here only because the tests before
    // this one freed the shared state.
    EXPECT_EQ(kftest::runState().WorkBuffer(), nullptr);

    const QPixmap tile = kftest::runState().Pixmap(false, true);
    EXPECT_EQ(tile.size(), QSize(210, 140));
    unsigned char r = 0, g = 0, b = 0;
    kfmodel::GetBorderColor(&r, &g, &b);
    EXPECT_EQ(r, 46);
    const int full[2] = {-1, -1};
    // A pure red picture at full size: after it is drawn, the border colour must have moved from
    // 46 to a strong red with little green.
    kftest::runState().InitBuffer(uniformImage(600, 400, 65535, 0, 0).data(), size, full, false);
    const QPixmap main = kftest::runState().Pixmap(true, false);
    EXPECT_EQ(main.size(), QSize(600, 400));
    kfmodel::GetBorderColor(&r, &g, &b);
    EXPECT_GT(r, 200);
    EXPECT_LT(g, 50);
    EXPECT_FALSE(kftest::runState().HistogramPixmap(256, 100, true, true, true, true, false).isNull());

    kftest::runState().Free();
    EXPECT_EQ(kftest::runState().PresetBuffer(), nullptr);
    kftest::runState().PresetBufferSize(&w, &h);
    EXPECT_EQ(w, 210);  // the recorded size stays
}
