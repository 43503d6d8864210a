// What the widgets and window bases ask of the program frame: the main
// window's theme and information state, its geometry for centring, the
// information dock and the central preview. The main window and the
// information dock install an implementation when they exist; until then the
// default answers: the default theme's colours, no information dock, centring
// on the primary screen.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <climits>
#include <utility>
#include <vector>

#include "platform/default_hooks.h"

class QWidget;

namespace GUI {

class IFrameHost {
public:
    virtual ~IFrameHost() = default;

    // -- main window --
    // Replaces the theme tags (STYLE_BACKGROUND, STYLE_BORDERCOLOR+2, ...,
    // STYLE_FONTSIZEMENU) of a style text by the current theme's values:
    // colours as six lower-case hex digits without "#", sizes as "11px".
    virtual QString ReplaceStyleTags(const QString& text, int unused = INT_MAX) const;
    // Sets the show-info action to the value (its signals blocked), then
    // shows the information dock when the action is enabled and checked and
    // hides it otherwise.
    virtual void SetShowInfo(bool on) { kf::hooks::NoteDefault("IFrameHost::SetShowInfo"); (void)on; }
    // Sets the show-info action's check state only.
    virtual void showInfoClickedExternal(bool on) {
        kf::hooks::NoteDefault("IFrameHost::showInfoClickedExternal");
        (void)on;
    }
    // The check state of the show-info action.
    virtual bool IsShowInfoChecked() const { kf::hooks::NoteDefault("IFrameHost::IsShowInfoChecked"); return false; }
    // The main window's geometry; dialogs open centred on its centre. The
    // default is the primary screen's available area.
    virtual QRect MainWindowGeometry() const;
    // The main window as parent of the program's dialogs (null before it exists).
    virtual QWidget* MainWindow() const { kf::hooks::NoteDefault("IFrameHost::MainWindow"); return nullptr; }

    // -- information dock --
    virtual bool HasInfoDock() const { kf::hooks::NoteDefault("IFrameHost::HasInfoDock"); return false; }
    // Stores the HTML as the dock's current text and shows it.
    virtual void SetInfoText(const QString& html) { kf::hooks::NoteDefault("IFrameHost::SetInfoText"); (void)html; }
    // The dock's current text as stored by SetInfoText.
    virtual QString InfoText() const { kf::hooks::NoteDefault("IFrameHost::InfoText"); return QString(); }
    // The HTML the dock's browser renders back (QTextBrowser::toHtml).
    virtual QString getInfoHtml() const { kf::hooks::NoteDefault("IFrameHost::getInfoHtml"); return QString(); }
    virtual void SetInfoDockVisible(bool visible) {
        kf::hooks::NoteDefault("IFrameHost::SetInfoDockVisible");
        (void)visible;
    }

    // -- central preview --
    // Name of the radius slider painted last.
    virtual void SetRadiusName(const QString& name) {
        kf::hooks::NoteDefault("IFrameHost::SetRadiusName");
        (void)name;
    }

    // -- program frame: application object, progress and statistics --
    // The main window answers these once it exists (its user folder, its
    // progress delay by image size and the recovery save of its project);
    // the defaults serve before it and in tests without one.
    // Whether the main window exists; the crash handler saves a recovery
    // project only then.
    virtual bool HasMainWindow() const { return MainWindow() != nullptr; }
    // The per-user folder (ends in "/").
    virtual QString getUserFolder() const;
    // Saves the open project to the path when a project can be saved now;
    // false when nothing was saved.
    virtual bool saveProjectToPath(const QString& path) {
        kf::hooks::NoteDefault("IFrameHost::saveProjectToPath");
        (void)path;
        return false;
    }
    // Milliseconds before a progress window shows for the current image.
    virtual int GetProgressDelay() const { kf::hooks::NoteDefault("IFrameHost::GetProgressDelay"); return 500; }
};

// The installed host; passing null restores the default. Not owned.
IFrameHost& FrameHost();
void SetFrameHost(IFrameHost* host);

// Table of theme values used for tag replacement: tag (with any "+n"/"-n"
// suffix) and its replacement.
using StyleTagTable = std::vector<std::pair<QString, QString>>;
// Replaces every tag of the table in the text, longer tags first so that
// "STYLE_TEXTCOLOR-4" is not taken for "STYLE_TEXTCOLOR".
QString ReplaceStyleTagsWith(const QString& text, const StyleTagTable& table);
// The default dark theme.
const StyleTagTable& DefaultDarkStyleTags();
// The default dark look for the whole application: a dark palette and a
// small style sheet for the parts the palette does not reach (tool tips,
// group titles, slider bars). Used until the theme engine applies the user's
// style.
QString DefaultDarkStyleSheet();
void ApplyDefaultDarkLook();

// Pixmap from a finished image, made on the GUI thread (the frame's
// thread-safe pixmap bridge): callers read the pixmap member, then drop the
// record. The image is not owned and must outlive the conversion; a null or
// empty image gives a null pixmap.
struct SThreadSafePixmap {
    SThreadSafePixmap() = default;
    explicit SThreadSafePixmap(const QImage* image);
    // Converts another image into the same record.
    void Create(const QImage* image);
    const QImage* m_pImage = nullptr;
    QPixmap m_Pixmap;
};

}  // namespace GUI
