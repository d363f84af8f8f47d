/*
 * Sells stat levels on the start screen, for coins or for a watched advertisement. StartLevel
 * finds the two buttons and Refresh gives each its current offer, which Set stores in `master` and
 * `reward`. Update polls the buttons, and Poll acts on those stored values, so a purchase has to
 * be followed by Refresh or the next click would use the old offer. The advertisement runs as a
 * routine over many frames, which is why the record is checked against `live` again before a level
 * is granted.
 */
#include "ui/LevelUiGrowth.h"

#include <cstdio>

#include "engine/ui/routines.h"
#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "platform/format.h"
#include "records/Data.h"
#include "records/GameEvents.h"
#include "stage/LiveRecord.h"

namespace drawfight {
namespace {

constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.f};

void SetShown(const host::Ref<host::SceneObject>& object, bool shown) {
  if (host::SceneObject* o = object.Get()) o->SetActive(shown);
}

const char* StatName(progression::GrowthStat stat) { return stat == progression::GrowthStat::Hp ? "hp" : "attack"; }

void EmitGrowth(Data& data, progression::GrowthStat stat, const char* paid, int price) {
  // Level and total are read from the user here, so call this after the purchase has been applied.
  data.game.Emit(game_event::kGrowth, {{"stat", StatName(stat)},
                                       {"level", progression::Growth::Level(data.user, stat)},
                                       {"paid", paid},
                                       {"coins", price},
                                       {"total", data.user.coin}});
}

// The rewarded offer's name in the trace and the ad reports.
std::string GrowthPlacement(progression::GrowthStat stat) {
  return stat == progression::GrowthStat::Hp ? "growth_hp" : "growth_attack";
}

}  // namespace

std::string LevelUiGrowthButton::LevelText(int level, bool menvik) {
  if (!menvik) return host::Format("Lv {0}", level);
  char digits[24];
  // Pads to two digits: 7 becomes "07", while 123 stays "123".
  std::snprintf(digits, sizeof digits, "%02d", level);
  return digits;
}

void LevelUiGrowthButton::Find() {
  const host::SceneObject& self = Object();
  auto label = [&self](std::string_view path) -> host::Ref<host::UiText> {
    host::SceneObject* o = self.FindPath(path);
    // A missing child gives an empty ref, which Set tests before writing.
    return o ? o->GetComponent<host::UiText>() : nullptr;
  };
  levelLabel = label("LevelLabel");
  levelNumber = label("LevelNumber");
  coinText = label("CoinRoot/CoinText");
  coinRoot = self.FindPath("CoinRoot");
  movieRoot = self.FindPath("MovieRoot");
  // Emptied first, so a repeated Find does not list the same graphic twice.
  graphics.clear();
  if (host::UiGraphic* g = self.GetComponent<host::UiGraphic>()) graphics.emplace_back(g);
}

void LevelUiGrowthButton::Set(Data& data, bool menvik, bool rewardedReady) {
  master = progression::Growth::Offer(data.user, Stat());
  auto tint = [this](const glm::vec4& colour) {
    for (const host::Ref<host::UiGraphic>& g : graphics) {
      if (host::UiGraphic* graphic = g.Get()) graphic->tint = colour;
    }
  };
  auto badge = [this](bool movie) {
    SetShown(coinRoot, !movie);
    SetShown(movieRoot, movie);
    // The press animation has to act on the badge that is visible, so its target changes along
    // with it.
    pointerDownTweenTarget = movie ? movieRoot : coinRoot;
  };
  // `reward` keeps its earlier value on this path; that has no effect, as Poll tests `top` before
  // it.
  if (master.top) {
    if (levelNumber) levelNumber->text = "Max";
    if (coinText) coinText->text = "0";
    badge(true);
    tint(kGrey);
    if (menvik) {
      if (levelLabel) levelLabel->text = "LEVEL MAX";
      if (levelNumber) levelNumber->Object().SetActive(false);
    }
    return;
  }
  if (levelNumber) levelNumber->text = LevelText(master.level, menvik);
  if (coinText) coinText->text = host::Format("{0}", master.price);
  // Three outcomes: affordable shows the price in white; not affordable with an advertisement
  // ready shows the movie badge in white; neither shows the price in grey, and a click then goes
  // to Buy.
  if (!master.affordable && rewardedReady) {
    badge(true);
    tint(kWhite);
    reward = true;
  } else {
    badge(false);
    tint(master.affordable ? kWhite : kGrey);
    reward = false;
  }
}

void LevelUiGrowth::StartLevel(Data& d) {
  data = &d;
  live = LiveRecord(*data);
  hp = Object().GetComponentInChildren<LevelUiHpGrowthButton>(true);
  attack = Object().GetComponentInChildren<LevelUiAttackGrowthButton>(true);
  if (hp) hp->Find();
  if (attack) attack->Find();
  // Filled before the visibility is decided, so hidden buttons hold a current offer too.
  Refresh();
  const bool shown = progression::Growth::PanelShown(d.user);
  if (hp) hp->Object().SetActive(shown);
  if (attack) attack->Object().SetActive(shown);
}

void LevelUiGrowth::Refresh() {
  if (!data) return;
  const bool ready = LevelUtil::Wiring().services->RewardedReady();
  if (attack) attack->Set(*data, menvik, ready);
  if (hp) hp->Set(*data, menvik, ready);
}

void LevelUiGrowth::Update() {
  if (!(data && live.Get() == data)) return;
  // A refused click on attack ends this frame's polling, and the hit-point button waits for the
  // next one.
  if (LevelUiAttackGrowthButton* a = attack.Get(); a && !Poll(*a)) return;
  if (LevelUiHpGrowthButton* h = hp.Get()) Poll(*h);
}

// False means a click that achieved nothing: the stat is at its top or Buy refused. No click, a
// purchase and the advertisement path all give true.
bool LevelUiGrowth::Poll(LevelUiGrowthButton& button) {
  if (!button.justClicked) return true;
  if (button.master.top) return false;
  if (button.reward) {
    // One advertisement at a time: a second tap while one shows is not a
    // second purchase.
    if (!_rewardRunning) {
      _rewardRunning = true;
      host::RoutineRunner::On(Object()).StartRoutine(CoShowReward(button.Stat()));
    }
    return true;
  }
  const progression::GrowthStat stat = button.Stat();
  // The price comes from the offer on display, copied before Refresh replaces it.
  const int price = button.master.price;
  if (!progression::Growth::Buy(data->user, stat).applied) return false;
  EmitGrowth(*data, stat, "coins", price);
  Refresh();
  return true;
}

host::Routine LevelUiGrowth::CoShowReward(progression::GrowthStat stat) {
  // Shared with the advertisement's routine, which reports through it. It starts as Failed, so an
  // advertisement that ends without reporting grants nothing.
  auto outcome = std::make_shared<RewardedOutcome>(RewardedOutcome::Failed);
  BootServices& services = *LevelUtil::Wiring().services;
  host::Routine ad = services.CoShowRewardedOutcome(outcome, GrowthPlacement(stat));
  co_yield std::move(ad);
  // Cleared before the check below, so that leaving early cannot block later advertisements.
  _rewardRunning = false;
  // The level may have ended while the advertisement ran; `data` must not be used then.
  if (!(data && live.Get() == data)) co_return;
  services.OnRewardedAdEnd();
  data->game.ad.OnRewardedAdEnd();
  // The level is earned only by an advertisement watched to the end.
  if (*outcome == RewardedOutcome::Watched && progression::Growth::GrantFromAd(data->user, stat).applied) {
    EmitGrowth(*data, stat, "ad", 0);
  }
  // Runs without a grant as well, because whether another advertisement is ready may have changed.
  Refresh();
}

}  // namespace drawfight
