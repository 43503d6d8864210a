/*
 * Hands out the installed dock host, or a built-in default object while the stored pointer is
 * null.
 */
#include "gui/docks/exposure_dock_host.h"

namespace kfexposure {
namespace {
IExposureDockHost g_defaultHost;
IExposureDockHost* g_host = nullptr;
}  // namespace

IExposureDockHost& ExposureDockHost() { return g_host ? *g_host : g_defaultHost; }
void SetExposureDockHost(IExposureDockHost* host) { g_host = host; }

}  // namespace kfexposure
