/*
 * Works out how a device run is cut up. For pack passes, the operator's radius and registered
 * facts give a factor, the factor times a base setting gives the pixels per pack, and the plan
 * turns such a pixel count into group widths and rows. The other functions choose between whole
 * image and stripes and give a stripe its rows.
 */
#include "runtime/workpacks.h"

#include <algorithm>

#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "runtime/classification.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_registry.h"

namespace {
// Upper bounds are inclusive: radius 50 gives 80, radius 51 gives 72.
int factorForRadius(int k) {
    if (k <= 2) return 128;
    if (k <= 10) return 112;
    if (k <= 20) return 96;
    if (k <= 30) return 88;
    if (k <= 50) return 80;
    if (k <= 70) return 72;
    if (k <= 110) return 64;
    if (k <= 150) return 56;
    if (k <= 250) return 48;
    if (k <= 350) return 40;
    if (k <= 450) return 36;
    return 32;
}
}  // namespace

int MP_calcHDKernelPackSize(const std::string& kernelName, MP_Params* params) {
    if (!params) return 0;
    const kf::runtime::OperatorFacts* f = kf::runtime::findFacts(kernelName);
    if (!f || f->hdPack == kf::runtime::HdPack::None) return 0;
    // The added 0.1 keeps a product just below a whole number from truncating one step too low. A
    // setting of 0.5 gives 4.6, so q is 4 and an HD pack is 16.
    const int q = MP_TruncToInt(params->p[1][0] * 9.0f + 0.1f);
    if (f->hdPack == kf::runtime::HdPack::UHD) {
        if (q >= 0) return 2;
        if (q >= -4) return 4;
        if (q >= -7) return 6;
        return 8;
    }
    if (q <= 1) return 64;
    if (q <= 3) return 32;
    if (q <= 5) return 16;
    if (q <= 7) return 8;
    return 4;
}

int MP_calcKernelPackFactor(const char* kernelName, MP_Params* params) {
    // params must not be null here; it is read directly.
    const int k = MP_TruncToInt(float(MP_GetKernelRadius(kernelName, params)) * params->unit_kernel_multiplier);
    int factor = factorForRadius(k);
    // Exponent 1 leaves the factor as it is; k = 15 with exponent 2 gives 1.5 * 96 = 144.
    if (k > 2) factor = MP_TruncToInt((params->kernel_exponent + 1.0f) * 0.5f * float(factor));
    const int hd = kernelName ? MP_calcHDKernelPackSize(kernelName, params) : 0;
    if (hd > 0) factor = hd;
    return std::clamp(factor, 2, 256);
}

int MP_calcPixelPerKernelPack(const char* kernelName, MP_Params* params) {
    return MP_calcKernelPackFactor(kernelName, params) * MP_UI_GetMaxPixelPerKernelPack();
}

MP_WorkPackPlan MP_calcWorkPackPlan(int64_t maxGroupSize, int64_t maxItemSize0, int width, int rows,
                                    int pixelsPerPack) {
    MP_WorkPackPlan plan;
    const int64_t g = std::min<int64_t>(maxGroupSize, MP_MAX_WORKGROUP_WIDTH);
    // Width 1000 with limits of 256 gives 3 groups, 768 main and 232 remaining columns. The floor
    // of 1 keeps the next division valid even for width 0.
    plan.groupWidth = int(std::max<int64_t>(1, std::min<int64_t>({g, maxItemSize0, int64_t(width)})));
    plan.groupsPerRow = width / plan.groupWidth;
    plan.mainWidth = plan.groupsPerRow * plan.groupWidth;
    plan.mainRows = plan.mainWidth > 0 ? std::min(rows, pixelsPerPack / plan.mainWidth) : 0;
    plan.restWidth = width - plan.mainWidth;
    plan.restRows = plan.restWidth > 0 ? std::min(rows, pixelsPerPack / plan.restWidth) : 0;
    return plan;
}

bool MP_UseWholeImagePass(const char* kernelName, unsigned int width, unsigned int height,
                          unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut, int scaledRadius, int mode) {
    if (int64_t(height) < int64_t(scaledRadius) + MP_KERNELSTRIPE_HEIGHT) return true;
    if (MP_IsGeometricKernel(kernelName) == 1) return true;
    // Multiplied as double because the byte count of a large image can exceed 32 bits.
    const double need = double(bytesPerPixelIn + bytesPerPixelOut) * double(height) * double(width);
    return MP_UI_GetMaxMemAllocSize(mode) > need;
}

MP_StripeRows MP_calcStripeRows(int c, int height, int scaledRadius) {
    MP_StripeRows s;
    // For c = 500, height 1200, radius 40 and stripes of 500 rows: top 460, computed 500, uploaded
    // 1040 - 460 = 580.
    s.top = std::max(0, c - scaledRadius);
    s.computed = std::min(MP_KERNELSTRIPE_HEIGHT, height - c);
    s.uploaded = std::min(height, c + MP_KERNELSTRIPE_HEIGHT + scaledRadius) - s.top;
    return s;
}

void OpenCLManager::buildKernelWidthTable(int radius, MP_Params* params) {
    // One rule for the kernels and the CPU operators.
    MP_calcKernelWidthTable(radius, params);
}
