#pragma once
// Forward declarations of the game objects the state records point at. The
// records only hold checked references (host::Ref) to them, so every
// subsystem can use the records without depending on the others.
namespace drawfight {

// Fighters.
class Character;
class Player;
class Enemy;
struct SkillData;
class PlayerSkillUi;

// The level and its parts.
class Level;
class LevelManager;
class LevelCamera;
class LevelStage;
class LevelUi;
class CameraManager;
class DebugManager;

}  // namespace drawfight

namespace corvel {
class ScalabilityAdWrapper;
}  // namespace corvel

namespace corvel::hypercasual {
class SystemService;
}  // namespace corvel::hypercasual
