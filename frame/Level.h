#pragma once
// The root component of a level template: its player, its opponents in
// fighting order, and the routine that plays the level from set-up to its
// end sequence. Once per frame while the level runs, ManualUpdate does one
// frame of play in a fixed order.
#include <memory>
#include <vector>

#include "frame/LevelHud.h"
#include "frame/LevelRig.h"
#include "records/Data.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace drawfight {

struct SkillTrigger;

class Level : public host::Component {
 public:
  host::Ref<Player> player;
  std::vector<host::Ref<Enemy>> enemies;

  /// Plays the level: set-up, one frame's pause, the skill preview, the
  /// frame updates until an end flag is set, then the matching end sequence.
  host::Routine CoStartLevel(Data& data);

  /// One frame of play (only while the level runs).
  void ManualUpdate(Data& data);
  /// Each physics step: the fighters' speed limits.
  void ManualFixedUpdate(Data& data);
  /// After the frame's updates: facing and the skill markers.
  void ManualLateUpdate(Data& data);

  /// Applies one hit on an enemy / on the player.
  void DamageEnemy(Data& data, const AttackData& attack);
  void DamagePlayer(Data& data, const AttackData& attack);
  /// Starts the player's skill turn (not while out of the fight).
  void PlayPlayerSkill(Data& data);
  /// Starts the current opponent's attack with a demonstration stroke.
  void PlayEnemySkill(Data& data, const SkillTrigger& skillTrigger);

  /// The interface and the camera rig of this level (made at set-up).
  LevelHud* Hud() const { return _hud.get(); }
  LevelRig* Rig() const { return _rig.get(); }
  void SetParts(std::unique_ptr<LevelHud> hud, std::unique_ptr<LevelRig> rig) {
    _hud = std::move(hud);
    _rig = std::move(rig);
  }

 private:
  /// Eases the player and the current opponent apart when neither is in a
  /// skill and they stand inside one another.
  void KeepFightersApart(Data& data);
  /// Reports knock-outs once per fighter.
  void ReportKnockOuts(Data& data);
  /// Reports the start and end of every fighter's skill routine.
  void ReportSkills(Data& data);

  struct SkillWatch {
    const Character* fighter = nullptr;
    std::uint64_t routine = 0;  // the serial of the skill routine seen last frame (0: none)
    std::string key;
  };
  std::vector<const Character*> _knockedOut;
  std::vector<SkillWatch> _skills;
  std::unique_ptr<LevelHud> _hud;
  std::unique_ptr<LevelRig> _rig;
};

/// Registers "Level", "MainManager" and "LevelManager".
void RegisterFrameComponents(host::ComponentRegistry& registry);

}  // namespace drawfight
