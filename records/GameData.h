#pragma once
// References to the scene's services and the process-wide flags. The
// services are owned by the scene; these are borrowed, checked references.
#include <memory>

#include "records/AdData.h"
#include "records/GameEvents.h"
#include "records/GameObjects.h"
#include "engine/core/ref.h"

namespace drawfight {

struct GameData {
  /// True during the boot frame; the ad-readiness polling is skipped then.
  bool initialize = false;
  host::Ref<CameraManager> camera;                   ///< main camera and camera brain
  host::Ref<LevelManager> level;                     ///< level catalogue
  host::Ref<corvel::hypercasual::SystemService> system;  ///< sound, vibration, ads, analytics, test groups
  host::Ref<corvel::ScalabilityAdWrapper> adWrapper;     ///< owns the banner switch
  host::Ref<DebugManager> debug;                     ///< debug hooks
  AdData ad;                                         ///< interstitial pacing
  /// True only inside the authoring environment; the shipped game never sets it.
  bool editorMode = false;
  /// Where game events go (the event trace); null when nobody listens.
  std::shared_ptr<GameEventSink> events;

  /// Reports a game event when a sink is set.
  void Emit(std::string_view type, nlohmann::ordered_json fields) const {
    if (events) events->Emit(type, std::move(fields));
  }
};

}  // namespace drawfight
