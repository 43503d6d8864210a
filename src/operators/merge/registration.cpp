// Facts of the weight-map family: one record per operator, everything the
// runtime needs to classify, dispatch and benchmark it. None of them has a
// device twin in this program (their kernels are never compiled), so every
// run goes to the CPU; the six bilateral members keep their force-CPU slots.
#include <span>

#include "core/mp_params.h"
#include "operators/merge/merge_entries.h"
#include "runtime/operator_registry.h"

namespace kf::operators::merge {

namespace {

using namespace kf::runtime;

// Lists the weight-map entry functions with their names, routes and radius rules, and hands the
// list to the runtime. Three radius rules occur: a constant 0, P00Scaled with 50, and plain P00
// for the blur alone. The ForceCpuFlag records carry the slots 8 to 13, each used once, so another
// record of that kind needs a number of its own. A record that leaves out route or forceCpuSlot
// takes the default of OperatorFacts, as the two pyramid members do for the route, unlike the
// other six focus stacks. Nothing here runs an operator; the data leaves through registerFamily.
const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelHDRaverage", .entry = MP_calcPixelHDRaverage, .radius = {RadiusRule::Constant, 0.0f}},
    {.name = "MP_calcPixelFastHDRentropy", .entry = MP_calcPixelFastHDRentropy,
     .radius = {RadiusRule::Constant, 0.0f}},
    {.name = "MP_calcPixelFastHDRdistance", .entry = MP_calcPixelFastHDRdistance,
     .radius = {RadiusRule::Constant, 0.0f}},
    {.name = "MP_calcPixelFastHDRrgrbgb", .entry = MP_calcPixelFastHDRrgrbgb, .radius = {RadiusRule::Constant, 0.0f}},
    {.name = "MP_calcPixelHDRlumentropy", .entry = MP_calcPixelHDRlumentropy, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .forceCpuSlot = 8},
    {.name = "MP_calcPixelHDRlumrgb", .entry = MP_calcPixelHDRlumrgb, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .forceCpuSlot = 9},
    {.name = "MP_calcPixelHDRlinear", .entry = MP_calcPixelHDRlinear, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .forceCpuSlot = 10},
    {.name = "MP_calcPixelHDRloglinear", .entry = MP_calcPixelHDRloglinear, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .forceCpuSlot = 11},
    {.name = "MP_calcPixelHDRquadriclinear", .entry = MP_calcPixelHDRquadriclinear, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .forceCpuSlot = 12},
    {.name = "MP_calcPixelHDRsatlig", .entry = MP_calcPixelHDRsatlig, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .forceCpuSlot = 13},
    {.name = "MP_calcPixelFastHDRabsdist", .entry = MP_calcPixelFastHDRabsdist,
     .radius = {RadiusRule::Constant, 0.0f}},
    {.name = "MP_calcPixelHDRdetail", .entry = MP_calcPixelHDRdetail, .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRrgbdetail", .entry = MP_calcPixelHDRrgbdetail,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelFastHDRrgbabsdist", .entry = MP_calcPixelFastHDRrgbabsdist,
     .radius = {RadiusRule::Constant, 0.0f}},
    {.name = "MP_calcPixelFastHDRmaxentropy", .entry = MP_calcPixelFastHDRmaxentropy,
     .radius = {RadiusRule::Constant, 0.0f}},
    // The focus stacks keep the device route of their kernel text, which
    // this program never builds: their runs fall back to the CPU.
    {.name = "MP_calcPixelHDRfocusstacklin", .entry = MP_calcPixelHDRfocusstacklin, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRfocusstacklum", .entry = MP_calcPixelHDRfocusstacklum, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRfocusstackrgb", .entry = MP_calcPixelHDRfocusstackrgb, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRfocusstackvar", .entry = MP_calcPixelHDRfocusstackvar, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRfocusstackmse", .entry = MP_calcPixelHDRfocusstackmse, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRfocusstackmce", .entry = MP_calcPixelHDRfocusstackmce, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRfocusstackpyramidmse", .entry = MP_calcPixelHDRfocusstackpyramidmse,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRfocusstackpyramidmce", .entry = MP_calcPixelHDRfocusstackpyramidmce,
     .radius = {RadiusRule::P00Scaled, 50.0f}},
    {.name = "MP_calcPixelHDRlinBlurHorVer", .entry = MP_calcPixelHDRlinBlurHorVer, .radius = {RadiusRule::P00, 0.0f}},
};

}  // namespace

// The call has to be qualified: inside this namespace the bare name finds this very function,
// which takes no argument. The span refers to kFacts without copying it, and since the array has
// static storage the view stays valid after the return. Its length comes from the array type, so a
// record added to the table is passed on with no count to update. An operator that is declared in
// merge_entries.h but has no record in kFacts is not passed on here, so a new member needs its
// declaration, its definition and its record.
void registerFamily() { kf::runtime::registerFamily(std::span<const OperatorFacts>(kFacts)); }

}  // namespace kf::operators::merge
