// The preset combine window: a new user preset made of preset A's operators
// followed by preset B's, shown as three tiles.
#pragma once

#include "gui/window_bases.h"

class HDRPresetGroupBox;
class HDRPresetsDockWidget;
class QComboBox;
class QPushButton;
class QTabWidget;

// One window can be shown repeatedly: each show event refills the lists, asks for a new result
// path and clears the confirmation.
class HDRPresetCombineWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    // The dock may be null; the lists then stay empty and nothing is combined.
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock);

    QComboBox* ListA() const { return m_pListA; }
    QComboBox* ListB() const { return m_pListB; }
    HDRPresetGroupBox* TileA() const { return m_pTileA; }
    HDRPresetGroupBox* TileB() const { return m_pTileB; }
    HDRPresetGroupBox* ResultTile() const { return m_pResultTile; }
    QPushButton* ConfirmButton() const { return m_pConfirmButton; }
    QPushButton* CancelButton() const { return m_pCancelButton; }
    // Empty until the window has first been shown.
    QString ResultPath() const { return m_strResultPath; }
    static QString TempPathA();
    static QString TempPathB();

public slots:
    void confirmClicked();
    void cancelClicked();
    void tabChanged(int index);
    // The index is not used; call it with any value to rebuild the tiles.
    void presetSelected(int index);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    HDRPresetGroupBox* makeTile(QWidget* page, const char* tip);

    HDRPresetsDockWidget* m_pPresetsDock = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    QComboBox* m_pListA = nullptr;
    QComboBox* m_pListB = nullptr;
    HDRPresetGroupBox* m_pTileA = nullptr;
    HDRPresetGroupBox* m_pTileB = nullptr;
    HDRPresetGroupBox* m_pResultTile = nullptr;
    // Names a file that exists from the first selection on, before the user confirms.
    QString m_strResultPath;
    // Tells done() to keep the result file.
    bool m_bConfirmed = false;
    // The information dock's text while the window is open.
    QString m_strKeptInfoText;
};
