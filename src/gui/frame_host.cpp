/*
 * Keeps the pointer through which widgets reach the program frame, and turns theme tags in style
 * texts into colours and sizes. FrameHost() answers with the installed host or, while none is set,
 * with a static default that replaces tags from the built-in dark table. The default palette and
 * style sheet ask for their colours through FrameHost() too, so they take on the theme of
 * whichever host is installed when they are applied. Replacement is plain text substitution in
 * table order, which is why the table is sorted when it is built.
 */
#include "gui/frame_host.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <algorithm>

#include "model/model_services.h"
#include "platform/user_paths.h"

namespace GUI {
namespace {
IFrameHost g_defaultHostFrameHost;
// Borrowed, never deleted here: a host must outlive its installation, so null has to be set again
// before it is destroyed.
IFrameHost* g_hostFrameHost = nullptr;

// QColor::name() gives "#rrggbb"; the "#" is dropped because the style texts write it themselves
// and the palette code parses bare digits.
QString hex(QColor c) { return c.name().mid(1); }

// Expands each base colour into 19 entries, the colour itself plus nine lighter and nine darker
// steps, then adds the radius, selection and font size tags.
StyleTagTable buildDarkTable() {
    const std::pair<const char*, QColor> colours[] = {
        {"STYLE_BACKGROUND", QColor(0x35, 0x36, 0x38)},  {"STYLE_BORDERCOLOR", QColor(0x1c, 0x1d, 0x1f)},
        {"STYLE_MAINCOLOR", QColor(0x3a, 0x8e, 0xd0)},   {"STYLE_TEXTCOLOR", QColor(0xdc, 0xdc, 0xdc)},
        {"STYLE_PROBARTEXTCOL", QColor(0xf4, 0xf4, 0xf4)},
    };
    StyleTagTable t;
    for (const auto& [tag, colour] : colours) {
        const QString name = QString::fromLatin1(tag);
        for (int n = 1; n <= 9; ++n) {
            // A step adds or takes 12 per channel: STYLE_BACKGROUND+2 is 35 36 38 plus 24, so
            // "4d4e50". The clamp matters near the ends: STYLE_TEXTCOLOR+3 would be 220 + 36 = 256
            // and becomes 255.
            const int d = n * 12;
            auto shift = [&](int v, int by) { return std::clamp(v + by, 0, 255); };
            const QColor up(shift(colour.red(), d), shift(colour.green(), d), shift(colour.blue(), d));
            const QColor down(shift(colour.red(), -d), shift(colour.green(), -d), shift(colour.blue(), -d));
            t.emplace_back(name + QStringLiteral("+%1").arg(n), hex(up));
            t.emplace_back(name + QStringLiteral("-%1").arg(n), hex(down));
        }
        t.emplace_back(name, hex(colour));
    }
    // Radii shrink by one pixel a step and stop at zero: -1 gives 3px, -4 to -9 give 0px. There
    // are no "+" entries, so STYLE_BORDERRADIUS+1 would come out as "4px+1".
    for (int n = 1; n <= 9; ++n) t.emplace_back(QStringLiteral("STYLE_BORDERRADIUS-%1").arg(n), QStringLiteral("%1px").arg(std::max(0, 4 - n)));
    t.emplace_back(QStringLiteral("STYLE_BORDERRADIUS"), QStringLiteral("4px"));
    // The selection colour is the same in every dark theme.
    t.emplace_back(QStringLiteral("STYLE_SELECTCOLOR"), QStringLiteral("57af57"));
    t.emplace_back(QStringLiteral("STYLE_FONTSIZEMENU"), QStringLiteral("12px"));
    t.emplace_back(QStringLiteral("STYLE_FONTSIZETOOLTIP"), QStringLiteral("12px"));
    t.emplace_back(QStringLiteral("STYLE_FONTSIZEHEADLINE"), QStringLiteral("14px"));
    t.emplace_back(QStringLiteral("STYLE_FONTSIZESPINBOX"), QStringLiteral("11px"));
    // Longer tags first: a tag must never be taken for the start of a longer one.
    std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return t;
}
}  // namespace

// The number is ignored; the default host knows one theme only.
QString IFrameHost::ReplaceStyleTags(const QString& text, int) const {
    return ReplaceStyleTagsWith(text, DefaultDarkStyleTags());
}

QRect IFrameHost::MainWindowGeometry() const {
    // Without a primary screen the answer is a null rectangle, so callers that centre on it have
    // to cope with an empty size.
    if (const QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect();
}

QString IFrameHost::getUserFolder() const { return kf::platform::userSettingsFolder(); }

IFrameHost& FrameHost() { return g_hostFrameHost ? *g_hostFrameHost : g_defaultHostFrameHost; }
void SetFrameHost(IFrameHost* host) { g_hostFrameHost = host; }

// Does not sort: a caller's own table must already hold longer tags first. With the default table
// "STYLE_TEXTCOLOR-4" becomes "acacac"; were the short tag first, it would become "dcdcdc-4".
QString ReplaceStyleTagsWith(const QString& text, const StyleTagTable& table) {
    if (!text.contains(QLatin1String("STYLE_"))) return text;
    QString out = text;
    for (const auto& [tag, value] : table) out.replace(tag, value);
    return out;
}

const StyleTagTable& DefaultDarkStyleTags() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const StyleTagTable table = buildDarkTable();
    return table;
}

QString DefaultDarkStyleSheet() {
    // Colour tags need the "#" in front of them here, while STYLE_BORDERRADIUS brings its own
    // "px". The tags are resolved at the call, so a host installed later has no effect on a sheet
    // already fetched.
    return FrameHost().ReplaceStyleTags(QStringLiteral(
        "QToolTip { color: #STYLE_TEXTCOLOR; background: #STYLE_BACKGROUND+3; border: 1px solid #STYLE_BORDERCOLOR; }"
        "QGroupBox { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; margin-top: 14px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #STYLE_TEXTCOLOR; }"
        "QSlider::groove:horizontal { height: 4px; background: #STYLE_BORDERCOLOR; border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: #STYLE_MAINCOLOR-2; border-radius: 2px; }"
        // A groove with its own gradient shows it over the whole length.
        "QSlider[kfGradient=\"true\"]::sub-page:horizontal { background: transparent; }"
        "QSlider::handle:horizontal { background: #STYLE_TEXTCOLOR-4; width: 10px; margin: -4px 0; border-radius: 5px; }"
        "QSlider::handle:horizontal:hover { background: #STYLE_TEXTCOLOR; }"
        "QDockWidget::title { background: #STYLE_BACKGROUND+3; padding: 4px; }"));
}

void ApplyDefaultDarkLook() {
    // Resolves one tag and reads the result as a base 16 number. A tag the host does not replace
    // fails to parse and yields 0, which is black.
    auto colour = [](const char* tag) {
        return QColor::fromRgb(FrameHost().ReplaceStyleTags(QString::fromLatin1(tag)).toUInt(nullptr, 16));
    };
    QPalette pal;
    // Only tags of the theme engine's tables: the main window's replacement
    // answers these once it is installed.
    const QColor bg = colour("STYLE_BACKGROUND+2"), text = colour("STYLE_TEXTCOLOR");
    pal.setColor(QPalette::Window, bg);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, colour("STYLE_BACKGROUND+1"));
    pal.setColor(QPalette::AlternateBase, colour("STYLE_BACKGROUND+3"));
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, colour("STYLE_BACKGROUND+4"));
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::BrightText, Qt::white);
    pal.setColor(QPalette::Highlight, colour("STYLE_MAINCOLOR+5"));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, colour("STYLE_BACKGROUND+3"));
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::Link, colour("STYLE_TEXTCOLOR+2"));
    pal.setColor(QPalette::Light, colour("STYLE_BACKGROUND+6"));
    pal.setColor(QPalette::Midlight, colour("STYLE_BACKGROUND+5"));
    pal.setColor(QPalette::Mid, colour("STYLE_BACKGROUND+1"));
    pal.setColor(QPalette::Dark, colour("STYLE_BORDERCOLOR"));
    pal.setColor(QPalette::Shadow, colour("STYLE_BORDERCOLOR"));
    pal.setColor(QPalette::PlaceholderText, colour("STYLE_TEXTCOLOR-9"));
    // Must follow the calls above: setColor without a group writes the active, inactive and
    // disabled groups alike and would overwrite these dimmed colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, colour("STYLE_TEXTCOLOR-9"));
    QApplication::setPalette(pal);
    // The style sheet belongs to QApplication; with another kind of application object the cast
    // gives null and the step is skipped.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) app->setStyleSheet(DefaultDarkStyleSheet());
}

SThreadSafePixmap::SThreadSafePixmap(const QImage* image) { Create(image); }

void SThreadSafePixmap::Create(const QImage* image) {
    // Only the address is kept, so m_pImage may be read only as long as the caller's image lives;
    // a null or empty image also clears the pixmap of an earlier conversion.
    m_pImage = image;
    m_Pixmap = (image && !image->isNull()) ? kfmodel::Pixmaps().fromImage(*image) : QPixmap();
}

}  // namespace GUI
