#pragma once
#include "engine/core/component_registry.h"

namespace drawfight {

/// Registers "Player" and "Enemy" (template fields: Player `debugSkillNames`;
/// Enemy `_maxHp`, `_randomSpawn`).
void RegisterFighterComponents(host::ComponentRegistry& registry);

}  // namespace drawfight
