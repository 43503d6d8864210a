// The operator name table: every operator the program can run by name, with
// its CPU entry (null while the operator is not built into this program).
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/operator_entries.h"

constexpr int MP_OPERATOR_COUNT = 282;
// Kernel names have at most 255 characters; longer ones are unknown.
constexpr std::size_t MP_MAX_KERNEL_NAME_LENGTH = 256;

struct MP_OperatorRow {
    const char* name;
    MP_OperatorEntry entry;
};

// Names are fixed at build time; the entries come from the operator registry
// (runtime/operator_registry.h) when it is built, and only the tests swap an
// entry (below).
extern MP_OperatorRow MP_OperatorNames[MP_OPERATOR_COUNT];

// Row index of the operator whose name is exactly `name`, or -1 (also for an
// empty name and for names of 256 characters or more).
int MP_FindOperator(std::string_view name);

// Puts `entry` into the row named exactly `name` and returns the entry it
// replaced (null for an unknown name, which changes nothing). Lets tests run
// an operator-shaped entry through the dispatchers; not for one-run use
// while an operator is running.
MP_OperatorEntry MP_ReplaceOperatorEntry(std::string_view name, MP_OperatorEntry entry);
