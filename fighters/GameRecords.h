#pragma once
// The game-state records the fighters read and write.
#include "records/AttackData.h"
#include "records/Data.h"
#include "records/LayerData.h"
#include "records/LevelData.h"
