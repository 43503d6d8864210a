// The RAW development chain: the 77 value slots of a RAW adjustment block
// drive a fixed sequence of pixel operators, each run by name through the
// kernel dispatcher, in place on the buffer, and only when its values differ
// from their neutral setting. The application installs it at start-up; the
// exposure series calls it through its hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model_services.h"

namespace kf::merge {

// One step of the chain as the user sees it: the operators it runs and the
// slots that feed it. `minSide` is the smaller image side from which on the
// step applies (0: always).
struct RawChainStep {
    const char* label;
    const char* operators;  // kernel names, comma separated
    int firstSlot;
    int lastSlot;
    int minSide;
};

// The steps in the order they run.
const std::vector<RawChainStep>& RawChainSteps();

// The neutral value of a slot (the normalised default of its control); the
// two switches (slots 67 and 76) have none and give -1.
float RawSlotNeutral(int slot);

// Runs the chain on `dst` in place (width * height RGB16 pixels); progress
// rises from progressStart over progressShare. Returns the labels of the
// steps that ran, in order.
std::vector<const char*> RunRawChain(const void* values77, int width, int height, unsigned short* dst,
                                     int progressStep, float progressStart, float progressShare);

class CRawAdjustChain : public kfmodel::IRawAdjustChain {
public:
    void run(const void* values77, int width, int height, unsigned short* dst, int progressStep, float progressStart,
             float progressShare, float divisor) override;
};

// The chain the program installs at start-up (kfmodel::SetRawAdjustChain).
CRawAdjustChain& ProgramRawAdjustChain();
void InstallRawAdjustChain();

}  // namespace kf::merge
