// The light, weather and structure family: its operator entries and its
// registration with the runtime's operator registry (registration.cpp holds
// the facts).
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelFocus);
KF_OPERATOR_ENTRY(MP_calcPixelGlasStruct);
KF_OPERATOR_ENTRY(MP_calcPixelCubify);
KF_OPERATOR_ENTRY(MP_calcPixelStructureCloth);
KF_OPERATOR_ENTRY(MP_calcPixelStructureLinen);
KF_OPERATOR_ENTRY(MP_calcPixelStructureCrack);
KF_OPERATOR_ENTRY(MP_calcPixelStructureStone);
KF_OPERATOR_ENTRY(MP_calcPixelStructurePaper);
KF_OPERATOR_ENTRY(MP_calcPixelStructureMetal);
KF_OPERATOR_ENTRY(MP_calcPixelStructureWave);
KF_OPERATOR_ENTRY(MP_calcPixelStructurePuzzle);
KF_OPERATOR_ENTRY(MP_calcPixelStructureFilmframe);
KF_OPERATOR_ENTRY(MP_calcPixelStructureProjection);
KF_OPERATOR_ENTRY(MP_calcPixelStructureVignette);
KF_OPERATOR_ENTRY(MP_calcPixelFlags);
KF_OPERATOR_ENTRY(MP_calcPixelMotiv);
KF_OPERATOR_ENTRY(MP_calcPixelHWMotiv);

namespace kf::operators::light {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::light
