// Typed image buffers of the mask-painting windows: width x height pixels of
// N elements each, rows directly one after the other, in storage that only
// grows (a smaller image keeps the larger block) until it is destroyed.
// Grey masks are CImageBuffer<uint16_t, 1> (0 = not selected, 65535 = fully
// selected); CARGB32Buffer holds pixels ready to be wrapped in a QImage of
// Format_ARGB32 with 4 * width bytes a line; CRGB48Buffer the 16-bit RGB of
// the computation core.
#pragma once

#include <QSize>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#include "gui/growing_buffer.h"

namespace Helper {

// Thrown for a buffer or render request of a size that is not positive or
// does not fit a 31-bit count.
class CExceptionInvalidParameter : public std::exception {
public:
    ~CExceptionInvalidParameter() override = default;
    const char* what() const noexcept override { return "Invalid parameter detected"; }
};

template <typename T, int N>
class CImageBuffer : public CGrowingBuffer<T> {
public:
    using Element = T;
    static constexpr int kChannels = N;

    CImageBuffer() = default;

    // Grows the storage to width * height * N elements (kept when large
    // enough, new storage zeroed) and records the size. Returns true when
    // new storage was allocated. Throws CExceptionInvalidParameter for a
    // width or height that is not positive.
    bool Create(const QSize& size) {
        if (size.width() <= 0 || size.height() <= 0) throw CExceptionInvalidParameter();
        const bool grown = CGrowingBuffer<T>::Create(size_t(size.width()) * size_t(size.height()) * size_t(N));
        m_Size = size;
        return grown;
    }

    void Destroy() override {
        m_Size = QSize(0, 0);
        CGrowingBuffer<T>::Destroy();
    }

    T* Data() { return (this->m_pData && this->m_nCapacity > 0) ? this->m_pData : nullptr; }
    const T* Data() const { return (this->m_pData && this->m_nCapacity > 0) ? this->m_pData : nullptr; }
    QSize Size() const { return m_Size; }
    size_t ElementCount() const { return size_t(std::max(0, m_Size.width())) * size_t(std::max(0, m_Size.height())) * N; }
    bool IsValid() const { return Data() && m_Size.width() > 0 && m_Size.height() > 0; }

    void Clear() {
        if (IsValid()) std::memset(static_cast<void*>(this->m_pData), 0, ElementCount() * sizeof(T));
    }

    // Replaces every element by its complement (a grey mask becomes
    // 65535 - value) and marks the buffer as holding user content.
    void Invert() {
        m_bContent = true;
        if (!IsValid()) return;
        T* p = this->m_pData;
        for (size_t i = 0, n = ElementCount(); i < n; ++i) p[i] = T(~p[i]);
    }

    // Copies all elements of a valid buffer of the same element count.
    template <typename U, int M>
    bool CopyFrom(const CImageBuffer<U, M>& other) {
        if (!IsValid() || !other.IsValid() || sizeof(U) != sizeof(T) || other.ElementCount() != ElementCount())
            return false;
        std::memcpy(static_cast<void*>(this->m_pData), static_cast<const void*>(other.Data()), ElementCount() * sizeof(T));
        return true;
    }

    // The buffer holds user content (painted, loaded, pasted).
    bool HasContent() const { return m_bContent; }
    void SetContent(bool content) { m_bContent = content; }

    // Mirrors the image left to right (FlipX) or top to bottom (FlipY) in place.
    void FlipX() {
        if (!IsValid()) return;
        const int w = m_Size.width();
        for (int y = 0; y < m_Size.height(); ++y) {
            T* row = this->m_pData + size_t(y) * size_t(w) * N;
            for (int a = 0, b = w - 1; a < b; ++a, --b)
                for (int c = 0; c < N; ++c) std::swap(row[size_t(a) * N + c], row[size_t(b) * N + c]);
        }
    }
    void FlipY() {
        if (!IsValid()) return;
        const size_t line = size_t(m_Size.width()) * N;
        for (int a = 0, b = m_Size.height() - 1; a < b; ++a, --b)
            std::swap_ranges(this->m_pData + size_t(a) * line, this->m_pData + size_t(a + 1) * line,
                             this->m_pData + size_t(b) * line);
    }

private:
    QSize m_Size{0, 0};
    bool m_bContent = false;
};

using CGrey16Buffer = CImageBuffer<uint16_t, 1>;

class CARGB32Buffer : public CImageBuffer<unsigned int, 1> {
public:
    CARGB32Buffer() = default;
};

// 16-bit RGB (R, G, B, 0..65535 each).
class CRGB48Buffer : public CImageBuffer<uint16_t, 3> {
public:
    CRGB48Buffer() = default;
    explicit CRGB48Buffer(const QSize& size) { Resize(size); }
    // Creates the buffer at `size` with every element 0; a size that is not
    // positive empties it.
    void Resize(const QSize& size) {
        if (size.width() <= 0 || size.height() <= 0) {
            Destroy();
            return;
        }
        Create(size);
        Clear();
    }
    // Fills the buffer with a grey checkerboard of 24 cells; logs the call.
    bool SetCheckerboard();
};

}  // namespace Helper
