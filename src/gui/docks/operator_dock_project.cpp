// The merge operator dock's key group "OperatorDock" of a project file: the
// operator and preset, every parameter slider, the dynamics, the depth map
// and the de-ghosting group. The fusion method and the scenario are not kept.
//
// A project file is outside input: an index outside its list or a value
// that is no number keeps the default and leaves a log line.
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <cmath>
#include <limits>

#include "gui/controls.h"
#include "gui/docks/operator_dock.h"
#include "gui/hdr_slider.h"
#include "gui/log.h"
#include "gui/raw/raw_development_window.h"
#include "model/project_values.h"

namespace {

QString key(const char* name) { return QStringLiteral("OperatorDock/") + QLatin1String(name); }

QString parameterKey(int row, int slot) {
    return QStringLiteral("OperatorDock/Operator%1/Parameter%2")
        .arg(row, 4, 10, QLatin1Char('0'))
        .arg(slot, 4, 10, QLatin1Char('0'));
}

void logBad(const QString& k, const QString& text, const QString& used) {
    GUI::Log(QStringLiteral("HDROperatorDockWidget::Load() -> ") + k + QStringLiteral(" \"") + text.left(40) +
             QStringLiteral("\" is invalid, using ") + used + QStringLiteral("."));
}

// An index into a list of `count` entries; a missing key gives `fallback`
// silently, anything else outside 0..count-1 with a log line.
int readIndex(QSettings* s, const QString& k, int count, int fallback) {
    if (!s->contains(k)) return fallback;
    qint64 v = 0;
    if (count > 0 && kfproject::ReadInt(s, k, 0, count - 1, &v)) return int(v);
    logBad(k, s->value(k).toString(), QString::number(fallback));
    return fallback;
}

// A normalised value in [0, 1]; a missing key gives `fallback` silently, a
// text that is no finite number `fallback` with a log line, and a number
// outside the range is clamped with a log line.
float readUnit(QSettings* s, const QString& k, float fallback) {
    if (!s->contains(k)) return fallback;
    const QString text = s->value(k).toString();
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        logBad(k, text, QString::number(fallback));
        return fallback;
    }
    if (v < 0.0 || v > 1.0) {
        const float clamped = v < 0.0 ? 0.0f : 1.0f;
        logBad(k, text, QString::number(clamped));
        return clamped;
    }
    return float(v);
}

// A stored switch: "true"/"false" (or 1/0); anything else keeps `fallback`.
bool readBool(QSettings* s, const QString& k, bool fallback) {
    const QString text = s->value(k).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
    logBad(k, text, fallback ? QStringLiteral("true") : QStringLiteral("false"));
    return fallback;
}

// A normalised slider value from the file, or the slider's default.
void loadSlider(QSettings* s, const QString& k, HDRSlider* slider) {
    const float v = readUnit(s, k, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(v)) slider->resetToDefault();
    else slider->setValueF(v);
}

}  // namespace

void HDROperatorDockWidget::Save(QSettings* settings, const QString& dataFolder) {
    (void)dataFolder;
    if (!settings) return;
    settings->setValue(key("Preset"), m_pPresetComboBox->currentIndex());
    settings->setValue(key("Operator"), m_pOperatorList->currentRow());
    for (int row = 0; row < int(m_iOperatorCount); ++row)
        for (int slot = 0; slot < kfops::kParameterSlots; ++slot)
            if (const HDRSlider* s = m_pParameterSliders[size_t(row)][size_t(slot)])
                settings->setValue(parameterKey(row, slot), s->getValueF());
    settings->setValue(key("Sigmoid"), m_pSigmoidSlider->getValueF());
    settings->setValue(key("DepthSmooth"), m_pDepthmapSmoothSlider->getValueF());
    settings->setValue(key("DepthInverted"), m_pDepthmapInvertButton->isChecked());
    settings->setValue(key("m_pDeGhostGroupBox"), m_pDeGhostGroupBox->isChecked());
    settings->setValue(key("m_pDeGhostLocalCheckBox"), m_pDeGhostLocalCheckBox->isChecked());
    settings->setValue(key("m_pDeGhostLocalComboBox"), m_pDeGhostLocalComboBox->currentIndex());
    settings->setValue(key("m_pDeGhostBlendSlider"), m_pDeGhostBlendSlider->getValueF());
    settings->setValue(key("m_pDeGhostSlider"), m_pDeGhostSlider->getValueF());
    settings->setValue(key("m_pDeGhostPanoramaCheckBox"), m_pDeGhostPanoramaCheckBox->isChecked());
}

void HDROperatorDockWidget::Load(QSettings* settings, const QString& dataFolder) {
    (void)dataFolder;
    if (!settings) return;
    const bool wasBlocked = blockSignals(true);

    // The stored operator, preset and sliders are the state that was saved:
    // they are set as they are, without the preset logic of a user's choice
    // (which would send a modified preset back to the first one, apply that
    // one's values and move the operator, so the project drifted with every
    // save and open).
    m_bLoadingProject = true;
    // Parameters: an absent key sets the slider to 0, not to its default.
    for (int row = 0; row < int(m_iOperatorCount); ++row)
        for (int slot = 0; slot < kfops::kParameterSlots; ++slot)
            if (HDRSlider* s = m_pParameterSliders[size_t(row)][size_t(slot)])
                s->setValueF(readUnit(settings, parameterKey(row, slot), 0.0f));
    m_pOperatorList->setCurrentRow(readIndex(settings, key("Operator"), m_pOperatorList->count(), 0));

    const QString presetKey = key("Preset");
    const int presets = m_pPresetComboBox->count();
    const bool presetStored = settings->contains(presetKey);
    if (presetStored) {
        qint64 preset = 0;
        if (presets > 0 && kfproject::ReadInt(settings, presetKey, 0, presets - 1, &preset)) {
            m_pPresetComboBox->setCurrentIndex(int(preset));
        } else {
            // Index 0 is shown without being applied: the loaded sliders stay.
            logBad(presetKey, settings->value(presetKey).toString(), QStringLiteral("0"));
            m_pPresetComboBox->SetCurrentIndex(0, true);
        }
    }
    m_bLoadingProject = false;
    // What choosing the row shows besides the stack (which follows the list).
    {
        const QListWidgetItem* item = m_pOperatorList->currentItem();
        m_pParameterGroupBox->setTitle(item ? item->text() : QString());
    }
    UpdateSmoothingGroup();
    // A project without a preset takes the first one's values as if chosen.
    if (!presetStored) m_pPresetComboBox->setCurrentIndex(0);

    loadSlider(settings, key("Sigmoid"), m_pSigmoidSlider);
    UpdateDynamicsIllustration();
    loadSlider(settings, key("DepthSmooth"), m_pDepthmapSmoothSlider);
    const QString inverted = key("DepthInverted");
    m_pDepthmapInvertButton->setChecked(settings->contains(inverted) && readBool(settings, inverted, false));

    m_pMetricComboBox->SetCurrentIndex(0, true);
    m_pFusionComboBox->SetCurrentIndex(0, true);
    UpdateFusionMode();

    {
        const QSignalBlocker b1(m_pDeGhostLocalCheckBox), b2(m_pDeGhostLocalComboBox), b3(m_pDeGhostBlendSlider),
            b4(m_pDeGhostSlider), b5(m_pDeGhostPanoramaCheckBox);
        m_pDeGhostGroupBox->setChecked(false);
        m_pDeGhostLocalCheckBox->setChecked(true);
        m_pDeGhostLocalComboBox->setCurrentIndex(2);
        m_pDeGhostBlendSlider->resetToDefault();
        m_pDeGhostSlider->resetToDefault();

        auto loadBool = [&](const char* name, QAbstractButton* button) {
            if (settings->contains(key(name))) button->setChecked(readBool(settings, key(name), button->isChecked()));
        };
        if (settings->contains(key("m_pDeGhostGroupBox")))
            m_pDeGhostGroupBox->setChecked(readBool(settings, key("m_pDeGhostGroupBox"), false));
        loadBool("m_pDeGhostLocalCheckBox", m_pDeGhostLocalCheckBox);
        const int methods = m_pDeGhostLocalComboBox->count();
        m_pDeGhostLocalComboBox->setCurrentIndex(readIndex(settings, key("m_pDeGhostLocalComboBox"), methods, 2));
        loadSlider(settings, key("m_pDeGhostBlendSlider"), m_pDeGhostBlendSlider);
        loadSlider(settings, key("m_pDeGhostSlider"), m_pDeGhostSlider);
        loadBool("m_pDeGhostPanoramaCheckBox", m_pDeGhostPanoramaCheckBox);

        syncDeGhostIntoDialog();
        UpdateDeGhostMethodEnabled();
    }
    blockSignals(wasBlocked);
}
