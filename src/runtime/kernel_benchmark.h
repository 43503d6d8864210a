// Kernel benchmark: times the measured kernels once on the CPU and once on the
// OpenCL device and sets their force-CPU flags ("kernel.ini") where the CPU is
// faster. The methods belong to OpenCLManager (benchmarkKernels,
// compareKernelSpeeds); this header holds the pieces that are useful alone.
#pragma once

#include <cstddef>
#include <cstdint>

struct MP_Params;

// Side of the square benchmark images.
constexpr int MP_BENCHMARK_SIZE = 700;
// Seed of the test data, so that every measurement sees the same image.
constexpr int MP_BENCHMARK_SEED = 4711;

// Fills count samples with the core's random generator from the benchmark
// seed, each value modulo 32767 (0..32766). The generator's seed is restored.
void MP_FillBenchmarkSamples(uint16_t* samples, size_t count);

// The decision of one comparison: true (force the CPU) when
// (cpuMs + copyMs) / openclMs < 0.98.
bool MP_BenchmarkPrefersCPU(double cpuMs, double openclMs, double copyMs);

// Parameter block of the benchmark and the base setting of its table.
void MP_InitBenchmarkParams(MP_Params* params);
void MP_SetBenchmarkBaseTable(MP_Params* params);
