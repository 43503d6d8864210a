/*
 * Keeps a pointer to the program's host and falls back to a static default when none is set.
 */
#include "selectivepainting/sepa_host.h"

namespace SelectivePainting {

namespace {
IPainterHost g_defaultPainterHost;
IPainterHost* g_painterHost = nullptr;
}  // namespace

IPainterHost& PainterHost() { return g_painterHost ? *g_painterHost : g_defaultPainterHost; }
void SetPainterHost(IPainterHost* host) { g_painterHost = host; }

}  // namespace SelectivePainting
