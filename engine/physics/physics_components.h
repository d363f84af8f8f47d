#pragma once
// Rigid bodies, colliders, joints and contact events as scene components
// (host/rigidbody.h, host/collider.h, host/configurable_joint.h,
// host/rigidbody_event.h) and their registration (host/physics_scene.h).
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_event.h"
