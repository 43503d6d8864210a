// Parts of the polygon mosaic that tests reach directly.
#pragma once

#include <cstdint>

namespace kf::style {

// Region merging of the mosaic: for every region k that is still a root, in
// order, every later root m whose colour differs from k's by less than
// `tolerance` in each channel becomes part of k (parent[m] = k). Colours are
// three 16-bit values per region, regions 0 .. count - 1; parent receives
// the result. `bucketed` finds the candidates through a grid of colour
// cells instead of comparing every pair; the result is the same.
void polygonizeMergeRegions(const uint16_t* colours, int count, int tolerance, int32_t* parent, bool bucketed);

// Grid of the mosaic for a picture of width x height and density D: cell
// columns K and cell rows N, each at least 1.
void polygonizeGrid(int width, int height, int density, int* columns, int* rows);

// Counts of the last completed run (for tests): points placed, triangles
// made and the highest region label.
struct PolygonizeStats {
    int points = 0;
    int triangles = 0;
    int highestLabel = -1;
};
PolygonizeStats polygonizeLastStats();

}  // namespace kf::style
