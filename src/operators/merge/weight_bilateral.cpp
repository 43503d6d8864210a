// The six bilateral members: each pixel is compared with a window of
// neighbours (or, at radius 1, with its cross of four) in an edge-aware way;
// the neighbours' weights fall with the level difference, and the measure
// (mean difference, colour deviation, log difference, fourth power,
// saturation and value, entropy) is their weighted mean, scaled by the
// exposure's weight and a day/night preference.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_buffers.h"
#include "operators/common/heap_block.h"
#include "operators/merge/merge_entries.h"
#include "operators/merge/weight_frame.h"

namespace kf::operators::merge {

namespace {

// Runs six edge-aware weight measures through one driver. Each entry function passes a member
// record to runBilateral, which derives the parameters, obtains the buffers, fills the lookup
// tables and the per-pixel plane, and then runs the member's window or cross pass over the rows.
// The passes work from WeightArgs, the spatial weights and the g_ tables. The same g_ table holds
// different values for different members, so its contents belong to one run at a time. A member
// whose plane is built from a table needs that table first, which its Order value expresses.
constexpr float kLn2 = 0.69314718f;

// Visits the window of (x, y): rows and columns clipped to the image, in
// steps of ls from the first visited position. visit(index, W).
template <class Visit>
inline void walkWindow(const WeightArgs& a, int x, int y, Visit&& visit) {
    // The step s has to be positive or the loops never end. The grid starts at the clipped edge,
    // not at the centre: with rp = 3 and s = 2 an inner pixel visits the rows -3, -1, 1, 3 and
    // skips its own, while a pixel of row 0 visits 0 and 2.
    const int w = a.width, h = a.height, rp = a.rp, s = a.ls;
    const int ky1 = std::min(rp, h - 1 - y);
    for (int ky = std::max(-rp, -y); ky <= ky1; ky += s) {
        const int hw = a.shape->hw[MP_MAX_KERNEL_HEIGHT + ky];
        const float* W = spatialRow(ky);
        const size_t row = size_t(y + ky) * size_t(w) + size_t(x);
        const int kx1 = std::min(hw, w - 1 - x);
        // A negative kx becomes a huge size_t, but unsigned addition wraps, so row 100 with kx =
        // -3 still gives 97. W is indexed by the signed kx, so spatialRow has to point at the
        // middle of its row.
        for (int kx = std::max(-hw, -x); kx <= kx1; kx += s) visit(row + size_t(ptrdiff_t(kx)), W[kx]);
    }
}

// The four clamped cross neighbours of (x, y): up, left, right, down.
inline void crossOfWeightBilateral(int x, int y, int w, int h, size_t n[4]) {
    // Clamping keeps the count at four: outside the image the pixel stands in for its missing
    // neighbour. Pixel (0, 0) of an image 4 wide and at least 2 high gets the indices 0, 0, 1, 4,
    // so two of its differences are zero.
    const size_t W = size_t(w);
    n[0] = size_t(std::max(y - 1, 0)) * W + size_t(x);
    n[1] = size_t(y) * W + size_t(std::max(x - 1, 0));
    n[2] = size_t(y) * W + size_t(std::min(x + 1, w - 1));
    n[3] = size_t(std::min(y + 1, h - 1)) * W + size_t(x);
}

// The argument must not be negative, since the square root would give NaN; the callers clamp to
// 0..1 first. The root lifts small measures: 0.0625 becomes 0.5.
inline float fourthRoot(float v) { return std::sqrt(std::sqrt(v)); }
inline float eighthRoot(float v) { return std::sqrt(std::sqrt(std::sqrt(v))); }

// Table pieces several members share.
inline void fillLevelPower(const WeightArgs& a, int j) {
    // The powered value is stored as an integer level again, so that it can index another table,
    // and the difference of two such levels can index a table of differences.
    g_levelInt[j] = levelValue(std::pow(float(j) * kF, a.ev) * 65535.0f);
}
inline void fillDayNight(const WeightArgs& a, int j) {
    // Highest where the scaled level equals dn, falling linearly on both sides: with dn = 1, w = 1
    // and dnScale = 1 a scaled level of 0.25 gives 0.25.
    g_levelB[j] = (1.0f - std::fabs(a.dn - float(j) * kF)) * a.w * a.dnScale;
}
// The edge-aware weight: 0.001 keeps the difference 0 finite and limits its weight to about 1000,
// against about 2 for a scaled difference of 0.5. Readers index the table with signed differences.
inline void fillReciprocal(int d) { setSym(symCentre(g_symA), d, 1.0f / (float(d) * kF + 0.001f)); }

// Per-row loop of a pixel pass: body(x, index of the pixel, destination).
template <class Body>
inline void forPixels(const TaskFuncParams& job, const WeightArgs& a, Body&& body) {
    // The job covers the rows y0 up to but not including y1. A body returns the value of its own
    // pixel and writes nothing else, so jobs with separate row ranges do not meet in the
    // destination.
    for (int y = job.y0; y < job.y1; ++y) {
        uint16_t* d = a.destination + size_t(y) * size_t(a.width);
        for (int x = 0; x < a.width; ++x) d[x] = body(x, y, size_t(y) * size_t(a.width) + size_t(x));
    }
}

// ================================================================ linear
// Plane: L14. Tables: LP in g_levelInt, DL in g_levelA, D in g_symInt.

void MP_MT_CalcHDRlinearPlane(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(a.width);
        // The plane keeps the level before the power; the passes apply LP when they read it. No
        // table is needed here, so this pass may run before the tables are filled.
        for (int x = 0; x < a.width; ++x) a.table16[row + size_t(x)] = uint16_t(levelL14(a.source + (row + size_t(x)) * 3, a.lum));
    }
}

void MP_MT_CalcHDRlinearTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int j = job.y0; j < job.y1; ++j) {
        fillLevelPower(a, j);
        // Reads the g_levelInt entry written by the line above, so the order of the two matters.
        // The preference is judged on the powered level, yet the table is indexed by the unpowered
        // one, as the plane stores it.
        g_levelA[j] = (1.0f - std::fabs(a.dn - float(g_levelInt[j]) * kF)) * a.w;
        setSym(symCentre(g_symInt), j, levelValue(std::pow(float(j) * kF, a.bp) * 65535.0f));
    }
}

void MP_MT_CalcHDRlinearWindow(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const int32_t* LP = g_levelInt;
    const int32_t* D = symCentre(g_symInt);
    forPixels(job, a, [&](int x, int y, size_t i) {
        const int l0 = LP[a.table16[i]];
        float sa = 0.0f, sb = 0.0f;
        // This member ignores the spatial weight and counts each visited neighbour as 1, so sb /
        // sa is a plain mean. That is why its order, PlaneTable, leaves the spatial weights
        // unfilled.
        walkWindow(a, x, y, [&](size_t n, float) {
            sa += 1.0f;
            sb += float(D[LP[a.table16[n]] - l0]) * kF;
        });
        return encodeWeight(std::min(g_levelA[a.table16[i]] * sb / sa, 1.0f));
    });
}

// The sum of four table values scaled by 1/16383 (not their mean): about
// sixteen times the window's value for the same differences.
void MP_MT_CalcHDRlinearCross(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const int32_t* LP = g_levelInt;
    const int32_t* D = symCentre(g_symInt);
    forPixels(job, a, [&](int x, int y, size_t i) {
        size_t n[4];
        crossOfWeightBilateral(x, y, a.width, a.height, n);
        const int l0 = LP[a.table16[i]];
        float s = 0.0f;
        for (size_t k : n) s += float(D[LP[a.table16[k]] - l0]);
        return encodeWeight(std::min(s * (1.0f / 16383.0f) * g_levelA[a.table16[i]], 1.0f));
    });
}

// ================================================================ lumrgb
// Plane: pairs (L16, colour deviation / 4). Tables: DN (k = 1) in g_levelB,
// INV in g_symA, P4 in g_levelA.

struct LevelDeviation {
    // With two 4-byte fields a pair takes the 8 bytes per pixel that the member record requests
    // for the scratch buffer; a wider field needs a larger request there. The same holds for
    // PowerLog and ValueSaturation.
    int32_t level;
    float deviation;
};

void MP_MT_CalcHDRlumrgbPlane(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    auto* pairs = static_cast<LevelDeviation*>(a.pairs);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(a.width);
        for (int x = 0; x < a.width; ++x) {
            const uint16_t* px = a.source + (row + size_t(x)) * 3;
            const int l = levelL16(px, a.lum);
            // The shift keeps the sum of three differences within the range of a 16-bit index. For
            // the channels 40000, 20000, 10000 and level 22000 the sum is 18000 + 2000 + 12000 =
            // 32000, stored as 8000.
            const int dev = (std::abs(px[0] - l) + std::abs(px[1] - l) + std::abs(px[2] - l)) >> 2;
            pairs[row + size_t(x)] = {l, float(dev)};
        }
    }
}

void MP_MT_CalcHDRlumrgbTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int j = job.y0; j < job.y1; ++j) {
        fillDayNight(a, j);
        fillReciprocal(j);
        // The factor 4 undoes the shift by two in the plane, so the power is taken of the full
        // deviation.
        g_levelA[j] = std::pow(4.0f * float(j) * kF, a.bp);
    }
}

void MP_MT_CalcHDRlumrgbWindow(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const auto* pairs = static_cast<const LevelDeviation*>(a.pairs);
    const float* INV = symCentre(g_symA);
    forPixels(job, a, [&](int x, int y, size_t i) {
        const uint16_t* px = a.source + i * 3;
        const float lum = float(px[0]) * a.lum.fr + float(px[1]) * a.lum.fg + float(px[2]) * a.lum.fb;
        const int l0 = clampedIndex(lum * 65535.0f, 65535);
        // The neighbour's deviation is divided by the luminance of the centre, not by its own,
        // which makes it relative to the pixel being weighed. The 0.001 keeps a black centre from
        // dividing by zero.
        const float inv = 1.0f / (lum + 0.001f);
        float sa = 0.0f, sb = 0.0f;
        walkWindow(a, x, y, [&](size_t n, float W) {
            const float g = W * INV[l0 - pairs[n].level];
            sa += g;
            // On a dark centre the quotient can exceed the table, so the index is limited and such
            // deviations share the last entry.
            sb += g * g_levelA[clampedIndex(pairs[n].deviation * inv, 65535)];
        });
        const float v = (1.0f - std::fabs(a.dn - lum)) * a.w * sb / sa;
        return encodeWeight(std::clamp(v, 0.0f, 1.0f));
    });
}

void MP_MT_CalcHDRlumrgbCross(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const auto* pairs = static_cast<const LevelDeviation*>(a.pairs);
    const float* INV = symCentre(g_symA);
    forPixels(job, a, [&](int x, int y, size_t i) {
        size_t n[4];
        crossOfWeightBilateral(x, y, a.width, a.height, n);
        const int l0 = pairs[i].level;
        float sa = 0.0f, sb = 0.0f;
        for (size_t k : n) {
            const float g = INV[l0 - pairs[k].level];
            sa += g;
            // INV[l0] is the reciprocal of the centre's level plus 0.001, so the table replaces
            // the division that the window pass does for each pixel.
            sb += g * g_levelA[clampedIndex(INV[l0] * pairs[k].deviation, 65535)];
        }
        return encodeWeight(std::min(g_levelB[l0] * sb / sa, 1.0f));
    });
}

// ================================================================ loglinear
// Tables: PW in g_levelA, LG in g_levelB, Q2 owned. Plane: pairs (PW, LG).

struct PowerLog {
    float pw;
    float lg;
};

void MP_MT_CalcHDRloglinearTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    // The logarithm of level 0 would be -infinity (every black pixel
    // without a finite weight): level 0 takes the logarithm of level 1.
    const float pw1 = std::pow(kF, a.ev);
    for (int j = job.y0; j < job.y1; ++j) {
        const float pw = std::pow(float(j) * kF, a.ev);
        g_levelA[j] = pw;
        float lg = std::log(j == 0 ? pw1 : pw) / std::log(2.0f);
        if (!(lg == lg)) lg = 0.0f;
        // A large exponent can still underflow pw to 0 and give -infinity. The limits keep the
        // entries finite, because the difference of two equal infinities in the passes would be
        // NaN, whereas two entries of -1e30 differ by 0.
        g_levelB[j] = std::clamp(lg, -1.0e30f, 1.0e30f);
    }
}

void MP_MT_CalcHDRloglinearPowerTable(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    // For bp within 0.001 of 1 the plain square stands in for the power, which saves a pow call
    // for each of the many entries. Otherwise the entry is u to the power 2 * bp.
    const bool square = std::fabs(1.0f - a.bp) <= 0.001f;
    for (int j = job.y0; j < job.y1; ++j) {
        const float u = float(j) / float(kQ2Mask);
        a.floatTable[j] = square ? u * u : std::pow(u * u, a.bp);
    }
}

void MP_MT_CalcHDRloglinearPlane(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    auto* pairs = static_cast<PowerLog*>(a.pairs);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(a.width);
        for (int x = 0; x < a.width; ++x) {
            const int l = levelL14(a.source + (row + size_t(x)) * 3, a.lum);
            // Reads PW and LG, so the level tables have to be complete before this pass starts.
            pairs[row + size_t(x)] = {g_levelA[l], g_levelB[l]};
        }
    }
}

// The Q2 index keeps only 19 bits: a log difference of 1 or more wraps
// around within the table.
inline float q2At(const float* Q2, float t) { return Q2[std::llabs(truncWide(t * float(kQ2Mask))) & kQ2Mask]; }

void MP_MT_CalcHDRloglinearWindow(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const auto* pairs = static_cast<const PowerLog*>(a.pairs);
    forPixels(job, a, [&](int x, int y, size_t i) {
        const PowerLog p0 = pairs[i];
        float sa = 0.0f, sb = 0.0f;
        walkWindow(a, x, y, [&](size_t n, float W) {
            // The distance is taken between logarithms, as in the cross.
            const float d = pairs[n].lg - p0.lg;
            const float g = W / (std::fabs(d) + 0.001f);
            sa += g;
            // The signed d may be passed on, since q2At drops the sign: d = -0.5 reads the entry
            // near the middle of the table, about 0.25 when the table holds squares.
            sb += g * q2At(a.floatTable, d);
        });
        // The factor 150 and the fourth root spread small means over the output range: with the
        // other factors at 1 a mean of 0.0001 becomes 0.015 and then about 0.35.
        const float v = (1.0f - std::fabs(a.dn - p0.pw)) * a.w * 150.0f * sb / sa;
        return encodeWeight(fourthRoot(std::clamp(v, 0.0f, 1.0f)));
    });
}

void MP_MT_CalcHDRloglinearCross(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const auto* pairs = static_cast<const PowerLog*>(a.pairs);
    forPixels(job, a, [&](int x, int y, size_t i) {
        size_t n[4];
        crossOfWeightBilateral(x, y, a.width, a.height, n);
        const PowerLog p0 = pairs[i];
        float sa = 0.0f, sb = 0.0f;
        for (size_t k : n) {
            const float t = std::fabs(pairs[k].lg - p0.lg);
            const float g = 1.0f / (t + 0.001f);
            sa += g;
            sb += g * q2At(a.floatTable, t);
        }
        // Only pixels darker than dn are lowered here, whereas the window pass lowers both sides.
        // With dn = 0.4 and pw = 0.9 this factor is 1 and the window's is 0.5.
        const float v = (1.0f - std::max(0.0f, a.dn - p0.pw)) * a.w * 150.0f * sb / sa;
        return encodeWeight(fourthRoot(std::clamp(v, 0.0f, 1.0f)));
    });
}

// ================================================================ quadriclinear
// Tables: LP in g_levelInt, DN (k = 150) in g_levelB, INV in g_symA, Q in
// g_symB. Plane: LP[L16].

void MP_MT_CalcHDRquadriclinearTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int j = job.y0; j < job.y1; ++j) {
        fillLevelPower(a, j);
        fillDayNight(a, j);
        fillReciprocal(j);
        const float inv = 1.0f / (float(j) * kF + 0.001f);
        // The measure is stored already multiplied by its reciprocal weight, so the passes sum Q
        // without a further product, and dividing by the sum of INV gives the weighted mean. For a
        // scaled difference of 0.5 and bp = 1 the entry is 0.0625 / 0.501, about 0.125.
        setSym(symCentre(g_symB), j, std::pow(float(j) * kF, 4.0f * a.bp) * inv);
    }
}

// The 16-bit plane of the powered level LP[L16] (quadriclinear, lumentropy).
void MP_MT_CalcPoweredLevelPlane(TaskFuncParams job) {
    // Depends on g_levelInt, so both members that use this pass have an order that fills the
    // tables first.
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(a.width);
        for (int x = 0; x < a.width; ++x)
            a.table16[row + size_t(x)] = uint16_t(g_levelInt[levelL16(a.source + (row + size_t(x)) * 3, a.lum)]);
    }
}

void MP_MT_CalcHDRquadriclinearWindow(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const float* INV = symCentre(g_symA);
    const float* Q = symCentre(g_symB);
    forPixels(job, a, [&](int x, int y, size_t i) {
        const int l0 = a.table16[i];
        float sa = 0.0f, sb = 0.0f;
        walkWindow(a, x, y, [&](size_t n, float W) {
            const int d = l0 - a.table16[n];
            sa += W * INV[d];
            sb += W * Q[d];
        });
        // l0 is a powered level here, so the day/night preference is looked up for the powered
        // level too. The clamp has to precede the root.
        return encodeWeight(eighthRoot(std::clamp(g_levelB[l0] * sb / sa, 0.0f, 1.0f)));
    });
}

void MP_MT_CalcHDRquadriclinearCross(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const float* INV = symCentre(g_symA);
    const float* Q = symCentre(g_symB);
    forPixels(job, a, [&](int x, int y, size_t i) {
        size_t n[4];
        crossOfWeightBilateral(x, y, a.width, a.height, n);
        const int l0 = a.table16[i];
        float sq = 0.0f, si = 0.0f;
        for (size_t k : n) {
            const int d = l0 - a.table16[k];
            // No spatial weight is applied: the four arms would share one factor, which cancels in
            // sq / si.
            sq += Q[d];
            si += INV[d];
        }
        return encodeWeight(eighthRoot(std::clamp(g_levelB[l0] * sq / si, 0.0f, 1.0f)));
    });
}

// ================================================================ satlig
// Planes: L16 (owned, plane16b) and pairs (max channel, min/max * 65535).
// Tables: DN (k = 10) in g_levelB, INV in g_symA, S in g_symB.

struct ValueSaturation {
    int32_t m;
    int32_t s;
};

void MP_MT_CalcHDRsatligPlane(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    auto* pairs = static_cast<ValueSaturation*>(a.pairs);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(a.width);
        for (int x = 0; x < a.width; ++x) {
            const uint16_t* px = a.source + (row + size_t(x)) * 3;
            a.plane16b[row + size_t(x)] = uint16_t(levelL16(px, a.lum));
            const int m = maxChannel(px);
            const int mn = std::min<int>({px[0], px[1], px[2]});
            // A black pixel gets 0 instead of a division by zero. Otherwise the value runs from 0,
            // when a channel is zero, to 65535 for grey; the channels 40000, 20000, 10000 give
            // 0.25 and hence 16383. Both fields stay within 0..65535, so their differences fit the
            // symmetric table.
            pairs[row + size_t(x)] = {m, m == 0 ? 0 : int(float(mn) / float(m) * 65535.0f)};
        }
    }
}

void MP_MT_CalcHDRsatligTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int j = job.y0; j < job.y1; ++j) {
        fillDayNight(a, j);
        fillReciprocal(j);
        setSym(symCentre(g_symB), j, std::pow(float(j) * kF, a.bp));
    }
}

void MP_MT_CalcHDRsatligWindow(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const auto* pairs = static_cast<const ValueSaturation*>(a.pairs);
    const float* INV = symCentre(g_symA);
    const float* S = symCentre(g_symB);
    forPixels(job, a, [&](int x, int y, size_t i) {
        const int l0 = a.plane16b[i];
        const ValueSaturation p0 = pairs[i];
        float sa = 0.0f, sb = 0.0f;
        walkWindow(a, x, y, [&](size_t n, float W) {
            const float g = W * INV[l0 - a.plane16b[n]];
            sa += g;
            // The neighbours are weighted by the closeness of their luminance level, but what is
            // averaged is the change in the min/max ratio plus the change in the largest channel.
            // With bp = 1, scaled changes of 0.25 and 0.5 add up to 0.75.
            sb += g * (S[pairs[n].s - p0.s] + S[pairs[n].m - p0.m]);
        });
        return encodeWeight(std::sqrt(std::clamp(g_levelB[l0] * sb / sa, 0.0f, 1.0f)));
    });
}

void MP_MT_CalcHDRsatligCross(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const auto* pairs = static_cast<const ValueSaturation*>(a.pairs);
    const float* INV = symCentre(g_symA);
    const float* S = symCentre(g_symB);
    const float w01 = spatialRow(0)[1];
    // The centre counts as a fifth sample in the divisor only: its differences are zero, so for a
    // positive bp its measure is zero. Since its weight differs from that of the arms, w01 no
    // longer cancels and has to be applied.
    const float self = spatialRow(0)[0] * INV[0];
    forPixels(job, a, [&](int x, int y, size_t i) {
        size_t n[4];
        crossOfWeightBilateral(x, y, a.width, a.height, n);
        const int l0 = a.plane16b[i];
        const ValueSaturation p0 = pairs[i];
        float sa = 0.0f, sb = 0.0f;
        for (size_t k : n) {
            const float g = w01 * INV[l0 - a.plane16b[k]];
            sa += g;
            sb += g * (S[pairs[k].s - p0.s] + S[pairs[k].m - p0.m]);
        }
        return encodeWeight(std::sqrt(std::clamp(g_levelB[l0] * sb / (sa + self), 0.0f, 1.0f)));
    });
}

// ================================================================ lumentropy
// Tables: LP in g_levelInt, DN (k = 1) in g_levelB, INV in g_symA, R10 in
// g_symB, EN in g_levelA, P2 in g_levelC. Plane: LP[L16].

void MP_MT_CalcHDRlumentropyTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    for (int j = job.y0; j < job.y1; ++j) {
        const float x = float(j) * kF;
        fillLevelPower(a, j);
        fillDayNight(a, j);
        fillReciprocal(j);
        setSym(symCentre(g_symB), j, std::pow(x, 0.1f));
        // Minus x times the base-2 logarithm of x, with x shifted slightly so that the logarithm
        // stays finite at 0. The entry is 0 at both ends of the range and about 0.5 at x = 0.5.
        g_levelA[j] = -x * std::log(0.999f * x + 0.001f) / kLn2;
        // Indexed by an entropy of 0..2 stored at half scale; the factor 2 restores it before the
        // power is taken.
        g_levelC[j] = std::pow(2.0f * x, a.bp);
    }
}

inline float entropyValue(int ln, int d) {
    // Adds the neighbour's own entropy term to the tenth root of its level difference, which rises
    // steeply: a scaled difference of 0.001 already gives about 0.5. The limit of 2 matches the
    // table, since 2 * 32767.5 is its last index, 65535.
    const float e = std::min(std::max(g_levelA[ln] + symCentre(g_symB)[d], 0.0f), 2.0f);
    return g_levelC[clampedIndex(e * 32767.5f, 65535)];
}

void MP_MT_CalcHDRlumentropyWindow(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const float* INV = symCentre(g_symA);
    // The limits of 2^40 in both directions keep the later subtraction of a level and its absolute
    // value far from integer overflow, even for an extreme dn.
    const int64_t dnLevel = std::clamp<int64_t>(truncWide(a.dn * 65535.0f), -(int64_t(1) << 40), int64_t(1) << 40);
    forPixels(job, a, [&](int x, int y, size_t i) {
        const int l0 = a.table16[i];
        float sa = 0.0f, sb = 0.0f;
        walkWindow(a, x, y, [&](size_t n, float W) {
            const int ln = a.table16[n];
            const float g = W * INV[l0 - ln];
            sa += g;
            sb += g * entropyValue(ln, l0 - ln);
        });
        const float f0 = (1.0f - float(std::llabs(dnLevel - l0)) * kF) * a.w;
        return encodeWeight(std::min(f0 * sb / sa, 1.0f));
    });
}

void MP_MT_CalcHDRlumentropyCross(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const float* INV = symCentre(g_symA);
    const float w01 = spatialRow(0)[1];
    // The row's elements 0 and 1 are the centre and its direct neighbour, so the spatial weights
    // have to be filled at least one element wide before this pass runs.
    const float selfWeight = spatialRow(0)[0] * INV[0];
    forPixels(job, a, [&](int x, int y, size_t i) {
        size_t n[4];
        crossOfWeightBilateral(x, y, a.width, a.height, n);
        const int l0 = a.table16[i];
        float sa = 0.0f, sb = 0.0f;
        for (size_t k : n) {
            const int ln = a.table16[k];
            const float g = w01 * INV[l0 - ln];
            sa += g;
            sb += g * entropyValue(ln, l0 - ln);
        }
        const float self = std::min(g_levelA[l0] + symCentre(g_symB)[0], 2.0f);
        sa += selfWeight;
        // Unlike in satlig, the centre has a measure of its own, because its entropy term need not
        // be zero. It therefore enters both sums, with the large weight of a zero difference.
        sb += selfWeight * g_levelC[clampedIndex(self * 32767.5f, 65535)];
        return encodeWeight(std::min(g_levelB[l0] * sb / sa, 1.0f));
    });
}

// ================================================================ runs

enum class Order { PlaneTable, PlaneWTable, TablesPlaneW, TablePlaneW };

// Everything in which the six members differ for the driver. The four passes must agree on what
// the plane and the g_ tables hold, so they are exchanged together, along with the order and the
// scratch size.
struct MemberWeightBilateral {
    MP_TaskFunc table;
    MP_TaskFunc plane;
    MP_TaskFunc window;
    MP_TaskFunc cross;
    Order order;
    float bpScale;
    // Reaches the result only through fillDayNight. The linear and loglinear passes do not read
    // it, and the window passes of lumrgb and lumentropy compute the preference without it, so for
    // those two it has to stay 1 if window and cross are to agree.
    float dnScale;
    size_t scratchBytesPerPixel;  // the plane in the core's scratch buffer
    bool ownLevelPlane;           // a 16-bit plane of its own (satlig)
    bool powerTable;              // the 2 MiB table (loglinear)
};

int runBilateral(unsigned int width, unsigned int height, const uint16_t* source, uint16_t* destination,
                 MP_Params* params, const MemberWeightBilateral& m) {
    // Null pointers are reported even for an empty image; with valid pointers a zero width or
    // height succeeds without touching the destination.
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    // Declared before the first table is filled and alive until the return, so its scope covers
    // all use of the shared g_ tables.
    RunGuard guard;
    const Derived d = deriveValues(params, m.bpScale);
    const size_t pixels = size_t(width) * size_t(height);
    HeapBlocks owned;
    SafeSource src(source, destination, int(width), int(height));
    void* scratch = MP_UI_GetBuffer(pixels * m.scratchBytesPerPixel);
    auto* ownPlane = m.ownLevelPlane ? static_cast<uint16_t*>(owned.get(pixels * sizeof(uint16_t))) : nullptr;
    auto* q2 = m.powerTable ? static_cast<float*>(owned.get(size_t(kQ2Size) * sizeof(float))) : nullptr;
    // All buffers are checked together before the first pass runs. The two optional ones count
    // only if the member asked for them, as their null pointer is otherwise normal.
    if (!src.ok() || !scratch || (m.ownLevelPlane && !ownPlane) || (m.powerTable && !q2)) return MP_OUTOFMEMORY;

    WindowShape shape;
    buildWindowShape(params, d.rp, &shape);
    // Both a and shape live in this stack frame and the passes reach them by pointer, so no pass
    // may outlast this call.
    WeightArgs a;
    a.width = int(width);
    a.height = int(height);
    a.rp = d.rp;
    a.ls = d.ls;
    a.dn = d.dn;
    a.w = d.w;
    a.ev = d.ev;
    a.bp = d.bp;
    a.dnScale = m.dnScale;
    a.lum = lumWeights(params);
    // The passes read through src and not the caller's pointer. This matters most for the lumrgb
    // window pass, which still reads the RGB values while the destination is being written.
    a.source = src.get();
    // table16 and pairs are two views of the same scratch buffer, so a member may fill only one of
    // them. Satlig needs pairs and a 16-bit plane, hence its separate plane16b.
    a.table16 = static_cast<uint16_t*>(scratch);
    a.pairs = scratch;
    a.plane16b = ownPlane;
    a.floatTable = q2;
    a.shape = &shape;

    auto table = [&] { runTableSchedule(m.table, &a, params); };
    auto plane = [&] { runRowSchedule(m.plane, &a, params); };
    // The cross needs no more than the direct neighbour, so a width of 1 is enough there.
    auto spatial = [&] { fillSpatialWeights(d.rp, d.window ? shape.widest : 1); };
    // The planes of linear, lumrgb and satlig come from the source alone and may precede the
    // tables; the other three read tables and must follow them. The spatial weights are read only
    // by the final pass, so they just have to be ready before it.
    switch (m.order) {
        case Order::PlaneTable:
            plane();
            table();
            break;
        case Order::PlaneWTable:
            plane();
            spatial();
            table();
            break;
        case Order::TablesPlaneW:
            table();
            // This table has its own length, kQ2Size, and so needs a schedule of its own. The step
            // writes to floatTable, so a member with this order must also set powerTable.
            runTableSchedule(&MP_MT_CalcHDRloglinearPowerTable, &a, params, kQ2Size);
            plane();
            spatial();
            break;
        case Order::TablePlaneW:
            table();
            plane();
            spatial();
            break;
    }
    a.destination = destination;
    // The final pass, and the only one that writes the destination; plane, tables and spatial
    // weights must be complete by now.
    runBandedSchedule(d.window ? m.window : m.cross, &a, params);
    return MP_SUCCESS;
}

const MemberWeightBilateral kLinear{&MP_MT_CalcHDRlinearTables, &MP_MT_CalcHDRlinearPlane, &MP_MT_CalcHDRlinearWindow,
                     &MP_MT_CalcHDRlinearCross, Order::PlaneTable, 1.99f, 1.0f, sizeof(uint16_t), false, false};
const MemberWeightBilateral kLumrgb{&MP_MT_CalcHDRlumrgbTables, &MP_MT_CalcHDRlumrgbPlane, &MP_MT_CalcHDRlumrgbWindow,
                     &MP_MT_CalcHDRlumrgbCross, Order::PlaneWTable, 1.99f, 1.0f, 8, false, false};
const MemberWeightBilateral kLoglinear{&MP_MT_CalcHDRloglinearTables, &MP_MT_CalcHDRloglinearPlane, &MP_MT_CalcHDRloglinearWindow,
                        &MP_MT_CalcHDRloglinearCross, Order::TablesPlaneW, 1.999f, 1.0f, 8, false, true};
const MemberWeightBilateral kQuadric{&MP_MT_CalcHDRquadriclinearTables, &MP_MT_CalcPoweredLevelPlane,
                      &MP_MT_CalcHDRquadriclinearWindow, &MP_MT_CalcHDRquadriclinearCross, Order::TablePlaneW,
                      1.99f, 150.0f, sizeof(uint16_t), false, false};
// Needs 8 bytes per pixel for the pairs and, through ownLevelPlane, 2 more for the levels.
const MemberWeightBilateral kSatlig{&MP_MT_CalcHDRsatligTables, &MP_MT_CalcHDRsatligPlane, &MP_MT_CalcHDRsatligWindow,
                     &MP_MT_CalcHDRsatligCross, Order::PlaneWTable, 1.99f, 10.0f, 8, true, false};
const MemberWeightBilateral kLumentropy{&MP_MT_CalcHDRlumentropyTables, &MP_MT_CalcPoweredLevelPlane,
                         &MP_MT_CalcHDRlumentropyWindow, &MP_MT_CalcHDRlumentropyCross, Order::TablePlaneW, 1.99f,
                         1.0f, sizeof(uint16_t), false, false};

}  // namespace

}  // namespace kf::operators::merge

using namespace kf::operators::merge;

// The pixel sizes are ignored: a member reads three 16-bit channels and writes one 16-bit value
// per pixel, whatever the caller passes. The body relies on the parameter names that
// KF_OPERATOR_ENTRY declares.
#define KF_BILATERAL_ENTRY(name, member)                                                      \
    KF_OPERATOR_ENTRY(name) {                                                                 \
        (void)bytesPerPixelIn;                                                                \
        (void)bytesPerPixelOut;                                                               \
        return runBilateral(width, height, source, destination, params, member);              \
    }

KF_BILATERAL_ENTRY(MP_calcPixelHDRlinear, kLinear)
KF_BILATERAL_ENTRY(MP_calcPixelHDRlumrgb, kLumrgb)
KF_BILATERAL_ENTRY(MP_calcPixelHDRloglinear, kLoglinear)
KF_BILATERAL_ENTRY(MP_calcPixelHDRquadriclinear, kQuadric)
KF_BILATERAL_ENTRY(MP_calcPixelHDRsatlig, kSatlig)
KF_BILATERAL_ENTRY(MP_calcPixelHDRlumentropy, kLumentropy)
