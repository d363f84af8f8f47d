#include "platform/haptics.h"

#include <string>

#include "platform/log.h"

namespace host {

namespace {

class NullHaptics final : public Haptics {
 public:
  bool HasVibrator() const override { return false; }
  bool Vibrate(int milliseconds) override {
    Log::Debug("[NullHaptics.Vibrate] no vibrator: " + std::to_string(milliseconds) + " ms");
    // True, since false would mean that a device refused.
    return true;
  }
};

}  // namespace

std::unique_ptr<Haptics> CreateNullHaptics() { return std::make_unique<NullHaptics>(); }

}  // namespace host
