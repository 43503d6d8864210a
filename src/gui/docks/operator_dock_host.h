// What the merge operator dock asks of the program around it: the main
// window's de-ghosting and recompute slots, its result image, the hand-back
// to the program that started this one, the depth-map export, the preview
// mode and the statistics. The main window installs an implementation before
// it builds the dock; until then (and in tests that install their own) the
// defaults answer: no series, safety questions on, nothing to send or save.
#pragma once

#include <QString>

#include "platform/default_hooks.h"

class QPushButton;

namespace kfops {

class IOperatorDockHost {
public:
    virtual ~IOperatorDockHost() = default;

    // The option "Sicherheitsabfragen immer anzeigen".
    virtual bool SafetyQuestions() const {
        kf::hooks::NoteDefault("IOperatorDockHost::SafetyQuestions");
        return true;
    }
    // The current series' dynamic range ratio; false without a series.
    virtual bool DynamicRangeRatio(float& ratio) const {
        kf::hooks::NoteDefault("IOperatorDockHost::DynamicRangeRatio");
        ratio = 1.0f;
        return false;
    }
    // The current series' merged image (preview or full size by the preview
    // mode), 16-bit RGB; null and 0 x 0 without a series.
    virtual const unsigned short* GetHDRImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IOperatorDockHost::GetHDRImage");
        width = height = 0;
        return nullptr;
    }
    // The program-wide preview mode, and the central preview's button that
    // switches it (visible, and toggled as a user would).
    virtual bool PreviewMode() const;
    virtual bool PreviewModeButtonVisible() const {
        kf::hooks::NoteDefault("IOperatorDockHost::PreviewModeButtonVisible");
        return false;
    }
    virtual void TogglePreviewModeButton() { kf::hooks::NoteDefault("IOperatorDockHost::TogglePreviewModeButton");}

    // The main window's slots the de-ghosting controls call.
    virtual void AutoDeGhost(bool rerunOperator) {
        kf::hooks::NoteDefault("IOperatorDockHost::AutoDeGhost");
        (void)rerunOperator;
    }
    virtual void ResetDeGhosting(bool rerunOperator) {
        kf::hooks::NoteDefault("IOperatorDockHost::ResetDeGhosting");
        (void)rerunOperator;
    }
    virtual void UpdateOperatorIfLoaded() { kf::hooks::NoteDefault("IOperatorDockHost::UpdateOperatorIfLoaded");}

    // Finish-and-export of a hand-off, and closing the main window (the
    // cancel button of a filter hand-off).
    virtual void SendResultToImportApplication() {
        kf::hooks::NoteDefault("IOperatorDockHost::SendResultToImportApplication");
    }
    virtual void CloseMainWindow() { kf::hooks::NoteDefault("IOperatorDockHost::CloseMainWindow");}
    // Asks for a file and writes the series' depth map.
    virtual void SaveDepthMap() { kf::hooks::NoteDefault("IOperatorDockHost::SaveDepthMap");}

    // Counts a usage statistic by one when the program keeps statistics.
    virtual void CountStatistic(const QString& name) {
        kf::hooks::NoteDefault("IOperatorDockHost::CountStatistic");
        (void)name;
    }
    // The main window's green (send-to) and red (cancel) button styles.
    virtual void SetGreenButtonStyle(QPushButton* button) {
        kf::hooks::NoteDefault("IOperatorDockHost::SetGreenButtonStyle");
        (void)button;
    }
    virtual void SetRedButtonStyle(QPushButton* button) {
        kf::hooks::NoteDefault("IOperatorDockHost::SetRedButtonStyle");
        (void)button;
    }
};

// The installed host (a do-nothing one until SetOperatorDockHost).
IOperatorDockHost& OperatorDockHost();
void SetOperatorDockHost(IOperatorDockHost* host);

}  // namespace kfops
