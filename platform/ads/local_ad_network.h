#pragma once
// The game's own ad network: interstitials, rewarded clips and a banner that
// the game draws itself (the screen state below is what to draw), with fill
// rate, load latency, failures, revenue and the viewer's habits set by
// LocalAdNetworkSettings. It knows no clock of its own: Update is given the
// frame's real seconds, and its dice are the function it was made with, so a
// headless run with a seed repeats exactly.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_network.h"

namespace host {

/// How the local network behaves. Probabilities are 0..1, times seconds,
/// revenue USD per impression. Names in brackets are the option names of
/// Apply ("--ads fill=0.5,latency=2") and of the stored settings.
struct LocalAdNetworkSettings {
  double fill = 1;                 ///< [fill] a load that gets an answer is filled
  double latency = 1;              ///< [latency] from a load request to its answer
  double loadError = 0;            ///< [load-error] a load fails with a network error (before fill is asked)
  double displayFail = 0;          ///< [display-fail] a shown advertisement fails to display
  double hang = 0;                 ///< [hang] a shown advertisement never appears nor reports back
  double closeEarly = 0;           ///< [close-early] the built-in player closes a rewarded clip before its end
  double rewardedOffer = 0.25;     ///< [rewarded-offer] the built-in player takes an offered rewarded advertisement
  double closeDelay = 0.5;         ///< [close-delay] the built-in player's time to press a close button once shown
  double interstitialSeconds = 5;  ///< [interstitial] countdown before an interstitial's close button shows
  double rewardedSeconds = 15;     ///< [rewarded] length of a rewarded clip
  double initSeconds = 0.5;        ///< [init] from Initialize to OnInitialized; below 0: never
  double revenueInterstitial = 0.012;  ///< [revenue-interstitial]
  double revenueRewarded = 0.025;      ///< [revenue-rewarded]
  double revenueBanner = 0.0008;       ///< [revenue-banner] per banner impression
  double bannerRefresh = 30;           ///< [banner-refresh] seconds between banner impressions
  std::string country = "US";          ///< [country] country code of the configuration
  /// [consent] "applies", "does-not-apply" or "unknown".
  ConsentDialogState consent = ConsentDialogState::DoesNotApply;

  /// Sets one setting by its name from text; false (with `error` set) for
  /// an unknown name, a value that is not a number, or a probability or time
  /// out of range. Nothing changes on failure.
  bool Set(std::string_view name, std::string_view value, std::string& error);
  /// "name=value,name=value…"; stops at the first bad entry (false, error set;
  /// the entries before it stay applied).
  bool Apply(std::string_view list, std::string& error);
  /// Every setting name, in declaration order.
  static const std::vector<std::string_view>& Names();
};

/// What the game draws for the local network this frame.
struct LocalAdScreen {
  bool showing = false;        ///< a full-screen advertisement covers the game
  AdFormat format = AdFormat::Interstitial;
  double elapsed = 0;          ///< seconds it has been up
  double length = 0;           ///< interstitial: countdown; rewarded: the clip
  bool closeShown = false;     ///< its close button can be pressed
  bool rewardEarned = false;   ///< rewarded: the clip has run to its end
  bool bannerShown = false;
  glm::vec4 bannerColor{1.f, 1.f, 1.f, 0.8f};
};

class LocalAdNetwork final : public AdNetwork {
 public:
  /// `random` gives uniform numbers in [0, 1).
  LocalAdNetwork(LocalAdNetworkSettings settings, std::function<double()> random);

  void SetSdkKey(std::string_view key) override { sdkKey_ = key; }
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  AdNetworkConfiguration Configuration() const override;
  void SetHasUserConsent(bool consent) override { consent_ = consent; }
  bool HasUserConsent() const override { return consent_; }
  void LoadAd(AdFormat format, std::string_view adUnitId) override;
  bool IsAdReady(AdFormat format, std::string_view adUnitId) const override;
  void ShowAd(AdFormat format, std::string_view adUnitId, std::string_view placement) override;
  void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(std::string_view adUnitId, glm::vec4 rgba) override;
  void ShowBanner(std::string_view adUnitId) override;
  void HideBanner(std::string_view adUnitId) override;
  void ShowMediationDebugger() override;
  void Update(double seconds) override;

  // --- The viewer: what the drawn advertisement's buttons do. ---
  const LocalAdScreen& Screen() const { return screen_; }
  /// The close button: ends the advertisement when its button is shown (a
  /// rewarded clip closed before its end pays no reward).
  void Close();
  /// A tap on the advertisement itself.
  void Click();
  /// A shown advertisement that hangs: no picture and no event will come.
  bool Hung() const { return hung_; }

  const LocalAdNetworkSettings& Settings() const { return settings_; }
  LocalAdNetworkSettings& MutableSettings() { return settings_; }

  /// What the network has done, for tests and reports.
  struct Counts {
    int loads = 0, filled = 0, noFill = 0, loadErrors = 0;
    int shows = 0, displayed = 0, displayFailed = 0, hung = 0, hidden = 0, rewards = 0;
    int bannerImpressions = 0;
    double revenue = 0;
  };
  const Counts& Tally() const { return counts_; }

  static constexpr std::string_view kNetworkName = "local";
  static constexpr int kNoFill = 204;
  static constexpr int kNetworkError = -1009;
  static constexpr int kNotReady = -24;
  static constexpr int kDisplayError = -23;

 private:
  enum class LoadState { None, Loading, Ready };
  struct Slot {
    LoadState state = LoadState::None;
    std::string unit;
    double timer = 0;
  };
  Slot& SlotOf(AdFormat format) { return format == AdFormat::Rewarded ? rewarded_ : interstitial_; }
  const Slot& SlotOf(AdFormat format) const { return format == AdFormat::Rewarded ? rewarded_ : interstitial_; }
  void FinishLoad(AdFormat format, Slot& slot);
  void AdvanceScreen(double seconds);
  void AdvanceBanner(double seconds);
  double RevenueOf(AdFormat format) const;
  AdInfo Info(std::string_view unit, std::string_view placement, double revenue = 0) const;
  /// Queued events go out in the next Update, in order.
  void Later(std::function<void(AdNetworkListener&)> event) { pending_.push_back(std::move(event)); }

  LocalAdNetworkSettings settings_;
  std::function<double()> random_;
  std::string sdkKey_;
  bool starting_ = false;
  bool initialized_ = false;
  double initTimer_ = 0;
  bool consent_ = false;
  Slot interstitial_, rewarded_;
  LocalAdScreen screen_;
  bool hung_ = false;
  std::string showingUnit_, showingPlacement_;
  std::string bannerUnit_;
  bool bannerCreated_ = false;
  double bannerTimer_ = 0;
  std::vector<std::function<void(AdNetworkListener&)>> pending_;
  Counts counts_;
};

}  // namespace host
