#pragma once
// The player's answer to the consent dialog, stored once given under
// "Corvel.HyperCasual.SystemService.Consent" in the stored settings. Until it
// is answered, where consent is asked for, nothing is reported.
#include <string_view>

namespace corvel::hypercasual {

class Consent {
 public:
  static constexpr std::string_view kKey = "Corvel.HyperCasual.SystemService.Consent";

  /// `required`: the consent rules apply to this player (the dialog is shown).
  explicit Consent(bool required) : _required(required) {}

  bool Required() const { return _required; }
  /// The stored answer (false without a storage).
  bool Answered() const;
  /// Stores the acceptance and flushes the settings.
  void Accept();
  /// Reports may be sent: no consent is needed, or it was given.
  bool AllowsReporting() const { return !_required || Answered(); }

 private:
  bool _required;
};

}  // namespace corvel::hypercasual
