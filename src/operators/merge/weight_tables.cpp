// The constant weight and the six table members: per pixel, a weight looked
// up by the pixel's luminance level or brightest channel in a table built
// once per run from the exposure's rows.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_buffers.h"
#include "operators/merge/merge_entries.h"
#include "operators/merge/weight_frame.h"

namespace kf::operators::merge {

namespace {

// ---- the constant weight ----

void MP_MT_FillWeightMap(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    uint16_t* d = a.destination + size_t(job.y0) * size_t(a.width);
    std::fill(d, d + size_t(job.y1 - job.y0) * size_t(a.width), a.fill);
}

// ---- weight tables: T[i] for i in [y0, y1) ----

void MP_MT_CalcFastHDRentropyTable(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int i = job.y0; i < job.y1; ++i) {
        const float c = std::pow(float(i) * kF, a.ev);
        a.table16[i] = encodeWeight((1.0f - std::fabs(a.dn - c)) * a.ev * a.w * std::fabs(1.0f - c));
    }
}

void MP_MT_CalcFastHDRmaxentropyTable(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int i = job.y0; i < job.y1; ++i) {
        const float c = std::pow((0.999f * float(i) + 0.001f) * kF, a.ev);
        const float h = -c * std::log2(c);
        a.table16[i] = encodeWeight((1.0f - std::fabs(a.dn - h)) * h * a.w);
    }
}

void MP_MT_CalcFastHDRabsdistTable(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const float m = 1.0f + 0.5f * a.dn;
    for (int i = job.y0; i < job.y1; ++i) {
        const float c = float(i) * kF;
        a.table16[i] = encodeWeight((1.0f - std::fabs(a.dn - c)) * a.w * a.ev * std::fabs(m - c) / m);
    }
}

void MP_MT_CalcFastHDRdistanceTable(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int i = job.y0; i < job.y1; ++i) {
        // log2(2 - 2 |0.5 - level|) as log2(1 + 2 min(level, 1 - level)):
        // the same value, without the rounding of 1 + tiny that a small
        // power bp would blow up near the black and white ends.
        const float level = std::pow(float(i) * kF, a.ev);
        const float t = std::min(level, 1.0f - level);
        const float c = std::pow(std::log1p(2.0f * t) * 1.44269504f, a.bp);
        a.table16[i] = encodeWeight((1.0f - std::fabs(a.dn - c)) * c * a.w);
    }
}

// P[j] = (j f)^bp in g_levelA, DN[j] = (1 - |dn - (j f)^ev|) w in g_levelB.
void MP_MT_CalcFastHDRrgrbgbTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int j = job.y0; j < job.y1; ++j) {
        const float x = float(j) * kF;
        g_levelA[j] = std::pow(x, a.bp);
        g_levelB[j] = (1.0f - std::fabs(a.dn - std::pow(x, a.ev))) * a.w;
    }
}

// ---- pixel passes ----

void MP_MT_WeightFromLuminanceTable(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* s = a.source + size_t(y) * w * 3;
        uint16_t* d = a.destination + size_t(y) * w;
        for (size_t x = 0; x < w; ++x, s += 3) d[x] = a.table16[levelL14(s, a.lum)];
    }
}

void MP_MT_WeightFromMaxChannelTable(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* s = a.source + size_t(y) * w * 3;
        uint16_t* d = a.destination + size_t(y) * w;
        for (size_t x = 0; x < w; ++x, s += 3) d[x] = a.table16[maxChannel(s)];
    }
}

void MP_MT_CalcFastHDRrgrbgbWeights(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* s = a.source + size_t(y) * w * 3;
        uint16_t* d = a.destination + size_t(y) * w;
        for (size_t x = 0; x < w; ++x, s += 3) {
            const int R = s[0], G = s[1], B = s[2];
            int k = (a.lum.b16 * std::abs(R - G) + a.lum.g16 * std::abs(R - B) + a.lum.r16 * std::abs(G - B)) >> 14;
            k = std::min(k, 65535);
            d[x] = encodeWeight(std::min(g_levelA[k] * g_levelB[levelL16(s, a.lum)], 1.0f));
        }
    }
}

// The common run of a weight-table member: table, then pixels.
int runTableMember(unsigned int width, unsigned int height, const uint16_t* source, uint16_t* destination,
                   MP_Params* params, MP_TaskFunc tableWorker, MP_TaskFunc pixelWorker) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    RunGuard guard;
    const Derived d = deriveValues(params);
    SafeSource src(source, destination, int(width), int(height));
    auto* table = static_cast<uint16_t*>(MP_UI_GetBuffer(size_t(kLevels) * sizeof(uint16_t)));
    if (!table || !src.ok()) return MP_OUTOFMEMORY;
    WeightArgs a;
    a.width = int(width);
    a.height = int(height);
    a.dn = d.dn;
    a.w = d.w;
    a.ev = d.ev;
    a.bp = d.bp;
    a.lum = lumWeights(params);
    a.table16 = table;
    runTableSchedule(tableWorker, &a, params);
    a.source = src.get();
    a.destination = destination;
    runBandedSchedule(pixelWorker, &a, params);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::operators::merge

using namespace kf::operators::merge;

KF_OPERATOR_ENTRY(MP_calcPixelHDRaverage) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    RunGuard guard;
    WeightArgs a;
    a.width = int(width);
    a.height = int(height);
    a.destination = destination;
    a.fill = encodeWeight(params->p[2][0]);
    runBandedSchedule(&MP_MT_FillWeightMap, &a, params);
    return MP_SUCCESS;
}

// The weight table lives in the core's scratch buffer; when it cannot be had
// the run reports it like every other member, so the merge never fuses with
// a stale map.
KF_OPERATOR_ENTRY(MP_calcPixelFastHDRentropy) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runTableMember(width, height, source, destination, params, &MP_MT_CalcFastHDRentropyTable,
                          &MP_MT_WeightFromLuminanceTable);
}

KF_OPERATOR_ENTRY(MP_calcPixelFastHDRmaxentropy) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runTableMember(width, height, source, destination, params, &MP_MT_CalcFastHDRmaxentropyTable,
                          &MP_MT_WeightFromMaxChannelTable);
}

KF_OPERATOR_ENTRY(MP_calcPixelFastHDRabsdist) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runTableMember(width, height, source, destination, params, &MP_MT_CalcFastHDRabsdistTable,
                          &MP_MT_WeightFromLuminanceTable);
}

KF_OPERATOR_ENTRY(MP_calcPixelFastHDRrgbabsdist) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runTableMember(width, height, source, destination, params, &MP_MT_CalcFastHDRabsdistTable,
                          &MP_MT_WeightFromMaxChannelTable);
}

KF_OPERATOR_ENTRY(MP_calcPixelFastHDRdistance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runTableMember(width, height, source, destination, params, &MP_MT_CalcFastHDRdistanceTable,
                          &MP_MT_WeightFromLuminanceTable);
}

// Needs no buffer of its own (its two tables are the family's), so only a
// run in place, which reads a copy of the source, can fail.
KF_OPERATOR_ENTRY(MP_calcPixelFastHDRrgrbgb) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    RunGuard guard;
    const Derived d = deriveValues(params);
    SafeSource src(source, destination, int(width), int(height));
    if (!src.ok()) return MP_OUTOFMEMORY;
    WeightArgs a;
    a.width = int(width);
    a.height = int(height);
    a.dn = d.dn;
    a.w = d.w;
    a.ev = d.ev;
    a.bp = d.bp;
    a.lum = lumWeights(params);
    runTableSchedule(&MP_MT_CalcFastHDRrgrbgbTables, &a, params);
    a.source = src.get();
    a.destination = destination;
    runBandedSchedule(&MP_MT_CalcFastHDRrgrbgbWeights, &a, params);
    return MP_SUCCESS;
}
