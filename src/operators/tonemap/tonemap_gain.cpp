// Members that map the light-compressed colour with a gain or a power from
// the local mean, the mean distance and the pixel's own luminance.
#include <cmath>

#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame_impl.h"

namespace kf::operators::tonemap {

// The two factors combine to (s / lumsum)^(0.95 - lumdist). With s = 0.5 and lumdist = 0, a mean
// of 0.25 gives a of about 1.93 and f of about 1.47, while a mean of 1 gives f of about 0.76. An
// all-black window takes a = 0, which avoids the division and leaves f = 1 - s.
MP_Float3 mapFattal(const Pixel& px, const Stats& st, float s) {
    // Pulls the local mean towards s: a gain above 1 under a darker
    // surround, below 1 under a brighter one; the mean distance flattens it
    // where the neighbourhood is busy.
    const float a = st.lumsum > 0.0f ? (s / st.lumsum) * std::pow(st.lumsum / s, st.lumdist + 0.05f) : 0.0f;
    const float f = (1.0f - s) + s * a;
    return {px.c0b.x * f, px.c0b.y * f, px.c0b.z * f};
}

MP_Float3 mapMeanExp(const Pixel& px, const Stats& st, float s) {
    const float v = 0.999f * s;
    // The exponent shrinks with the strength, so a weak setting keeps q near 1. With s = 1 and
    // both luminances at 0.5, q is 2.2485^1.4985, about 3.37. A zero mean leaves the colour
    // unchanged instead of dividing by it.
    const float q = st.lumsum > 0.0f ? std::pow((px.lum0 + v) * 0.75f / st.lumsum, 1.5f * v) : 1.0f;
    return {px.c0b.x * q, px.c0b.y * q, px.c0b.z * q};
}

MP_Float3 mapIntense(const Pixel& px, const Stats& st, float s) {
    (void)st;
    const float q = px.lum0 > 0.0f ? ((0.4f * s + 0.1f) / px.lum0) * 1.5f : 0.0f;
    // For luminance 0..1 the exponent stays within 1.5..0.5, so it is positive and a black pixel,
    // with q = 0, maps to 0. With s = 1 and lum0 = 0.5, q is 1.5 and e is 1, so a channel of 0.5
    // becomes 0.75.
    const float e = 1.5f - px.lum0;
    return {std::pow(px.c0b.x * q, e), std::pow(px.c0b.y * q, e), std::pow(px.c0b.z * q, e)};
}

MP_Float3 mapGradLum(const Pixel& px, const Stats& st, float s) {
    const float t = 0.99f * s;
    // In a flat window lumdist is 0, so u is 0 and only the luminance gain in f remains: s = 1 and
    // lum0 = 0.49 give 0.7425 / 0.5 + 0.01 = 1.495. The 0.01 keeps the division defined for black
    // pixels.
    const float u = st.lumsum / (px.lum0 + 0.01f) * st.lumdist;
    const MP_Float3 c = px.c0b;
    // Dividing by n turns the u share into a colour of roughly unit length; the 0.001 keeps n
    // above zero for black.
    const float n = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z + 0.001f);
    const float f = u / n + (0.75f * t / (px.lum0 + 0.01f) + (1.0f - t)) * (1.0f - u);
    return {c.x * f, c.y * f, c.z * f};
}

namespace {

struct Fattal {
    // A sum left out of kSums reaches the map as 0, so each statistic a map reads needs its bit
    // here.
    static constexpr unsigned kSums = kSumMean | kSumDist;
    static constexpr bool kColourCentre = true;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapFattal(px, st, s); }
};

struct MeanExp {
    static constexpr unsigned kSums = kSumMean | kSumDist;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapMeanExp(px, st, s); }
};
struct Intense {
    // The map ignores the statistics, but finishPixel still needs the mean distance for edge
    // protection.
    static constexpr unsigned kSums = kSumDist;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapIntense(px, st, s); }
};
struct GradLum {
    static constexpr unsigned kSums = kSumMean | kSumDist;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapGradLum(px, st, s); }
};

// None of these four maps reads TM_MemberTable, so the plain Tables pass is enough for them.
const MemberSpec kFattal = memberSpec<Fattal>(&strengthPlus, false, BufferPlan::BaseScratch, TablePass::Tables);
const MemberSpec kMeanExp = memberSpec<MeanExp>(&strengthPlus, true, BufferPlan::PlaneScratch, TablePass::Tables);
const MemberSpec kIntense = memberSpec<Intense>(&strengthPlus, false, BufferPlan::PlaneScratch, TablePass::Tables);
const MemberSpec kGradLum = memberSpec<GradLum>(&strengthPlus, false, BufferPlan::PlaneScratch, TablePass::Tables);

}  // namespace

}  // namespace kf::operators::tonemap

using namespace kf::operators::tonemap;

// The caller buffers keep their null defaults, which suits these specs because none uses
// BufferPlan::Caller.
KF_OPERATOR_ENTRY(MP_calcPixelTMfattal) {
    return runFrame(kFattal, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanexp) {
    return runFrame(kMeanExp, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMintense) {
    return runFrame(kIntense, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMgradlum) {
    return runFrame(kGradLum, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
