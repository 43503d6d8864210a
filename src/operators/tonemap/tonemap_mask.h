// Test seam of the mask operators.
#pragma once

namespace kf::operators::tonemap {

// Called by every feature mask run with the number of softening blur passes
// it ran (0, 1 or 2); null removes the observer.
using MaskStepObserver = void (*)(int blurPasses);
void setMaskStepObserver(MaskStepObserver observer);

}  // namespace kf::operators::tonemap
