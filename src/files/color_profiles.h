// The colour profiles of the RAW development options' colour spaces, and
// the conversion of an imported picture into one of them.
//
// A profile is built with Little CMS from the space's primaries, white
// point and tone curve (model/import_conversion.h): an ICC version 2 RGB
// display profile whose description names the space, the same bytes every
// time. A picture whose values are in such a space (a camera RAW file
// developed into Adobe RGB, a photo converted on import) is written with
// that profile instead of its file's, so a colour-managed viewer shows the
// scene's colours.
#pragma once

#include <QByteArray>

#include "model/model_services.h"

class CExposure;

namespace kf::files {

// The profile of colour space `index` of the options dialog's list; empty
// for sRGB (index 0: its pictures are written as their files' are) and any
// index outside the list.
QByteArray ColorSpaceProfile(int index);

// The profile that describes the exposure's values when they are not in the
// colour of its file (CExposure::m_iColorSpace above 0); empty otherwise
// (null included): its file's own profile, if any, then goes with it.
QByteArray PictureProfile(const CExposure* e);

// Converts an exposure's full image with Little CMS (relative colorimetric,
// on the core's task pool) from the colour it is in to a colour space of
// the list: from its space's profile, sRGB's for space 0, and for a picture
// in its file's colour from the file's RGB profile as its load read it
// (sRGB when it has none or one that cannot describe it, with a log line). A stop requested while
// it runs gives up (false, "stopped"): the bands not begun stay as they
// were, and the stopped load drops the picture.
class CColorConversion : public kfmodel::IColorConversion {
public:
    bool convert(CExposure* e, int space, QString* why) override;
};

// Installs the conversion for the model's imports (kfmodel::SetColorConversion).
void InstallColorConversion();

}  // namespace kf::files
