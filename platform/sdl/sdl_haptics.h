#pragma once
// Vibration on SDL: the first haptic device that can rumble, else the first
// game controller with rumble; without either, the null haptics.
#include <memory>

#include "platform/haptics.h"

namespace host::sdl {

std::unique_ptr<Haptics> OpenHaptics();

}  // namespace host::sdl
