/*
 * Keeps the current host pointer, which starts at and falls back to a static default.
 */
#include "batch/batch_host.h"

namespace kfbatch {

namespace {
IBatchHost g_defaultHost;
IBatchHost* g_host = &g_defaultHost;
}  // namespace

IBatchHost& Host() { return *g_host; }
void SetHost(IBatchHost* host) { g_host = host ? host : &g_defaultHost; }

}  // namespace kfbatch
