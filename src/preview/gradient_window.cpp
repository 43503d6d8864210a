/*
 * Offers a grid of gradient buttons and records the index of the one clicked before closing. Each
 * showing starts with no selection, so an index of -1 after closing means that no preset was
 * chosen.
 */
#include "preview/gradient_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/icons.h"

namespace {
QString richTipGradientWindow(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }
}  // namespace

HDRGradientWindow::HDRGradientWindow(QWidget* parent) : HDRInfoDialog(parent) {
    setWindowTitle(tr("Select a Gradient Preset"));
    auto* vbox = new QVBoxLayout();
    vbox->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(vbox);
    QHBoxLayout* row = nullptr;
    const QString tip = richTipGradientWindow(tr("Tooltip GradientButtonPreset auswählen"));
    for (int i = 0; i < kPresets; ++i) {
        // Starts a new row after every eight buttons; index 8 opens the second one.
        if (i % 8 == 0) {
            row = new QHBoxLayout();
            vbox->addLayout(row);
        }
        auto* b = new QPushButton(this);
        b->setFixedSize(72, 72);
        b->setToolTip(tip);
        // Icon numbers start at 1 and are padded to two digits, so index 0 loads Gradient01.
        b->setIcon(GUI::ThemeIcon(QStringLiteral("Gradient%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
        connect(b, &QPushButton::clicked, this, &HDRGradientWindow::gradientButtonClicked);
        row->addWidget(b, 0, Qt::AlignRight | Qt::AlignBottom);
        // The place in this list is the preset index that the click handler looks up, so the order
        // of appending matters.
        m_Buttons.append(b);
    }
    auto* last = new QHBoxLayout();
    vbox->addLayout(last);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(106, 34);
    m_pCloseButton->setToolTip(richTipGradientWindow(tr("Fenster schließen")));
    last->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRGradientWindow::confirmClicked);
}

void HDRGradientWindow::showEvent(QShowEvent* event) {
    m_iSelectedPreset = -1;
    HDRInfoDialog::showEvent(event);
}

void HDRGradientWindow::gradientButtonClicked() {
    // sender() is null when the slot is called directly; indexOf then yields -1 and nothing is
    // selected or closed.
    const int index = m_Buttons.indexOf(qobject_cast<QPushButton*>(sender()));
    if (index < 0) return;
    m_iSelectedPreset = index;
    close();
}

void HDRGradientWindow::confirmClicked() { close(); }
