#include "merge/merge_engine.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <new>
#include <vector>

#include "core/calculation_lock.h"
#include "core/heap_block.h"
#include "core/log.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/optables.h"
#include "merge/alignment_jobs.h"
#include "merge/merge_record.h"
#include "model/exposure_series.h"
#include "runtime/dispatcher.h"
#include "runtime/operator_registry.h"

namespace kf::merge {

namespace {

// Progress step of the result calculation (the series' own step).
constexpr int kProgressStep = 3;

// Texts the user reads in the progress log, translated with the series'
// texts; the literals are marked where they stand.
QString utf8MergeEngine(const char* s) { return QCoreApplication::translate("CExposureSeries", s); }

// Panorama mode of the core for the length of one merge.
class PanoramaScope {
public:
    explicit PanoramaScope(bool on) : m_iPrevious(MP_UI_GetPanoramaMode()) {
        if (on) MP_UI_SetPanoramaMode(1);
    }
    ~PanoramaScope() { MP_UI_SetPanoramaMode(m_iPrevious); }
    PanoramaScope(const PanoramaScope&) = delete;
    PanoramaScope& operator=(const PanoramaScope&) = delete;

private:
    int m_iPrevious;
};

// The weight operator the series names, when this program has it.
QByteArray weightOperatorOf(const CExposureSeries* s) {
    const QByteArray name = s->m_sMergeKernel.toUtf8();
    if (!name.isEmpty()) {
        const kf::runtime::OperatorFacts* facts = kf::runtime::findFacts(std::string_view(name.constData()));
        if (facts && facts->entry) return name;
        kf::log::write("Merge: unknown weight operator %s, using %s\n", name.constData(), kDefaultWeightOperator);
    }
    return QByteArray(kDefaultWeightOperator);
}

struct DynamicsArgs {
    uint16_t* rgb = nullptr;
    int width = 0;
    int32_t wr = 0, wg = 0, wb = 0;
    const float* gain = nullptr;
};

void dynamicsWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const DynamicsArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        uint16_t* px = a.rgb + size_t(y) * size_t(a.width) * 3;
        for (int x = 0; x < a.width; ++x, px += 3) {
            const int l = std::min(65535, (int(px[0]) * a.wr + int(px[1]) * a.wg + int(px[2]) * a.wb) >> 14);
            const float g = a.gain[l];
            for (int c = 0; c < 3; ++c) px[c] = uint16_t(std::min(65535.0f, float(px[c]) * g + 0.5f));
        }
    }
}

}  // namespace

bool IsFocusStackOperator(const char* name) {
    return name && std::string_view(name).starts_with("MP_calcPixelHDRfocusstack");
}

float FocusWeightSmoothing(int width, int height) {
    // About 25 pixels at 2000 x 1500 (two passes of radius 12): wide enough
    // that neighbouring pixels no longer pick different exposures, narrow
    // enough to keep the border between sharp areas where it is.
    return std::max(2.0f, float(width + height) / 140.0f);
}

int SmoothWeightMaps(const std::vector<uint16_t*>& maps, int width, int height, float radius) {
    if (maps.empty() || width <= 0 || height <= 0) return MP_SUCCESS;
    MP_Params blur;
    MP_InitParams(&blur, 1.0f);
    blur.p[0][0] = radius;
    blur.p[1][0] = kFocusSmoothingPasses;
    CAlignmentThreadPool pool(int(maps.size()));
    for (uint16_t* map : maps) {
        CAlignmentThread* j = pool.AddJob(eBLUR_WEIGHTS);
        j->m_pReference = map;
        j->m_pImage = map;
        j->m_iWidth = width;
        j->m_iHeight = height;
        j->m_pParams = &blur;
    }
    pool.Run();
    for (const CAlignmentThread* j : pool.m_vJobs)
        if (j->m_iResult != MP_SUCCESS) return j->m_iResult;
    return MP_SUCCESS;
}

void ContrastFocusWeights(const std::vector<uint16_t*>& maps, int width, int height) {
    if (maps.size() < 2 || width <= 0 || height <= 0) return;
    // (i / 65535)^k * 65535 for the share i of the largest weight; 1 at the
    // least, so no exposure drops out where all measures are 0.
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> t(65536);
        for (int i = 0; i < 65536; ++i)
            t[size_t(i)] = uint16_t(std::max(1.0, std::pow(double(i) / 65535.0, kFocusWeightContrast) * 65535.0 + 0.5));
        return t;
    }();
    const size_t w = size_t(width);
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        for (size_t i = size_t(y0) * w; i < size_t(y1) * w; ++i) {
            uint32_t top = 1;
            for (const uint16_t* m : maps) top = std::max<uint32_t>(top, m[i]);
            for (uint16_t* m : maps) m[i] = table[uint32_t(m[i]) * 65535u / top];
        }
    });
}

float DynamicsCurve(float a, float x) {
    a = std::clamp(a == a ? a : 0.5f, 0.0f, 1.0f);
    const float b = std::fabs(a - 0.5f) * 2.0f * 0.7f + 0.1f;
    const float hh = 1.732f - a * 1.722f;
    const float g = 1.0f / (std::exp(5.0f * b) * hh + 1.0f);
    const float f = 1.0f / (std::exp(-5.0f * b) * hh + 1.0f) - g;
    const float s = 1.0f / (std::exp(-(x * 10.0f - 5.0f) * b) * hh + 1.0f);
    return std::clamp((s - g) / f, 0.0f, 1.0f);
}

void ApplyDynamics(uint16_t* rgb, int width, int height, float a, float lumr, float lumg, float lumb) {
    if (!rgb || width <= 0 || height <= 0) return;
    std::vector<float> gain(65536, 0.0f);
    for (int i = 1; i < 65536; ++i) {
        const float x = float(i) / 65535.0f;
        gain[size_t(i)] = DynamicsCurve(a, x) / x;
    }
    auto weight = [](float v) { return int32_t(std::clamp(v == v ? v : 0.0f, 0.0f, 1.0f) * 16384.0f); };
    DynamicsArgs args;
    args.rgb = rgb;
    args.width = width;
    args.wr = weight(lumr);
    args.wg = weight(lumg);
    args.wb = weight(lumb);
    args.gain = gain.data();
    TaskFuncParams tmpl;
    tmpl.args = &args;
    MP_MT_RunRowBands(&dynamicsWorker, tmpl, height);
}

namespace {

// The active exposures of a merge of width x height pixels (preview or full
// size): those with an image of that size, at most a record's room.
std::vector<CExposure*> activeExposures(const CExposureSeries* s, bool preview, size_t pixels) {
    std::vector<CExposure*> active;
    for (CExposure* e : s->m_vExposures) {
        if (!e || !e->m_bActive) continue;
        const std::vector<uint16_t>& img = preview ? e->m_vPreviewImage : e->m_vImage;
        if (img.size() == pixels * 3 && int(active.size()) < kMaxMergeEntries) active.push_back(e);
    }
    return active;
}

// weighExposures' answer for a merge the user stopped.
constexpr int kStopped = 1;

void reportOutOfMemory() {
    kfmodel::Progress().error(kProgressStep, utf8MergeEngine(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
}

}  // namespace

int CMergeEngine::weighExposures(CExposureSeries* s, bool preview, const std::vector<CExposure*>& active,
                                 const std::vector<uint16_t*>& maps, const char* kernel, MP_Params& params,
                                 bool report) {
    const int W = preview ? s->m_iPreviewWidth : s->m_iWidth;
    const int H = preview ? s->m_iPreviewHeight : s->m_iHeight;
    const float base = preview ? 0.0f : 0.5f;
    const float share = 0.5f;
    const double t0 = MP_UI_GetTimeStamp();
    MP_InitParams(&params, preview ? MP_UI_CalcPreviewScalingFactor(s->m_iWidth, s->m_iHeight, W, H) : 1.0f);

    // a weight map per exposure, from the series' operator and block with
    // the exposure's own global weight
    const int K = int(active.size());
    for (int k = 0; k < K; ++k) {
        if (MP_UI_GetAbort()) return kStopped;
        CExposure* e = active[size_t(k)];
        std::vector<uint16_t>& image = preview ? e->m_vPreviewImage : e->m_vImage;
        for (int r = 0; r < MP_MAX_PARAMETER; ++r)
            std::copy(s->m_fParams[r], s->m_fParams[r] + MP_MAX_PARAMETERSETS, params.p[r]);
        params.p[2][0] = std::clamp(e->m_fGlobalWeight, 0.0f, 1.0f);
        // Row 5, the power on the luminance level of the level measures, is
        // the exposure's own exposure value, as row 2 is its own weight. The
        // operator dock's block has no slider there: a zero row would make
        // level^0 = 1 for every pixel, so "Entropie" and its relatives would
        // give every pixel the same weight and merge like "Durchschnitt".
        const float ev = e->m_fExposureValue;
        params.p[5][0] = ev == ev ? std::clamp(ev, 0.0f, 1.0f) : 0.5f;
        params.lx_max = 0;
        const int status = MP_calcPixelOnCPU(kernel, unsigned(W), unsigned(H), image.data(), maps[size_t(k)], 6, 2,
                                             &params, -1, 0.0f, 1.0f);
        if (status != MP_SUCCESS) {
            if (status == MP_OUTOFMEMORY && report) reportOutOfMemory();
            kf::log::write("Merge: %s returned %d\n", kernel, status);
            return status;
        }
        if (report) kfmodel::Progress().progress(kProgressStep, base + share * 0.8f * float(k + 1) / float(K));
    }
    kf::log::verbose("%11.4f ms Weight Maps\n", MP_UI_GetElapsedMs(t0));

    // a focus stack's maps smoothed, one blur job per exposure
    if (IsFocusStackOperator(kernel)) {
        const int status = SmoothWeightMaps(maps, W, H, FocusWeightSmoothing(W, H));
        if (status != MP_SUCCESS) {
            if (report) reportOutOfMemory();
            return status;
        }
        ContrastFocusWeights(maps, W, H);
        kf::log::verbose("%11.4f ms Weight Map Smoothing\n", MP_UI_GetElapsedMs(t0));
    }
    return MP_SUCCESS;
}

bool CMergeEngine::merge(CExposureSeries* s, bool preview) {
    m_iLastStatus = 0;
    if (!s) return false;
    const int W = preview ? s->m_iPreviewWidth : s->m_iWidth;
    const int H = preview ? s->m_iPreviewHeight : s->m_iHeight;
    std::vector<uint16_t>& result = preview ? s->m_vPreviewImage : s->m_vImage;
    if (W <= 0 || H <= 0) return false;
    const size_t pixels = size_t(W) * size_t(H);
    if (result.size() != pixels * 3) return false;

    const std::vector<CExposure*> active = activeExposures(s, preview, pixels);
    if (active.empty()) return false;

    // The weight operators, the correction table and the core's panorama
    // mode are shared by every calculation: one merge holds them throughout.
    const MP_CalculationLock oneAtATime;
    PanoramaScope panorama(s->m_bPanoramaSource);
    const QByteArray kernel = weightOperatorOf(s);
    const float base = preview ? 0.0f : 0.5f;
    const float share = 0.5f;
    const double t0 = MP_UI_GetTimeStamp();

    // A single exposure at full size keeps no maps of its own: nothing
    // merges with it, and its maps (two planes of the photo's size) would sit
    // in memory for the whole session. Its weights live for this merge only;
    // without painted corrections it has none. Whoever reads its maps later
    // has them built the same way (buildWeightMaps).
    CExposure* single = active.size() == 1 && !preview ? active[0] : nullptr;
    const bool transient = single && single->m_vWeightMap.size() != pixels;
    kf::core::HeapBlock<uint16_t> transientWeight;
    std::vector<uint16_t*> maps;
    std::vector<const int16_t*> corrections;
    try {
        if (transient) {
            transientWeight = kf::core::allocBlock<uint16_t>(pixels);
            if (!transientWeight) throw std::bad_alloc();
            maps.push_back(transientWeight.get());
            // Without a painted correction the fusion takes none.
            const bool painted = single->m_vWeightCorrection.size() == pixels;
            corrections.push_back(painted ? single->m_vWeightCorrection.data() : nullptr);
        } else {
            for (CExposure* e : active) {
                std::vector<uint16_t>& weight = preview ? e->m_vPreviewWeightMap : e->m_vWeightMap;
                std::vector<int16_t>& correction = preview ? e->m_vPreviewWeightCorrection : e->m_vWeightCorrection;
                if (weight.size() != pixels) weight.assign(pixels, 1);
                // An exposure without painted corrections gets its map of
                // zeros once; it keeps it for the merges after.
                if (correction.size() != pixels) correction.assign(pixels, 0);
                maps.push_back(weight.data());
                corrections.push_back(correction.data());
            }
        }
    } catch (const std::bad_alloc&) {
        m_iLastStatus = MP_OUTOFMEMORY;
        reportOutOfMemory();
        return false;
    }

    // 1. the weight maps (a focus stack's smoothed)
    MP_Params params;
    const int status = weighExposures(s, preview, active, maps, kernel.constData(), params, true);
    if (status != MP_SUCCESS) {
        if (status != kStopped) m_iLastStatus = status;
        return false;
    }
    SMergeData record;
    record.width = W;
    record.height = H;
    for (size_t k = 0; k < active.size(); ++k) {
        const std::vector<uint16_t>& image = preview ? active[k]->m_vPreviewImage : active[k]->m_vImage;
        record.entries[k] = {image.data(), maps[k], corrections[k]};
    }
    record.entryCount = int(active.size());

    // 2. the correction table from the de-ghosting intensity
    MP_MT_CalcSignedPowerTable(deGhostIntensity());
    record.correctionTable = MP_SignedPowerTable;

    // 3. the fusion, in bands on the task pool
    record.result = result.data();
    if (MP_UI_GetAbort()) return false;
    if (!RunMergeBands(EMergeRowOp::FuseRows, record)) return true;
    kf::log::verbose("%11.4f ms Fusion\n", MP_UI_GetElapsedMs(t0));

    // 4. the dynamics
    if (std::fabs(s->m_fDynamics - 0.5f) > 1e-6f && !MP_UI_GetAbort())
        ApplyDynamics(result.data(), W, H, s->m_fDynamics, params.lumr, params.lumg, params.lumb);
    kfmodel::Progress().progress(kProgressStep, base + share * 0.95f);

    // The luminance map replaces the result while the core's mode is on.
    if (MP_UI_GetLuminanceMapMode() && !MP_UI_GetAbort()) {
        const double tm = MP_UI_GetTimeStamp();
        kfmodel::Progress().info(kProgressStep, utf8MergeEngine(QT_TRANSLATE_NOOP("CExposureSeries", "Erzeuge Luminanz-Karte")), base + share * 0.95f);
        RunMergeBands(EMergeRowOp::LuminanceMapRows, record);
        kf::log::verbose("%11.4f ms Luminance Map\n", MP_UI_GetElapsedMs(tm));
    }
    return true;
}

bool CMergeEngine::buildWeightMaps(CExposureSeries* s) {
    if (!s || s->m_iWidth <= 0 || s->m_iHeight <= 0) return false;
    const size_t pixels = size_t(s->m_iWidth) * size_t(s->m_iHeight);
    const std::vector<CExposure*> active = activeExposures(s, false, pixels);
    bool missing = false;
    for (const CExposure* e : active) missing |= e->m_vWeightMap.size() != pixels;
    if (!missing) return true;
    const MP_CalculationLock oneAtATime;
    PanoramaScope panorama(s->m_bPanoramaSource);
    std::vector<uint16_t*> maps;
    try {
        for (CExposure* e : active) {
            if (e->m_vWeightMap.size() != pixels) e->m_vWeightMap.assign(pixels, 1);
            if (e->m_vWeightCorrection.size() != pixels) e->m_vWeightCorrection.assign(pixels, 0);
            maps.push_back(e->m_vWeightMap.data());
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Every active map again, as the full-size merge computes them: a focus
    // stack measures the exposures' maps against each other.
    MP_Params params;
    return weighExposures(s, false, active, maps, weightOperatorOf(s).constData(), params, false) == MP_SUCCESS;
}

float CMergeEngine::deGhostIntensity() {
    return std::clamp(kfmodel::ImportSettings().settings().deGhostIntensity, 0.0f, 1.0f);
}

CMergeEngine& ProgramMergeEngine() {
    static CMergeEngine engine;
    return engine;
}

void InstallMergeEngine() { kfmodel::SetMergeEngine(&ProgramMergeEngine()); }

}  // namespace kf::merge
