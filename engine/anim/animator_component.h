#pragma once
// The "Animator" component: plays the states of an animation controller on a
// fighter's body and poses its bone objects.
//
// Template form:
//   {"type": "Animator", "controller": "Skills/SkillAnimator", "avatar": "",
//    "applyRootMotion": false, "speed": 1, "alwaysAnimate": true, "mirror": false}
// ("speed" and "mirror" are starting values; code changes them with SetSpeed
// and SetMirror or on Player()).
//
// Once per frame, after every Update and before any LateUpdate, each active
// animator advances by the frame's scaled seconds (slow motion slows it) and
// writes its pose: every bone object's local rotation becomes its rest local
// rotation (the one it had when the animator first bound it: the T-pose of
// host/humanoid.h) times the pose's rotation of that bone, and the hips' local
// position moves by the pose's hips offset from (0, 1, 0). So a state started
// in a routine shows in the same frame, late hooks (markers that follow the
// hands) read this frame's pose, and the next fixed steps aim the puppet's
// joints at it.
//
// The avatar is a bone map that a model and its virtual body share. When it
// sits on the animator's object or below it, its own bone objects are posed;
// an avatar on another body (the puppet's, whose hierarchy the virtual body
// copies) is read as paths under the animator's own object. Without an avatar
// the animator uses a HumanoidAvatar on its own object, if any.
//
// Root motion does not exist: a clip never moves the animator's object.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/avatar.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace host {

class HostContext;

class AnimatorComponent : public Component, public AnimatedState {
 public:
  // ---- fields (templates) ----
  std::string controller;       ///< resource path of the controller, e.g. "Skills/SkillAnimator"
  Ref<HumanoidAvatar> avatar;   ///< the bone map it poses (see the header comment)
  bool applyRootMotion = false; ///< accepted for templates; root motion is always off (true is logged)
  bool alwaysAnimate = true;    ///< animate even when off screen (nothing is ever culled)
  // "speed" and "mirror" in a template set the player's starting values (see Player()).

  // ---- set-up from code ----
  /// Loads the controller at `path` (shared by every animator of the context)
  /// and starts its initial state. A missing controller is logged; the
  /// animator then has no state and leaves the bones alone.
  void SetController(std::string path);
  /// Poses the bones of `map` (null: the avatar on this object, if any). The
  /// bones' current local rotations become their rest.
  void SetAvatar(HumanoidAvatar* map);

  // ---- playing ----
  /// Starts `stateName` at once at `normalizedTime`; unknown states and layers
  /// other than 0 are logged and ignored.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.f);
  /// Blends from the pose shown into `stateName` over `seconds` of animator time.
  void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = 0,
                            float normalizedTimeOffset = 0.f);
  /// The playing state (the outgoing one during a cross-fade).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The incoming state of a cross-fade; empty when none runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // host::AnimatedState: what `co_yield AnimatorWait{animator}` waits on.
  float StateNormalizedTime(int layer) const override;
  float StateLength(int layer) const override;

  // ---- bones ----
  /// The object this animator poses for `bone`, or null when the model has none.
  SceneObject* GetBoneTransform(HumanBone bone) const;
  /// The pose written in the last advance (rest pose before the first).
  const Pose& CurrentPose() const { return _pose; }

  /// Advances by `scaledSeconds` and writes the pose onto the bones. The
  /// frame's animation pass calls this; tests may call it directly.
  void Advance(float scaledSeconds);
  /// Multiplies every state's playback and cross-fades (kept when the object
  /// is switched off and on; the game resets it).
  float Speed() const { return _player.speed; }
  void SetSpeed(float speed) { _player.speed = speed; }
  /// Plays every state with the other side.
  bool Mirror() const { return _player.mirror; }
  void SetMirror(bool mirror) { _player.mirror = mirror; }

  /// The player underneath: the same states, speed and mirror as this
  /// component (the fighters drive it through their rig). The component only
  /// adds advancing it once per frame and writing its pose onto the bones.
  Animator& Player() { return _player; }
  const Animator& Player() const { return _player; }

  void Awake() override;
  /// Switched on (again): back to the initial state at its beginning.
  void OnEnable() override;

  static void Register(ComponentRegistry& registry);

 private:
  struct BoundBone {
    Ref<SceneObject> object;
    glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
  };
  void EnsureController();
  void EnsureBones();
  void BindBones(HumanoidAvatar* map);
  void WritePose();

  Animator _player;
  float _templateSpeed = 1.f;   ///< "speed" of a template, given to the player at Awake
  bool _templateMirror = false; ///< "mirror" of a template
  std::string _loadedController;  ///< the path `_player`'s controller came from
  bool _controllerTried = false;
  Ref<HumanoidAvatar> _boundAvatar;
  bool _bonesBound = false;
  std::array<BoundBone, kHumanBoneCount> _bones{};
  glm::vec3 _hipsRestPosition{0.f, 1.f, 0.f};
  Pose _pose;
};

/// Every animator of one context, advanced in the order they were created, and
/// the controllers they share. Installed in HostContext::animators (with its
/// after-update hook) by the first animator of the context.
class AnimatorPass {
 public:
  static AnimatorPass& Of(HostContext& context);

  void Add(AnimatorComponent& animator);
  /// Advances every active, enabled animator; forgets deleted ones.
  void Advance(float scaledSeconds);
  /// The controller at `path`, loaded once per context; null when it fails (logged once).
  std::shared_ptr<const AnimatorController> Controller(const std::string& path);
  std::size_t Count() const { return _animators.size(); }

 private:
  explicit AnimatorPass(HostContext& context) : _context(context) {}
  HostContext& _context;
  std::vector<Ref<AnimatorComponent>> _animators;
  std::vector<std::pair<std::string, std::shared_ptr<const AnimatorController>>> _controllers;
};

/// Registers "Animator" and "HumanoidAvatar".
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace host
