#pragma once
// Hands each game event to every listener (the trace writer, the level
// report), stamped with the frame number and the game time.
#include <functional>
#include <vector>

#include "records/GameEvents.h"

namespace drawfight {

/// A game event as listeners see it.
struct StampedEvent {
  std::int64_t frame = 0;   ///< the frame counter (the first frame is 1)
  double time = 0;          ///< scaled game seconds since start
  double realTime = 0;      ///< real seconds since start
  std::string type;
  nlohmann::ordered_json fields;
};

class GameEventHub final : public GameEventSink {
 public:
  using Listener = std::function<void(const StampedEvent&)>;
  void Emit(std::string_view type, nlohmann::ordered_json fields) override;
  void Listen(Listener listener) { _listeners.push_back(std::move(listener)); }

 private:
  std::vector<Listener> _listeners;
};

/// Writes one JSON object per line: {"frame":…,"time":…,"event":…, fields…}.
class EventTraceWriter {
 public:
  /// Opens (replaces) the file; false (logged) when it cannot be written.
  bool Open(const std::string& path);
  void Write(const StampedEvent& event);
  void Flush();

 private:
  std::FILE* _file = nullptr;
  struct Closer {
    void operator()(std::FILE* f) const {
      if (f) std::fclose(f);
    }
  };
  std::unique_ptr<std::FILE, Closer> _owned;
};

}  // namespace drawfight
