// The family applications the result can be sent to: discovery at start,
// the remembered choice of the tool bar's combo box, and the one place where
// the main window starts another program.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstdio>

#include "app/ordered_ini.h"
#include "files/family_apps.h"
#include "gui/controls.h"
#include "mainwindow/mainwindow.h"
#include "platform/process_starter.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {
const char* const kSelectedFile = "selectedexternal.ini";
}

void HDRMainWindow::LoadAllLumoraSeriesIniInformation() {
    const kffiles::SFamilyApplications found = kffiles::LoadFamilyApplications(kffiles::FamilyFolder(getHomeFolder()));
    // The executable kept for an entry is the one whose existence was
    // checked, so the program started is the program that was found.
    m_listLumoraNames = found.names;
    m_listLumoraApplications = found.executables;
}

void HDRMainWindow::RestoreSelectedLumoraApplication() {
    if (!m_pLumoraComboBox) return;
    const QString path = m_strUserFolder + QLatin1String(kSelectedFile);
    if (!kf::platform::pathExists(path)) return;  // a link to nothing counts: its reader names it
    const kf::platform::CUserSettingsFile file(path);
    const QSettings& ini = file.settings();
    const int index = m_listLumoraNames.indexOf(ini.value(QStringLiteral("Selected")).toString());
    // A remembered application that is no longer installed changes nothing.
    if (index >= 0) m_pLumoraComboBox->setCurrentIndex(index);
}

void HDRMainWindow::SelectedLumoraComboBoxChanged(int index) {
    (void)index;
    StoreSelectedLumoraApplication();
}

void HDRMainWindow::StoreSelectedLumoraApplication() {
    if (!m_pLumoraComboBox) return;
    const int index = m_pLumoraComboBox->currentIndex();
    if (m_listLumoraNames.isEmpty() || index < 0 || index >= m_listLumoraNames.size()) return;
    kfapp::COrderedIniWriter ini;
    ini.set(QStringLiteral("Selected"), m_listLumoraNames.at(index));
    if (!ini.write(m_strUserFolder + QLatin1String(kSelectedFile))) {
        std::printf("selectedexternal.ini: could not be written\n");
        std::fflush(stdout);
    }
}

bool HDRMainWindow::StartDetached(const QString& program, const QStringList& arguments) {
    const bool started = kf::platform::ProcessStarter().startDetached(program, arguments);
    if (!started) {
        std::printf("StartDetached: could not start %s\n", QFile::encodeName(program).constData());
        std::fflush(stdout);
    }
    return started;
}
