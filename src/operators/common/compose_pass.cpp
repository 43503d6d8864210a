/*
 * Runs the row 5 compose worker over a whole image by filling the shared effect record and
 * starting one block pass.
 */
#include "operators/common/compose_pass.h"

#include "operators/common/compose.h"
#include "operators/common/effect_args.h"

void MP_ComposeEffectRow5b(MP_Params* params, int width, int height, MP_LayerSettings layer, const uint16_t* source,
                           const uint16_t* effect, uint16_t* dest) {
    MP_EffectArgs& c = MP_SharedEffectArgs;
    // Resets whatever an earlier user left in the shared record, so unset fields hold their
    // defaults.
    c = MP_EffectArgs{};
    c.sizex = width;
    c.sizey = height;
    c.opacity = layer.opacity;
    c.blendtype = layer.blendtype;
    c.source = const_cast<uint16_t*>(source);
    c.effect = const_cast<uint16_t*>(effect);
    c.dest = dest;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &c;
    MP_RunBlockPass(MP_MT_FinalComposeRow5b, tmpl, width, height, 0);
}
