#include "operators/families.h"

#include "runtime/operator_registry.h"

namespace kf::operators {

void registerAllFamilies() {
    // One line per family folder, in no particular order: the registry
    // places every operator by its name.
}

void installAllFamilies() { kf::runtime::installFamilyRegistration(&registerAllFamilies); }

}  // namespace kf::operators
