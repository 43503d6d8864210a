// The whole compose pass of an operator that first finishes its effect image
// and only then applies the layer step: one call instead of filling the
// shared effect record and running the block pass by hand.
#pragma once

#include <cstdint>

#include "runtime/dispatcher.h"

// dest = MP_MT_FinalComposeRow5b of `source` (o) and `effect` (e) with the
// layer settings `layer`, over all rows in the core's row blocks. The
// geometry of row 5 must be prepared. Uses MP_SharedEffectArgs.
void MP_ComposeEffectRow5b(MP_Params* params, int width, int height, MP_LayerSettings layer, const uint16_t* source,
                           const uint16_t* effect, uint16_t* dest);
