#pragma once
// The device side of install attribution: the attribution service (started
// with the game's app token, told every advertisement revenue), the install
// tracker (connected with an API key, told a conversion value) and the
// advertiser-tracking switch of the operating system. The game ships local
// stand-ins that only count what they are told.
#include <string>
#include <string_view>

namespace host {

/// One advertisement revenue as the attribution service records it.
struct AdRevenueRecord {
  std::string source;         ///< the attribution service's id for the ad network
  double amount = 0;          ///< revenue
  std::string currency;       ///< "USD"
  std::string network;        ///< the network that served the advertisement
  std::string adUnit;
  std::string placement;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  /// `production` false: the service's sandbox.
  virtual void Start(std::string_view appToken, bool production) = 0;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
  /// The service's own source id for revenue from the game's ad network.
  virtual std::string AdNetworkSource() const = 0;
};

class InstallTracker {
 public:
  virtual ~InstallTracker() = default;
  virtual void Connect(std::string_view apiKey) = 0;
  virtual void RegisterAppForAdNetworkAttribution() = 0;
  /// 0..63.
  virtual void UpdateConversionValue(int value) = 0;
};

class AdvertiserTracking {
 public:
  virtual ~AdvertiserTracking() = default;
  virtual void SetEnabled(bool enabled) = 0;
};

/// Counts what it is told; remembers the last revenue record.
class LocalAttribution final : public AttributionService, public InstallTracker, public AdvertiserTracking {
 public:
  void Start(std::string_view, bool production) override {
    ++starts;
    this->production = production;
  }
  void TrackAdRevenue(const AdRevenueRecord& record) override {
    ++revenueRecords;
    revenueTotal += record.amount;
    last = record;
  }
  std::string AdNetworkSource() const override { return "local_ad_network"; }
  void Connect(std::string_view) override { ++connects; }
  void RegisterAppForAdNetworkAttribution() override { ++registrations; }
  void UpdateConversionValue(int value) override { conversionValue = value; }
  void SetEnabled(bool enabled) override { advertiserTracking = enabled; }

  int starts = 0;
  bool production = false;
  int revenueRecords = 0;
  double revenueTotal = 0;
  AdRevenueRecord last;
  int connects = 0;
  int registrations = 0;
  int conversionValue = -1;
  bool advertiserTracking = true;
};

}  // namespace host
