/*
 * Holds events in a capped queue until the analytics check has succeeded and user properties have
 * been set, then sends the properties followed by the events, oldest first. Construction loads the
 * cached configuration and the events left from the last run; Initialize then starts the check,
 * and ManualUpdate polls it each frame and stores the queue if it changed. The initializing and
 * ready flags decide whether a new event is accepted: once both are false, it is discarded. The
 * configuration getters only read the table in memory, which comes from the cache file or from
 * SetConfig.
 */
#include "services/AnalyticsWrapper.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace drawfight {

namespace {

using Json = nlohmann::json;

// Taken when the program's statics are set up: the program's start.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// Uses the steady clock, so changing the device's time does not affect the result.
double SecondsSinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

// Empty text, a sign or a decimal point all fail, so text that passes can go to the number parsers
// without a format error.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The cast to unsigned char is needed because std::tolower is undefined for negative char values.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Shortens a value for the log only; the table keeps the full text.
std::string Dump(std::string_view value) {
  return value.size() > 32 ? std::string(value.substr(0, 32)) + "..." : std::string(value);
}

}  // namespace

// Storage and service are kept by reference and must outlive the wrapper, whose destructor may
// still write the queue.
AnalyticsWrapper::AnalyticsWrapper(host::Storage& storage, AnalyticsService& service, Writer writer,
                                   std::string cachePath)
    : storage_(storage),
      service_(service),
      writer_(std::move(writer)),
      cachePath_(cachePath.empty() ? std::string(kCacheFile) : std::move(cachePath)) {
  host::Log::Info("[AnalyticsWrapper] created at " + std::to_string(SecondsSinceStart()) + " s");
  LoadCache();
  LoadQueue();
}

AnalyticsWrapper::~AnalyticsWrapper() { PersistQueue(); }

void AnalyticsWrapper::LoadCache() {
  const host::ReadResult read = storage_.ReadFile(cachePath_);
  if (read.status == host::ReadStatus::Missing) {
    host::Log::Info("[AnalyticsWrapper.LoadCache] no remote configuration cache");
    return;
  }
  // With exceptions turned off, bad text gives a discarded value that is not an object, so it ends
  // up in the damaged branch below.
  Json json = Json::parse(read.bytes, nullptr, false);
  const bool shaped = read.status == host::ReadStatus::Ok && json.is_object() && json.contains("items") &&
                      json["items"].is_array();
  // Filled apart from config_, so a file that turns out damaged halfway leaves no partial table
  // behind.
  std::map<std::string, std::string, std::less<>> items;
  bool damaged = !shaped;
  if (shaped) {
    for (const Json& item : json["items"]) {
      if (!item.is_object() || !item.value("key", Json()).is_string() || !item.value("stringValue", Json()).is_string()) {
        damaged = true;
        break;
      }
      // A repeated key keeps its first value.
      items.emplace(item["key"].get<std::string>(), item["stringValue"].get<std::string>());
    }
  }
  if (damaged) {
    host::Log::Warning("[AnalyticsWrapper.LoadCache] damaged remote configuration cache; defaults used");
    storage_.SetAsideDamaged(cachePath_);
    return;
  }
  config_ = std::move(items);
  std::string dump = "[AnalyticsWrapper.LoadCache] remote configuration";
  for (const auto& [key, value] : config_) dump += "\n\t" + key + " = " + Dump(value);
  host::Log::Info(dump);
  remoteConfigReady_ = true;
  remoteConfigInitializing_ = false;
}

// Restores the unsent events in their stored order. A single unreadable event sets the whole file
// aside. Beyond kMaxQueued the oldest are dropped: of 512 stored events the first 12 go and 500
// stay, without adding to dropped_.
void AnalyticsWrapper::LoadQueue() {
  const host::ReadResult read = storage_.ReadFile(kQueueFile);
  if (read.status == host::ReadStatus::Missing) return;
  const Json json = Json::parse(read.bytes, nullptr, false);
  std::deque<AnalyticsEvent> events;
  bool damaged = read.status != host::ReadStatus::Ok || !json.is_array();
  if (!damaged) {
    for (const Json& item : json) {
      std::optional<AnalyticsEvent> event = EventFromJson(item);
      if (!event) {
        damaged = true;
        break;
      }
      events.push_back(std::move(*event));
    }
  }
  if (damaged) {
    host::Log::Warning("[AnalyticsWrapper.LoadQueue] damaged event queue set aside");
    storage_.SetAsideDamaged(kQueueFile);
    return;
  }
  while (events.size() > kMaxQueued) events.pop_front();
  queue_ = std::move(events);
  // Must mirror the file, since PersistQueue relies on it to decide whether an empty queue still
  // has to be written.
  storedQueueEmpty_ = queue_.empty();
  host::Log::Info("[AnalyticsWrapper.LoadQueue] " + std::to_string(queue_.size()) + " events from the last run");
}

void AnalyticsWrapper::Initialize(bool fetchForced, bool isInChina) {
  fetchForced_ = fetchForced;
  if (isInChina) {
    host::Log::Info("[AnalyticsWrapper.Initialize] analytics skipped: the player is in China");
    // With this false and analyticsReady_ never set, Enqueue refuses every later event, including
    // the AppOpen raised at the end of this method.
    analyticsInitializing_ = false;
    remoteConfigInitializing_ = false;
    remoteConfigReady_ = true;
    // Nothing is ever sent from here: events kept from before are dropped.
    queue_.clear();
    // Makes the next PersistQueue replace a stored queue with an empty one; otherwise the dropped
    // events would be loaded again at the next start.
    queueChanged_ = true;
  } else {
    service_.StartCheck();
    checking_ = true;
    checkSeconds_ = 0;
  }
  // The argument is the time since program start in milliseconds, so 2.5 s is sent as 2500. It
  // comes after the branch because the China case must already have closed the queue.
  AddEvent(AnalyticsEvent::Type::AppOpen,
           {AnalyticsParam::Int("arg", static_cast<std::int64_t>(std::llround(SecondsSinceStart() * 1000)))});
}

void AnalyticsWrapper::ManualUpdate(double unscaledSeconds) {
  // Polled before storing, so events sent when the check ends are already gone from the file
  // written in the same call.
  PollCheck(unscaledSeconds);
  PersistQueue();
}

void AnalyticsWrapper::PollCheck(double unscaledSeconds) {
  if (!checking_) return;
  // The result is looked at before the time is added, so a check that ends on the very frame the
  // limit would be reached still counts.
  if (std::optional<AnalyticsService::CheckResult> result = service_.PollCheck()) {
    checking_ = false;
    EndCheck(*result);
    return;
  }
  checkSeconds_ += unscaledSeconds;
  // After giving up, the service is not polled again and analyticsReady_ stays false. Events
  // already queued remain for the next run, while new ones are refused by Enqueue.
  if (checkSeconds_ >= kStartTimeout) {
    checking_ = false;
    host::Log::Warning("[AnalyticsWrapper.ManualUpdate] the analytics check did not end; queued events kept");
    analyticsInitializing_ = false;
    remoteConfigInitializing_ = false;
  }
}

void AnalyticsWrapper::EndCheck(const AnalyticsService::CheckResult& result) {
  host::Log::Info("[AnalyticsWrapper] check ended at " + std::to_string(SecondsSinceStart()) + " s: " + result.status);
  analyticsInitializing_ = false;
  if (result.ok) {
    // Has to be set before TrySendAnalytics, which returns at once while it is false.
    analyticsReady_ = true;
    TrySendAnalytics();
    remoteConfigInitializing_ = false;
  } else {
    host::Log::Warning("[AnalyticsWrapper] analytics unavailable: " + result.status);
  }
}

// For the predefined types: customName stays empty and Send asks the service for the wire name.
void AnalyticsWrapper::AddEvent(AnalyticsEvent::Type type, std::vector<AnalyticsParam> parameters) {
  AnalyticsEvent event;
  event.type = type;
  event.parameters = std::move(parameters);
  Enqueue(std::move(event));
}

void AnalyticsWrapper::AddEvent(std::string_view customName, std::vector<AnalyticsParam> parameters) {
  AnalyticsEvent event;
  event.type = AnalyticsEvent::Type::Custom;
  event.customName = std::string(customName);
  event.parameters = std::move(parameters);
  Enqueue(std::move(event));
}

void AnalyticsWrapper::AddErrorEvent(std::string_view message) {
  // The String factory cuts a long message to kMaxStringLength.
  AddEvent("cv_error", {AnalyticsParam::String("arg", message)});
}

// Single entry point for new events. It accepts them while the check is pending or after it
// succeeded, and ignores them after a failure, a timeout or in China. At 500 waiting events the
// oldest makes room for the new one; the warning is logged for the first drop only, while dropped_
// counts each one.
void AnalyticsWrapper::Enqueue(AnalyticsEvent event) {
  if (!analyticsInitializing_ && !analyticsReady_) return;
  if (queue_.size() >= kMaxQueued) {
    if (dropped_ == 0) host::Log::Warning("[AnalyticsWrapper.AddEvent] the event queue is full; the oldest go first");
    queue_.pop_front();
    ++dropped_;
  }
  queue_.push_back(std::move(event));
  queueChanged_ = true;
  TrySendAnalytics();
}

// Replaces the earlier list and marks it unsent, so the new list goes out in full. Even an empty
// list counts as set and releases the waiting events.
void AnalyticsWrapper::SetUserProperty(Pairs pairs) {
  userProperty_ = std::move(pairs);
  userPropertySent_ = false;
  TrySendAnalytics();
}

// Called from each place that can complete a condition: the end of the check, new properties and a
// new event. Until the service is ready and properties exist, nothing leaves the queue. Properties
// go first, so that they are in place before any event is logged.
void AnalyticsWrapper::TrySendAnalytics() {
  if (!analyticsReady_ || !userProperty_) return;
  if (!userPropertySent_) {
    std::string dump = "[AnalyticsWrapper.TrySendAnalytics] user properties";
    for (const auto& [name, value] : *userProperty_) {
      service_.SetUserProperty(name, value);
      dump += "\n\t" + name + " = " + value;
    }
    host::Log::Info(dump);
    userPropertySent_ = true;
  }
  while (!queue_.empty()) {
    // Without this the file would keep the events sent here, and the next start would send them
    // again.
    queueChanged_ = true;
    AnalyticsEvent event = std::move(queue_.front());
    // Removed before Send, so a call that led back into this method could not send the same event
    // twice.
    queue_.pop_front();
    Send(event);
  }
}

// Translates a queued event into the service's form. Predefined types get their names from the
// service at this moment, so the queue file holds type numbers and not wire names.
void AnalyticsWrapper::Send(const AnalyticsEvent& event) {
  std::string name;
  switch (event.type) {
    case AnalyticsEvent::Type::AppOpen: name = service_.AppOpenName(); break;
    case AnalyticsEvent::Type::LevelStart: name = service_.LevelStartName(); break;
    case AnalyticsEvent::Type::LevelEnd: name = service_.LevelEndName(); break;
    case AnalyticsEvent::Type::Custom: name = event.customName; break;
  }
  // A Custom event without a name is dropped silently; it has already left the queue.
  if (name.empty()) return;
  std::vector<AnalyticsService::Param> params;
  for (const AnalyticsParam& p : event.parameters) {
    AnalyticsService::Param out;
    switch (p.type) {
      case AnalyticsParam::Type::LevelName: out.name = service_.LevelNameParam(); break;
      case AnalyticsParam::Type::Index: out.name = service_.IndexParam(); break;
      case AnalyticsParam::Type::Custom: out.name = p.customName; break;
    }
    switch (p.valueType) {
      case AnalyticsParam::ValueType::Int: out.value = p.intValue; break;
      case AnalyticsParam::ValueType::Float: out.value = p.floatValue; break;
      case AnalyticsParam::ValueType::String: out.value = p.stringValue; break;
    }
    params.push_back(std::move(out));
  }
  service_.LogEvent(name, params);
}

// Runs each frame and in the destructor, but writes only after a change. An event that was queued
// and sent between two calls leaves both queue and file empty, so it costs no write.
void AnalyticsWrapper::PersistQueue() {
  if (!queueChanged_) return;
  queueChanged_ = false;
  if (queue_.empty() && storedQueueEmpty_) return;
  Json events = Json::array();
  for (const AnalyticsEvent& event : queue_) events.push_back(ToJson(event));
  storedQueueEmpty_ = queue_.empty();
  Write(std::string(kQueueFile), events.dump());
}

void AnalyticsWrapper::Write(std::string relative, std::string text) {
  if (writer_) {
    // The callback may run after this method has returned, so it holds its own copy of the path.
    // It does not capture the wrapper, which may be gone by then.
    writer_(relative, std::move(text), [relative](bool ok) {
      if (!ok) host::Log::Warning("[AnalyticsWrapper] cannot write " + relative);
    });
    return;
  }
  if (!storage_.WriteFile(relative, text)) host::Log::Warning("[AnalyticsWrapper] cannot write " + relative);
}

// Accepts "true" and "false" in any letter case. Other text, such as "1", returns false and leaves
// `out` untouched, so GetConfigBool uses its fallback.
bool AnalyticsWrapper::GetConfig(std::string_view key, bool& out) const {
  auto it = config_.find(key);
  if (it == config_.end()) return false;
  const std::string lower = Lower(it->second);
  if (lower != "true" && lower != "false") return false;
  out = lower == "true";
  return true;
}

// Returns true for any key in the table; text that is not a plain digit string gives 0, not the
// fallback.
bool AnalyticsWrapper::GetConfig(std::string_view key, int& out) const {
  auto it = config_.find(key);
  if (it == config_.end()) return false;
  out = 0;
  // Nineteen digits fit in 64 bits, so stoull cannot overflow. Of a larger number the low 32 bits
  // remain: 4294967301 is 2^32 + 5 and gives 5. Twenty digits or more give 0.
  if (AllDigits(it->second) && it->second.size() <= 19) {
    // Read as a 64-bit integer, then cut to 32 bits.
    out = static_cast<int>(static_cast<std::uint32_t>(std::stoull(it->second)));
  }
  return true;
}

bool AnalyticsWrapper::GetConfig(std::string_view key, float& out) const {
  auto it = config_.find(key);
  if (it == config_.end()) return false;
  out = 0;
  if (AllDigits(it->second)) {
    const double value = std::stod(it->second);
    // A number above the largest float, such as 1 followed by 39 zeros, leaves `out` at 0.
    if (value <= std::numeric_limits<float>::max()) out = static_cast<float>(value);
  }
  return true;
}

bool AnalyticsWrapper::GetConfig(std::string_view key, std::string& out) const {
  auto it = config_.find(key);
  if (it == config_.end()) return false;
  out = it->second;
  return true;
}

// The typed getters with a fallback all work this way: the fallback is returned when GetConfig
// reports false.
bool AnalyticsWrapper::GetConfigBool(std::string_view key, bool fallback) const {
  bool out = fallback;
  return GetConfig(key, out) ? out : fallback;
}
int AnalyticsWrapper::GetConfigInt(std::string_view key, int fallback) const {
  int out = fallback;
  return GetConfig(key, out) ? out : fallback;
}
float AnalyticsWrapper::GetConfigFloat(std::string_view key, float fallback) const {
  float out = fallback;
  return GetConfig(key, out) ? out : fallback;
}
std::string AnalyticsWrapper::GetConfigString(std::string_view key, std::string_view fallback) const {
  std::string out;
  return GetConfig(key, out) ? out : std::string(fallback);
}

// Replaces the table as a whole, so keys absent from the new one are gone and their getters fall
// back.
void AnalyticsWrapper::SetConfig(std::map<std::string, std::string, std::less<>> config) {
  config_ = std::move(config);
  remoteConfigReady_ = true;
  remoteConfigInitializing_ = false;
  SaveCache();
}

// Writes the "items" list of "key" and "stringValue" pairs that LoadCache expects; the two must
// change together. LoadCache does not read "overrideEnabled".
void AnalyticsWrapper::SaveCache() {
  Json items = Json::array();
  for (const auto& [key, value] : config_) items.push_back({{"key", key}, {"stringValue", value}});
  Write(cachePath_, Json{{"overrideEnabled", false}, {"items", std::move(items)}}.dump(4));
}

// Removes only the file. The table in memory stays in use, and a later SaveCache writes it out
// again.
void AnalyticsWrapper::DeleteCache() {
  if (!storage_.DeleteFile(cachePath_)) host::Log::Warning("[AnalyticsWrapper.DeleteCache] cannot delete " + cachePath_);
}

}  // namespace drawfight
