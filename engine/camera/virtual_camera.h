#pragma once
// Virtual cameras: the one real camera is aimed by a brain that follows the
// live virtual camera, blends when the live one changes, and adds the shakes
// of impulse sources.
//
//  - CameraTargetGroup: weighted members (a transform, a weight, a radius).
//  - VirtualCamera: a lens and a framing rule that moves the camera's object
//    so that its group's member spheres fill a window of the screen, keeping
//    the object's own orientation; damping, dead zone and soft limits shape
//    how it follows.
//  - CameraImpulseSource: a shake that rises, holds and decays to rest.
//  - CameraBrain: on the real camera's object; each update it picks the live
//    virtual camera (highest priority among enabled ones on active objects,
//    the most recently enabled winning a tie), blends to a new live camera,
//    writes the result onto its own object's pose and keeps the lens in
//    OutputState().
//
// Cameras look along their local -z with +y up (host/camera.h). Distances are
// world units, times seconds, angles degrees. Nothing here draws.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/camera.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace host {

/// What a camera sees from: pose and lens.
struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 40.0f;  ///< vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

/// Interpolates two states: positions and lens linearly, rotation spherically.
CameraState BlendCameraStates(const CameraState& from, const CameraState& to, float t);

// ------------------------------------------------------------------ groups

/// One member of a target group.
struct CameraTargetMember {
  Ref<SceneObject> target;
  float weight = 1.0f;  ///< members of weight 0 or less are ignored
  float radius = 0.5f;  ///< world units kept in view around the target's position

  static void Describe(FieldList<CameraTargetMember>& f) {
    f.Field("target", &CameraTargetMember::target)
        .Field("weight", &CameraTargetMember::weight)
        .Field("radius", &CameraTargetMember::radius);
  }
};

/// A sphere to keep in view.
struct FramedSphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
};

/// "CameraTargetGroup": the points a virtual camera frames.
class CameraTargetGroup : public Component {
 public:
  std::vector<CameraTargetMember> members;

  void Clear() { members.clear(); }
  void AddMember(SceneObject* target, float weight, float radius);
  /// The spheres of the members that count (live target, weight above 0).
  std::vector<FramedSphere> Spheres() const;
  bool IsEmpty() const { return Spheres().empty(); }
  /// Weight-averaged position of the members that count; the object's own
  /// position when none counts.
  glm::vec3 WeightedCenter() const;
};

// ----------------------------------------------------------------- framing

/// How a virtual camera frames its group. Screen fractions are of the view's
/// width or height (0..1).
struct GroupFraming {
  enum Mode : int { HorizontalAndVertical = 0, Horizontal = 1, Vertical = 2 };
  int mode = HorizontalAndVertical;  ///< which extent of the group must fit
  float groupFramingSize = 0.8f;     ///< the group fills this fraction of the screen
  float screenX = 0.5f;              ///< where the framing window is centred
  float screenY = 0.5f;
  /// The framed point may drift this far (fraction of the screen, whole
  /// width of the zone) from where it should be before the camera moves.
  float deadZoneWidth = 0.0f;
  float deadZoneHeight = 0.0f;
  /// It never lags further than this (fraction of the screen, whole width of
  /// the zone): beyond it the camera moves at once.
  /// The defaults with a framing size of 0.8 keep a framed group inside the
  /// view however fast it moves.
  float softZoneWidth = 0.1f;
  float softZoneHeight = 0.1f;
  /// The distance never lags more than this fraction of the ideal distance.
  float softDistance = 0.1f;
  /// Seconds to close 99% of a lag along the camera's x, y, z (0: at once).
  glm::vec3 damping{0.5f, 0.5f, 1.0f};
  float minimumDistance = 1.0f;    ///< from the group's centre, along the view
  float maximumDistance = 100.0f;

  static void Describe(FieldList<GroupFraming>& f) {
    f.Field("mode", &GroupFraming::mode)
        .Field("groupFramingSize", &GroupFraming::groupFramingSize)
        .Field("screenX", &GroupFraming::screenX)
        .Field("screenY", &GroupFraming::screenY)
        .Field("deadZoneWidth", &GroupFraming::deadZoneWidth)
        .Field("deadZoneHeight", &GroupFraming::deadZoneHeight)
        .Field("softZoneWidth", &GroupFraming::softZoneWidth)
        .Field("softZoneHeight", &GroupFraming::softZoneHeight)
        .Field("softDistance", &GroupFraming::softDistance)
        .Field("damping", &GroupFraming::damping)
        .Field("minimumDistance", &GroupFraming::minimumDistance)
        .Field("maximumDistance", &GroupFraming::maximumDistance);
  }
};

/// A view window as slopes per unit of depth along the camera's x and y:
/// a point at view depth d is inside when x0·d ≤ x ≤ x1·d and y0·d ≤ y ≤ y1·d.
struct ViewWindow {
  float x0 = -1, y0 = -1, x1 = 1, y1 = 1;
};

/// The window of the whole view of a lens (vertical field of view in degrees).
ViewWindow FullViewWindow(float fieldOfView, float aspect);
/// The framing window of `framing` inside a lens's view.
ViewWindow FramingWindow(const GroupFraming& framing, float fieldOfView, float aspect);

/// The camera position, for a camera of orientation `rotation`, nearest the
/// spheres from which every sphere lies wholly inside `window`, honouring
/// `mode` (the other extent may overflow). Where one extent leaves room, the
/// spheres are centred in it. `spheres` must not be empty.
glm::vec3 FrameSpheres(const std::vector<FramedSphere>& spheres, const glm::quat& rotation,
                       const ViewWindow& window, int mode = GroupFraming::HorizontalAndVertical);

// ----------------------------------------------------------------- cameras

/// "VirtualCamera": a candidate view. Its object's world rotation is the
/// view's orientation; with a `follow` group its object's position is moved
/// to frame the group, otherwise it stays where the object is.
class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 40.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Ref<CameraTargetGroup> follow;
  GroupFraming framing;

  void OnEnable() override;

  /// Moves toward the framing for a view of that aspect over `seconds`. The
  /// first update after being enabled jumps straight to the framing.
  void UpdateCameraState(float aspect, float seconds);
  /// Where the camera is and its lens.
  CameraState State() const;
  /// Where the framing wants the camera now (no damping).
  glm::vec3 IdealPosition(float aspect) const;
  /// Increases each time a camera is enabled: the later one wins a priority tie.
  std::uint64_t ActivationStamp() const { return activationStamp_; }

 private:
  glm::vec3 FollowIdeal(const glm::vec3& current, const glm::vec3& ideal, float aspect, float seconds) const;
  std::uint64_t activationStamp_ = 0;
  bool snapNext_ = true;
};

/// "CameraImpulseSource": each GenerateImpulse starts a shake that ramps up
/// over `attack`, holds for `sustain`, fades to nothing over `decay` and is
/// then gone. Shakes are summed; the displacement is along world axes,
/// scaled per axis by `direction`.
class CameraImpulseSource : public Component {
 public:
  float amplitude = 0.15f;   ///< world units at full strength
  float frequency = 14.0f;   ///< oscillations per second
  float attack = 0.02f;
  float sustain = 0.1f;
  float decay = 0.35f;
  glm::vec3 direction{1.0f, 1.0f, 0.3f};
  bool useUnscaledTime = true;  ///< shakes play on at full speed in slow motion

  /// Starts one shake at full strength.
  void GenerateImpulse() { GenerateImpulse(1.0f); }
  void GenerateImpulse(float strength);
  /// Advances running shakes by this frame's time (scaled or not, see above).
  void Update() override;
  void Advance(float seconds);
  /// Displacement of all running shakes now; exactly zero at rest.
  glm::vec3 Displacement() const;
  bool AtRest() const { return impulses_.empty(); }

 private:
  struct Impulse {
    float elapsed = 0;
    float strength = 1;
    float phase = 0;
  };
  float Envelope(float elapsed) const;
  std::vector<Impulse> impulses_;
  std::uint32_t started_ = 0;
};

/// How the brain moves from one live camera to the next.
struct CameraBlend {
  enum Style : int { Cut = 0, EaseInOut = 1, Linear = 2 };
  int style = EaseInOut;
  float time = 0.8f;  ///< seconds

  static void Describe(FieldList<CameraBlend>& f) {
    f.Field("style", &CameraBlend::style).Field("time", &CameraBlend::time);
  }
};

/// "CameraBrain": lives on the real camera's object.
class CameraBrain : public Component {
 public:
  CameraBlend defaultBlend;
  /// Width ÷ height of the view; the program keeps it up to date.
  float aspect = 720.0f / 1280.0f;
  /// Follow and blend in real time rather than game time.
  bool ignoreTimeScale = false;
  /// Update from LateUpdate; otherwise only ManualUpdate moves the camera.
  bool updateInLateUpdate = true;

  void LateUpdate() override;
  /// Picks the live camera, updates every enabled virtual camera, blends,
  /// adds shakes and writes the result onto this object.
  void ManualUpdate(float seconds);

  /// Forgets the live camera: the next update cuts to whichever camera is
  /// live then rather than blending from the one before (a new level).
  void Cut() { active_.Reset(); }

  /// The live virtual camera, or nullptr when there is none.
  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
  /// 0..1 through the current blend (1 when not blending).
  float BlendProgress() const;
  /// The state written last (blend and shake included).
  const CameraState& OutputState() const { return output_; }
  /// The output as a host camera (pose and lens), for projections.
  Camera OutputCamera() const;

 private:
  Ref<VirtualCamera> active_;
  CameraState blendFrom_;
  CameraState unshaken_;  // the output before shakes: where a new blend starts
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  int blendStyle_ = CameraBlend::Cut;
  bool hasOutput_ = false;
  CameraState output_;
};

/// Registers "CameraTargetGroup", "VirtualCamera", "CameraImpulseSource" and
/// "CameraBrain" with their fields.
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace host
