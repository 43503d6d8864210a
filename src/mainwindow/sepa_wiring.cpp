#include "mainwindow/sepa_wiring.h"

#include <QCheckBox>
#include <algorithm>

#include "app/options_window.h"
#include "gui/log.h"
#include "mainwindow/imagefiles.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pixmap_bridge.h"
#include "selectivepainting/sepa_host.h"
#include "selectivepainting/sepa_window.h"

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

CSelectivePainter* HDRMainWindow::OpenSelectivePainter() {
    int width = 0, height = 0;
    if (!GetResultImage(width, height)) {
        GUI::Log(QStringLiteral("HDRMainWindow::OpenSelectivePainter() -> No result image."));
        return nullptr;
    }
    InstallSelectivePainterHost();
    auto* painter = new CSelectivePainter(this);
    painter->setWindowModality(Qt::WindowModal);
    // The view's zoom is laid out on the shown window.
    painter->show();
    if (!painter->SetUp()) {
        delete painter;
        return nullptr;
    }
    connect(painter, &QDialog::finished, this, [this, painter](int code) {
        painter->deleteLater();
        if (code != QDialog::Accepted) return;
        // The painter starts from the result and changes it only under its
        // masks, so the whole output can take the result's place; a result
        // that changed its size meanwhile keeps its own pixels.
        const Helper::CRGB48Buffer& painted = painter->AcceptedOutput();
        bool applied = false;
        {
            kfmain::CGuiRunLock lock;
            int w = 0, h = 0;
            unsigned short* result = GetResultImage(w, h);
            if (result && painted.IsValid() && painted.Size() == QSize(w, h)) {
                std::copy_n(painted.Data(), painted.ElementCount(), result);
                applied = true;
            }
        }
        if (!applied) {
            GUI::Log(QStringLiteral("HDRMainWindow::OpenSelectivePainter() -> Painted result not applied."));
            return;
        }
        showPostProcessingResult();
        postProcessingCompanions();
    });
    return painter;
}
