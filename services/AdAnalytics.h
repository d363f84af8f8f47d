#pragma once
// Where the ad service reports to analytics: custom events with typed
// parameters (advertisement revenue) and error events (display failures).
// The analytics event queue implements it; until it is wired, AdEventLog
// takes the events, counts them and hands each to a listener (the game
// puts them into its event trace).
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvel {

/// One named parameter of an analytics event.
struct AdAnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class AdAnalytics {
 public:
  virtual ~AdAnalytics() = default;
  virtual void CustomEvent(std::string_view name, const std::vector<AdAnalyticsParameter>& parameters) = 0;
  virtual void ErrorEvent(std::string_view name) = 0;
};

/// The local sink: keeps counts and tells a listener.
class AdEventLog final : public AdAnalytics {
 public:
  struct Event {
    std::string name;
    std::vector<AdAnalyticsParameter> parameters;
    bool error = false;
  };
  std::function<void(const Event&)> listener;

  void CustomEvent(std::string_view name, const std::vector<AdAnalyticsParameter>& parameters) override {
    Tell({std::string(name), parameters, false});
  }
  void ErrorEvent(std::string_view name) override { Tell({std::string(name), {}, true}); }

  std::vector<Event> events;  ///< every event, in order

 private:
  void Tell(Event event) {
    events.push_back(event);
    if (listener) listener(events.back());
  }
};

}  // namespace corvel
