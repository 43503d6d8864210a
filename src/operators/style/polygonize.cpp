// Polygon mosaic: a jittered grid of points is laid over the picture, every
// point pulled onto the strongest luminance edge near it; each grid cell is
// split into two triangles (or kept as one quadrilateral region), every
// region painted with its mean colour, similar regions optionally merged,
// part of the input's luminance restored, the regions outlined and a wax
// relief added, before the result is laid over the input through the
// operator's own layer row and geometry row.
//
// The operator reads its input from the destination buffer (the source
// argument is not read) and writes its result there.
#include "operators/style/polygonize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/common/compose.h"
#include "operators/style/composite.h"
#include "operators/style/relief.h"
#include "operators/style/relief_workers.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"

namespace {

// Builds a map of region numbers, one per pixel, and derives all later steps from it. placePoints
// and rasterise create the map, accumulate and meanColours turn it into a colour table, and
// polygonizeMergeRegions may point regions at earlier ones, after which sums and means are formed
// again. Three row workers then share one PolygonArgs and run in the order fill, restore, outline,
// because each builds on the work buffer the previous one left. The destination doubles as input,
// so nothing may write to it before the closing finishComposite.
constexpr int kMaxPoints = 44000;
// With at most 200 cells each way a run needs up to 201 * 201 = 40401 points and 2 * 200 * 200 =
// 80000 triangles, so both tables have room to spare.
constexpr int kMaxTriangles = 88000;
constexpr int kTriangleLimit = 87998;
constexpr uint32_t kSeed = 0x12345678u;

// Set near the end of a run; a call that returns early, for an empty picture or a failed
// allocation, leaves the previous counts in place.
kf::style::PolygonizeStats g_stats;

// Shared by the three row workers. The pointers are borrowed from the heap blocks of
// MP_calcPixelPolygonize, which are released after the last of these passes, so the struct must
// not be used beyond that point.
struct PolygonArgs : MP_EffectArgs {
    const int32_t* labels = nullptr;
    const uint16_t* colours = nullptr;  // three values per region
    uint16_t* work = nullptr;
    const uint16_t* input = nullptr;
    float restore = 0.0f;
    float lum[3] = {0.0f, 0.0f, 0.0f};
    // A strength of 0.25 gives 12288, so the outline colour takes the other 4096 parts, one
    // quarter.
    int outlineWeight = 16384;  // g: the share of the pixel in 1/16384
    int outline[3] = {0, 0, 0};
};

}  // namespace

namespace kf::style {

PolygonizeStats polygonizeLastStats() { return g_stats; }

void polygonizeGrid(int width, int height, int density, int* columns, int* rows) {
    // The longer side gets exactly `density` cells and the other its share: 600 x 400 at density
    // 50 gives 50 columns and 33 rows. At least one side must be above zero, or this divides by
    // zero; the operator returns before that for empty pictures.
    const float longest = float(std::max(width, height));
    // A picture more than D times longer one way gets at least one cell
    // each way (otherwise no triangle would exist and nothing be painted).
    *columns = std::max(1, MP_TruncToRange(float(width) / longest * float(density), 0, 1 << 20));
    *rows = std::max(1, MP_TruncToRange(float(height) / longest * float(density), 0, 1 << 20));
}

namespace {
// The comparison is strict: a tolerance of 1 accepts equal colours only, and 0 accepts nothing,
// not even equal ones.
inline bool similar(const uint16_t* a, const uint16_t* b, int tolerance) {
    return std::abs(int(a[0]) - int(b[0])) < tolerance && std::abs(int(a[1]) - int(b[1])) < tolerance &&
           std::abs(int(a[2]) - int(b[2])) < tolerance;
}
}  // namespace

// Merging is greedy and measures against the root's own colour, not along a chain. Greys 100, 109
// and 118 with tolerance 10 give parents 0, 0 and 2, because 118 is 18 away from region 0. Only
// roots are merged, and only into an earlier root, so each parent is itself a root and one lookup
// is enough.
void polygonizeMergeRegions(const uint16_t* colours, int count, int tolerance, int32_t* parent, bool bucketed) {
    for (int i = 0; i < count; ++i) parent[i] = i;
    if (!bucketed) {
        for (int k = 0; k < count; ++k) {
            if (parent[k] != k) continue;
            for (int m = k + 1; m < count; ++m)
                if (parent[m] == m && similar(colours + size_t(k) * 3, colours + size_t(m) * 3, tolerance))
                    parent[m] = k;
        }
        return;
    }
    // Cells of `tolerance` levels per channel: a colour within the tolerance
    // of k lies in k's cell or a neighbouring one. Each cell lists the roots
    // not yet processed, in ascending order; a root leaves its cell when it
    // is processed or merged, so every region is visited once as a root.
    const int t = std::max(tolerance, 1);
    // With cells of 256 levels, 1000 lies in cell 3, and the colours less than 256 away, 745 to
    // 1255, lie in cells 2 to 4. Smaller cells would need a wider search than one neighbour each
    // way.
    auto cellOf = [&](int r) {
        const uint16_t* c = colours + size_t(r) * 3;
        return std::array<int, 3>{c[0] / t, c[1] / t, c[2] / t};
    };
    // Cell numbers reach at most 65536, which fits the 21 bits given to each channel, so different
    // cells cannot share a key. A negative number would spill into the other fields.
    auto key = [](int a, int b, int c) { return (uint64_t(uint32_t(a)) << 42) | (uint64_t(uint32_t(b)) << 21) | uint64_t(uint32_t(c)); };
    std::unordered_map<uint64_t, std::vector<int32_t>> cells;
    cells.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        const auto c = cellOf(r);
        cells[key(c[0], c[1], c[2])].push_back(r);
    }
    // Ascending order makes the lowest number of a group its root. All earlier roots have left
    // their cells by the time k is reached, so the lists hold only candidates above k, as in the
    // pairwise loop.
    for (int k = 0; k < count; ++k) {
        if (parent[k] != k) continue;
        const auto c = cellOf(k);
        auto& own = cells[key(c[0], c[1], c[2])];
        // k is certain to be in the list, since only merging could have removed it and merged
        // regions were skipped above; find therefore cannot return end(), which erase would not
        // accept.
        own.erase(std::find(own.begin(), own.end(), k));
        for (int d0 = -1; d0 <= 1; ++d0)
            for (int d1 = -1; d1 <= 1; ++d1)
                for (int d2 = -1; d2 <= 1; ++d2) {
                    if (c[0] + d0 < 0 || c[1] + d1 < 0 || c[2] + d2 < 0) continue;
                    // find rather than the index operator, so that looking at an empty neighbour
                    // adds no cell to the map.
                    const auto it = cells.find(key(c[0] + d0, c[1] + d1, c[2] + d2));
                    if (it == cells.end()) continue;
                    auto& list = it->second;
                    // The predicate also records the merge. remove_if tests each entry exactly
                    // once and keeps the order of those that stay, so the lists remain ascending.
                    list.erase(std::remove_if(list.begin(), list.end(),
                                              [&](int32_t m) {
                                                  if (!similar(colours + size_t(k) * 3, colours + size_t(m) * 3,
                                                               tolerance))
                                                      return false;
                                                  parent[m] = k;
                                                  return true;
                                              }),
                               list.end());
                }
    }
}

}  // namespace kf::style

// Needs a valid region number in each pixel, which the zeroed label map guarantees. A stripe
// writes only its own rows of the work buffer.
void MP_MT_PolygonizeFillRegions(TaskFuncParams job) {
    const auto& a = *static_cast<const PolygonArgs*>(job.args);
    const size_t w = size_t(a.sizex);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const uint16_t* c = a.colours + size_t(a.labels[i]) * 3;
            a.work[i * 3] = c[0];
            a.work[i * 3 + 1] = c[1];
            a.work[i * 3 + 2] = c[2];
        }
}

void MP_MT_PolygonizeRestoreLuminance(TaskFuncParams job) {
    const auto& a = *static_cast<const PolygonArgs*>(job.args);
    const size_t w = size_t(a.sizex);
    const float p = a.restore;
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t o = (size_t(y) * w + x) * 3;
            uint16_t* c = a.work + o;
            const uint16_t* in = a.input + o;
            // Luminance of the painted region and of the input pixel, formed with the same weights
            // so that they can be blended.
            const float lw = a.lum[0] * float(c[0]) + a.lum[1] * float(c[1]) + a.lum[2] * float(c[2]);
            const float lo = a.lum[0] * float(in[0]) + a.lum[1] * float(in[1]) + a.lum[2] * float(in[2]);
            const float target = p * lo + (1.0f - p) * lw;
            // One factor for all three channels keeps their ratio. With p = 0.5, lw = 20000 and lo
            // = 30000 the target is 25000 and the factor 1.25, so a channel of 16000 becomes
            // 20000. The substitute divisor avoids a division by zero; a black pixel stays black
            // whatever the factor.
            const float factor = target / (lw <= 0.0f ? 0.001f : lw);
            for (int k = 0; k < 3; ++k) c[k] = MP_TruncToSample(float(c[k]) * factor);
        }
}

// Compares labels and never neighbouring colours, so a stripe does not depend on rows that another
// stripe may already have outlined.
void MP_MT_PolygonizeDrawEdges(TaskFuncParams job) {
    const auto& a = *static_cast<const PolygonArgs*>(job.args);
    const int w = a.sizex, h = a.sizey;
    const int g = a.outlineWeight;
    for (int y = job.y0; y < job.y1; ++y) {
        const int32_t* row = a.labels + size_t(y) * size_t(w);
        // Clamping makes a border pixel its own neighbour, so the picture's frame is not taken for
        // a region boundary.
        const int32_t* up = a.labels + size_t(std::max(y - 1, 0)) * size_t(w);
        const int32_t* down = a.labels + size_t(std::min(y + 1, h - 1)) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const int32_t l = row[x];
            // Pixels on both sides of a boundary fail this test, which makes the line two pixels
            // wide. Merged regions share a label and get no line between them.
            if (l == up[x] && l == down[x] && l == row[std::max(x - 1, 0)] && l == row[std::min(x + 1, w - 1)])
                continue;
            uint16_t* c = a.work + (size_t(y) * size_t(w) + size_t(x)) * 3;
            // Weighted mean in 1/16384 steps: sample 40000, outline 0 and g = 12288 give 30000.
            // With g from 0 to 16384 the result stays within 16 bits.
            for (int k = 0; k < 3; ++k) c[k] = uint16_t((int64_t(c[k]) * g + int64_t(a.outline[k]) * (16384 - g)) >> 14);
        }
    }
}

namespace {

// Position as a fraction of the picture, 0 at the first pixel and 1 at the last.
struct Point {
    float x, y;
};

// Places the points: grid position, jitter, then the strongest edge pixel of
// the point's search window (the first maximum in scan order).
int placePoints(const uint16_t* edge, int w, int h, int K, int N, Point* points) {
    // The fixed seed restarts the random sequence for each run. The draws below are taken in point
    // order, so adding or reordering one shifts the jitter of the points after it.
    MP_UI_SetRandomSeed(int(kSeed));
    // Jitter stays below 0.4 of a cell: 1001 pixels and 50 columns give cells of 20 and offsets of
    // up to 7 pixels. The minimum of 1 protects the modulo below from a zero divisor.
    const int jx = std::max(1, MP_TruncToRange(float(w - 1) / float(K) * 0.4f, 0, 1 << 30));
    const int jy = std::max(1, MP_TruncToRange(float(h - 1) / float(N) * 0.4f, 0, 1 << 30));
    // Inner windows reach 0.49 of a cell to each side, so neighbouring ones do not overlap: for
    // 1001 pixels and 50 cells, point 10 searches 190 to 208 and point 11 starts at 210. Border
    // points search a strip one pixel thick, which lets them slide along the border but not leave
    // it.
    auto windowOf = [](int i, int cells, int size, int* from, int* to) {
        if (i == 0) {
            *from = 0;
            *to = 1;
        } else if (i == cells) {
            *from = size - 1;
            *to = size;
        } else {
            *from = MP_TruncToRange((float(i) - 0.49f) / float(cells) * float(size - 1), 0, size);
            *to = MP_TruncToRange((float(i) + 0.49f) / float(cells) * float(size - 1), 0, size);
        }
    };
    int count = 0;
    for (int l = 0; l <= N; ++l)
        for (int c = 0; c <= K; ++c) {
            const int gx = MP_TruncToRange(float(c) / float(K) * float(w - 1), 0, w - 1);
            const int gy = MP_TruncToRange(float(l) / float(N) * float(h - 1), 0, h - 1);
            // The search starts from the edge value at the unjittered grid position. Only a
            // strictly stronger pixel takes over, so in flat areas the jittered position remains.
            uint16_t v = edge[size_t(gy) * size_t(w) + size_t(gx)];
            int wx0, wx1, wy0, wy1;
            windowOf(c, K, w, &wx0, &wx1);
            windowOf(l, N, h, &wy0, &wy1);
            int px = gx, py = gy;
            // Points on the left and right border get no horizontal jitter, and those on the top
            // and bottom no vertical one, so the mosaic reaches the picture's edges. The first
            // draw chooses the direction, the second the distance.
            if (c > 0 && c < K) {
                const int draw = MP_UI_Random();
                if (draw & 1)
                    px += MP_UI_Random() % jx;
                else
                    px -= MP_UI_Random() % jx;
            }
            if (l > 0 && l < N) {
                const int draw = MP_UI_Random();
                if (draw & 1)
                    py += MP_UI_Random() % jy;
                else
                    py -= MP_UI_Random() % jy;
            }
            px = std::clamp(px, 0, w - 1);
            py = std::clamp(py, 0, h - 1);
            for (int yy = wy0; yy < wy1; ++yy)
                for (int xx = wx0; xx < wx1; ++xx) {
                    const uint16_t e = edge[size_t(yy) * size_t(w) + size_t(xx)];
                    if (e > v) {
                        v = e;
                        px = xx;
                        py = yy;
                    }
                }
            if (count < kMaxPoints) {
                // A picture one pixel wide or high has its points on that
                // one column or row.
                points[count].x = w > 1 ? float(px) / float(w - 1) : 0.0f;
                points[count].y = h > 1 ? float(py) / float(h - 1) : 0.0f;
                ++count;
            }
        }
    return count;
}

// Writes `label` into the pixels of the triangle's rows (spans between the
// smallest and the largest edge crossing of each row).
void rasterise(const Point* points, const int32_t* tri, int32_t label, int w, int h, int32_t* labels) {
    int vx[3], vy[3];
    for (int i = 0; i < 3; ++i) {
        // Scaled by the full size, not size - 1: the fraction 1 becomes w, and as spans end before
        // their upper bound, the last column is still painted.
        vx[i] = MP_TruncToInt(float(w) * points[tri[i]].x);
        vy[i] = MP_TruncToInt(float(h) * points[tri[i]].y);
    }
    const int y0 = std::clamp(std::min({vy[0], vy[1], vy[2]}), 0, h);
    const int y1 = std::clamp(std::max({vy[0], vy[1], vy[2]}), 0, h);
    for (int y = y0; y < y1; ++y) {
        bool any = false;
        int lo = 0, hi = 0;
        for (int e = 0; e < 3; ++e) {
            int ux = vx[e], uy = vy[e], lx = vx[(e + 1) % 3], ly = vy[(e + 1) % 3];
            // A horizontal edge has no single crossing; its two end points are covered by the
            // other two edges.
            if (uy == ly) continue;
            // Ordering the ends from top to bottom makes both triangles at a shared edge compute
            // the same crossing, so their spans meet without a gap.
            if (uy > ly) {
                std::swap(ux, lx);
                std::swap(uy, ly);
            }
            if (y < uy || y > ly) continue;
            // An edge from (10, 0) to (30, 10) crosses row 5 at 5 * 20 / 10 + 10 = 20.
            const int cx = MP_TruncToInt(float(y - uy) * float(lx - ux) / float(ly - uy) + float(ux));
            if (!any) {
                lo = hi = cx;
                any = true;
            } else {
                lo = std::min(lo, cx);
                hi = std::max(hi, cx);
            }
        }
        if (!any) continue;
        lo = std::max(lo, 0);
        hi = std::min(hi, w);
        int32_t* row = labels + size_t(y) * size_t(w);
        // hi is excluded, because the triangle on the other side of that edge starts there.
        for (int x = lo; x < hi; ++x) row[x] = label;
    }
}

// Region sums in single precision, as the mosaic always formed them.
void accumulate(const uint16_t* input, const int32_t* labels, size_t pixels, float* acc) {
    for (size_t i = 0; i < pixels; ++i) {
        // Four floats per region: three channel sums and the pixel count. The caller must have
        // zeroed them.
        float* a = acc + size_t(labels[i]) * 4;
        a[0] += float(input[i * 3]);
        a[1] += float(input[i * 3 + 1]);
        a[2] += float(input[i * 3 + 2]);
        a[3] += 1.0f;
    }
}

// A region without pixels gets black instead of a division by zero. This happens to regions merged
// away and, in quadrilateral mode, to the unused upper half of the table.
void meanColours(const float* acc, int count, uint16_t* colours) {
    for (int i = 0; i < count; ++i) {
        const float* a = acc + size_t(i) * 4;
        for (int k = 0; k < 3; ++k)
            colours[size_t(i) * 3 + k] = a[3] > 0.0f ? MP_TruncToSample(a[k] / a[3]) : uint16_t(0);
    }
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelPolygonize) {
    (void)source;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using kf::style::slider;
    if (width == 0 || height == 0) return MP_SUCCESS;
    if (!kf::style::reliefSizeUsable(width, height)) return MP_OUTOFMEMORY;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(w) * size_t(h);
    const float psf = kf::style::previewScale(params);
    const int R = kf::style::reliefRadius(slider(params, 0, 0), KF_ST_RELIEF_KERNEL_SIZE, params);
    // Density 5..200 cells on the longer side: the point and triangle
    // tables hold no more.
    const float dens = slider(params, 1, 0);
    // Squaring spreads the coarse settings over more of the slider: 0.5 gives 53 cells, 1.0 gives
    // 200.
    const int D = std::clamp(MP_TruncToInt(dens * dens * 195.0f + 5.0f), 5, 200);
    int K = 1, N = 1;
    kf::style::polygonizeGrid(w, h, D, &K, &N);
    const float wax = slider(params, 2, 0);
    // 3 keeps triangles, any other value joins them in pairs. The extra 0.01 lets a setting
    // slightly below a whole number, such as 0.995, still count as 1.
    const int S = MP_TruncToInt(slider(params, 3, 0) + 3.01f);
    const float V = std::min(1.0f, psf * slider(params, 4, 0));
    const float restore = slider(params, 5, 0);
    // Merge tolerance in 16-bit levels; 0.1 gives 409, and a result below 1 turns merging off.
    const int Q = MP_TruncToInt(slider(params, 6, 0) * 16.0f * 256.0f);
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_POLYGONIZE_LAYER_ROW);

    using kf::operators::HeapBlock;
    HeapBlock workBlock(pixels * 6), planeBlock(pixels * sizeof(float)), edgeBlock(pixels * 2),
        labelBlock(pixels * sizeof(int32_t)), pointBlock(sizeof(Point) * kMaxPoints),
        triBlock(sizeof(int32_t) * 3 * kMaxTriangles), parentBlock(sizeof(int32_t) * kMaxTriangles),
        accBlock(sizeof(float) * 4 * kMaxTriangles), colourBlock(sizeof(uint16_t) * 3 * kMaxTriangles);
    // Checked before any pixel is written, so a failed allocation leaves the destination as it
    // was.
    if (!workBlock || !planeBlock || !edgeBlock || !labelBlock || !pointBlock || !triBlock || !parentBlock ||
        !accBlock || !colourBlock)
        return MP_OUTOFMEMORY;
    // The wax step overwrites parameter rows; it does so in this copy, so the closing composite
    // still sees the caller's settings.
    MP_Params local = *params;
    uint16_t* input = destination;
    auto* work = workBlock.as<uint16_t>();
    auto* edge = edgeBlock.as<uint16_t>();
    auto* labels = labelBlock.as<int32_t>();
    auto* points = pointBlock.as<Point>();
    auto* tris = triBlock.as<int32_t>();
    auto* parent = parentBlock.as<int32_t>();
    auto* acc = accBlock.as<float>();
    auto* colours = colourBlock.as<uint16_t>();

    // Edge map: slope strength of the luminance, through a square-root curve.
    {
        // One argument block serves the whole sequence: power table, luminance plane, weights for
        // radius R, and last the gradient pass that leaves the edge map for placePoints.
        MP_DetailArgs a;
        a.sizex = w;
        a.sizey = h;
        a.source = input;
        a.plane = planeBlock.as<float>();
        a.dest = edge;
        a.radius = R;
        a.power = 0.5f;
        TaskFuncParams tmpl;
        tmpl.params = params;
        tmpl.args = &a;
        MP_MT_RunTablePass(MP_MT_CalcPowerTable1, tmpl);
        MP_MT_RunStripePass(MP_MT_CalcFloatLuminanceRows, tmpl, h);
        kf::style::reliefHyperbolicWeights(R);
        MP_RunBlockPass(MP_MT_CalcGradientSharpenPass, tmpl, w, h, 0);
    }
    kf::style::reportSlice(0.25f);

    const int pointCount = placePoints(edge, w, h, K, N, points);
    kf::style::reportSlice(0.3f);

    int triCount = 0;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < K && triCount < kTriangleLimit; ++c) {
            // Each point row holds K + 1 entries. With K = 50, cell (1, 2) has a = 53 and b = 104,
            // and its diagonal runs from a + 1 down to b.
            const int a = r * (K + 1) + c, b = (r + 1) * (K + 1) + c;
            int32_t* t = tris + size_t(triCount) * 3;
            t[0] = a, t[1] = a + 1, t[2] = b;
            t[3] = a + 1, t[4] = b + 1, t[5] = b;
            triCount += 2;
        }

    // A pixel that no triangle covers stays in region 0 and so keeps a valid index.
    std::memset(labels, 0, pixels * sizeof(int32_t));
    int highest = -1;
    for (int t = 0; t < triCount; ++t) {
        // The two triangles of a cell have consecutive numbers, so halving gives the cell: 6 and 7
        // both become 3.
        const int32_t label = S == 3 ? t : (t >> 1);
        highest = std::max(highest, int(label));
        rasterise(points, tris + size_t(t) * 3, label, w, h, labels);
        std::fill_n(acc + size_t(t) * 4, 4, 0.0f);
    }
    kf::style::reportSlice(0.35f);

    accumulate(input, labels, pixels, acc);
    kf::style::reportSlice(0.4f);
    meanColours(acc, triCount, colours);

    if (Q >= 1 && highest >= 0) {
        const int regions = highest + 1;
        kf::style::polygonizeMergeRegions(colours, regions, Q, parent, true);
        // After relabelling, the means are formed again from the input pixels, so a merged region
        // gets the mean of all its pixels and not the colour of its root.
        for (size_t i = 0; i < pixels; ++i) labels[i] = parent[labels[i]];
        std::fill_n(acc, size_t(regions) * 4, 0.0f);
        accumulate(input, labels, pixels, acc);
        meanColours(acc, regions, colours);
    }

    PolygonArgs pa;
    pa.sizex = w;
    pa.sizey = h;
    pa.labels = labels;
    pa.colours = colours;
    pa.work = work;
    pa.input = input;
    pa.restore = restore;
    pa.lum[0] = params->lumr;
    pa.lum[1] = params->lumg;
    pa.lum[2] = params->lumb;
    pa.outlineWeight = MP_TruncToInt((1.0f - V) * 16384.0f);
    for (int k = 0; k < 3; ++k) pa.outline[k] = MP_TruncToSample(slider(params, 7, 2 + k) * 65535.0f);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &pa;
    MP_MT_RunStripePass(MP_MT_PolygonizeFillRegions, tmpl, h);
    kf::style::reportSlice(0.43f);
    // Runs before the outline, so the brightness correction does not alter the outline colour.
    if (restore > 0.0f) MP_RunBlockPass(MP_MT_PolygonizeRestoreLuminance, tmpl, w, h, 0);
    kf::style::reportSlice(0.47f);
    if (V > 0.0f) MP_MT_RunStripePass(MP_MT_PolygonizeDrawEdges, tmpl, h);
    kf::style::reportSlice(0.5f);

    g_stats.points = pointCount;
    g_stats.triangles = triCount;
    g_stats.highestLabel = highest;
    // The label map and tables are no longer needed; releasing them here keeps memory use down
    // during the wax step. Only the work buffer lives on.
    planeBlock.reset();
    edgeBlock.reset();
    labelBlock.reset();
    pointBlock.reset();
    triBlock.reset();
    parentBlock.reset();
    accBlock.reset();
    colourBlock.reset();

    if (wax > 0.0f) {
        const float ukm = local.unit_kernel_multiplier;
        // This direct call does not pass through the dispatcher, so the kernel widths are prepared
        // here. The 0.25 below matches them: it is the share of the registered wax radius of 50
        // that gives 12.5.
        MP_calcKernelWidthTable(MP_TruncToRange(psf * 12.5f * ukm, 0, 501), &local);
        local.p[0][0] = 0.25f;
        local.p[1][0] = wax;
        local.p[2][0] = local.p[2][1] = 0.42f;
        // The wax operator's layer and geometry rows are set afresh, so leftover values in the
        // caller's rows cannot affect this inner call.
        kf::style::layerRow(local, KF_ST_WAXPAINT_LAYER_ROW, 0.0f, 100.0f);
        kf::style::clearRow(local, KF_ST_WAXPAINT_GEOMETRY_ROW);
        MP_calcPixelWaxPaint(width, height, work, work, 6, 6, &local);
    }
    kf::style::reportSlice(0.85f);

    // input is still the untouched original here, since everything so far went into separate
    // buffers; this call is the first to write the destination.
    kf::style::finishComposite(params, w, h, KF_ST_POLYGONIZE_GEOMETRY_ROW, own, MP_MT_FinalComposeRow9, input, work,
                               destination);
    kf::style::reportSlice(1.0f);
    return MP_SUCCESS;
}
