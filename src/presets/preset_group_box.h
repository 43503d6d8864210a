// One preset tile of the presets dock (and of the preset combine window): a
// group box that owns one post-processing stack, shows its preview picture
// and offers the commands on that one preset.
#pragma once

#include <QGroupBox>

class CPostProcessing;
class HDRExposureLabel;
class QMenu;
class QPushButton;

class HDRPresetGroupBox : public QGroupBox {
    Q_OBJECT
public:
    HDRPresetGroupBox(QWidget* parent, bool editable);
    ~HDRPresetGroupBox() override;

    // Loads the preset file into the tile's stack and sets the title.
    void SetPresetFile(const QString& path);
    void SetSelected(bool selected);
    // The same, under the name the main window uses.
    void SetLabelSelected(bool selected) { SetSelected(selected); }
    bool IsSelected() const;
    void ClearPreview();
    // The preset working buffer becomes the picture (after a tile run).
    // Shows a run's picture; a null pixmap leaves the one shown.
    void SetPreviewPixmap(const QPixmap& pixmap);
    // Runs the stack over the current series' preview image at the
    // picture's size; false when there was nothing to run on.
    bool CalculatePreview();
    void HideButtons();
    void SetResetEnabled(bool enabled);
    // The modified mark: the reset button's enabled state.
    bool IsModified() const;
    // Enables the reset and, where it exists, the save button.
    void SetModified(bool modified);

    CPostProcessing* GetPostProcessing() const { return m_pPostProcessing; }
    HDRExposureLabel* GetLabel() const { return m_pLabel; }
    QPushButton* GetResetButton() const { return m_pResetButton; }
    QPushButton* GetSaveButton() const { return m_pSaveButton; }
    QPushButton* GetRenameButton() const { return m_pRenameButton; }
    QPushButton* GetDeleteButton() const { return m_pDeleteButton; }
    QPushButton* GetCopyButton() const { return m_pCopyButton; }
    // The tile's context menu (duplicate, reset, move up, move down); the
    // caller owns it.
    QMenu* CreateContextMenu(QWidget* parent);

    bool m_bUserPreset = false;
    bool m_bCalculated = false;
    bool m_bPreviewCalculated = false;
    bool m_bVisibleState = true;
    bool m_bEditable = false;
    bool m_bLoadFailed = false;

signals:
    void labelClicked(HDRPresetGroupBox* tile);
    void copyPresetClicked(HDRPresetGroupBox* tile, const QString& name);
    void deletePresetClicked(HDRPresetGroupBox* tile);
    void movePresetUpClicked(HDRPresetGroupBox* tile);
    void movePresetDownClicked(HDRPresetGroupBox* tile);

public slots:
    void labelClicked();
    void renameClicked();
    void reloadButtonClicked();
    void reloadClicked(bool bForceUpdate, bool askforreload);
    void saveClicked();
    void copyClicked();
    void deleteClicked();
    void moveUpClicked();
    void moveDownClicked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPushButton* addButton(const char* icon, const char* tip);

    HDRExposureLabel* m_pLabel = nullptr;
    QPushButton* m_pRenameButton = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QPushButton* m_pCopyButton = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pMoveUpButton = nullptr;
    QPushButton* m_pMoveDownButton = nullptr;
    CPostProcessing* m_pPostProcessing = nullptr;
    class QVBoxLayout* m_pButtonLayout = nullptr;
};
