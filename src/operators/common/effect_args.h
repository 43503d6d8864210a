// The argument record of an operator run: the running entry fills one on its
// stack before a pass, the workers read it through job.args. The common
// fields have a fixed meaning; an operator family that needs more derives its
// own record from MP_EffectArgs, so the shared workers still find the common
// fields at the pointer they are given.
#pragma once

#include <cstdint>

struct MP_EffectArgs {
    int sizex = 0;             // image width in pixels
    int sizey = 0;             // image height in pixels
    int radius = 0;            // kernel radius r of the operator, where it has one
    float radiusnorm = 0.0f;   // distance scale of the kernel weight table
    float opacity = 1.0f;      // layer opacity 0..1 (p[k][1] * 0.01)
    int blendtype = 0;         // layer blend type trunc(p[k][0])
    uint16_t* source = nullptr;     // the unprocessed image (RGB16)
    uint16_t* dest = nullptr;       // the image the pixel pass or a compose worker writes
    uint16_t* effect = nullptr;     // a finished effect image for the compose workers
    uint16_t* luminance = nullptr;  // luminance plane of the luminance workers
    float power = 1.0f;        // exponent of the power-table worker (MP_MT_CalcPowerTable1b)
};
