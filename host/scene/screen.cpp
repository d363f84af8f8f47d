/*
 * Fetches the Screen service of a given context or the current one.
 */
#include "host/screen.h"

#include "host/context.h"

namespace host {

Screen& Screen::Of(HostContext& context) { return context.Service<Screen>(); }
Screen& Screen::Current() { return Of(HostContext::Current()); }

}  // namespace host
