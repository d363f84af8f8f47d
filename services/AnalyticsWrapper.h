#pragma once
// Between the game's services and the analytics service: events raised before
// the service is ready wait in a queue, the user properties are sent once,
// then the queue is sent in order; players in China skip the service
// altogether. The queue is capped (the oldest events go first) and kept in
// "analytics_queue.json" in the data folder, so events that were not sent
// survive a restart; the service's readiness check is given up after
// kStartTimeout. A remote-configuration table is read from its cache file
// "corvel_analytics_manager_cache.json" at construction, with typed getters;
// a damaged queue or cache file is set aside and the defaults are used.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/storage.h"
#include "services/AnalyticsEvent.h"
#include "services/AnalyticsService.h"

namespace drawfight {

class AnalyticsWrapper {
 public:
  static constexpr std::string_view kCacheFile = "corvel_analytics_manager_cache.json";
  static constexpr std::string_view kQueueFile = "analytics_queue.json";
  static constexpr size_t kMaxQueued = 500;
  static constexpr double kStartTimeout = 10.0;  ///< unscaled seconds

  /// Writes a whole file of the data folder (atomically) and reports whether
  /// it worked, possibly later; the background writer plugs in here. Empty:
  /// the storage writes at once.
  using Writer = std::function<void(std::string relative, std::string text, std::function<void(bool)> done)>;
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  /// `cachePath` relative to the data folder; empty means kCacheFile.
  AnalyticsWrapper(host::Storage& storage, AnalyticsService& service, Writer writer = {}, std::string cachePath = {});
  /// Stores the events not sent yet.
  ~AnalyticsWrapper();
  AnalyticsWrapper(const AnalyticsWrapper&) = delete;
  AnalyticsWrapper& operator=(const AnalyticsWrapper&) = delete;

  void Initialize(bool fetchForced, bool isInChina);
  void AddEvent(AnalyticsEvent::Type type, std::vector<AnalyticsParam> parameters = {});
  void AddEvent(std::string_view customName, std::vector<AnalyticsParam> parameters = {});
  void AddErrorEvent(std::string_view message);
  void SetUserProperty(Pairs pairs);
  /// Polls the readiness check (its continuation runs here, on the game
  /// thread) and gives it up after kStartTimeout; stores the queue when it
  /// changed (at most once a frame).
  void ManualUpdate(double unscaledSeconds);

  bool AnalyticsInitializing() const { return analyticsInitializing_; }
  bool AnalyticsReady() const { return analyticsReady_; }
  bool RemoteConfigInitializing() const { return remoteConfigInitializing_; }
  bool RemoteConfigReady() const { return remoteConfigReady_; }
  size_t QueuedCount() const { return queue_.size(); }
  std::int64_t DroppedCount() const { return dropped_; }

  bool GetConfig(std::string_view key, bool& out) const;
  bool GetConfig(std::string_view key, int& out) const;
  bool GetConfig(std::string_view key, float& out) const;
  bool GetConfig(std::string_view key, std::string& out) const;
  bool GetConfigBool(std::string_view key, bool fallback) const;
  int GetConfigInt(std::string_view key, int fallback) const;
  float GetConfigFloat(std::string_view key, float fallback) const;
  std::string GetConfigString(std::string_view key, std::string_view fallback) const;

  /// Replaces the table (the owner's fetch) and saves the cache.
  void SetConfig(std::map<std::string, std::string, std::less<>> config);
  void SaveCache();
  void DeleteCache();

 private:
  void LoadCache();
  void LoadQueue();
  void Enqueue(AnalyticsEvent event);
  void TrySendAnalytics();
  void Send(const AnalyticsEvent& event);
  void PersistQueue();
  void PollCheck(double unscaledSeconds);
  void EndCheck(const AnalyticsService::CheckResult& result);
  void Write(std::string relative, std::string text);

  host::Storage& storage_;
  AnalyticsService& service_;
  Writer writer_;
  std::string cachePath_;
  std::deque<AnalyticsEvent> queue_;
  std::optional<Pairs> userProperty_;
  bool userPropertySent_ = false;
  std::map<std::string, std::string, std::less<>> config_;
  bool analyticsInitializing_ = true;
  bool analyticsReady_ = false;
  bool remoteConfigInitializing_ = true;
  bool remoteConfigReady_ = false;
  bool fetchForced_ = false;
  bool checking_ = false;
  double checkSeconds_ = 0;
  bool storedQueueEmpty_ = true;  ///< what the queue file holds now
  bool queueChanged_ = false;     ///< since it was last stored
  std::int64_t dropped_ = 0;
};

}  // namespace drawfight
