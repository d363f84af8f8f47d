#pragma once
// "LevelUi": the root of a level's interface ("LevelUi/LevelUi" or, for the
// "MenvikUi" variant, "LevelUi/LevelUi_Menvik"): coins, level number, the
// performed skill's name, the combo numbers, the retry and settings buttons,
// the end banners, and the slots where the growth panel, the tutorial
// overlay ("StartLevelRoot") and the windows ("WindowRoot") open.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "ui/LevelUiBanners.h"
#include "ui/LevelUiButtons.h"
#include "ui/LevelUiHit.h"
#include "ui/LevelUiLabels.h"

namespace drawfight {

class LevelUi : public host::Component {
 public:
  static constexpr const char* kMenvikUi = "MenvikUi";
  static constexpr const char* kLevelUi = "LevelUi/LevelUi";
  static constexpr const char* kLevelUiMenvik = "LevelUi/LevelUi_Menvik";
  static constexpr const char* kGrowth = "LevelUi/LevelUiGrowth";
  static constexpr const char* kGrowthMenvik = "LevelUi/LevelUiGrowth_Menvik";
  static constexpr const char* kTutorial = "LevelUi/LevelUiTutorial";
  static constexpr const char* kRewardSkill = "LevelUi/LevelUiRewardSkill";
  static constexpr const char* kSettingWindow = "Ui/SettingWindow";
  static constexpr const char* kNetworkErrorWindow = "Ui/NetworkErrorWindow";

  bool menvik = false;
  host::Ref<LevelUiClearLevel> clearLevel;
  host::Ref<LevelUiFailLevel> failLevel;
  host::Ref<LevelUiRetryButton> retryButton;
  host::Ref<LevelUiSettingButton> settingButton;
  host::Ref<LevelUiLevelNumber> levelNumber;
  host::Ref<LevelUiSkillName> skillName;
  host::Ref<LevelUiCoin> coin;
  host::Ref<LevelUiHit> hit;
  host::Ref<host::SceneObject> growth;
  host::Ref<host::SceneObject> startLevelRoot;
  host::Ref<host::SceneObject> windowRoot;

  /// The interface template for the user's variant.
  static const char* TemplateFor(const std::string& uiName);

  void StartLevel(Data& data);
  void StartSkillPreview(Data& data);
  host::Routine CoStartSkillPreview(Data& data);
  void EndSkillPreview(Data& data);
  void OnOpenRewardSkill();
  host::Routine CoOpenRewardSkill(Data& data);
  host::Routine CoClearLevel(Data& data);
  host::Routine CoFailLevel(Data& data);
  host::Routine CoOpenSettingWindow(Data& data);
  host::Routine CoOpenNetworkErrorWindow(Data& data, bool networkReachable);
  void DamagePlayer();

  /// Whether a window is open under the window root.
  bool WindowOpen() const;
  /// Whether the settings window is to open now: the gear was clicked, the
  /// back key was pressed, or the game lost focus (a phone's call, another
  /// window) — never while a window is already open. Takes the back press.
  bool TakeSettingsRequest();
  /// Watches the focus, so losing it pauses the level behind the settings.
  void Update() override;

 private:
  bool _focused = true;
  bool _focusLost = false;
  /// Creates a window template under the window root, runs it, destroys it;
  /// its opening and closing go into the trace under `traceName` (none: the
  /// window reports them itself, as it may close without showing).
  host::Routine CoRunWindow(Data& data, const char* path, const char* traceName);
};

}  // namespace drawfight
