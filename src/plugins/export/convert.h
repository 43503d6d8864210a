/*
 * Reduces runs of interleaved pixels to three samples each, behind one abstract interface and a
 * template whose sample types fix the arithmetic. A caller runs Init once, then CopyIn, Convert
 * and GetOutput with the same n for each run. Data moves from the caller's memory into in_,
 * through conversion into out_, and the caller gets a pointer to out_. Misuse, such as a call
 * before Init or an n above the pass size, throws kError, while data that doesn't fit gives false.
 */
#pragma once
// Pixel-line converters of the export module: the earlier, smaller
// generation. A pass carries up to 10000 pixels of `channels` input samples
// each (extra planes such as transparency are skipped) and gives three output
// samples per pixel, 16-bit most significant byte first or float.

#include <cstdint>
#include <cstring>
#include <memory>

#include "plugins/common/piutil.h"

namespace kfpi::exporter {

enum EMode : int32_t { kModeColour = 1, kModeGrey = 2 };
enum EConverterKind : int32_t { kKindNone = 0, kKind16From8 = 1, kKind16From16 = 2, kKindFloat = 3 };

class IConvertBuffer {
public:
    virtual ~IConvertBuffer() = default;
    virtual bool Init(int32_t mode, uint32_t channels) = 0;
    virtual void Reset() = 0;
    virtual uint32_t GetPixelsPerPass() const = 0;
    virtual bool CopyIn(const void* source, uint32_t length, uint32_t n) = 0;
    virtual bool Convert(uint32_t n) = 0;
    virtual bool GetOutput(const void** out, uint32_t* length, uint32_t n) = 0;
};

std::unique_ptr<IConvertBuffer> MakeConverter(int32_t kind);

constexpr uint32_t kSamples = 30000;
constexpr uint32_t kMaxPixelsPerPass = 10000;

// The float version holds two buffers of 120000 bytes, which is much for a stack; MakeConverter
// creates the object on the heap.
template <class Out, class In>
class CConvertBuffer final : public IConvertBuffer {
public:
    CConvertBuffer() { Reset(); }
    ~CConvertBuffer() override { Reset(); }

    bool Init(int32_t mode, uint32_t channels) override {
        if (mode == 0 || channels == 0) throw kError;
        Reset();
        mode_ = mode;
        channels_ = channels;
        const uint32_t most = channels > 3 ? channels : 3;
        // The wider side sets the pass: 3 channels give 30000 / 3 = 10000 pixels, 4 give 7500, and
        // 1 counts as 3 because the output needs three. More than 30000 channels give 0, and Init
        // fails.
        pixelsPerPass_ = kSamples / most < kMaxPixelsPerPass ? kSamples / most : kMaxPixelsPerPass;
        if (pixelsPerPass_ == 0) return false;
        inBytesPerPixel_ = channels * uint32_t(sizeof(In));
        outBytesPerPixel_ = 3 * uint32_t(sizeof(Out));
        inCapacity_ = kSamples * uint32_t(sizeof(In));
        outCapacity_ = kSamples * uint32_t(sizeof(Out));
        return true;
    }
    void Reset() override {
        channels_ = pixelsPerPass_ = inBytesPerPixel_ = outBytesPerPixel_ = inCapacity_ = outCapacity_ = 0;
        mode_ = 0;
        std::memset(in_, 0, sizeof in_);
        std::memset(out_, 0, sizeof out_);
    }
    uint32_t GetPixelsPerPass() const override {
        check();
        return pixelsPerPass_;
    }
    bool CopyIn(const void* source, uint32_t length, uint32_t n) override {
        if (!source || length == 0 || n == 0 || n > pixelsPerPass_) throw kError;
        check();
        const uint64_t bytes = uint64_t(n) * inBytesPerPixel_;
        // length is what the source row holds, so a row too short for n pixels is refused before
        // the copy can read past it.
        if (bytes > inCapacity_ || bytes > length) return false;
        std::memcpy(in_, source, size_t(bytes));
        return true;
    }
    bool GetOutput(const void** out, uint32_t* length, uint32_t n) override {
        if (!out || !length || n == 0 || n > pixelsPerPass_) throw kError;
        check();
        const uint64_t bytes = uint64_t(n) * outBytesPerPixel_;
        if (bytes > outCapacity_) return false;
        *out = out_;
        *length = uint32_t(bytes);
        return true;
    }
    bool Convert(uint32_t n) override {
        if (n == 0 || n > pixelsPerPass_) throw kError;
        check();
        if (mode_ == kModeColour) {
            for (uint32_t i = 0; i < n; ++i) {
                // o steps by three and s by the channel count, so with 4 channels pixel 2 reads
                // samples 8 to 10, skips 11 and writes 6 to 8.
                const uint64_t o = 3ull * i, s = uint64_t(i) * channels_;
                if (o > kSamples - 3 || s > kSamples - 3) throw kError;
                out_[o] = conversion(in_[s]);
                out_[o + 1] = conversion(in_[s + 1]);
                out_[o + 2] = conversion(in_[s + 2]);
            }
        } else if (mode_ == kModeGrey) {
            for (uint32_t i = 0; i < n; ++i) {
                const uint64_t o = 3ull * i, s = uint64_t(i) * channels_;
                if (s > kSamples - 1 || o > kSamples - 3) throw kError;
                const Out v = conversion(in_[s]);
                out_[o] = out_[o + 1] = out_[o + 2] = v;
            }
        } else {
            return false;
        }
        return true;
    }

private:
    // Reset leaves all these values at zero, so this stops any use before a successful Init.
    void check() const {
        if (!channels_ || !pixelsPerPass_ || !inBytesPerPixel_ || !outBytesPerPixel_ || !inCapacity_ ||
            !outCapacity_ || !mode_)
            throw kError;
    }
    static Out conversion(In x);

    uint32_t channels_, pixelsPerPass_, inBytesPerPixel_, outBytesPerPixel_, inCapacity_, outCapacity_;
    int32_t mode_;
    In in_[kSamples];
    Out out_[kSamples];
};

inline uint16_t SwapBytes16(uint16_t v) { return uint16_t((v << 8) | (v >> 8)); }

template <>
inline uint16_t CConvertBuffer<uint16_t, uint8_t>::conversion(uint8_t x) {
    // 257 repeats the byte, 0x12 to 0x1212 and 255 to 65535; with both bytes equal, no swap is
    // needed for the file's byte order.
    return uint16_t(x * 257);
}
template <>
inline uint16_t CConvertBuffer<uint16_t, uint16_t>::conversion(uint16_t x) {
    // 32768 is full scale on the host side, so 16384 becomes 0.5, then 32767 (0x7FFF) after
    // truncation, stored swapped as 0xFF7F; larger inputs are held at 65535.
    float v = float(x) / 32768.0f;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return SwapBytes16(uint16_t(v * 65535.0f));
}
template <>
inline float CConvertBuffer<float, float>::conversion(float x) {
    return x;
}

}  // namespace kfpi::exporter
