/*
 * Reads the stored camera profiles into m_Profiles, lists them in a combo box and keeps a copy of
 * the chosen one in m_Selected. That copy is the baseline: UpdateButtons and SaveProfileQuestion
 * compare the module's current m_Data with it, and SaveProfile replaces it once the write has
 * succeeded. Choosing a row runs OnProfileSelected, which fills m_Selected and emits
 * SigProfileDataSet, so receivers can fetch the values through SelectedProfile. UpdateProfiles has
 * to run first, because it builds the list and leaves no row selected.
 */
#include "gui/raw/raw_module_profiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>

#include "files/ini_file.h"
#include "gui/dialog_service.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_host.h"
#include "model/exposure_series.h"
#include "platform/safe_file.h"

namespace {

// Appended to a profile's file name before hashing, so that a profile file
// shows it was written by this program for exactly that name. It guards
// against renamed or hand-made files, not against anyone: it is no secret.
constexpr const char* kProfileIntegrityConstant = "7c1e94ab";
// Serves both as the filter when the folder is read and as the ending of newly created profiles,
// so the two cannot drift apart.
constexpr const char* kProfileSuffix = ".prf";

QString tipRawModuleProfiles(const QString& text) { return Helper::RichToolTip(text); }

QPushButton* profileButton(QWidget* parent, const char* icon, const QString& tooltip) {
    auto* b = new QPushButton(parent);
    b->setFixedSize(22, 22);
    b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    b->setToolTip(tipRawModuleProfiles(tooltip));
    return b;
}

// Returns a reference, so the fallback for a missing module or missing controls is a static block
// that outlives the call.
const SRawModuleData& defaults() {
    static SRawModuleData none;
    CRawModule* w = CRawModule::Instance();
    return w && w->Controls() ? w->Controls()->m_DefaultData : none;
}

}  // namespace

// Strips trailing slashes first, so "/home/a" and "/home/a/" give the same path. A home of "/"
// shrinks to an empty string, and the result still starts with a single slash.
QString GetCameraProfileFolder() {
    QString home = kfraw::RawModuleHost().HomeFolder();
    while (home.endsWith(QLatin1Char('/'))) home.chop(1);
    return home + QStringLiteral("/Lumora Series/Camera Profiles/");
}

bool SRawModuleProfile::WriteToFile() const {
    // An empty name or the marker means that no file belongs to this profile. It counts as
    // success, so callers don't report an error for it.
    if (m_strFileName.isEmpty() || m_strFileName == QLatin1String(kRawEmptyMarker)) return true;
    const QString folder = GetCameraProfileFolder();
    // A failed write leaves the former profile intact; a link in its place
    // is left alone.
    if (kf::files::UpdateIniFile(folder + m_strFileName, [this](QSettings& ini) { m_Data.Store(ini); })) return true;
    GUI::Log(QStringLiteral("SRawModuleProfile::WriteToFile() -> Profile couldn't be written: ") + folder + m_strFileName);
    return false;
}

CRawModuleProfileControls::CRawModuleProfileControls(QWidget* parent) : GUI::CSectionFrame(parent) {
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    outer->addLayout(row);
    row->addStretch();
    m_pLabel = new QLabel(this);
    row->addWidget(m_pLabel);
    row->addSpacing(11);
    m_pResetButton = profileButton(this, "Reset", tr("tooltip Raw Adjust Window Reset To Profile"));
    row->addWidget(m_pResetButton);
    m_pComboBox = new GUI::CComboBox(this);
    m_pComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pComboBox->setMaxVisibleItems(30);
    m_pComboBox->setMinimumWidth(220);
    m_pComboBox->setToolTip(tipRawModuleProfiles(tr("tooltip Raw Adjust Window List Of Profiles")));
    row->addWidget(m_pComboBox);
    m_pSaveButton = profileButton(this, "Save", tr("tooltip Raw Adjust Window Save Profile"));
    row->addWidget(m_pSaveButton);
    row->addSpacing(44);
    m_pAutoButton = profileButton(this, "AutoProfile", tr("tooltip Raw Adjust Window Set Auto Profile"));
    row->addWidget(m_pAutoButton);
    row->addStretch();
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnResetToProfile);
    // This signal also fires when code changes the index, which is how OnSetAutoProfile applies a
    // profile without calling OnProfileSelected itself.
    connect(m_pComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CRawModuleProfileControls::OnProfileSelected);
    connect(m_pSaveButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnSaveProfile);
    connect(m_pAutoButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnSetAutoProfile);
}

// Gives the MD5 of the file name plus the constant as 32 hex digits. The name includes its suffix,
// so "Unknown.prf" and "Unknown" hash differently. The adjustment values are not part of the
// input, so a profile keeps its hash when they change.
QString CRawModuleProfileControls::GetProfileHash(const QString& fileName) {
    const QByteArray text = (fileName + QLatin1String(kProfileIntegrityConstant)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// Compares the stored names exactly, including case, and returns an index into m_Profiles, not a
// combo box row. If a name occurs twice, the first entry is returned; -1 means none.
int CRawModuleProfileControls::FindProfile(const QString& name) const {
    for (int i = 0; i < m_Profiles.size(); ++i)
        if (m_Profiles.at(i).m_Data.strName == name) return i;
    return -1;
}

// Drops the selection and rebuilds list and combo box from the folder. It emits no signal, so the
// caller still has to select a row for a profile to take effect.
void CRawModuleProfileControls::UpdateProfiles() {
    m_Selected = SRawModuleProfile();
    m_iAutoProfile = -1;
    CExposureSeries* series = kfraw::RawModuleHost().CurrentSeries();
    const QString label = series ? series->GetCameraLabel(1) : QStringLiteral("Unknown");
    m_Profiles.clear();
    const QString folder = GetCameraProfileFolder();
    const QStringList files =
        QDir(folder).entryList(QStringList{QStringLiteral("*") + QLatin1String(kProfileSuffix)}, QDir::Files,
                               QDir::Unsorted);
    for (const QString& file : files) {
        kf::platform::CUserSettingsFile stored(folder + file);
        QSettings& ini = stored.settings();
        SRawModuleData block;
        block.Restore(ini, defaults());
        // The expected hash comes from the name the file has now, and a renamed file therefore
        // fails here. A rejected file is logged and left out of the list, but not deleted.
        if (ini.status() == QSettings::NoError && block.IsValid(GetProfileHash(file)))
            m_Profiles.append(SRawModuleProfile(file, block));
        else
            GUI::Log(QStringLiteral("Profile isn't valid: ") + file);
    }
    // The search goes by the name stored in the block. If the current camera has none, a profile
    // is made from the defaults, with name, file name and hash set to match so that it passes the
    // check above on the next read.
    if (FindProfile(label) < 0) {
        SRawModuleProfile automatic(label + QLatin1String(kProfileSuffix), defaults());
        automatic.m_Data.strName = label;
        automatic.m_Data.strHash = GetProfileHash(automatic.m_strFileName);
        // The result is not needed here: a failed write is logged, and the profile is still listed
        // from memory.
        automatic.WriteToFile();
        m_Profiles.append(automatic);
    }
    m_pLabel->setText(tr("Profile (%1):").arg(m_Profiles.size()));
    QStringList names;
    for (const SRawModuleProfile& p : m_Profiles) names << p.m_Data.strName;
    // Ordinary string order by character codes: capitals first.
    std::sort(names.begin(), names.end());
    // Clearing and filling the box changes its current index, which would call OnProfileSelected
    // on a half-built list. The former blocking state is restored at the end.
    const bool blocked = m_pComboBox->blockSignals(true);
    m_pComboBox->clear();
    for (const QString& name : names) {
        const int index = FindProfile(name);
        if (index < 0) continue;
        // The profile of photos without camera data keeps its stored name
        // "Unknown" (its file name); the list shows it in the user's language.
        const QString shown = name == QLatin1String("Unknown") ? tr("Unbekannte Kamera") : name;
        // The rows are sorted but m_Profiles is not, so each row carries its index as item data.
        // With profiles read as B, A, row 0 shows A and carries 1, row 1 shows B and carries 0.
        m_pComboBox->addItem(QIcon(), shown, index);
        // m_iAutoProfile is a combo box row, unlike the index stored in the item. The comparison
        // uses the stored name, as the shown text may be translated.
        if (name == label) m_iAutoProfile = m_pComboBox->count() - 1;
    }
    // Qt makes the first item added to an empty box current. Without this reset, selecting row 0
    // afterwards would be no change and would emit no signal.
    m_pComboBox->setCurrentIndex(-1);
    m_pComboBox->blockSignals(blocked);
}

// Starts from the defaults with the marker as file name, so a row of -1 leaves a profile that is
// never written to disk. A valid row is translated through its item data into an index of
// m_Profiles.
void CRawModuleProfileControls::OnProfileSelected(int iCBIdx) {
    m_Selected = SRawModuleProfile();
    m_Selected.m_Data = defaults();
    if (iCBIdx >= 0 && iCBIdx < m_pComboBox->count()) {
        const int index = m_pComboBox->itemData(iCBIdx, Qt::UserRole).toInt();
        if (index >= 0 && index < m_Profiles.size()) m_Selected = m_Profiles.at(index);
    }
    emit SigProfileDataSet(true, true);
}

void CRawModuleProfileControls::OnSetAutoProfile() {
    // The range test also covers -1, the state without an automatic profile. If the row is already
    // current, Qt emits nothing and the values stay as they are.
    if (m_iAutoProfile >= 0 && m_iAutoProfile < m_pComboBox->count()) m_pComboBox->setCurrentIndex(m_iAutoProfile);
}

// With safety questions switched off, the answer counts as yes and only a log line is left, so
// callers carry on as if the user had agreed.
bool CRawModuleProfileControls::Ask(const QString& title, const QString& text, const char* suppressedLine) {
    if (kfraw::RawModuleHost().SafetyQuestions())
        return GUI::Dialogs().Question(this, title, text, tr("Ja"), tr("Nein"));
    GUI::Log(QLatin1String(suppressedLine));
    return true;
}

void CRawModuleProfileControls::OnResetToProfile() {
    if (!Ask(tr("Einstellungen zurücksetzen"), tr("Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?"),
             "CRawModuleProfileControls::OnResetToProfile() -> Security query suppressed."))
        return;
    // No value changes here: m_Selected already holds the stored values, and the signal only
    // announces them again.
    emit SigProfileDataSet(true, true);
}

void CRawModuleProfileControls::OnSaveProfile() {
    if (!Ask(tr("Einstellungen speichern"), tr("Sollen die Einstellungen gespeichert werden?"),
             "CRawModuleProfileControls::OnSaveProfile() -> Security query suppressed."))
        return;
    // A failed write keeps the values unsaved: the window keeps them and the
    // buttons stay enabled.
    if (!SaveProfile()) return;
    // Both flags are false because the module's values have just become m_Selected, so there is
    // nothing new to apply.
    emit SigProfileDataSet(false, false);
}

bool CRawModuleProfileControls::SaveProfile() {
    CRawModule* w = CRawModule::Instance();
    if (!w) return false;
    // Works on a copy, so that a failed write leaves m_Selected at the old values and the module's
    // data still counts as changed.
    SRawModuleProfile updated = m_Selected;
    // Replaces the whole block, including strName and strHash, while the file name stays that of
    // the selection. The module's data must therefore still carry the name and hash of the
    // selected profile.
    updated.m_Data = w->m_Data;
    if (!updated.WriteToFile()) {
        GUI::Dialogs().Notice(this, tr("Profil speichern"),
                              tr("Das Profil konnte nicht gespeichert werden:\n%1")
                                  .arg(QDir::toNativeSeparators(GetCameraProfileFolder() + updated.m_strFileName)),
                              tr("OK"), QMessageBox::Warning);
        return false;
    }
    m_Selected = updated;
    // Updates the list entry too, so choosing this profile again later gives the saved values
    // without reading the folder.
    const int index = FindProfile(m_Selected.m_Data.strName);
    if (index >= 0) m_Profiles[index] = m_Selected;
    return true;
}

void CRawModuleProfileControls::SaveProfileQuestion() {
    CRawModule* w = CRawModule::Instance();
    // Nothing is asked without a module, without a file to write to, or when the values equal the
    // baseline. The null test has to come first, because the last test uses w.
    if (!w || m_Selected.m_strFileName == QLatin1String(kRawEmptyMarker) || w->m_Data.IsEqual(m_Selected.m_Data))
        return;
    if (!Ask(tr("Profil speichern"), tr("Soll das Profil gespeichert werden?"),
             "CRawModuleProfileControls::SaveProfileQuestion() -> Security query suppressed."))
        return;
    // The result can be dropped, as SaveProfile itself tells the user about a failed write.
    SaveProfile();
}

void CRawModuleProfileControls::UpdateButtons() {
    CRawModule* w = CRawModule::Instance();
    const int current = m_pComboBox->currentIndex();
    const bool valid = current >= 0 && current < m_pComboBox->count();
    // Without a module nothing counts as changed, which disables resetting and saving.
    const bool changed = w && !w->m_Data.IsEqual(m_Selected.m_Data);
    m_pResetButton->setEnabled(valid && changed);
    m_pSaveButton->setEnabled(valid && changed);
    // Enabled only while another row is selected: with the automatic row 2 and current row 0 it is
    // on, with current row 2 or -1 it is off.
    m_pAutoButton->setEnabled(valid && m_iAutoProfile >= 0 && m_iAutoProfile < m_pComboBox->count() &&
                              m_iAutoProfile != current);
}
