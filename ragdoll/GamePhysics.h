#pragma once
// The game's physics set-up for a host context: the physics world with its
// fixed-rate hook ("Auto" mode), the physics, animation and ragdoll
// components, and the game's layer collisions. The level then steps the
// world with host::PhysicsScene::Of(context).Step(seconds) ("Manual" mode),
// which keeps the scene's bodies and objects together and delivers contacts.
#include "engine/core/context.h"

namespace drawfight {

/// Safe to call more than once: what is already installed is kept.
void InstallGamePhysics(host::HostContext& context);

}  // namespace drawfight
