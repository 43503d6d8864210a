// Members that map a pixel against the bilateral mean of its neighbourhood:
// the mean colour rescaled by the luminance ratio (mean-diff), a log-ratio
// gain of the mean (mean-log) and a linear gain of the mean corrected by
// the signed local detail (mean-lin).
#include <algorithm>
#include <cmath>

#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame_impl.h"

namespace kf::operators::tonemap {

MP_Float3 mapMeanDiff(const Pixel& px, const Stats& st, float s) {
    const MP_Float3 m = st.colora;
    // The fourth root grows for dark means and means with one weak channel.
    const float f = 1.0f / std::sqrt(std::sqrt(m.x * m.y * m.z + 0.001f));
    const float r = s * (px.lum0 + 0.001f) / (st.lumsum + 0.001f) * f;
    const MP_Float3 c = px.c0b;
    return {(1.0f - s) * c.x + r * m.x, (1.0f - s) * c.y + r * m.y, (1.0f - s) * c.z + r * m.z};
}

MP_Float3 mapMeanLog(const Pixel& px, const Stats& st, float s) {
    (void)s;
    const float g = TM_MemberTable[uint16_t(st.meanIndex)];
    return {px.c0b.x * g, px.c0b.y * g, px.c0b.z * g};
}

MP_Float3 mapMeanLin(const Pixel& px, const Stats& st, float s) {
    const float u = std::clamp(st.lumsum - st.lumdet, 0.0f, 1.0f);
    const MP_Float3 c = px.c0b;
    const float n = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z + 0.001f);
    const float f = s * (px.lum0 + 1.0f) / (n * (u + 1.0f)) + (1.0f - s);
    return {c.x * f, c.y * f, c.z * f};
}

namespace {

struct MeanDiff {
    static constexpr unsigned kSums = kSumMean | kSumDist | kSumColour;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapMeanDiff(px, st, s); }
};
struct MeanLog {
    static constexpr unsigned kSums = kSumMean | kSumDist;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapMeanLog(px, st, s); }
};
struct MeanLin {
    static constexpr unsigned kSums = kSumMean | kSumDist | kSumDet;
    static constexpr bool kColourCentre = false;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) { return mapMeanLin(px, st, s); }
};

const MemberSpec kMeanDiff =
    memberSpec<MeanDiff>(&strengthMeanDiff, false, BufferPlan::MeanDiff, TablePass::MeanDiff);
const MemberSpec kMeanLog = memberSpec<MeanLog>(&strengthPlus, true, BufferPlan::PlaneScratch, TablePass::MeanLog);
const MemberSpec kMeanLin = memberSpec<MeanLin>(&strengthPlus, true, BufferPlan::PlaneScratch, TablePass::Tables);

}  // namespace

}  // namespace kf::operators::tonemap

using namespace kf::operators::tonemap;

KF_OPERATOR_ENTRY(MP_calcPixelTMmeandiff) {
    return runFrame(kMeanDiff, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanlog) {
    return runFrame(kMeanLog, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanlin) {
    return runFrame(kMeanLin, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
