// The local tone-mapping family: ten operators on one frame (edge-aware
// neighbourhood statistics in a 16-bit luminance plane, a member mapping,
// and a fixed chain of finishing steps). registration.cpp holds the facts.
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelTMmeandiff);
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanlog);
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanlin);
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanexp);
KF_OPERATOR_ENTRY(MP_calcPixelTMfattal);
KF_OPERATOR_ENTRY(MP_calcPixelTMintense);
KF_OPERATOR_ENTRY(MP_calcPixelTMgradlum);
KF_OPERATOR_ENTRY(MP_calcPixelTMconstgradlum);
KF_OPERATOR_ENTRY(MP_calcPixelTMsigmoid);
KF_OPERATOR_ENTRY(MP_calcPixelTMlummeangrad);

namespace kf::operators::tonemap {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::tonemap
