/*
 * Answers the window's questions from the exposure model, the home directory and the primary
 * screen, unless another host has been installed, which then takes over every answer.
 */
#include "gui/raw/raw_module_host.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include "model/exposure_series.h"

namespace kfraw {

namespace {
IRawModuleHost g_defaultHost;
IRawModuleHost* g_host = nullptr;
}  // namespace

CExposureSeries* IRawModuleHost::CurrentSeries() const { return CExposureSeries::GetCurrent(); }

QString IRawModuleHost::HomeFolder() const { return QDir::homePath() + QLatin1Char('/'); }

QRect IRawModuleHost::ScreenGeometry() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a fixed size keeps the rectangle from being empty.
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

IRawModuleHost& RawModuleHost() { return g_host ? *g_host : g_defaultHost; }
void SetRawModuleHost(IRawModuleHost* host) { g_host = host; }

}  // namespace kfraw
