#pragma once
// The buttons of an advertisement the game draws itself, as the built-in
// player presses them, and the habits it presses them with.
#include "platform/ads/local_ad_network.h"

namespace drawfight {

class AdViewer {
 public:
  virtual ~AdViewer() = default;
  /// What is on screen now.
  virtual const host::LocalAdScreen& Screen() const = 0;
  /// The advertisement's close button (does nothing while it is not shown).
  virtual void PressClose() = 0;
  /// The game's emergency next button is up.
  virtual bool EmergencyButtonShown() const = 0;
  virtual void PressEmergencyButton() = 0;
  /// close-early, rewarded-offer and close-delay of the network's settings.
  virtual const host::LocalAdNetworkSettings& Habits() const = 0;
};

}  // namespace drawfight
