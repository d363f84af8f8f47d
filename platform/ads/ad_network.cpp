/*
 * Holds what ad networks share: the text names of the two enums, the listener list that Notify
 * walks, and the masking of keys for log lines. Listeners are plain pointers kept in the order
 * they were added.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>
#include <cstdio>

namespace host {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "interstitial";
}

std::string_view ConsentDialogStateName(ConsentDialogState state) {
  switch (state) {
    case ConsentDialogState::Unknown: return "Unknown";
    case ConsentDialogState::Applies: return "Applies";
    case ConsentDialogState::DoesNotApply: return "DoesNotApply";
  }
  return "Unknown";
}

void AdNetwork::AddListener(AdNetworkListener* listener) {
  // Null and repeated pointers are ignored, so a listener added twice still gets each event once.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void AdNetwork::RemoveListener(AdNetworkListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

std::string MaskedKey(std::string_view key) {
  if (key.empty()) return "key[empty]";
  // FNV-1a folded to 16 bits: enough to tell two keys apart in a log.
  std::uint32_t hash = 2166136261u;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char text[40];
  // The two halves of the hash are XORed: 0x12345678 gives 0x1234 ^ 0x5678 = 0x444c, printed as
  // "#444c".
  std::snprintf(text, sizeof text, "key[%zu:#%04x]", key.size(), static_cast<unsigned>((hash >> 16) ^ (hash & 0xffff)));
  return text;
}

}  // namespace host
