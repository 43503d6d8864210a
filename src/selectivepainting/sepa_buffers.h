// Buffer containers of the selective painter: a family of equally sized
// buffers (the composite images here, the masks in the mask container) with
// a scratch buffer of the same size and a count of what the last clear
// destroyed. GUI thread only.
#pragma once

#include <QObject>
#include <QSize>
#include <array>
#include <cstdint>
#include <cstdio>

#include "gui/helper.h"
#include "gui/image_buffer.h"

template <typename T_BUFFER, size_t SLOTS>
class CSePa_BufferContainer {
public:
    virtual ~CSePa_BufferContainer() = default;

    // Creates every slot at `resolution` (storage kept when large enough;
    // the content of a slot whose size changes is cleared) and marks the
    // container initialized. Throws Helper::CExceptionInvalidParameter for a
    // size that is not positive.
    virtual void Initialize(const QSize& resolution) {
        for (auto& slot : m_Slots) {
            const bool resized = slot.Size() != resolution;
            slot.Create(resolution);
            if (resized) {
                slot.Clear();
                slot.SetContent(false);
            }
        }
        m_Temporary.Create(resolution);
        m_Resolution = resolution;
        m_bInitialized = true;
    }

    // Marks the container initialized at `resolution` without giving the
    // slots storage: each slot gets it at its first EnsureSlot, so a painter
    // over a large image holds only the buffers the user works with. Slots of
    // another size lose storage and content. Throws
    // Helper::CExceptionInvalidParameter for a size that is not positive.
    void InitializeLazily(const QSize& resolution) {
        if (resolution.width() <= 0 || resolution.height() <= 0) throw Helper::CExceptionInvalidParameter();
        for (auto& slot : m_Slots)
            if (slot.Size() != resolution) {
                slot.Destroy();
                slot.SetContent(false);
            }
        m_Resolution = resolution;
        m_bInitialized = true;
    }
    // Gives slot `index` zeroed storage at the resolution unless it has it;
    // true when the slot now has storage. `created` tells whether it was new.
    bool EnsureSlot(unsigned index, bool* created = nullptr) {
        if (created) *created = false;
        if (!m_bInitialized || index >= SLOTS) return false;
        T_BUFFER& slot = m_Slots[index];
        if (slot.IsValid() && slot.Size() == m_Resolution) return true;
        slot.Create(m_Resolution);
        slot.Clear();
        slot.SetContent(false);
        if (created) *created = true;
        return true;
    }

    // Mirror one slot's image left to right / top to bottom in place.
    virtual void FlipX(unsigned index, T_BUFFER& temporary) { Flip(index, temporary, true); }
    virtual void FlipY(unsigned index, T_BUFFER& temporary) { Flip(index, temporary, false); }

    void CommitDestroy() {
        if (m_uDestroyedCount == 0) return;
        const QString line = QStringLiteral("CSePa_BufferContainer< T_BUFFER >::CommitDestroy() -> %1 Buffer destroyed (%2).")
                                 .arg(m_uDestroyedCount)
                                 .arg(Helper::FormatMemorySize(m_uDestroyedBytes));
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }

    bool IsInitialized() const { return m_bInitialized; }
    QSize Resolution() const { return m_Resolution; }
    T_BUFFER& Temporary() { return m_Temporary; }
    uint64_t DestroyedCount() const { return m_uDestroyedCount; }
    uint64_t DestroyedBytes() const { return m_uDestroyedBytes; }
    static constexpr size_t SlotCount() { return SLOTS; }

protected:
    // Destroys every slot (counting those that had storage) and returns the
    // container to the uninitialized state.
    void DestroySlots() {
        m_bInitialized = false;
        m_Resolution = QSize(0, 0);
        m_uDestroyedCount = 0;
        m_uDestroyedBytes = 0;
        for (auto& slot : m_Slots) {
            if (slot.m_pData) {
                ++m_uDestroyedCount;
                m_uDestroyedBytes += 2 * uint64_t(slot.m_nCapacity);
            }
            slot.Destroy();
            slot.SetContent(false);
        }
        CommitDestroy();
    }

    bool m_bInitialized = false;
    QSize m_Resolution{0, 0};
    T_BUFFER m_Temporary;
    std::array<T_BUFFER, SLOTS> m_Slots;
    uint64_t m_uDestroyedCount = 0;
    uint64_t m_uDestroyedBytes = 0;

private:
    void Flip(unsigned index, T_BUFFER& temporary, bool horizontal) {
        if (index >= SLOTS || !m_Slots[index].IsValid()) return;
        T_BUFFER& slot = m_Slots[index];
        // Mirrored through the scratch buffer, so the slot always holds
        // either its old or its whole new image.
        temporary.Create(slot.Size());
        if (!temporary.CopyFrom(slot)) return;
        if (horizontal)
            temporary.FlipX();
        else
            temporary.FlipY();
        slot.CopyFrom(temporary);
        slot.SetContent(true);
    }
};

// The four composite images of the painter, one per composite mask slot.
class CSePa_ImageContainer : public QObject, public CSePa_BufferContainer<Helper::CRGB48Buffer, 4> {
    Q_OBJECT
public:
    explicit CSePa_ImageContainer(QObject* parent = nullptr) : QObject(parent) {}

    // The composite image of slot `index`; an emptied fallback buffer when
    // the container is not initialized or the index is 4 or more. Callers
    // test IsValid.
    Helper::CRGB48Buffer& GetImage(unsigned index);
    // Frees every composite image (with its log line) and counts them.
    void Clear();

private:
    Helper::CRGB48Buffer m_Fallback;
};
