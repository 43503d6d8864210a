// Umbrella header of the computation core.
#pragma once
#include "core/mp_types.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_buffers.h"
#include "core/mp_timing.h"
#include "core/mp_init.h"
