/*
 * Sets up the packed icon theme on first use and serves icons from it; a look-up triggers the
 * set-up itself, so no earlier call is needed.
 */
#include "gui/icons.h"

#include <QStringList>

// Q_INIT_RESOURCE does not work inside a namespace, so this wrapper stays at file scope.
static void initIconResources() { Q_INIT_RESOURCE(silk_icons); }

namespace GUI {

void InitIconTheme() {
    static bool done = false;
    if (done) return;
    done = true;
    initIconResources();
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral(":/icons"))) paths.prepend(QStringLiteral(":/icons"));
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QString::fromLatin1(kIconThemeName));
}

QIcon ThemeIcon(const QString& name) {
    InitIconTheme();
    return QIcon::fromTheme(name, QIcon());
}

}  // namespace GUI
