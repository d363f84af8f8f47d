/*
 * Drives three labels of the level interface. The coin counter polls the game record in Update,
 * the level number is written once per StartLevel, and the skill name runs a timed display that
 * Update steps. StartLevel has to come first, because it finds the text objects that the other
 * methods write to.
 */
#include "ui/LevelUiLabels.h"

#include <cstdio>

#include "records/Data.h"
#include "platform/format.h"
#include "progression/skill_master.h"
#include "stage/LiveRecord.h"
#include "util/SceneObjectExtension.h"

namespace drawfight {

void LevelUiCoin::StartLevel(Data& d) {
  text = Object().GetComponentInChildren<host::UiText>();
  data = LiveRecord(d);
  coinValue = d.user.coin;
  if (host::UiText* t = text.Get()) t->text = host::Format("{0}", coinValue);
}

void LevelUiCoin::Update() {
  const Data* record = data.Get();
  // Formats the text again only when the amount changed; a record no longer live leaves the last
  // number standing.
  if (!record || record->user.coin == coinValue) return;
  coinValue = record->user.coin;
  if (host::UiText* t = text.Get()) t->text = host::Format("{0}", coinValue);
}

std::string LevelUiLevelNumber::LevelText(int level, bool menvik) {
  if (!menvik) return host::Format(kFormat, level);
  char digits[24];
  // The format pads but never cuts: level 7 gives "07" and level 123 gives "123".
  std::snprintf(digits, sizeof digits, "%02d", level);
  return digits;
}

void LevelUiLevelNumber::StartLevel(const Data& data, bool menvik) {
  if (!_root) _root = util::SceneObjectExtension::Find(Object(), "Root");
  if (!_text && _root) _text = util::SceneObjectExtension::Find<host::UiText>(*_root, "LevelText", "Text");
  if (host::SceneObject* root = _root.Get()) root->SetActive(true);
  if (host::UiText* text = _text.Get()) text->text = LevelText(data.user.level, menvik);
}

void LevelUiSkillName::StartLevel() {
  _text = Object().GetComponentInChildren<host::UiText>();
  SetSkill(nullptr);
}

void LevelUiSkillName::SetSkill(const progression::SkillMaster* master) {
  if (!master) {
    display_.reset();
    if (host::UiText* text = _text.Get()) text->text.clear();
    return;
  }
  display_ = std::make_unique<util::ManualCoroutine>(CoShow(master->englishSkillName), true);
}

void LevelUiSkillName::Update() {
  if (display_ && !display_->MoveNext()) display_.reset();
}

// Takes the name by value, since the routine outlives the SetSkill call that passed it.
host::Routine LevelUiSkillName::CoShow(std::string name) {
  if (host::UiText* text = _text.Get()) text->text = name;
  host::Routine wait = util::ManualCoroutine::CoWait(kShowSeconds, false);
  co_yield std::move(wait);
  if (host::UiText* text = _text.Get()) text->text.clear();
}

}  // namespace drawfight
