#pragma once
// The HUD's labels: the coin counter, the level number and the name of the
// skill just performed.
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "stage/LiveRecord.h"
#include "util/ManualCoroutine.h"

namespace progression {
struct SkillMaster;
}

namespace drawfight {

struct Data;

/// "LevelUiCoin": shows the user's coins; any change shows by the next frame.
class LevelUiCoin : public host::Component {
 public:
  host::Ref<host::UiText> text;
  int coinValue = 0;
  LiveRecord data;  ///< the game record of the level

  void StartLevel(Data& data);
  void Update() override;
};

/// "LevelUiLevelNumber": the level number under "Root"/"LevelText".
class LevelUiLevelNumber : public host::Component {
 public:
  static constexpr const char* kFormat = "关卡{0}";

  host::Ref<host::SceneObject> _root;
  host::Ref<host::UiText> _text;

  /// Shows the root and the user's level: two digits at least with
  /// `menvik`, else "关卡{0}".
  void StartLevel(const Data& data, bool menvik);
  /// The text of level `level` in either format.
  static std::string LevelText(int level, bool menvik);
};

/// "LevelUiSkillName": the performed skill's English name for one second.
class LevelUiSkillName : public host::Component {
 public:
  static constexpr float kShowSeconds = 1.f;  ///< game time

  host::Ref<host::UiText> _text;

  void StartLevel();
  /// Shows a skill's name (replacing a running display), or with null clears
  /// the label at once.
  void SetSkill(const progression::SkillMaster* master);
  void Update() override;

 private:
  host::Routine CoShow(std::string name);
  std::unique_ptr<util::ManualCoroutine> display_;
};

}  // namespace drawfight
