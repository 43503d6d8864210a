// Masked HD luminance denoise: the HD luminance denoise runs into an
// intermediate image, and an edge mask built from the source's own local
// variation decides, per pixel, how much of it (up to 1.75 times the denoised
// difference) reaches the destination.
#include <cstdlib>

#include "operators/denoise/denoise_hd.h"
#include "runtime/mask_workers.h"
#include "core/mp_params.h"

namespace {

constexpr int kPatchMasked[10] = {DN_K1, DN_K1, DN_K2, DN_K2, DN_K2, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3};

struct HeapBlocks {
    void* blocks[2] = {};
    void* get(int i, size_t bytes) { return blocks[i] = std::malloc(bytes); }
    void release(int i) {
        std::free(blocks[i]);
        blocks[i] = nullptr;
    }
    ~HeapBlocks() {
        for (void* b : blocks) std::free(b);
    }
};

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
    enum { kPlane, kDenoised };
    HeapBlocks heap;
    float* plane = static_cast<float*>(heap.get(kPlane, pixels * 16));
    uint16_t* denoised = static_cast<uint16_t*>(heap.get(kDenoised, pixels * 6));
    if (!plane || !denoised) return MP_OUTOFMEMORY;

    MP_DeNoiseLumHDPass(width, height, source, denoised, plane, params, K, L, s, 7, 8, 9, 1);
    heap.release(kPlane);

    // The edge-mask pipeline decides per pixel how much of the denoised
    // difference reaches the destination.
    return MP_ComposeThroughEdgeMask(w, h, source, denoised, destination, params, bytesPerPixelIn, bytesPerPixelOut, 9);
}
