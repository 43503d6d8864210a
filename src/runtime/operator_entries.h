// The one signature of every CPU operator entry. A family declares its
// entries with KF_OPERATOR_ENTRY in its own entries header and names them in
// its registration list (runtime/operator_registry.h).
#pragma once

#include <cstdint>

struct MP_Params;

// (width, height, source, destination, bytes per pixel in, bytes per pixel
// out, params) -> MP_SUCCESS, MP_OUTOFMEMORY or an operator's own status.
using MP_OperatorEntry = int (*)(unsigned int width, unsigned int height, uint16_t* source,
                                 uint16_t* destination, int bytesPerPixelIn, int bytesPerPixelOut,
                                 MP_Params* params);

#define KF_OPERATOR_ENTRY(name)                                                                        \
    int name(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,         \
             int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params)
