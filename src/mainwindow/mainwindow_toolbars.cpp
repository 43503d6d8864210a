// The main window's two tool bars: the main tool bar with its start set and
// working set, and the image tool bar the central preview fills.
#include <QAction>
#include <QPushButton>
#include <QToolBar>

#include "gui/controls.h"
#include "mainwindow/mainwindow.h"

// Builds the two bars with one shared recipe and puts the start set into the main one;
// toolBarImage stays empty here. FillMainToolBar can be called again at any time to swap the whole
// content, since it clears the bar first. It uses actions, logoButton and m_pLumoraComboBox that
// exist elsewhere in the window, so these must be created before createToolBars runs.
void HDRMainWindow::createToolBars() {
    auto make = [this](const char* name, const QString& title) {
        auto* bar = new QToolBar(title, this);
        // QMainWindow::saveState and restoreState recognise a bar by this name, so it must stay
        // unique and stable.
        bar->setObjectName(QLatin1String(name));
        bar->setOrientation(Qt::Horizontal);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(38, 38));
        // Keeps the user from hiding the bar through the window's context menu.
        bar->toggleViewAction()->setEnabled(false);
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        return bar;
    };
    toolBar = make("toolBar", tr("Werkzeugleiste"));
    toolBarImage = make("toolBarImage", tr("Bildfunktionen"));
    // The central preview fills toolBarImage with its tools (createImagePreview).
    FillMainToolBar(false);
}

void HDRMainWindow::FillMainToolBar(bool working) {
    toolBar->clear();
    if (working) {
        toolBar->addAction(newProjectAct);
        toolBar->addSeparator();
        toolBar->addAction(historyShowAct);
        toolBar->addSeparator();
        toolBar->addAction(saveProjectAct);
        toolBar->addSeparator();
        toolBar->addAction(postProcessingAct);
        toolBar->addSeparator();
        toolBar->addAction(saveResultImageAct);
        if (!m_listLumoraNames.isEmpty()) {
            toolBar->addAction(sendResultImageToLumoraAct);
            // Shown before it is added: clearing the bar hid it.
            m_pLumoraComboBox->setVisible(true);
            m_pLumoraComboBox->adjustSize();
            // Fixing the width that adjustSize settled on keeps the bar's layout from stretching
            // or squeezing the box.
            m_pLumoraComboBox->setFixedWidth(m_pLumoraComboBox->width());
            toolBar->addWidget(m_pLumoraComboBox);
        }
        toolBar->addSeparator();
        toolBar->addAction(sendResultImageToAct);
        toolBar->addSeparator();
        toolBar->addAction(setUndoAct);
        toolBar->addAction(timelineWindowAct);
        toolBar->addSeparator();
        toolBar->addAction(compareWindowAct);
        toolBar->addSeparator();
        toolBar->addAction(showHistogramAct);
    } else {
        // Made visible again for the same reason as the combo box in the working set.
        logoButton->setVisible(true);
        toolBar->addWidget(logoButton);
        toolBar->addSeparator();
        toolBar->addAction(exposureSeriesBrowseAct);
        toolBar->addSeparator();
        toolBar->addAction(historyShowAct);
        toolBar->addSeparator();
        toolBar->addAction(loadImageAct);
        toolBar->addAction(openProjectAct);
    }
    setFocus();
}
