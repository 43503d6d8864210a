// Members whose gain follows the local mean and the mean luminance
// distance: the constant-gradient gain, the logistic gain and the
// mean-plus-signed-gradient gain.
#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame_impl.h"

namespace kf::operators::tonemap {

// Each map function turns one pixel's colour and its neighbourhood statistics into a single gain
// for all three channels, which keeps their proportions. The gain is mixed with 1 by the strength
// s, so s = 0 returns the colour unchanged. The small structs pair a map function with the sums it
// asks for, the specs add strength function, buffer plan and table pass, and the entries hand a
// spec to runFrame.
MP_Float3 mapConstGradLum(const Pixel& px, const Stats& st, float s) {
    const float q = std::sqrt(std::sqrt(st.lumdist));
    const float f = (q + (1.0f - q) * 0.75f / (st.lumsum + 0.01f)) * s + (1.0f - s);
    return {px.c0b.x * f, px.c0b.y * f, px.c0b.z * f};
}

MP_Float3 mapSigmoid(const Pixel& px, const Stats& st, float s) {
    const MP_Float3 c = px.c0b;
    // The 0.001 keeps n above zero, so 1/n stays below about 32 even for a black pixel.
    const float n = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z + 0.001f);
    // z stays within -20..20: exp cannot overflow.
    const float z = 16.0f * st.signedDist - (8.0f * MP_Log2Table[uint16_t(px.L0)] - 4.0f);
    // The factor 0.5 * (exp(z) + 1) is 1 at z = 0, sinks towards 0.5 for negative z and grows
    // exponentially for positive z.
    const float f = (1.0f / n + 1.0f) * s * 0.5f * (std::exp(z) + 1.0f) * px.lum0 + (1.0f - s);
    return {c.x * f, c.y * f, c.z * f};
}

MP_Float3 mapLumMeanGrad(const Pixel& px, const Stats& st, float s) {
    float g = 1.0f / (st.lumsum + 0.01f);
    const float ds = st.signedDist;
    // The magnitude indexes the table, since an index cannot carry the sign: a distance of -0.5
    // gives 32767, and the next line puts the sign back. Magnitudes above 1 stop at the last
    // entry.
    const int i = std::min(int(std::fabs(ds) * 65535.0f), 65535);
    if (i > 0) g += ds < 0.0f ? -TM_MemberTable[i] : TM_MemberTable[i];  // the table is 0 at 0
    const float f = 1.0f - s + g * s;
    return {px.c0b.x * f, px.c0b.y * f, px.c0b.z * f};
}

namespace {

struct ConstGradLum {
    static constexpr unsigned kSums = kSumMean | kSumDist;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapConstGradLum(px, st, s); }
};
struct Sigmoid {
    static constexpr unsigned kSums = kSumSigned | kSumDist;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapSigmoid(px, st, s); }
};
struct LumMeanGrad {
    static constexpr unsigned kSums = kSumMean | kSumSigned | kSumDist;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapLumMeanGrad(px, st, s); }
};

const MemberSpec kConstGradLum =
    memberSpec<ConstGradLum>(&strengthPlus, false, BufferPlan::PlaneScratch, TablePass::Tables);
const MemberSpec kSigmoid = memberSpec<Sigmoid>(&strengthPlus, false, BufferPlan::PlaneScratch, TablePass::Tables);
// Of the three members here only this one reads TM_MemberTable in its map function, hence its own
// table pass.
const MemberSpec kLumMeanGrad =
    memberSpec<LumMeanGrad>(&strengthPlus, false, BufferPlan::PlaneScratch, TablePass::LumMeanGrad);

}  // namespace

}  // namespace kf::operators::tonemap

using namespace kf::operators::tonemap;

KF_OPERATOR_ENTRY(MP_calcPixelTMconstgradlum) {
    return runFrame(kConstGradLum, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMsigmoid) {
    return runFrame(kSigmoid, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMlummeangrad) {
    return runFrame(kLumMeanGrad, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
