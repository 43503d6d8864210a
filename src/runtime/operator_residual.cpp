// Facts of the runtime's own operators and of every operator name whose
// family has no home of its own yet (the residual list). A family that moves
// into src/operators/<family> registers its names from its registration.cpp;
// a residual row only stands in while no family has registered its name, so
// the row can be removed here whenever convenient.
#include <span>

#include "core/mp_params.h"
#include "runtime/combined_prepass.h"
#include "runtime/kernel_benchmark.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_entries.h"
#include "runtime/operator_registry.h"

namespace kf::runtime {

namespace {

using namespace neutral;

const OperatorFacts kRuntimeOperators[] = {
    {.name = "MP_calcPixelCombinedPrePass", .entry = MP_calcPixelCombinedPrePass,
     .radius = {RadiusRule::Constant, 2.0f}},
};

// In the order of the name table, then the names the dispatcher knows
// besides the table (the 3D effects).
const OperatorFacts kResidual[] = {
    {.name = "MP_calcPixel3dshowz", .route = Route::NotInTable, .geometryRow = 2},
    {.name = "MP_calcPixel3dsmooth", .route = Route::NotInTable, .geometryRow = 3},
    {.name = "MP_calcPixel3dstereo", .route = Route::NotInTable, .geometryRow = 3},
    {.name = "MP_calcPixel3dfocallength", .route = Route::NotInTable, .geometryRow = 4},
    {.name = "MP_calcPixel3ddepthfog", .route = Route::NotInTable, .geometryRow = 4},
    {.name = "MP_calcPixel3dlight", .route = Route::NotInTable, .geometryRow = 6},
    {.name = "MP_calcPixel3dsnowcover", .route = Route::NotInTable, .geometryRow = 6},
    {.name = "MP_calcPixel3dstructure", .route = Route::NotInTable, .geometryRow = 7},
    {.name = "MP_calcPixel3draytrace", .route = Route::NotInTable, .geometryRow = 9},
    {.name = "MP_calcPixel3ddof", .route = Route::NotInTable, .geometryRow = 9},
    {.name = "MP_calcPixel3drotation", .route = Route::NotInTable, .geometryRow = 9},
};

}  // namespace

std::span<const OperatorFacts> runtimeOperatorFacts() { return kRuntimeOperators; }
std::span<const OperatorFacts> residualOperatorFacts() { return kResidual; }

}  // namespace kf::runtime
