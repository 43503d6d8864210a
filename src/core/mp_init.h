// Core start and exit, and the lookup tables they build.
#pragma once

#include <cstdint>
#include "core/mp_types.h"

extern float MP_ExpTable[65536];
extern float MP_SqrtTable[65536];
extern float MP_Sqrt4Table[65536];
extern float MP_Log2Table[65536];
extern int16_t MP_ClampTable[131072];
extern int32_t MP_ZoomTable[65536];
extern int32_t MP_DirectionTable[32 * 32 * 32];
extern uint16_t MP_ColorWheelTable[80 * 80 * 3];
// The options window's fractal picture (250 x 250 RGB16). Few runs of the
// program ever show it, so it is rendered on its first use after each core
// start, once, whichever thread asks first.
using MP_MandelbrotPictureArray = uint16_t[250 * 250 * 3];
MP_MandelbrotPictureArray& MP_UI_MandelbrotPicture();
// Shared per-run curve table (also filled by the sine-table worker).
extern float MP_CurveTable[65536];

// Runs an operator by its kernel name for core start. The core links no
// operator: the runtime's operator registry installs the runner (before core
// start); the default runs nothing and returns MP_SUCCESS.
using MP_StartupOperatorRunner = int (*)(const char* kernelName, unsigned int width, unsigned int height,
                                         uint16_t* source, uint16_t* destination, int bytesPerPixelIn,
                                         int bytesPerPixelOut, MP_Params* params);
// Installs the runner; null restores the default.
void MP_UI_SetStartupOperatorRunner(MP_StartupOperatorRunner runner);

// Core start: the tables, the start values and the thread count. The
// fractal picture is rendered afresh on its next use. Returns MP_SUCCESS.
int MP_UI_Init(const char* texturePath, int threadCount);
// Renders the fractal picture now with the fractal operator (source and
// destination the same picture): 256 iterations, zoom 1, centre -0.65 + 0i,
// stripes of (0.5, 0.7, 0.7) + 0.001. Returns the operator's status.
int MP_UI_RenderMandelbrotPicture();
void MP_UI_Exit();
const char* MP_UI_GetTexturePath();
void MP_CalcDirectionTable();
void MP_MT_SineTableWorker(TaskFuncParams job);
// Fills MP_CurveTable with one period of the sine, on all cores.
void MP_MT_CalcSineTable();
