// The program's icon theme "silk", packed into the program as a Qt resource
// theme, and the look-up of icons by the program's own names.
#pragma once

#include <QIcon>
#include <QString>

namespace GUI {
// Name of the built-in theme.
inline constexpr const char* kIconThemeName = "silk";
// Makes the built-in theme the application's icon theme (idempotent).
void InitIconTheme();
// The theme icon of the name; an empty icon when the theme has none.
QIcon ThemeIcon(const QString& name);
}  // namespace GUI
