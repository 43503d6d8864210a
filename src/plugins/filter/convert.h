/*
 * Converts short runs of pixels between two sample formats, with the sizes derived from the two
 * format numbers in Init. The constructor just stores the formats, so Init must succeed first;
 * until then CopyIn, Convert and GetOutput throw kError. A run goes into bufferA_, by CopyIn or by
 * a direct write through GetInputBuffer, then through Convert into bufferB_, and out by GetOutput
 * or GetOutputBuffer. Convert chooses between copying, averaging and repeating from the formats,
 * and the specialised conversion functions do the arithmetic for one sample.
 */
#pragma once
// Pixel-line converters of the filter module: one piece of a row (at most
// 1000 pixels) from the host's layout into the exchange file's and back.
// Side A is the input side, side B the output side; writers go from the
// document format to 16-bit or float RGB, readers the other way.

#include <cstdint>
#include <cstring>
#include <memory>

#include "plugins/common/exchange.h"
#include "plugins/common/piutil.h"

namespace kfpi::filter {

enum EBufferFormat : int32_t {
    kFormatNone = 0,
    kRgb8 = 1,
    kRgb16 = 2,
    kRgbFloat = 3,
    kGrey8 = 4,
    kGrey16 = 5,
    kGreyFloat = 6,
};

// 3 for RGB, 1 for grey, 0 for unknown values; kFormatNone throws.
uint32_t ChannelsOf(int32_t format);
// Takes width before height, whereas GetHeaderA and GetHeaderB take height first; both are
// int32_t, so a mix-up compiles unnoticed.
SPnmHeader HeaderOf(int32_t format, int32_t width, int32_t height);
// The file side of a document format: float RGB for float documents, else
// 16-bit RGB.
int32_t FileFormatFor(int32_t documentFormat);

class IConvertBuffer {
public:
    virtual ~IConvertBuffer() = default;
    virtual bool Init() = 0;
    virtual void Reset() = 0;
    virtual uint32_t GetPixelsPerPass() const = 0;
    virtual uint32_t GetChannelsA() const = 0;
    virtual uint32_t GetChannelsB() const = 0;
    virtual bool CopyIn(const void* source, uint32_t length, uint32_t n) = 0;
    virtual bool Convert(uint32_t n) = 0;
    virtual bool GetOutput(const void** out, uint32_t* length, uint32_t n) = 0;
    virtual void GetHeaderA(SPnmHeader* header, int32_t height, int32_t width) const = 0;
    virtual void GetHeaderB(SPnmHeader* header, int32_t height, int32_t width) const = 0;
    // Raw access for callers that fill side A themselves, as readImage does from the file; they
    // must keep within GetInputCapacity, and Convert cannot tell how much was filled.
    virtual void* GetInputBuffer() = 0;
    virtual const void* GetInputBuffer() const = 0;
    virtual uint32_t GetInputCapacity() const = 0;
    virtual uint32_t GetInputBytesPerPixel() const = 0;
    virtual void* GetOutputBuffer() = 0;
    virtual const void* GetOutputBuffer() const = 0;
    virtual uint32_t GetOutputCapacity() const = 0;
    virtual uint32_t GetOutputBytesPerPixel() const = 0;
};

// Writers: (document format -> file format); readers the reverse. Null for
// format 0 or unknown formats.
std::unique_ptr<IConvertBuffer> MakeWriter(int32_t documentFormat);
std::unique_ptr<IConvertBuffer> MakeReader(int32_t documentFormat);

// 3000 samples are 1000 pixels of three channels, the widest layout ChannelsOf knows, so a full
// pass fits both buffers.
constexpr uint32_t kSamples = 3000;
constexpr uint32_t kMaxPixelsPerPass = 1000;

inline uint16_t SwapBytes(uint16_t v) { return uint16_t((v << 8) | (v >> 8)); }

// Direction 0: host to file, 1: file to host.
template <class Out, class In, int Direction>
class CConvertBuffer final : public IConvertBuffer {
public:
    CConvertBuffer(int32_t formatB, int32_t formatA) : formatA_(formatA), formatB_(formatB) { Reset(); }
    ~CConvertBuffer() override { Reset(); }

    bool Init() override {
        Reset();
        channelsA_ = ChannelsOf(formatA_);
        channelsB_ = ChannelsOf(formatB_);
        if (channelsA_ == 0 || channelsB_ == 0) return false;
        inverseChannelsA_ = 1.0f / float(channelsA_);
        const uint32_t most = channelsA_ > channelsB_ ? channelsA_ : channelsB_;
        // kGrey8 to kRgb16 has 1 and 3 channels, so the wider side gives 3000 / 3 = 1000 pixels;
        // that makes capacityA_ 1000 and capacityB_ 6000 bytes, samplesA_ 1000 and samplesB_ 3000.
        pixelsPerPass_ = kSamples / most < kMaxPixelsPerPass ? kSamples / most : kMaxPixelsPerPass;
        if (pixelsPerPass_ == 0) return false;
        bytesPerPixelA_ = channelsA_ * uint32_t(sizeof(In));
        bytesPerPixelB_ = channelsB_ * uint32_t(sizeof(Out));
        capacityA_ = pixelsPerPass_ * bytesPerPixelA_;
        capacityB_ = pixelsPerPass_ * bytesPerPixelB_;
        samplesA_ = pixelsPerPass_ * channelsA_;
        samplesB_ = pixelsPerPass_ * channelsB_;
        return true;
    }

    // Leaves formatA_ and formatB_ alone, so Init can start again from them; the zeroed sizes make
    // check fail until it does.
    void Reset() override {
        channelsA_ = channelsB_ = pixelsPerPass_ = 0;
        bytesPerPixelA_ = bytesPerPixelB_ = capacityA_ = capacityB_ = samplesA_ = samplesB_ = 0;
        inverseChannelsA_ = 0.0f;
        std::memset(bufferA_, 0, sizeof bufferA_);
        std::memset(bufferB_, 0, sizeof bufferB_);
    }

    uint32_t GetPixelsPerPass() const override {
        check();
        return pixelsPerPass_;
    }
    uint32_t GetChannelsA() const override {
        check();
        return channelsA_;
    }
    uint32_t GetChannelsB() const override {
        check();
        return channelsB_;
    }

    bool CopyIn(const void* source, uint32_t length, uint32_t n) override {
        // Wrong arguments throw, whereas a source row too short for n pixels returns false below.
        if (!source || length == 0 || n == 0 || n > pixelsPerPass_) throw kError;
        check();
        const uint64_t bytes = uint64_t(n) * bytesPerPixelA_;
        if (bytes > capacityA_ || bytes > length) return false;
        std::memcpy(bufferA_, source, size_t(bytes));
        return true;
    }

    // The pointer handed out is bufferB_ itself, so it holds this run only until the next Convert
    // or Reset.
    bool GetOutput(const void** out, uint32_t* length, uint32_t n) override {
        if (!out || !length || n == 0 || n > pixelsPerPass_) throw kError;
        check();
        const uint64_t bytes = uint64_t(n) * bytesPerPixelB_;
        if (bytes > capacityB_) return false;
        *out = bufferB_;
        *length = uint32_t(bytes);
        return true;
    }

    bool Convert(uint32_t n) override {
        if (n == 0 || n > pixelsPerPass_) throw kError;
        check();
        const bool rgbA = formatA_ >= 1 && formatA_ <= 3, greyA = formatA_ >= 4 && formatA_ <= 6;
        const bool rgbB = formatB_ >= 1 && formatB_ <= 3, greyB = formatB_ >= 4 && formatB_ <= 6;
        if (rgbA && rgbB) {
            if (channelsA_ != channelsB_) throw kError;
            for (uint32_t i = 0; i < n; ++i)
                for (uint32_t c = 0; c < channelsA_; ++c) write(i * channelsB_ + c, conversion(read(i * channelsA_ + c)));
        } else if (rgbA && greyB) {
            for (uint32_t i = 0; i < n; ++i) {
                // Samples are converted first and averaged after, in the output's scale: 10, 20
                // and 40 sum to 70, times 1/3 is 23.33, and average makes it 23.
                float s = 0.0f;
                for (uint32_t c = 0; c < channelsA_; ++c) s += float(conversion(read(i * channelsA_ + c)));
                write(i * channelsB_, average(s * inverseChannelsA_));
            }
        } else if (greyA) {
            for (uint32_t i = 0; i < n; ++i) {
                // One conversion serves all output channels, so grey to RGB repeats the value and
                // grey to grey writes it once.
                const Out v = conversion(read(i * channelsA_));
                for (uint32_t c = 0; c < channelsB_; ++c) write(i * channelsB_ + c, v);
            }
        } else {
            return false;
        }
        return true;
    }

    void GetHeaderA(SPnmHeader* header, int32_t height, int32_t width) const override {
        *header = HeaderOf(formatA_, width, height);
    }
    void GetHeaderB(SPnmHeader* header, int32_t height, int32_t width) const override {
        *header = HeaderOf(formatB_, width, height);
    }
    void* GetInputBuffer() override { return bufferA_; }
    const void* GetInputBuffer() const override { return bufferA_; }
    uint32_t GetInputCapacity() const override { return capacityA_; }
    uint32_t GetInputBytesPerPixel() const override { return bytesPerPixelA_; }
    void* GetOutputBuffer() override { return bufferB_; }
    const void* GetOutputBuffer() const override { return bufferB_; }
    uint32_t GetOutputCapacity() const override { return capacityB_; }
    uint32_t GetOutputBytesPerPixel() const override { return bytesPerPixelB_; }

private:
    bool valid() const {
        return channelsA_ > 0 && inverseChannelsA_ > 0.0f && channelsB_ > 0 && pixelsPerPass_ > 0 &&
               bytesPerPixelA_ > 0 && bytesPerPixelB_ > 0 && capacityA_ > 0 && capacityB_ > 0 && samplesA_ > 0 &&
               samplesB_ > 0;
    }
    void check() const {
        if (!valid()) throw kError;
    }
    // index counts samples, not pixels; the limit is the pass size in samples, which can be below
    // the array size.
    In read(uint32_t index) const {
        if (index >= samplesA_) throw kError;
        return bufferA_[index];
    }
    void write(uint32_t index, Out v) {
        if (index >= samplesB_) throw kError;
        bufferB_[index] = v;
    }

    // Declared without a general body: just the specialisations below exist, and another mix of
    // types and direction would fail at link time.
    static Out conversion(In x);
    static Out average(float v);

    uint32_t channelsA_, channelsB_, pixelsPerPass_, bytesPerPixelA_, bytesPerPixelB_;
    uint32_t capacityA_, capacityB_, samplesA_, samplesB_;
    float inverseChannelsA_;
    int32_t formatA_, formatB_;
    In bufferA_[kSamples];
    Out bufferB_[kSamples];
};

// Single-precision scale factors of the 16-bit mappings.
constexpr float kHostToFile16 = float(65535.0 / 32768.0);
constexpr float kFileToHost16 = float(32768.0 / 65535.0);

template <>
inline uint16_t CConvertBuffer<uint16_t, uint8_t, 0>::conversion(uint8_t x) {
    return uint16_t(x * 257);
}
template <>
inline uint16_t CConvertBuffer<uint16_t, uint16_t, 0>::conversion(uint16_t x) {
    // Host white, 32768, becomes 65535, while 16384 becomes 32767.5 and is cut to 32767. The upper
    // clamp matters for inputs above 32768, whose results would no longer fit 16 bits.
    float v = float(x) * kHostToFile16;
    v = v < 0.0f ? 0.0f : (v > 65535.0f ? 65535.0f : v);
    return SwapBytes(uint16_t(v));
}
template <>
inline float CConvertBuffer<float, float, 0>::conversion(float x) {
    return x;
}
template <>
inline uint8_t CConvertBuffer<uint8_t, uint16_t, 1>::conversion(uint16_t x) {
    // The high byte is enough to undo the writer's x * 257: a stored 0x1212 gives 0x12 again.
    return uint8_t(SwapBytes(x) >> 8);
}
template <>
inline uint16_t CConvertBuffer<uint16_t, uint16_t, 1>::conversion(uint16_t x) {
    // The swap must come before the arithmetic, as the file holds the most significant byte first.
    // On a little-endian machine the bytes 80 00 load as 0x0080; swapped they are 0x8000, or
    // 32768, which scales to 16384.
    float v = float(SwapBytes(x)) * kFileToHost16;
    v = v < 0.0f ? 0.0f : (v > 32768.0f ? 32768.0f : v);
    return uint16_t(v);
}
template <>
inline float CConvertBuffer<float, float, 1>::conversion(float x) {
    return x;
}

namespace detail {
// Only shifts the value; the integer cast in average then cuts the fraction, so 2.5 goes through
// 3.0 to 3 and -2.5 to -3.
inline float roundHalfAway(float v) { return v >= 0.0f ? v + 0.5f : v - 0.5f; }
}  // namespace detail

template <class Out, class In, int Direction>
Out CConvertBuffer<Out, In, Direction>::average(float v) {
    // Four bytes means the float outputs, which are held to 0 to 1 without rounding; the integer
    // types are rounded and held to their own largest value.
    if constexpr (sizeof(Out) == 4) {
        return Out(v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v));
    } else {
        const float limit = sizeof(Out) == 1 ? 255.0f : 65535.0f;
        float r = float(int64_t(detail::roundHalfAway(v)));
        // The clamp has to come before the cast to Out, because converting a float outside the
        // integer's range is undefined.
        r = r < 0.0f ? 0.0f : (r > limit ? limit : r);
        return Out(r);
    }
}

}  // namespace kfpi::filter
