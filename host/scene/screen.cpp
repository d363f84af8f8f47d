#include "host/screen.h"

#include "host/context.h"

namespace host {

Screen& Screen::Of(HostContext& context) { return context.Service<Screen>(); }
Screen& Screen::Current() { return Of(HostContext::Current()); }

glm::vec4 Screen::SafeRect() const {
  if (safeArea.z < 0 || safeArea.w < 0) return {0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
  return safeArea;
}

}  // namespace host
