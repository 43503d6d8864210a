/*
 * Lays out a read-only HTML view of fixed size with an exit button below it, and fills the view
 * from the counters each time the window is shown. The text is not refreshed while the window
 * stays open.
 */
#include "app/statistic_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "app/statistic.h"

HDRStatisticWindow::HDRStatisticWindow(QWidget* parent, HDRStatistic* statistic)
    : HDRInfoDialog(parent), m_pStatistic(statistic) {
    setWindowTitle(tr("Statistic Window Title"));
    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->addLayout(column);

    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(600, 600);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->setOpenExternalLinks(true);
    column->addWidget(m_pTextBrowser);

    auto* row = new QHBoxLayout();
    column->addLayout(row);
    m_pExitButton = new QPushButton(tr("Statistic Exit"), this);
    m_pExitButton->setFixedHeight(34);
    // At least 76 pixels, and more when the translated caption needs it: a hint of 110 gives 110.
    m_pExitButton->setMinimumWidth(std::max(76, m_pExitButton->sizeHint().width()));
    m_pExitButton->setToolTip(QStringLiteral("<H4><p>") + tr("tooltip StatistikWindow verlassen") +
                              QStringLiteral("</p></H4><p></p>"));
    row->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRStatisticWindow::exitClicked);
}

HDRStatisticWindow::~HDRStatisticWindow() = default;

void HDRStatisticWindow::showEvent(QShowEvent* event) {
    // Looked up at each showing rather than in the constructor, so the window may be created
    // before SetProgram() is called. Without any object the page is empty.
    HDRStatistic* statistic = m_pStatistic ? m_pStatistic : HDRStatistic::Program();
    m_pTextBrowser->setHtml(statistic ? statistic->reportHtml() : QString());
    // No information panel here: sized, centred and shown.
    adjustSizeAndCenter(true);
    QDialog::showEvent(event);
}

// Calls QDialog directly, so a done() in a class between the two would not run.
void HDRStatisticWindow::done(int result) { QDialog::done(result); }

void HDRStatisticWindow::exitClicked() { close(); }
