// Filling a run's inputs from the installed services, before the run, and
// handing its outputs back after it.
#include <algorithm>
#include <memory>

#include "pipeline/pipeline_services.h"
#include "pipeline/run_state.h"

namespace kfpipeline {

// Brightness, colour and detail rest at 0.5, the other amounts at 0. This is the initial value of
// SRunInputs::sharpen, so a run without a dock gets it with no step by the caller.
SSharpenValues NeutralSharpenValues() {
    SSharpenValues v;
    v.fFog = 0.0f;
    v.fBrillance = 0.0f;
    v.fBrightness = 0.5f;
    v.fColor = 0.5f;
    v.fDetail = 0.5f;
    v.iCategory = 0;
    v.iCat1Typ = 0;
    v.fCat1Intensity = v.fCat1Quality = v.fCat1DeNoise = 0.0f;
    v.fCat2Intensity = v.fCat2Radius = v.fCat2Quality = v.fCat2Feinheit = v.fCat2DeNoise = 0.0f;
    v.fCat3Intensity = v.fCat3Feinheit = v.fCat3DeNoise = 0.0f;
    v.bAutoWeights = false;
    return v;
}

void ReadDockInputs(const IPostProcessingDock& dock, SRunInputs& inputs) {
    inputs.fromDock = true;
    inputs.sharpen = dock.SharpenValues();
    SFilmTypeInput& film = inputs.film;
    film.type = dock.GetFilmTypeSelection();
    film.intensity = dock.GetFilmIntensity();
    film.graining = dock.GetFilmGraining();
    film.hasRecord = false;
    // With a count of 5, types 1 to 4 have a record. In other cases, and when the dock returns
    // null, hasRecord stays false.
    if (film.type >= 1 && film.type < dock.GetFilmTypeCount())
        if (const float* record = dock.GetFilmTypeRecord(film.type)) {
            // Copied by value, so a later change in the dock's table does not reach these inputs.
            std::copy(record, record + kFilmTypeValues, film.record);
            film.hasRecord = true;
        }
}

static_assert(kStencilSlots == MP_STENCIL_MAX, "the painter fills the operator's whole table");

std::shared_ptr<const SStencilTable> ReadStencilTable(IStencilProvider* provider) {
    if (!provider) return nullptr;
    auto table = std::make_shared<SStencilTable>();
    const unsigned int count =
        provider->GetStencilTable(table->dstx, table->dsty, table->srcx, table->srcy, table->radius);
    // Held to the array length, so a reader that loops up to count stays inside the table.
    table->count = std::min<unsigned int>(count, kStencilSlots);
    return table;
}

// Whatever is not installed leaves its defaults: no dock means fromDock false, no painter a null
// stencil.
SRunInputs InstalledRunInputs() {
    SRunInputs inputs;
    if (const IPostProcessingDock* dock = PostProcessingDock()) ReadDockInputs(*dock, inputs);
    inputs.hasLuminanceWeights = Services().LuminanceWeights(inputs.luminanceWeights);
    inputs.stencil = ReadStencilTable(StencilProvider());
    return inputs;
}

// Measurements go to the dock installed at this moment and are dropped if there is none; the time
// is counted either way.
void DeliverRunOutputs(const SRunOutputs& outputs) {
    if (outputs.measured)
        if (IPostProcessingDock* dock = PostProcessingDock()) {
            dock->SetPSFEstimate(outputs.psfEstimate);
            dock->SetLuminanceLevels(outputs.luminanceLevels[0], outputs.luminanceLevels[1],
                                     outputs.luminanceLevels[2]);
        }
    CountRunTime(outputs);
}

void CountRunTime(const SRunOutputs& outputs) {
    // Fractions of a millisecond are cut off: 12.9 is reported as 12.
    if (outputs.ran) Services().CountStatistic(QStringLiteral("m_iHighestPPCalcTime"), (int)outputs.milliseconds);
}

}  // namespace kfpipeline
