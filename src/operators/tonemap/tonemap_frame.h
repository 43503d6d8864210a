// The frame shared by the local tone-mapping operators.
//
// Every member gathers edge-aware statistics of a pixel's neighbourhood in a
// 16-bit luminance plane (a bilateral window: the weight of a sample is its
// spatial weight times 1 / (|L0 - L1| / 65535 + 0.001)), maps the pixel's
// light-compressed colour with its own formula, and then runs the same
// finishing chain: brightness damping, dark compression, edge protection,
// the gradation blend and, in the blend variant, the layer blend and the
// geometry mask.
//
// A member is a policy (which sums it collects, its mapping, its tables,
// its buffer arrangement); the frame supplies one worker template per
// variant (blend, window, 3x3) and one dispatcher template.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mp_timing.h"  // MP_Float3
#include "core/mp_types.h"
#include "operators/common/effect_args.h"

struct MP_Params;

namespace kf::operators::tonemap {

// Parameter rows shared by all members.
constexpr int kRadiusRow = 0;
constexpr int kStrengthRow = 1;
constexpr int kLicompRow = 2;
constexpr int kDetailRow = 3;
constexpr int kMicroDetailRow = 4;
constexpr int kSplineRow = 5;
constexpr int kLayerRow = 6;
constexpr int kGeometryRow = 7;
// Largest window radius and half-width: the kernel weight table and the
// kernel-width table end there.
constexpr int kMaxRadius = 500;

enum class Variant { Blend, Window, Grid3x3 };

// Worker arguments of one run, on the dispatcher's stack. The common fields
// carry: sizex/sizey, radius (the window radius k), radiusnorm (the spatial
// weight scale), opacity/blendtype (layer row), source, dest (where the
// workers write), luminance (the plane).
struct TonemapArgs : MP_EffectArgs {
    int loopstep = 1;
    float strength = 0.0f;
    float microdetail = 0.0f;  // kept with the run; no step reads it
    float detail = 0.0f;       // kept with the run; no step reads it
    float licomp = 0.0f;
    uint16_t* base = nullptr;  // colour proportions of the pre-pass
    bool panorama = false;
    bool prePass = false;
};

// Local statistics of one pixel, already divided by the weight sum.
struct Stats {
    float lumsum = 0.0f;      // weighted mean luminance, 0..1
    float lumdist = 0.0f;     // weighted mean |L0 - L1|, 0..1
    float signedDist = 0.0f;  // weighted mean (L0 - L1), -1..1
    float lumdet = 0.0f;      // weighted mean signed sqrt of the difference, -1..1
    int meanIndex = 0;        // weighted mean luminance as a 16-bit index
    MP_Float3 colora{0.0f, 0.0f, 0.0f};  // weighted mean colour, 0..1
};

// The pixel a mapping works on.
struct Pixel {
    MP_Float3 c0b{0.0f, 0.0f, 0.0f};  // source colour after light compression
    float lum0 = 0.0f;                 // the pixel's luminance, 0..1
    int L0 = 0;                        // the same as a 16-bit value
};

// The members' mappings of the light-compressed colour (s the member's
// strength as the dispatcher derives it). They read the tables the member's
// table pass filled (mean-log and lum-mean-grad only).
MP_Float3 mapMeanDiff(const Pixel& px, const Stats& st, float s);
MP_Float3 mapMeanLog(const Pixel& px, const Stats& st, float s);
MP_Float3 mapMeanLin(const Pixel& px, const Stats& st, float s);
MP_Float3 mapMeanExp(const Pixel& px, const Stats& st, float s);
MP_Float3 mapFattal(const Pixel& px, const Stats& st, float s);
MP_Float3 mapIntense(const Pixel& px, const Stats& st, float s);
MP_Float3 mapGradLum(const Pixel& px, const Stats& st, float s);
MP_Float3 mapConstGradLum(const Pixel& px, const Stats& st, float s);
MP_Float3 mapSigmoid(const Pixel& px, const Stats& st, float s);
MP_Float3 mapLumMeanGrad(const Pixel& px, const Stats& st, float s);

// Where a run's buffers come from. `scratch` asks for the core's grow-only
// scratch buffer (never freed by the run); otherwise the block is the run's
// own and is released with std::free. Tests install one that fails.
using FrameAllocator = void* (*)(size_t bytes, bool scratch);
// Installs an allocator; null restores the default (malloc and the core's
// scratch buffer).
void setFrameAllocator(FrameAllocator allocator);
void* frameAllocate(size_t bytes, bool scratch);

// Window radius of a block: k0 from the radius row (clamped to 0..1), the
// preview scale and the unit kernel multiplier, at most 500; reduced to a
// multiple of the loop step, at least 1. Stores the loop step (at least 1).
int windowRadius(const MP_Params& params, int* loopstep);

// Runs `worker` over the rows 0 .. h-1 in bands of about 64 rows per job,
// one wait per band; with `report`, progress after every eighth band.
void runRowBands(MP_TaskFunc worker, void* args, int h, MP_Params* params, bool report);

// Worker variant of the last run (for tests of the worker choice).
Variant lastVariant();

// Table of the frame: R[i] = 1 / (i/65535 + 0.001), the range weight.
extern float TM_ReciprocalTable[65536];
// S[i] = sqrt(i/65535).
extern float TM_SqrtTable[65536];
// The member's own table (mean-log's log ratio, lum-mean-grad's power).
extern float TM_MemberTable[65536];

}  // namespace kf::operators::tonemap
