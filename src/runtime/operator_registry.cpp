#include "runtime/operator_registry.h"

#include <QtGlobal>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "core/calculation_lock.h"
#include "core/mp_init.h"
#include "runtime/dispatcher.h"
#include "runtime/kernel_settings.h"
#include "runtime/operator_table.h"

namespace kf::runtime {

// The runtime's own operators and the residual list (operator_residual.cpp).
std::span<const OperatorFacts> runtimeOperatorFacts();
std::span<const OperatorFacts> residualOperatorFacts();

namespace {

struct Registry {
    std::array<const OperatorFacts*, MP_OPERATOR_COUNT> rows{};
    std::array<const OperatorFacts*, MP_FORCECPU_FLAG_COUNT> forceSlots{};
    std::unordered_map<std::string_view, const OperatorFacts*> byName;
};

std::mutex g_buildMutex;
std::atomic<const Registry*> g_current{nullptr};
// Every table ever built stays alive: a reader may still hold the previous
// one while an installation rebuilds.
std::vector<std::unique_ptr<Registry>> g_built;
FamilyRegistration g_registration = nullptr;
Registry* g_building = nullptr;

[[noreturn]] void fail(const char* what, const char* name) {
    qFatal("Operator registry: %s: %s", what, name ? name : "(no name)");
}

void add(Registry& r, const OperatorFacts& f) {
    if (!f.name || !*f.name) fail("facts without a name", nullptr);
    const std::string_view name(f.name);
    if (!r.byName.emplace(name, &f).second) fail("operator registered twice", f.name);
    const int row = MP_FindOperator(name);
    if (row >= 0) {
        if (f.route == Route::NotInTable) fail("table operator marked as not in the table", f.name);
        r.rows[size_t(row)] = &f;
    } else if (f.route != Route::NotInTable) {
        fail("operator outside the name table must be marked so", f.name);
    }
    if (f.forceCpuSlot >= 0) {
        if (f.forceCpuSlot >= MP_FORCECPU_FLAG_COUNT) fail("force-CPU slot out of range", f.name);
        if (const OperatorFacts* other = r.forceSlots[size_t(f.forceCpuSlot)])
            fail("force-CPU slot used twice", (std::string(f.name) + " and " + other->name).c_str());
        if (f.forceCpuMeasured != (f.forceCpuSlot < MP_FORCECPU_MEASURED_COUNT))
            fail("measured force-CPU flags are the first forceSlots", f.name);
        r.forceSlots[size_t(f.forceCpuSlot)] = &f;
    }
}

void addAll(Registry& r, std::span<const OperatorFacts> facts) {
    for (const OperatorFacts& f : facts) add(r, f);
}

const Registry* build() {
    auto r = std::make_unique<Registry>();
    g_building = r.get();
    if (g_registration) g_registration();
    addAll(*r, runtimeOperatorFacts());
    // A residual row stands in only for a name no family has registered: a
    // family that takes over one of its names needs no change here, and the
    // golden record shows whether its facts answer as the row did.
    for (const OperatorFacts& f : residualOperatorFacts())
        if (!r->byName.count(f.name)) add(*r, f);
    g_building = nullptr;
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i)
        if (!r->rows[size_t(i)])
            fail("no facts (is the operator families' registration installed?)", MP_OperatorNames[i].name);
    for (int s = 0; s < MP_FORCECPU_FLAG_COUNT; ++s)
        if (!r->forceSlots[size_t(s)]) fail("force-CPU slot without an operator", std::to_string(s).c_str());
    for (const OperatorFacts* f : r->forceSlots)
        if (f->forceCpuFrom && !r->byName.count(f->forceCpuFrom)) fail("force-CPU flag follows an unknown operator", f->name);
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) MP_OperatorNames[i].entry = r->rows[size_t(i)]->entry;
    const Registry* built = r.get();
    g_built.push_back(std::move(r));
    return built;
}

const Registry& registry() {
    const Registry* r = g_current.load(std::memory_order_acquire);
    if (r) return *r;
    std::lock_guard<std::mutex> lock(g_buildMutex);
    r = g_current.load(std::memory_order_relaxed);
    if (!r) {
        r = build();
        g_current.store(r, std::memory_order_release);
    }
    return *r;
}

}  // namespace

void registerFamily(std::span<const OperatorFacts> facts) {
    if (!g_building) fail("a family registers outside the registration", facts.empty() ? nullptr : facts[0].name);
    addAll(*g_building, facts);
}

namespace {
// The core's way to an operator for its own pictures: the registered entry,
// called directly under the core's calculation lock, its rounds reported to
// no step (the last run's step may be long over); a name without an entry
// runs nothing.
int runForCoreStart(const char* kernelName, unsigned int width, unsigned int height, uint16_t* source,
                    uint16_t* destination, int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params) {
    const OperatorFacts* f = kernelName ? findFacts(kernelName) : nullptr;
    if (!f || !f->entry || !source || !destination) return MP_SUCCESS;
    const MP_CalculationLock oneAtATime;
    const int step = std::exchange(MP_ProgressStep, -1);
    const int status = f->entry(width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
    MP_ProgressStep = step;
    return status;
}
}  // namespace

void installFamilyRegistration(FamilyRegistration registerAll) {
    {
        std::lock_guard<std::mutex> lock(g_buildMutex);
        g_registration = registerAll;
        g_current.store(build(), std::memory_order_release);
    }
    MP_UI_SetStartupOperatorRunner(&runForCoreStart);
}

void ensureRegistry() { (void)registry(); }

const OperatorFacts* findFacts(std::string_view name) {
    const Registry& r = registry();
    const auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const OperatorFacts& factsAt(int row) { return *registry().rows[size_t(row)]; }

int forceCpuSlotCount() { return MP_FORCECPU_FLAG_COUNT; }

const OperatorFacts& forceCpuSlotFacts(int slot) { return *registry().forceSlots[size_t(slot)]; }

}  // namespace kf::runtime
