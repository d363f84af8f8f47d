#pragma once
// "LevelUi/LevelUiTutorial": the start screen's demonstration. Until the
// first press a finger traces the stroke of one of the player's own skills
// from the limb it is drawn from, over and over (two seconds a stroke, half
// a second's rest), leaving dots along the way, while the caption pulses.
// The overlay is destroyed by the level interface at the first press.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "stroke/SkillTrigger.h"
#include "util/ManualCoroutine.h"
#include "stage/LiveRecord.h"

namespace progression {
class UserData;
}

namespace drawfight {

struct Data;

class LevelUiTutorial final : public host::Component {
 public:
  static constexpr int kAttempts = 100;
  static constexpr float kStrokeSeconds = 2.f;
  static constexpr float kRestSeconds = 0.5f;
  static constexpr float kPulsePeriod = 4.f;
  static constexpr float kPulseAmount = 0.05f;

  bool _pointerUp = false;
  bool _pointerDown = false;
  host::Ref<host::SceneObject> _root;           ///< "Root": the overlay's content ("Dots" under it holds the trail)
  host::Ref<host::UiText> _text;                ///< the caption
  host::Ref<host::UiImage> _pointerImage;       ///< "Root/Pointer": the finger
  std::string _pointerUpSprite = "Sprites/Ui/FingerUp";
  std::string _pointerDownSprite = "Sprites/Ui/FingerDown";
  /// Where the stroke starts when the level has no player to take the limb
  /// from (developer scenes that show the overlay over mannequins).
  host::Ref<host::SceneObject> limbStandIn;

  /// Chooses the skill to demonstrate (the record's preview names are updated
  /// and saved) and starts the demonstration; its first step runs at once.
  void Set(Data& data);
  void Update() override;

  /// The skill key to demonstrate, drawing from `random`: a forced name once,
  /// at level 1 an owned skill other than the back jump, the run and the last
  /// one shown, else any owned skill; never the last one shown twice in a
  /// row unless forced. `exists(key)` says whether a key can be demonstrated.
  /// Saves the record after each change of its preview names.
  /// `pick(n)` draws a whole number in [0, n).
  static std::optional<std::string> ChooseSkill(progression::UserData& user, const std::function<int(int)>& pick,
                                                const std::function<bool(const std::string&)>& exists);

  /// The stroke's screen points: the limb's position plus each trigger point
  /// mirrored for a fighter facing left.
  static std::vector<glm::vec3> StrokeWorldPoints(const glm::vec3& limb, const SkillTrigger& trigger, int direction);
  /// How many points of a stroke of `count` points show `seconds` into it.
  static int PointsShown(float seconds, int count);

  /// The demonstrated skill, empty when there was none.
  const std::string& SkillKey() const { return _skill; }
  /// The finger's screen position (pixels).
  glm::vec2 FingerScreenPosition() const;

 private:
  host::Routine CoSet(Data& data);
  void ShowDots(int count);
  void PlaceFinger(const glm::vec3& world);

  Data* _data = nullptr;
  LiveRecord _live;  // `_data`, told apart from a later record at the same address
  std::unique_ptr<util::ManualCoroutine> _routine;
  std::vector<host::Ref<host::SceneObject>> _dots;
  std::vector<glm::vec3> _points;
  std::string _skill;
  float _phase = 0.f;
  bool _pulsing = false;
};

}  // namespace drawfight
