#pragma once
// "LocalAdScreenView": steps the game's own advertising once per frame and
// draws what the local ad network shows: the banner strip at the bottom, the
// full-screen interstitial with its countdown and close button, the rewarded
// clip with its progress bar and its "reward earned" moment, and the game's
// emergency next button. Its canvas sits above every game canvas and takes
// the pointer while an advertisement covers the screen.
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "services/AdBootServices.h"

namespace drawfight {

class LocalAdScreenView : public host::Component {
 public:
  /// Above every canvas of the game.
  static constexpr int kSortingOrder = 32000;

  /// Builds the interface under this object and hands the emergency button
  /// to the ad service; call once, before the services start.
  void Build(const std::shared_ptr<AdBootServices>& ads);

  void Update() override;

  /// The parts, for tests and pictures.
  host::Ref<host::SceneObject> banner, fullScreen, closeButton, rewardEarned, progress;
  host::Ref<host::UiText> countdown, title;
  host::Ref<host::UiImage> progressFill, cardImage;
  host::Ref<host::Button> emergencyButton;

 private:
  void Show();
  std::weak_ptr<AdBootServices> _ads;
};

}  // namespace drawfight
