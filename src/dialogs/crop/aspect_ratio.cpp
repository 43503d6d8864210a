/*
 * Keeps the aspect ratio of a crop as two numbers plus the id of the choice they came from, next
 * to a fixed table of presets. The table is indexed by id, so a row's position and its first field
 * have to agree, and a new row must go in where its id falls. Choosing a preset copies the row's
 * pair into the object through the same bounded setter that takes free values, so the table itself
 * never changes. Separately, a typed side can pull the other side along until their quotient a / b
 * fits given limits; that step works on the caller's two numbers and leaves the stored id alone.
 */
#include "dialogs/crop/aspect_ratio.h"

#include <QtGlobal>
#include <cmath>

#include "gui/helper.h"

namespace {

// The separators stand before the photo, film, pocket-film, plain-ratio,
// paper, golden-section, postcard and screen groups.
const CAspectRatio::SPreset kPresets[CAspectRatio::eCount] = {
    {0, "ItemDesc_Aspect_Free", nullptr, false, 1.0f, 1.0f, false},
    {1, "ItemDesc_Aspect_Free_AB_Fixed", nullptr, false, 1.0f, 1.0f, false},
    {2, "ItemDesc_Aspect_Free_AB", nullptr, false, 1.0f, 1.0f, false},
    {3, "ItemDesc_Aspect_Foto", "(10 x 7)", false, 10.0f, 7.0f, true},
    {4, "ItemDesc_Aspect_Foto", "(7 x 10)", false, 7.0f, 10.0f, false},
    {5, "ItemDesc_Aspect_Foto", "(13 x 9)", false, 13.0f, 9.0f, false},
    {6, "ItemDesc_Aspect_Foto", "(9 x 13)", false, 9.0f, 13.0f, false},
    {7, "ItemDesc_Aspect_Foto", "(13 x 10)", false, 13.0f, 10.0f, false},
    {8, "ItemDesc_Aspect_Foto", "(10 x 13)", false, 10.0f, 13.0f, false},
    {9, "ItemDesc_Aspect_Foto", "(15 x 10)", false, 15.0f, 10.0f, false},
    {10, "ItemDesc_Aspect_Foto", "(10 x 15)", false, 10.0f, 15.0f, false},
    {11, "ItemDesc_Aspect_Foto", "(18 x 13)", false, 18.0f, 13.0f, false},
    {12, "ItemDesc_Aspect_Foto", "(13 x 18)", false, 13.0f, 18.0f, false},
    {13, "ItemDesc_Aspect_Foto", "(19 x 13)", false, 19.0f, 13.0f, false},
    {14, "ItemDesc_Aspect_Foto", "(13 x 19)", false, 13.0f, 19.0f, false},
    {15, "ItemDesc_Aspect_Foto", "(24 x 18)", false, 24.0f, 18.0f, false},
    {16, "ItemDesc_Aspect_Foto", "(18 x 24)", false, 18.0f, 24.0f, false},
    {17, "ItemDesc_Aspect_Foto", "(30 x 20)", false, 30.0f, 20.0f, false},
    {18, "ItemDesc_Aspect_Foto", "(20 x 30)", false, 20.0f, 30.0f, false},
    {19, "ItemDesc_Aspect_Mittelformat_Kleinst", nullptr, false, 4.0f, 3.0f, true},
    {20, "ItemDesc_Aspect_Mittelformat_Kleinst", nullptr, true, 3.0f, 4.0f, false},
    {21, "ItemDesc_Aspect_Mittelformat_Klassisch", nullptr, false, 6.0f, 6.0f, false},
    {22, "ItemDesc_Aspect_Mittelformat_Rechteckig", nullptr, false, 7.0f, 6.0f, false},
    {23, "ItemDesc_Aspect_Mittelformat_Rechteckig", nullptr, true, 6.0f, 7.0f, false},
    {24, "ItemDesc_Aspect_Mittelformat_Gross", nullptr, false, 9.0f, 6.0f, false},
    {25, "ItemDesc_Aspect_Mittelformat_Gross", nullptr, true, 6.0f, 9.0f, false},
    {26, "ItemDesc_Aspect_Pocket_Film", nullptr, false, 17.0f, 13.0f, true},
    {27, "ItemDesc_Aspect_Pocket_Film", nullptr, true, 13.0f, 17.0f, false},
    {28, "ItemDesc_Aspect_Instamatic_Filme", nullptr, false, 28.0f, 28.0f, false},
    {29, "ItemDesc_Aspect_Kleinbild_Halbformate", nullptr, false, 24.0f, 24.0f, false},
    {30, "ItemDesc_Aspect_Minox_Filme", nullptr, false, 11.0f, 8.0f, false},
    {31, "ItemDesc_Aspect_Minox_Filme", nullptr, true, 8.0f, 11.0f, false},
    {32, "ItemDesc_Aspect_Portraet", "2:1", false, 2.0f, 1.0f, true},
    {33, "ItemDesc_Aspect_Portraet", "1:2", false, 1.0f, 2.0f, false},
    {34, "ItemDesc_Aspect_Portraet", "3:2", false, 3.0f, 2.0f, false},
    {35, "ItemDesc_Aspect_Portraet", "2:3", false, 2.0f, 3.0f, false},
    {36, "ItemDesc_Aspect_Portraet", "4:3", false, 4.0f, 3.0f, false},
    {37, "ItemDesc_Aspect_Portraet", "3:4", false, 3.0f, 4.0f, false},
    {38, "ItemDesc_Aspect_Din_A4", nullptr, false, 29.7f, 21.0f, true},
    {39, "ItemDesc_Aspect_Din_A4", nullptr, true, 21.0f, 29.7f, false},
    {40, "ItemDesc_Aspect_Din_B4", nullptr, false, 35.3f, 25.0f, false},
    {41, "ItemDesc_Aspect_Din_B4", nullptr, true, 25.0f, 35.3f, false},
    {42, "ItemDesc_Aspect_Din_C4", nullptr, false, 32.4f, 22.9f, false},
    {43, "ItemDesc_Aspect_Din_C4", nullptr, true, 22.9f, 32.4f, false},
    {44, "ItemDesc_Aspect_Din_D4", nullptr, false, 27.2f, 19.2f, false},
    {45, "ItemDesc_Aspect_Din_D4", nullptr, true, 19.2f, 27.2f, false},
    {46, "ItemDesc_Aspect_Goldener_Schnitt", nullptr, false, 16.18f, 10.0f, true},
    {47, "ItemDesc_Aspect_Goldener_Schnitt", nullptr, true, 10.0f, 16.18f, false},
    {48, "ItemDesc_Aspect_Postkarte", nullptr, false, 14.8f, 10.0f, true},
    {49, "ItemDesc_Aspect_Postkarte", nullptr, true, 10.0f, 14.8f, false},
    {50, "ItemDesc_Aspect_Postkarte_Gross", nullptr, false, 23.5f, 12.5f, false},
    {51, "ItemDesc_Aspect_Postkarte_Gross", nullptr, true, 12.5f, 23.5f, false},
    {52, "ItemDesc_Aspect_Postkarte_US", nullptr, false, 15.24f, 10.16f, false},
    {53, "ItemDesc_Aspect_Postkarte_US", nullptr, true, 10.16f, 15.24f, false},
    {54, "ItemDesc_Aspect_Postkarte_US_Gross", nullptr, false, 17.78f, 12.7f, false},
    {55, "ItemDesc_Aspect_Postkarte_US_Gross", nullptr, true, 12.7f, 17.78f, false},
    {56, "ItemDesc_Aspect_Monitor", "3:2", false, 3.0f, 2.0f, true},
    {57, "ItemDesc_Aspect_Monitor", "2:3", true, 2.0f, 3.0f, false},
    {58, "ItemDesc_Aspect_Monitor", "4:3", false, 4.0f, 3.0f, false},
    {59, "ItemDesc_Aspect_Monitor", "3:4", true, 3.0f, 4.0f, false},
    {60, "ItemDesc_Aspect_Monitor", "5:3", false, 5.0f, 3.0f, false},
    {61, "ItemDesc_Aspect_Monitor", "3:5", true, 3.0f, 5.0f, false},
    {62, "ItemDesc_Aspect_Monitor", "5:4", false, 5.0f, 4.0f, false},
    {63, "ItemDesc_Aspect_Monitor", "4:5", true, 4.0f, 5.0f, false},
    {64, "ItemDesc_Aspect_Monitor", "16:9", false, 16.0f, 9.0f, false},
    {65, "ItemDesc_Aspect_Monitor", "9:16", true, 9.0f, 16.0f, false},
    {66, "ItemDesc_Aspect_Monitor", "16:10", false, 16.0f, 10.0f, false},
    {67, "ItemDesc_Aspect_Monitor", "10:16", true, 10.0f, 16.0f, false},
    {68, "ItemDesc_Aspect_Monitor", "17:10", false, 17.0f, 10.0f, false},
    {69, "ItemDesc_Aspect_Monitor", "10:17", true, 10.0f, 17.0f, false},
    {70, "ItemDesc_Aspect_Monitor", "25:16", false, 25.0f, 16.0f, false},
    {71, "ItemDesc_Aspect_Monitor", "16:25", true, 16.0f, 25.0f, false},
};

}  // namespace

// The reference points into the static table, so it stays valid for the whole run and the caller
// must not free it.
const CAspectRatio::SPreset& CAspectRatio::Preset(int id) {
    // An id outside 0 to eCount - 1 gives row 0 instead of reading past the table, so the caller
    // gets a usable row but no sign that the id was unknown.
    return kPresets[(id >= 0 && id < eCount) ? id : 0];
}

// Each side is bounded on its own, so a pair with one side outside kMinValue to kMaxValue comes
// out with a different quotient than was passed in. The id is stored unchecked; SelectPreset sorts
// out unknown ids before it calls here.
void CAspectRatio::Set(float a, float b, int id) {
    fA = qBound(kMinValue, a, kMaxValue);
    fB = qBound(kMinValue, b, kMaxValue);
    eRatio = id;
}

void CAspectRatio::SelectPreset(int id) {
    fA = fB = -1.0f;
    // Ids outside the table must be caught before the last branch, which indexes kPresets
    // directly. They end as eFree, so eRatio never keeps an unknown id from here.
    if (id <= eFree || id >= eCount) {
        Set(-1.0f, -1.0f, eFree);
    } else if (id == eImage) {
        // The ratio for this id comes from fCustomA and fCustomB, not from its table row, so both
        // must be set before it is selected.
        Set(fCustomA, fCustomB, id);
    } else {
        // Id 64, for instance, passes 16 and 9 to Set, and id 65 the same pair swapped.
        Set(kPresets[id].a, kPresets[id].b, id);
    }
}

// The field just typed keeps its value and only the other one moves, and only as far as the limits
// demand. Both limits must be above zero, since field 0 divides by them, and minAspect must not
// exceed maxAspect. Set's bounds are not applied here.
bool CAspectRatio::FollowTypedValue(int field, float& a, float& b, float minAspect, float maxAspect) {
    if (field == 0) {
        // Dividing by the aspect turns the limits round: the largest aspect gives the smallest b.
        // With a = 16 and limits 1.6 to 2, b may lie between 8 and 10, so a b of 12 becomes 10.
        b = Helper::RoundToDecimals(Helper::ClampBetween(b, a / maxAspect, a / minAspect), 2);
        return true;
    }
    if (field == 1) {
        // Here the limits keep their order, as a grows with the aspect. With b = 10 and limits 1.6
        // to 2, a may lie between 16 and 20, so 30 becomes 20.
        a = Helper::RoundToDecimals(Helper::ClampBetween(a, b * minAspect, b * maxAspect), 2);
        return true;
    }
    // Any other field index leaves both numbers as they were, and false tells the caller that
    // nothing was adjusted.
    return false;
}
