// OpenCL runtime binding, device set-up and program build against the
// installed runtime (PoCL's CPU device), the check program, and the
// behaviour without a runtime library.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <string>

#include "common/opencl_support.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "runtime/kernel_benchmark.h"
#include "runtime/kernel_settings.h"
#include "runtime/kernel_source.h"
#include "runtime/opencl_check.h"
#include "runtime/opencl_runtime.h"

using kftest::OpenCLCpuTest;

// The tests drive one shared OpenCLManager and compare what it holds or returns with an
// independent source: the device itself, the generated header, or a plain CPU run. The device
// tests take the manager from the OpenCLCpuTest fixture, while the missing-library test deletes it
// and makes its own. Allocation limits, the forced calculation mode and the force-CPU flags
// outlive a single call, so tests that change them set what they need first and put back what
// could mislead a later test. The check program runs as a separate process and is judged by its
// result and output.
TEST_F(OpenCLCpuTest, LoadLibraryBindsAllEntryPointsInOrder) {
    OpenCLManager* m = mgr();
    EXPECT_TRUE(m->m_device.loaded);
    EXPECT_EQ(m->m_device.boundEntryPoints, MP_CL_ENTRY_POINT_COUNT);
    // The order must match MP_CLEntryPointNames, since the loop below uses one index for both and
    // would otherwise blame the wrong function.
    const void* ptrs[] = {
        (void*)m->m_clGetPlatformIDs,      (void*)m->m_clGetPlatformInfo,     (void*)m->m_clGetDeviceIDs,
        (void*)m->m_clGetDeviceInfo,       (void*)m->m_clCreateContext,       (void*)m->m_clReleaseContext,
        (void*)m->m_clCreateProgramWithSource, (void*)m->m_clBuildProgram, (void*)m->m_clGetProgramBuildInfo,
        (void*)m->m_clReleaseProgram,      (void*)m->m_clCreateCommandQueue,  (void*)m->m_clReleaseCommandQueue,
        (void*)m->m_clEnqueueWriteBuffer,  (void*)m->m_clEnqueueReadBuffer,   (void*)m->m_clCreateBuffer,
        (void*)m->m_clReleaseMemObject,    (void*)m->m_clCreateKernel,        (void*)m->m_clSetKernelArg,
        (void*)m->m_clEnqueueNDRangeKernel, (void*)m->m_clReleaseKernel,      (void*)m->m_clFlush,
        (void*)m->m_clFinish};
    // Fatal on purpose: the loop runs to MP_CL_ENTRY_POINT_COUNT and would read past a shorter
    // array.
    ASSERT_EQ(sizeof(ptrs) / sizeof(ptrs[0]), size_t(MP_CL_ENTRY_POINT_COUNT));
    for (int i = 0; i < MP_CL_ENTRY_POINT_COUNT; ++i) EXPECT_NE(ptrs[i], nullptr) << MP_CLEntryPointNames[i];
    EXPECT_STREQ(MP_CLEntryPointNames[0], "clGetPlatformIDs");
    EXPECT_STREQ(MP_CLEntryPointNames[21], "clFinish");
}

// Asks the device for its maximum through the manager's own bound functions, then compares that
// with the stored limit. A device reporting 1073741824 bytes must give 1073610752.
TEST_F(OpenCLCpuTest, ModeTwoLimitIsDeviceMaximumMinus131072) {
    OpenCLManager* m = mgr();
    cl_platform_id platform = nullptr;
    ASSERT_EQ(m->m_clGetPlatformIDs(1, &platform, nullptr), CL_SUCCESS);
    cl_device_id device = nullptr;
    ASSERT_EQ(m->m_clGetDeviceIDs(platform, CL_DEVICE_TYPE_CPU, 1, &device, nullptr), CL_SUCCESS);
    cl_ulong maxAlloc = 0;
    ASSERT_EQ(m->m_clGetDeviceInfo(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc), &maxAlloc, nullptr),
              CL_SUCCESS);
    // Has to come before the getter, which returns the limit stored by this call.
    ASSERT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), 0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), double(maxAlloc) - 131072.0);
    // Modes other than 2 and 3 are refused.
    EXPECT_EQ(m->setMaxMemAllocSize(1), -1);
}

TEST_F(OpenCLCpuTest, BuiltSourceIsHeaderThenResource) {
    const QByteArray built = mgr()->m_device.builtSource;
    ASSERT_FALSE(built.isEmpty());
    EXPECT_TRUE(built.startsWith("#define CL_DISABLE_PixelEnhance \r\n"));
    // Splitting at the line feed leaves the carriage return on each header line, hence the \r in
    // the expected strings.
    const QList<QByteArray> lines = built.split('\n');
    ASSERT_GT(lines.size(), 49);
    // Index 48 is the last of the header's 49 lines; the kernel source starts right after it.
    EXPECT_EQ(lines[48], QByteArray("#define FEATURE_FILTERLIST_LAYEREFFECT \r"));
    EXPECT_EQ(lines[46], QByteArray("#define FEATURE_FILTERLIST_GEOMETRY \r"));
    EXPECT_EQ(lines[24], QByteArray("#define CL_DISABLE_PixelSharpen \r"));
    const QByteArray header = MP_CLBuildHeader();
    EXPECT_EQ(header.count("\r\n"), 49);
    // Whatever follows the header must be the kernel source byte for byte, so nothing may be
    // inserted between the two.
    EXPECT_EQ(built.mid(header.size()), MP_KernelSource());
}

TEST_F(OpenCLCpuTest, DisabledKernelIsMissingBuiltKernelsExist) {
    OpenCLManager* m = mgr();
    struct Case { const char* name; bool exists; };
    const Case cases[] = {{"MP_calcPixelSharpen", false},
                          {"MP_calcPixelDeNoiseLumUHD", false},
                          {"MP_calcPixelDeNoiseLumHD", true},
                          {"MP_calcPixelDeNoiseMedian", true}};
    for (const Case& c : cases) {
        cl_int err = 0;
        cl_kernel k = m->m_clCreateKernel(m->m_cpuProgram, c.name, &err);
        // A kernel counts as present only with both a success status and a handle.
        EXPECT_EQ(err == CL_SUCCESS && k != nullptr, c.exists) << c.name << " status " << err;
        if (k) m->m_clReleaseKernel(k);
    }
}

// The capture spans both calls, so the single expected line also proves that the call with status
// 0 printed nothing.
TEST(OpenCLCheckErr, SuccessPrintsNothing) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(checkErr(0, "anything"));
    EXPECT_FALSE(checkErr(-5, "clFinish"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR checkErr: clFinish (-5)\n");
}

// Without the runtime library the manager says so and every run takes the CPU.
TEST_F(CoreTest, MissingRuntimeLibraryRunsEverythingOnCPU) {
    // Drops a manager left by an earlier test, whose library may already be loaded.
    OpenCLManager::deleteInstance();
    OpenCLManager* m = OpenCLManager::getInstance();
    // Must be set before loadLibrary, which takes the file name from here.
    m->m_device.libraryFileName = QStringLiteral("libKeenframeNoSuchOpenCL.so.1");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m->loadLibrary());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("libKeenframeNoSuchOpenCL.so.1 could not be loaded"), std::string::npos) << out;
    EXPECT_EQ(m->m_device.boundEntryPoints, 0);
    EXPECT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), -1);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), 0.0);
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_CPU), -1);

    // Even a device mode forced with a limit cannot reach OpenCL.
    kftest::Rgb16Image img = kftest::makeGradient(64, 48);
    kftest::addNoise(img, 0.05f, 3);
    kftest::Rgb16Image viaManager(64, 48), cpu(64, 48);
    MP_Params params;
    MP_InitParams(&params);
    params.p[0][0] = 0.6f;
    params.p[1][0] = 0.5f;
    const float curve[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    for (int i = 0; i < 12; ++i) params.p[2][i] = curve[i];
    params.p[3][1] = 100.0f;
    // Copied before the first run, which gets a writable pointer to params, so both runs start
    // from the same values.
    MP_Params p2 = params;
    // Set by hand because the call above was refused. The image takes 64 * 48 * 3 * 2 = 18432
    // bytes, so its size cannot be what sends the run to the CPU.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 1e9);
    MP_UI_SetCalcForceMode(MP_CALCMODE_OPENCL_CPU);
    EXPECT_EQ(m->executeKernel("MP_calcPixelDeNoiseLumHD", 64, 48, img.data(), viaManager.data(), 6, 6, &params, -1,
                               0, 0),
              0);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    EXPECT_EQ(m->executeKernel("MP_calcPixelDeNoiseLumHD", 64, 48, img.data(), cpu.data(), 6, 6, &p2, -1, 0, 0), 0);
    // Exact equality, without tolerance: the fallback must take the same CPU path as the forced
    // run.
    EXPECT_EQ(viaManager.px, cpu.px);
    // Removes the manager with the false library name, so that no later test picks it up.
    OpenCLManager::deleteInstance();
    OpenCLManager::deleteInstance();  // a second call does nothing
    EXPECT_EQ(g_OpenCLManager, nullptr);
}

namespace {
QString checkProgram() {
    // The check program is built next to the program, in the build's src folder.
    return QDir(QCoreApplication::applicationDirPath() + "/../src").absoluteFilePath(MP_OPENCL_CHECK_PROGRAM);
}
}  // namespace

TEST(OpenCLCheckProgram, ExitsZeroWithTheInstalledRuntime) {
    if (!QFile::exists(checkProgram())) GTEST_SKIP() << "check program not built";
    QString out;
    EXPECT_TRUE(MP_RunOpenCLCheck(checkProgram(), 60000, {}, QProcessEnvironment::systemEnvironment(), &out))
        << out.toStdString();
    EXPECT_TRUE(out.contains("OK")) << out.toStdString();
}

TEST(OpenCLCheckProgram, FailsWithoutPlatformsAndForRelativePaths) {
    if (!QFile::exists(checkProgram())) GTEST_SKIP() << "check program not built";
    // The OpenCL loader looks for its vendor files in this empty folder and finds no platform. The
    // variable goes only into the child's environment, so this process keeps its own runtime.
    QTemporaryDir emptyVendors;
    ASSERT_TRUE(emptyVendors.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OCL_ICD_VENDORS", emptyVendors.path());
    QString out;
    EXPECT_FALSE(MP_RunOpenCLCheck(checkProgram(), 60000, {}, env, &out)) << out.toStdString();
    // Never found through a search path.
    EXPECT_FALSE(MP_RunOpenCLCheck(QString::fromLatin1(MP_OPENCL_CHECK_PROGRAM)));
    EXPECT_FALSE(MP_RunOpenCLCheck("/nonexistent/kf_clcheck"));
}

TEST(OpenCLCheckProgram, HangingProgramIsKilledAtTheTimeout) {
    QString out;
    // /bin/sleep stands in for a driver that never returns.
    if (!QFile::exists("/bin/sleep")) GTEST_SKIP();
    // Left alone, sleep would end successfully after 30 seconds, so the failure expected here
    // comes from the 300 ms limit.
    EXPECT_FALSE(MP_RunOpenCLCheck("/bin/sleep", 300, {"30"}));
}

// The third time is added to the first before dividing by the second. Without it the second case
// would be 10/15 = 0.67 and wrongly favour the CPU; with it the result is a tie, which does not.
TEST(KernelBenchmarkRule, CopyTimeCountsForTheCPU) {
    EXPECT_TRUE(MP_BenchmarkPrefersCPU(10.0, 16.0, 5.0));   // 15/16 = 0.9375
    EXPECT_FALSE(MP_BenchmarkPrefersCPU(10.0, 15.0, 5.0));  // 1.0
}

// Two separate fills must agree, so the generator has to restart from the same seed on each call.
// The largest sample allowed is 32766.
TEST(KernelBenchmarkData, SeededSamplesRepeatBelow32767) {
    std::vector<uint16_t> a(3000), b(3000);
    MP_FillBenchmarkSamples(a.data(), a.size());
    MP_FillBenchmarkSamples(b.data(), b.size());
    EXPECT_EQ(a, b);
    for (uint16_t v : a) ASSERT_LT(v, 32767);
}

TEST_F(OpenCLCpuTest, BenchmarkWritesFlagsAndLeavesNoDeviceImage) {
    // Set to a known value so that the check after the benchmark shows the mode was put back.
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    OpenCLManager* m = mgr();
    m->benchmarkKernels();
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_NONE);
    EXPECT_EQ(m->m_bufferSlots[0], nullptr);
    EXPECT_EQ(m->m_bufferSlots[1], nullptr);
    m->writeKernelIni();
    QSettings ini(MP_KernelIniPath(), QSettings::IniFormat);
    // An exact count, so a key that is added or lost shows up even if the flags below are all
    // present.
    EXPECT_EQ(ini.allKeys().size(), 15);
    for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i) {
        const QString key = QString("forceCPU_%1").arg(MP_ForceCPUKernelNames[i]);
        ASSERT_TRUE(ini.contains(key)) << key.toStdString();
        // Compared with the live flag and not a fixed value, because the outcome depends on the
        // machine's timings.
        EXPECT_EQ(ini.value(key).toInt(), MP_GetForceCPUFlag(MP_ForceCPUKernelNames[i]));
    }
    // Clears the measured flags, which would otherwise steer kernels in later tests to the CPU.
    for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i) MP_SetForceCPUFlag(MP_ForceCPUKernelNames[i], 0);
    MP_UI_SetVerbose(0);
}
