/*
 * Gathers distinct names in a mutex-guarded list, behind an atomic flag tested first so that a
 * call takes no lock while recording is off.
 */
#include "platform/default_hooks.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace kf::hooks {

namespace {
std::atomic<bool> g_recording{false};
std::mutex g_mutex;
std::vector<std::string> g_names;
}  // namespace

void NoteDefault(const char* name) {
    if (!g_recording.load(std::memory_order_relaxed) || !name) return;
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (std::find(g_names.begin(), g_names.end(), name) == g_names.end()) g_names.emplace_back(name);
}

void SetRecording(bool on) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    // Only a start clears the list; after a stop, Recorded() still returns what was noted.
    if (on) g_names.clear();
    g_recording.store(on);
}

std::vector<std::string> Recorded() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_names;
}

}  // namespace kf::hooks
