// What the merge operator dock asks of the program around it: the main
// window's de-ghosting and recompute slots, its result image, the hand-back
// to the program that started this one, the depth-map export, the preview
// mode and the statistics. The main window installs an implementation before
// it builds the dock; until then (and in tests that install their own) the
// defaults answer: no series, safety questions on, nothing to send or save.
#pragma once

#include <QString>

class QPushButton;

namespace kfops {

class IOperatorDockHost {
public:
    virtual ~IOperatorDockHost() = default;

    // The option "Sicherheitsabfragen immer anzeigen".
    virtual bool SafetyQuestions() const { return true; }
    // The current series' dynamic range ratio; false without a series.
    virtual bool DynamicRangeRatio(float& ratio) const {
        ratio = 1.0f;
        return false;
    }
    // The current series' merged image (preview or full size by the preview
    // mode), 16-bit RGB; null and 0 x 0 without a series.
    virtual const unsigned short* GetHDRImage(int& width, int& height) const {
        width = height = 0;
        return nullptr;
    }
    // The program-wide preview mode, and the central preview's button that
    // switches it (visible, and toggled as a user would).
    virtual bool PreviewMode() const;
    virtual bool PreviewModeButtonVisible() const { return false; }
    virtual void TogglePreviewModeButton() {}

    // The main window's slots the de-ghosting controls call.
    virtual void AutoDeGhost(bool rerunOperator) { (void)rerunOperator; }
    virtual void ResetDeGhosting(bool rerunOperator) { (void)rerunOperator; }
    virtual void UpdateOperatorIfLoaded() {}

    // Finish-and-export of a hand-off, and closing the main window (the
    // cancel button of a filter hand-off).
    virtual void SendResultToImportApplication() {}
    virtual void CloseMainWindow() {}
    // Asks for a file and writes the series' depth map.
    virtual void SaveDepthMap() {}

    // Counts a usage statistic by one when the program keeps statistics.
    virtual void CountStatistic(const QString& name) { (void)name; }
    // The main window's green (send-to) and red (cancel) button styles.
    virtual void SetGreenButtonStyle(QPushButton* button) { (void)button; }
    virtual void SetRedButtonStyle(QPushButton* button) { (void)button; }
};

// The installed host (a do-nothing one until SetOperatorDockHost).
IOperatorDockHost& OperatorDockHost();
void SetOperatorDockHost(IOperatorDockHost* host);

}  // namespace kfops
