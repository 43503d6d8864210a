#include "mainwindow/sepa_wiring.h"

#include <QCheckBox>

#include "app/options_window.h"
#include "mainwindow/imagefiles.h"
#include "mainwindow/mainwindow.h"
#include "selectivepainting/sepa_host.h"

namespace {

// Every answer asks the main window that exists at the time.
class CMainPainterHost : public SelectivePainting::IPainterHost {
public:
    QString GetOpenImageFileName() override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->GetOpenImageFileName() : QString();
    }
    int LoadImageToRGB48(const QString& path, int width, int height, unsigned short* rgb, int* fileWidth,
                         int* fileHeight) override {
        return kfimg::LoadImageScaledRGB(path, width, height, rgb, fileWidth, fileHeight);
    }
    int LoadImageToGreyMask(const QString& path, int width, int height, unsigned short* grey) override {
        return kfimg::LoadImageScaledGrey(path, width, height, grey);
    }
    void SaveGreyMask(int width, int height, const unsigned short* mask) override {
        if (HDRMainWindow* w = HDRMainWindow::Instance()) w->SaveMask(width, height, mask);
    }
    bool AutoUndo() const override {
        const HDROptionsWindow* o = options();
        return o && o->m_pAutoUndoSelectivePaintCheckBox && o->m_pAutoUndoSelectivePaintCheckBox->isChecked();
    }
    bool SafetyQuestions() const override {
        const HDROptionsWindow* o = options();
        return !o || !o->m_pAutoSafeBoxCheckBox || o->m_pAutoSafeBoxCheckBox->isChecked();
    }
    QString SettingsFolder() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->getUserFolder() : QString();
    }

private:
    static const HDROptionsWindow* options() {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->m_pOptionsWindow : nullptr;
    }
};
CMainPainterHost g_painterHost;

}  // namespace

void InstallSelectivePainterHost() { SelectivePainting::SetPainterHost(&g_painterHost); }
