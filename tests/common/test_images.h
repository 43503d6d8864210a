// Small synthetic images for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kftest {

// Interleaved 16-bit RGB image, rows top-down.
struct Rgb16Image {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> px;
    Rgb16Image() = default;
    Rgb16Image(int w, int h, uint16_t fill = 0) : width(w), height(h), px(size_t(w) * size_t(h) * 3, fill) {}
    uint16_t* data() { return px.data(); }
    const uint16_t* data() const { return px.data(); }
    uint16_t& at(int x, int y, int c) { return px[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)]; }
    uint16_t at(int x, int y, int c) const { return px[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)]; }
};

// Smooth diagonal gradient in all three channels.
Rgb16Image makeGradient(int w, int h);
// Adds Gaussian noise of the given sigma (fraction of full scale) from the
// core's seeded random generator, so results repeat.
void addNoise(Rgb16Image& img, float sigma, int seed);
// Image of one colour.
Rgb16Image uniformImage(int w, int h, uint16_t r, uint16_t g, uint16_t b);
// makeGradient with addNoise of sigma and seed.
Rgb16Image noisyGradient(int w, int h, float sigma, int seed);
// Largest absolute difference of two samples at the same place (images of
// equal size).
int maxDiff(const Rgb16Image& a, const Rgb16Image& b);
// Peak signal-to-noise ratio in dB between two images of equal size.
double psnr(const Rgb16Image& a, const Rgb16Image& b);
// Directory where tests write pictures to look at: KF_TEST_OUTPUT (CTest
// gives each build's tests <build>/test-output), or that same folder of the
// build the test program belongs to when it is run by hand.
const char* outputDir();
// Directory of the committed test data (tests/data: pictures, golden records).
const char* dataDir();

// A real photograph for tests that need natural texture, edges and colour:
// a 256 x 192 crop (face, collar ring, suit and backdrop) of the CC0 photo
// "astronaut.png" of the Debian package python3-skimage, read from where the
// package installs it, or the same crop committed as tests/data/photo_crop.png
// when the package is absent (the two are the same pixels). 8-bit samples
// become 16-bit by v * 257. Empty when neither can be read.
Rgb16Image photoCrop();
// The image blurred by a Gaussian of sigma (separable, edges clamped), with
// Gaussian noise of `noise` (fraction of full scale, seeded) added after,
// rounded to 16 bits.
Rgb16Image gaussianBlurred(const Rgb16Image& src, float sigma, float noise = 0.0f, int seed = 5);
// Standard deviation of the luminance (0.3 R + 0.5 G + 0.2 B) over the
// rectangle [x0, x1) x [y0, y1).
double luminanceSpread(const Rgb16Image& img, int x0, int y0, int x1, int y1);

// The image smoothly scaled to w x h (Qt's smooth transformation, 16 bits).
Rgb16Image scaledImage(const Rgb16Image& src, int w, int h);

// A whole CC0 photo of python3-skimage's data folder by file name
// ("astronaut.png", "coffee.png", "chelsea.png"); empty when absent.
Rgb16Image skimagePhoto(const char* fileName);

}  // namespace kftest
