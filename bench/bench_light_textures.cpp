// Texture structures and overlays on 24 MP (6000 x 4000, coffee.png scaled
// up; the synthetic image when it is not installed), 1 and 8 threads:
//  - StructureCloth, StructureMetal and StructureFilmframe (a texture sample
//    and a source sample per pixel; after one untimed run) against OpenCV's remap (CV_16UC3,
//    INTER_LINEAR) with a displacement map of the same reach, and libvips'
//    mapim with the same map;
//  - generating every texture family the light operators read, once per
//    family (one slot each), on the calling thread.
// libvips (through glib) names a member "signals", which Qt defines as a
// keyword: it comes before any Qt header.
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "operators/common/texture_content.h"
#include "operators/light/light_entries.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using bench::Size;

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("coffee.png")); }

struct OpCase {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
};
const OpCase kOps[] = {{"MP_calcPixelStructureCloth", MP_calcPixelStructureCloth, 4},
                       {"MP_calcPixelStructureMetal", MP_calcPixelStructureMetal, 5},
                       {"MP_calcPixelStructureFilmframe", MP_calcPixelStructureFilmframe, 2}};

void BM_TextureOperator(benchmark::State& st) {
    const OpCase& c = kOps[st.range(0)];
    const bench::ThreadScope threads(int(st.range(1)));
    kf::textures::ensureTextureSlots(4, 7, "");
    kf::textures::ensureTextureSlots(25, 7, "");
    kf::textures::ensureTextureSlots(300, 30, "");
    const Size sz = bench::kFull;
    std::vector<uint16_t> in = photo(), dst(in.size());
    MP_Params tmpl;
    MP_InitParams(&tmpl, 1.0f);
    for (int r = 0; r < 5; ++r) tmpl.p[r][0] = 0.5f;
    tmpl.p[4][1] = 0.5f;
    tmpl.p[c.layerRow][0] = 0.0f;
    tmpl.p[c.layerRow][1] = 100.0f;
    // One untimed run: the scratch buffer the operators write into stays
    // with the program, so sizing it (and touching its pages the first
    // time) is not part of the time.
    {
        MP_Params p = tmpl;
        c.entry(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p);
    }
    for (auto _ : st) {
        MP_Params p = tmpl;
        // A refused run (an empty texture slot) would time nothing.
        if (c.entry(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p) != 0) {
            st.SkipWithError("the operator refused the run");
            break;
        }
        benchmark::ClobberMemory();
    }
    st.SetLabel(c.name);
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_TextureOperator)->ArgsProduct({{0, 1, 2}, {1, 8}})->Unit(benchmark::kMillisecond);

// A displacement of up to 10 pixels along the diagonal, as Cloth at
// p[3][0] = 0.5 gives.
std::vector<float> displacementMap(Size sz, int axis) {
    std::vector<float> m(size_t(sz.w) * size_t(sz.h));
    for (int y = 0; y < sz.h; ++y)
        for (int x = 0; x < sz.w; ++x) {
            const float d = 10.0f * std::sin(float(x) * 0.05f) * std::cos(float(y) * 0.05f);
            m[size_t(y) * size_t(sz.w) + size_t(x)] = axis == 0 ? float(x) - d : float(y) + d;
        }
    return m;
}

#ifdef KF_BENCH_WITH_OPENCV
void BM_OpenCVRemap(benchmark::State& st) {
    cv::setNumThreads(int(st.range(0)));
    const Size sz = bench::kFull;
    const auto& src = photo();
    const cv::Mat in(sz.h, sz.w, CV_16UC3, const_cast<uint16_t*>(src.data()));
    static const std::vector<float> mx = displacementMap(sz, 0), my = displacementMap(sz, 1);
    const cv::Mat mapX(sz.h, sz.w, CV_32FC1, const_cast<float*>(mx.data()));
    const cv::Mat mapY(sz.h, sz.w, CV_32FC1, const_cast<float*>(my.data()));
    cv::Mat out(sz.h, sz.w, CV_16UC3);
    for (auto _ : st) {
        cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        benchmark::ClobberMemory();
    }
    st.counters["threads"] = double(st.range(0));
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_OpenCVRemap)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
#endif

#ifdef KF_BENCH_WITH_VIPS
void BM_VipsMapim(benchmark::State& st) {
    vips_concurrency_set(int(st.range(0)));
    const Size sz = bench::kFull;
    const auto& src = photo();
    static std::vector<float> xy;
    if (xy.empty()) {
        const std::vector<float> mx = displacementMap(sz, 0), my = displacementMap(sz, 1);
        xy.resize(mx.size() * 2);
        for (size_t i = 0; i < mx.size(); ++i) {
            xy[2 * i] = mx[i];
            xy[2 * i + 1] = my[i];
        }
    }
    for (auto _ : st) {
        VipsImage* in = vips_image_new_from_memory(src.data(), src.size() * 2, sz.w, sz.h, 3, VIPS_FORMAT_USHORT);
        VipsImage* map = vips_image_new_from_memory(xy.data(), xy.size() * 4, sz.w, sz.h, 2, VIPS_FORMAT_FLOAT);
        VipsImage* out = nullptr;
        vips_mapim(in, &out, map, nullptr);
        size_t n = 0;
        void* mem = vips_image_write_to_memory(out, &n);
        g_free(mem);
        g_object_unref(out);
        g_object_unref(map);
        g_object_unref(in);
    }
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_VipsMapim)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
#endif

// One slot of each family generated (no file looked at).
const int kFamilyFirstSlots[] = {2, 3, 4, 11, 18, 25, 33, 46, 200, 240, 300, 340, 360, 400, 420, 480};

void BM_GenerateTextureFamily(benchmark::State& st) {
    const int slot = kFamilyFirstSlots[st.range(0)];
    kf::textures::TextureFormat f;
    kf::textures::textureFormat(slot, &f);
    std::vector<unsigned char> data(f.bytes());
    for (auto _ : st) {
        kf::textures::generateTexture(slot, data.data());
        benchmark::ClobberMemory();
    }
    st.SetLabel(kf::textures::textureFileName(slot));
    st.SetItemsProcessed(int64_t(st.iterations()) * f.width * f.height);
}
BENCHMARK(BM_GenerateTextureFamily)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [&] {
#ifdef KF_BENCH_WITH_VIPS
        VIPS_INIT(argv[0]);
#endif
    });
}
