/*
 * Builds the shared window bases and the helpers that size and centre them on the main window. The
 * dialog always makes its main layout, but its information panel only on request, so the later
 * steps test the panel's pointers first. Information state travels through GUI::FrameHost in both
 * directions: showing the dialog takes state and text from the host, a click reports the new
 * state, and ending the dialog hands back the button's last state. The docks send their
 * explanations to the same host.
 */
#include "gui/window_bases.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "gui/frame_host.h"
#include "gui/icons.h"

HDRInfoDialog::HDRInfoDialog(QWidget* parent) : QDialog(parent) {
    // CustomizeWindowHint switches off the default title bar controls, so only the title and the
    // close box named here remain.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_pMainLayout = new QHBoxLayout(this);
    m_pMainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ties the dialog's size to its layout's size hint, so showing or hiding the panel changes the
    // dialog's size and the user can't.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

void HDRInfoDialog::createInfoPanel() {
    // The browser pointer doubles as the mark that the panel exists; a second call adds nothing.
    if (m_pInfoBrowser) return;
    auto* separator = new QWidget(this);
    separator->setFixedWidth(2);
    separator->setStyleSheet(QStringLiteral("border: 2px solid black;"));
    m_pMainLayout->addWidget(separator);

    m_pPanelLayout = new QVBoxLayout();
    m_pPanelLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMainLayout->addLayout(m_pPanelLayout);

    m_pHelpButton = new QPushButton(this);
    m_pHelpButton->setIcon(GUI::ThemeIcon(QStringLiteral("help")));
    m_pHelpButton->setFixedSize(34, 34);
    // The button holds the on or off state even while hidden: showEvent sets it and done reads it.
    m_pHelpButton->setCheckable(true);
    m_pHelpButton->setToolTip(QStringLiteral("<H4><p>") + tr("Informationen") + QStringLiteral("</p></H4><p></p>"));
    connect(m_pHelpButton, &QPushButton::clicked, this, &HDRInfoDialog::infoButtonClicked);
    m_pPanelLayout->addWidget(m_pHelpButton);
    // The panel follows the main window's information state alone.
    m_pHelpButton->hide();

    m_pInfoBrowser = new _QTextBrowser(this);
    m_pInfoBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pInfoBrowser->setFixedWidth(300);
    m_pInfoBrowser->setOpenExternalLinks(true);
    m_pPanelLayout->addWidget(m_pInfoBrowser);

    // Passing this as context ends the connection together with the dialog.
    connect(this, &HDRInfoDialog::showInfo, this, [](bool on) { GUI::FrameHost().showInfoClickedExternal(on); });
}

void HDRInfoDialog::infoButtonClicked() {
    if (!m_pHelpButton || !m_pInfoBrowser) return;
    // A checkable button has already switched over when clicked arrives, so this is the new state.
    const bool checked = m_pHelpButton->isChecked();
    m_pInfoBrowser->setVisible(checked);
    emit showInfo(checked);
    adjustSize();
}

void HDRInfoDialog::showEvent(QShowEvent* event) {
    GUI::IFrameHost& host = GUI::FrameHost();
    if (m_pInfoBrowser) {
        const bool on = host.IsShowInfoChecked();
        m_pHelpButton->setChecked(on);
        // Fetched anew at each showing, so a reused dialog doesn't keep an old text.
        m_pInfoBrowser->setHtml(host.getInfoHtml());
        m_pInfoBrowser->setVisible(on);
        host.SetInfoDockVisible(false);
    }
    adjustSize();
    adjustSize();
    // Centring uses the frame's size, so it has to follow the sizing.
    centerOnMainWindow(this);
    QDialog::showEvent(event);
}

// Accepting, rejecting and the close box all end here, so the state is handed back whichever way
// the dialog is left. Without a panel the host's state isn't touched.
void HDRInfoDialog::done(int result) {
    if (m_pHelpButton) GUI::FrameHost().SetShowInfo(m_pHelpButton->isChecked());
    QDialog::done(result);
}

// The leading :: is needed because the member hides the free function of the same name.
void HDRInfoDialog::adjustSizeAndCenter(bool center) { ::adjustSizeAndCenter(this, center); }

void centerOnMainWindow(QWidget* widget) {
    if (!widget) return;
    const QRect main = GUI::FrameHost().MainWindowGeometry();
    // Without a usable main window rectangle the widget stays where it is.
    if (!main.isValid()) return;
    QRect frame = widget->frameGeometry();
    frame.moveCenter(main.center());
    // The frame rectangle includes the title bar, and move places a window by its frame. A 400 x
    // 300 frame over a 1000 x 800 main window at (100, 50) goes to (400, 300).
    widget->move(frame.topLeft());
}

void adjustSizeAndCenter(QWidget* widget, bool center) {
    if (!widget) return;
    widget->adjustSize();
    if (!center) return;
    widget->adjustSize();
    centerOnMainWindow(widget);
}

HDRMessageBox::HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             const QString& yesText, const QString& noText)
    : QMessageBox(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    // An empty yes text makes a plain notice with one button and leaves m_pYesButton null.
    if (!yesText.isEmpty()) m_pYesButton = addButton(yesText, QMessageBox::YesRole);
    m_pNoButton = addButton(noText, QMessageBox::NoRole);
    setDefaultButton(m_pNoButton);
    // The only no-role button also answers Escape and the close box.
    setEscapeButton(m_pNoButton);
}

void HDRMessageBox::setYesDefault() {
    if (m_pYesButton) setDefaultButton(m_pYesButton);
}

// The null test matters: before any click clickedButton() is null too, and would equal a yes
// button that was never made.
bool HDRMessageBox::isYesClicked() const { return m_pYesButton && clickedButton() == m_pYesButton; }

HDRInputDialog::HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& value,
                               const QString& okText, const QString& cancelText)
    : QInputDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(title);
    setLabelText(label + QString(50, QLatin1Char(' ')));
    setTextValue(value);
    setOkButtonText(okText);
    setCancelButtonText(cancelText);
}

HDRDockWidget::HDRDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags), m_sTitle(title) {
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setFixedWidth(282);
    m_pContentWidget = new QWidget();
    // The fixed width applies at once, so this gives 272. With the horizontal bar switched off,
    // wider content would be out of reach.
    m_pContentWidget->setFixedWidth(width() - 10);
    m_pScrollArea = new QScrollArea();
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setWidget(m_pContentWidget);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pContentLayout = new QVBoxLayout(m_pContentWidget);
    setWidget(m_pScrollArea);
    m_pSpareLayout = new QVBoxLayout();
    m_pSpareLayout->setContentsMargins(4, 5, 4, 5);
    setWindowTitle(m_sTitle);
}

HDRDockWidget::~HDRDockWidget() {
    // A layout that was never installed has no parent to delete it, so the dock does; an installed
    // one is left to its parent.
    if (m_pSpareLayout && !m_pSpareLayout->parent()) delete m_pSpareLayout;
}

void HDRDockWidget::showInfo(bool show) {
    if (show) {
        QString text;
        getInfoText(text);
        GUI::FrameHost().SetInfoText(text);
    } else {
        setWindowTitle(m_sTitle);
    }
}
