/*
 * Turns tagged sheet text into concrete text. BaseColour derives a base colour and corner flag
 * from the theme state; ReplaceColorTags then goes through the tag tables group by group, writing
 * the base colour scaled by each tag's light or dark factor, and ReplaceFontSizeTags fills in the
 * sizes. Tags are found as plain substrings, so the order within a table matters. Nothing is
 * remembered between calls; the one side effect is SetCoreViewColours, which passes colours to the
 * core.
 */
#include "mainwindow/theme/style_tags.h"

#include <algorithm>

#include "core/mp_settings.h"

namespace kftheme {
namespace {

// Indexed by style code, so the order is fixed by the codes already stored in settings files. The
// stored colour is separate from the base colour: entry 0 has the base 0x585565 but stores
// 0x635F67. Only entry 3, with an average of 191, counts as light.
const SFixedTheme kFixedThemes[kFixedStyleCount] = {
    {88, 85, 101, 0x635F67, true},   {100, 97, 75, 0x67675F, false}, {101, 101, 101, 0x676767, true},
    {191, 191, 191, 0xBFBFBF, false}, {79, 79, 100, 0x5F5F67, true},  {100, 69, 69, 0x6F5F5F, false},
    {100, 84, 70, 0x6F675F, true},
};

// A colour tag and its factors in the light and the dark set.
struct SColourTag {
    const char* tag;
    float light;
    float dark;
};

// Within a group the bare tag comes last, so that a longer tag is never cut
// by its prefix.
const SColourTag kBackground[] = {
    {"STYLE_BACKGROUND+9", 0.89f, 1.00f}, {"STYLE_BACKGROUND+6", 0.86f, 0.80f},
    {"STYLE_BACKGROUND+5", 0.85f, 0.65f}, {"STYLE_BACKGROUND+4", 0.84f, 0.60f},
    {"STYLE_BACKGROUND+3", 0.83f, 0.55f}, {"STYLE_BACKGROUND+2", 0.82f, 0.50f},
    {"STYLE_BACKGROUND+1", 0.81f, 0.45f}, {"STYLE_BACKGROUND", 0.80f, 0.40f},
};
const SColourTag kBorder[] = {
    {"STYLE_BORDERCOLOR+3", 0.73f, 0.38f}, {"STYLE_BORDERCOLOR+2", 0.72f, 0.37f},
    {"STYLE_BORDERCOLOR+1", 0.71f, 0.36f}, {"STYLE_BORDERCOLOR", 0.70f, 0.25f},
};
const SColourTag kBox[] = {
    {"STYLE_BOXCOLOR+1", 0.91f, 0.51f}, {"STYLE_BOXCOLOR-1", 0.89f, 0.49f}, {"STYLE_BOXCOLOR", 0.90f, 0.50f}};
// Disabled entries sit halfway between the ground and the text, so that
// they read as dimmed on both the light and the dark sets.
const SColourTag kText[] = {
    {"STYLE_TEXTCOLORDISABLED", 0.62f, 1.10f},
    {"STYLE_TEXTCOLOR-9", 0.31f, 1.55f}, {"STYLE_TEXTCOLOR-8", 0.32f, 1.60f}, {"STYLE_TEXTCOLOR-4", 0.36f, 1.80f},
    {"STYLE_TEXTCOLOR-1", 0.39f, 1.95f}, {"STYLE_TEXTCOLOR+1", 0.41f, 2.05f}, {"STYLE_TEXTCOLOR+2", 0.42f, 2.10f},
    {"STYLE_TEXTCOLOR", 0.40f, 2.00f},
};
const SColourTag kMain[] = {
    {"STYLE_MAINCOLOR-2", 0.98f, 0.78f}, {"STYLE_MAINCOLOR-1", 0.99f, 0.79f}, {"STYLE_MAINCOLOR+1", 1.01f, 0.81f},
    {"STYLE_MAINCOLOR+2", 1.02f, 0.82f}, {"STYLE_MAINCOLOR+3", 1.03f, 0.83f}, {"STYLE_MAINCOLOR+5", 1.15f, 0.93f},
    {"STYLE_MAINCOLOR", 1.00f, 0.80f},
};

struct SRadiusTag {
    const char* tag;
    const char* rounded;
    const char* square;
};
// The bare tag is last here too; otherwise "STYLE_BORDERRADIUS-1" would turn into "1px-1". Through
// ReplaceStyleTags the rounded column is reached only by the free theme with its flag set.
const SRadiusTag kRadius[] = {
    {"STYLE_BORDERRADIUS-3", "4px", "0px"}, {"STYLE_BORDERRADIUS-2", "5px", "0px"},
    {"STYLE_BORDERRADIUS-1", "5px", "1px"}, {"STYLE_BORDERRADIUS+1", "6px", "6px"},
    {"STYLE_BORDERRADIUS", "6px", "1px"},
};

struct SFontTag {
    const char* tag;
    const char* sizes[3];
};
// Sizes for the steps 0, 1 and 2. No tag is the beginning of another, so these rows may stand in
// any order.
const SFontTag kFonts[] = {
    {"STYLE_FONTSIZEMENU", {"11px", "13px", "16px"}},
    {"STYLE_FONTSIZETOOLTIP", {"10px", "11px", "13px"}},
    {"STYLE_FONTSIZEHEADLINE", {"10px", "11px", "13px"}},
    {"STYLE_FONTSIZESPINBOX", {"11px", "11px", "13px"}},
    {"STYLE_FONTSIZEDOCK", {"11px", "12px", "14px"}},
};

// For the dark base (101, 101, 101), STYLE_BACKGROUND has the factor 0.40: 40.4 is cut to 40, and
// the tag becomes "282828".
template <size_t N>
void replaceColours(QString& text, const SColourTag (&tags)[N], int r, int g, int b, bool light) {
    for (const SColourTag& t : tags)
        text.replace(QLatin1String(t.tag), ScaledColorHex(r, g, b, light ? t.light : t.dark), Qt::CaseSensitive);
}

int scaledChannel(int channel, float factor) {
    const float product = float(channel) * factor;
    // The clamp matters for text factors above 1: a dark grey of 127 times 2.10 is 266 and becomes
    // 255.
    return std::clamp(int(product), 0, 255);
}

}  // namespace

const SFixedTheme* FixedTheme(int code) {
    return code >= 0 && code < kFixedStyleCount ? &kFixedThemes[code] : nullptr;
}

void BaseColour(const SThemeState& theme, int* r, int* g, int* b, bool* rounded) {
    if (theme.code == kFreeStyleCode) {
        *r = (theme.colour >> 16) & 0xFF;
        *g = (theme.colour >> 8) & 0xFF;
        *b = theme.colour & 0xFF;
        *rounded = theme.border;
        return;
    }
    const SFixedTheme* fixed = FixedTheme(theme.code);
    // Code 2 is in range, so the pointer is not null below.
    if (!fixed) fixed = FixedTheme(2);
    *r = fixed->r;
    *g = fixed->g;
    *b = fixed->b;
    *rounded = false;
}

QString ScaledColorHex(int r, int g, int b, float factor) {
    // Each channel is already within 0..255, so the sums cannot carry into the neighbouring
    // channel.
    const int value = (scaledChannel(r, factor) << 16) + (scaledChannel(g, factor) << 8) + scaledChannel(b, factor);
    // Padded to six digits, because a dark colour such as 0x000A0B would otherwise lose its
    // leading zeros.
    return QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0'));
}

// The division truncates: (128, 127, 127) sums to 382, gives 127 and counts as dark.
bool IsLightColour(int r, int g, int b) { return (r + g + b) / 3 > 127; }

void SetCoreViewColours(int r, int g, int b) {
    const bool light = IsLightColour(r, g, b);
    // The same factors as the bare STYLE_BACKGROUND tag, which keeps the view's ground equal to
    // the sheets' background; change them together.
    const float f = light ? 0.8f : 0.4f;
    MP_UI_SetBackgroundColor((scaledChannel(r, f) << 16) + (scaledChannel(g, f) << 8) + scaledChannel(b, f));
    MP_UI_SetForegroundColor(0xFFFFFF);
    MP_UI_SetShadeFactor(0.09f);
    MP_UI_SetMarkerColor(light ? 0x5F5F5F : 0xAFAFAF);
    MP_UI_SetMidColor(light ? 0x7F7F7F : 0x9F9F9F);
    MP_UI_SetDarkColor(light ? 0x4F4F4F : 0x2F2F2F);
}

QString ReplaceColorTags(const QString& text, int r, int g, int b, bool rounded, int groups) {
    QString out = text;
    const bool light = IsLightColour(r, g, b);
    // Text tags scale this average instead of the base colour, so text stays neutral on a tinted
    // theme.
    const int grey = (r + g + b) / 3;
    if (groups & eGroupBackground) replaceColours(out, kBackground, r, g, b, light);
    if (groups & eGroupBorderColour) replaceColours(out, kBorder, r, g, b, light);
    // Changes no text, only the core's colours.
    if (groups & eGroupCoreViewColours) SetCoreViewColours(r, g, b);
    if (groups & eGroupBoxColour) replaceColours(out, kBox, r, g, b, light);
    if (groups & eGroupProgressText)
        out.replace(QLatin1String("STYLE_PROBARTEXTCOL"), light ? QStringLiteral("212121") : QStringLiteral("f1e7df"));
    if (groups & eGroupTextColour) replaceColours(out, kText, grey, grey, grey, light);
    if (groups & eGroupSelection)
        out.replace(QLatin1String("STYLE_SELECTCOLOR"), light ? QStringLiteral("7fff7f") : QStringLiteral("57af57"));
    if (groups & eGroupMainColour) replaceColours(out, kMain, r, g, b, light);
    if (groups & eGroupRadius)
        for (const SRadiusTag& t : kRadius)
            out.replace(QLatin1String(t.tag), QLatin1String(rounded ? t.rounded : t.square), Qt::CaseSensitive);
    return out;
}

QString ReplaceFontSizeTags(const QString& text, int fontSize) {
    if (fontSize < 0 || fontSize > 2) return text;
    QString out = text;
    for (const SFontTag& t : kFonts) out.replace(QLatin1String(t.tag), QLatin1String(t.sizes[fontSize]), Qt::CaseSensitive);
    return out;
}

QString ReplaceStyleTags(const QString& text, const SThemeState& theme, int groups) {
    int r = 0, g = 0, b = 0;
    bool rounded = false;
    BaseColour(theme, &r, &g, &b, &rounded);
    return ReplaceFontSizeTags(ReplaceColorTags(text, r, g, b, rounded, groups), theme.fontSize);
}

}  // namespace kftheme
