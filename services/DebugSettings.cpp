#include "services/DebugSettings.h"

#include "engine/core/context.h"
#include "engine/core/storage.h"

namespace corvel {
namespace {
// The running game's stored files, or null outside a game.
host::Storage* CurrentStorage() {
  host::HostContext* context = host::HostContext::TryCurrent();
  return context ? context->storage.get() : nullptr;
}
}  // namespace


DebugSettings DebugSettings::ForThisBuild() {
  DebugSettings settings;
#if DRAWFIGHT_DEVELOPMENT_BUILD
  settings.developmentBuild = true;
#endif
  const host::Storage* storage = CurrentStorage();
  settings.enabled = storage && storage->GetInt(kSettingKey, 0) == 1;
  return settings;
}

}  // namespace corvel
