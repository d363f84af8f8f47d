/*
 * Keeps one process-wide pointer to the current host context and handles building, installing and
 * tearing down contexts. A context chooses its pair of clocks from the options; a
 * ScopedHostContext then installs it and remembers the one before it. The pointer owns nothing and
 * has no lock.
 */
#include "engine/core/context.h"

#include <cassert>
#include <chrono>

namespace host {
namespace {
HostContext* g_current = nullptr;
}

double RealFrameClock::NextFrameSeconds() {
  auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    // The first call has no earlier reading to subtract, so it reports one 60 Hz frame.
    return 1.0 / 60.0;
  }
  double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return seconds;
}

HostContext::HostContext(Options options)
    : random(options.seed), resources(std::move(options.assetsRoot)) {
  if (options.virtualClock) {
    clock_ = std::make_unique<VirtualFrameClock>();
    wall_ = std::make_unique<ManualWallClock>();
  } else {
    clock_ = std::make_unique<RealFrameClock>();
    wall_ = std::make_unique<SystemWallClock>();
  }
}

HostContext::~HostContext() {
  // Components may reach the context from OnDestroy: clear while still current.
  HostContext* saved = g_current;
  g_current = this;
  scene.Clear();
  // A context that was current leaves null behind instead of a dangling pointer; otherwise the
  // other context is put back.
  g_current = saved == this ? nullptr : saved;
}

HostContext& HostContext::Current() {
  assert(g_current && "No host context: create a ScopedHostContext (tests) or let the program install one");
  return *g_current;
}

HostContext* HostContext::TryCurrent() { return g_current; }
void HostContext::SetCurrent(HostContext* context) { g_current = context; }

Storage* CurrentStorage() { return g_current ? g_current->storage.get() : nullptr; }

// The old pointer is read before the body installs the new context, which lets scopes nest.
ScopedHostContext::ScopedHostContext(HostContext::Options options)
    : context_(std::make_unique<HostContext>(std::move(options))), previous_(HostContext::TryCurrent()) {
  HostContext::SetCurrent(context_.get());
}

ScopedHostContext::~ScopedHostContext() {
  context_.reset();
  HostContext::SetCurrent(previous_);
}

}  // namespace host
