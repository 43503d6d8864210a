// The theme's tag replacement: every style sheet of the program is written
// with placeholder tags (#STYLE_BACKGROUND+2, STYLE_BORDERRADIUS-1,
// STYLE_FONTSIZEMENU, ...) that become concrete colours, corner radii and
// font sizes of the user's theme. Plain text work without widgets, so the
// tables can be checked on their own; the main window holds the theme state
// and passes it in.
#pragma once

#include <QString>

namespace kftheme {

// Group bits of a replacement; each set bit enables one group of tags.
enum ETagGroup : int {
    eGroupBackground = 0x01,
    eGroupBorderColour = 0x02,
    eGroupBoxColour = 0x04,
    eGroupRadius = 0x08,
    eGroupTextColour = 0x10,
    eGroupMainColour = 0x20,
    eGroupProgressText = 0x40,
    eGroupSelection = 0x80,
    // Not a tag group: hands the theme's view colours to the core's renderers.
    eGroupCoreViewColours = 0x08000000,
    eAllGroups = 0x7FFFFFFF,
};

// Style codes: 0..6 the fixed themes, 99 the free theme.
inline constexpr int kFreeStyleCode = 99;
inline constexpr int kFixedStyleCount = 7;

// One fixed theme: the base colour its tags come from, and the colour and
// corner flag that choosing it stores (they only seed the free-theme window).
struct SFixedTheme {
    int r, g, b;
    int storedColour;
    bool storedBorder;
};
// Fixed theme of a code 0..6; null for any other code.
const SFixedTheme* FixedTheme(int code);

// The theme as the main window keeps it.
struct SThemeState {
    int code = 2;
    int colour = 0x5F5F5F;
    bool border = false;
    int fontSize = 1;
};

// Base colour and corner flag of a theme: the fixed themes always have square
// corners; the free theme takes its colour and flag; a code of neither kind
// (only from an edited settings file) looks like the default theme.
void BaseColour(const SThemeState& theme, int* r, int* g, int* b, bool* rounded);

// Six lower-case hex digits (red first) of the colour scaled by the factor:
// each channel multiplied in single precision, truncated, clamped to 0..255.
QString ScaledColorHex(int r, int g, int b, float factor);

// A light theme averages (r + g + b) / 3 above 127 (integer division).
bool IsLightColour(int r, int g, int b);

// Replaces the colour and radius tags of the enabled groups; with
// eGroupCoreViewColours it also sets the core's view colours.
QString ReplaceColorTags(const QString& text, int r, int g, int b, bool rounded, int groups);

// Replaces the four font-size tags for the step 0..2; any other step leaves
// them as they stand.
QString ReplaceFontSizeTags(const QString& text, int fontSize);

// Both, for the theme: colour tags of the enabled groups, then font sizes.
QString ReplaceStyleTags(const QString& text, const SThemeState& theme, int groups);

// Sets the core's view colours for the base colour (background, foreground,
// shade, marker, mid and dark colours of the pixel renderers).
void SetCoreViewColours(int r, int g, int b);

}  // namespace kftheme
