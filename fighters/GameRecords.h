#pragma once
// The game-state records the fighters read and write.
#include "frame/records/AttackData.h"
#include "frame/records/Data.h"
#include "frame/records/LayerData.h"
#include "frame/records/LevelData.h"
