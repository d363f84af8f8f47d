#pragma once
// The root of the game state: every routine of the game receives this record
// and reaches everything else through it. One per boot.
#include <cstdint>
#include <memory>

#include "records/GameData.h"
#include "records/InputData.h"
#include "records/LevelData.h"
#include "progression/resource_name.h"
#include "progression/user_data.h"

namespace drawfight {

struct Data {
  /// Creates the game, level and input records, then loads the user record
  /// from the save file of the host context's storage. `exists` answers whether a
  /// resource exists (level lists, models); by default the current host
  /// context's resources answer.
  Data();
  explicit Data(const progression::ResourceExists& exists);
  /// One record is one boot: never copied.
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

  /// Told apart from every other record made in this process (numbered from
  /// 1, never reused): a record made after this one is gone may be placed at
  /// the same address, but never gets the same serial.
  const std::uint64_t serial;

  GameData game;
  /// The current level's record; replaced by a fresh one at every level start.
  LevelData level;
  InputData input;
  progression::UserData user;

  /// Nothing to do when the game starts.
  void StartGame() {}
  /// At every level start: the user record's own start (does nothing).
  void StartLevel() { user.StartLevel(); }
};

}  // namespace drawfight
