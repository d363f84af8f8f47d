/*
 * Combines the compile-time build flag with the stored switch; a missing storage or any value but
 * 1 leaves the tools disabled.
 */
#include "services/DebugSettings.h"

#include "engine/core/context.h"
#include "engine/core/storage.h"

namespace corvel {

DebugSettings DebugSettings::ForThisBuild() {
  DebugSettings settings;
#if DRAWFIGHT_DEVELOPMENT_BUILD
  settings.developmentBuild = true;
#endif
  const host::Storage* storage = host::CurrentStorage();
  settings.enabled = storage && storage->GetInt(kSettingKey, 0) == 1;
  return settings;
}

}  // namespace corvel
