// What the exposure list dock asks of the main window beyond the slots its
// panel's signals reach. The main window installs an implementation; until
// then (and in tests that install none) nothing happens.
#pragma once

#include "platform/default_hooks.h"

namespace kfexposure {

class IExposureDockHost {
public:
    virtual ~IExposureDockHost() = default;
    // Clears the panel's display toggle when a current series with an
    // exposure exists.
    virtual void RefreshExposureDock() { kf::hooks::NoteDefault("IExposureDockHost::RefreshExposureDock");}
};

IExposureDockHost& ExposureDockHost();
// Passing null restores the default. Not owned.
void SetExposureDockHost(IExposureDockHost* host);

}  // namespace kfexposure
