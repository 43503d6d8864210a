// Steps a test program takes once before the core starts, added by the
// test areas that need them. The shared test main belongs to no layer, so
// an area above the runtime adds what its programs need here (the operator
// families' registration, for one) instead of the main naming it.
#pragma once

namespace kftest {

using StartStep = void (*)();

// Adds a step; meant for a namespace-scope initialiser of a test source:
//   const bool added = kftest::AddStartStep(&step);
bool AddStartStep(StartStep step);

// Takes every added step, in the order they were added.
void RunStartSteps();

}  // namespace kftest
