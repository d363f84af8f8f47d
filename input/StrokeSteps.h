#pragma once
// The three stroke steps of the level's frame update, in this order within a
// frame: the press (if InputData.justPointerDown), the hold (if
// InputData.pointerDown, the press frame included), the release (if
// InputData.justPointerUp), after which the level starts the player's skill
// turn. The press slows the game to 5 % and picks the marker nearest to the
// finger; every held frame puts the finger on the fighting plane, lifts it
// over the ground, resamples the stroke and draws it; the release restores
// the time scale and turns the stroke into point lists relative to its start.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "stroke/BoneType.h"
#include "stroke/ScreenView.h"
#include "stroke/SkillLibrary.h"
#include "stroke/StrokeCapture.h"
#include "stroke/StrokeReport.h"

namespace drawfight {

struct GameData;
struct InputData;
struct LevelData;
class PlayerSkillUi;

/// What the stroke steps need of the player's fighter.
class StrokeFighter {
 public:
  virtual ~StrokeFighter() = default;
  /// The skill markers, in the marker set's order (ties go to the earlier).
  virtual std::vector<host::Ref<PlayerSkillUi>> SkillUis() const = 0;
  /// The finished stroke relative to its first point (Character.skillInputs).
  virtual std::vector<glm::vec3>& SkillInputs() = 0;
  /// The same with x × direction (Character.skillSearchInputs).
  virtual std::vector<glm::vec3>& SkillSearchInputs() = 0;
  /// A new stroke interrupts the move in progress (coSkill = none).
  virtual void AbandonSkill() = 0;
  /// False for a fighter knocked out or at 0 HP: its release is discarded.
  virtual bool CanAct() const = 0;
  /// Turns towards the current opponent at once.
  virtual void FaceOpponent() = 0;
  /// +1 facing +x, −1 facing −x.
  virtual float Direction() const = 0;
  /// Shows the stroke line along `points` (world space; the resampled
  /// stroke) for a stroke from `boneType`.
  virtual void ShowSkillLine(const std::vector<glm::vec3>& points, BoneType boneType) = 0;
};

/// A recognised stroke: the winning template and its place in the library.
struct Recognition {
  std::shared_ptr<SkillData> skill;  ///< none for an empty library
  int templateNumber = 0;            ///< number in the built-in template table (1–37); 0 for none
};

class StrokeSteps {
 public:
  /// Time scale while a stroke is drawn.
  static constexpr float kDrawTimeScale = 0.05f;

  /// The press: slow motion, the stroke lists cleared, the running skill
  /// abandoned, the marker nearest to the pointer chosen (its pointerDown
  /// set, every other marker's cleared), the screen offset from the finger to
  /// it kept and the player's stroke lists cleared. With no marker to choose
  /// (none, or a pointer position that is not finite) the press chooses none
  /// and the stroke is not drawn.
  static void JustPointerDown(LevelData& level, const InputData& input, StrokeFighter& player);

  /// One held frame: the pointer plus the offset is cast through `view` onto
  /// the plane z = 0, lifted above `grounds`, appended and resampled, and the
  /// line shows the resampled stroke. Nothing happens while no marker was
  /// chosen at the press (a finger held down from the previous level).
  static void PointerDown(LevelData& level, const InputData& input, StrokeFighter& player, const ScreenView& view,
                          const std::vector<StrokeCapture::GroundRay>& grounds);

  /// The release: time scale 1; then, unless no marker was chosen at the
  /// press (that release is ignored) or the player cannot act, the player
  /// faces its opponent and gets the stroke as point lists (both empty for a
  /// tap or a one-frame press), and every marker's pointerDown is cleared.
  /// True when the stroke was given to the player: the skill turn follows.
  static bool JustPointerUp(LevelData& level, StrokeFighter& player);

  /// The three steps for this frame's flags, in order. True when a stroke
  /// was released onto the player.
  static bool Run(LevelData& level, const InputData& input, StrokeFighter& player, const ScreenView& view,
                  const std::vector<StrokeCapture::GroundRay>& grounds);

  /// The skill turn's recognition: `library.GetSkill(skillSearchInputs,
  /// boneType)` with the winner's template number, reported as a "stroke"
  /// event to `game`'s event sink (a log line when there is none).
  static Recognition Recognize(const GameData& game, SkillLibrary& library,
                               const std::vector<glm::vec3>& skillSearchInputs, BoneType boneType);

  /// Reports the recognition of a released stroke of `points` points drawn
  /// from `boneType`'s marker to the event sink, or logs it.
  static void Report(const GameData& game, const Recognition& recognition, BoneType boneType, std::size_t points);
  /// Reports a released stroke to the event sink, or logs it.
  static void Report(const GameData& game, const StrokeReleased& report);
};

}  // namespace drawfight
