// Every operator family of the program, registered with the runtime's
// operator registry. The program and the test mains install the
// registration once, before the core starts.
#pragma once

namespace kf::operators {

// Registers the facts of every family (one registration list per family
// folder) with the runtime registry.
void registerAllFamilies();

// Installs registerAllFamilies as the runtime's family registration and
// builds the registry.
void installAllFamilies();

}  // namespace kf::operators
