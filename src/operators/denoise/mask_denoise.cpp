// Masked HD luminance denoise: the HD luminance denoise runs into an
// intermediate image, and an edge mask built from the source's own local
// variation decides, per pixel, how much of it (up to 1.75 times the denoised
// difference) reaches the destination.
#include <cstdlib>

#include "operators/common/heap_block.h"
#include "operators/denoise/denoise_hd.h"
#include "operators/denoise/denoise_shared.h"
#include "runtime/hd_patch_tables.h"
#include "runtime/mask_workers.h"
#include "core/mp_params.h"

namespace {

constexpr int kPatchMasked[10] = KF_HD_PATCH_SIZES;

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelMaskDeNoiseLumHD) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);

    const float s = params->p[0][0];
    const int q = MP_DeNoiseQualityLevel(params->p[1][0]);
    const int K = kPatchMasked[q];
    const int L = q + 1;
    kf::operators::HeapBlock planeBlock(pixels * 16);
    kf::operators::HeapBlock denoisedBlock(pixels * 6);
    float* plane = planeBlock.as<float>();
    uint16_t* denoised = denoisedBlock.as<uint16_t>();
    if (!plane || !denoised) return MP_OUTOFMEMORY;

    MP_DeNoiseLumHDPass(width, height, source, denoised, plane, params, K, L, s, KF_DN_MASKLUMHD_SPLINE_ROW,
                        KF_DN_MASKLUMHD_LAYER_ROW, KF_DN_MASKLUMHD_GEOMETRY_ROW, 1);
    planeBlock.reset();

    // The edge-mask pipeline decides per pixel how much of the denoised
    // difference reaches the destination.
    return MP_ComposeThroughEdgeMask(w, h, source, denoised, destination, params, bytesPerPixelIn, bytesPerPixelOut,
                                     KF_DN_MASKLUMHD_GEOMETRY_ROW);
}
