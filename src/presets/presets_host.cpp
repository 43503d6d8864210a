/*
 * Answers the presets code's questions about its surroundings from the frame host, the model
 * services and the pipeline services until an implementation is installed, and decides from the
 * resulting user folder whether a preset file may be a link.
 */
#include "presets/presets_host.h"

#include <QDir>
#include <QFileInfo>

#include "gui/frame_host.h"
#include "model/model_services.h"
#include "pipeline/pipeline_services.h"

namespace kfpresets {

namespace {
IPresetsHost g_defaultHost;
IPresetsHost* g_host = nullptr;
}  // namespace

QString IPresetsHost::UserFolder() const {
    kf::hooks::NoteDefault("IPresetsHost::UserFolder");
    QString folder = GUI::FrameHost().getUserFolder();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

void IPresetsHost::Count(const QString& name, int value) { kfpipeline::Services().CountStatistic(name, value); }

bool IPresetsHost::PreviewMode() const { return kfmodel::PreviewMode(); }

void IPresetsHost::TogglePreviewMode() {
    // Only the main window's preview-mode switch may change the mode.
    kf::hooks::NoteDefault("IPresetsHost::TogglePreviewMode");
}

IPresetsHost& PresetsHost() { return g_host ? *g_host : g_defaultHost; }
void SetPresetsHost(IPresetsHost* host) { g_host = host; }

kf::platform::LinkAtTarget PresetFileLinks(const QString& path) {
    const QFileInfo file(path);
    // Both sides are made absolute and cleaned, so the slash that UserFolder() appends and any
    // ".." parts do not spoil the comparison. A file in a subfolder does not match.
    const bool inUserFolder =
        QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(QFileInfo(PresetsHost().UserFolder()).absoluteFilePath());
    const bool userPreset = file.fileName().startsWith(QLatin1String("keenframepp_vu_")) &&
                            file.fileName().endsWith(QLatin1String(".ini"));
    return inUserFolder && userPreset ? kf::platform::LinkAtTarget::Follow : kf::platform::LinkAtTarget::Refuse;
}

}  // namespace kfpresets
