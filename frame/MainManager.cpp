#include "frame/MainManager.h"

#include "input/InputManager.h"
#include "frame/Level.h"
#include "frame/LevelManager.h"
#include "frame/LevelUtil.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/log.h"
#include "progression/master_data.h"
#include "progression/test_group_values.h"

namespace drawfight {

namespace {
constexpr int kTargetFrameRate = 60;
constexpr std::string_view kAutoPhysics = "Auto";
}  // namespace

void MainManager::OnEnable() {
  host::HostContext::Current().time.targetFrameRate = kTargetFrameRate;
  // Numbers are always written with a decimal point (host::Format does not
  // follow the process locale), so there is no culture to switch.
  host::Log::SetEnabled(printLog);
  wiring.RequireComplete("MainManager");
  wiring.setAutoPhysics(false);
  Initialize();
}

void MainManager::Initialize() {
  // A re-activation drops the old root routine before a new boot begins.
  _coroutine.reset();
  _coroutine = std::make_unique<util::ManualCoroutine>(CoInitialize(), true);
}

host::Routine MainManager::CoInitialize() {
  host::Log::Info("[MainManager.CoInitialize]");
  if (_data) _data->game.initialize = true;
  _instance = this;

  _data = std::make_unique<Data>();
  Data& data = *_data;
  data.game.initialize = true;
  data.game.level = _level;

  wiring.services->ManualStart(data, [this](const progression::TestGroupValues& groups) {
    // The then-current record: a re-activation may have replaced it.
    if (Data* current = _data.get()) {
      current->user.OnTestGroupAssign(groups, [](std::string_view path) {
        return host::HostContext::Current().resources.Exists(path);
      });
    }
  });
  if (data.user.physicsVersion == kAutoPhysics) wiring.setAutoPhysics(true);

  progression::MasterData::Load(data.user);
  wiring.initializeCameras(data);
  if (InputManager* input = _input.Get()) input->Initialize(data);
  if (LevelManager* level = _level.Get()) level->Initialize(data);
  wiring.initializeDebug(data);

  co_yield nullptr;
  data.game.initialize = false;
  host::Routine game = CoStartGame();
  co_yield std::move(game);
}

host::Routine MainManager::CoStartGame() {
  host::Log::Info("[MainManager.CoStartGame]");
  _data->StartGame();
  while (true) {
    host::Routine level = CoStartLevel();
    co_yield std::move(level);
  }
}

host::Routine MainManager::CoStartLevel() {
  Data& data = *_data;
  host::Log::Info(host::Format("[GameManager.CoStartLevel] Level:{0}", data.user.level));
  data.StartLevel();
  LevelManager* manager = _level.Get();
  if (manager) manager->StartLevel(data);
  Level* level = data.level.root.Get();
  if (!level) {
    // Without a template there is nothing to play; try again next frame
    // rather than spinning inside this one.
    host::Log::Error(host::Format("[MainManager.CoStartLevel] no level object for level {0}", data.user.level));
    co_yield nullptr;
    co_return;
  }
  host::Routine play = level->CoStartLevel(data);
  co_yield std::move(play);

  if (!wiring.services->NetworkReachable()) {
    if (LevelHud* hud = LevelUtil::Hud(data)) {
      host::Routine window = hud->CoOpenNetworkErrorWindow(data);
      co_yield std::move(window);
    }
  }
  if (!data.game.ad.IsShowInterstitial(data)) co_return;
  host::Log::Info("[MainManager] CoShowInterstitial");
  host::Routine ad = wiring.services->CoShowInterstitial();
  co_yield std::move(ad);
  // Only an interstitial that was seen restarts the pacing and is counted:
  // one that was not ready, or failed to display, is offered again after
  // the next level.
  if (!wiring.services->LastAdShown()) co_return;
  wiring.services->OnInterstitialAdEnd();
  // A request may end without an ad (none ready, the review prompt instead):
  // only a shown one is counted and restarts the pacing clock.
  if (wiring.services->LastAdShown()) data.game.ad.OnInterstitialAdEnd(data);
}

void MainManager::PollAds() {
  Data& data = *_data;
  if (data.game.initialize) return;
  AdData& ad = data.game.ad;
  ad.checkTime += host::HostContext::Current().time.unscaledDeltaTime;
  if (!(ad.checkTime > ad.checkDuration)) return;
  ad.checkTime = 0;
  BootServices& services = *wiring.services;
  if (!services.InterstitialReady()) return;
  if (!services.BannerEnabled()) {
    services.SetBannerEnabled(true);
  } else if (!services.RewardedReady()) {
    services.LoadRewarded();
  }
}

void MainManager::Update() {
  if (!_data) return;
  PollAds();
  if (_coroutine) _coroutine->MoveNext();
}

void MainManager::FixedUpdate() {
  if (!_data) return;
  if (Level* level = _data->level.root.Get()) level->ManualFixedUpdate(*_data);
}

void MainManager::LateUpdate() {
  if (!_data) return;
  if (Level* level = _data->level.root.Get()) level->ManualLateUpdate(*_data);
}

void MainManager::OnDestroy() {
  // Routines refer to the record; they go first.
  _coroutine.reset();
  if (_instance == this) _instance.Reset();
}

}  // namespace drawfight
