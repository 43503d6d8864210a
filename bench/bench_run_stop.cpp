// Stopping a full-size post-processing run (24 MP, preview mode off): the
// stack of the default preset tile and the chain after it (the blur estimate
// and luminance levels, the photographic settings, denoise and sharpening of
// each method, a film type). For each step of the run its time, the longest
// stretch in which the run takes no input (a stop the user asks for waits
// unseen there), in time and in the work the run's thread did meanwhile (its
// CPU time, which a busy machine does not stretch), and the time from a stop
// request at a random moment to the run's end, filed under the step running
// at the request. The request comes as Escape does in the program: the run
// sees it when it next takes the user's input, at most every 40 ms (the
// progress service's interval).
//
// The goal: every stop ends the run within half a second of the request, in
// every step (the tests prove that a stop is taken, by the work begun after
// it; how soon is measured here, on a quiet machine, and through the X server
// by scripts/bench_desktop_stop.sh). Run under taskset -c 0,1 for the
// two-core figures. The table is printed after each case, each step's
// longest stop against the goal; the counters give the longest stretch
// without input and the median and longest time from the request to the
// end.
// KF_BENCH_STOP_REQUESTS sets the number of requests per case (30).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_common.h"
#include "bench_stack.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// A stop the user asks for ends the run within this of the request.
constexpr double kStopGoalMs = 500.0;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of the calling thread in ms: the work it did, whatever else the
// machine runs.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The kernel runner of the program, noting when each operator ran.
class CTimedRunner final : public kfpipeline::IKernelRunner {
public:
    struct SCall {
        std::string kernel;
        Clock::time_point start, end;
    };
    std::vector<SCall> calls;
    int Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination, int bin, int bout,
            MP_Params* params, int step, float start, float range, bool upload, bool readBack) override {
        SCall c{kernel, Clock::now(), {}};
        const int rc = IKernelRunner::Run(kernel, width, height, source, destination, bin, bout, params, step, start,
                                          range, upload, readBack);
        c.end = Clock::now();
        calls.push_back(c);
        return rc;
    }
};

// The moments the run takes the user's input (every progress report and
// every point between passes), and Escape as the program takes it: at the
// first such moment after the key that comes 40 ms or more after the last
// moment that took input.
class CInputProbe final : public kf::core::IProgressHook {
public:
    std::vector<Clock::time_point> inputs;
    std::vector<double> inputsCpu;  // the run thread's CPU time at each
    std::atomic<int64_t> escapeAtNs{INT64_MAX};
    Clock::time_point stopSetAt{};
    void reset(Clock::time_point escapeAt) {
        inputs.clear();
        inputsCpu.clear();
        stopSetAt = {};
        m_lastPass = {};
        escapeAtNs = escapeAt == Clock::time_point::max() ? INT64_MAX : escapeAt.time_since_epoch().count();
    }
    // Input is taken on the thread that runs the run (the GUI thread in the
    // program), nowhere else.
    std::thread::id runThread = std::this_thread::get_id();
    void stepProgress(int, float) override {
        if (std::this_thread::get_id() == runThread) take();
    }
    void takeUserInput() override {
        if (std::this_thread::get_id() == runThread) take();
    }

private:
    void take() {
        const Clock::time_point now = Clock::now();
        inputs.push_back(now);
        inputsCpu.push_back(threadCpuMs());
        if (now - m_lastPass < std::chrono::milliseconds(40)) return;
        m_lastPass = now;
        if (now.time_since_epoch().count() >= escapeAtNs.load() && stopSetAt == Clock::time_point{}) {
            stopSetAt = now;
            MP_UI_SetAbort(1);
        }
    }
    Clock::time_point m_lastPass{};
};

using bench::op;
using bench::row;

// The stack of the default preset tile: sharpen, then local contrast.
CPostProcessing presetStack() {
    SPPParameter flat = row(eSPLINE, {});
    const float v[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    std::copy(v, v + 12, flat.pfValues);
    CPostProcessing p;
    p.m_vOperators = {
        op("MP_calcPixelSharpen", {row(eSLIDER, {0.3f}), flat, row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelLocalContrast",
           {row(eSLIDER, {0.3f}), row(eSLIDER, {0.35f}), flat, row(eCOMBO, {0, 100}), row(eGEO, {})}),
    };
    return p;
}

// A film type whose every effect is on.
kfpipeline::SFilmTypeInput everyFilmEffect(float denoiseSharp) {
    using namespace kfpipeline;
    SFilmTypeInput f;
    f.type = 1;
    f.intensity = 1.0f;
    f.graining = 0.3f;
    f.hasRecord = true;
    float* r = f.record;
    r[eFilmGradation] = 0.1f;
    r[eFilmBrightness] = 0.55f;
    r[eFilmContrast] = 0.6f;
    r[eFilmDenoiseSharp] = denoiseSharp;
    r[eFilmSaturation] = 0.6f;
    r[eFilmTemperature] = 0.45f;
    r[eFilmGrainSize] = 0.4f;
    for (int k = eFilmPalRed; k <= eFilmPalMag; ++k) r[k] = 0.5f + 0.03f * float(k - eFilmPalRed);
    r[eFilmInfrared] = 0.2f;
    r[eFilmColorizeI] = 0.3f;
    r[eFilmColorizeR] = 0.8f;
    r[eFilmColorizeG] = 0.6f;
    r[eFilmColorizeB] = 0.3f;
    r[eFilmAura] = 0.3f;
    r[eFilmVignette] = 0.3f;
    r[eFilmBlackpoint] = 0.02f;
    r[eFilmWhitepoint] = 0.97f;
    return f;
}

struct SCase {
    const char* name;
    kfpipeline::SRunInputs inputs;
};

std::vector<SCase> cases() {
    std::vector<SCase> c;
    kfpipeline::SRunInputs base;
    base.fromDock = true;
    base.sharpen = kfpipeline::NeutralSharpenValues();
    {
        // The default preset with its correction pulled up.
        kfpipeline::SRunInputs in = base;
        in.sharpen.iCategory = 1;
        in.sharpen.fCat2Intensity = 0.6f;
        c.push_back({"default preset, correction 0.6", in});
    }
    {
        // Every photographic setting, camera-shake correction with denoise.
        kfpipeline::SRunInputs in = base;
        in.sharpen.fFog = 0.6f;
        in.sharpen.fBrillance = 0.4f;
        in.sharpen.fBrightness = 0.6f;
        in.sharpen.fColor = 0.6f;
        in.sharpen.fDetail = 0.7f;
        in.sharpen.iCategory = 1;
        in.sharpen.fCat2Intensity = 0.6f;
        in.sharpen.fCat2DeNoise = 0.6f;
        c.push_back({"every photographic setting, correction and denoise", in});
    }
    {
        kfpipeline::SRunInputs in = base;
        in.sharpen.iCategory = 0;
        in.sharpen.fCat1Intensity = 0.5f;
        in.sharpen.fCat1Quality = 0.223f;
        in.sharpen.fCat1DeNoise = 0.3f;
        c.push_back({"general sharpness (luminance), denoise", in});
    }
    {
        kfpipeline::SRunInputs in = base;
        in.sharpen.iCategory = 0;
        in.sharpen.iCat1Typ = 1;
        in.sharpen.fCat1Intensity = 0.5f;
        c.push_back({"general sharpness (colour)", in});
    }
    {
        kfpipeline::SRunInputs in = base;
        in.sharpen.iCategory = 2;
        in.sharpen.fCat3Intensity = 0.55f;
        in.sharpen.fCat3Feinheit = 0.5f;
        in.sharpen.fCat3DeNoise = 0.4f;
        c.push_back({"portrait, denoise", in});
    }
    {
        kfpipeline::SRunInputs in = base;
        in.film = everyFilmEffect(0.3f);
        c.push_back({"film type, every effect, sharpening", in});
    }
    {
        kfpipeline::SRunInputs in = base;
        in.film = everyFilmEffect(-0.3f);
        in.sharpen.bAutoWeights = true;
        c.push_back({"film type, every effect, denoise; automatic colour space", in});
    }
    return c;
}

// A step of the timeline: an operator run, or what the run did between two
// of them (named after both).
struct SSegment {
    std::string name;
    Clock::time_point start, end;
};

std::vector<SSegment> segments(const std::vector<CTimedRunner::SCall>& calls, Clock::time_point t0,
                               Clock::time_point t1) {
    std::vector<SSegment> s;
    Clock::time_point at = t0;
    std::string before = "start";
    int n = 0;
    for (const CTimedRunner::SCall& c : calls) {
        const std::string name = std::to_string(++n) + " " + c.kernel.substr(c.kernel.rfind("MP_calcPixel") == 0 ? 12 : 0);
        if (msBetween(at, c.start) > 1.0) s.push_back({"(" + before + " .. " + name + ")", at, c.start});
        s.push_back({name, c.start, c.end});
        at = c.end;
        before = name;
    }
    if (msBetween(at, t1) > 1.0) s.push_back({"(" + before + " .. end)", at, t1});
    return s;
}

const SSegment* segmentAt(const std::vector<SSegment>& s, Clock::time_point t) {
    for (const SSegment& g : s)
        if (t >= g.start && t < g.end) return &g;
    return s.empty() ? nullptr : &s.back();
}

void BM_StopFullSize(benchmark::State& st) {
    const SCase c = cases()[size_t(st.range(0))];
    const std::vector<uint16_t>& photo = bench::photoTiled24(QStringLiteral("astronaut.png"));
    const int W = bench::kFull.w, H = bench::kFull.h;
    const int size[2] = {W, H};
    const int box[2] = {-1, -1};
    kfpipeline::CRunState state;
    CPostProcessing stack = presetStack();
    CTimedRunner runner;
    CInputProbe probe;
    kfpipeline::SetKernelRunner(&runner);
    kf::core::setProgressHook(&probe);
    double cpu0 = 0.0, cpu1 = 0.0;  // the run thread's CPU time at the start and end of a run
    // `escapeAfterMs` from the start of the run; negative: no request.
    auto run = [&](double escapeAfterMs, Clock::time_point* t0, Clock::time_point* t1, Clock::time_point* escapeAt) {
        state.InitBuffer(photo.data(), size, box, false);
        runner.calls.clear();
        stack.bChanged = true;
        *t0 = Clock::now();
        cpu0 = threadCpuMs();
        *escapeAt = escapeAfterMs < 0.0 ? Clock::time_point::max()
                                        : *t0 + std::chrono::microseconds(int64_t(escapeAfterMs * 1000.0));
        probe.reset(*escapeAt);
        const kfpipeline::SRunOutputs out = stack.Process(c.inputs, state, W, H, false);
        *t1 = Clock::now();
        cpu1 = threadCpuMs();
        return out;
    };

    // Two unstopped runs (the second with warm buffers): the timeline.
    Clock::time_point t0, t1, never;
    run(-1.0, &t0, &t1, &never);
    run(-1.0, &t0, &t1, &never);
    const double full = msBetween(t0, t1);
    const std::vector<SSegment> timeline = segments(runner.calls, t0, t1);
    // The longest stretches without input, by the step they began in: in
    // time, and in the work the run's thread did (its CPU time, which the
    // load of the machine does not stretch; the work of its band of a pass,
    // or of serial code).
    std::map<std::string, double> longest, longestWork;
    double worst = 0.0, worstWork = 0.0;
    {
        Clock::time_point last = t0;
        double lastCpu = cpu0;
        std::vector<Clock::time_point> moments = probe.inputs;
        std::vector<double> cpu = probe.inputsCpu;
        moments.push_back(t1);
        cpu.push_back(cpu1);
        for (size_t i = 0; i < moments.size(); ++i) {
            const double gap = msBetween(last, moments[i]), work = cpu[i] - lastCpu;
            if (const SSegment* g = segmentAt(timeline, last)) {
                longest[g->name] = std::max(longest[g->name], gap);
                longestWork[g->name] = std::max(longestWork[g->name], work);
            }
            worst = std::max(worst, gap);
            worstWork = std::max(worstWork, work);
            last = moments[i];
            lastCpu = cpu[i];
        }
    }

    std::mt19937 random(uint32_t(st.range(0)) * 7919u + 17u);
    std::uniform_real_distribution<double> moment(0.0, full * 0.95);
    std::map<std::string, std::vector<double>> latency;
    std::vector<double> all;
    int notStopped = 0;
    for (auto _ : st) {
        Clock::time_point s0, s1, escapeAt;
        const kfpipeline::SRunOutputs out = run(moment(random), &s0, &s1, &escapeAt);
        if (!out.stopped || s1 < escapeAt) {
            ++notStopped;
            continue;
        }
        const double ms = msBetween(escapeAt, s1);
        // The step running at the request, on the unstopped run's timeline.
        const SSegment* g = segmentAt(timeline, t0 + (escapeAt - s0));
        latency[g ? g->name : "?"].push_back(ms);
        all.push_back(ms);
    }
    kf::core::setProgressHook(nullptr);
    kfpipeline::SetKernelRunner(nullptr);

    std::printf("\n%s, %d threads: %.0f ms; longest stretch without input %.0f ms, %.0f ms of work; %d requests "
                "came too late\n",
                c.name, MP_UI_GetThreadCount(), full, worst, worstWork, notStopped);
    std::printf("  %-44s %8s %9s %9s %4s %10s  goal %.0f ms\n", "step", "time", "no input", "(work)", "n", "stop max",
                kStopGoalMs);
    for (const SSegment& g : timeline) {
        const auto l = latency.find(g.name);
        const double mx = l == latency.end() ? 0.0 : *std::max_element(l->second.begin(), l->second.end());
        const size_t n = l == latency.end() ? 0 : l->second.size();
        std::printf("  %-44s %5.0f ms %6.0f ms %6.0f ms %4zu %7.0f ms  %s\n", g.name.c_str(), msBetween(g.start, g.end),
                    longest[g.name], longestWork[g.name], n, mx, n == 0 ? "" : mx <= kStopGoalMs ? "met" : "NOT met");
    }
    std::sort(all.begin(), all.end());
    if (!all.empty())
        std::printf("  every stop within %.0f ms of the request: %s (longest %.0f ms, median %.0f ms, %zu stops)\n",
                    kStopGoalMs, all.back() <= kStopGoalMs ? "met" : "NOT met", all.back(), all[all.size() / 2],
                    all.size());
    st.counters["full_ms"] = full;
    st.counters["no_input_ms"] = worst;
    st.counters["no_input_work_ms"] = worstWork;
    st.counters["stop_median_ms"] = all.empty() ? 0.0 : all[all.size() / 2];
    st.counters["stop_max_ms"] = all.empty() ? 0.0 : all.back();
}
const int kRequests = [] {
    const char* v = getenv("KF_BENCH_STOP_REQUESTS");
    return v && atoi(v) > 0 ? atoi(v) : 30;
}();
BENCHMARK(BM_StopFullSize)->DenseRange(0, 6)->Iterations(kRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // KF_BENCH_VERBOSE=1 logs what each step of a run costs.
    return bench::runBenchmarks(argc, argv, [] {
        if (const char* v = getenv("KF_BENCH_VERBOSE"); v && *v == '1') MP_UI_SetVerbose(1);
    });
}
