// The merge record: what one merge of exposures into a result image needs
// (size, each exposure's image, weight map and weight-correction map, the
// result and an output map), and the three row-band operations on it: the
// fixed-point fusion of the exposures, a false-colour map of their mean
// brightness and the weight normalisation. Each operation works on a
// half-open band of rows [first, end), so bands run side by side on the
// core's task pool; a band writes only its own rows and reads the record and
// the weight-correction table.
#pragma once

#include <array>
#include <cstdint>

namespace kf::merge {

// Entries a record has room for (a series holds at most three exposures;
// the room is for callers with longer lists).
constexpr int kMaxMergeEntries = 16;
// Bands of one merge pass.
constexpr int kMergeBands = 32;
// Smallest combined weight of an exposure in the fusion: no pixel ever has a
// weight sum of 0.
constexpr int kMinFusionWeight = 32;

struct SMergeEntry {
    const uint16_t* image = nullptr;      // 16-bit interleaved RGB
    const uint16_t* weight = nullptr;     // 1..65535 per pixel
    const int16_t* correction = nullptr;  // signed, 0 = no correction; null: none anywhere
};

struct SMergeData {
    int width = 0;
    int height = 0;
    std::array<SMergeEntry, kMaxMergeEntries> entries{};
    int entryCount = 0;  // entries in use, from the first
    uint16_t* result = nullptr;     // 16-bit interleaved RGB
    uint16_t* outputMap = nullptr;  // 16-bit per pixel
    // Correction table, 65,536 entries indexed by correction + 32768 (the
    // core's signed power table when null).
    const int16_t* correctionTable = nullptr;

    // Fusion of every entry whose image and weight map are set (without a
    // correction map, as with one of zeros). Returns at once without a result or without such an entry (it
    // needs no memory of its own, so it cannot fail otherwise).
    void FuseRows(int first, int end) const;
    // False-colour map of the mean brightness of every entry with an image.
    // Returns without writing when no entry has one.
    void LuminanceMapRows(int first, int end) const;
    // Fills the output map rows with 65535 (flag set) or 0 (flag clear)
    // when the result and a complete entry are set.
    void NormalizeWeightRows(int first, int end, int flag) const;

    // Entries the fusion counts (image and weight set) and the
    // luminance map counts (image set).
    int FusionCount() const;
    int ImageCount() const;
};

// The 256 colours of the luminance map, 16-bit RGB: magenta, blue, cyan,
// green, yellow, red from dark to bright.
const std::array<std::array<uint16_t, 3>, 256>& LuminanceRamp();

// Row operations of the record as the alignment jobs name them.
enum class EMergeRowOp { FuseRows = 7, LuminanceMapRows = 22, NormalizeRows = 25 };

// Runs one operation on one band (the alignment job's part).
// The alignment jobs' fusion, luminance-map and normalisation operations
// call this with the job's record, rows and flag.
void RunMergeRowOp(EMergeRowOp op, const SMergeData& record, int first, int end, int flag = 0);

// End row of band j (0-based) of `bands` over `height` rows: trunc((j + 1) *
// height / bands) in single precision, the last band forced to the height.
int MergeBandEnd(int j, int bands, int height);

// Runs the operation in `bands` bands on the core's task pool and waits; no
// band starts once the core's abort flag is set. Returns false when aborted.
bool RunMergeBands(EMergeRowOp op, const SMergeData& record, int bands = kMergeBands, int flag = 0);

}  // namespace kf::merge
