#include "common/start_steps.h"

#include <vector>

namespace kftest {

namespace {
// Function-local, so that steps added from initialisers of other sources
// find the list built whatever the order of initialisation.
std::vector<StartStep>& steps() {
    static std::vector<StartStep> list;
    return list;
}
}  // namespace

bool AddStartStep(StartStep step) {
    if (step) steps().push_back(step);
    return true;
}

void RunStartSteps() {
    for (StartStep step : steps()) step();
}

}  // namespace kftest
