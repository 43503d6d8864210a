// The painted, mosaic, retro and bubble looks of the style family: entries,
// the compose worker of geometry row 8 and the hooks their tests use.
#pragma once

#include <cstdint>

#include "core/mp_types.h"
#include "runtime/operator_entries.h"

// Region painters: regions grown from centre-out seeds, painted with their
// mean colour (Oelbild then runs the wax relief over the result in place).
KF_OPERATOR_ENTRY(MP_calcPixelPainting);
KF_OPERATOR_ENTRY(MP_calcPixelOelbild);
// Brush stamps from the brush texture slots 440..471, and chalk strokes
// grained with the chalk slots 510..513. -1 when the slot is empty.
KF_OPERATOR_ENTRY(MP_calcPixelPaintbrush);
KF_OPERATOR_ENTRY(MP_calcPixelChalkPaint);
// Mosaics of tiles cut from the image itself or from the theme slots
// 540..542.
KF_OPERATOR_ENTRY(MP_calcPixelFotoMosaik);
KF_OPERATOR_ENTRY(MP_calcPixelThemeMosaik);
// Sixteen-colour blocks and printed dots.
KF_OPERATOR_ENTRY(MP_calcPixelC64);
KF_OPERATOR_ENTRY(MP_calcPixelHalftone);
// Shaded spheres over a cell grid; single-threaded.
KF_OPERATOR_ENTRY(MP_calcPixelBubble);

// The final layer step with geometry row 8 (MP_FinalComposeRows with row 8).
void MP_MT_FinalComposeRow8b(TaskFuncParams job);

namespace kf::style {

// Registers the texture families of the brush, chalk and theme slots.
void registerPaintTextures();

// Cell side t of the bubble grid for the block and image size.
int bubbleCellSide(const MP_Params* params, int width, int height);

// Tile sets of the mosaics, for tests and benchmarks: when an observer is
// installed, every mosaic run hands it its finished tile set (count tiles of
// tileWidth x tileHeight RGB16 pixels, contiguous) before the cell pass.
struct MosaicTiles {
    const uint16_t* tiles = nullptr;
    int count = 0;
    int tileWidth = 0;
    int tileHeight = 0;
};
using MosaicTileObserver = void (*)(const MosaicTiles& tiles, void* context);
void setMosaicTileObserver(MosaicTileObserver observer, void* context);

// Error of one cell row against one tile row: the sum of |a - b| over n
// samples. The vectorised form the cell pass uses and the plain loop it
// must agree with.
uint32_t mosaicRowError(const uint16_t* a, const uint16_t* b, int n);
uint32_t mosaicRowErrorScalar(const uint16_t* a, const uint16_t* b, int n);
// Selects the scalar row error in the cell pass (benchmarks compare both).
void useScalarMosaicErrorForTests(bool on);

}  // namespace kf::style
