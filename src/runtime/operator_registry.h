// The operator registry: one record of facts per operator name, supplied by
// the operator's family (its registration list) and read by everything in
// the runtime that asks about an operator by name: the CPU dispatcher, the
// classification, the kernel settings and the kernel benchmark.
//
// The fixed order of the 282 table names stays in the runtime
// (MP_OperatorNames). The table is filled on first use: first the families
// of the installed registration function (the operators layer's
// kf::operators::registerAllFamilies), then the runtime's own operators, then
// the residual list for every name no family has registered yet. A name
// claimed twice (by two families, or by a family and the runtime), a table
// name without facts or a force-CPU slot used twice stops the program with a
// message naming it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/operator_entries.h"

struct MP_Params;

namespace kf::runtime {

// How the kernel radius follows from the block (single-precision products,
// multiplied from left to right, truncated).
enum class RadiusRule : uint8_t {
    Unlisted,   // 500
    Constant,   // k
    P00Scaled,  // p[0][0] * k * previewscalingfactor
    P00Third,   // p[0][0] * k / 3 * previewscalingfactor
    Scaled,     // previewscalingfactor * k
    P00,        // p[0][0]
};

struct RadiusFacts {
    RadiusRule rule = RadiusRule::Unlisted;
    float k = 0.0f;
};

// Where a run of the operator may go.
enum class Route : uint8_t {
    CpuOnly,              // whole image on the CPU (the default of a table name)
    Device,               // may run on an OpenCL device
    ForceCpuFlag,         // the operator's force-CPU flag decides
    DeviceUnlessPrePass,  // device while the core's pre-pass flags are 0 or below
    NotInTable,           // a name the dispatcher knows but the name table has not
};

// Pack size of the HD operators' kernel packs, by quality.
enum class HdPack : uint8_t { None, HD, UHD };

// True when the block leaves the image unchanged (the run can be skipped).
using NeutralTest = bool (*)(const MP_Params& params);
// Changes the benchmark block before the operator's comparison run.
using BenchmarkPrepare = void (*)(MP_Params* params);

struct OperatorFacts {
    const char* name = nullptr;
    MP_OperatorEntry entry = nullptr;  // CPU entry; null while not built
    NeutralTest neutral = nullptr;     // null: every block has an effect
    Route route = Route::CpuOnly;
    bool geometric = false;      // position-dependent: a device run covers the whole image
    bool mask = false;           // a mask operator
    bool tonemapping = false;    // a tone-mapping operator
    bool needsOriginal = false;  // reads the unprocessed image
    RadiusFacts radius{};
    int splineRow = -1;    // row of p with the gradation points
    int layerRow = -1;     // row of p with blend type and opacity (documentation; -1 unknown)
    int geometryRow = -1;  // row of p with the geometry shapes
    float loopstepFactor = 1.0f;
    HdPack hdPack = HdPack::None;
    // Force-CPU flag: its place in "kernel.ini" (-1 none), its start value,
    // whether it is measured and read back (or only written), and the
    // operator whose measurement sets it when it has no run of its own.
    int forceCpuSlot = -1;
    int forceCpuDefault = 0;
    bool forceCpuMeasured = false;
    const char* forceCpuFrom = nullptr;
    // Kernel benchmark: image side and the change to the block before the
    // comparison (null: not compared).
    int benchmarkSize = 0;
    BenchmarkPrepare benchmarkPrepare = nullptr;
    // Texture slots the operator reads (first slot, count; count 0: none).
    // A run that meets the operator makes sure these slots are loaded.
    int textureFirstSlot = -1;
    int textureSlotCount = 0;
};

// Adds one family's facts. Called by the installed registration function
// while the registry is being built.
void registerFamily(std::span<const OperatorFacts> facts);

// The function that registers every family. The program and the test mains
// install it before the core starts; installing again rebuilds the table at
// the next lookup.
using FamilyRegistration = void (*)();
void installFamilyRegistration(FamilyRegistration registerAll);

// Facts of the operator named exactly `name`: a table name or a name the
// dispatcher knows besides (the 3D effects). Null for any other name.
const OperatorFacts* findFacts(std::string_view name);
// Facts of table row `row` (0 .. MP_OPERATOR_COUNT - 1).
const OperatorFacts& factsAt(int row);

// Number of force-CPU slots and the facts that own slot `slot`.
int forceCpuSlotCount();
const OperatorFacts& forceCpuSlotFacts(int slot);

// Builds the table now when it is not built yet (lookups do it on demand).
void ensureRegistry();

}  // namespace kf::runtime
