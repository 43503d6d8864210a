// What the selective painter asks of the program beyond the images (which
// come from the viewer host, Preview::ViewerHost): the image file chooser,
// the scaled image loaders, the mask writer and two program options. The
// main window installs an implementation; until then the defaults answer
// "nothing there", so the painter runs on its own in tests and tools.
#pragma once

#include <QString>

namespace SelectivePainting {

// Codes of the loaders: 0 done, -2 no output buffer, -7 no positive size,
// -8 no path, -1 the file could not be loaded or scaled.
class IPainterHost {
public:
    virtual ~IPainterHost() = default;

    // The image file chooser (through the dialog service); empty when cancelled.
    virtual QString GetOpenImageFileName() { return QString(); }
    // Loads the file scaled to width x height into 16-bit RGB, reporting the
    // file's own size where pointers are given.
    virtual int LoadImageToRGB48(const QString& path, int width, int height, unsigned short* rgb, int* fileWidth,
                                 int* fileHeight) {
        (void)path, (void)width, (void)height, (void)rgb, (void)fileWidth, (void)fileHeight;
        return -8;
    }
    // Loads the file scaled to width x height as a 16-bit grey mask (mean of
    // red, green and blue).
    virtual int LoadImageToGreyMask(const QString& path, int width, int height, unsigned short* grey) {
        (void)path, (void)width, (void)height, (void)grey;
        return -8;
    }
    // Asks for a file and writes the grey mask to it.
    virtual void SaveGreyMask(int width, int height, const unsigned short* mask) {
        (void)width, (void)height, (void)mask;
    }
    // The option "automatics/m_pAutoUndoSelectivePaintCheckBox": whole-mask
    // operations keep one undo copy first.
    virtual bool AutoUndo() const { return true; }
    // The option "Sicherheitsabfragen immer anzeigen".
    virtual bool SafetyQuestions() const { return true; }
    // The folder of the painter's settings file (ends in "/"); empty: none
    // is written.
    virtual QString SettingsFolder() const { return QString(); }
};

// The installed host; passing null restores the default. Not owned.
IPainterHost& PainterHost();
void SetPainterHost(IPainterHost* host);

}  // namespace SelectivePainting
