// The list of the cameras whose RAW files the program develops: a fixed
// table of makers and models, shown as a page filtered by maker, and written
// to "rawformat.html" for the web browser.
#pragma once

#include <QString>
#include <QStringList>

#include "gui/window_bases.h"

class QLabel;
class QPushButton;
class QTextBrowser;

namespace GUI {
class CComboBox;
}  // namespace GUI

class HDRRawformatWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRRawformatWindow(QWidget* parent = nullptr);

    // Replaces the camera table and derives the maker list again (the
    // program's own table is set by the constructor).
    void SetCameraTable(const QStringList& cameras);
    const QStringList& cameras() const { return m_Cameras; }
    const QStringList& makers() const { return m_Makers; }
    // Rebuilds the page for the maker filter's current entry.
    void BuildPage();
    const QString& page() const { return m_sPage; }
    QSize pageSize() const { return QSize(m_iPageWidth, m_iPageHeight); }
    static QString PagePath();

    GUI::CComboBox* m_pMakerComboBox = nullptr;
    QTextBrowser* m_pPageView = nullptr;
    QPushButton* m_pBrowserButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;

public slots:
    void browserClicked();
    void confirmClicked();
    void producerSelected(int index);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_pMakerLabel = nullptr;
    QString m_sPage;
    int m_iPageWidth = 0;
    int m_iPageHeight = 0;
    QStringList m_Cameras;
    QStringList m_Makers;
};
