// The operator parameter block. The kernel dispatcher copies it byte for byte
// to the device, so field order, widths and offsets are a fixed format shared
// with `struct Params` in the kernel source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int MP_MAX_PARAMETER = 11;
constexpr int MP_MAX_PARAMETERSETS = 256;
constexpr int MP_MAX_GEOMETRYSETS = 32;
constexpr int MP_MAX_KERNEL_HEIGHT = 500;

constexpr int MP_MAX_HDR_KERNELSIZE = 50;
constexpr int MP_MAX_TM_KERNELSIZE = 500;
constexpr int MP_MAX_EH_KERNELSIZE = 500;
constexpr int MP_MAX_BL_KERNELSIZE = 500;
constexpr int MP_MAX_WH_KERNELSIZE = 500;
constexpr int MP_MAX_LT_KERNELSIZE = 50;
constexpr int MP_MAX_PA_KERNELSIZE = 50;
constexpr int MP_MAX_CA_KERNELSIZE = 30;
constexpr int MP_MAX_DN_KERNELSIZE = 50;
constexpr int MP_KERNELSTRIPE_HEIGHT = 500;
constexpr int MP_MAX_RB_KERNELSIZE = 200;
constexpr int MP_MAX_WARP_KERNELSIZE = 500;
constexpr float HDR_WEIGHT_POWER = 3.0f;
constexpr float MP_WB_EXPONENT = 2.0f;
constexpr float MP_GEOMETRY_SHARPNESS_EXP = 0.08f;
constexpr float MP_GEOMETRY_LOW_CLIPPING = 0.0025f;
constexpr float MP_HDR_MUL = 65534.0f;
constexpr float MP_HDR_ADD = 1.0f;
constexpr float MP_TM_MAKRO_MUL = 1.3f;
constexpr float MP_TM_MIKRO_MUL = 5.0f;
constexpr float MP_TM_DAMPBRIGHTNESS = 0.7f;
constexpr float MP_PI = 3.14159265358979f;
constexpr float MP_EPSILON = 0.001f;
constexpr int DN_K1 = 1;
constexpr int DN_K2 = 2;
constexpr int DN_K3 = 2;

struct MP_Params {
    int32_t loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    float tmedgeprotectexp;
    float tmedgeprotectmul;
    int32_t panoramamode;
    int32_t geometry_needed;
    int32_t geometry_addidx[MP_MAX_GEOMETRYSETS];
    int32_t geometry_addam;
    int32_t geometry_subidx[MP_MAX_GEOMETRYSETS];
    int32_t geometry_subam;
    int32_t width;
    int32_t height;
    int32_t y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    int16_t lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    int16_t lx_max;
    int32_t depthmapwidth;
    int32_t depthmapheight;
    char depthmap[8];
    int32_t hostPadding;  // the host block is 4 bytes longer than the device struct

    // Step 1 of building a block: every byte zero.
    void clear() { std::memset(static_cast<void*>(this), 0, sizeof(MP_Params)); }
};

static_assert(offsetof(MP_Params, loopstep) == 0);
static_assert(offsetof(MP_Params, anim_count) == 32);
static_assert(offsetof(MP_Params, panoramamode) == 56);
static_assert(offsetof(MP_Params, geometry_addidx) == 64);
static_assert(offsetof(MP_Params, geometry_addam) == 192);
static_assert(offsetof(MP_Params, geometry_subidx) == 196);
static_assert(offsetof(MP_Params, geometry_subam) == 324);
static_assert(offsetof(MP_Params, width) == 328);
static_assert(offsetof(MP_Params, y_offset) == 336);
static_assert(offsetof(MP_Params, a) == 340);
static_assert(offsetof(MP_Params, xp) == 452);
static_assert(offsetof(MP_Params, p) == 480);
static_assert(offsetof(MP_Params, p) + sizeof(float) * (10 * 256 + 255) == 11740);
static_assert(offsetof(MP_Params, lx) == 11744);
static_assert(offsetof(MP_Params, lx_max) == 13746);
static_assert(offsetof(MP_Params, depthmapwidth) == 13748);
static_assert(offsetof(MP_Params, depthmap) == 13756);
static_assert(sizeof(MP_Params) == 13768);

constexpr size_t MP_PARAMS_DEVICE_SIZE = 13764;

// Fills the fields every caller sets (steps 1 and 2 of building a block):
// clears the block, then loop step, luminance weights, preview scaling
// factor and kernel exponent from the core settings.
void MP_InitParams(MP_Params* params, float previewScalingFactor = 1.0f);

// The loop step: loopstep + kernelsize / (int)divisor.
int MP_calcLoopstep(int loopstep, int kernelsize, float divisor);
