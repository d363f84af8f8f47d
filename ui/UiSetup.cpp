/*
 * Connects the level interface to the game in two separate steps. The first enters each interface
 * component kind in the registry under a string name, with member pointers for the fields it
 * exposes. The second fills function slots in GameWiring, through which a level gets its HUD and
 * fighters reach their labels without the caller handling interface types. The hooks capture
 * nothing, so they find their target afresh from their arguments on each call, and the three
 * fighter hooks do nothing when it is absent.
 */
#include "ui/UiSetup.h"

#include "fighters/Character.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "ui/CharacterUi.h"
#include "ui/LevelUiGrowth.h"
#include "ui/LevelUiHud.h"
#include "ui/LevelUiTutorial.h"
#include "ui/UiCursor.h"
#include "ui/UiNetworkErrorWindow.h"
#include "ui/UiRewardSkill.h"
#include "ui/UiSaveNotice.h"
#include "ui/UiSettingWindow.h"
#include "ui/UiWindow.h"

namespace drawfight {

namespace {

// Every button kind carries the base's fields.
template <typename T>
auto& RegisterButton(host::ComponentRegistry& registry, const char* name) {
  // The field is declared in UiButton, so the expression on the right has type bool UiButton::*.
  // Assigning it to a bool T::* converts it to a member pointer of the registered kind, which
  // compiles only if T is UiButton or derives from it.
  bool T::*tween = &UiButton::pointerDownTween;
  host::Ref<host::SceneObject> T::*target = &UiButton::pointerDownTweenTarget;
  // Hands back what the last Field call returns, so a caller can chain further fields, as
  // RegisterSwitch does.
  return registry.Register<T>(name).Field("pointerDownTween", tween).Field("pointerDownTweenTarget", target);
}

// The settings switches carry their two sprites.
template <typename T>
void RegisterSwitch(host::ComponentRegistry& registry, const char* name) {
  // The same base-to-derived conversion, so T must derive from UiSettingSwitchButton too.
  std::string T::*on = &UiSettingSwitchButton::_onSprite;
  std::string T::*off = &UiSettingSwitchButton::_offSprite;
  RegisterButton<T>(registry, name).Field("_onSprite", on).Field("_offSprite", off);
}

}  // namespace

void RegisterUiGameComponents(host::ComponentRegistry& registry) {
  // Registered names are string literals, independent of the C++ identifiers: renaming a class or
  // member leaves its string as it was.
  RegisterButton<UiButton>(registry, "UiButton");
  RegisterButton<LevelUiRetryButton>(registry, "LevelUiRetryButton");
  RegisterButton<LevelUiSettingButton>(registry, "LevelUiSettingButton");
  registry.Register<LevelUi>("LevelUi").Field("menvik", &LevelUi::menvik);
  registry.Register<LevelUiCoin>("LevelUiCoin");
  registry.Register<LevelUiLevelNumber>("LevelUiLevelNumber")
      .Field("_root", &LevelUiLevelNumber::_root)
      .Field("_text", &LevelUiLevelNumber::_text);
  registry.Register<LevelUiSkillName>("LevelUiSkillName");
  registry.Register<LevelUiHit>("LevelUiHit");
  registry.Register<LevelUiHitItem>("LevelUiHitItem");
  registry.Register<LevelUiClearLevel>("LevelUiClearLevel").Field("_root", &LevelUiClearLevel::_root);
  registry.Register<LevelUiFailLevel>("LevelUiFailLevel").Field("_root", &LevelUiFailLevel::_root);
  registry.Register<CharacterUi>("CharacterUi");
  registry.Register<CharacterUiHp>("CharacterUiHp");
  registry.Register<CharacterUiCharacterName>("CharacterUiCharacterName");
  registry.Register<UiWindow>("UiWindow");
  registry.Register<LevelUiTutorial>("LevelUiTutorial");
  registry.Register<UiCursor>("UiCursor");
  registry.Register<UiRewardSkill>("UiRewardSkill");
  registry.Register<UiRewardSkillProgress>("UiRewardSkillProgress");
  registry.Register<UiSkillPreview>("UiSkillPreview");
  RegisterButton<UiRewardSkillRewardButton>(registry, "UiRewardSkillRewardButton");
  RegisterButton<UiRewardSkillGetButton>(registry, "UiRewardSkillGetButton");
  RegisterButton<UiRewardSkillNextButton>(registry, "UiRewardSkillNextButton");
  registry.Register<LevelUiGrowth>("LevelUiGrowth").Field("menvik", &LevelUiGrowth::menvik);
  RegisterButton<LevelUiHpGrowthButton>(registry, "LevelUiHpGrowthButton");
  RegisterButton<LevelUiAttackGrowthButton>(registry, "LevelUiAttackGrowthButton");
  registry.Register<UiSettingWindow>("UiSettingWindow");
  registry.Register<UiNetworkErrorWindow>("UiNetworkErrorWindow");
  registry.Register<UiSaveNotice>("UiSaveNotice");
  // Each switch ends up with four fields: the two tween fields from RegisterButton, then its two
  // sprites.
  RegisterSwitch<UiSettingSoundButton>(registry, "UiSettingSoundButton");
  RegisterSwitch<UiSettingVibrationButton>(registry, "UiSettingVibrationButton");
  RegisterButton<UiCreditButton>(registry, "UiCreditButton");
}

void InstallLevelUi(GameWiring& wiring) {
  // The declared return type hands the LevelUiHud over as a LevelHud, and the caller owns it.
  wiring.makeHud = [](Data& data, Level& level) -> std::unique_ptr<LevelHud> {
    return std::make_unique<LevelUiHud>(data, level.Object());
  };
  wiring.fighters.setUi = [](Data& data, Character& character, host::SceneObject& object) {
    // An object without a CharacterUi is passed over silently.
    if (CharacterUi* ui = object.GetComponent<CharacterUi>()) ui->Set(data, character);
  };
  wiring.fighters.setHpVisible = [](host::SceneObject& object, bool visible) {
    if (CharacterUi* ui = object.GetComponent<CharacterUi>()) ui->SetHpVisible(visible);
  };
  wiring.fighters.showSkill = [](Data& data, const progression::SkillMaster& master) {
    LevelHud* hud = LevelUtil::Hud(data);
    // The cast gives null for a null HUD as well as for a HUD of another kind, so one test covers
    // both.
    auto* levelUi = dynamic_cast<LevelUiHud*>(hud);
    LevelUi* ui = levelUi ? levelUi->Ui() : nullptr;
    if (ui && ui->skillName) ui->skillName->SetSkill(&master);
  };
}

}  // namespace drawfight
