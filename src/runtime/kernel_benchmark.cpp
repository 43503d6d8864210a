/*
 * Times operators on a synthetic image, first with the CPU forced and then with the force mode
 * cleared, and records for which of them the CPU is the better choice. benchmarkKernels first
 * derives the time of the buffer transfers from two timed runs of one operator and hands it to
 * each later comparison. compareKernelSpeeds does the two runs and returns the verdict, which
 * becomes a force-CPU flag only for operators that have a slot. One source, one destination and
 * one parameter block serve all runs, so the order of the preparation calls matters.
 */
#include "runtime/kernel_benchmark.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "runtime/kernel_settings.h"
#include "core/mp_params.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_registry.h"
#include "runtime/operator_table.h"

// The fixed seed gives each benchmark the same image, and the seed read beforehand is set again at
// the end. Samples lie in 0..32766, the lower half of the 16-bit range.
void MP_FillBenchmarkSamples(uint16_t* samples, size_t count) {
    const int saved = MP_UI_GetRandomSeed();
    MP_UI_SetRandomSeed(MP_BENCHMARK_SEED);
    for (size_t i = 0; i < count; ++i) samples[i] = uint16_t(MP_UI_Random() % 32767);
    MP_UI_SetRandomSeed(saved);
}

// The CPU has to win by more than 2 percent with the copy time charged to it. With 10 ms CPU, 12
// ms OpenCL and 1 ms copy, 11 / 12 = 0.917 gives true; with 2 ms copy the ratio is 1 and gives
// false.
bool MP_BenchmarkPrefersCPU(double cpuMs, double openclMs, double copyMs) {
    return (cpuMs + copyMs) / openclMs < 0.98;
}

void MP_InitBenchmarkParams(MP_Params* params) {
    params->clear();
    params->loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->lummin = 0.1f;
    params->lummax = 0.9f;
    params->previewscalingfactor = 1.0f;
    params->kernel_exponent = MP_UI_GetKernelExponent();
}

// The curve is six equal pairs from 0 to 1. Rows 2 and 4 hold 0 and 100, which MP_GetLayerSettings
// reads as no blend type and opacity 1.
void MP_SetBenchmarkBaseTable(MP_Params* params) {
    params->p[0][0] = 0.4f;
    const float curve[12] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
    for (int i = 0; i < 12; ++i) params->p[1][i] = curve[i];
    params->p[2][0] = 0.0f;
    params->p[2][1] = 100.0f;
    for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) params->p[3][i] = 0.0f;
    params->p[4][0] = 0.0f;
    params->p[4][1] = 100.0f;
}

// On return the force mode is MP_CALCMODE_NONE and verbose is 1, whatever they were before.
bool OpenCLManager::compareKernelSpeeds(const char* kernelName, unsigned int width, unsigned int height,
                                        uint16_t* source, uint16_t* destination, unsigned int bytesPerPixelIn,
                                        unsigned int bytesPerPixelOut, MP_Params* params, bool uploadSource,
                                        bool downloadResult, double copyTimeMs) {
    MP_UI_SetVerbose(0);
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    MP_UI_StartTimer();
    executeKernel(kernelName, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params, -1, 0.0f,
                  0.0f, uploadSource, downloadResult);
    const double tc = MP_UI_StopTimer();
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    MP_UI_StartTimer();
    executeKernel(kernelName, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params, -1, 0.0f,
                  0.0f, uploadSource, downloadResult);
    const double tg = MP_UI_StopTimer();
    const bool forceCPU = MP_BenchmarkPrefersCPU(tc, tg, copyTimeMs);
    if (forceCPU)
        std::printf("%s --> CPU: %f vs GPU: %f\n", kernelName, tc, tg);
    else
        std::printf("%s --> GPU: %f vs CPU: %f\n", kernelName, tg, tc);
    std::fflush(stdout);
    MP_UI_SetVerbose(1);
    return forceCPU;
}

// If a buffer or the parameter block cannot be allocated, nothing is measured and no flag changes,
// but the cleanup at the end still runs.
void OpenCLManager::benchmarkKernels() {
    const double t0 = MP_UI_GetTimeStamp();
    std::printf("_____________________________________________________________\n");
    std::printf("Checking kernel specific execution speeds\n");
    std::fflush(stdout);

    const size_t samples = size_t(MP_BENCHMARK_SIZE) * size_t(MP_BENCHMARK_SIZE) * 3;
    auto* src = static_cast<uint16_t*>(std::malloc(samples * sizeof(uint16_t)));
    auto* dst = static_cast<uint16_t*>(std::malloc(samples * sizeof(uint16_t)));
    if (src && dst) {
        std::memset(dst, 0, samples * sizeof(uint16_t));
        MP_FillBenchmarkSamples(src, samples);
        MP_Params* params = new (std::nothrow) MP_Params;
        if (params) {
            MP_InitBenchmarkParams(params);
            std::printf("Calulating GPU buffer copy time ...\n");
            std::fflush(stdout);
            const unsigned n = MP_BENCHMARK_SIZE;
            const char* ci = "MP_calcPixelColorIntensity";
            MP_SetBenchmarkBaseTable(params);
            // Untimed, so that costs arising only on the first run of this operator stay out of
            // t1.
            executeKernel(ci, n, n, src, dst, 6, 6, params, -1, 0.0f, 0.0f, true, true);
            MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
            MP_SetBenchmarkBaseTable(params);
            MP_UI_StartTimer();
            executeKernel(ci, n, n, src, dst, 6, 6, params, -1, 0.0f, 0.0f, true, true);
            const double t1 = MP_UI_StopTimer();
            MP_SetBenchmarkBaseTable(params);
            // Uploads without a download, untimed, so the next run can do without both transfers.
            executeKernel(ci, n, n, src, dst, 6, 6, params, -1, 0.0f, 0.0f, true, false);
            MP_SetBenchmarkBaseTable(params);
            MP_UI_StartTimer();
            executeKernel(ci, n, n, src, dst, 6, 6, params, -1, 0.0f, 0.0f, false, false);
            const double t2 = MP_UI_StopTimer();
            // Upload plus download: 5 ms with and 3 ms without transfers give 2 ms.
            const double copy = t1 - t2;
            std::printf("Time with Buffercopy: %f\n", t1);
            std::printf("Time without Buffercopy: %f\n", t2);
            std::printf("Time Buffercopy: %f\n", copy);
            std::fflush(stdout);

            // The measured operators in the order of their force-CPU slots;
            // each comparison also sets the flags that follow its operator.
            for (int slot = 0; slot < kf::runtime::forceCpuSlotCount(); ++slot) {
                const kf::runtime::OperatorFacts& f = kf::runtime::forceCpuSlotFacts(slot);
                if (!f.benchmarkPrepare) continue;
                // The block is not reset between slots, so a prepare function must set each value
                // its operator depends on.
                f.benchmarkPrepare(params);
                // Must not exceed MP_BENCHMARK_SIZE, since src and dst hold just that many pixels
                // per side.
                const unsigned size = unsigned(f.benchmarkSize);
                const int flag =
                    compareKernelSpeeds(f.name, size, size, src, dst, 6, 6, params, false, false, copy) ? 1 : 0;
                MP_SetForceCPUFlag(f.name, flag);
                for (int other = 0; other < kf::runtime::forceCpuSlotCount(); ++other) {
                    const kf::runtime::OperatorFacts& o = kf::runtime::forceCpuSlotFacts(other);
                    // A follower measured in a later slot replaces this flag with its own result.
                    if (o.forceCpuFrom && std::strcmp(o.forceCpuFrom, f.name) == 0) MP_SetForceCPUFlag(o.name, flag);
                }
            }
            // Device operators without a force-CPU flag take part as well:
            // their times stand beside the others in the log, and the
            // comparison stores nothing.
            for (int row = 0; row < MP_OPERATOR_COUNT; ++row) {
                const kf::runtime::OperatorFacts& f = kf::runtime::factsAt(row);
                // Operators with a slot were handled above; a size of zero or less would not
                // survive the conversion to unsigned.
                if (f.forceCpuSlot >= 0 || !f.benchmarkPrepare || f.benchmarkSize <= 0) continue;
                MP_InitBenchmarkParams(params);
                f.benchmarkPrepare(params);
                const unsigned size = unsigned(f.benchmarkSize);
                (void)compareKernelSpeeds(f.name, size, size, src, dst, 6, 6, params, false, false, copy);
            }
            delete params;
        }
    }
    // The comparisons leave the image on the device: nothing may outlive the
    // measurement.
    releaseBufferSlots();
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    std::free(src);
    std::free(dst);
    std::printf("compareKernelSpeeds: %f ms\n", MP_UI_GetElapsedMs(t0));
    std::fflush(stdout);
}
