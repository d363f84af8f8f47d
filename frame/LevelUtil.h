#pragma once
// The level's set-up, end sequences and per-frame rules: stroke steps, manual
// physics stepping, pending-hit selection, level routines, the effect pool,
// the hit camera effect, opponent hand-over and the game-over check.
#include <optional>
#include <string_view>
#include <vector>

#include "records/Data.h"
#include "stroke/ScreenView.h"
#include "engine/core/routine.h"
#include "progression/enemy_level_master.h"

namespace drawfight {

class LevelHud;
class PlayerSkillUi;
class LevelRig;
struct GameWiring;

class LevelUtil {
 public:
  /// Physics step at time scale 1, seconds.
  static constexpr float kPhysicsStep = 0.02f;
  /// An enemy hit takes effect once it is this old (wall clock), seconds.
  static constexpr double kEnemyHitDelay = 0.02;
  /// Coins per hit on an enemy.
  static constexpr int kCoinsPerHit = 100;
  /// Time scale and real seconds of the slow motion after a hit.
  static constexpr float kHitTimeScale = 0.1f;
  static constexpr float kHitSlowSeconds = 0.4f;
  /// Lifetime of a hit particle effect, scaled seconds.
  static constexpr float kHitEffectSeconds = 3.f;

  // ---- set-up and end sequences ----
  /// Set-up of a level: fighters, HUD, enemy band, cameras, stage, framing,
  /// first opponent, level-start analytics. Finishes without yielding.
  static host::Routine CoStartLevel(Data& data, Level& level);
  /// The start screen's skill preview; enemies hold still while it runs.
  static host::Routine CoStartSkillPreview(Data& data);
  static host::Routine CoClearLevel(Data& data);
  static host::Routine CoFailLevel(Data& data);
  static host::Routine CoRetryLevel(Data& data);
  static host::Routine CoOpenSettingWindow(Data& data);
  /// The enemy strength row of the user's level (growth on: the first band
  /// at or above the level, else the last; growth off: the first band).
  static const progression::EnemyLevelMaster* EnemyBand(const progression::UserData& user);
  /// Whether the player and the current opponent both show on `view`: each
  /// is active and its head, hips and feet lie inside the screen, in front
  /// of the camera.
  static bool FightersOnScreen(const Data& data, const ScreenView& view);

  // ---- stroke steps ----
  /// The press: slow motion, the marker nearest to the finger chosen.
  static void JustPointerDown(Data& data);
  /// A held frame: the finger on the fighting plane, the stroke drawn.
  static void PointerDown(Data& data);
  /// The release: normal time, the stroke given to the player and reported.
  /// True when the player's skill turn follows; false for a release the
  /// level ignores (no marker was chosen at the press, e.g. a finger held
  /// down from the previous level) or a player out of the fight.
  static bool JustPointerUp(Data& data);
  /// The player's skill markers, in the marker set's order.
  static std::vector<host::Ref<PlayerSkillUi>> SkillMarkers(const Player& player);
  /// Level start, once the cameras are set: every marker takes its puppet bone.
  static void StartSkillMarkers(Data& data);
  /// After the frame's updates: every marker follows its bone on the screen.
  static void UpdateSkillMarkers(Data& data);

  // ---- physics and hits ----
  /// Simulates the backlog of scaled time in physics steps and stops at the
  /// first step after which a hit is pending; returns that hit. With a step
  /// of zero (time scale 0) nothing is simulated and the backlog is kept.
  static std::optional<AttackData> UpdatePhysics(Data& data);
  /// The hit to apply now: the first player hit on an opponent still in the
  /// fight, else the first enemy hit at least 0.02 s old.
  static std::optional<AttackData> GetAttackEvent(const Data& data);
  /// Drops every player hit and every enemy hit at least 0.02 s old.
  static void ClearAttackEvent(Data& data);

  // ---- per-frame rules ----
  static void UpdateKilledEnemy(Data& data);
  static void UpdateGameOver(Data& data);
  /// Advances the level routines once, then every fighter's routine slots,
  /// then the camera effect.
  static void UpdateCoroutine(Data& data);

  // ---- effects ----
  static void AttackParticleEffect(Data& data, const AttackData& attack);
  /// A pooled effect object of `path` under `parent`, active; with
  /// `duration` > 0 it returns to the pool after that many scaled seconds.
  static host::SceneObject* GetEffect(std::string_view path, host::SceneObject* parent, float duration,
                                      Data& data);
  /// Camera shake and, with `timeScale`, 0.4 real seconds of time scale 0.1.
  static host::Routine CoAttackCameraEffect(Data& data, bool timeScale);

  // ---- reaching the level's parts ----
  static Level* CurrentLevel(const Data& data);
  static LevelHud* Hud(const Data& data);
  static LevelRig* Rig(const Data& data);
  /// The running main manager's wiring; without one the program stops with
  /// an error (nothing takes the place of the game's parts).
  static GameWiring& Wiring();
  /// The Player or Enemy behind a character reference, or null.
  static Player* AsPlayer(const host::Ref<Character>& character);
  static Enemy* AsEnemy(const host::Ref<Character>& character);
};

}  // namespace drawfight
