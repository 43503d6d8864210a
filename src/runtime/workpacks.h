// Host-side arithmetic of the OpenCL runs: pixels per kernel pack, the
// work-group and pack layout of a pack pass, the choice between the stripe
// and the whole-image pass and the rows of one stripe.
#pragma once

#include <cstdint>
#include <string>

struct MP_Params;

// Largest work-group width of a pack pass.
constexpr int MP_MAX_WORKGROUP_WIDTH = 256;
// Milliseconds between two progress reports of a pack pass.
constexpr double MP_PACK_PROGRESS_INTERVAL_MS = 100.0;

// Work-pack size of the HD kernels (the operators whose facts name an HD or
// UHD pack) by exact kernel name and quality; 0 for other names.
int MP_calcHDKernelPackSize(const std::string& kernelName, MP_Params* params);

// Pixels per pack for an operator: a factor from its scaled kernel radius
// (scaled by the kernel exponent above radius 2, replaced by the HD pack size
// where one applies, clamped to 2..256) times MP_UI_GetMaxPixelPerKernelPack.
int MP_calcPixelPerKernelPack(const char* kernelName, MP_Params* params);
// The factor alone, before multiplying with the base pixels per pack.
int MP_calcKernelPackFactor(const char* kernelName, MP_Params* params);

// Layout of a pack pass over `width` columns and `rows` rows.
struct MP_WorkPackPlan {
    int groupWidth = 0;    // L: local size in x
    int groupsPerRow = 0;  // N = width / L
    int mainWidth = 0;     // X = N * L
    int mainRows = 0;      // Q: rows per pack of the main columns (0 = pack holds no row)
    int restWidth = 0;     // D = width - X (0 = no remaining columns)
    int restRows = 0;      // Q': rows per pack of the remaining columns
};
// maxGroupSize: the device's largest work-group size; maxItemSize0: its
// largest work-item size in dimension 0.
MP_WorkPackPlan MP_calcWorkPackPlan(int64_t maxGroupSize, int64_t maxItemSize0, int width, int rows,
                                    int pixelsPerPack);

// True when a device run takes one pass over the whole image: the image is
// lower than R + 500 rows, the operator is position-dependent, or input and
// output of the whole image fit the largest allocation of the mode.
bool MP_UseWholeImagePass(const char* kernelName, unsigned int width, unsigned int height,
                          unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut, int scaledRadius, int mode);

// Rows of the stripe that starts at row c: first uploaded row t, rows
// computed n and rows uploaded u (R rows of overlap above and below, none
// beyond the image).
struct MP_StripeRows {
    int top = 0;       // T
    int computed = 0;  // n
    int uploaded = 0;  // U
};
MP_StripeRows MP_calcStripeRows(int c, int height, int scaledRadius);
