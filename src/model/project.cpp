#include "model/project.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <atomic>

namespace {
QMutex g_registryLock;
IProject* g_slots[IProject::kSlots] = {};
std::atomic<bool> g_saving{false};
std::atomic<bool> g_loading{false};

// Flag that stays set for one scope and is cleared even when a participant
// throws.
struct FlagScope {
    std::atomic<bool>& flag;
    explicit FlagScope(std::atomic<bool>& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

// Snapshot of the table: a participant may construct or destroy other
// participants while it saves or loads; those changes take effect for the
// next walk.
void snapshot(IProject* out[IProject::kSlots]) {
    QMutexLocker lock(&g_registryLock);
    for (int i = 0; i < IProject::kSlots; ++i) out[i] = g_slots[i];
}

bool stillRegistered(IProject* p, int i) {
    QMutexLocker lock(&g_registryLock);
    return g_slots[i] == p;
}
}  // namespace

IProject::IProject() {
    QMutexLocker lock(&g_registryLock);
    for (int i = 0; i < kSlots; ++i) {
        if (!g_slots[i]) {
            g_slots[i] = this;
            m_iSlot = i;
            return;
        }
    }
}

IProject::~IProject() {
    QMutexLocker lock(&g_registryLock);
    if (m_iSlot >= 0 && g_slots[m_iSlot] == this) g_slots[m_iSlot] = nullptr;
    m_iSlot = -1;
}

void IProject::SaveAll(QSettings* settings, const QString& dataFolder) {
    FlagScope scope(g_saving);
    IProject* table[kSlots];
    snapshot(table);
    for (int i = 0; i < kSlots; ++i)
        if (table[i] && stillRegistered(table[i], i)) table[i]->Save(settings, dataFolder);
}

void IProject::LoadAll(QSettings* settings, const QString& dataFolder) {
    FlagScope scope(g_loading);
    IProject* table[kSlots];
    snapshot(table);
    for (int i = 0; i < kSlots; ++i)
        if (table[i] && stillRegistered(table[i], i)) table[i]->Load(settings, dataFolder);
}

bool IProject::IsSaving() { return g_saving; }
bool IProject::IsLoading() { return g_loading; }

int IProject::RegisteredCount() {
    QMutexLocker lock(&g_registryLock);
    int n = 0;
    for (IProject* p : g_slots) n += p != nullptr;
    return n;
}
