#include "gui/docks/operator_dock_host.h"

#include "model/model_services.h"

namespace kfops {

bool IOperatorDockHost::PreviewMode() const { return kfmodel::PreviewMode(); }

namespace {
IOperatorDockHost g_defaultHost;
IOperatorDockHost* g_host = nullptr;
}  // namespace

IOperatorDockHost& OperatorDockHost() { return g_host ? *g_host : g_defaultHost; }
void SetOperatorDockHost(IOperatorDockHost* host) { g_host = host; }

}  // namespace kfops
