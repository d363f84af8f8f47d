#pragma once
// Skeletal animation of the humanoid fighters: clips of key poses, the
// controller resource that names the states ("Skills/SkillAnimator"), and the
// animator that plays, cross-fades and samples them into a Pose.
//
// The animator never moves the fighter (no root motion): the hips position of
// a pose is local to the fighter's object, and the game moves the body itself.
// It advances only when the game calls Update with scaled frame time, so slow
// motion slows the animation with everything else.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/anim/humanoid.h"

namespace host {

/// One pose of the skeleton: a local rotation per bone (relative to the rest
/// pose of host/humanoid.h; identity everywhere is the T-pose) and the hips'
/// local position in the fighter's space (world units, rest (0, 1, 0)).
struct Pose {
  std::array<glm::quat, kHumanBoneCount> rotations;
  glm::vec3 hipsPosition{0.f, 1.f, 0.f};

  /// The rest pose (T-pose, hips 1.0 above the soles).
  Pose();

  /// Local rotation of one bone.
  const glm::quat& rotation(HumanBone bone) const { return rotations[static_cast<int>(bone)]; }
  glm::quat& rotation(HumanBone bone) { return rotations[static_cast<int>(bone)]; }
};

/// Blends two poses: weight 0 gives `from`, 1 gives `to`; rotations by
/// shortest-arc slerp, the hips position linearly.
Pose BlendPoses(const Pose& from, const Pose& to, float weight);

/// The same motion done with the other side: left and right bones swap and the
/// pose is reflected through the fighter's middle plane (x = 0).
Pose MirrorPose(const Pose& pose);

/// A bone placed in the fighter's space.
struct BoneTransform {
  glm::vec3 position{0.f};  ///< joint position, world units
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

/// Forward kinematics over the rest offsets: every bone's transform in the
/// fighter's space (+y up, facing +z, left +x), in bone-id order.
std::array<BoneTransform, kHumanBoneCount> ComputeModelSpace(const Pose& pose);

/// Shortest-arc spherical interpolation; weight 0 gives a, 1 gives b.
glm::quat SlerpShortest(const glm::quat& a, const glm::quat& b, float weight);

/// How the fraction between two keys is shaped on the way into the later key.
enum class KeyEase : std::int8_t { Linear, In, Out, InOut };

struct RotationKey {
  float time = 0.f;  ///< seconds from the clip's start
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  KeyEase ease = KeyEase::Linear;  ///< shape of the segment ending at this key
};

struct PositionKey {
  float time = 0.f;  ///< seconds from the clip's start
  glm::vec3 position{0.f, 1.f, 0.f};
  KeyEase ease = KeyEase::Linear;
};

/// An immutable animation: per-bone rotation keys and hips position keys.
/// A bone without keys stays at rest; a track holds before its first and after
/// its last key. In a looping clip the time wraps at `length` and a track
/// blends from its last key back to its first across the seam.
struct AnimationClip {
  std::string name;    ///< file name of the clip, ASCII
  float length = 0.f;  ///< seconds, > 0 for a loaded clip
  bool loop = false;
  std::array<std::vector<RotationKey>, kHumanBoneCount> rotationKeys;  ///< sorted by time
  std::vector<PositionKey> hipsKeys;                                    ///< sorted by time

  /// The pose `seconds` after the start: wrapped into [0, length) when
  /// looping, clamped to [0, length] otherwise.
  Pose Sample(float seconds) const;
  /// The same, into an existing pose (no allocation).
  void SampleInto(float seconds, Pose& out) const;

  /// Reads the key-pose format of assets/Animations (see the README there).
  /// Bad content is logged with `source` and the path inside it; returns none.
  [[nodiscard]] static std::optional<AnimationClip> FromJson(const nlohmann::json& json,
                                                             std::string_view source);
};

/// One named state of the base layer: a clip played at a speed.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  ///< never null in a loaded controller
  float speed = 1.f;                          ///< multiplies the animator's speed
};

/// Reads the text of a resource by path ("Animations/Idle"), or none.
using TextResourceReader = std::function<std::optional<std::string>(const std::string& path)>;

/// The animation controller resource ("Skills/SkillAnimator"): the states of
/// the base layer and the one a fresh or re-activated animator starts in.
class AnimatorController {
 public:
  /// Loads the controller at `path` and every clip it names through `read`
  /// (paths without extension). A state whose clip fails is logged and left
  /// out; a controller without a valid initial state fails (none).
  [[nodiscard]] static std::shared_ptr<const AnimatorController> Load(const std::string& path,
                                                                      const TextResourceReader& read);

  /// A reader of "<assetsDir>/<path>.json". Paths that are absolute, contain
  /// ".." or a NUL byte are refused (logged, none).
  static TextResourceReader AssetFolderReader(std::string assetsDir);

  /// The state with that name, or null.
  const AnimatorState* FindState(std::string_view name) const;
  const std::vector<AnimatorState>& states() const { return _states; }
  const AnimatorState& initialState() const { return _states[_initial]; }
  const std::string& name() const { return _name; }

 private:
  std::string _name;
  std::vector<AnimatorState> _states;
  std::size_t _initial = 0;
};

/// What the game reads about a playing state.
struct AnimatorStateInfo {
  /// Seconds played ÷ length. Keeps growing past 1 (for looping states too: the
  /// whole part counts the loops); 0 when there is no state.
  float normalizedTime = 0.f;
  float length = 0.f;  ///< of the clip, seconds
  float speed = 1.f;   ///< the state's own speed
  bool loop = false;
  std::string_view name;  ///< empty when there is no state

  /// True for the state of that name.
  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

/// The runtime player of one controller on one fighter (base layer only).
class Animator {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  /// Gives the animator a controller and starts its initial state (null
  /// clears it: no state, rest pose).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }

  /// Starts `stateName` at once at `normalizedTime` (0 = its beginning), ending
  /// any cross-fade. Only layer 0 exists; an unknown state or layer is logged
  /// and ignored.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.f);

  /// Blends from the current pose into `stateName` (started at
  /// `normalizedTimeOffset`) over `seconds` of animator time. A fade
  /// started during a fade blends from the pose shown at that moment.
  /// `seconds` ≤ 0 is a Play.
  void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = 0,
                            float normalizedTimeOffset = 0.f);

  /// The state playing on the layer; during a cross-fade, the outgoing one.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The incoming state of a cross-fade; empty when none runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  /// Weight of the incoming state in [0, 1]; 0 when no cross-fade runs.
  float TransitionWeight() const;

  /// Advances by `scaledDeltaSeconds` × `speed` (the game passes scaled frame
  /// time, so the time scale slows the animation). Negative or NaN time is
  /// ignored.
  void Update(float scaledDeltaSeconds);

  /// Back to the initial state at its beginning, no cross-fade: what an
  /// animator does when its object is switched off and on again. `speed` is
  /// kept.
  void Rebind();

  /// The pose to show now (mirrored when `mirror` is set).
  Pose Evaluate() const;
  void EvaluateInto(Pose& out) const;

  float speed = 1.f;         ///< multiplies every state's playback and the cross-fades
  bool alwaysAnimate = true; ///< keep animating when off screen (the scene honours it)
  bool mirror = false;       ///< play every state with the other side
  /// Always false: a clip never moves the fighter's object.
  static constexpr bool applyRootMotion = false;

 private:
  struct Playing {
    const AnimatorState* state = nullptr;
    float seconds = 0.f;  ///< animator time spent in the state, already × state speed
  };
  static AnimatorStateInfo InfoOf(const Playing& playing);
  const AnimatorState* ResolveState(std::string_view name, int layer, const char* operation) const;

  std::shared_ptr<const AnimatorController> _controller;
  Playing _current;
  Playing _next;                  ///< valid while a cross-fade runs
  std::optional<Pose> _frozenFrom;  ///< the outgoing pose of an interrupted fade
  float _fadeDuration = 0.f;      ///< seconds of animator time
  float _fadeElapsed = 0.f;
};

}  // namespace host
