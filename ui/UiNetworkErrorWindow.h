#pragma once
// "Ui/NetworkErrorWindow": shown after a level while the device reports no
// network at all. It has no buttons: its panel pulses (a pop-in, a second's
// rest, again) until the network is back.
#include "ui/UiWindow.h"

namespace drawfight {

class UiNetworkErrorWindow final : public UiWindow {
 public:
  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kRestSeconds = 1.f;

  host::Routine CoOpen(Data& data) override;

 private:
  host::Routine CoPulse(host::SceneObject& root);
};

}  // namespace drawfight
