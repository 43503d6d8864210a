// The titles of the shortcut window's page: its categories and the main
// window's commands, looked up by key when the page is built.
#include <QtGlobal>

namespace kfmain {
// Referenced nowhere at run time; the translation tools read the keys here.
extern const char* const kShortcutPageTexts[];
// Gives Qt's translation tools the source texts of the shortcut page. QT_TRANSLATE_NOOP expands to
// its second argument, so the array holds the plain keys, while lupdate collects each literal
// under the context HDRShortcutWindow. A translation is found by context and exact source text, so
// a key has to match the looked-up string to the letter, case included (newprojectact, but
// openProjectAct); on a mismatch the lookup returns the key itself. Keys come in two forms,
// "Category [X]" for a heading and "[X]name" for a command. The extern declaration gives the array
// external linkage, which a const at namespace scope would otherwise lack.
const char* const kShortcutPageTexts[] = {
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [Menu]"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [Other]"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [HistoryViewer]"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [StencilPainter]"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [CropWindow]"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]newprojectact"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]openProjectAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveProjectAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveProjectAsAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]loadImageAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveResultImageAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]sendResultImageToAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]setUndoAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]timelineWindowAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]exitAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]postProcessingAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]rawDevelopmentAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]restoreDefaultWindowStateAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]propertiesAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]homepageAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]aboutAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showExifAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showHistogramMenuAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showFullscreenAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]frameColorAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]createExposureSeriesAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]exportExposureSeriesAct"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomIn"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomOut"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomActualSize"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]magnifierLock"),
};
}  // namespace kfmain
