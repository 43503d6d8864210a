// What the presets dock asks of the program around it: the main window's
// folders, remembered choices, images and preview mode, the options that
// decide its questions, the statistics, the image writer and the variants
// browser. The main window installs an implementation; until then (and in
// tests that install their own) the defaults answer: the per-user folder of
// the frame host, no add-ons, no images, safety questions on.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/default_hooks.h"
#include "platform/safe_file.h"

namespace kfpresets {

// One image handed to the variants browser: 8-bit interleaved RGB.
struct SBrowserImage {
    const unsigned char* rgb = nullptr;
    int width = 0;
    int height = 0;
};

class IPresetsHost {
public:
    virtual ~IPresetsHost() = default;

    // The per-user folder, ending in "/".
    virtual QString UserFolder() const;
    // Add-on record 0..127: active flag and preset file-name prefix.
    virtual bool IsAddonActive(int index) const {
        kf::hooks::NoteDefault("IPresetsHost::IsAddonActive");
        (void)index;
        return false;
    }
    virtual QString GetAddonPresets(int index) const {
        kf::hooks::NoteDefault("IPresetsHost::GetAddonPresets");
        (void)index;
        return QString();
    }
    // A remembered value of the main window ("lastDialogPath" and the like).
    virtual QString GetLastUsedValue(const QString& key) const {
        kf::hooks::NoteDefault("IPresetsHost::GetLastUsedValue");
        (void)key;
        return QString();
    }

    // Options: whether destructive commands ask first, and the two folders
    // that decide where the preset file choosers start.
    virtual bool SafetyQuestions() const { kf::hooks::NoteDefault("IPresetsHost::SafetyQuestions"); return true; }
    virtual QString PresetsPath() const { kf::hooks::NoteDefault("IPresetsHost::PresetsPath"); return QString(); }
    virtual QString ResultsPath() const { kf::hooks::NoteDefault("IPresetsHost::ResultsPath"); return QString(); }

    // The program's usage statistics.
    virtual void Count(const QString& name, int value);

    // The program-wide preview mode and the central preview's button that
    // switches it (and recomputes); the default switch changes nothing.
    virtual bool PreviewMode() const;
    virtual void TogglePreviewMode();

    // The 16-bit RGB image shown now and the master exposure's image, with
    // their sizes; null when there is none.
    virtual const unsigned short* GetCurrentImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IPresetsHost::GetCurrentImage");
        width = height = 0;
        return nullptr;
    }
    virtual const unsigned short* GetMasterImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IPresetsHost::GetMasterImage");
        width = height = 0;
        return nullptr;
    }
    // The image writer. Writes the 16-bit RGB buffer as the file type of the
    // path's extension; false when nothing was written.
    virtual bool SaveImageFile(const QString& path, const unsigned short* rgb16, int quality, int width,
                               int height) {
        kf::hooks::NoteDefault("IPresetsHost::SaveImageFile");
        (void)path; (void)rgb16; (void)quality; (void)width; (void)height;
        return false;
    }
    // The variants browser. Shows the images with their names,
    // `start` first, modally; returns the chosen index, -1 when closed
    // without a choice, -2 when cancelled.
    virtual int RunVariantsBrowser(const std::vector<SBrowserImage>& images, const QStringList& names, int start) {
        kf::hooks::NoteDefault("IPresetsHost::RunVariantsBrowser");
        (void)images; (void)names; (void)start;
        return -1;
    }
    // Camera model and ISO of the master exposure, for the gallery page.
    virtual QString CameraModel() const { kf::hooks::NoteDefault("IPresetsHost::CameraModel"); return QString(); }
    virtual int Iso() const { kf::hooks::NoteDefault("IPresetsHost::Iso"); return 0; }
};

IPresetsHost& PresetsHost();
// Passing null restores the defaults. Not owned.
void SetPresetsHost(IPresetsHost* host);

// What a save does with a link in a preset file's place. A user preset (a
// "keenframepp_vu_*.ini" file right in the per-user folder) is one of the
// user's own files: a link the user made there to a regular file of theirs
// is written through, as the other per-user files are. Every other preset
// file (the program's, an add-on's, one the user exports) refuses a link.
kf::platform::LinkAtTarget PresetFileLinks(const QString& path);

}  // namespace kfpresets
