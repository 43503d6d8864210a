#include "core/scratch_pool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/large_pages.h"

namespace kf::core {

namespace {

struct Idle {
    void* data;
    size_t capacity;
};

// Requests below this size (preset tiles, line buffers) never trim the pool:
// a tile run between two full-size runs must not throw away their blocks.
constexpr size_t kTrimRequestBytes = size_t(4) << 20;

std::mutex g_mutex;
size_t g_idleBytes = 0;
size_t g_totalBytes = 0;

// The idle blocks (at most kScratchPoolBlocks); freed at program end as well,
// so that a leak check does not count them.
struct IdleList : std::vector<Idle> {
    ~IdleList() {
        for (const Idle& b : *this) std::free(b.data);
    }
};
IdleList g_idle;

void freeLocked(size_t index) {
    g_idleBytes -= g_idle[index].capacity;
    g_totalBytes -= g_idle[index].capacity;
    std::free(g_idle[index].data);
    g_idle.erase(g_idle.begin() + std::ptrdiff_t(index));
}

}  // namespace

PooledBlock& PooledBlock::operator=(PooledBlock&& o) noexcept {
    if (this != &o) {
        reset();
        m_data = o.m_data;
        m_capacity = o.m_capacity;
        o.m_data = nullptr;
        o.m_capacity = 0;
    }
    return *this;
}

void PooledBlock::reset() {
    if (!m_data) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_idle.push_back(Idle{m_data, m_capacity});
    g_idleBytes += m_capacity;
    m_data = nullptr;
    m_capacity = 0;
    // Over either limit the smallest idle blocks go first: the large ones are
    // the expensive ones to fault in again. The largest goes only when it
    // alone is over the byte limit.
    auto smallest = [] {
        size_t k = 0;
        for (size_t i = 1; i < g_idle.size(); ++i)
            if (g_idle[i].capacity < g_idle[k].capacity) k = i;
        return k;
    };
    while (g_idle.size() > size_t(kScratchPoolBlocks)) freeLocked(smallest());
    while (g_idleBytes > kScratchPoolIdleLimit) freeLocked(smallest());
}

void PooledBlock::release() {
    if (!m_data) return;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_totalBytes -= m_capacity;
    }
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
}

PooledBlock acquirePooled(size_t bytes) {
    PooledBlock b;
    if (bytes == 0 || bytes > size_t(-1) / 2) return b;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (bytes >= kTrimRequestBytes)
            for (size_t i = g_idle.size(); i-- > 0;)
                if (g_idle[i].capacity / kScratchPoolShrink > bytes) freeLocked(i);
        // The smallest idle block that is large enough.
        size_t best = g_idle.size();
        for (size_t i = 0; i < g_idle.size(); ++i)
            if (g_idle[i].capacity >= bytes && (best == g_idle.size() || g_idle[i].capacity < g_idle[best].capacity))
                best = i;
        if (best < g_idle.size()) {
            b.m_data = g_idle[best].data;
            b.m_capacity = g_idle[best].capacity;
            g_idleBytes -= b.m_capacity;
            g_idle.erase(g_idle.begin() + std::ptrdiff_t(best));
            return b;
        }
    }
    // Image-sized blocks on large pages: faulting a fresh one in 4 KB pages
    // costs more than filling it.
    const size_t capacity = bytes >= kf::platform::kLargePageBytes
                                ? (bytes + kf::platform::kLargePageBytes - 1) & ~(kf::platform::kLargePageBytes - 1)
                                : (bytes + 63) & ~size_t(63);
    void* p = capacity >= kf::platform::kLargePageBytes ? kf::platform::allocLargeBlock(capacity)
                                                        : std::aligned_alloc(64, capacity);
    if (!p) return b;
    b.m_data = p;
    b.m_capacity = capacity;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_totalBytes += capacity;
    return b;
}

size_t pooledIdleBytes() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_idleBytes;
}

size_t pooledTotalBytes() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_totalBytes;
}

}  // namespace kf::core

void MP_UI_FreeScratchPool() {
    std::lock_guard<std::mutex> lock(kf::core::g_mutex);
    while (!kf::core::g_idle.empty()) kf::core::freeLocked(kf::core::g_idle.size() - 1);
}
