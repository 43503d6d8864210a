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
extern uint16_t MP_MandelbrotPicture[250 * 250 * 3];
// Shared per-run curve table (also filled by the sine-table worker).
extern float MP_CurveTable[65536];

int MP_UI_Init(const char* texturePath, int threadCount);
void MP_UI_Exit();
const char* MP_UI_GetTexturePath();
void MP_CalcDirectionTable();
void MP_MT_SineTableWorker(TaskFuncParams job);
// Fills MP_CurveTable with one period of the sine, on all cores.
void MP_MT_CalcSineTable();
