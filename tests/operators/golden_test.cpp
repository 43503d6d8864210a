// Golden record of the operator runtime: every classification answer for
// every operator name on a table of parameter blocks, and a hash of the CPU
// output of every operator with an entry on a fixed photo-like image. The
// record lives in tests/data/operator_golden.txt; reorganising where the
// operators and their facts live must leave it untouched.
//
// KF_GOLDEN_WRITE=1 rewrites the record from the present code (and the
// comparing tests then skip); without it the tests compare line by line.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <QTextStream>
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "runtime/classification.h"
#include "runtime/kernel_settings.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_table.h"
#include "runtime/workpacks.h"
#include "texture_support.h"

namespace {

constexpr int kWidth = 257;
constexpr int kHeight = 131;
constexpr int kShards = 8;

bool writeMode() {
    const char* v = std::getenv("KF_GOLDEN_WRITE");
    return v && v[0] == '1';
}

QString goldenPath() { return QString::fromUtf8(kftest::dataDir()) + QStringLiteral("/operator_golden.txt"); }

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// ---- names ----

// The 282 table names, the dispatcher-only 3D names and a few that are no
// operator at all (empty, prefixes, wrong case, too long).
std::vector<std::string> classifiedNames() {
    std::vector<std::string> n;
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) n.emplace_back(MP_OperatorNames[i].name);
    for (const char* s : {"MP_calcPixel3dshowz", "MP_calcPixel3dsmooth", "MP_calcPixel3dstereo",
                          "MP_calcPixel3dfocallength", "MP_calcPixel3ddepthfog", "MP_calcPixel3dlight",
                          "MP_calcPixel3dsnowcover", "MP_calcPixel3dstructure", "MP_calcPixel3draytrace",
                          "MP_calcPixel3ddof", "MP_calcPixel3drotation"})
        n.emplace_back(s);
    for (const char* s : {"", "MP_calcPixel", "MP_calcPixelDeNoise", "MP_calcPixelSharpenX", "mp_calcpixelsharpen",
                          "MP_calcPixelTM", "MP_calcPixelHDR"})
        n.emplace_back(s);
    n.emplace_back(300, 'M');
    return n;
}

// ---- parameter blocks for the classification ----

// Values on and around every bound the classification tests against.
const float kEdgeValues[] = {0.0f,    0.0005f, 0.001f, 0.0011f, 0.25f,       0.2495f,    0.4989f, 0.499f,
                             0.4999f, 0.5f,    0.5001f, 0.501f, 0.5011f,     0.999f,     0.9989f, 1.0f,
                             0.35385185f, 0.3548f, 0.3552f, -0.0005f, 0.0010001f, 100.0f};

uint32_t nextRandom(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

std::vector<MP_Params> classificationBlocks() {
    std::vector<MP_Params> blocks;
    auto base = [] {
        MP_Params p;
        p.clear();
        p.loopstep = 2;
        p.lumr = 0.3f;
        p.lumg = 0.59f;
        p.lumb = 0.11f;
        p.previewscalingfactor = 1.0f;
        p.kernel_exponent = 2.0f;
        p.unit_kernel_multiplier = 1.0f;
        return p;
    };
    // Every cell of the rows and columns the tests read at one value.
    for (float v : kEdgeValues) {
        MP_Params p = base();
        for (int r = 0; r < MP_MAX_PARAMETER; ++r)
            for (int c = 0; c < 16; ++c) p.p[r][c] = v;
        blocks.push_back(p);
    }
    // Gradation points on the diagonal, just on and just off it.
    for (float off : {0.0f, 0.001f, 0.0012f}) {
        MP_Params p = base();
        for (int k = 0; k < 6; ++k) {
            p.p[0][2 * k] = 0.2f * float(k);
            p.p[0][2 * k + 1] = 0.2f * float(k) + off;
        }
        blocks.push_back(p);
    }
    // White-balance columns 2..4 close together and apart.
    for (float off : {0.0f, 0.0009f, 0.0011f}) {
        MP_Params p = base();
        p.p[0][2] = 0.4f;
        p.p[0][3] = 0.4f + off;
        p.p[0][4] = 0.4f - off;
        blocks.push_back(p);
    }
    // Mixed cells drawn from the edge values, with other scalings and
    // exponents for the radius and pack rules.
    uint32_t seed = 20240611u;
    const int nValues = int(sizeof kEdgeValues / sizeof kEdgeValues[0]);
    const float scalings[] = {1.0f, 0.37f, 0.5f, 0.123f};
    const float exponents[] = {2.0f, 1.0f, 4.0f, 0.5f};
    const float units[] = {1.0f, 0.5f, 2.0f, 1.3f};
    for (int b = 0; b < 40; ++b) {
        MP_Params p = base();
        for (int r = 0; r < MP_MAX_PARAMETER; ++r)
            for (int c = 0; c < 16; ++c) p.p[r][c] = kEdgeValues[nextRandom(seed) % uint32_t(nValues)];
        p.p[0][0] = float(nextRandom(seed) % 1001u) / 1000.0f;
        p.p[1][0] = float(nextRandom(seed) % 2001u) / 1000.0f - 1.0f;
        p.previewscalingfactor = scalings[b % 4];
        p.kernel_exponent = exponents[(b / 4) % 4];
        p.unit_kernel_multiplier = units[(b / 16) % 4];
        blocks.push_back(p);
    }
    return blocks;
}

// Every classification answer for one name, one line per function.
std::vector<std::pair<std::string, std::string>> classify(const std::string& name,
                                                          const std::vector<MP_Params>& blocks) {
    std::vector<std::pair<std::string, std::string>> out;
    const char* n = name.c_str();
    auto key = [&](const char* f) { return std::string("class.") + f + " " + (name.empty() ? "<empty>" : name); };
    auto perBlock = [&](const char* f, auto fn) {
        std::string v;
        for (const MP_Params& b : blocks) {
            MP_Params copy = b;
            if (!v.empty()) v += ' ';
            v += fn(&copy);
        }
        out.emplace_back(key(f), v);
    };
    perBlock("effect", [&](MP_Params* p) { return std::to_string(MP_HasKernelEffect(n, p)); });
    perBlock("radius", [&](MP_Params* p) { return std::to_string(MP_GetKernelRadius(n, p)); });
    perBlock("hdpack", [&](MP_Params* p) { return std::to_string(MP_calcHDKernelPackSize(name, p)); });
    perBlock("packfactor", [&](MP_Params* p) { return std::to_string(MP_calcKernelPackFactor(n, p)); });
    out.emplace_back(key("nullparams"), fmt("%d %d", MP_HasKernelEffect(n, nullptr), MP_GetKernelRadius(n, nullptr)));
    out.emplace_back(key("rows"), fmt("geometric=%d mask=%d tm=%d original=%d spline=%d geometry=%d loopstep=%.9g "
                                      "index=%d",
                                      MP_IsGeometricKernel(n), MP_IsMaskKernel(n), MP_IsTonemappingKernel(n),
                                      MP_NeedsOriginalImage(n), MP_GetSplineRow(n), MP_GetGeometryRow(n),
                                      double(MP_GetLoopstepFactor(n)), MP_FindOperator(name)));
    // The whole-image answer under both flag states and both pre-pass states.
    std::string full;
    const MP_KernelSettingsState saved = MP_KernelSettings();
    const int savedPrePass = MP_UI_GetPrePassFlags();
    for (int flags = 0; flags <= 1; ++flags) {
        for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i) MP_KernelSettings().forceCPU[i] = flags;
        for (int prePass = 0; prePass <= 1; ++prePass) {
            MP_UI_SetPrePassFlags(prePass);
            full += fmt("%s%d", full.empty() ? "" : " ", MP_IsFullImageKernel(n));
        }
        full += fmt(" flag=%d", MP_GetForceCPUFlag(name));
    }
    MP_KernelSettings() = saved;
    MP_UI_SetPrePassFlags(savedPrePass);
    out.emplace_back(key("fullimage"), full);
    return out;
}

// ---- the photo-like image ----

uint32_t hash2(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = x * 374761393u + y * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth value noise on a coarse lattice (bilinear, no transcendental maths).
float valueNoise(int x, int y, int cell, uint32_t salt) {
    const int cx = x / cell, cy = y / cell;
    const float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
    auto v = [&](int i, int j) { return float(hash2(uint32_t(cx + i), uint32_t(cy + j), salt) & 0xffff) / 65535.0f; };
    const float top = v(0, 0) * (1.0f - fx) + v(1, 0) * fx;
    const float bottom = v(0, 1) * (1.0f - fx) + v(1, 1) * fx;
    return top * (1.0f - fy) + bottom * fy;
}

// Sky with a gradient and soft clouds, a horizon, textured ground, a dark
// building with hard edges and lit windows, a sun clipped to white, a fine
// fence pattern and sensor noise.
std::vector<uint16_t> photoImage() {
    std::vector<uint16_t> img(size_t(kWidth) * kHeight * 3);
    const int horizon = 78;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            float r, g, b;
            if (y < horizon) {
                const float t = float(y) / float(horizon);
                const float cloud = valueNoise(x, y, 24, 1) * 0.6f + valueNoise(x, y, 9, 2) * 0.4f;
                const float c = cloud > 0.55f ? (cloud - 0.55f) * 1.8f : 0.0f;
                r = 0.25f + 0.35f * t + c;
                g = 0.45f + 0.30f * t + c;
                b = 0.85f + 0.10f * t + c * 0.5f;
            } else {
                const float t = float(y - horizon) / float(kHeight - horizon);
                const float tex = valueNoise(x, y, 6, 3) * 0.5f + valueNoise(x, y, 2, 4) * 0.5f;
                r = 0.20f + 0.25f * tex - 0.05f * t;
                g = 0.32f + 0.30f * tex - 0.08f * t;
                b = 0.10f + 0.10f * tex;
            }
            // Building: dark block with a lighter side and windows.
            if (x >= 150 && x < 205 && y >= 40 && y < 100) {
                const bool side = x >= 190;
                r = side ? 0.18f : 0.08f;
                g = side ? 0.17f : 0.07f;
                b = side ? 0.16f : 0.07f;
                if (!side && (x - 154) % 9 < 4 && (y - 46) % 11 < 5 && y < 92) {
                    r = 0.95f;
                    g = 0.85f;
                    b = 0.45f;
                }
            }
            // Sun, clipped at the centre.
            const int dx = x - 60, dy = y - 22;
            const int d2 = dx * dx + dy * dy;
            if (d2 < 400) {
                const float k = d2 < 100 ? 1.0f : 1.0f - float(d2 - 100) / 300.0f;
                r = r + (1.2f - r) * k;
                g = g + (1.15f - g) * k;
                b = b + (1.0f - b) * k;
            }
            // Fence: one-pixel posts and a rail in front of the ground.
            if (y >= 96 && y < 118 && (x % 4 == 0 || y == 100 || y == 101)) {
                r = 0.55f;
                g = 0.50f;
                b = 0.42f;
            }
            // Sensor noise, a little stronger in the shadows.
            const float n = (float(hash2(uint32_t(x), uint32_t(y), 7) & 0x3ff) / 1023.0f - 0.5f) * 0.04f;
            float c[3] = {r + n, g + n * 0.8f, b + n * 1.2f};
            for (int ch = 0; ch < 3; ++ch) {
                const float v = c[ch] < 0.0f ? 0.0f : (c[ch] > 1.0f ? 1.0f : c[ch]);
                img[(size_t(y) * kWidth + size_t(x)) * 3 + size_t(ch)] = uint16_t(v * 65535.0f);
            }
        }
    return img;
}

uint64_t fnv1a(const std::vector<uint16_t>& v) {
    uint64_t h = 1469598103934665603ull;
    for (uint16_t s : v) {
        h = (h ^ uint64_t(s & 0xff)) * 1099511628211ull;
        h = (h ^ uint64_t(s >> 8)) * 1099511628211ull;
    }
    return h;
}

// ---- parameter sets of the output record ----

enum class Set { Neutral, Typical, Extreme, TypicalPanorama };
const char* setName(Set s) {
    switch (s) {
        case Set::Neutral: return "neutral";
        case Set::Typical: return "typical";
        case Set::Extreme: return "extreme";
        case Set::TypicalPanorama: return "typical-panorama";
    }
    return "?";
}

// Rows by the operator's own classification: its spline row gets a curve,
// its geometry row shapes (extreme) or none, and the row before the
// geometry row (where the operators keep their layer settings) blend and
// opacity.
MP_Params outputParams(const char* name, Set set) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.lummin = 0.05f;
    p.lummax = 0.95f;
    const int spline = MP_GetSplineRow(name);
    const int geometry = MP_GetGeometryRow(name);
    const int layer = geometry >= 1 ? geometry - 1 : -1;
    if (set != Set::Neutral) {
        const bool extreme = set == Set::Extreme;
        const float cols[7] = {0.5f, 0.25f, 0.75f, 0.4f, 0.6f, 0.2f, 0.8f};
        for (int r = 0; r < MP_MAX_PARAMETER; ++r) {
            p.p[r][0] = extreme ? 1.0f : 0.30f + 0.04f * float(r);
            for (int c = 1; c < 8; ++c) p.p[r][c] = extreme ? 1.0f : cols[c - 1];
        }
        if (spline >= 0) {
            const float typical[12] = {0, 0.1f, 0.2f, 0.35f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 0.9f, 1, 1};
            const float wild[12] = {0, 1, 0.2f, 1, 0.4f, 0, 0.6f, 1, 0.8f, 0, 1, 1};
            for (int i = 0; i < 12; ++i) p.p[spline][i] = extreme ? wild[i] : typical[i];
        }
        if (geometry >= 0) {
            for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p.p[geometry][i] = 0.0f;
            if (extreme) {
                const float add[8] = {1, 0.3f, 0.25f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f};
                const float sub[8] = {2, 0.1f, 0.12f, 0.3f, 0.7f, 0.8f, 0.35f, 0.45f};
                for (int i = 0; i < 8; ++i) {
                    p.p[geometry][i] = add[i];
                    p.p[geometry][8 + i] = sub[i];
                }
            }
        }
    }
    if (layer >= 0 && layer != spline) {
        p.p[layer][0] = set == Set::Extreme ? 7.0f : 0.0f;
        p.p[layer][1] = set == Set::Extreme ? 60.0f : 100.0f;
    }
    return p;
}

// The weight operators turn an exposure into its one-channel weight map (the
// first width x height samples of the destination). The merge gives every
// exposure a map buffer of its own, so an exposure never shares its buffer
// with its map and in place has no meaning for them. The smoother of the
// maps runs on a map, in place as well, and is asked like the others.
bool writesWeightMap(std::string_view name) {
    return (name.starts_with("MP_calcPixelHDR") || name.starts_with("MP_calcPixelFastHDR")) &&
           name != "MP_calcPixelHDRlinBlurHorVer";
}

// The mask operators read the image and write the global mask, whose buffers
// the chain makes at the image size before a masked section: every run gets
// them fresh (the mask all 65535), and the line holds the mask's hash.
class MaskContext {
public:
    explicit MaskContext(const char* name) : m_on(MP_IsMaskKernel(name) != 0) {
        if (!m_on) return;
        MP_UI_FreeGlobalBuffers();
        MP_UI_AllocGlobalBuffers(kWidth, kHeight);
    }
    ~MaskContext() {
        if (m_on) MP_UI_FreeGlobalBuffers();
    }
    MaskContext(const MaskContext&) = delete;
    MaskContext& operator=(const MaskContext&) = delete;
    bool on() const { return m_on; }
    // The mask as the run left it; empty when the run freed the buffers.
    std::vector<uint16_t> mask() const {
        const uint16_t* m = MP_UI_GetGlobalMaskBuffer();
        if (!m) return {};
        return std::vector<uint16_t>(m, m + size_t(kWidth) * kHeight);
    }

private:
    bool m_on;
};

struct Run {
    int status = 0;
    std::vector<uint16_t> src, dst, mask;
};

// One CPU run of the operator on the set's parameters, from `source` into a
// destination that starts as `start` (the same buffer when inPlace).
Run runOperator(const char* name, Set set, const std::vector<uint16_t>& source, const std::vector<uint16_t>& start,
                bool inPlace) {
    // The style looks' grain stage reads the core generator's current state,
    // which the operators run before them in this process have moved: they
    // run from one fixed state, and the state as it was is given back for
    // the operators after them.
    const bool fixedState = std::string_view(name).starts_with("MP_calcPixelStyle");
    const int stateBefore = MP_UI_GetRandomSeed();
    if (fixedState) MP_UI_SetRandomSeed(20240611);
    MP_Params p = outputParams(name, set);
    Run r;
    r.src = source;
    if (!inPlace) r.dst = start;
    uint16_t* out = inPlace ? r.src.data() : r.dst.data();
    const MaskContext mask(name);
    MP_UI_SetPanoramaMode(set == Set::TypicalPanorama ? 1 : 0);
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    r.status = OpenCLManager::getInstance()->executeKernel(name, kWidth, kHeight, r.src.data(), out, 6, 6, &p, -1,
                                                           0.0f, 1.0f);
    MP_UI_SetPanoramaMode(0);
    if (fixedState) MP_UI_SetRandomSeed(stateBefore);
    if (mask.on()) r.mask = mask.mask();
    if (inPlace) r.dst = r.src;
    return r;
}

// withInPlace: also run the operator in place and say whether it gives the
// same image (the line then ends in " inplace=..."; without it, the line
// stops before).
std::string outputLine(const char* name, Set set, const std::vector<uint16_t>& source, bool withInPlace) {
    // The destination starts as an edited version of the photo: operators
    // that read the unprocessed image take the source as the original and
    // the destination as the current image.
    std::vector<uint16_t> edited(source.size());
    for (size_t i = 0; i < edited.size(); ++i) edited[i] = uint16_t((uint32_t(source[i]) * 3u) / 4u + 4096u);
    const Run run = runOperator(name, set, source, edited, false);
    std::string line = fmt("status=%d hash=%016llx", run.status, static_cast<unsigned long long>(fnv1a(run.dst)));
    if (MP_IsMaskKernel(name))
        line += run.mask.empty() ? std::string(" mask=none")
                                 : fmt(" mask=%016llx", static_cast<unsigned long long>(fnv1a(run.mask)));
    line += std::string(" source=") + (run.src == source ? "kept" : "changed");
    if (writesWeightMap(name)) {
        // The claim that makes in place meaningless: a one-channel map, the
        // rest of the destination untouched.
        const size_t map = size_t(kWidth) * kHeight;
        EXPECT_TRUE(std::equal(run.dst.begin() + std::ptrdiff_t(map), run.dst.end(), edited.begin() + std::ptrdiff_t(map)))
            << name << " " << setName(set) << " writes beyond a one-channel weight map";
    }
    if (!withInPlace) return line;
    const char* inPlaceResult = "same";
    if (MP_NeedsOriginalImage(name)) {
        inPlaceResult = "n/a";  // in place, the original and the current image are one
    } else if (writesWeightMap(name)) {
        inPlaceResult = "n/a(one-channel weight map)";
    } else if (MP_Params q = outputParams(name, set); MP_HasKernelEffect(name, &q) != 0) {
        // In-place runs must give the same image (and mask). The in-place
        // buffer starts as the source, so it is compared with a run whose
        // destination starts so too: an operator that reads the destination
        // (the current image) or leaves part of it is judged by what sharing
        // the buffer changes alone.
        const Run inPlace = runOperator(name, set, source, source, true);
        const bool same = inPlace.dst == run.dst && inPlace.mask == run.mask;
        if (!same && (inPlace.dst != runOperator(name, set, source, source, false).dst ||
                      inPlace.mask != run.mask))
            inPlaceResult = "differs";
    }
    return line + " inplace=" + inPlaceResult;
}

// Output lines of table row i.
void outputsOf(int i, const std::vector<uint16_t>& source, std::vector<std::pair<std::string, std::string>>& out,
               bool withInPlace = true) {
    const char* name = MP_OperatorNames[i].name;
    if (!MP_OperatorNames[i].entry) {
        out.emplace_back(std::string("out ") + name, "no entry");
        return;
    }
    // Texture operators read the program's procedural textures.
    const kftest::ScopedOperatorTextures textures(name);
    for (Set s : {Set::Neutral, Set::Typical, Set::Extreme, Set::TypicalPanorama})
        out.emplace_back(std::string("out.") + setName(s) + " " + name, outputLine(name, s, source, withInPlace));
}

// Output lines of the rows of one shard (i % kShards == shard), so that the
// shards run as processes side by side.
std::vector<std::pair<std::string, std::string>> outputs(int shard, bool withInPlace) {
    const std::vector<uint16_t> source = photoImage();
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = shard; i < MP_OPERATOR_COUNT; i += kShards) outputsOf(i, source, out, withInPlace);
    return out;
}

std::vector<std::pair<std::string, std::string>> classifications() {
    const std::vector<MP_Params> blocks = classificationBlocks();
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& n : classifiedNames())
        for (auto& kv : classify(n, blocks)) out.push_back(std::move(kv));
    return out;
}

// ---- the record ----

std::map<std::string, std::string> readGolden() {
    std::map<std::string, std::string> m;
    QFile f(goldenPath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return m;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const int tab = line.indexOf('\t');
        if (tab < 0) continue;
        m[line.left(tab).toStdString()] = line.mid(tab + 1).toStdString();
    }
    return m;
}

const std::map<std::string, std::string>& golden() {
    static const std::map<std::string, std::string> m = readGolden();
    return m;
}

void expectMatches(const std::vector<std::pair<std::string, std::string>>& lines) {
    const auto& g = golden();
    ASSERT_FALSE(g.empty()) << "no golden record at " << goldenPath().toStdString();
    for (const auto& [key, value] : lines) {
        const auto it = g.find(key);
        if (it == g.end()) {
            ADD_FAILURE() << "not in the golden record: " << key;
            continue;
        }
        // A line without the in-place run is the record's line up to it.
        const std::string& recorded = it->second;
        const size_t inPlace = recorded.find(" inplace=");
        const bool cut = value.find(" inplace=") == std::string::npos && inPlace != std::string::npos;
        EXPECT_EQ(cut ? recorded.substr(0, inPlace) : recorded, value) << key;
    }
}

class GoldenRecord : public CoreTest {};

TEST_F(GoldenRecord, ClassificationAnswersMatch) {
    if (writeMode()) GTEST_SKIP() << "writing the record";
    expectMatches(classifications());
    // The record names every table name, so a lost or added row shows.
    std::size_t outKeys = 0;
    for (const auto& kv : golden())
        if (kv.first.rfind("out", 0) == 0) ++outKeys;
    EXPECT_GE(outKeys, std::size_t(MP_OPERATOR_COUNT));
}

class GoldenOutputs : public CoreTest, public ::testing::WithParamInterface<int> {};

// The record holds one hash per operator and set, and every split of the
// passes must give it: the shards compare with a wide split (the machine's
// thread count, at least eight, so that a machine with two cores checks a
// split finer than its own as well), then with one job per pass: a result
// that changed with where the bands meet differs between the two. The
// in-place runs, which ask another question, run at the first count only.
std::vector<int> goldenThreadCounts() {
    const int wide = std::max(8, QThread::idealThreadCount());
    return {wide, 1};
}

TEST_P(GoldenOutputs, CpuOutputHashesMatch) {
    if (writeMode()) GTEST_SKIP() << "writing the record";
    bool first = true;
    for (int threads : goldenThreadCounts()) {
        SCOPED_TRACE(fmt("thread count %d", threads));
        restore(threads);
        const auto lines = outputs(GetParam(), first);
        expectMatches(lines);
        // However the record was written: an operator whose in-place run
        // gives another image is a fault of the operator.
        for (const auto& [key, value] : lines)
            EXPECT_EQ(value.find("inplace=differs"), std::string::npos) << key << ": " << value;
        first = false;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, GoldenOutputs, ::testing::Range(0, kShards));

TEST_F(GoldenRecord, Write) {
    if (!writeMode()) GTEST_SKIP() << "set KF_GOLDEN_WRITE=1 to rewrite the record";
    restore(goldenThreadCounts().front());
    QFile f(goldenPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream s(&f);
    s << "# Golden record of the operator runtime (key<TAB>value); written by the golden test with "
         "KF_GOLDEN_WRITE=1.\n";
    s << fmt("# image %dx%d, %d classification blocks\n", kWidth, kHeight, int(classificationBlocks().size())).c_str();
    for (const auto& [k, v] : classifications()) s << k.c_str() << '\t' << v.c_str() << '\n';
    const std::vector<uint16_t> source = photoImage();
    std::vector<std::pair<std::string, std::string>> lines;
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) outputsOf(i, source, lines);
    for (const auto& [k, v] : lines) s << k.c_str() << '\t' << v.c_str() << '\n';
}

}  // namespace
