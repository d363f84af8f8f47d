/*
 * Checks a run's wiring and ends the process if a required slot is empty. RequireComplete asks
 * MissingSlot for a name and, if it gets one, builds the message that StopWithWiringError reports.
 */
#include "frame/GameWiring.h"

#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace drawfight {

// Slots are tested in a fixed order, so with several empty only the first is named.
std::string GameWiring::MissingSlot() const {
  if (!services) return "services";
  if (!makeHud) return "makeHud";
  if (!makeRig) return "makeRig";
  if (!simulatePhysics) return "simulatePhysics";
  if (!setAutoPhysics) return "setAutoPhysics";
  if (!initializeCameras) return "initializeCameras";
  if (!initializeDebug) return "initializeDebug";
  return "";
}

void GameWiring::RequireComplete(const char* who) const {
  const std::string missing = MissingSlot();
  if (missing.empty()) return;
  StopWithWiringError(std::string("[") + who + "] the game's wiring has no " + missing +
                      ": boot with the whole game's installer (app::WholeGame() in app/GameParts.h), or set "
                      "GameWiring::" + missing + " in the installer's wire step");
}

void StopWithWiringError(const std::string& message) {
  host::Log::Error(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  // Flushed first because abort runs no destructors and need not flush streams.
  std::fflush(stderr);
  std::abort();
}

}  // namespace drawfight
