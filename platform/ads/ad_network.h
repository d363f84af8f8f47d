#pragma once
// The device side of advertising: what an ad network's SDK gives the game.
// A real SDK is wrapped to this interface on each platform; the game ships
// LocalAdNetwork (local_ad_network.h), which draws its advertisements with
// the game's own interface. Contract for every implementation:
//  - Every event reaches the listeners on the game thread, inside a call of
//    this interface (Update, or the call that caused it); never from another
//    thread and never while a listener is being added or removed.
//  - Interstitial and rewarded advertisements are loaded, then shown once;
//    readiness is asked with IsAdReady (the game polls it).
//  - A shown advertisement ends with exactly one of OnAdHidden or
//    OnAdDisplayFailed, unless it never comes back (the game then offers its
//    own way out).
//  - Keys and unit ids are configuration: an implementation never logs them
//    in clear.
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class AdFormat : std::uint8_t { Interstitial, Rewarded, Banner };

/// "interstitial", "rewarded" or "banner".
std::string_view AdFormatName(AdFormat format);

/// Whether privacy-consent rules apply to this user, as the network decides.
enum class ConsentDialogState : std::uint8_t { Unknown, Applies, DoesNotApply };

/// "Unknown", "Applies" or "DoesNotApply".
std::string_view ConsentDialogStateName(ConsentDialogState state);

/// What the network tells once it has started.
struct AdNetworkConfiguration {
  std::string countryCode;  ///< the user's country as the network sees it ("US", "cn", "CHN"…)
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

/// One advertisement as the events describe it.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;   ///< the network that served it
  std::string placement;     ///< as given to ShowAd ("" when none)
  double revenue = 0;        ///< USD earned by this impression (revenue events)
};

struct AdError {
  int code = 0;
  std::string message;
};

/// Receives the network's events. Every hook is optional.
class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  virtual void OnInitialized(const AdNetworkConfiguration&) {}
  virtual void OnAdLoaded(AdFormat, const AdInfo&) {}
  virtual void OnAdLoadFailed(AdFormat, std::string_view /*adUnitId*/, const AdError&) {}
  virtual void OnAdDisplayed(AdFormat, const AdInfo&) {}
  virtual void OnAdDisplayFailed(AdFormat, const AdInfo&, const AdError&) {}
  virtual void OnAdClicked(AdFormat, const AdInfo&) {}
  virtual void OnAdHidden(AdFormat, const AdInfo&) {}
  virtual void OnAdRevenuePaid(AdFormat, const AdInfo&) {}
  /// A rewarded advertisement was watched far enough to pay its reward.
  virtual void OnRewardReceived(const AdInfo&) {}
};

/// Where the banner sits on the screen.
enum class BannerPosition : std::uint8_t { BottomCenter, TopCenter };

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// Listeners are not owned; remove one before it is destroyed.
  void AddListener(AdNetworkListener* listener);
  void RemoveListener(AdNetworkListener* listener);

  /// The key of this game's account with the network; before Initialize.
  virtual void SetSdkKey(std::string_view key) = 0;
  /// Starts the network; OnInitialized follows (possibly much later).
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  virtual AdNetworkConfiguration Configuration() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual bool HasUserConsent() const = 0;

  /// Interstitial and rewarded only. OnAdLoaded or OnAdLoadFailed follows.
  virtual void LoadAd(AdFormat format, std::string_view adUnitId) = 0;
  virtual bool IsAdReady(AdFormat format, std::string_view adUnitId) const = 0;
  /// Shows a loaded advertisement over the game; `placement` may be empty.
  virtual void ShowAd(AdFormat format, std::string_view adUnitId, std::string_view placement) = 0;

  virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(std::string_view adUnitId, glm::vec4 rgba) = 0;
  virtual void ShowBanner(std::string_view adUnitId) = 0;
  virtual void HideBanner(std::string_view adUnitId) = 0;

  /// The network's own diagnostics screen (a no-op where there is none).
  virtual void ShowMediationDebugger() = 0;

  /// Once per frame with the frame's real seconds: the network delivers
  /// what has happened since (events, timers).
  virtual void Update(double seconds) = 0;

 protected:
  /// Calls `event` on every listener (a copy of the list: a listener may
  /// remove itself).
  template <typename F>
  void Notify(F&& event) const {
    const std::vector<AdNetworkListener*> listeners = listeners_;
    for (AdNetworkListener* listener : listeners) event(*listener);
  }

 private:
  std::vector<AdNetworkListener*> listeners_;
};

/// A short, stable stand-in for a key or unit id in log lines: its length
/// and a 16-bit hash ("key[16:#3fa2]"), never the characters themselves.
std::string MaskedKey(std::string_view key);

}  // namespace host
