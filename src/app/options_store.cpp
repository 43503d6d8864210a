// The options store: "options.ini", the page defaults and the accessors that
// the rest of the program reads the settings through.
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "app/options_window.h"
#include "app/ordered_ini.h"
#include "app/program_settings.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/mp_types.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui/log.h"
#include "platform/safe_file.h"
#include "model/model_services.h"
#include "platform/user_paths.h"

namespace {

// Moves settings between "options.ini" and the widgets of the options window, which hold the live
// values: accessors such as getPath() read the widgets, so they also see edits that were not
// applied yet. readOptions() fills the widgets through COptionsReader and hands some values on to
// the calculation core and the model; applyClicked() does the reverse, collecting the widget
// states in an ordered writer and saving them. setTabDefaults() resets chosen pages without
// writing the file. setDiskSizeRange() has to run before readOptions(), because the stored undo
// limit is checked against the spin box range it sets. A stored value that cannot be used is
// logged and replaced, so a damaged file does not stop the reading.
void logBadValue(const QString& key, const QVariant& raw, const QString& used) {
    GUI::Log(QStringLiteral("HDROptionsWindow::readOptions() -> Bad value for %1: \"%2\", using %3")
                 .arg(key, raw.toString(), used));
}

// Typed reading of "options.ini": a value that does not convert or lies
// outside its range becomes the default (or is clamped), with a log line.
class COptionsReader {
public:
    // A link, pipe, device or huge file in the file's place gives the
    // defaults (the reader logs it by name).
    explicit COptionsReader(const QString& path) : m_File(path), m_Settings(m_File.settings()) {}

    // Callers ask this first for optional keys. A missing key reaches the typed readers as an
    // invalid value, which they would log as bad and replace, whereas skipping the read leaves the
    // widget as it is.
    bool has(const QString& key) const { return m_Settings.contains(key); }
    // A missing key gives an empty string and no log line.
    QString text(const QString& key) const { return m_Settings.value(key).toString(); }

    // Accepts a real bool, "true" or "false" in any case and with blanks around it, or an integer,
    // where nonzero means true. So " True " and "2" are both true, while "yes" is logged and gives
    // def.
    bool boolean(const QString& key, bool def) const {
        const QVariant v = m_Settings.value(key);
        if (v.typeId() == QMetaType::Bool) return v.toBool();
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true")) return true;
        if (s == QLatin1String("false")) return false;
        bool ok = false;
        const int n = s.toInt(&ok);
        if (ok) return n != 0;
        logBadValue(key, v, def ? QStringLiteral("true") : QStringLiteral("false"));
        return def;
    }

    // Valid values run from 0 to count - 1. One outside is not clamped but replaced by def, since
    // the nearest entry of a list is no closer in meaning: with count 4 a stored 4 gives def, not
    // 3. def itself is not checked against count.
    int index(const QString& key, int count, int def) const {
        const QVariant v = m_Settings.value(key);
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok && n >= 0 && n < count) return n;
        logBadValue(key, v, QString::number(def));
        return def;
    }

    // A check state written as 0 or 2; any other number counts as checked.
    bool checkState(const QString& key, bool def) const { return boolean(key, def); }

    // Reads a slider position in the range 0 to 1. Text that is no number gives def, a number
    // outside the range is moved to the nearer end: 1.5 becomes 1.
    float position(const QString& key, float def) const {
        const QVariant v = m_Settings.value(key);
        float f = 0.0f;
        if (!kfapp::VariantToFloat(v, &f)) {
            logBadValue(key, v, QString::number(def));
            return def;
        }
        if (f < 0.0f || f > 1.0f) {
            const float c = std::clamp(f, 0.0f, 1.0f);
            logBadValue(key, v, QString::number(c));
            return c;
        }
        return f;
    }

    // Needs lo <= hi, as std::clamp requires it. A value out of range is clamped, so 12 with the
    // limits 0.1 and 9.9 gives 9.9.
    double number(const QString& key, double def, double lo, double hi) const {
        const QVariant v = m_Settings.value(key);
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Infinity and NaN have to be caught here: NaN compares false with both limits below and
        // would be returned unchanged.
        if (!ok || !std::isfinite(d)) {
            logBadValue(key, v, QString::number(def));
            return def;
        }
        if (d < lo || d > hi) {
            const double c = std::clamp(d, lo, hi);
            logBadValue(key, v, QString::number(c));
            return c;
        }
        return d;
    }

private:
    // Must stay declared before m_Settings. Members are initialised in the order of declaration,
    // and the reference is obtained from this object.
    kf::platform::CUserSettingsFile m_File;
    QSettings& m_Settings;
};

QString settingsFolder() { return kf::platform::userSettingsFolder(); }

}  // namespace

// The name is appended without a separator, so the folder string has to end with one.
QString HDROptionsWindow::OptionsFilePath() { return settingsFolder() + QStringLiteral("options.ini"); }

// Proposes a tenth of the disk that holds the settings folder as undo limit and allows 1 up to the
// whole size in full GB. A total of 500.7 proposes 50 and gives the range 1 to 500.
void HDROptionsWindow::setDiskSizeRange() {
    // The negative start value marks the size as unknown. If it stays so, no proposal is made and
    // the range shrinks to 1 to 1.
    double total = -1.0, freeGB = -1.0;
    // The folder may not exist on a first start, so it is created before the disk is queried
    // through its path.
    QDir().mkpath(settingsFolder());
    MP_UI_GetDiskSpaceGB(QFile::encodeName(settingsFolder()).constData(), &total, &freeGB);
    if (total > 0.0) m_pUndoSafetySpinBox->setValue(double(int(total / 10.0)));
    // The inner cast drops the fraction, and std::max keeps the upper limit from falling below the
    // lower one on a tiny or unknown disk. Setting the range also lifts a proposal of 0, as a
    // total of 8 yields, to 1.
    m_pUndoSafetySpinBox->setRange(1.0, std::max(1.0, double(int(total))));
}

// ---------------------------------------------------------------- reading

void HDROptionsWindow::readOptions() {
    const COptionsReader in(OptionsFilePath());

    // The order is the index order of m_pPathLineEdit, which applyClicked() and the callers of
    // getPath() rely on too.
    static const char* const pathKeys[5] = {"paths/projects", "paths/series", "paths/single", "paths/results",
                                            "paths/presets"};
    // Read without has(), so a missing key empties the field.
    for (int i = 0; i < 5; ++i) m_pPathLineEdit[i]->setText(in.text(QLatin1String(pathKeys[i])));

    // As with the other keys guarded by has(), the fallback passed here counts only for an
    // unreadable value; a missing key leaves the widget untouched.
    if (in.has(QStringLiteral("external/useoriginalpath")))
        m_pOriginalPathCheckBox->setChecked(in.boolean(QStringLiteral("external/useoriginalpath"), true));
    // The limit is the current number of entries, so the combo box must be filled before the
    // options are read.
    if (in.has(QStringLiteral("external/saveformat")))
        m_pExportFormatComboBox->setCurrentIndex(
            in.index(QStringLiteral("external/saveformat"), m_pExportFormatComboBox->count(), 2));

    // The first editor is preselected, so a file without "external/index" still ends with a valid
    // choice.
    m_iEditorIndex = 0;
    m_pEditorLineEdit[0]->setText(in.text(QStringLiteral("external/editor")));
    // Slot 0 is empty because the first editor has the plain key read above. The loop over this
    // table therefore has to start at 1.
    static const char* const editorKeys[4] = {nullptr, "external/editor_cs6", "external/editor_lr4",
                                              "external/editor_ele11"};
    for (int i = 1; i < 4; ++i)
        if (in.has(QLatin1String(editorKeys[i]))) m_pEditorLineEdit[i]->setText(in.text(QLatin1String(editorKeys[i])));
    if (in.has(QStringLiteral("external/index"))) m_iEditorIndex = in.index(QStringLiteral("external/index"), 4, 0);
    // Exactly one box ends up checked, the one for m_iEditorIndex, which lies between 0 and 3
    // here.
    for (int i = 0; i < 4; ++i) m_pEditorCheckBox[i]->setChecked(i == m_iEditorIndex);

    if (in.has(QStringLiteral("external/exportprefix")))
        m_pExportPrefixLineEdit->setText(in.text(QStringLiteral("external/exportprefix")));
    if (in.has(QStringLiteral("external/exportsuffix")))
        m_pExportSuffixLineEdit->setText(in.text(QStringLiteral("external/exportsuffix")));

    if (in.has(QStringLiteral("gamma/value")))
        m_pGammaSpinBox->setValue(float(in.number(QStringLiteral("gamma/value"), 2.2, 0.1, 9.9)));
    if (in.has(QStringLiteral("gamma/view")))
        m_pGammaViewCheckBox->setChecked(in.boolean(QStringLiteral("gamma/view"), false));
    else m_pGammaViewCheckBox->setChecked(false);
    // Passed on in either case, so the model follows the box even when the file has no
    // "gamma/view".
    kfmodel::SetDisplayGamma(m_pGammaViewCheckBox->isChecked());

    // findData() returns -1 for a locale that the list does not offer; the current selection then
    // stays.
    const int language = m_pLanguageComboBox->findData(CProgramSettings::Instance()->m_sLocale);
    if (language >= 0) m_pLanguageComboBox->setCurrentIndex(language);

    // A disabled box is always unchecked first, whatever the file says. For an enabled one a
    // missing key counts as off, and has() is tested first so that this causes no log line.
    if (m_pOpenCLCheckBox->isEnabled())
        m_pOpenCLCheckBox->setChecked(in.has(QStringLiteral("OpenCL/activated")) &&
                                      in.checkState(QStringLiteral("OpenCL/activated"), true));
    else m_pOpenCLCheckBox->setChecked(false);
    // OpenCL is on at every start where it is available; the stored value
    // only matters within one run, once the user switched it off.
    if (MP_UI_GetCalcForceMode() == 0) m_pOpenCLCheckBox->setChecked(true);

    if (in.has(QStringLiteral("compression/level"))) {
        // The slider has to be set before the next line, because getCompressionLevel() reads the
        // level back from it.
        m_pCompressionSlider->setValueF(in.position(QStringLiteral("compression/level"), 0.2f));
        MP_UI_SetCompressionLevel(getCompressionLevel());
        anythingChanged();
    }
    if (in.has(QStringLiteral("compression/undosave"))) {
        m_pUndoSaveCheckBox->setChecked(in.boolean(QStringLiteral("compression/undosave"), true));
        MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
        anythingChanged();
    }
    // The stored number is the place in the list, not the number of undo steps;
    // getUndoLevelCount() translates it. The fallback 5 is the last entry of its table.
    if (in.has(QStringLiteral("compression/undoamountindex")))
        m_pUndoMaxAmount->setCurrentIndex(
            in.index(QStringLiteral("compression/undoamountindex"), m_pUndoMaxAmount->count(), 5));
    // Limits and fallback come from the spin box itself, as prepared by setDiskSizeRange(). If the
    // settings now lie on a smaller disk, a stored 800 with a maximum of 500 becomes 500.
    if (in.has(QStringLiteral("compression/undosafetymem")))
        m_pUndoSafetySpinBox->setValue(in.number(QStringLiteral("compression/undosafetymem"),
                                                 m_pUndoSafetySpinBox->value(), m_pUndoSafetySpinBox->minimum(),
                                                 m_pUndoSafetySpinBox->maximum()));
    if (in.has(QStringLiteral("ToolTips/enabled")))
        m_pToolTipsCheckBox->setChecked(in.checkState(QStringLiteral("ToolTips/enabled"), true));

    {
        // Keeps the combo box from signalling while it is being set. The block ends with this
        // scope, and the value is then published once below, also when the index did not change.
        const QSignalBlocker block(m_pProgressBarComboBox);
        const QString key = QStringLiteral("ProgressBar/m_pProgressBarComboBox");
        m_pProgressBarComboBox->setCurrentIndex(in.has(key) ? in.index(key, m_pProgressBarComboBox->count(), 3) : 3);
    }
    publishProgressSetting();

    // The fallback is quality 95 expressed as a position on a scale from 10 to 100: 85 / 90, about
    // 0.944.
    if (in.has(QStringLiteral("fileformat/m_pFFjpgQualitySlider")))
        m_pFFjpgQualitySlider->setValueF(in.position(QStringLiteral("fileformat/m_pFFjpgQualitySlider"),
                                                     float(95 - 10) / float(100 - 10)));
    const struct {
        const char* key;
        QCheckBox* box;
        bool def;
    } checks[] = {
        {"fileformat/m_pFFjpgProgressiveCheckBox", m_pFFjpgProgressiveCheckBox, false},
        {"fileformat/m_pFFjpgOptimizeCheckBox", m_pFFjpgOptimizeCheckBox, false},
    };
    for (const auto& c : checks)
        if (in.has(QLatin1String(c.key))) c.box->setChecked(in.boolean(QLatin1String(c.key), c.def));
    // The limit is a fixed 4 here, not the count of the combo box, so an entry added to the list
    // also needs a change here to be readable.
    if (in.has(QStringLiteral("fileformat/m_pFFtifCompressionComboBox")))
        m_pFFtifCompressionComboBox->setCurrentIndex(
            in.index(QStringLiteral("fileformat/m_pFFtifCompressionComboBox"), 4, 3));
    if (in.has(QStringLiteral("fileformat/m_pFFpngCompressionComboBox")))
        m_pFFpngCompressionComboBox->setCurrentIndex(
            in.index(QStringLiteral("fileformat/m_pFFpngCompressionComboBox"), 4, 2));
    if (in.has(QStringLiteral("fileformat/m_pFFpngInterlaceCheckBox")))
        m_pFFpngInterlaceCheckBox->setChecked(in.boolean(QStringLiteral("fileformat/m_pFFpngInterlaceCheckBox"), false));

    if (in.has(QStringLiteral("automatics/m_pAutoFirstImageComboBox")))
        m_pAutoFirstImageComboBox->setCurrentIndex(
            in.index(QStringLiteral("automatics/m_pAutoFirstImageComboBox"), 2, 1));
    // The fallbacks in this table equal the states that setTabDefaults() gives the same boxes. A
    // changed default has to be changed in both places.
    const struct {
        const char* key;
        QCheckBox* box;
        bool def;
    } automatics[] = {
        {"automatics/m_pAutoSafeBoxCheckBox", m_pAutoSafeBoxCheckBox, true},
        {"automatics/m_pAutoUndoRAWCheckBox", m_pAutoUndoRAWCheckBox, false},
        {"automatics/m_pAutoUndoHDRpaintCheckBox", m_pAutoUndoHDRpaintCheckBox, false},
        {"automatics/m_pAutoUndoStencilCheckBox", m_pAutoUndoStencilCheckBox, false},
        {"automatics/m_pAutoUndoSelectivePaintCheckBox", m_pAutoUndoSelectivePaintCheckBox, false},
        {"automatics/m_pAutoRawDevOnImportCheckBox", m_pAutoRawDevOnImportCheckBox, true},
        {"automatics/m_pAutoSaveImageCropWindowCheckBox", m_pAutoSaveImageCropWindowCheckBox, true},
        {"automatics/m_pBatchRecsursiveCheckBox", m_pBatchRecsursiveCheckBox, false},
        {"automatics/m_pBatchAutoLoadCheckBox", m_pBatchAutoLoadCheckBox, false},
    };
    for (const auto& c : automatics)
        if (in.has(QLatin1String(c.key))) c.box->setChecked(in.boolean(QLatin1String(c.key), c.def));
}

// ---------------------------------------------------------------- applying

void HDROptionsWindow::applyClicked() {
    m_bApplied = true;
    // Only collects the values; the file is written by write() at the end. Each key must be
    // spelled as in readOptions(), or the setting will not be found at the next start.
    kfapp::COrderedIniWriter out;
    out.set(QStringLiteral("paths/projects"), m_pPathLineEdit[0]->text());
    out.set(QStringLiteral("paths/series"), m_pPathLineEdit[1]->text());
    out.set(QStringLiteral("paths/single"), m_pPathLineEdit[2]->text());
    out.set(QStringLiteral("paths/results"), m_pPathLineEdit[3]->text());
    out.set(QStringLiteral("paths/presets"), m_pPathLineEdit[4]->text());
    out.set(QStringLiteral("external/useoriginalpath"), m_pOriginalPathCheckBox->isChecked());
    out.set(QStringLiteral("external/saveformat"), m_pExportFormatComboBox->currentIndex());
    out.set(QStringLiteral("external/editor"), m_pEditorLineEdit[0]->text());
    out.set(QStringLiteral("external/editor_cs6"), m_pEditorLineEdit[1]->text());
    out.set(QStringLiteral("external/editor_lr4"), m_pEditorLineEdit[2]->text());
    out.set(QStringLiteral("external/editor_ele11"), m_pEditorLineEdit[3]->text());
    // The index is saved apart from the four editor paths, so switching the editor loses none of
    // them.
    out.set(QStringLiteral("external/index"), m_iEditorIndex);
    out.set(QStringLiteral("external/exportprefix"), m_pExportPrefixLineEdit->text());
    out.set(QStringLiteral("external/exportsuffix"), m_pExportSuffixLineEdit->text());
    out.set(QStringLiteral("gamma/value"), m_pGammaSpinBox->value());
    // The core receives the new gamma directly, so it need not wait for the file to be read again.
    MP_UI_SetGamma(float(m_pGammaSpinBox->value()));
    out.set(QStringLiteral("gamma/view"), m_pGammaViewCheckBox->isChecked());
    kfmodel::SetDisplayGamma(m_pGammaViewCheckBox->isChecked());
    // The language does not go into this file; CProgramSettings keeps it, and readOptions() takes
    // it from there.
    CProgramSettings::Instance()->SaveLocale(m_pLanguageComboBox->currentData().toString());
    // A checked box means that no mode is forced; an unchecked one forces the calculation onto the
    // CPU.
    MP_UI_SetCalcForceMode(m_pOpenCLCheckBox->isChecked() ? MP_CALCMODE_NONE : MP_CALCMODE_CPU);
    // Written as the Qt check state, 0 or 2, not as a bool. checkState() reads it back, taking any
    // nonzero number as checked.
    out.set(QStringLiteral("OpenCL/activated"), int(m_pOpenCLCheckBox->checkState()));
    MP_UI_SetCompressionLevel(getCompressionLevel());
    // The file gets the slider position from 0 to 1, which position() expects, while the core
    // above gets the whole level from 0 to 5.
    out.set(QStringLiteral("compression/level"), m_pCompressionSlider->getValueF());
    out.set(QStringLiteral("compression/undosave"), m_pUndoSaveCheckBox->isChecked());
    MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    anythingChanged();
    out.set(QStringLiteral("compression/undoamountindex"), m_pUndoMaxAmount->currentIndex());
    out.set(QStringLiteral("compression/undosafetymem"), m_pUndoSafetySpinBox->value());
    out.set(QStringLiteral("ToolTips/enabled"), int(m_pToolTipsCheckBox->checkState()));
    out.set(QStringLiteral("ProgressBar/m_pProgressBarComboBox"), m_pProgressBarComboBox->currentIndex());
    out.set(QStringLiteral("fileformat/m_pFFjpgQualitySlider"), m_pFFjpgQualitySlider->getValueF());
    out.set(QStringLiteral("fileformat/m_pFFjpgProgressiveCheckBox"), m_pFFjpgProgressiveCheckBox->isChecked());
    out.set(QStringLiteral("fileformat/m_pFFjpgOptimizeCheckBox"), m_pFFjpgOptimizeCheckBox->isChecked());
    out.set(QStringLiteral("fileformat/m_pFFtifCompressionComboBox"), m_pFFtifCompressionComboBox->currentIndex());
    out.set(QStringLiteral("fileformat/m_pFFpngCompressionComboBox"), m_pFFpngCompressionComboBox->currentIndex());
    out.set(QStringLiteral("fileformat/m_pFFpngInterlaceCheckBox"), m_pFFpngInterlaceCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pAutoFirstImageComboBox"), m_pAutoFirstImageComboBox->currentIndex());
    out.set(QStringLiteral("automatics/m_pAutoSafeBoxCheckBox"), m_pAutoSafeBoxCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pAutoUndoRAWCheckBox"), m_pAutoUndoRAWCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pAutoUndoHDRpaintCheckBox"), m_pAutoUndoHDRpaintCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pAutoUndoStencilCheckBox"), m_pAutoUndoStencilCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pAutoUndoSelectivePaintCheckBox"),
            m_pAutoUndoSelectivePaintCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pAutoRawDevOnImportCheckBox"), m_pAutoRawDevOnImportCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pAutoSaveImageCropWindowCheckBox"),
            m_pAutoSaveImageCropWindowCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pBatchRecsursiveCheckBox"), m_pBatchRecsursiveCheckBox->isChecked());
    out.set(QStringLiteral("automatics/m_pBatchAutoLoadCheckBox"), m_pBatchAutoLoadCheckBox->isChecked());
    // A failed write is only logged. The values already handed to the core and the model stay in
    // force for this run.
    if (!out.write(OptionsFilePath()))
        GUI::Log(QStringLiteral("HDROptionsWindow::applyClicked() -> Could not write ") + OptionsFilePath());
    m_pApplyButton->setEnabled(false);
}

// ---------------------------------------------------------------- defaults

void HDROptionsWindow::setTabDefaults(bool program, bool exportPage, bool calculation, bool fileFormat,
                                      bool automatics) {
    // Each flag selects one page, and pages whose flag is false stay untouched. The new states
    // reach "options.ini" only through applyClicked().
    if (program) {
        for (auto* edit : m_pPathLineEdit) edit->clear();
        // Checked only where the box is enabled, which keeps OpenCL off in the defaults when it
        // cannot be chosen.
        m_pOpenCLCheckBox->setChecked(m_pOpenCLCheckBox->isEnabled());
        m_pGammaSpinBox->setValue(2.2);
        m_pGammaViewCheckBox->setChecked(false);
        m_pCompressionSlider->setValueF(0.2f);
        m_pUndoSaveCheckBox->setChecked(true);
        double total = -1.0, freeGB = -1.0;
        MP_UI_GetDiskSpaceGB(QFile::encodeName(settingsFolder()).constData(), &total, &freeGB);
        // The same tenth of the disk as in setDiskSizeRange(), but the range is left alone. The
        // spin box limits the value itself, so a 0 from a disk below 10 GB ends at the minimum.
        // With an unknown size the present value stays.
        if (total > 0.0) m_pUndoSafetySpinBox->setValue(double(int(total / 10.0)));
        m_pUndoMaxAmount->setCurrentIndex(5);
        m_pPreviewSizeSpinBox->setValue(1.0);
        m_pPreviewSizeSpinBox->setEnabled(true);
        m_pPreviewSize1to1Button->setChecked(false);
        m_pPreviewSizeFastButton->setChecked(false);
        m_pToolTipsCheckBox->setChecked(true);
        {
            // Silent change followed by one explicit publish, as in readOptions().
            const QSignalBlocker block(m_pProgressBarComboBox);
            m_pProgressBarComboBox->setCurrentIndex(3);
        }
        publishProgressSetting();
    }
    if (exportPage) {
        m_pExportFormatComboBox->setCurrentIndex(2);
        m_pOriginalPathCheckBox->setChecked(true);
        for (auto* edit : m_pEditorLineEdit) edit->clear();
        m_iEditorIndex = 0;
        for (int i = 0; i < 4; ++i)
            if (!m_pEditorLineEdit[i]->text().isEmpty()) {
                m_iEditorIndex = i;
                break;
            }
        for (int i = 0; i < 4; ++i) m_pEditorCheckBox[i]->setChecked(i == m_iEditorIndex);
        m_pExportPrefixLineEdit->setText(QString());
        m_pExportSuffixLineEdit->setText(QStringLiteral("Keenframe"));
        // Read after the box was checked above, so the naming fields become visible together with
        // the option they belong to.
        const bool names = m_pOriginalPathCheckBox->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{m_pExportPrefixLabel, m_pExportPrefixLineEdit,
                                                          m_pExportSuffixLabel, m_pExportSuffixLineEdit,
                                                          m_pExportExampleLabel})
            w->setVisible(names);
    }
    if (calculation) {
        m_pQualitySlider->resetToDefault();
        m_pSuperquadricSlider->resetToDefault();
        // Leaves only the second button checked.
        for (int i = 0; i < 6; ++i) m_pSampleRateButton[i]->setChecked(i == 1);
        // Called after the sliders and buttons are set, so that it works on the complete new
        // state.
        qualityChanged();
        m_pBlurModeComboBox->setCurrentIndex(1);
        m_pOptimizeSlider->resetToDefault();
        optimizeChanged();
        m_pTM3dRSlider->setValueFSilent(0.0f);
        // A combo box already at entry 1 emits no change signal when it is set to 1 again. The
        // handler is called directly in that case, so the preset is applied anew even if its
        // values were altered since.
        if (m_pLuminancePresetsComboBox->currentIndex() == 1) luminancePresetSelected();
        else m_pLuminancePresetsComboBox->setCurrentIndex(1);
    }
    if (fileFormat) {
        m_pFFjpgQualitySlider->resetToDefault();
        m_pFFjpgOptimizeCheckBox->setChecked(false);
        m_pFFjpgProgressiveCheckBox->setChecked(false);
        m_pFFtifCompressionComboBox->setCurrentIndex(3);
        m_pFFpngCompressionComboBox->setCurrentIndex(2);
        m_pFFpngInterlaceCheckBox->setChecked(false);
    }
    // These states have to agree with the fallbacks in the automatics table of readOptions().
    if (automatics) {
        m_pAutoFirstImageComboBox->setCurrentIndex(1);
        m_pAutoSafeBoxCheckBox->setChecked(true);
        m_pAutoUndoRAWCheckBox->setChecked(false);
        m_pAutoUndoHDRpaintCheckBox->setChecked(false);
        m_pAutoUndoStencilCheckBox->setChecked(false);
        m_pAutoUndoSelectivePaintCheckBox->setChecked(false);
        m_pAutoRawDevOnImportCheckBox->setChecked(true);
        m_pAutoSaveImageCropWindowCheckBox->setChecked(true);
        m_pBatchRecsursiveCheckBox->setChecked(false);
        m_pBatchAutoLoadCheckBox->setChecked(false);
    }
}

// ---------------------------------------------------------------- accessors

QString HDROptionsWindow::getPath(int index) const {
    // The index follows the order projects, series, single, results, presets; any other gives an
    // empty string.
    if (index < 0 || index > 4) return QString();
    const QString path = m_pPathLineEdit[index]->text();
    // An empty field is returned as it is, so the caller can tell "not set" from a folder that no
    // longer exists. The latter is replaced by the current directory.
    if (path.isEmpty() || QFileInfo(path).isDir()) return path;
    return QDir::currentPath();
}

// Returns a path only if it names an existing file that may be executed. An empty field, a folder,
// a deleted program and an index outside 0 to 3 all give an empty string, so callers need just one
// test.
QString HDROptionsWindow::getEditorPath(int index) const {
    if (index < 0 || index > 3) return QString();
    const QString path = m_pEditorLineEdit[index]->text();
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isFile() && info.isExecutable()) return path;
    return QString();
}

// An index outside 0 to 3 gives an empty string instead of reading past the array.
QString HDROptionsWindow::getEditorName(int index) const {
    return index >= 0 && index < 4 ? m_sEditorName[index] : QString();
}

// A negative number passed by a caller turns into a huge unsigned one and is refused by the same
// test as 4. Otherwise the boxes and m_iEditorIndex change together, which keeps one box checked
// and in step with the index.
void HDROptionsWindow::selectEditor(unsigned index) {
    if (index > 3) return;
    for (unsigned i = 0; i < 4; ++i) m_pEditorCheckBox[i]->setChecked(i == index);
    m_iEditorIndex = int(index);
}

QString HDROptionsWindow::getExportPrefix() const { return m_pExportPrefixLineEdit->text(); }
QString HDROptionsWindow::getExportSuffix() const { return m_pExportSuffixLineEdit->text(); }

// Entries 0 and 2 both give a TIFF extension but spelled differently, ".tif" and ".tiff". The
// default branch covers entry 2, which is the preset, and also -1 for a combo box without a
// selection.
QString HDROptionsWindow::getExportExtension() const {
    switch (m_pExportFormatComboBox->currentIndex()) {
        case 0: return QStringLiteral(".tif");
        case 1: return QStringLiteral(".jpg");
        default: return QStringLiteral(".tiff");
    }
}

int HDROptionsWindow::getUndoLevelCount() const {
    // One number for each entry of the combo box, in the same order. A list that grows needs a
    // longer table and a higher limit below; without a selection the index is -1 and the result is
    // 1.
    static const int counts[6] = {1, 5, 10, 20, 50, 134217727};
    const int i = m_pUndoMaxAmount->currentIndex();
    return i >= 0 && i < 6 ? counts[i] : 1;
}

// Uses the whole-number value of the slider, not the 0 to 1 position that is stored in the file.
int HDROptionsWindow::getJpegQuality() const { return std::clamp(m_pFFjpgQualitySlider->value(), 1, 100); }
// readOptions() and applyClicked() both send this result to the core, so the limits 0 to 5 hold
// for either way.
int HDROptionsWindow::getCompressionLevel() const { return std::clamp(m_pCompressionSlider->value(), 0, 5); }
// Limited to 0 to 20, whatever range the slider has.
int HDROptionsWindow::getTM3dLevel() const { return std::clamp(m_pTM3dRSlider->value(), 0, 20); }
