// Quality of the sharpening and denoise operators on real photographs.
//
// The CC0 photographs of the Debian package python3-skimage (astronaut,
// coffee, chelsea; read from where the package installs them) are degraded
// by a Gaussian blur of sigma 1.0, 1.5 and 2.5 pixels, each without and with
// 0.5 % Gaussian noise, and by noise alone (2 % and 5 %). Every sharpening
// operator runs over a small sweep of its rows and at its defaults on the
// blurred images, every denoise operator on the noisy ones, and the results
// are scored against the sharp original: PSNR and SSIM (mean over the
// photographs, a 12-pixel margin left out), for each method at its best
// setting per case (best by mean PSNR). Three references written here run
// beside them: an unsharp mask tuned over radius and amount, Richardson-Lucy
// with the true PSF (30 iterations), and non-local means (5 x 5 patches,
// 13 x 13 search, the weight of scikit-image's) tuned over h.
//
// Beside the scores: the noise gain at the best setting, as two figures
// "gain a / b". a: the luminance the method leaves in the flattest blocks of
// the photograph, its output on the noisy image minus its output on the
// noiseless one, over the same difference of its inputs. b: the same between
// two draws of the noise, so only the noise the method passes on counts. A
// linear method gives a = b. A method that adapts to the noise it measures
// treats the noiseless image differently (it restores there what a noisy
// image hides under its noise), and a counts that detail as noise too. Also
// the overshoot at strong edges (the mean excursion beyond the sharp
// original's 5 x 5 range, in % of that range).
//
// Colour, at the same settings, in a second table. The chroma planes are red
// and blue minus the luminance. Chroma PSNR: of the two planes against the
// original's. Saturation ratio: the mean chroma magnitude on textured pixels
// (the original's local luminance deviation, Gaussian window of sigma 2,
// above 0.03) over the original's there; below 1 the result is paler (blur
// alone pales fine colour detail). Colour fringes: at every pixel of the
// strong-edge band, the larger excursion of either chroma plane beyond the
// original's 5 x 5 chroma range; its mean and 99th percentile in % of full
// scale.
//
// "Defaults" are what the program runs when nothing is tuned: for HD
// luminance sharpening and kernel sharpening the automatic sharpening of the
// sharpening panel (the blur estimate MP_calcPSFKernel picks a preset, whose
// rows the sharpening chain passes, with its denoise step first); for the
// other operators the middle of their rows.
//
// Usage: quality_bench [--photos=astronaut,coffee] [--only=Kernel] [--settings]
//   --only     runs the methods whose name contains the text (references
//              always run)
//   --settings prints every setting's mean PSNR per case as well
//   --quick    the first photograph only
//   --estimates prints the blur estimate of every degraded photograph only
//   --try=MP_calcPixelName:r.c=v,...  mean PSNR per case of one setting
//              (row r, column c of a fresh block set to v), nothing else;
//              with noise also both noise gains, the luminance change of the
//              noiseless run on the flat blocks (over the input noise) and
//              the chroma noise gain; and the colour scores (below) of
//              sharpening; --try=RL runs Richardson-Lucy
//   --cases=text limits the tables (and --try) to the cases whose name holds
//              the text
// Without the photographs the program says so and exits with 0.
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "operators/families.h"
#include "operators/sharpen/sharpen.h"
#include "runtime/dispatcher.h"

namespace {

constexpr const char* kDataDir = "/usr/lib/python3/dist-packages/skimage/data/";
constexpr int kMargin = 12;
// Seed of the second noise draw (the first is 1234 + photo).
constexpr uint32_t kOtherDraw = 777u;

// ---------------------------------------------------------------------------
// Images: float RGB 0..1 (originals, references) and 16-bit RGB (operators).

struct FImg {
    int w = 0, h = 0;
    std::vector<float> v;  // interleaved RGB
    FImg() = default;
    FImg(int w_, int h_) : w(w_), h(h_), v(size_t(w_) * size_t(h_) * 3, 0.0f) {}
};
struct UImg {
    int w = 0, h = 0;
    std::vector<uint16_t> v;
    UImg() = default;
    UImg(int w_, int h_) : w(w_), h(h_), v(size_t(w_) * size_t(h_) * 3, 0) {}
};

UImg toU16(const FImg& f) {
    UImg u(f.w, f.h);
    for (size_t i = 0; i < f.v.size(); ++i) u.v[i] = uint16_t(std::clamp(f.v[i], 0.0f, 1.0f) * 65535.0f + 0.5f);
    return u;
}
FImg toF(const UImg& u) {
    FImg f(u.w, u.h);
    for (size_t i = 0; i < u.v.size(); ++i) f.v[i] = float(u.v[i]) / 65535.0f;
    return f;
}

// Rows [0, n) on all cores.
void parallelRows(int n, const std::function<void(int, int)>& body) {
    const int t = std::max(1, std::min(n, int(std::thread::hardware_concurrency())));
    std::vector<std::thread> th;
    for (int k = 0; k < t; ++k) {
        const int a = int(int64_t(n) * k / t), b = int(int64_t(n) * (k + 1) / t);
        th.emplace_back([=, &body] { body(a, b); });
    }
    for (auto& x : th) x.join();
}

std::vector<float> gaussTaps(float sigma, int& r) {
    r = std::max(1, int(std::ceil(3.5f * sigma)));
    std::vector<float> k(size_t(2 * r + 1));
    double s = 0;
    for (int i = -r; i <= r; ++i) s += k[size_t(i + r)] = float(std::exp(-double(i * i) / (2.0 * sigma * sigma)));
    for (float& x : k) x = float(x / s);
    return k;
}

// Separable Gaussian of `ch` interleaved planes, edges clamped.
std::vector<float> gaussBlur(const std::vector<float>& in, int w, int h, int ch, float sigma) {
    int r;
    const std::vector<float> k = gaussTaps(sigma, r);
    const int n = 2 * r + 1;
    std::vector<float> t(in.size()), o(in.size());
    parallelRows(h, [&](int y0, int y1) {
        std::vector<float> line(size_t(w + 2 * r));
        for (int y = y0; y < y1; ++y)
            for (int c = 0; c < ch; ++c) {
                const float* row = in.data() + size_t(y) * w * ch + c;
                for (int x = -r; x < w + r; ++x) line[size_t(x + r)] = row[size_t(std::clamp(x, 0, w - 1)) * ch];
                float* out = t.data() + size_t(y) * w * ch + c;
                for (int x = 0; x < w; ++x) {
                    float a = 0;
                    const float* l = line.data() + x;
                    for (int i = 0; i < n; ++i) a += k[size_t(i)] * l[i];
                    out[size_t(x) * ch] = a;
                }
            }
    });
    parallelRows(h, [&](int y0, int y1) {
        std::vector<const float*> rows(static_cast<size_t>(n));
        const size_t stride = size_t(w) * ch;
        for (int y = y0; y < y1; ++y) {
            for (int i = 0; i < n; ++i) rows[size_t(i)] = t.data() + size_t(std::clamp(y + i - r, 0, h - 1)) * stride;
            float* out = o.data() + size_t(y) * stride;
            for (size_t x = 0; x < stride; ++x) out[x] = 0.0f;
            for (int i = 0; i < n; ++i) {
                const float ki = k[size_t(i)];
                const float* src = rows[size_t(i)];
                for (size_t x = 0; x < stride; ++x) out[x] += ki * src[x];
            }
        }
    });
    return o;
}

bool loadPhoto(const std::string& file, FImg& out) {
    QImage im(QString::fromUtf8(kDataDir) + QString::fromStdString(file));
    if (im.isNull()) return false;
    im = im.convertToFormat(QImage::Format_RGB888);
    out = FImg(im.width(), im.height());
    for (int y = 0; y < im.height(); ++y) {
        const uchar* row = im.constScanLine(y);
        for (int x = 0; x < im.width() * 3; ++x) out.v[size_t(y) * size_t(im.width()) * 3 + size_t(x)] = row[x] / 255.0f;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Scores.

double psnr(const FImg& ref, const UImg& out) {
    double se = 0;
    size_t n = 0;
    for (int y = kMargin; y < ref.h - kMargin; ++y)
        for (int x = kMargin; x < ref.w - kMargin; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * ref.w + x) * 3 + c;
                const double d = double(out.v[i]) / 65535.0 - ref.v[i];
                se += d * d;
                ++n;
            }
    return 10.0 * std::log10(1.0 / std::max(se / double(n), 1e-12));
}

// Mean SSIM over the three channels (Gaussian window of sigma 1.5).
double ssim(const FImg& ref, const UImg& out) {
    const int w = ref.w, h = ref.h;
    const FImg o = toF(out);
    std::vector<float> mu1 = gaussBlur(ref.v, w, h, 3, 1.5f), mu2 = gaussBlur(o.v, w, h, 3, 1.5f);
    std::vector<float> a(ref.v.size()), b(ref.v.size()), ab(ref.v.size());
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = ref.v[i] * ref.v[i];
        b[i] = o.v[i] * o.v[i];
        ab[i] = ref.v[i] * o.v[i];
    }
    a = gaussBlur(a, w, h, 3, 1.5f);
    b = gaussBlur(b, w, h, 3, 1.5f);
    ab = gaussBlur(ab, w, h, 3, 1.5f);
    const double C1 = 0.01 * 0.01, C2 = 0.03 * 0.03;
    double s = 0;
    size_t n = 0;
    for (int y = kMargin; y < h - kMargin; ++y)
        for (int x = kMargin; x < w - kMargin; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * w + x) * 3 + c;
                const double m1 = mu1[i], m2 = mu2[i];
                const double v1 = a[i] - m1 * m1, v2 = b[i] - m2 * m2, cv = ab[i] - m1 * m2;
                s += ((2 * m1 * m2 + C1) * (2 * cv + C2)) / ((m1 * m1 + m2 * m2 + C1) * (v1 + v2 + C2));
                ++n;
            }
    return s / double(n);
}

// The program's default luminance weights ("eye"), which the operators run
// with here as well.
constexpr float kLumR = 0.3f, kLumG = 0.5f, kLumB = 0.2f;
float lumOf(const float* p) { return kLumR * p[0] + kLumG * p[1] + kLumB * p[2]; }

// The flattest 16 x 16 blocks of a photograph (a tenth of them, at least 4):
// top-left corners.
std::vector<std::pair<int, int>> flatBlocks(const FImg& f) {
    std::vector<std::pair<double, std::pair<int, int>>> all;
    for (int y = kMargin; y + 16 <= f.h - kMargin; y += 16)
        for (int x = kMargin; x + 16 <= f.w - kMargin; x += 16) {
            double s = 0, s2 = 0;
            for (int j = 0; j < 16; ++j)
                for (int i = 0; i < 16; ++i) {
                    const double l = lumOf(&f.v[(size_t(y + j) * f.w + x + i) * 3]);
                    s += l;
                    s2 += l * l;
                }
            all.push_back({s2 / 256 - (s / 256) * (s / 256), {x, y}});
        }
    std::sort(all.begin(), all.end());
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < std::max<size_t>(4, all.size() / 10) && i < all.size(); ++i) out.push_back(all[i].second);
    return out;
}

// Standard deviation of the luminance of (a - b) over the blocks.
double blockNoise(const UImg& a, const UImg& b, const std::vector<std::pair<int, int>>& blocks) {
    double s = 0, s2 = 0;
    size_t n = 0;
    for (auto [x0, y0] : blocks)
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const size_t k = (size_t(y0 + j) * a.w + x0 + i) * 3;
                float d[3];
                for (int c = 0; c < 3; ++c) d[c] = (float(a.v[k + c]) - float(b.v[k + c])) / 65535.0f;
                const double l = lumOf(d);
                s += l;
                s2 += l * l;
                ++n;
            }
    return std::sqrt(std::max(0.0, s2 / n - (s / n) * (s / n)));
}

// Standard deviation of the chroma (channel minus luminance, red and blue)
// of (a - b) over the blocks.
double blockChromaNoise(const UImg& a, const UImg& b, const std::vector<std::pair<int, int>>& blocks) {
    double s[2] = {0, 0}, s2[2] = {0, 0};
    size_t n = 0;
    for (auto [x0, y0] : blocks)
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const size_t k = (size_t(y0 + j) * a.w + x0 + i) * 3;
                float d[3];
                for (int c = 0; c < 3; ++c) d[c] = (float(a.v[k + c]) - float(b.v[k + c])) / 65535.0f;
                const double l = lumOf(d);
                for (int c = 0; c < 2; ++c) {
                    const double v = d[2 * c] - l;
                    s[c] += v;
                    s2[c] += v * v;
                }
                ++n;
            }
    double var = 0;
    for (int c = 0; c < 2; ++c) var += std::max(0.0, s2[c] / n - (s[c] / n) * (s[c] / n));
    return std::sqrt(var / 2);
}

// The band around the strong edges of the sharp original (pixels within 4
// of the top 3 % of gradient magnitudes), with the original's luminance
// range over 3 x 3 (where the scene lies) and over 9 x 9 (the contrast of
// the edge nearby) at each.
struct EdgeSet {
    std::vector<size_t> px;
    std::vector<float> lo, hi, contrast;
};
EdgeSet strongEdges(const FImg& f) {
    const int w = f.w, h = f.h;
    std::vector<float> L(size_t(w) * h);
    for (size_t i = 0; i < L.size(); ++i) L[i] = lumOf(&f.v[i * 3]);
    std::vector<std::pair<float, size_t>> g;
    for (int y = kMargin; y < h - kMargin; ++y)
        for (int x = kMargin; x < w - kMargin; ++x) {
            const size_t i = size_t(y) * w + x;
            const float gx = 0.5f * (L[i + 1] - L[i - 1]), gy = 0.5f * (L[i + w] - L[i - w]);
            g.push_back({std::sqrt(gx * gx + gy * gy), i});
        }
    std::sort(g.begin(), g.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<char> band(L.size(), 0);
    for (size_t k = 0; k < g.size() * 3 / 100; ++k) {
        const int x = int(g[k].second % size_t(w)), y = int(g[k].second / size_t(w));
        for (int j = -4; j <= 4; ++j)
            for (int q = -4; q <= 4; ++q) band[size_t(y + j) * w + x + q] = 1;
    }
    auto range = [&](int x, int y, int r, float& lo, float& hi) {
        lo = 1;
        hi = 0;
        for (int j = -r; j <= r; ++j)
            for (int q = -r; q <= r; ++q) {
                const float v = L[size_t(std::clamp(y + j, 0, h - 1)) * w + std::clamp(x + q, 0, w - 1)];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    };
    EdgeSet e;
    for (int y = kMargin; y < h - kMargin; ++y)
        for (int x = kMargin; x < w - kMargin; ++x) {
            const size_t i = size_t(y) * w + x;
            if (!band[i]) continue;
            float lo, hi, clo, chi;
            range(x, y, 1, lo, hi);
            range(x, y, 4, clo, chi);
            if (chi - clo < 0.1f) continue;
            e.px.push_back(i);
            e.lo.push_back(lo);
            e.hi.push_back(hi);
            e.contrast.push_back(chi - clo);
        }
    return e;
}

// Mean excursion of the luminance beyond the original's 3 x 3 range, in % of
// the contrast of the edge nearby.
double overshoot(const UImg& out, const EdgeSet& e) {
    double s = 0;
    for (size_t k = 0; k < e.px.size(); ++k) {
        float p[3];
        for (int c = 0; c < 3; ++c) p[c] = out.v[e.px[k] * 3 + c] / 65535.0f;
        const float l = lumOf(p);
        s += std::max({0.0f, l - e.hi[k], e.lo[k] - l}) / e.contrast[k];
    }
    return e.px.empty() ? 0.0 : 100.0 * s / double(e.px.size());
}

// Colour. The chroma planes are red and blue minus the luminance (the
// program's weights), the same as the chroma noise above.
void chromaOf(const float* p, float& cr, float& cb) {
    const float l = lumOf(p);
    cr = p[0] - l;
    cb = p[2] - l;
}

// What the colour scores compare against, measured once on the sharp
// original: its chroma planes, the textured pixels (luminance standard
// deviation over a Gaussian window of sigma 2 above 0.03) with their mean
// chroma magnitude, and at each strong-edge pixel the original's chroma
// range over 5 x 5.
struct ColourRef {
    std::vector<float> cr, cb;
    std::vector<size_t> textured;
    double satRef = 0;
    std::vector<float> lo[2], hi[2];  // per edge pixel of the EdgeSet
};

ColourRef colourRef(const FImg& f, const EdgeSet& e) {
    ColourRef r;
    const int w = f.w, h = f.h;
    const size_t n = size_t(w) * h;
    r.cr.resize(n);
    r.cb.resize(n);
    std::vector<float> L(n), L2(n);
    for (size_t i = 0; i < n; ++i) {
        chromaOf(&f.v[i * 3], r.cr[i], r.cb[i]);
        L[i] = lumOf(&f.v[i * 3]);
        L2[i] = L[i] * L[i];
    }
    const std::vector<float> m = gaussBlur(L, w, h, 1, 2.0f), m2 = gaussBlur(L2, w, h, 1, 2.0f);
    for (int y = kMargin; y < h - kMargin; ++y)
        for (int x = kMargin; x < w - kMargin; ++x) {
            const size_t i = size_t(y) * w + x;
            if (m2[i] - m[i] * m[i] > 0.03f * 0.03f) {
                r.textured.push_back(i);
                r.satRef += std::hypot(r.cr[i], r.cb[i]);
            }
        }
    if (!r.textured.empty()) r.satRef /= double(r.textured.size());
    for (int c = 0; c < 2; ++c) {
        r.lo[c].resize(e.px.size());
        r.hi[c].resize(e.px.size());
    }
    for (size_t k = 0; k < e.px.size(); ++k) {
        const int x = int(e.px[k] % size_t(w)), y = int(e.px[k] / size_t(w));
        float lo[2] = {1, 1}, hi[2] = {-1, -1};
        for (int j = -2; j <= 2; ++j)
            for (int q = -2; q <= 2; ++q) {
                const size_t i = size_t(y + j) * w + x + q;
                const float v[2] = {r.cr[i], r.cb[i]};
                for (int c = 0; c < 2; ++c) {
                    lo[c] = std::min(lo[c], v[c]);
                    hi[c] = std::max(hi[c], v[c]);
                }
            }
        for (int c = 0; c < 2; ++c) {
            r.lo[c][k] = lo[c];
            r.hi[c][k] = hi[c];
        }
    }
    return r;
}

// Colour scores of one output: chroma PSNR (both planes, margin left out),
// saturation ratio (mean chroma magnitude on the textured pixels over the
// original's) and the colour fringes at strong edges (per edge pixel the
// larger excursion of either chroma plane beyond the original's 5 x 5 range;
// mean and 99th percentile, in % of full scale).
struct Colour {
    double cpsnr = 0, sat = 0, fringe = 0, fringe99 = 0;
};

Colour colourOf(const ColourRef& ref, const EdgeSet& e, const UImg& out) {
    Colour c;
    const int w = out.w, h = out.h;
    auto chroma = [&](size_t i, float& cr, float& cb) {
        const float p[3] = {out.v[i * 3] / 65535.0f, out.v[i * 3 + 1] / 65535.0f, out.v[i * 3 + 2] / 65535.0f};
        chromaOf(p, cr, cb);
    };
    double se = 0;
    size_t n = 0;
    for (int y = kMargin; y < h - kMargin; ++y)
        for (int x = kMargin; x < w - kMargin; ++x) {
            const size_t i = size_t(y) * w + x;
            float cr, cb;
            chroma(i, cr, cb);
            se += double(cr - ref.cr[i]) * (cr - ref.cr[i]) + double(cb - ref.cb[i]) * (cb - ref.cb[i]);
            n += 2;
        }
    c.cpsnr = 10.0 * std::log10(1.0 / std::max(se / double(n), 1e-12));
    double sat = 0;
    for (size_t i : ref.textured) {
        float cr, cb;
        chroma(i, cr, cb);
        sat += std::hypot(cr, cb);
    }
    if (!ref.textured.empty() && ref.satRef > 0) c.sat = sat / double(ref.textured.size()) / ref.satRef;
    std::vector<float> ex(e.px.size());
    double s = 0;
    for (size_t k = 0; k < e.px.size(); ++k) {
        float v[2];
        chroma(e.px[k], v[0], v[1]);
        float x = 0;
        for (int q = 0; q < 2; ++q) x = std::max({x, v[q] - ref.hi[q][k], ref.lo[q][k] - v[q]});
        ex[k] = x;
        s += x;
    }
    if (!ex.empty()) {
        c.fringe = 100.0 * s / double(ex.size());
        std::nth_element(ex.begin(), ex.begin() + ptrdiff_t(ex.size() * 99 / 100), ex.end());
        c.fringe99 = 100.0 * ex[ex.size() * 99 / 100];
    }
    return c;
}

void addColour(Colour& sum, const Colour& c, double weight) {
    sum.cpsnr += c.cpsnr * weight;
    sum.sat += c.sat * weight;
    sum.fringe += c.fringe * weight;
    sum.fringe99 += c.fringe99 * weight;
}

// ---------------------------------------------------------------------------
// Degradations.

struct Case {
    std::string name;
    float blur;   // sigma, 0 = none
    float noise;  // Gaussian sigma of the noise, 0..1 units
};

FImg degrade(const FImg& f, const Case& c, uint32_t seed) {
    FImg d = f;
    if (c.blur > 0.0f) d.v = gaussBlur(f.v, f.w, f.h, 3, c.blur);
    if (c.noise > 0.0f) {
        std::mt19937 rng(seed);
        std::normal_distribution<float> n(0.0f, c.noise);
        for (float& v : d.v) v += n(rng);
    }
    for (float& v : d.v) v = std::clamp(v, 0.0f, 1.0f);
    return d;
}

// ---------------------------------------------------------------------------
// References.

UImg unsharpMask(const UImg& in, float sigma, float amount) {
    const FImg f = toF(in);
    const std::vector<float> g = gaussBlur(f.v, f.w, f.h, 3, sigma);
    FImg o(f.w, f.h);
    for (size_t i = 0; i < f.v.size(); ++i) o.v[i] = f.v[i] + amount * (f.v[i] - g[i]);
    return toU16(o);
}

// Richardson-Lucy with the true Gaussian PSF, per channel, from the
// observation itself.
UImg richardsonLucy(const UImg& in, float sigma, int iterations) {
    const FImg f = toF(in);
    std::vector<float> x = f.v;
    for (float& v : x) v = std::max(v, 1e-4f);
    for (int it = 0; it < iterations; ++it) {
        const std::vector<float> b = gaussBlur(x, f.w, f.h, 3, sigma);
        std::vector<float> r(b.size());
        for (size_t i = 0; i < r.size(); ++i) r[i] = f.v[i] / std::max(b[i], 1e-4f);
        const std::vector<float> c = gaussBlur(r, f.w, f.h, 3, sigma);
        for (size_t i = 0; i < x.size(); ++i) x[i] *= c[i];
    }
    FImg o(f.w, f.h);
    o.v = x;
    return toU16(o);
}

// Non-local means on RGB: 5 x 5 patches, 13 x 13 search, weight
// exp(-max(d^2 - 2 sigma^2, 0) / h^2) with d^2 the mean squared difference
// over the patch and the channels. One run serves every h of `hs`.
std::vector<UImg> nonLocalMeans(const UImg& in, float sigma, const std::vector<float>& hs) {
    const FImg f = toF(in);
    const int w = f.w, h = f.h, P = 2, S = 6;
    const size_t n = size_t(w) * h;
    const size_t nh = hs.size();
    std::vector<double> sw(n * nh, 0.0), sc(n * nh * 3, 0.0);
    std::vector<float> d2(n), box(n), tmp(n);
    for (int dy = -S; dy <= S; ++dy)
        for (int dx = -S; dx <= S; ++dx) {
            parallelRows(h, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(y + dy, 0, h - 1);
                        const float* a = &f.v[(size_t(y) * w + x) * 3];
                        const float* b = &f.v[(size_t(yy) * w + xx) * 3];
                        float s = 0;
                        for (int c = 0; c < 3; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
                        d2[size_t(y) * w + x] = s / 3.0f;
                    }
            });
            parallelRows(h, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                    for (int x = 0; x < w; ++x) {
                        float s = 0;
                        for (int i = -P; i <= P; ++i) s += d2[size_t(y) * w + std::clamp(x + i, 0, w - 1)];
                        tmp[size_t(y) * w + x] = s;
                    }
            });
            parallelRows(h, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                    for (int x = 0; x < w; ++x) {
                        float s = 0;
                        for (int i = -P; i <= P; ++i) s += tmp[size_t(std::clamp(y + i, 0, h - 1)) * w + x];
                        box[size_t(y) * w + x] = s / float((2 * P + 1) * (2 * P + 1));
                    }
            });
            parallelRows(h, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                    for (int x = 0; x < w; ++x) {
                        const size_t i = size_t(y) * w + x;
                        const int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(y + dy, 0, h - 1);
                        const float* b = &f.v[(size_t(yy) * w + xx) * 3];
                        const float d = std::max(box[i] - 2.0f * sigma * sigma, 0.0f);
                        for (size_t k = 0; k < nh; ++k) {
                            const double wt = std::exp(-double(d) / double(hs[k] * hs[k]));
                            sw[i * nh + k] += wt;
                            for (int c = 0; c < 3; ++c) sc[(i * nh + k) * 3 + c] += wt * b[c];
                        }
                    }
            });
        }
    std::vector<UImg> out;
    for (size_t k = 0; k < nh; ++k) {
        FImg o(w, h);
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) o.v[i * 3 + c] = float(sc[(i * nh + k) * 3 + c] / sw[i * nh + k]);
        out.push_back(toU16(o));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Operators.

MP_Params block() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    return p;
}

void curveRow(MP_Params& p, int row, float y) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = y;
    }
}

void runOp(const char* name, UImg& img, MP_Params p) {
    const int rc = MP_calcPixelOnCPU(name, unsigned(img.w), unsigned(img.h), img.v.data(), img.v.data(), 6, 6, &p,
                                     -1, 0.0f, 1.0f);
    if (rc != 0) std::fprintf(stderr, "%s returned %d\n", name, rc);
}

// One setting of a method: label and the run (input -> output). `degraded`
// is passed for methods that look at their input (defaults, references).
struct Setting {
    std::string label;
    std::function<UImg(const UImg& in, const Case& c)> run;
};

struct Method {
    std::string name;
    bool reference = false;
    std::vector<Setting> sweep;
    std::vector<Setting> defaults;  // empty or one
    // Several outputs from one run (non-local means over h): when set, the
    // sweep's settings are answered from it.
    std::function<std::vector<UImg>(const UImg& in, const Case& c)> multi;
};

Setting opSetting(const std::string& label, const char* name, std::function<void(MP_Params&)> rows) {
    return {label, [=](const UImg& in, const Case&) {
                UImg o = in;
                MP_Params p = block();
                rows(p);
                runOp(name, o, p);
                return o;
            }};
}

std::string fmt(const char* f, double a, double b = 0, double c = 0, double d = 0) {
    char s[128];
    std::snprintf(s, sizeof s, f, a, b, c, d);
    return s;
}

// ---- the sharpening chain of the program, as the automatic buttons set it up

// The blur estimate as the chain calls it (rows of the chain's call).
float psfEstimate(const UImg& in) {
    MP_Params p = block();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.75f;
    p.p[6][0] = 0.5f;
    std::vector<uint16_t> copy = in.v;
    return MP_calcPSFKernel(in.w, in.h, copy.data(), nullptr, &p);
}

// Denoise step of the chain: DeNoiseLumHD at strength dn, quality 0.112.
void chainDenoise(UImg& img, float dn) {
    if (!(dn >= 0.001f)) return;
    MP_Params p = block();
    p.p[0][0] = dn;
    p.p[1][0] = 0.112f;
    curveRow(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    runOp("MP_calcPixelDeNoiseLumHD", img, p);
}

// Method 1 (general sharpening, luminance type): presets 4..7 by the blur
// estimate, as the panel's automatic button picks them.
UImg autoHDLum(const UImg& in, std::string* picked) {
    const float e = psfEstimate(in);
    struct Pre {
        int id;
        float intensity, quality, denoise;
    };
    const Pre presets[] = {{4, 0.15f, 0.112f, 0.05f}, {5, 0.25f, 0.112f, 0.15f}, {6, 0.5f, 0.223f, 0.3f},
                           {7, 0.8f, 0.334f, 0.5f}};
    const Pre& pr = e < 0.012f ? presets[0] : e < 0.024f ? presets[1] : e < 0.043f ? presets[2] : presets[3];
    if (picked) *picked = fmt("est %.4f preset %.0f", e, pr.id);
    UImg o = in;
    chainDenoise(o, pr.denoise * 0.25f);
    MP_Params p = block();
    p.p[0][0] = pr.intensity;
    p.p[1][0] = pr.quality;
    curveRow(p, 2, 1.0f);
    p.p[3][0] = 6.0f;
    p.p[3][1] = 100.0f;
    runOp("MP_calcPixelHDLumSharpen", o, p);
    return o;
}

// Method 2 (deblur): presets 13..18 by the blur estimate, rows as the chain
// passes them.
UImg autoKernel(const UImg& in, std::string* picked) {
    const float e = psfEstimate(in);
    struct Pre {
        int id;
        float intensity, radius, quality, fineness, denoise;
    };
    const Pre presets[] = {{13, 0.35f, 0.3f, 0.5f, 0.5f, 0.4f},  {14, 0.7f, 0.25f, 0.5f, 0.9f, 0.4f},
                           {15, 0.55f, 0.5f, 0.5f, 0.5f, 0.5f},  {16, 0.75f, 0.7f, 0.6f, 0.5f, 0.6f},
                           {17, 0.85f, 1.0f, 0.75f, 0.6f, 0.65f}, {18, 0.95f, 1.0f, 1.0f, 0.8f, 0.8f}};
    const Pre& pr = e < 0.01f    ? presets[0]
                    : e < 0.02f  ? presets[1]
                    : e < 0.035f ? presets[2]
                    : e < 0.055f ? presets[3]
                    : e < 0.08f  ? presets[4]
                                 : presets[5];
    if (picked) *picked = fmt("est %.4f preset %.0f", e, pr.id);
    UImg o = in;
    chainDenoise(o, pr.denoise * pr.denoise * (pr.fineness * 0.5f + 0.5f) * 0.25f);
    MP_Params p = block();
    p.p[0][0] = pr.radius;
    p.p[1][0] = 0.0f;
    p.p[2][0] = pr.intensity;
    p.p[3][0] = pr.fineness * 0.667f;
    p.p[4][0] = pr.quality * 0.667f;
    p.p[5][0] = 0.75f;
    p.p[6][0] = pr.denoise * 0.5f + 0.25f;
    p.p[7][1] = 100.0f;
    runOp("MP_calcPixelKernelSharpen", o, p);
    return o;
}

std::vector<Method> sharpenMethods() {
    std::vector<Method> m;
    {
        Method usm{"unsharp mask (tuned)", true, {}, {}, {}};
        const std::vector<float> sigmas = {0.5f, 0.6f, 0.7f, 0.8f, 1.0f, 1.2f, 1.4f, 1.7f, 2.0f, 2.5f, 3.2f};
        const std::vector<float> amounts = {0.3f, 0.5f, 0.75f, 1.0f, 1.4f, 2.0f, 2.8f, 4.0f, 5.5f, 8.0f, 11.0f, 16.0f};
        for (float s : sigmas)
            for (float a : amounts)
                usm.sweep.push_back({fmt("r %.1f a %.2f", s, a), [=](const UImg& in, const Case&) {
                                         return unsharpMask(in, s, a);
                                     }});
        // One blur per radius serves every amount.
        usm.multi = [=](const UImg& in, const Case&) {
            const FImg f = toF(in);
            std::vector<UImg> out;
            for (float s : sigmas) {
                const std::vector<float> g = gaussBlur(f.v, f.w, f.h, 3, s);
                for (float a : amounts) {
                    FImg o(f.w, f.h);
                    for (size_t i = 0; i < f.v.size(); ++i) o.v[i] = f.v[i] + a * (f.v[i] - g[i]);
                    out.push_back(toU16(o));
                }
            }
            return out;
        };
        m.push_back(usm);
    }
    {
        Method rl{"Richardson-Lucy (true PSF, 30 it.)", true, {}, {}, {}};
        rl.sweep.push_back({"true PSF", [](const UImg& in, const Case& c) { return richardsonLucy(in, c.blur, 30); }});
        m.push_back(rl);
    }
    {
        Method op{"Sharpen", false, {}, {}, {}};
        for (float s : {0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.1f, 1.25f})
            op.sweep.push_back(opSetting(fmt("s %.2f", s), "MP_calcPixelSharpen", [=](MP_Params& p) {
                p.p[0][0] = s;
                curveRow(p, 1, 1.0f);
                p.p[2][1] = 100.0f;
            }));
        op.defaults.push_back(opSetting("s 0.50", "MP_calcPixelSharpen", [](MP_Params& p) {
            p.p[0][0] = 0.5f;
            curveRow(p, 1, 1.0f);
            p.p[2][1] = 100.0f;
        }));
        m.push_back(op);
    }
    {
        Method op{"SubSharpen", false, {}, {}, {}};
        for (float s : {0.25f, 0.5f, 1.0f})
            for (float v : {0.5f, 1.0f})
                op.sweep.push_back(opSetting(fmt("w %.2f v %.1f", s, v), "MP_calcPixelSubSharpen", [=](MP_Params& p) {
                    p.p[0][0] = s;
                    p.p[1][0] = v;
                }));
        op.defaults.push_back(opSetting("w 0.50 v 0.5", "MP_calcPixelSubSharpen", [](MP_Params& p) {
            p.p[0][0] = 0.5f;
            p.p[1][0] = 0.5f;
        }));
        m.push_back(op);
    }
    // The HD family runs with the chain's layer row (blend 6 doubles the
    // added detail), as the sharpening panel runs it.
    auto hdFamily = [&](const char* title, const char* name, std::vector<float> qs, std::vector<float> ss) {
        Method op{title, false, {}, {}, {}};
        for (float q : qs)
            for (float s : ss)
                op.sweep.push_back(opSetting(fmt("s %.2f q %.3f", s, q), name, [=](MP_Params& p) {
                    p.p[0][0] = s;
                    p.p[1][0] = q;
                    curveRow(p, 2, 1.0f);
                    p.p[3][0] = 6.0f;
                    p.p[3][1] = 100.0f;
                }));
        return op;
    };
    {
        Method op = hdFamily("HDLumSharpen", "MP_calcPixelHDLumSharpen", {0.112f, 0.445f},
                             {0.25f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f});
        op.defaults.push_back({"auto preset", [](const UImg& in, const Case&) { return autoHDLum(in, nullptr); }});
        m.push_back(op);
    }
    {
        Method op = hdFamily("UHDLumSharpen", "MP_calcPixelUHDLumSharpen", {0.112f},
                             {0.25f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f});
        op.defaults.push_back(opSetting("s 0.50 q 0.112", "MP_calcPixelUHDLumSharpen", [](MP_Params& p) {
            p.p[0][0] = 0.5f;
            p.p[1][0] = 0.112f;
            curveRow(p, 2, 1.0f);
            p.p[3][0] = 6.0f;
            p.p[3][1] = 100.0f;
        }));
        m.push_back(op);
    }
    {
        Method op = hdFamily("HDSharpen", "MP_calcPixelHDSharpen", {0.112f}, {0.25f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f});
        op.defaults.push_back(opSetting("s 0.40 q 0.112", "MP_calcPixelHDSharpen", [](MP_Params& p) {
            p.p[0][0] = 0.4f;
            p.p[1][0] = 0.112f;
            curveRow(p, 2, 1.0f);
            p.p[3][0] = 6.0f;
            p.p[3][1] = 100.0f;
        }));
        m.push_back(op);
    }
    {
        Method op{"MaskHDLumSharpen", false, {}, {}, {}};
        // The mask's sensitivity is the user's second control: at 1 the
        // mask opens on fine texture too, which clean blur needs.
        auto rows = [](float s, float sensitivity = 0.5f) {
            return [=](MP_Params& p) {
                p.p[0][0] = s;
                p.p[1][0] = 0.112f;
                p.p[2][0] = sensitivity;
                p.p[3][0] = 0.05f;
                p.p[4][0] = 0.5f;
                curveRow(p, 7, 1.0f);
                p.p[8][1] = 100.0f;
            };
        };
        for (float s : {0.25f, 0.5f, 0.8f, 1.0f, 1.25f, 1.5f, 2.0f})
            op.sweep.push_back(opSetting(fmt("s %.2f", s), "MP_calcPixelMaskHDLumSharpen", rows(s)));
        for (float s : {0.8f, 1.0f, 1.1f, 1.25f})
            op.sweep.push_back(opSetting(fmt("s %.2f m 1.0", s), "MP_calcPixelMaskHDLumSharpen", rows(s, 1.0f)));
        op.defaults.push_back(opSetting("s 0.50", "MP_calcPixelMaskHDLumSharpen", rows(0.5f)));
        m.push_back(op);
    }
    {
        Method op{"KernelSharpen", false, {}, {}, {}};
        // Full quality; fineness at the middle (the radius sweep covers the
        // PSF widths fineness would reach).
        for (float r : {0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.55f})
            for (float i : {0.6f, 0.75f, 0.9f})
                for (float dn : {0.25f, 0.45f})
                    op.sweep.push_back(opSetting(fmt("r %.2f i %.2f dn %.2f", r, i, dn), "MP_calcPixelKernelSharpen",
                                                 [=](MP_Params& p) {
                                                     p.p[0][0] = r;
                                                     p.p[2][0] = i;
                                                     p.p[3][0] = 0.5f * 0.667f;
                                                     p.p[4][0] = 0.667f;
                                                     p.p[5][0] = 0.75f;
                                                     p.p[6][0] = dn;
                                                     p.p[7][1] = 100.0f;
                                                 }));
        op.defaults.push_back({"auto preset", [](const UImg& in, const Case&) { return autoKernel(in, nullptr); }});
        m.push_back(op);
    }
    {
        Method op{"GradientHDSharpen", false, {}, {}, {}};
        auto rows = [](float r, float s) {
            return [=](MP_Params& p) {
                p.p[0][0] = r;
                p.p[1][0] = s;
                p.p[2][0] = 0.3f;
                p.p[3][0] = 0.75f;
                curveRow(p, 4, 1.0f);
                p.p[5][1] = 100.0f;
            };
        };
        for (float r : {0.02f, 0.04f, 0.08f})
            for (float s : {0.25f, 0.5f, 0.8f, 1.0f, 1.2f, 1.5f})
                op.sweep.push_back(opSetting(fmt("r %.2f s %.2f", r, s), "MP_calcPixelGradientHDSharpen", rows(r, s)));
        op.defaults.push_back(opSetting("r 0.04 s 0.50", "MP_calcPixelGradientHDSharpen", rows(0.04f, 0.5f)));
        m.push_back(op);
    }
    return m;
}

std::vector<Method> denoiseMethods() {
    std::vector<Method> m;
    {
        Method nlm{"non-local means (tuned)", true, {}, {}, {}};
        const std::vector<float> hf = {0.4f, 0.55f, 0.7f, 0.85f, 1.0f, 1.2f};
        for (float k : hf)
            nlm.sweep.push_back({fmt("h %.2f sigma", k), [=](const UImg& in, const Case& c) {
                                     return nonLocalMeans(in, c.noise, {k * c.noise})[0];
                                 }});
        nlm.multi = [hf](const UImg& in, const Case& c) {
            std::vector<float> hs;
            for (float k : hf) hs.push_back(k * c.noise);
            return nonLocalMeans(in, c.noise, hs);
        };
        m.push_back(nlm);
    }
    auto lumFamily = [](const char* title, const char* name, int gradRow, int layerRow, std::vector<float> qs,
                        std::vector<float> ss, float ds, float dq) {
        Method op{title, false, {}, {}, {}};
        auto rows = [=](float s, float q) {
            return [=](MP_Params& p) {
                p.p[0][0] = s;
                p.p[1][0] = q;
                curveRow(p, gradRow, 1.0f);
                p.p[layerRow][1] = 100.0f;
            };
        };
        for (float q : qs)
            for (float s : ss) op.sweep.push_back(opSetting(fmt("s %.2f q %.3f", s, q), name, rows(s, q)));
        op.defaults.push_back(opSetting(fmt("s %.2f q %.3f", ds, dq), name, rows(ds, dq)));
        return op;
    };
    const std::vector<float> lumS = {0.06f, 0.09f, 0.13f, 0.18f, 0.25f, 0.35f, 0.5f};
    m.push_back(lumFamily("DeNoiseLumHD", "MP_calcPixelDeNoiseLumHD", 2, 3, {0.112f, 0.445f, 1.0f}, lumS, 0.25f, 0.445f));
    m.push_back(lumFamily("DeNoiseLumUHD", "MP_calcPixelDeNoiseLumUHD", 2, 3, {0.112f}, lumS, 0.25f, 0.112f));
    m.push_back(lumFamily("DeNoiseLumIterHD", "MP_calcPixelDeNoiseLumIterHD", 3, 4, {0.445f}, lumS, 0.25f, 0.445f));
    m.push_back(lumFamily("DeNoiseHD", "MP_calcPixelDeNoiseHD", 2, 3, {0.112f, 0.445f},
                          {0.03f, 0.05f, 0.08f, 0.12f, 0.18f, 0.25f}, 0.12f, 0.445f));
    {
        Method op{"MaskDeNoiseLumHD", false, {}, {}, {}};
        auto rows = [](float s) {
            return [=](MP_Params& p) {
                p.p[0][0] = s;
                p.p[1][0] = 0.445f;
                p.p[2][0] = 0.5f;
                p.p[3][0] = 0.05f;
                p.p[4][0] = 0.5f;
                p.p[5][0] = 1.0f;  // denoise the flat parts
                curveRow(p, 7, 1.0f);
                p.p[8][1] = 100.0f;
            };
        };
        for (float s : {0.1f, 0.2f, 0.35f, 0.5f})
            op.sweep.push_back(opSetting(fmt("s %.2f", s), "MP_calcPixelMaskDeNoiseLumHD", rows(s)));
        op.defaults.push_back(opSetting("s 0.25", "MP_calcPixelMaskDeNoiseLumHD", rows(0.25f)));
        m.push_back(op);
    }
    auto simple = [](const char* title, const char* name, std::vector<float> ss, float d, int gradRow, int layerRow) {
        Method op{title, false, {}, {}, {}};
        auto rows = [=](float s) {
            return [=](MP_Params& p) {
                p.p[0][0] = s;
                curveRow(p, gradRow, 1.0f);
                p.p[layerRow][1] = 100.0f;
            };
        };
        for (float s : ss) op.sweep.push_back(opSetting(fmt("s %.2f", s), name, rows(s)));
        op.defaults.push_back(opSetting(fmt("s %.2f", d), name, rows(d)));
        return op;
    };
    m.push_back(simple("DeNoiseAverage", "MP_calcPixelDeNoiseAverage", {0.1f, 0.3f, 0.6f, 1.0f}, 0.5f, 1, 2));
    m.push_back(simple("DeNoiseMedian", "MP_calcPixelDeNoiseMedian", {0.3f, 0.6f, 1.0f}, 0.5f, 1, 2));
    {
        Method op{"DeNoiseBanding", false, {}, {}, {}};
        auto rows = [](float r, float s) {
            return [=](MP_Params& p) {
                p.p[0][0] = r;
                p.p[1][0] = s;
                curveRow(p, 2, 1.0f);
                p.p[3][1] = 100.0f;
            };
        };
        for (float r : {0.01f, 0.02f})
            for (float s : {0.5f, 1.0f})
                op.sweep.push_back(opSetting(fmt("r %.2f s %.1f", r, s), "MP_calcPixelDeNoiseBanding", rows(r, s)));
        op.defaults.push_back(opSetting("r 0.02 s 0.5", "MP_calcPixelDeNoiseBanding", rows(0.02f, 0.5f)));
        m.push_back(op);
    }
    {
        Method op{"DeNoiseVariance", false, {}, {}, {}};
        auto rows = [](float r, float x) {
            return [=](MP_Params& p) {
                p.p[0][0] = r;
                p.p[1][0] = x;
                curveRow(p, 2, 1.0f);
                p.p[3][1] = 100.0f;
                MP_calcKernelWidthTable(std::max(1, int(r * 50.0f * p.unit_kernel_multiplier)), &p);
            };
        };
        for (float r : {0.05f, 0.1f})
            for (float x : {0.3f, 0.7f})
                op.sweep.push_back(opSetting(fmt("r %.2f x %.1f", r, x), "MP_calcPixelDeNoiseVariance", rows(r, x)));
        op.defaults.push_back(opSetting("r 0.10 x 0.5", "MP_calcPixelDeNoiseVariance", rows(0.1f, 0.5f)));
        m.push_back(op);
    }
    return m;
}

// ---------------------------------------------------------------------------
// The run.

struct Score {
    double psnr = 0, ssim = 0;
};

struct Photo {
    std::string name;
    FImg sharp;
    std::vector<std::pair<int, int>> flat;
    EdgeSet edges;
    ColourRef colour;
};

struct Options {
    std::vector<std::string> photos = {"astronaut.png", "coffee.png", "chelsea.png"};
    std::string only;
    bool settings = false;
    bool estimates = false;
    std::vector<std::string> tries;  // --try settings
    std::string cases;               // --cases filter
};

// A setting given on the command line: "MP_calcPixelName:r.c=value,...",
// each value put into row r, column c of a fresh block.
Setting parseTry(const std::string& t) {
    if (t == "RL") return {t, [](const UImg& in, const Case& c) { return richardsonLucy(in, c.blur, 30); }};
    const size_t colon = t.find(':');
    const std::string name = t.substr(0, colon);
    std::vector<std::tuple<int, int, float>> cells;
    if (colon != std::string::npos) {
        std::string rest = t.substr(colon + 1);
        size_t p = 0;
        while (p < rest.size()) {
            size_t q = rest.find(',', p);
            if (q == std::string::npos) q = rest.size();
            const std::string item = rest.substr(p, q - p);
            int r = 0, c = 0;
            float v = 0;
            if (std::sscanf(item.c_str(), "%d.%d=%f", &r, &c, &v) == 3) cells.emplace_back(r, c, v);
            p = q + 1;
        }
    }
    return {t, [=](const UImg& in, const Case&) {
                UImg o = in;
                MP_Params p = block();
                for (auto [r, c, v] : cells) p.p[r][c] = v;
                runOp(name.c_str(), o, p);
                return o;
            }};
}

// Mean scores of every setting of a method on one case, plus the noise gain
// and overshoot of the best setting and of the defaults.
struct CaseResult {
    std::vector<Score> sweep;  // mean over photos
    Score defaults;
    int best = -1;
    double gainBest = 0, gainDefaults = 0, overBest = 0, overDefaults = 0;
    double passedBest = 0, passedDefaults = 0;  // noise gain between two noise draws
    Colour colourBest, colourDefaults;
    std::string picked;  // defaults' preset choice on the first photo
};

CaseResult runCase(const Method& m, const Case& c, const std::vector<Photo>& photos, bool sharpen) {
    CaseResult r;
    r.sweep.assign(m.sweep.size(), Score{});
    const bool haveDefaults = !m.defaults.empty();
    const double np = double(photos.size());
    std::vector<UImg> inputs(photos.size()), cleanInputs(photos.size());
    // A method of one setting (a reference) keeps its outputs for the scores.
    std::vector<UImg> single(photos.size());
    // PSNR of every setting; the full scores only for the best one.
    for (size_t k = 0; k < photos.size(); ++k) {
        inputs[k] = toU16(degrade(photos[k].sharp, c, 1234u + uint32_t(k)));
        cleanInputs[k] = toU16(degrade(photos[k].sharp, Case{c.name, c.blur, 0.0f}, 1234u + uint32_t(k)));
        if (m.multi) {
            const std::vector<UImg> outs = m.multi(inputs[k], c);
            for (size_t j = 0; j < outs.size(); ++j) r.sweep[j].psnr += psnr(photos[k].sharp, outs[j]) / np;
        } else {
            for (size_t j = 0; j < m.sweep.size(); ++j) {
                UImg out = m.sweep[j].run(inputs[k], c);
                r.sweep[j].psnr += psnr(photos[k].sharp, out) / np;
                if (m.sweep.size() == 1) single[k] = std::move(out);
            }
        }
    }
    r.best = 0;
    for (size_t j = 1; j < r.sweep.size(); ++j)
        if (r.sweep[j].psnr > r.sweep[size_t(r.best)].psnr) r.best = int(j);
    const Setting& best = m.sweep[size_t(r.best)];
    // Noise gain: the same setting on the noiseless input; overshoot on the
    // output itself (noiseless cases).
    auto scoresOf = [&](const Setting& s, Score& sc, double& gain, double& passed, double& over, Colour& col) {
        double num = 0, den = 0, num2 = 0, den2 = 0;
        sc.psnr = 0;
        for (size_t k = 0; k < photos.size(); ++k) {
            const UImg out = (&s == &m.sweep[0] && !single[k].v.empty()) ? single[k] : s.run(inputs[k], c);
            sc.psnr += psnr(photos[k].sharp, out) / np;
            sc.ssim += ssim(photos[k].sharp, out) / np;
            if (sharpen) addColour(col, colourOf(photos[k].colour, photos[k].edges, out), 1.0 / np);
            if (sharpen && c.noise > 0.0f) {
                num += blockNoise(out, s.run(cleanInputs[k], c), photos[k].flat);
                den += blockNoise(inputs[k], cleanInputs[k], photos[k].flat);
                const UImg other = toU16(degrade(photos[k].sharp, c, kOtherDraw + uint32_t(k)));
                num2 += blockNoise(out, s.run(other, c), photos[k].flat);
                den2 += blockNoise(inputs[k], other, photos[k].flat);
            }
            if (sharpen && c.noise == 0.0f) over += overshoot(out, photos[k].edges) / np;
        }
        if (den > 0) gain = num / den;
        if (den2 > 0) passed = num2 / den2;
    };
    Score b;
    scoresOf(best, b, r.gainBest, r.passedBest, r.overBest, r.colourBest);
    r.sweep[size_t(r.best)] = b;
    if (haveDefaults)
        scoresOf(m.defaults[0], r.defaults, r.gainDefaults, r.passedDefaults, r.overDefaults, r.colourDefaults);
    if (m.name == "HDLumSharpen") autoHDLum(inputs[0], &r.picked);
    if (m.name == "KernelSharpen") autoKernel(inputs[0], &r.picked);
    return r;
}

Score inputScore(const Case& c, const std::vector<Photo>& photos) {
    Score s;
    for (size_t k = 0; k < photos.size(); ++k) {
        const UImg in = toU16(degrade(photos[k].sharp, c, 1234u + uint32_t(k)));
        s.psnr += psnr(photos[k].sharp, in) / double(photos.size());
        s.ssim += ssim(photos[k].sharp, in) / double(photos.size());
    }
    return s;
}

void table(const char* title, const std::vector<Method>& methods, const std::vector<Case>& allCases,
           const std::vector<Photo>& photos, bool sharpen, const Options& opt) {
    std::vector<Case> cases;
    for (const Case& c : allCases)
        if (opt.cases.empty() || c.name.find(opt.cases) != std::string::npos) cases.push_back(c);
    if (cases.empty()) return;
    std::printf("\n### %s\n\nPSNR dB / SSIM, mean over %zu photograph(s); best = best setting per case.\n\n", title,
                photos.size());
    std::printf("| method |");
    for (const Case& c : cases) std::printf(" %s |", c.name.c_str());
    std::printf("\n|---|");
    for (size_t i = 0; i < cases.size(); ++i) std::printf("---|");
    std::printf("\n| input |");
    for (const Case& c : cases) {
        const Score s = inputScore(c, photos);
        std::printf(" %.2f / %.4f |", s.psnr, s.ssim);
    }
    std::printf("\n");
    std::fflush(stdout);
    std::vector<std::string> notes;
    // Colour table rows: chroma PSNR / saturation ratio / fringe mean / 99 %.
    std::vector<std::string> colourRows;
    auto colourCell = [](const Colour& c) {
        return fmt(" %.2f / %.3f / %.3f / %.2f |", c.cpsnr, c.sat, c.fringe, c.fringe99);
    };
    if (sharpen) {
        std::string row = "| input |";
        for (const Case& c : cases) {
            Colour sum;
            for (size_t k = 0; k < photos.size(); ++k)
                addColour(sum,
                          colourOf(photos[k].colour, photos[k].edges, toU16(degrade(photos[k].sharp, c, 1234u + uint32_t(k)))),
                          1.0 / double(photos.size()));
            row += colourCell(sum);
        }
        colourRows.push_back(row);
    }
    for (const Method& m : methods) {
        if (!m.reference && !opt.only.empty() && m.name.find(opt.only) == std::string::npos) continue;
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<CaseResult> res;
        for (const Case& c : cases) res.push_back(runCase(m, c, photos, sharpen));
        std::printf("| %s%s |", m.name.c_str(), m.reference ? "" : " best");
        for (const CaseResult& r : res) std::printf(" %.2f / %.4f |", r.sweep[size_t(r.best)].psnr, r.sweep[size_t(r.best)].ssim);
        std::printf("\n");
        if (!m.defaults.empty()) {
            std::printf("| %s defaults |", m.name.c_str());
            for (const CaseResult& r : res) std::printf(" %.2f / %.4f |", r.defaults.psnr, r.defaults.ssim);
            std::printf("\n");
        }
        std::fflush(stdout);
        if (sharpen) {
            std::string row = "| " + m.name + (m.reference ? "" : " best") + " |";
            for (const CaseResult& r : res) row += colourCell(r.colourBest);
            colourRows.push_back(row);
            if (!m.defaults.empty()) {
                row = "| " + m.name + " defaults |";
                for (const CaseResult& r : res) row += colourCell(r.colourDefaults);
                colourRows.push_back(row);
            }
        }
        std::string note = m.name + ": best";
        for (size_t i = 0; i < cases.size(); ++i) {
            const CaseResult& r = res[i];
            note += " [" + cases[i].name + ": " + m.sweep[size_t(r.best)].label;
            if (sharpen && cases[i].noise > 0.0f)
                note += fmt(", gain %.2f / %.2f", r.gainBest, r.passedBest) +
                        (m.defaults.empty() ? "" : fmt(" (defaults %.2f / %.2f)", r.gainDefaults, r.passedDefaults));
            if (sharpen && cases[i].noise == 0.0f)
                note += fmt(", overshoot %.1f %%", r.overBest) +
                        (m.defaults.empty() ? "" : fmt(" (defaults %.1f %%)", r.overDefaults));
            if (!r.picked.empty()) note += ", defaults " + r.picked;
            note += "]";
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        note += fmt(" (%.0f s)", secs);
        notes.push_back(note);
        if (opt.settings) {
            for (size_t j = 0; j < m.sweep.size(); ++j) {
                std::string line = "    " + m.sweep[j].label + ":";
                for (const CaseResult& r : res) line += fmt(" %.2f", r.sweep[j].psnr);
                notes.push_back(line);
            }
        }
    }
    if (!colourRows.empty()) {
        std::printf("\nColour at the same settings: chroma PSNR dB / saturation ratio / colour fringe mean %% / "
                    "99th percentile %%.\n\n| method |");
        for (const Case& c : cases) std::printf(" %s |", c.name.c_str());
        std::printf("\n|---|");
        for (size_t i = 0; i < cases.size(); ++i) std::printf("---|");
        std::printf("\n");
        for (const std::string& row : colourRows) std::printf("%s\n", row.c_str());
    }
    std::printf("\n");
    for (const std::string& n : notes) std::printf("- %s\n", n.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--photos=", 0) == 0) {
            opt.photos.clear();
            std::string list = a.substr(9);
            size_t p = 0;
            while (p <= list.size()) {
                const size_t q = list.find(',', p);
                std::string n = list.substr(p, q == std::string::npos ? std::string::npos : q - p);
                if (!n.empty()) opt.photos.push_back(n.find('.') == std::string::npos ? n + ".png" : n);
                if (q == std::string::npos) break;
                p = q + 1;
            }
        } else if (a.rfind("--only=", 0) == 0) {
            opt.only = a.substr(7);
        } else if (a == "--settings") {
            opt.settings = true;
        } else if (a.rfind("--cases=", 0) == 0) {
            opt.cases = a.substr(8);
        } else if (a.rfind("--try=", 0) == 0) {
            opt.tries.push_back(a.substr(6));
        } else if (a == "--estimates") {
            opt.estimates = true;
        } else if (a == "--quick") {
            opt.photos.resize(1);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 1;
        }
    }
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    std::vector<Photo> photos;
    for (const std::string& n : opt.photos) {
        Photo ph;
        ph.name = n;
        if (!loadPhoto(n, ph.sharp)) continue;
        ph.flat = flatBlocks(ph.sharp);
        ph.edges = strongEdges(ph.sharp);
        ph.colour = colourRef(ph.sharp, ph.edges);
        photos.push_back(std::move(ph));
    }
    if (photos.empty()) {
        std::printf("quality_bench: the CC0 photographs of python3-skimage (%s) are not installed - skipped\n",
                    kDataDir);
        return 0;
    }
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", QThread::idealThreadCount());
    MP_UI_SetVerbose(0);
    MP_UI_SetLuminanceWeights(kLumR, kLumG, kLumB);
    std::printf("Photographs:");
    for (const Photo& p : photos) std::printf(" %s (%dx%d)", p.name.c_str(), p.sharp.w, p.sharp.h);
    std::printf("\n");

    const std::vector<Case> blurCases = {{"blur 1.0", 1.0f, 0.0f},        {"blur 1.0 + n", 1.0f, 0.005f},
                                         {"blur 1.5", 1.5f, 0.0f},        {"blur 1.5 + n", 1.5f, 0.005f},
                                         {"blur 2.5", 2.5f, 0.0f},        {"blur 2.5 + n", 2.5f, 0.005f}};
    const std::vector<Case> noiseCases = {{"noise 2 %", 0.0f, 0.02f}, {"noise 5 %", 0.0f, 0.05f}};
    if (opt.estimates) {
        // The blur estimate (about sigma / 100) of every degraded photograph.
        for (const Photo& ph : photos)
            for (const Case& c : blurCases) {
                const UImg in = toU16(degrade(ph.sharp, c, 1234u));
                std::printf("%-14s %-14s estimate %.4f\n", ph.name.c_str(), c.name.c_str(), double(psfEstimate(in)));
            }
        MP_UI_Exit();
        return 0;
    }
    if (!opt.tries.empty()) {
        // Mean PSNR of each given setting per case, and over the cases.
        for (const std::string& t : opt.tries) {
            const Setting s = parseTry(t);
            const bool denoise = t.find("DeNoise") != std::string::npos;
            const std::vector<Case>& cases = denoise ? noiseCases : blurCases;
            std::printf("%s:", t.c_str());
            double all = 0;
            for (const Case& c : cases) {
                if (!opt.cases.empty() && c.name.find(opt.cases) == std::string::npos) continue;
                double m = 0, num = 0, den = 0, num2 = 0, den2 = 0, num3 = 0, cn = 0, cd = 0;
                Colour col;
                for (size_t k = 0; k < photos.size(); ++k) {
                    const UImg in = toU16(degrade(photos[k].sharp, c, 1234u + uint32_t(k)));
                    const UImg out = s.run(in, c);
                    m += psnr(photos[k].sharp, out);
                    if (!denoise) addColour(col, colourOf(photos[k].colour, photos[k].edges, out), 1.0 / double(photos.size()));
                    if (c.noise > 0.0f && !denoise) {
                        const UImg clean = toU16(degrade(photos[k].sharp, Case{c.name, c.blur, 0.0f}, 0));
                        const UImg outClean = s.run(clean, c);
                        num += blockNoise(out, outClean, photos[k].flat);
                        num3 += blockNoise(outClean, clean, photos[k].flat);
                        den += blockNoise(in, clean, photos[k].flat);
                        const UImg in2 = toU16(degrade(photos[k].sharp, c, kOtherDraw + uint32_t(k)));
                        num2 += blockNoise(out, s.run(in2, c), photos[k].flat);
                        den2 += blockNoise(in, in2, photos[k].flat);
                        cn += blockChromaNoise(out, outClean, photos[k].flat);
                        cd += blockChromaNoise(in, clean, photos[k].flat);
                    }
                }
                m /= double(photos.size());
                all += m / double(cases.size());
                std::printf(" %.2f", m);
                if (!denoise)
                    std::printf(" [colour %.2f / %.3f / %.3f / %.2f]", col.cpsnr, col.sat, col.fringe, col.fringe99);
                if (den > 0) std::printf(" (gain %.2f / %.2f, clean change %.2f, chroma gain %.2f)", num / den, num2 / den2, num3 / den,
                                            cn / cd);
            }
            std::printf(" | sum / %zu %.3f\n", cases.size(), all);
            std::fflush(stdout);
        }
        MP_UI_Exit();
        return 0;
    }
    table("Sharpening (Gaussian blur, 0.5 % noise where marked)", sharpenMethods(), blurCases, photos, true, opt);
    table("Denoise (Gaussian noise)", denoiseMethods(), noiseCases, photos, false, opt);
    MP_UI_Exit();
    return 0;
}
