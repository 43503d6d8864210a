// The RAW development options survive from one run to the next in
// "rawdev.ini": 48 keys, each naming one widget of the dialog. The white
// balance, the two alignment sliders and the remembered group states are not
// kept. The file is replaced as a whole through a temporary file; a value that
// cannot be read, or a list index outside its list, leaves the widget at its
// default and is named in the log.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <cmath>
#include <vector>

#include "files/ini_file.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui/log.h"
#include "gui/raw/raw_development_window.h"
#include "platform/user_paths.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {

// Selects the cast and the accessor for a widget. Group is apart from Check because QGroupBox is
// not a QAbstractButton, though both store a bool.
enum class EKind { Check, Group, Index, Scale, Slider };

// One line of the settings file. The widget is held as a plain QObject and cast back with
// static_cast, which checks nothing, so kind has to match the widget's real class.
struct SKey {
    const char* key;
    EKind kind;
    QObject* widget;
};

// The one list that saving and loading share, so a widget added here is handled in both
// directions. The pointers are read at the time of the call, so every widget must have been built.
// The key strings are the file format: after renaming one, the value stored under the old name is
// no longer found.
std::vector<SKey> keyTable(HDRRAWDevelopmentWindow* w) {
    return {
        {"Typ1Button", EKind::Check, w->m_pTyp1Button},
        {"Typ2Button", EKind::Check, w->m_pTyp2Button},
        {"Typ3Button", EKind::Check, w->m_pTyp3Button},
        {"Typ4Button", EKind::Check, w->m_pTyp4Button},
        {"Typ5Button", EKind::Check, w->m_pTyp5Button},
        {"Typ6Button", EKind::Check, w->m_pTyp6Button},
        {"Typ7Button", EKind::Check, w->m_pTyp7Button},
        {"Typ8Button", EKind::Check, w->m_pTyp8Button},
        {"Typ9Button", EKind::Check, w->m_pTyp9Button},
        {"m_pColorspaceGroupBox", EKind::Group, w->m_pColorspaceGroupBox},
        {"m_pColorspaceComboBox", EKind::Index, w->m_pColorspaceComboBox},
        {"m_pOrientationCheckBox", EKind::Check, w->m_pOrientationCheckBox},
        {"m_pRAWOptimizeCheckBox", EKind::Check, w->m_pRAWOptimizeCheckBox},
        {"m_pScaleSpinBox", EKind::Scale, w->m_pScaleSpinBox},
        {"m_pScaleComboBox", EKind::Index, w->m_pScaleComboBox},
        {"m_pWhiteBalanceGroupBox", EKind::Group, w->m_pWhiteBalanceGroupBox},
        {"m_pDenoiseGroupBox", EKind::Group, w->m_pDenoiseGroupBox},
        {"m_pDenoiseQualityButton1", EKind::Check, w->m_pDenoiseQualityButton1},
        {"m_pDenoiseQualityButton2", EKind::Check, w->m_pDenoiseQualityButton2},
        {"m_pDenoiseQualityButton3", EKind::Check, w->m_pDenoiseQualityButton3},
        {"m_pDenoiseSlider", EKind::Slider, w->m_pDenoiseSlider},
        {"m_pDenoiseDarkCheckBox", EKind::Check, w->m_pDenoiseDarkCheckBox},
        {"m_pDenoiseHotPixelCheckBox", EKind::Check, w->m_pDenoiseHotPixelCheckBox},
        {"m_pOptimizeGroupBox", EKind::Group, w->m_pOptimizeGroupBox},
        {"m_pOptimizeExposureCheckBox", EKind::Check, w->m_pOptimizeExposureCheckBox},
        {"m_pOptimizeDarkGreyCheckBox", EKind::Check, w->m_pOptimizeDarkGreyCheckBox},
        {"m_pOptimizeLightsCheckBox", EKind::Check, w->m_pOptimizeLightsCheckBox},
        {"m_pOptimizeUseSensorDataCheckBox", EKind::Check, w->m_pOptimizeUseSensorDataCheckBox},
        {"m_pAlignmentGroupBox", EKind::Group, w->m_pAlignmentGroupBox},
        {"m_pAlignmentQualityButton1", EKind::Check, w->m_pAlignmentQualityButton1},
        {"m_pAlignmentQualityButton2", EKind::Check, w->m_pAlignmentQualityButton2},
        {"m_pAlignmentQualityButton3", EKind::Check, w->m_pAlignmentQualityButton3},
        {"m_pAlignmentQualityButton4", EKind::Check, w->m_pAlignmentQualityButton4},
        {"m_pAlignmentAutoCropCheckBox", EKind::Check, w->m_pAlignmentAutoCropCheckBox},
        {"m_pAlignmentReduceArtifactsComboBox", EKind::Index, w->m_pAlignmentReduceArtifactsComboBox},
        {"m_pAlignmentDisplacementCheckBox", EKind::Check, w->m_pAlignmentDisplacementCheckBox},
        {"m_pAlignmentRotateCheckBox", EKind::Check, w->m_pAlignmentRotateCheckBox},
        {"m_pAlignmentZoomCheckBox", EKind::Check, w->m_pAlignmentZoomCheckBox},
        {"m_pAlignmentDetailCheckBox", EKind::Check, w->m_pAlignmentDetailCheckBox},
        {"m_pAlignmentMicroDetailsCheckBox", EKind::Check, w->m_pAlignmentMicroDetailsCheckBox},
        {"m_pAlignmentAlignGeneticCheckBox", EKind::Check, w->m_pAlignmentAlignGeneticCheckBox},
        {"m_pDeGhostGroupBox", EKind::Group, w->m_pDeGhostGroupBox},
        {"m_pDeGhostLocalCheckBox", EKind::Check, w->m_pDeGhostLocalCheckBox},
        {"m_pDeGhostLocalComboBox", EKind::Index, w->m_pDeGhostLocalComboBox},
        {"m_pDeGhostBlendSlider", EKind::Slider, w->m_pDeGhostBlendSlider},
        {"m_pDeGhostSlider", EKind::Slider, w->m_pDeGhostSlider},
        {"m_pDeGhostPanoramaCheckBox", EKind::Check, w->m_pDeGhostPanoramaCheckBox},
        {"m_pShowAgainCheckBox", EKind::Check, w->m_pShowAgainCheckBox},
    };
}

// The three texts go into one arg() call, which fills all places in a single pass. A "%3" inside
// the bad value is therefore printed as it is.
void logBadValue(const QString& file, const char* key, const QVariant& value) {
    GUI::Log(QStringLiteral("%1: bad value \"%2\" for %3, the default stays").arg(file, value.toString(),
                                                                                   QLatin1String(key)));
}

// "true"/"false" as the settings library writes them, and 1/0.
bool readBool(const QVariant& v, bool* ok) {
    if (v.typeId() == QMetaType::Bool) {
        *ok = true;
        return v.toBool();
    }
    // QVariant::toBool() would take nearly any non-empty text as true, so the text is compared
    // here. " TRUE " becomes "true" and is accepted, while "yes" sets ok to false.
    const QString s = v.toString().trimmed().toLower();
    *ok = s == QLatin1String("true") || s == QLatin1String("false") || s == QLatin1String("1") ||
          s == QLatin1String("0");
    // An unreadable value returns false as well, so the caller has to look at ok first.
    return s == QLatin1String("true") || s == QLatin1String("1");
}

}  // namespace

// "rawdev" gives "rawdev.ini" in the user's settings folder. The folder has to end in a separator,
// as none is added.
QString HDRRAWDevelopmentWindow::SettingsPath(const QString& name) {
    return kf::platform::userSettingsFolder() + name + QStringLiteral(".ini");
}

// Stores every entry of keyTable(), hidden and disabled widgets included, so the file also carries
// options the user cannot see.
void HDRRAWDevelopmentWindow::SaveSettings(const QString& name) {
    std::vector<std::pair<QString, QVariant>> values;
    for (const SKey& k : keyTable(this)) {
        QVariant v;
        switch (k.kind) {
            case EKind::Check: v = static_cast<QAbstractButton*>(k.widget)->isChecked(); break;
            case EKind::Group: v = static_cast<QGroupBox*>(k.widget)->isChecked(); break;
            case EKind::Index: v = static_cast<QComboBox*>(k.widget)->currentIndex(); break;
            case EKind::Scale: v = static_cast<QDoubleSpinBox*>(k.widget)->value(); break;
            case EKind::Slider: v = static_cast<HDRSlider*>(k.widget)->getValueF(); break;
        }
        values.emplace_back(QLatin1String(k.key), v);
    }
    kf::files::WriteIniValuesAtomically(SettingsPath(name), values);
}

// Changes only the widgets whose key is present and readable, and leaves the others in their
// current state. "Default" thus means what the widgets held before the call, which is why the
// constructor runs defaultClicked() first.
void HDRRAWDevelopmentWindow::LoadSettings(const QString& name) {
    const QString path = SettingsPath(name);
    if (kf::platform::pathExists(path)) {  // a link to nothing too: its reader names it
        const QString file = name + QStringLiteral(".ini");
        // ini below refers into this object, so it has to live until the loop is done.
        const kf::platform::CUserSettingsFile stored(path);
        const QSettings& ini = stored.settings();
        for (const SKey& k : keyTable(this)) {
            const QString key = QLatin1String(k.key);
            // A missing key is no error and is not logged, so a file with fewer keys still loads.
            if (!ini.contains(key)) continue;
            const QVariant v = ini.value(key, QVariant());
            bool ok = false;
            switch (k.kind) {
                case EKind::Check:
                case EKind::Group: {
                    const bool on = readBool(v, &ok);
                    // Leaves only the switch. The bad value is then logged below the switch, like
                    // that of the other kinds.
                    if (!ok) break;
                    if (k.kind == EKind::Group)
                        static_cast<QGroupBox*>(k.widget)->setChecked(on);
                    else
                        static_cast<QAbstractButton*>(k.widget)->setChecked(on);
                    break;
                }
                case EKind::Index: {
                    // Only an index of the list: anything else would leave the
                    // list without a current entry, and the loading code would
                    // index its tables with it.
                    auto* box = static_cast<QComboBox*>(k.widget);
                    // With the six scale methods, "5" is accepted, while "6", "-1" and "abc" are
                    // refused.
                    const int index = v.toInt(&ok);
                    ok = ok && index >= 0 && index < box->count();
                    if (ok) box->setCurrentIndex(index);
                    break;
                }
                case EKind::Scale: {
                    const double value = v.toDouble(&ok);
                    ok = ok && std::isfinite(value);
                    if (ok) static_cast<QDoubleSpinBox*>(k.widget)->setValue(value);
                    break;
                }
                case EKind::Slider: {
                    const float t = v.toFloat(&ok);
                    // The same check as for the scale, as toFloat() accepts "nan" and "inf" too.
                    ok = ok && std::isfinite(t);
                    if (ok) static_cast<HDRSlider*>(k.widget)->setValueF(t);
                    break;
                }
            }
            if (!ok) logBadValue(file, k.key, v);
        }
    }
    // setChecked() sends toggled but not clicked, and the de-ghosting slot hangs on clicked.
    // Without this call the method list would keep its old enabled state after loading.
    applyDeGhostRule();
    // Needed during construction, when the widgets are not yet connected to renew the copy. It
    // also runs when there was no file.
    refreshImportSettings();
}
