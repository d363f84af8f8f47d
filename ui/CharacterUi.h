#pragma once
// The labels that follow a fighter on the screen ("Character/CharacterUi",
// made by the fighter at level start): the hit-point bar, 0.5 above the
// virtual body's head, and the name, shown for the player's fighter only.
// Both appear two frames after they are set (once the camera has framed the
// fighters) and glide after their target (ratio 0.2 per 1/60 s, game time).
// When the two fighters stand close, each one's labels step aside from the
// other's (LabelSpacing), so the two bars never read as one.
#include <memory>

#include "engine/core/ref.h"
#include "stage/LiveRecord.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

struct Data;
class Character;

/// Shared by the bar and the name: the followed head and the glide.
class CharacterUiLabel : public host::Component {
 public:
  static constexpr float kRaise = 0.5f;         ///< world units above the head
  static constexpr float kFollowRatio = 0.2f;
  /// Centre distance (canvas units) the labels of two fighters keep: across,
  /// the player's name (200) over its bar beside the other bar (150) and a
  /// gap; up, a bar (22) with the name over it (30 + 40).
  static constexpr glm::vec2 kApart{190.f, 80.f};

  host::Ref<host::RectTransform> _rectTransform;
  host::Ref<Character> _character;
  host::Ref<host::SceneObject> _root;
  host::Ref<host::SceneObject> _target;

  /// The screen point the label heads for: over the head, stepped aside
  /// from the opponent's labels.
  glm::vec2 TargetScreenPoint() const;
  /// The screen point over the followed head (no stepping aside).
  glm::vec2 HeadScreenPoint() const;
  /// Moves the label towards its target by `ratio` (1 snaps).
  void Follow(float ratio);
  bool RootShown() const { return _root && _root->ActiveSelf(); }
  /// Follows `target` (a bone) for the level of `data` without a fighter
  /// behind it, shown at once (previews and stage tours).
  void Track(Data& data, host::SceneObject& target);

 protected:
  void Bind(Data& data, Character& character);
  /// Hides the root, waits two frames, then (when `show`) shows it on its target.
  host::Routine CoAppear(bool show);
  void Update() override;

  LiveRecord data_;
  std::unique_ptr<util::ManualCoroutine> appear_;

 private:
  /// Screen pixels along x that keep clear of the opponent's shown bar.
  float ApartShift(glm::vec2 head) const;
};

/// "CharacterUiHp": Image1 (the frame, full width), Image2 (the trailing bar)
/// and Image3 (the leading bar) under "Root".
class CharacterUiHp : public CharacterUiLabel {
 public:
  static constexpr float kBarSeconds = 0.4f;
  static constexpr glm::vec4 kPlayerBar{0.30f, 0.90f, 0.42f, 1.f};
  static constexpr glm::vec4 kEnemyBar{1.00f, 0.30f, 0.28f, 1.f};

  host::Ref<host::UiImage> _image1, _image2, _image3;
  float _hp = 0;

  void Set(Data& data, Character& character);
  /// Track with the bar full in the player's or the opponents' colour.
  void Track(Data& data, host::SceneObject& target, bool player);
  void LateUpdate() override;

 private:
  void PrepareBar(bool player);
  host::Routine CoBar(float hp, float maxHp);
  std::unique_ptr<util::ManualCoroutine> bar_;
};

/// "CharacterUiCharacterName": the fighter's name, over the player only.
class CharacterUiCharacterName : public CharacterUiLabel {
 public:
  void Set(Data& data, Character& character);
  void LateUpdate() override;
};

/// "CharacterUi": the root of the pair.
class CharacterUi : public host::Component {
 public:
  host::Ref<CharacterUiHp> hp;
  host::Ref<CharacterUiCharacterName> characterName;

  /// Finds the pair among its children (shown or not).
  void Awake() override { FindParts(); }
  void FindParts();
  void Set(Data& data, Character& character);
  /// Shows or hides the hit-point bar.
  void SetHpVisible(bool visible);
};

}  // namespace drawfight
