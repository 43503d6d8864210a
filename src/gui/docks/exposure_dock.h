// The main window's dock of the current exposure series: one exposure panel
// filled with the series' first exposure, a weight-preset selector that is
// built but kept hidden, and a transparent spacer. It passes the panel's
// edits on to the main window (its parent), keeps the weight-preset index in
// project files and supplies its information text.
#pragma once

#include "gui/window_bases.h"
#include "model/project.h"

class CExposureSeries;
class HDRExposureGroupBox;
class QGroupBox;

namespace GUI {
class CComboBox;
}

class HDRExposureDockWidget : public HDRDockWidget, public IProject {
    Q_OBJECT
public:
    // The weight presets, in the selector's order.
    enum EWeightPreset { eWeightCustom = 0, eWeightEqual, eWeightLuminance, eWeightCongruence,
                         eWeightLuminanceCongruence, eWeightPresetCount };

    // The panel's signals go to the slots of the same names of the parent,
    // where it has them (the main window).
    HDRExposureDockWidget(const QString& title, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRExposureDockWidget() override;

    // Rebuilds the panel and the stored title from the series (null: empty);
    // with thumbnailsOnly only the pictures are redrawn.
    void UpdateExposures(CExposureSeries* series, bool thumbnailsOnly);
    // Clears the panel's display toggle when the series holds an exposure.
    void ResetDisplayToggle(CExposureSeries* series);
    void ScrollToTop();

    void getInfoText(QString& text) override;
    void Save(QSettings* settings, const QString& dataFolder) override;
    void Load(QSettings* settings, const QString& dataFolder) override;

    HDRExposureGroupBox* GroupBox() const { return m_pGroupBox; }
    GUI::CComboBox* WeightPresetComboBox() const { return m_pWeightPresetComboBox; }
    QGroupBox* WeightPresetGroup() const { return m_pWeightPresetGroup; }
    QWidget* Spacer() const { return m_pSpacer; }
    int ShownCount() const { return m_iCount; }

public slots:
    // Both thumbnails unselected.
    void resetLabelHighlights();
    // Applies the weight preset to the current series.
    void comboBoxIndexChanged(int index);
    // Sets the selector's index without applying a preset.
    void ResetPresetToIndex(int index);

private:
    HDRExposureGroupBox* m_pGroupBox = nullptr;
    int m_iCount = 0;  // exposures shown: 0 or 1
    GUI::CComboBox* m_pWeightPresetComboBox = nullptr;
    QGroupBox* m_pWeightPresetGroup = nullptr;
    QWidget* m_pSpacer = nullptr;
};
