#pragma once
// Components that step themselves keep a pointer to the game record they
// were started with. A re-boot of the game replaces the record while the old
// level object still stands until the end of that frame; such a component
// must then do nothing rather than read the old record.
#include "frame/MainManager.h"
#include "records/Data.h"

namespace drawfight {

/// True when `record` is the running game's record (or no game is running,
/// as in tests and tools, and the record is not null).
inline bool IsLiveRecord(const Data* record) {
  if (!record) return false;
  const MainManager* main = MainManager::instance();
  return !main || main->data() == record;
}

}  // namespace drawfight
