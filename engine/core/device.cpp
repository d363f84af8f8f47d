/*
 * Keeps the device state as a per-context service, made on first request, and answers focus and
 * network questions from it.
 */
#include "engine/core/device.h"

#include "engine/core/context.h"

namespace host {

Device& Device::Of(HostContext& context) { return context.Service<Device>(); }
Device& Device::Current() { return Of(HostContext::Current()); }

void NotifyFocus(HostContext& context, bool focused) {
  Device& device = Device::Of(context);
  if (device.focused == focused) return;
  // Stored before the listeners run, so one that reads the device sees the new state.
  device.focused = focused;
  const auto listeners = device.focusListeners;  // a listener may add another
  for (const auto& listener : listeners)
    if (listener) listener(focused);
}

bool NetworkReachable(HostContext& context) {
  Device& device = Device::Of(context);
  if (device.networkOverride) return *device.networkOverride;
  return SystemNetworkUp();
}

}  // namespace host
