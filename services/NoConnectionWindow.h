#pragma once
// The offline notice's behaviour: it counts frames with and without network
// from `Init` on, shows itself when the share of offline frames passes the
// tolerance, closes by itself once the network is back, and picks its text by
// the device language. Also the version-number reader it comes with.
#include <optional>
#include <string>
#include <string_view>

namespace corvel {

class NoConnectionWindow {
 public:
  /// `torrelancePercent`: the share of offline frames (percent) the window
  /// tolerates; 100 never shows it.
  void Init(int torrelancePercent);
  /// Once a frame with the scaled frame time (seconds) and the network state.
  void ManualUpdate(float deltaTime, bool reachable);
  /// Shows the window (with the text for `language`) when offline and the
  /// offline share exceeds the tolerance.
  bool TryShow(bool reachable, std::string_view language);
  void Hide() { _animGoal = 0; }
  /// 0 hidden … 1 shown.
  float Openness() const { return _animCurrent; }
  bool Visible() const { return _animGoal > 0 || _animCurrent >= 1.f / 512.f; }
  const std::string& Text() const { return _text; }

  /// The offline text for an IETF language tag.
  static std::string TextFor(std::string_view language);

  /// Reads the first decimal number at or after `start`: skips non-digits,
  /// reads digits. Returns the characters consumed, up to and including the
  /// one after the number (the terminator), or up to the end of the text; the
  /// number is none when no digit was found.
  static size_t ExtractNumber(std::optional<int>& number, std::string_view text, size_t start);
  /// Three numbers in turn ("1.2.3" → 1, 2, 3; "build 10.0" → 10, 0, none).
  static void ExtractVersionNumber(std::optional<int>& major, std::optional<int>& minor, std::optional<int>& patch,
                                   std::string_view text);

 private:
  float _animGoal = 0;
  float _animCurrent = 0;
  long long _disconnectedFrames = 0;
  long long _connectedFrames = 0;
  int _torrelance = 100;
  std::string _text;
};

}  // namespace corvel
