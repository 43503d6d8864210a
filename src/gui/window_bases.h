// Bases of the program's dialogs, message boxes, text prompt and docks.
#pragma once

#include <QDockWidget>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextBrowser>

class QHBoxLayout;
class QVBoxLayout;
class QPushButton;
class QScrollArea;

// Text browser of the information panel: it never shows a context menu.
class _QTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;

protected:
    void contextMenuEvent(QContextMenuEvent*) override {}
};

// Base of the program's own dialogs: a fixed-size, window-modal dialog with a
// close box only, whose content goes into the horizontal main layout, and an
// optional information panel that mirrors the main window's information dock.
class HDRInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit HDRInfoDialog(QWidget* parent = nullptr);

    // Builds the information panel at the right end of the main layout.
    void createInfoPanel();
    bool hasInfoPanel() const { return m_pInfoBrowser != nullptr; }
    _QTextBrowser* infoBrowser() const { return m_pInfoBrowser; }
    QPushButton* helpButton() const { return m_pHelpButton; }
    QHBoxLayout* mainLayout() const { return m_pMainLayout; }

    void adjustSizeAndCenter(bool center);

signals:
    void showInfo(bool show);

public slots:
    // Reports the panel's state to the main window, then ends the dialog.
    void done(int result) override;
    void infoButtonClicked();

protected:
    // The panel-aware show step: takes the main window's information state,
    // copies the dock's text, hides the dock and centres the dialog.
    void showEvent(QShowEvent* event) override;

    QHBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pPanelLayout = nullptr;
    QPushButton* m_pHelpButton = nullptr;
    _QTextBrowser* m_pInfoBrowser = nullptr;
};

// Sizes the widget to its contents; with center also centres it on the main
// window.
void adjustSizeAndCenter(QWidget* widget, bool center);
// Moves the widget so that the centre of its frame is the centre of the main
// window's geometry.
void centerOnMainWindow(QWidget* widget);

// The question and notice box: an optional yes button and an always present
// no button, which is the default and also answers Escape and the close box.
class HDRMessageBox : public QMessageBox {
    Q_OBJECT
public:
    HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  const QString& yesText, const QString& noText);
    void setYesDefault();
    bool isYesClicked() const;
    QPushButton* yesButton() const { return m_pYesButton; }
    QPushButton* noButton() const { return m_pNoButton; }

private:
    QPushButton* m_pYesButton = nullptr;
    QPushButton* m_pNoButton = nullptr;
};

// The one-line text prompt; its label is widened by 50 blanks so that long
// names fit.
class HDRInputDialog : public QInputDialog {
    Q_OBJECT
public:
    HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& value,
                   const QString& okText, const QString& cancelText);
};

// Base of the docks: 282 pixels wide, docked left or right, movable and
// floatable but not closable; its content scrolls vertically only.
class HDRDockWidget : public QDockWidget {
    Q_OBJECT
public:
    HDRDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // true: the dock's explanation goes to the information dock; false: the
    // stored title becomes the window title again.
    void showInfo(bool show);
    virtual void getInfoText(QString& text) = 0;

    QString m_sTitle;
    QWidget* m_pContentWidget = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QVBoxLayout* m_pContentLayout = nullptr;
    QVBoxLayout* m_pSpareLayout = nullptr;  // installed by a subclass on a second content widget

protected:
    ~HDRDockWidget() override;
};
