/*
 * Simulates an ad network inside the game: Update counts down the start, load, advertisement and
 * banner timers, and random draws decide fills and failures. ShowAd, Close and similar calls
 * change state at once but queue their events through Later, and the next Update hands those to
 * the listeners in order. Each full-screen format has one slot that goes from None to Loading to
 * Ready, and ShowAd empties it again. Until Initialize has been called and its delay has run out,
 * every timer but the start timer stands still.
 */
#include "platform/ads/local_ad_network.h"

#include <charconv>
#include <cmath>

#include "platform/log.h"

namespace host {

namespace {

// Ties an option name to the settings member it writes, through a pointer to member, and to its
// inclusive range. One row thus serves the lookup, the range check, the error text and Names.
struct NumberSetting {
  std::string_view name;
  double LocalAdNetworkSettings::*field;
  double min;
  double max;
};

constexpr double kLongest = 3600;  // seconds: longer than any advertisement or load

// Only init may go below 0, since Update takes a negative delay as never starting. The minimum of
// 1 for banner-refresh gives the banner timer a positive reload.
const NumberSetting kNumbers[] = {
    {"fill", &LocalAdNetworkSettings::fill, 0, 1},
    {"latency", &LocalAdNetworkSettings::latency, 0, kLongest},
    {"load-error", &LocalAdNetworkSettings::loadError, 0, 1},
    {"display-fail", &LocalAdNetworkSettings::displayFail, 0, 1},
    {"hang", &LocalAdNetworkSettings::hang, 0, 1},
    {"close-early", &LocalAdNetworkSettings::closeEarly, 0, 1},
    {"rewarded-offer", &LocalAdNetworkSettings::rewardedOffer, 0, 1},
    {"close-delay", &LocalAdNetworkSettings::closeDelay, 0, kLongest},
    {"interstitial", &LocalAdNetworkSettings::interstitialSeconds, 0, kLongest},
    {"rewarded", &LocalAdNetworkSettings::rewardedSeconds, 0, kLongest},
    {"init", &LocalAdNetworkSettings::initSeconds, -1, kLongest},
    {"revenue-interstitial", &LocalAdNetworkSettings::revenueInterstitial, 0, 1000},
    {"revenue-rewarded", &LocalAdNetworkSettings::revenueRewarded, 0, 1000},
    {"revenue-banner", &LocalAdNetworkSettings::revenueBanner, 0, 1000},
    {"banner-refresh", &LocalAdNetworkSettings::bannerRefresh, 1, kLongest},
};

bool ParseNumber(std::string_view text, double& out) {
  // std::from_chars for double is not in every standard library we build
  // with; strtod on a bounded copy reads the same decimal forms.
  if (text.empty() || text.size() > 32) return false;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole text must be consumed, so "5s" is refused, and so are "inf" and "nan", which strtod
  // itself accepts. `out` is written only on success.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

const std::vector<std::string_view>& LocalAdNetworkSettings::Names() {
  // Built on the first call and then kept, so the returned reference stays valid. The last two
  // names are added by hand because they are not numbers and have no row in the table.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const NumberSetting& n : kNumbers) all.push_back(n.name);
    all.push_back("country");
    all.push_back("consent");
    return all;
  }();
  return names;
}

bool LocalAdNetworkSettings::Set(std::string_view name, std::string_view value, std::string& error) {
  if (name == "country") {
    if (value.empty() || value.size() > 16) {
      error = "country wants a short code, not \"" + std::string(value) + "\"";
      return false;
    }
    country = value;
    return true;
  }
  if (name == "consent") {
    if (value == "applies") consent = ConsentDialogState::Applies;
    else if (value == "does-not-apply") consent = ConsentDialogState::DoesNotApply;
    else if (value == "unknown") consent = ConsentDialogState::Unknown;
    else {
      error = "consent wants applies, does-not-apply or unknown, not \"" + std::string(value) + "\"";
      return false;
    }
    return true;
  }
  for (const NumberSetting& n : kNumbers) {
    if (n.name != name) continue;
    double number = 0;
    // Both bounds are allowed: fill=1 passes, while fill=1.5 is refused before the field is
    // touched.
    if (!ParseNumber(value, number) || number < n.min || number > n.max) {
      error = std::string(name) + " wants a number from " + std::to_string(n.min) + " to " + std::to_string(n.max) +
              ", not \"" + std::string(value) + "\"";
      return false;
    }
    this->*n.field = number;
    return true;
  }
  error = "no ad setting \"" + std::string(name) + "\"";
  return false;
}

bool LocalAdNetworkSettings::Apply(std::string_view list, std::string& error) {
  while (!list.empty()) {
    // Each pass cuts one entry off the front: "fill=0.5,latency=2" yields "fill=0.5" and leaves
    // "latency=2". Without a comma, substr takes the whole rest and the list becomes empty, which
    // ends the loop.
    const size_t comma = list.find(',');
    const std::string_view entry = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    // Doubled or leading commas are tolerated: "fill=1,,hang=0" sets two values.
    if (entry.empty()) continue;
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      error = "ad setting \"" + std::string(entry) + "\" wants name=value";
      return false;
    }
    if (!Set(entry.substr(0, equals), entry.substr(equals + 1), error)) return false;
  }
  return true;
}

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings, std::function<double()> random)
    : settings_(std::move(settings)), random_(std::move(random)) {}

void LocalAdNetwork::Initialize() {
  // starting_ stays true after the start, so a repeated call neither restarts the timer nor brings
  // a second OnInitialized.
  if (starting_ || initialized_) return;
  starting_ = true;
  initTimer_ = settings_.initSeconds;
}

AdNetworkConfiguration LocalAdNetwork::Configuration() const {
  AdNetworkConfiguration config;
  config.countryCode = settings_.country;
  config.consentDialogState = settings_.consent;
  return config;
}

void LocalAdNetwork::LoadAd(AdFormat format, std::string_view adUnitId) {
  if (format == AdFormat::Banner || adUnitId.empty()) return;
  Slot& slot = SlotOf(format);
  // A format has one slot, so a request during a running load is dropped without an event, even
  // when it names another unit.
  if (slot.state == LoadState::Loading) {
    Log::Error(std::string("[LocalAdNetwork.LoadAd] busy: a ") + std::string(AdFormatName(format)) +
               " load is running");
    return;
  }
  // Asking again for the unit already held brings no new event. A different unit falls through and
  // replaces the ready one.
  if (slot.state == LoadState::Ready && slot.unit == adUnitId) return;
  ++counts_.loads;
  slot.state = LoadState::Loading;
  slot.unit = adUnitId;
  // A load requested before the network has started is accepted, but this timer begins to run only
  // once Update sees it initialized.
  slot.timer = settings_.latency;
}

bool LocalAdNetwork::IsAdReady(AdFormat format, std::string_view adUnitId) const {
  if (format == AdFormat::Banner) return false;
  const Slot& slot = SlotOf(format);
  // The unit must match as well, because the slot remembers only the last one requested for its
  // format.
  return slot.state == LoadState::Ready && slot.unit == adUnitId && !adUnitId.empty();
}

AdInfo LocalAdNetwork::Info(std::string_view unit, std::string_view placement, double revenue) const {
  AdInfo info;
  info.adUnitId = unit;
  info.networkName = kNetworkName;
  info.placement = placement;
  info.revenue = revenue;
  return info;
}

double LocalAdNetwork::RevenueOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial: return settings_.revenueInterstitial;
    case AdFormat::Rewarded: return settings_.revenueRewarded;
    case AdFormat::Banner: return settings_.revenueBanner;
  }
  return 0;
}

void LocalAdNetwork::ShowAd(AdFormat format, std::string_view adUnitId, std::string_view placement) {
  if (format == AdFormat::Banner) return;
  const AdInfo info = Info(adUnitId, placement);
  if (screen_.showing) {
    // Even an immediate refusal is queued, so no listener is called from inside ShowAd. The
    // refused advertisement, if loaded, stays in its slot.
    Later([format, info](AdNetworkListener& l) { l.OnAdDisplayFailed(format, info, {kDisplayError, "already showing"}); });
    return;
  }
  if (!IsAdReady(format, adUnitId)) {
    Later([format, info](AdNetworkListener& l) { l.OnAdDisplayFailed(format, info, {kNotReady, "not ready"}); });
    return;
  }
  ++counts_.shows;
  // The advertisement is spent before the draw, so a display failure or a hang also needs a new
  // LoadAd.
  SlotOf(format).state = LoadState::None;
  // A new show ends an earlier one that hung: that one is gone for good.
  hung_ = false;
  // One draw covers both outcomes by splitting the range: with displayFail 0.1 and hang 0.2, a
  // roll below 0.1 fails, one from 0.1 up to 0.3 hangs, and the rest display.
  const double roll = random_();
  if (roll < settings_.displayFail) {
    ++counts_.displayFailed;
    Later([format, info](AdNetworkListener& l) { l.OnAdDisplayFailed(format, info, {kDisplayError, "display failed"}); });
    return;
  }
  if (roll < settings_.displayFail + settings_.hang) {
    ++counts_.hung;
    // No event is queued on this path; the flag and the tally are its only traces.
    hung_ = true;
    return;
  }
  ++counts_.displayed;
  screen_.showing = true;
  screen_.format = format;
  screen_.elapsed = 0;
  screen_.length = format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  screen_.rewardEarned = false;
  // A rewarded clip may be closed at any time (before its end it pays nothing).
  screen_.closeShown = format == AdFormat::Rewarded || screen_.length <= 0;
  // Kept because Close, Click and the reward come later and do not name the unit or placement.
  showingUnit_ = adUnitId;
  showingPlacement_ = placement;
  // Revenue is earned at display, not at close. Only this copy carries the amount; the one sent
  // with OnAdDisplayed keeps 0.
  const AdInfo paid = Info(adUnitId, placement, RevenueOf(format));
  counts_.revenue += paid.revenue;
  Later([format, info](AdNetworkListener& l) { l.OnAdDisplayed(format, info); });
  Later([format, paid](AdNetworkListener& l) { l.OnAdRevenuePaid(format, paid); });
}

void LocalAdNetwork::Close() {
  // An interstitial ignores the call until AdvanceScreen has run out its countdown.
  if (!screen_.showing || !screen_.closeShown) return;
  const AdFormat format = screen_.format;
  // The event gets its own copy, since a new show may overwrite these members before the next
  // Update delivers it.
  const AdInfo info = Info(showingUnit_, showingPlacement_);
  // This also stops AdvanceScreen, so a 15-second clip closed at second 10 never reaches its
  // reward.
  screen_.showing = false;
  screen_.closeShown = false;
  ++counts_.hidden;
  Later([format, info](AdNetworkListener& l) { l.OnAdHidden(format, info); });
}

void LocalAdNetwork::Click() {
  if (!screen_.showing) return;
  const AdFormat format = screen_.format;
  const AdInfo info = Info(showingUnit_, showingPlacement_);
  Later([format, info](AdNetworkListener& l) { l.OnAdClicked(format, info); });
}

void LocalAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition) {
  if (adUnitId.empty()) return;
  // There is one banner, so a new unit takes the old one's place and later calls naming the old
  // unit are ignored. A banner already on screen stays up and pays under the new unit.
  bannerUnit_ = adUnitId;
  bannerCreated_ = true;
}

void LocalAdNetwork::SetBannerBackgroundColor(std::string_view adUnitId, glm::vec4 rgba) {
  if (bannerCreated_ && adUnitId == bannerUnit_) screen_.bannerColor = rgba;
}

void LocalAdNetwork::ShowBanner(std::string_view adUnitId) {
  // A banner already shown is left alone; otherwise the timer reset below would pay another
  // impression with every call.
  if (!bannerCreated_ || adUnitId != bannerUnit_ || screen_.bannerShown) return;
  screen_.bannerShown = true;
  bannerTimer_ = 0;  // the first impression is paid at once
  const AdInfo info = Info(bannerUnit_, "");
  Later([info](AdNetworkListener& l) { l.OnAdLoaded(AdFormat::Banner, info); });
}

void LocalAdNetwork::HideBanner(std::string_view adUnitId) {
  if (adUnitId == bannerUnit_) screen_.bannerShown = false;
}

void LocalAdNetwork::ShowMediationDebugger() {
  Log::Info("[LocalAdNetwork.ShowMediationDebugger] initialized=" + std::string(initialized_ ? "true" : "false") +
            " key=" + MaskedKey(sdkKey_) + " loads=" + std::to_string(counts_.loads) +
            " shows=" + std::to_string(counts_.shows));
}

void LocalAdNetwork::FinishLoad(AdFormat format, Slot& slot) {
  const std::string unit = slot.unit;
  // The error draw comes first and the fill draw only if it passes, so a load uses one or two
  // random numbers. With loadError 0.1 and fill 0.5, about 10% end in an error, 45% in no fill and
  // 45% ready.
  if (random_() < settings_.loadError) {
    ++counts_.loadErrors;
    slot.state = LoadState::None;
    Later([format, unit](AdNetworkListener& l) { l.OnAdLoadFailed(format, unit, {kNetworkError, "network error"}); });
    return;
  }
  // Draws stay below 1, so fill=1 always fills, and fill=0 never does.
  if (random_() >= settings_.fill) {
    ++counts_.noFill;
    slot.state = LoadState::None;
    Later([format, unit](AdNetworkListener& l) { l.OnAdLoadFailed(format, unit, {kNoFill, "no fill"}); });
    return;
  }
  ++counts_.filled;
  slot.state = LoadState::Ready;
  const AdInfo info = Info(unit, "");
  Later([format, info](AdNetworkListener& l) { l.OnAdLoaded(format, info); });
}

void LocalAdNetwork::AdvanceScreen(double seconds) {
  if (!screen_.showing) return;
  screen_.elapsed += seconds;
  if (screen_.elapsed < screen_.length) return;
  if (screen_.format == AdFormat::Interstitial) {
    // The countdown only unlocks the button; the advertisement stays up until Close is called.
    screen_.closeShown = true;
  } else if (!screen_.rewardEarned) {
    // This point is reached again every frame until the clip is closed, and the flag keeps the
    // reward to one per show.
    screen_.rewardEarned = true;
    ++counts_.rewards;
    const AdInfo info = Info(showingUnit_, showingPlacement_);
    Later([info](AdNetworkListener& l) { l.OnRewardReceived(info); });
  }
}

void LocalAdNetwork::AdvanceBanner(double seconds) {
  if (!screen_.bannerShown) return;
  bannerTimer_ -= seconds;
  if (bannerTimer_ > 0) return;
  // Adding the period keeps the overshoot: at -0.2 with a refresh of 30 the next wait is 29.8
  // seconds. If one frame outlasts a whole period the sum is still not positive, so the timer
  // restarts in full and an Update pays at most one impression.
  bannerTimer_ += settings_.bannerRefresh;
  if (bannerTimer_ <= 0) bannerTimer_ = settings_.bannerRefresh;
  ++counts_.bannerImpressions;
  counts_.revenue += settings_.revenueBanner;
  const AdInfo paid = Info(bannerUnit_, "", settings_.revenueBanner);
  Later([paid](AdNetworkListener& l) { l.OnAdRevenuePaid(AdFormat::Banner, paid); });
}

void LocalAdNetwork::Update(double seconds) {
  if (starting_ && !initialized_ && settings_.initSeconds >= 0) {
    initTimer_ -= seconds;
    if (initTimer_ <= 0) {
      initialized_ = true;
      const AdNetworkConfiguration config = Configuration();
      Later([config](AdNetworkListener& l) { l.OnInitialized(config); });
    }
  }
  // The Update that completes the start also runs the other timers. With latency 0, a waiting load
  // is thus answered in the same call, after OnInitialized.
  if (initialized_) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
      Slot& slot = SlotOf(format);
      if (slot.state != LoadState::Loading) continue;
      slot.timer -= seconds;
      if (slot.timer <= 0) FinishLoad(format, slot);
    }
    AdvanceScreen(seconds);
    AdvanceBanner(seconds);
  }
  std::vector<std::function<void(AdNetworkListener&)>> events;
  // Events that listeners cause while this batch runs, such as a ShowAd from OnAdLoaded, go into
  // the emptied queue and wait for the next Update. Without the swap they would grow the vector
  // during the loop over it.
  events.swap(pending_);
  for (const auto& event : events) Notify(event);
}

}  // namespace host
