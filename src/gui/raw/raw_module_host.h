// What the RAW adjust window asks of the program frame: the current
// exposure series, the hand-over of accepted values, the safety-question
// setting and the screen it sizes itself by. The main window installs an
// implementation; the default answers from the model and the primary screen.
#pragma once

#include <QRect>
#include <QString>

#include "platform/default_hooks.h"

class CExposureSeries;

namespace kfraw {

class IRawModuleHost {
public:
    virtual ~IRawModuleHost() = default;
    // The series the window develops; null when no image is loaded.
    virtual CExposureSeries* CurrentSeries() const;
    // Applies the 77 value slots to every exposure of the series (the
    // accepted values; the callee copies them).
    virtual void ApplyRawDevelopment(const void* values77) {
        kf::hooks::NoteDefault("IRawModuleHost::ApplyRawDevelopment");
        (void)values77;
    }
    // Whether the options ask before settings are discarded.
    virtual bool SafetyQuestions() const { kf::hooks::NoteDefault("IRawModuleHost::SafetyQuestions"); return true; }
    // The user's home folder as the main window keeps it (ends in "/"); the
    // camera profiles live below it.
    virtual QString HomeFolder() const;
    // The geometry of the default screen.
    virtual QRect ScreenGeometry() const;
};

// The installed host; null restores the default. Not owned.
IRawModuleHost& RawModuleHost();
void SetRawModuleHost(IRawModuleHost* host);

}  // namespace kfraw
