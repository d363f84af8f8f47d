#pragma once
// What the level flow asks of the level's on-screen interface: the start
// screen and its skill preview, the hit marker, the clear and fail banners,
// the reward-skill window, the settings and network windows, and the retry and
// settings buttons. The level's HUD (ui/LevelUiHud) implements it.
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "records/Data.h"
#include "engine/core/routine.h"

namespace drawfight {

class LevelHud {
 public:
  virtual ~LevelHud() = default;

  /// Once per level after the fighters, cameras and stage are set up.
  virtual void StartLevel(Data& data) = 0;
  /// The start screen's skill preview: shown, run to its end, hidden.
  virtual void StartSkillPreview(Data& data) = 0;
  virtual host::Routine CoStartSkillPreview(Data& data) = 0;
  virtual void EndSkillPreview(Data& data) = 0;

  /// One frame flag each: the button was clicked this frame.
  virtual bool RetryClicked() const = 0;
  virtual bool SettingsClicked() const = 0;

  /// A hit on an enemy was applied (hit marker).
  virtual void PlayHit(Data& data, const AttackData& attack) = 0;
  /// A hit on the player was applied.
  virtual void DamagePlayer(Data& data) = 0;

  /// The end banners; they end when the banner is done.
  virtual host::Routine CoClearLevel(Data& data) = 0;
  virtual host::Routine CoFailLevel(Data& data) = 0;
  /// The reward-skill window after a clear.
  virtual void OnOpenRewardSkill() = 0;
  virtual host::Routine CoOpenRewardSkill(Data& data) = 0;
  /// Windows that pause the game while open.
  virtual host::Routine CoOpenSettingWindow(Data& data) = 0;
  virtual host::Routine CoOpenNetworkErrorWindow(Data& data) = 0;

  /// Where a control of the interface can be pressed now (screen pixels, its
  /// centre), or none while it is not shown: "hp_growth", "attack_growth",
  /// "reward_get", "reward_next", "reward_ad", "settings", "close". The
  /// built-in player presses through it like a finger.
  virtual std::optional<glm::vec2> ControlScreenPoint(std::string_view) const { return std::nullopt; }
  /// Whether the interface has controls to press at all (the plain stand-in has none).
  virtual bool HasControls() const { return false; }
};

}  // namespace drawfight
