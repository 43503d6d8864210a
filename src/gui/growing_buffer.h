// Scratch buffer of the interactive windows: it only ever grows, so a window
// that repaints at the same or a smaller size keeps its memory; each new
// allocation starts zeroed. Allocation and release are logged.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Helper {

template <typename T>
class CGrowingBuffer {
public:
    CGrowingBuffer() = default;
    CGrowingBuffer(const CGrowingBuffer&) = delete;
    CGrowingBuffer& operator=(const CGrowingBuffer&) = delete;
    virtual ~CGrowingBuffer() { Destroy(); }

    // Keeps the buffer (and its contents) when it already holds n elements;
    // otherwise replaces it by n zeroed elements. The capacity is a size_t so
    // that requests of 2^31 elements and more are compared correctly.
    bool Create(size_t n) {
        if (m_pData && m_nCapacity >= n) return false;
        Destroy();
        m_pData = new T[n];
        m_nCapacity = n;
        if (n > 0) std::memset(static_cast<void*>(m_pData), 0, n * sizeof(T));
        std::printf("CGrowingBuffer::Create-> %zu\n", n);
        std::fflush(stdout);
        return true;
    }

    virtual void Destroy() {
        if (!m_pData && m_nCapacity == 0) return;
        std::printf("CGrowingBuffer::Destroy-> %zu\n", m_nCapacity);
        std::fflush(stdout);
        m_nCapacity = 0;
        delete[] m_pData;
        m_pData = nullptr;
    }

    size_t m_nCapacity = 0;
    T* m_pData = nullptr;
};

}  // namespace Helper
