// Members that map the light-compressed colour with a gain or a power from
// the local mean, the mean distance and the pixel's own luminance.
#include <cmath>

#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame_impl.h"

namespace kf::operators::tonemap {

MP_Float3 mapFattal(const Pixel& px, const Stats& st, float s) {
    // Pulls the local mean towards s: a gain above 1 under a darker
    // surround, below 1 under a brighter one; the mean distance flattens it
    // where the neighbourhood is busy.
    const float a = st.lumsum > 0.0f ? (s / st.lumsum) * std::pow(st.lumsum / s, st.lumdist + 0.05f) : 0.0f;
    const float f = (1.0f - s) + s * a;
    return {px.c0b.x * f, px.c0b.y * f, px.c0b.z * f};
}

namespace {

struct Fattal {
    static constexpr unsigned kSums = kSumMean | kSumDist;
    static constexpr bool kColourCentre = true;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapFattal(px, st, s); }
};

const MemberSpec kFattal = memberSpec<Fattal>(&strengthPlus, false, BufferPlan::BaseScratch, TablePass::Tables);

}  // namespace

}  // namespace kf::operators::tonemap

using namespace kf::operators::tonemap;

KF_OPERATOR_ENTRY(MP_calcPixelTMfattal) {
    return runFrame(kFattal, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
