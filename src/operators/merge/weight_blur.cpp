// Smoothing of a weight map: repeated even box filters (the mean of the 2c
// samples x - c + 1 .. x + c along the rows, then along the columns), with
// the columns wrapping around a panorama's seam. It runs on the calling
// thread and keeps no state, so several maps may be smoothed at once.
#include "core/blur.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "operators/merge/merge_entries.h"

// The job pool's weight-blur job runs this entry with the two integers 2 and
// 2 and keeps its result; a focus-stack merge smooths its maps that way.
KF_OPERATOR_ENTRY(MP_calcPixelHDRlinBlurHorVer) {
    (void)bytesPerPixelIn;
    // The work map holds 16-bit samples whatever sample size the caller
    // names, so it is always sized for them.
    (void)bytesPerPixelOut;
    if (width > unsigned(INT32_MAX) || height > unsigned(INT32_MAX)) return MP_RESULT_INVALID;
    // A missing map is reported like a map that could not be had.
    if (!source || !destination) return MP_OUTOFMEMORY;
    return MP_BoxBlurGrey16EvenBox(int(width), int(height), source, destination, int(sizeof(uint16_t)), params,
                                   MP_UI_GetPanoramaMode() != 0);
}
