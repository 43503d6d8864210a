// Helpers of the main window's remembered choices and file dialogs.
#pragma once

#include <QString>

namespace kfmain {

// The file name with the chosen filter's ending when it has none ("Hafen"
// with "TIF 8-Bit (*.tif)" gives "Hafen.tif"); a name with an ending of its
// own stays as it is. The filter's first pattern gives the ending.
QString WithFilterSuffix(const QString& path, const QString& selectedFilter);

// The folder of a path as remembered: "\\" turned into "/", only the part
// before the last "/" (a value without "/" stays whole).
QString RememberedFolder(QString value);

}  // namespace kfmain
