// The light, weather and structure family: its operator entries and its
// registration with the runtime's operator registry (registration.cpp holds
// the facts).
#pragma once

#include "core/mp_types.h"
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
// StructureLight prepares geometry row 7 in the block it is given (as every
// entry prepares its geometry row); its closing level stretch runs on a copy
// of the block, so the caller's parameter rows stay as they were. A caller
// that reuses its block for another entry passes a copy.
KF_OPERATOR_ENTRY(MP_calcPixelStructureLight);
KF_OPERATOR_ENTRY(MP_calcPixelStructureGlow);
KF_OPERATOR_ENTRY(MP_calcPixelLightBorder);
KF_OPERATOR_ENTRY(MP_calcPixelStructureFirework);
KF_OPERATOR_ENTRY(MP_calcPixelStructureSpot);
KF_OPERATOR_ENTRY(MP_calcPixelFaultExposure);
// Writes the image, resampled to the slot's size, into texture slot 280 when
// that slot is chosen; the slot keeps it after the run.
KF_OPERATOR_ENTRY(MP_calcPixelStructureDouble);
KF_OPERATOR_ENTRY(MP_calcPixelStructureTone);
KF_OPERATOR_ENTRY(MP_calcPixelpercentbwpoint);
KF_OPERATOR_ENTRY(MP_calcPixelBlackWhite);
// Tilt-shift blur and the tilt fog, colour and gamma graduations.
KF_OPERATOR_ENTRY(MP_calcPixelTiltShift);
KF_OPERATOR_ENTRY(MP_calcPixelTiltFog);
KF_OPERATOR_ENTRY(MP_calcPixelTiltColor);
KF_OPERATOR_ENTRY(MP_calcPixelTiltGamma);
// Bokeh blur and bokeh light; both rewrite geometry row 7 of the block for
// the reduced image during the run and bring it back before the final pass.
KF_OPERATOR_ENTRY(MP_calcPixelBokehBlur);
KF_OPERATOR_ENTRY(MP_calcPixelBokehLight);
// Lens flare and glow, the rainbow and the moon.
KF_OPERATOR_ENTRY(MP_calcPixelLensFlare);
KF_OPERATOR_ENTRY(MP_calcPixelLensGlow);
KF_OPERATOR_ENTRY(MP_calcPixelRegenbogen);
KF_OPERATOR_ENTRY(MP_calcPixelMoon);
// Seeded scatter, strokes and sprites. Flash, Stars, Ornament, Snow and the
// bubbles draw their elements on the calling thread. Rain, Hatching, Snow
// and the bubbles draw onto the destination (a copy of the source when the
// two differ) and keep the untouched image in the core's scratch buffer for
// the blend; StructureDust and PolarLight likewise never write the source.
KF_OPERATOR_ENTRY(MP_calcPixelFlash);
KF_OPERATOR_ENTRY(MP_calcPixelStars);
KF_OPERATOR_ENTRY(MP_calcPixelReflection);
KF_OPERATOR_ENTRY(MP_calcPixelOrnament);
KF_OPERATOR_ENTRY(MP_calcPixelRain);
KF_OPERATOR_ENTRY(MP_calcPixelHatching);
KF_OPERATOR_ENTRY(MP_calcPixelSnow);
KF_OPERATOR_ENTRY(MP_calcPixelAirBubbles);
KF_OPERATOR_ENTRY(MP_calcPixelSoapBubbles);
KF_OPERATOR_ENTRY(MP_calcPixelStructureDust);
KF_OPERATOR_ENTRY(MP_calcPixelPolarLight);

// A point of the tilt line, as fractions of the image width and height.
struct MP_TiltPoint {
    float x = 0.0f;
    float y = 0.0f;
};
// Distance of pixel (x, y) from the line through p1 and p2, with horizontal
// offsets in fractions of the width and vertical ones in fractions of the
// height. Equal points measure the distance from p1.
float MP_calcTiltLineDistance(int x, int y, int width, int height, MP_TiltPoint p1, MP_TiltPoint p2);

// Table-pass worker: MP_GradationTable[i] = the six-point spline of row 7 of
// job.params at i / 65535 and MP_CurveTable[i] = powf(i * (1 / 65535),
// power), `power` from the MP_EffectArgs in job.args, for job.y0 <= i < job.y1.
void MP_MT_CalcGradationTable7(TaskFuncParams job);

namespace kf::operators::light {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::light
