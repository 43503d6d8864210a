// The commands on single presets: copy, delete, move, the path of a new user
// preset and showing a new user preset.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>

#include "pipeline/post_processing.h"
#include "presets/preset_group_box.h"
#include "presets/presets_dock.h"
#include "presets/presets_host.h"

namespace {
QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
}  // namespace

QString HDRPresetsDockWidget::createNewPresetFilePath() {
    // One more than the largest number in use; names that are no number do
    // not count, and a file that exists anyway is never handed out.
    const QString folder = UserFolder();
    const QStringList names = presetFiles(folder, {QStringLiteral("keenframepp_vu_*.ini")});
    static const QRegularExpression number(QStringLiteral("^keenframepp_vu_(\\d+)\\.ini$"));
    qint64 n = 0;
    for (const QString& name : names) {
        const QRegularExpressionMatch m = number.match(name);
        if (!m.hasMatch()) continue;
        bool ok = false;
        const qint64 v = m.captured(1).toLongLong(&ok);
        if (ok && v + 1 > n) n = v + 1;
    }
    QString path;
    do {
        path = folder + QString::asprintf("keenframepp_vu_%06lld.ini", n++);
    } while (QFileInfo::exists(path));
    return path;
}

int HDRPresetsDockWidget::NewTimeStamp() {
    qint64 stamp = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
    if (stamp <= m_iLastTimeStamp) stamp = qint64(m_iLastTimeStamp) + 1;
    for (bool clash = true; clash;) {
        clash = false;
        for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
            if (t->GetPostProcessing()->m_iTimeStamp == stamp) {
                ++stamp;
                clash = true;
            }
    }
    m_iLastTimeStamp = int(stamp);
    return m_iLastTimeStamp;
}

void HDRPresetsDockWidget::showNewUserPreset(const QString& path) {
    HDRPresetGroupBox* tile = CreatePresetGroupBox(path, true);
    EnableFilterButtons();
    if (m_vFilterButtons[0]->isChecked() || m_vFilterButtons[1]->isChecked()) {
        ArrangePresetGroupBoxes();
    } else {
        m_bActivate = false;
        m_vFilterButtons[1]->click();
        m_bActivate = true;
    }
    tile->reloadClicked(true, false);
    ScrollToEnd();
}

void HDRPresetsDockWidget::createNewPresetFromFilePath(const QString& FilePath) { showNewUserPreset(FilePath); }

void HDRPresetsDockWidget::copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, const QString& DisplayName) {
    if (!pPresetGroupBox) return;
    const QString path = createNewPresetFilePath();
    // The copy is written from a separate object: the source keeps its own
    // time stamp, and the copy gets one no other preset has.
    CPostProcessing copy(*pPresetGroupBox->GetPostProcessing());
    copy.m_iTimeStamp = NewTimeStamp();
    copy.SetDisplayName(DisplayName);
    copy.SetCategory(QStringLiteral("user"));
    copy.SetExposureSeries(nullptr);
    if (!copy.SavePresetAs(path, false)) return;
    showNewUserPreset(path);
}

void HDRPresetsDockWidget::deletePresetClicked(HDRPresetGroupBox* tile) {
    const int index = m_vPresetGroupBoxes.indexOf(tile);
    if (index < 0) return;
    const bool wasSelected = tile->IsSelected();
    // Program files are never removed; only the user's own presets are files
    // of this command.
    const QString path = tile->GetPostProcessing()->GetFilePath();
    if (tile->m_bEditable && !QFileInfo(path).absoluteFilePath().startsWith(QFileInfo(SystemFolder()).absoluteFilePath()))
        QFile::remove(path);
    m_vPresetGroupBoxes.removeAt(index);
    m_pTilesGrid->removeWidget(tile);
    tile->hide();
    // The click that asked for this still runs in the tile.
    tile->deleteLater();
    EnableFilterButtons();
    if (m_vFilterButtons[1]->isEnabled() || !m_vFilterButtons[1]->isChecked()) {
        ArrangePresetGroupBoxes();
        if (wasSelected) ActivateFirstPresetInCategory();
    } else {
        m_vFilterButtons[0]->click();
    }
}

void HDRPresetsDockWidget::movePresetUpClicked(HDRPresetGroupBox* tile) { movePreset(tile, -1); }

void HDRPresetsDockWidget::movePresetDownClicked(HDRPresetGroupBox* tile) { movePreset(tile, 1); }

void HDRPresetsDockWidget::movePreset(HDRPresetGroupBox* tile, int direction) {
    const int i = m_vPresetGroupBoxes.indexOf(tile);
    if (i < 0) return;
    CPostProcessing* p = tile->GetPostProcessing();
    const QString folder = folderOf(p->GetFilePath());
    // Program files are never rewritten.
    if (QFileInfo(folder + QLatin1Char('/')).absoluteFilePath() == QFileInfo(SystemFolder()).absoluteFilePath() ||
        !tile->m_bUserPreset)
        return;
    // The nearest tile of the same category, kind and folder trades places.
    int j = -1;
    for (int k = i + direction; k >= 0 && k < m_vPresetGroupBoxes.size(); k += direction) {
        HDRPresetGroupBox* o = m_vPresetGroupBoxes[k];
        if (o->GetPostProcessing()->GetCategory() == p->GetCategory() && o->m_bUserPreset == tile->m_bUserPreset &&
            folderOf(o->GetPostProcessing()->GetFilePath()) == folder) {
            j = k;
            break;
        }
    }
    if (j < 0) return;
    HDRPresetGroupBox* other = m_vPresetGroupBoxes[j];
    CPostProcessing* q = other->GetPostProcessing();
    m_vPresetGroupBoxes.swapItemsAt(i, j);
    const QString pathP = p->GetFilePath();
    const QString pathQ = q->GetFilePath();
    p->SetFilePath(pathQ);
    q->SetFilePath(pathP);
    p->SavePreset(false, kfpresets::PresetFileLinks(pathQ));
    q->SavePreset(false, kfpresets::PresetFileLinks(pathP));
    ArrangePresetGroupBoxes();
}
