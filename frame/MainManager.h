#pragma once
// The root of the game: brings the services up in a fixed order, creates the
// one game record, and plays levels one after another in a single root
// routine stepped once per frame. The platform's physics-step and after-frame
// hooks are forwarded to the current level.
#include <memory>

#include "frame/GameWiring.h"
#include "records/Data.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

class InputManager;
class LevelManager;

class MainManager : public host::Component {
 public:
  /// The input surface and the level catalogue; wired in the boot scene.
  host::Ref<InputManager> _input;
  host::Ref<LevelManager> _level;
  /// Services, HUD and rig factories, physics; the game's installer fills
  /// it before the boot (an empty slot stops the boot).
  GameWiring wiring;
  /// Print log lines (the shipped game switches printing off at boot; errors
  /// are still counted and listened to).
  bool printLog = false;

  /// The running main manager (set when a boot starts), or null.
  static MainManager* instance() { return _instance.Get(); }
  /// The current game record, or null before the first boot.
  Data* data() const { return _data.get(); }

  /// Creates the root routine from CoInitialize and runs its first step.
  void Initialize();
  /// One level from creation to the ad break.
  host::Routine CoStartLevel();

  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  host::Routine CoInitialize();
  host::Routine CoStartGame();
  void PollAds();

  static inline host::Ref<MainManager> _instance;
  std::unique_ptr<Data> _data;
  std::unique_ptr<util::ManualCoroutine> _coroutine;
};

}  // namespace drawfight
