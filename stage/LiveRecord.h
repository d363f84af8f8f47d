#pragma once
// Components that step themselves keep the game record they were started
// with. A re-boot of the game replaces the record while the old level object
// still stands until the end of that frame; such a component must then do
// nothing rather than read the old record, nor take the new record for its
// own because it was placed at the old one's address.
#include <cstdint>

#include "frame/MainManager.h"
#include "records/Data.h"

namespace drawfight {

/// A game record kept across frames, known by its serial number.
class LiveRecord {
 public:
  LiveRecord() = default;
  explicit LiveRecord(Data& record) : _record(&record), _serial(record.serial) {}

  /// Whether `running` is this record: the same serial, not merely the same address.
  bool Is(const Data* running) const { return _record && running && running->serial == _serial; }

  /// The record while it is the running game's one, or, when no game is
  /// running (tests, tools), the record this was made from; null otherwise.
  Data* Get() const {
    const MainManager* main = MainManager::instance();
    if (!main) return _record;
    return Is(main->data()) ? main->data() : nullptr;
  }

 private:
  Data* _record = nullptr;
  std::uint64_t _serial = 0;
};

}  // namespace drawfight
