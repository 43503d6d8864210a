// The presets dock: every system, add-on and user preset as a tile with a
// live preview, filter buttons by category, the commands on single presets,
// import, export, gallery and the variants browser. It keeps its own state
// (selection, scroll position, filter, modified presets) in the project.
//
// Tile previews are rendered between the user's events from a 20 ms timer,
// at most two per tick (the current filter category first). The main window
// pauses that timer around its own calculations through the program-wide
// pause counter of pipeline/presets_link.h (PausePreviews / scheduleRefresh
// here are the same counter).
#pragma once

#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVarLengthArray>
#include <QVector>

#include "gui/window_bases.h"
#include "model/project.h"
#include "pipeline/presets_link.h"

class CPostProcessing;
class HDRPresetGroupBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QMenu;
class QScrollArea;

// A filter button: its category key and its label without the count.
class _QPushButton : public QPushButton {
    Q_OBJECT
public:
    _QPushButton(QWidget* parent, const QString& label, const QString& key);
    QString m_strKey;
    QString m_strLabel;
};

class HDRPresetsDockWidget : public HDRDockWidget, public IProject, public kfpipeline::IPresetsDock {
    Q_OBJECT
public:
    HDRPresetsDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPresetsDockWidget() override;

    // The one dock, null when none exists.
    static HDRPresetsDockWidget* Instance();

    // --- project ---
    void Save(QSettings* settings, const QString& dataFolder) override;
    void Load(QSettings* settings, const QString& dataFolder) override;

    // --- preview machinery (the seam the main window calls) ---
    void StopTileTimer() override;
    void StartTileTimer(int intervalMs) override;
    void StopPreviewTimer() override;
    // 1: the selected tile's preview now, the rest from the timer; 0: every
    // preview now. Then the selected preset is applied to the main image.
    void RecalculatePresets(int mode) override;
    void resetCalculatedStates() override;
    void resetLabelHighlights() override;
    HDRPresetGroupBox* GetSelectedPresetGroupBox() const override;
    QSize TileLabelSize(HDRPresetGroupBox* tile) const override;
    void SetTilePixmap(HDRPresetGroupBox* tile, const QPixmap& pixmap) override;
    void SetTileCalculated(HDRPresetGroupBox* tile, bool calculated) override;
    void EnableTileButtons(HDRPresetGroupBox* tile) override;
    // Acquire and release of the program-wide preview pause.
    static void PausePreviews();
    static void scheduleRefresh();
    bool IsPreviewTimerActive() const { return m_PreviewTimer.isActive(); }
    int PreviewTimerInterval() const { return m_PreviewTimer.interval(); }
    bool IsPreviewRunning() const { return m_iRunningPreview > 0; }

    // --- operations for other parts of the program ---
    void SetGreyScaleForAll(float hue, float intensity) override;
    void SetFilmTypeForAll(int filmType) override;
    void SetStructureForAll(int type, float f1, float f2, float f3, float f4, float f5, bool flag, int i1, int i2,
                            int i3, int i4) override;
    HDRPresetGroupBox* GetPresetGroupBox(int index) const;
    int PresetCount() const { return m_vPresetGroupBoxes.size(); }
    int IndexOf(HDRPresetGroupBox* tile) const { return m_vPresetGroupBoxes.indexOf(tile); }
    void ClearPreviews();
    void ReloadAllPresets();
    void ScrollToSelectedPreset();
    void ArrangePresetGroupBoxes();
    void ActivateFirstPresetInCategory();
    void EnableFilterButtons();
    void ScrollToEnd();
    HDRPresetGroupBox* CreatePresetGroupBox(const QString& path, bool editable);
    QString GetCheckedFilterLabel() const;
    void getInfoText(QString& text) override;
    // The dock's context menu (combine, import, export, gallery, browser);
    // the caller owns it.
    QMenu* CreateContextMenu(QWidget* parent);

    // Import code of a preset file: 0 importable, 1 no time stamp, 2 no
    // name, 3 no category, 4 newer program or other product family,
    // 5 already present, 6 an add-on preset.
    int CheckImportPreset(const QString& path) const;
    // A time stamp no tile and no earlier call has used.
    int NewTimeStamp();
    // The folders the dock reads.
    static QString SystemFolder();
    QString UserFolder() const;
    // A file name for the gallery from a preset's title: no path
    // separators, reserved or control characters, no leading dots, at most
    // 100 characters.
    static QString SafeFileName(const QString& name);
    // The report of the last import (HTML).
    QString LastImportReport() const { return m_strLastImportReport; }
    // The page of the last gallery.
    QString LastGalleryPage() const { return m_strLastGalleryPage; }

    _QPushButton* FilterButton(int index) const { return index >= 0 && index < m_vFilterButtons.size() ? m_vFilterButtons[index] : nullptr; }
    int FilterButtonCount() const { return m_vFilterButtons.size(); }
    QScrollArea* TilesArea() const { return m_pTilesArea; }
    QWidget* FilterWidget() const { return m_pFilterWidget; }

    // Whether a change of filter activates a preset.
    bool m_bActivate = true;

signals:
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox);
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox, bool bPreview);
    void combineClicked();

public slots:
    void labelClicked(HDRPresetGroupBox* tile);
    void setAllVisibleStates();
    void filterButtonClicked();
    void favouritePresetClicked(HDRPresetGroupBox* tile);
    void combineButtonClicked();
    void updateSearchFilterList();
    void copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, const QString& DisplayName);
    void deletePresetClicked(HDRPresetGroupBox* tile);
    void movePresetUpClicked(HDRPresetGroupBox* tile);
    void movePresetDownClicked(HDRPresetGroupBox* tile);
    QString createNewPresetFilePath();
    void createNewPresetFromFilePath(const QString& FilePath);
    void importButtonClicked();
    void exportButtonClicked();
    void galleryButtonClicked();
    void presetBrowserButtonClicked();
    void createOnePreview();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateFilterWidget();
    void AddFilterButton(QWidget* parent, const QString& label, const QString& key, int height);
    void UpdateFilterButtonTexts();
    void filterButtonClicked(_QPushButton* button);
    void showNewUserPreset(const QString& path);
    void movePreset(HDRPresetGroupBox* tile, int direction);
    void applyTile(HDRPresetGroupBox* tile);
    QString fileChooserStart() const;
    // Waits until no batch run holds the run lock, at most 2000 ms.
    void waitForRunLock();
    QStringList presetFiles(const QString& folder, const QStringList& filters) const;

    QWidget* m_pFilterWidget = nullptr;
    QVarLengthArray<_QPushButton*, 256> m_vFilterButtons;
    QStringList m_vFilterLabels;
    // Declared for a search field the dock does not show.
    QComboBox* m_pSearchTagComboBox = nullptr;
    QLineEdit* m_pSearchLineEdit = nullptr;
    QStringList m_vSearchTags;
    QScrollArea* m_pTilesArea = nullptr;
    QGridLayout* m_pTilesGrid = nullptr;
    QVector<HDRPresetGroupBox*> m_vPresetGroupBoxes;
    int m_iPendingScrollVer = -1;
    int m_iPendingScrollHor = -1;
    QString m_strInfoText;
    QTimer m_PreviewTimer;
    int m_iRunningPreview = 0;
    // A stop that arrived while a tick ran: the tick stops the timer on return.
    bool m_bStopRequested = false;
    bool m_bFirstVisibleStates = true;
    int m_iLastTimeStamp = 0;
    QString m_strLastImportReport;
    QString m_strLastGalleryPage;
};
