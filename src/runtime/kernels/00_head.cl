// Keenframe operator kernels. One kernel per operator, named as the operator,
// all sharing the parameter record below (byte-identical to the host block).

// ---- compile switches ----
//#define CL_COMPILE_ALG_HDR
//#define CL_COMPILE_ALG_FOCUS
//#define CL_COMPILE_ALG_TONEMAPPING
//#define TEST_LAYERMETHOD_V0
//#define TEST_LAYERMETHOD_V1
//#define TEST_LAYERMETHOD_V2
//#define TEST_LAYERMETHOD_V3
//#define TEST_LAYERMETHOD_V4
#define TEST_LAYERMETHOD_V5
//#define TEST_GEOMETRYMETHOD_V0
//#define TEST_GEOMETRYMETHOD_V1
#define TEST_GEOMETRYMETHOD_V2
#define USE_SPLINE_FROM_COEFFICIENT

// ---- macros ----
#define DN_K1 1
#define DN_K2 2
#define DN_K3 2
#define KERNEL_EXPONENT params->kernel_exponent
#define STRUCTTYPE __global
#define SPLINECALL v=MP_cubicSplineFromCoefficients(lum0, params);
#define MYLOG native_log
#define MYLOG2 native_log2
#define MYPOW native_powr
#define MYEXP native_exp
#define MYSQRT native_sqrt
#define MYNORMALIZE fast_normalize

// ---- shared constants ----
#define HDR_WEIGHT_POWER 3.0f
#define MP_WB_EXPONENT 2.0f
#define MP_GEOMETRY_SHARPNESS_EXP 0.08f
#define MP_GEOMETRY_LOW_CLIPPING 0.0025f
#define MP_MAX_HDR_KERNELSIZE 50
#define MP_MAX_TM_KERNELSIZE 500
#define MP_MAX_EH_KERNELSIZE 500
#define MP_MAX_BL_KERNELSIZE 500
#define MP_MAX_WH_KERNELSIZE 500
#define MP_MAX_LT_KERNELSIZE 50
#define MP_MAX_PA_KERNELSIZE 50
#define MP_MAX_CA_KERNELSIZE 30
#define MP_MAX_DN_KERNELSIZE 50
#define MP_KERNELSTRIPE_HEIGHT 500
#define MP_MAX_RB_KERNELSIZE 200
#define MP_MAX_WARP_KERNELSIZE 500
#define MP_HDR_MUL 65534.0f
#define MP_HDR_ADD 1.0f
#define MP_TM_MAKRO_MUL 1.3f
#define MP_TM_MIKRO_MUL 5.0f
#define MP_TM_DAMPBRIGHTNESS 0.7f
#define MP_PI 3.14159265358979f

#define MP_MAX_PARAMETER 11
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_GEOMETRYSETS 32
#define MP_MAX_KERNEL_HEIGHT 500

// ---- parameter record ----
typedef struct Params {
    int loopstep;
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
    int panoramamode;
    int geometry_needed;
    int geometry_addidx[MP_MAX_GEOMETRYSETS];
    int geometry_addam;
    int geometry_subidx[MP_MAX_GEOMETRYSETS];
    int geometry_subam;
    int width;
    int height;
    int y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    short lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    short lx_max;
    int depthmapwidth;
    int depthmapheight;
    char depthmap[8];
} Params;

#define MP_EPSILON 0.001f

// ---- shared subfunctions ----
int MP_calcLoopstep(int loopstep, int kernelsize, float divisor)
{
    return loopstep + kernelsize / (int)divisor;
}

// The shared helpers (layer blending, geometry, samplers, splines) and the
// operator kernels follow, one source fragment each.
