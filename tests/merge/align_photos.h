// Exposure pairs from real photographs for the alignment tests: a CC0 photo
// of python3-skimage's data folder (or the committed crop when the package
// is absent) scaled up bicubically, and a second exposure made from it
// through a darkening gamma curve (about one stop at middle grey) and a known
// move. Needs OpenCV (imgproc) for the bicubic scaling and warps.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/test_images.h"
#include "merge/align_maps.h"

namespace kfalign {

using kftest::Rgb16Image;

inline cv::Mat toMat(const Rgb16Image& img) {
    cv::Mat m(img.height, img.width, CV_16UC3);
    std::memcpy(m.data, img.data(), img.px.size() * sizeof(uint16_t));
    return m;
}

inline Rgb16Image fromMat(const cv::Mat& m) {
    Rgb16Image img(m.cols, m.rows);
    const cv::Mat c = m.isContinuous() ? m : m.clone();
    std::memcpy(img.data(), c.data, img.px.size() * sizeof(uint16_t));
    return img;
}

// The photo scaled bicubically to w x h.
inline Rgb16Image photo(const std::string& name, int w, int h) {
    Rgb16Image src = kftest::skimagePhoto(name.c_str());
    if (src.width == 0) src = kftest::photoCrop();
    if (src.width == 0) return {};
    cv::Mat big;
    cv::resize(toMat(src), big, cv::Size(w, h), 0, 0, cv::INTER_CUBIC);
    return fromMat(big);
}

// About one stop darker at middle grey: v^1.4.
inline Rgb16Image darkened(const Rgb16Image& img) {
    std::vector<uint16_t> lut(65536);
    for (int i = 0; i < 65536; ++i) lut[size_t(i)] = uint16_t(std::lround(std::pow(i / 65535.0, 1.4) * 65535.0));
    Rgb16Image out = img;
    for (auto& v : out.px) v = lut[v];
    return out;
}

// Mirrored index without repeating the edge (..., 2, 1, 0, 1, 2, ...): the
// fixtures hold no repeated rows or columns of their own, so any found in an
// aligned image come from the alignment.
inline int mirrored(int i, int n) { return i < 0 ? std::min(-i, n - 1) : (i >= n ? std::max(0, 2 * (n - 1) - i) : i); }

// Output (x, y) = image (x - mx, y - my), edges mirrored: the picture moved
// by (mx, my). AlignScroll answers with the shift (mx, my) back.
inline Rgb16Image moved(const Rgb16Image& img, int mx, int my) {
    Rgb16Image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int sx = mirrored(x - mx, img.width), sy = mirrored(y - my, img.height);
            for (int c = 0; c < 3; ++c) out.at(x, y, c) = img.at(sx, sy, c);
        }
    return out;
}

// The picture warped so that alignment reads it back with output (x, y)
// taken from source = M (x, y) (2 x 3 affine, pixel centres at integers):
// the result holds at q the photo at M^-1 q.
inline Rgb16Image warpedForAlignment(const Rgb16Image& img, const cv::Mat& m) {
    cv::Mat inv;
    cv::invertAffineTransform(m, inv);
    cv::Mat out;
    cv::warpAffine(toMat(img), out, inv, cv::Size(img.width, img.height), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REFLECT_101);
    return fromMat(out);
}

// Alignment's turn: output (x, y) reads c + R(angle) ((x, y) - c).
inline cv::Mat turn(double angle, double cx, double cy) {
    const double c = std::cos(angle), s = std::sin(angle);
    return (cv::Mat_<double>(2, 3) << c, -s, cx - c * cx + s * cy, s, c, cy - s * cx - c * cy);
}

// Alignment's zoom: output (x, y) reads c + z ((x, y) - c).
inline cv::Mat zoom(double z, double cx, double cy) {
    return (cv::Mat_<double>(2, 3) << z, 0, cx - z * cx, 0, z, cy - z * cy);
}

// The picture under a smooth displacement field of up to `amplitude` pixels:
// output q holds the photo at q + d(q).
inline Rgb16Image smoothlyWarped(const Rgb16Image& img, float amplitude) {
    cv::Mat mapX(img.height, img.width, CV_32F), mapY(img.height, img.width, CV_32F);
    const float w = float(img.width), h = float(img.height);
    const float tau = 6.2831853f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float u = float(x) / w, v = float(y) / h;
            mapX.at<float>(y, x) = float(x) + amplitude * std::sin(tau * 1.3f * u + 0.4f) * std::cos(tau * 0.9f * v);
            mapY.at<float>(y, x) = float(y) + amplitude * std::cos(tau * 1.1f * u) * std::sin(tau * 1.2f * v + 0.7f);
        }
    cv::Mat out;
    cv::remap(toMat(img), out, mapX, mapY, cv::INTER_CUBIC, cv::BORDER_REFLECT_101);
    return fromMat(out);
}

// 8-bit grey of a 16-bit image (for OpenCV's aligners).
inline cv::Mat grey8(const Rgb16Image& img) {
    cv::Mat m8, g;
    toMat(img).convertTo(m8, CV_8UC3, 1.0 / 257.0);
    cv::cvtColor(m8, g, cv::COLOR_RGB2GRAY);
    return g;
}

// The blurred level map alignment compares with.
inline std::vector<uint8_t> levelMap(const Rgb16Image& img) {
    std::vector<uint8_t> map(size_t(img.width) * size_t(img.height)), tmp(map.size());
    MP_UI_ConvertRGB16ToGrey8(img.data(), map.data(), img.width, img.height, nullptr, nullptr, nullptr);
    MP_UI_ReduceGrey8(2, img.width, img.height, map.data(), tmp.data());
    return map;
}

// Share of equal levels of two maps inside [x0, x1) x [y0, y1).
inline double congruenceIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int x0, int y0,
                           int x1, int y1) {
    int64_t same = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            same += a[i] == b[i];
            ++all;
        }
    return all ? double(same) / double(all) : 0.0;
}

}  // namespace kfalign
