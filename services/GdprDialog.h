#pragma once
// The consent dialog's behaviour: its message with the game's name, the black
// screen behind it, and a routine that holds until the player accepts. While
// it is open game time stands still (time scale 0), so the routine itself
// counts frames, never game time; it restores the time scale it found.
#include <string>

#include "engine/core/routine.h"

namespace corvel::hypercasual {

class GdprDialog {
 public:
  static constexpr const char* kAppNamePlaceholder = "${APP_NAME}";

  /// `message`: the authored text, which may contain the placeholder.
  explicit GdprDialog(std::string message, std::string privacyPolicyUrl);

  bool stopTime = true;
  bool BlackScreenShown() const { return _blackScreen; }
  void ShowBlackScreen() { _blackScreen = true; }
  const std::string& Message() const { return _message; }
  bool Accepted() const { return _accepted; }

  /// Fills in `productName`, stops time when `stopTime`, waits frame by
  /// frame for the acceptance, then restores the time scale.
  host::Routine CoShow(std::string productName);
  /// Opens the privacy-policy page (only an http(s) address; false otherwise).
  bool OnClickGdprPrivacyPolicy();
  void OnClickGdprAccept();

 private:
  std::string _message;
  std::string _privacyPolicyUrl;
  bool _blackScreen = false;
  bool _accepted = false;
};

}  // namespace corvel::hypercasual
