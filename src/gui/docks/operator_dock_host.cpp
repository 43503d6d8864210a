/*
 * Keeps the current host in one global pointer and hands out a static default object while that
 * pointer is null.
 */
#include "gui/docks/operator_dock_host.h"

#include "model/model_services.h"

namespace kfops {

bool IOperatorDockHost::PreviewMode() const { return kfmodel::PreviewMode(); }

namespace {
IOperatorDockHost g_defaultHostOperatorDockHost;
IOperatorDockHost* g_hostOperatorDockHost = nullptr;
}  // namespace

IOperatorDockHost& OperatorDockHost() { return g_hostOperatorDockHost ? *g_hostOperatorDockHost : g_defaultHostOperatorDockHost; }
// Takes no ownership, so the host must outlive its installation; null restores the default.
void SetOperatorDockHost(IOperatorDockHost* host) { g_hostOperatorDockHost = host; }

}  // namespace kfops
