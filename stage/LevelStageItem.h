#pragma once
// Base of the stage's props that start with the level (car, train, water).
#include "engine/core/scene.h"

namespace drawfight {

struct Data;

class LevelStageItem : public host::Component {
 public:
  /// Called by the stage once per level start; the base does nothing.
  virtual void StartLevel(Data& data) { (void)data; }
};

}  // namespace drawfight
