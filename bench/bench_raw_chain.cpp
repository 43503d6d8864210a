// The RAW development chain: one run with every wired step moved off
// neutral, at preview size (about 1 MP) and at 24 MP, against a neutral
// block (which must cost no more than the copy into the destination) and a
// plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "merge/raw_adjust_chain.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "model/raw_data.h"

namespace {

using bench::kFull;
using bench::kPreview;

SRawModuleValues neutralBlock() {
    SRawModuleValues v{};
    for (int s = 0; s < 77; ++s) {
        const float n = kf::merge::RawSlotNeutral(s);
        if (s != 67 && s != 76) std::memcpy(reinterpret_cast<char*>(&v) + s * 4, &n, 4);
    }
    v.iDistortionAutofit = 1;
    return v;
}

void setSlot(SRawModuleValues& v, int slot, float value) {
    std::memcpy(reinterpret_cast<char*>(&v) + slot * 4, &value, 4);
}

// One moderate setting per step, in the chain's order.
struct StepSetting {
    int slot;
    float value;
};
const StepSetting kStepSettings[] = {
    {eDENOISE_HOTPIXEL, 0.3f},     {eDENOISE_BANDING, 0.3f},        {eDENOISE_NOISE, 0.3f},
    {eDENOISE_COLORCLOUDS, 0.3f},  {eDENOISE_SMOOTH, 0.3f},         {eWHITEBALANCE_TEMPERATURE, 0.45f},
    {eCOLORBALANCE_CR, 0.55f},     {eEXPOSE_BRILLIANCE, 0.3f},      {eEXPOSE_CONTRAST, 0.55f},
    {eEXPOSE_DYN_BRIGHTNESS, 0.55f}, {eEXPOSE_SHADOWS, 0.6f},       {eEXPOSE_BLACKPOINT, 0.05f},
    {eDETAIL_CLARITY, 0.35f},      {eDETAIL_MICRODETAIL, 0.35f},    {eDENOISE_SHARPEN, 0.3f},
    {eCOLOR_CA_RED, 0.55f},        {eCOLOR_ABERRATION, 0.3f},       {eCOLOR_DYNAMIC, 0.6f},
    {ePALETTE_BLUE, 0.6f},         {eDISTORTION_VIGNETTE, 0.4f},    {eDISTORTION_ROTATE, 0.52f},
};

// Every step, each with a moderate setting.
SRawModuleValues busyBlock() {
    SRawModuleValues v = neutralBlock();
    const auto set = [&](int slot, float value) { setSlot(v, slot, value); };
    set(eWHITEBALANCE_TEMPERATURE, 0.45f);
    set(eDENOISE_NOISE, 0.3f);
    set(eDENOISE_COLORCLOUDS, 0.3f);
    set(eDENOISE_BANDING, 0.3f);
    set(eDENOISE_HOTPIXEL, 0.3f);
    set(eDENOISE_SHARPEN, 0.3f);
    set(eCOLORBALANCE_CR, 0.55f);
    set(eEXPOSE_GAMMA, 0.55f);
    set(eEXPOSE_DYN_BRIGHTNESS, 0.55f);
    set(eEXPOSE_CONTRAST, 0.55f);
    set(eEXPOSE_SHADOWS, 0.6f);
    set(eEXPOSE_BLACKPOINT, 0.05f);
    set(eDETAIL_CLARITY, 0.35f);
    set(eDETAIL_MICRODETAIL, 0.35f);
    set(eCOLOR_DYNAMIC, 0.6f);
    set(eCOLOR_INTENSITY, 0.55f);
    set(eCOLOR_LIGHTS, 0.55f);
    set(ePALETTE_BLUE, 0.6f);
    set(eDISTORTION_VIGNETTE, 0.4f);
    set(eDENOISE_SMOOTH, 0.3f);
    set(eWHITEBALANCE_RED, 0.9f);
    set(eCOLORBALANCE_WHITE_CR, 0.55f);
    set(eCOLORBALANCE_BLACK, 0.55f);
    set(eEXPOSE_BRILLIANCE, 0.3f);
    set(eCOLOR_CA_RED, 0.55f);
    set(eCOLOR_ABERRATION, 0.3f);
    set(eDISTORTION_LENS, 0.55f);
    set(eDISTORTION_ROTATE, 0.52f);
    return v;
}

void runChain(benchmark::State& st, bench::Size sz, const SRawModuleValues& v) {
    const auto& src = bench::image(sz);
    std::vector<uint16_t> dst(src.size());
    for (auto _ : st) {
        CExposureSeries::CalcRAWAdjustOnBuffer(&v, sz.w, sz.h, src.data(), dst.data(), -1, 0.0f, 1.0f, 1.0f);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, sz.w, sz.h);
}

void BM_RawChainAllSteps(benchmark::State& st) {
    const bench::Size sz = st.range(0) ? kFull : kPreview;
    runChain(st, sz, busyBlock());
}
BENCHMARK(BM_RawChainAllSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same at preview size on one thread: the chain's work without the
// hand-off between threads (the CPU column of the run above against this
// one shows what the threads cost).
void BM_RawChainAllStepsOneThread(benchmark::State& st) {
    bench::ThreadScope threads(1);
    runChain(st, kPreview, busyBlock());
}
BENCHMARK(BM_RawChainAllStepsOneThread)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One step alone at preview size: where the chain's time goes.
void BM_RawChainOneStep(benchmark::State& st) {
    const StepSetting& step = kStepSettings[st.range(0)];
    SRawModuleValues v = neutralBlock();
    setSlot(v, step.slot, step.value);
    runChain(st, kPreview, v);
    st.SetLabel("slot " + std::to_string(step.slot));
}
BENCHMARK(BM_RawChainOneStep)
    ->DenseRange(0, int(std::size(kStepSettings)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One step alone at preview size on one thread.
void BM_RawChainOneStepOneThread(benchmark::State& st) {
    bench::ThreadScope threads(1);
    BM_RawChainOneStep(st);
}
BENCHMARK(BM_RawChainOneStepOneThread)
    ->DenseRange(0, int(std::size(kStepSettings)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_RawChainNeutral(benchmark::State& st) {
    const bench::Size sz = st.range(0) ? kFull : kPreview;
    runChain(st, sz, neutralBlock());
}
BENCHMARK(BM_RawChainNeutral)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The copy the series makes before the chain, alone.
void BM_RawChainCopyOnly(benchmark::State& st) {
    const bench::Size sz = st.range(0) ? kFull : kPreview;
    const auto& src = bench::image(sz);
    std::vector<uint16_t> dst(src.size());
    for (auto _ : st) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_RawChainCopyOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { kf::merge::InstallRawAdjustChain(); });
}
