#pragma once
#include "engine/core/component_registry.h"

namespace drawfight {

/// Registers "Player" and "Enemy" (template fields: Player `debugSkillNames`;
/// Enemy `_maxHp`, `_randomSpawn`) and the effect components "FireBall"
/// (`fireBall`, `startPos`), "FireParticle" and "SkillEffect".
void RegisterFighterComponents(host::ComponentRegistry& registry);

}  // namespace drawfight
