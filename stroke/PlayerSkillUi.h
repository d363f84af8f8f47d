#pragma once
// A skill marker: a ring on the screen that sits over one of the player's
// limbs. The finger goes down on or near a marker to draw a skill; the
// marker's bone type decides which skills the stroke is matched against. The
// marker set is the template "Players/PlayerSkillUis", instantiated under the
// player, on its own interface canvas; each marker has a child "Image" whose
// interface image shows its sprite.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/anim/humanoid.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "stroke/BoneType.h"
#include "stroke/ScreenView.h"

namespace host {
class HumanoidAvatar;
}

namespace drawfight {

/// How the marker's image looks: sprite resource, tint, size in pixels.
struct MarkerLook {
  std::string sprite;          ///< resource path, "" for none
  glm::vec4 color{1.f};        ///< tint, 0..1
  glm::vec2 size{0.f};         ///< the sprite's own pixel size
};

/// One skill marker. Template form:
///   {"type": "PlayerSkillUi", "boneType": 31}
/// (boneType as its number: Body 10, LeftHand 20, RightHand 21, LeftFoot 30,
/// RightFoot 31.)
class PlayerSkillUi : public host::Component {
 public:
  static constexpr const char* kDefaultSprite = "Sprites/player_skill_ui_normal";
  static constexpr const char* kActiveSprite = "Sprites/player_skill_ui_active";
  static constexpr const char* kTemplate = "Players/PlayerSkillUis";
  /// Scale of the image once a sprite is shown.
  static constexpr float kImageScale = 0.75f;

  /// The limb this marker stands for (authored).
  BoneType boneType = BoneType::None;
  /// True while a stroke that started at this marker is drawn.
  bool pointerDown = false;
  /// The puppet bone the marker follows on screen; none for bone types without a bone.
  host::Ref<host::SceneObject> target;

  /// Level start: finds the child "Image" (logged when missing), clears its
  /// sprite, takes the puppet's bone for `boneType` from `puppet` (may be
  /// null: no target) and places the marker once.
  void StartLevel(const host::HumanoidAvatar* puppet, const ScreenView& view);
  /// The same with the puppet's bones given by `puppetBone` (null for a
  /// bone the puppet does not have).
  void StartLevel(const std::function<host::SceneObject*(host::HumanBone)>& puppetBone, const ScreenView& view);

  /// After the frame's updates: the marker moves to its bone's screen point
  /// and shows the active sprite in green while pointerDown, else the
  /// default sprite in its limb's colour (the right side light blue, the
  /// left amber). A marker without a target, or not active in
  /// the scene, does nothing.
  void ManualLateUpdate(const ScreenView& view);

  /// The marker's screen position (pixels, z = 0): its rectangle's pivot on
  /// an interface canvas, else its object's position.
  glm::vec3 ScreenPosition() const;
  /// Places the marker at a screen point (pixels).
  void SetScreenPosition(glm::vec2 screen);

  /// What the image shows now.
  const MarkerLook& Look() const { return _look; }
  /// The child "Image", or null.
  host::SceneObject* ImageObject() const { return _image.Get(); }

  /// Where the ring is drawn (pixels): on the marker, unless SpreadApart moved it.
  glm::vec2 RingScreenPosition() const;

  /// Draws the rings of two markers at least `apart` of their drawn width
  /// apart (the guard pose puts the two hands almost on one point): each
  /// ring moves directly away from the other by half the shortfall, the
  /// right-side one to the right when they coincide. Only the drawing moves:
  /// the markers (and the strokes drawn from them) stay on their bones.
  static void SpreadApart(PlayerSkillUi& a, PlayerSkillUi& b, float apart);

  /// The marker nearest to `pointer` (screen pixels) by screen distance; of
  /// markers equally far (on one point), the one whose drawn ring is nearer;
  /// then the earlier one. Null for no markers. Markers that are
  /// gone, or whose position is not finite, are passed over.
  static PlayerSkillUi* Nearest(const std::vector<host::Ref<PlayerSkillUi>>& markers, glm::vec2 pointer);

  /// Registers "PlayerSkillUi".
  static void Register(host::ComponentRegistry& registry);

 private:
  void ShowLook(const std::string& sprite, const glm::vec4& color);

  host::Ref<host::SceneObject> _image;
  MarkerLook _look;
  glm::vec2 _defaultSize{0.f}, _activeSize{0.f};
};

/// The pixel size of a PNG sprite resource ("Sprites/x"), read from its
/// header; (0, 0) when it is missing or not a PNG (logged).
glm::vec2 SpritePixelSize(std::string_view spritePath);

}  // namespace drawfight
