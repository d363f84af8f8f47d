#pragma once
// Rigid bodies, colliders, joints and contact events as scene components
// (host/rigidbody.h, host/collider.h, host/configurable_joint.h,
// host/rigidbody_event.h) and their registration (host/physics_scene.h).
#include "host/collider.h"
#include "host/configurable_joint.h"
#include "host/physics_scene.h"
#include "host/rigidbody.h"
#include "host/rigidbody_event.h"
