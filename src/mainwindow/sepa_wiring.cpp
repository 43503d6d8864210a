// The main window's side of the selective painter: its file chooser, image
// loaders, mask writer and options, and the painter's opening.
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

class CMainPainterHost : public SelectivePainting::IPainterHost {
public:
    explicit CMainPainterHost(HDRMainWindow* window) : m_pWindow(window) {}
    QString GetOpenImageFileName() override {
        return m_pWindow->GetOpenImageFileName();
    }
    int LoadImageToRGB48(const QString& path, int width, int height, unsigned short* rgb, int* fileWidth,
                         int* fileHeight) override {
        return kfimg::LoadImageScaledRGB(path, width, height, rgb, fileWidth, fileHeight);
    }
    int LoadImageToGreyMask(const QString& path, int width, int height, unsigned short* grey) override {
        return kfimg::LoadImageScaledGrey(path, width, height, grey);
    }
    void SaveGreyMask(int width, int height, const unsigned short* mask) override {
        m_pWindow->SaveMask(width, height, mask);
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
        return m_pWindow->getUserFolder();
    }

private:
    HDRMainWindow* m_pWindow;
    const HDROptionsWindow* options() const {
        return m_pWindow->m_pOptionsWindow;
    }
};

}  // namespace

// Installed once with the viewers and again when the painter opens (a
// painter of a test may have put its own host in meanwhile).
void HDRMainWindow::installSelectivePainterHost() {
    if (m_pPainterHost)
        SelectivePainting::SetPainterHost(m_pPainterHost);
    else
        m_pPainterHost = &m_Hosts.Install<CMainPainterHost>(&SelectivePainting::PainterHost,
                                                            &SelectivePainting::SetPainterHost, this);
}

CSelectivePainter* HDRMainWindow::OpenSelectivePainter() {
    int width = 0, height = 0;
    if (!GetResultImage(width, height)) {
        GUI::Log(QStringLiteral("HDRMainWindow::OpenSelectivePainter() -> No result image."));
        return nullptr;
    }
    installSelectivePainterHost();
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
