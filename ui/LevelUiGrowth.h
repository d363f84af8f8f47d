#pragma once
// "LevelUiGrowth": the start screen's growth panel. Two buttons, hit points
// and attack, each showing the stat's level and the coin price of the next
// one. A click pays and raises the level (saved at once); when the coins
// fall short and a rewarded advertisement is ready the button offers the
// advertisement instead, and the level is granted only when it was watched
// to the end. The panel is hidden when the start screen's preview ends.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphics.h"
#include "progression/growth.h"
#include "ui/UiButton.h"
#include "stage/LiveRecord.h"

namespace drawfight {

struct Data;

/// One growth button (the hit-point and attack buttons are twins).
class LevelUiGrowthButton : public UiButton {
 public:
  host::Ref<host::UiText> levelLabel;
  host::Ref<host::UiText> levelNumber;
  host::Ref<host::UiText> coinText;
  host::Ref<host::SceneObject> coinRoot;
  host::Ref<host::SceneObject> movieRoot;
  std::vector<host::Ref<host::UiGraphic>> graphics;
  /// The offer for the next level; `top` when the table has no next row.
  progression::GrowthOffer master;
  /// The next click plays a rewarded advertisement instead of paying.
  bool reward = false;

  virtual progression::GrowthStat Stat() const = 0;
  /// Finds the labels and badges by name ("LevelLabel", "LevelNumber",
  /// "CoinRoot/CoinText", "CoinRoot", "MovieRoot") and the tinted graphics.
  void Find();
  /// Recomputes the button's state and look from the record.
  void Set(Data& data, bool menvik, bool rewardedReady);

  /// The level number's text: "Lv {0}", or two digits for the other variant.
  static std::string LevelText(int level, bool menvik);
};

class LevelUiHpGrowthButton final : public LevelUiGrowthButton {
 public:
  progression::GrowthStat Stat() const override { return progression::GrowthStat::Hp; }
};

class LevelUiAttackGrowthButton final : public LevelUiGrowthButton {
 public:
  progression::GrowthStat Stat() const override { return progression::GrowthStat::Attack; }
};

class LevelUiGrowth final : public host::Component {
 public:
  bool menvik = false;
  host::Ref<LevelUiHpGrowthButton> hp;
  host::Ref<LevelUiAttackGrowthButton> attack;
  Data* data = nullptr;
  LiveRecord live;  ///< `data`, told apart from a later record at the same address

  void StartLevel(Data& data);
  /// Sets both buttons again (attack first, then hit points).
  void Refresh();
  /// Polls the two buttons' clicks (attack first).
  void Update() override;
  /// A rewarded advertisement for a stat is showing: clicks wait for it.
  bool RewardRunning() const { return _rewardRunning; }

 private:
  /// Handles one button's click; false when the other button is not to be
  /// looked at in this frame.
  bool Poll(LevelUiGrowthButton& button);
  host::Routine CoShowReward(progression::GrowthStat stat);

  bool _rewardRunning = false;
};

}  // namespace drawfight
