#pragma once
// "LevelUi/LevelUiRewardSkill": the window after every cleared level. It
// shows the next reward skill with a live preview of its stroke, the bar
// moving one step towards it, and then either the get button (this clear
// fills the bar) or the advertisement and next buttons. Taking the skill
// adds it to the owned skills (the recogniser knows it from the next level)
// and starts the bar again; next keeps the step.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "progression/skill_master.h"
#include "stroke/SkillTrigger.h"
#include "ui/UiButton.h"
#include "ui/UiWindow.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

/// The three buttons; each shows through its child "Root".
class UiRewardSkillButton : public UiButton {
 public:
  host::Ref<host::SceneObject> root;
  void Initialize();
  /// Hides the root, back at full size.
  void OnOpen();
  /// Reveals the root.
  virtual host::Routine CoPlay(bool rewardedReady);
};

/// Take the skill now by watching an advertisement: shown only when one is
/// ready, popping in half a second into the intro.
class UiRewardSkillRewardButton final : public UiRewardSkillButton {
 public:
  host::Routine CoPlay(bool rewardedReady) override;
};
class UiRewardSkillGetButton final : public UiRewardSkillButton {};
class UiRewardSkillNextButton final : public UiRewardSkillButton {};

/// The bar: "Root" with the track "BgImage", the fill "FgImage" and the
/// percentage "RatioText".
class UiRewardSkillProgress final : public host::Component {
 public:
  static constexpr float kMinFgWidth = 20.f;  ///< canvas units

  host::Ref<host::SceneObject> root;
  host::Ref<host::RectTransform> bgImage;
  host::Ref<host::RectTransform> fgImage;
  host::Ref<host::UiText> ratioText;

  void Initialize();
  void OnOpen(float ratio);
  void SetRatio(float ratio);
  /// One second's rest, the step over half a second, another second's rest.
  host::Routine CoPlay(float from, float to);
};

/// The live preview: inside its rectangle a finger draws the skill's stroke
/// from its trigger (two seconds a stroke, a second's rest), over and over.
class UiSkillPreview final : public host::Component {
 public:
  static constexpr float kStrokeSeconds = 2.f;
  static constexpr float kRestSeconds = 1.f;

  /// Loads the skill's trigger; false when it has none.
  bool Initialize(const progression::SkillMaster& skill);
  /// Starts the loop; ends when the stroke has been drawn completely once.
  host::Routine CoOpen();
  void Update() override;
  /// Points of the stroke now drawn.
  int PointsShown() const { return _shown; }

 private:
  host::Routine CoLoop();
  void Show(int count);
  glm::vec2 CanvasPoint(size_t index) const;

  std::vector<glm::vec3> _points;
  std::vector<host::Ref<host::SceneObject>> _dots;
  host::Ref<host::SceneObject> _finger;
  std::unique_ptr<util::ManualCoroutine> _loop;
  glm::vec2 _low{0.f}, _high{1.f};
  int _shown = 0;
  bool _drawnOnce = false;
};

class UiRewardSkill final : public UiWindow {
 public:
  host::Ref<host::SceneObject> root;
  host::Ref<UiRewardSkillRewardButton> rewardButton;
  host::Ref<UiRewardSkillGetButton> getButton;
  host::Ref<UiRewardSkillNextButton> nextButton;
  host::Ref<UiRewardSkillProgress> progress;
  host::Ref<UiSkillPreview> preview;

  host::Routine CoOpen(Data& data) override;
  /// An advertisement or a take is under way: further clicks are not seen.
  bool Choosing() const { return _chosen; }

 private:
  /// Takes the skill and reports it.
  void Take(Data& data, const progression::SkillMaster& skill, const char* by);

  bool _chosen = false;
};

}  // namespace drawfight
