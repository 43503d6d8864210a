// The light, weather and structure family: its operator entries and its
// registration with the runtime's operator registry (registration.cpp holds
// the facts).
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelFocus);

namespace kf::operators::light {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::light
