#include "runtime/classification.h"

#include <cstring>
#include <string_view>

#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/safe_convert.h"
#include "runtime/kernel_settings.h"
#include "runtime/operator_registry.h"
#include "runtime/operator_table.h"

// Every function reads the facts of the operator named exactly: names come
// from preset and operator-definition files, and a truncated or empty name
// must classify as an unknown operator instead of taking the values of every
// name it is a prefix of.

namespace {

using kf::runtime::OperatorFacts;
using kf::runtime::RadiusRule;
using kf::runtime::Route;

const OperatorFacts* factsOf(const char* kernelName) {
    if (!kernelName) return nullptr;
    // Bounded scan: names of 256 characters or more are unknown.
    const size_t length = strnlen(kernelName, MP_MAX_KERNEL_NAME_LENGTH);
    if (length == 0 || length >= MP_MAX_KERNEL_NAME_LENGTH) return nullptr;
    return kf::runtime::findFacts(std::string_view(kernelName, length));
}

}  // namespace

int MP_HasKernelEffect(const char* kernelName, const MP_Params* params) {
    const OperatorFacts* f = factsOf(kernelName);
    if (!params || !f || !f->neutral) return 1;
    return f->neutral(*params) ? 0 : 1;
}

int MP_IsGeometricKernel(const char* kernelName) {
    const OperatorFacts* f = factsOf(kernelName);
    return f && f->geometric ? 1 : 0;
}

int MP_IsFullImageKernel(const char* kernelName) {
    const OperatorFacts* f = factsOf(kernelName);
    if (!f) return 0;
    switch (f->route) {
        case Route::ForceCpuFlag: return MP_GetForceCPUFlag(f->name);
        case Route::Device: return 0;
        case Route::DeviceUnlessPrePass: return MP_UI_GetPrePassFlags() >= 1 ? 1 : 0;
        case Route::CpuOnly: return 1;
        case Route::NotInTable: return 0;
    }
    return 0;
}

int MP_IsMaskKernel(const char* kernelName) {
    const OperatorFacts* f = factsOf(kernelName);
    return f && f->mask ? 1 : 0;
}

int MP_IsTonemappingKernel(const char* kernelName) {
    const OperatorFacts* f = factsOf(kernelName);
    return f && f->tonemapping ? 1 : 0;
}

int MP_NeedsOriginalImage(const char* kernelName) {
    const OperatorFacts* f = factsOf(kernelName);
    return f && f->needsOriginal ? 1 : 0;
}

int MP_GetKernelRadius(const char* kernelName, const MP_Params* params) {
    const OperatorFacts* f = factsOf(kernelName);
    if (!f || f->radius.rule == RadiusRule::Unlisted) return 500;
    const float k = f->radius.k;
    if (f->radius.rule == RadiusRule::Constant) return int(k);
    if (!params) return 500;
    const float p00 = params->p[0][0];
    const float psf = params->previewscalingfactor;
    // Single-precision products, multiplied from left to right; any value
    // of the block gives a defined radius.
    switch (f->radius.rule) {
        case RadiusRule::P00Scaled: return MP_TruncToInt(p00 * k * psf);
        case RadiusRule::P00Third: return MP_TruncToInt(p00 * k / 3.0f * psf);
        case RadiusRule::Scaled: return MP_TruncToInt(psf * k);
        case RadiusRule::P00: return MP_TruncToInt(p00);
        case RadiusRule::Constant:
        case RadiusRule::Unlisted: break;
    }
    return 500;
}

int MP_GetSplineRow(const char* kernelName) {
    const OperatorFacts* f = factsOf(kernelName);
    return f ? f->splineRow : -1;
}

int MP_GetGeometryRow(const char* kernelName) {
    const OperatorFacts* f = factsOf(kernelName);
    return f ? f->geometryRow : -1;
}

float MP_GetLoopstepFactor(const char* kernelName) {
    const OperatorFacts* f = factsOf(kernelName);
    return f ? f->loopstepFactor : 1.0f;
}
