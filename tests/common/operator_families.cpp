// Start step of the test programs from the operators area up: they run
// operators by name, and the runtime's registry knows an operator only once
// its family has registered, as the program's main does it.
#include "common/start_steps.h"
#include "operators/families.h"

namespace {
const bool g_added = kftest::AddStartStep(&kf::operators::installAllFamilies);
}  // namespace
