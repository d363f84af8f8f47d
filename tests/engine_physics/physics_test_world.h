#pragma once
// A small fixture for physics tests: a world with a ground slab on the
// ground layer and helpers to make bodies and to run steps.
#include <cmath>
#include <functional>

#include "platform/physics.h"

namespace host::testing {

constexpr int kGroundLayer = 6;

inline ColliderDef Box(glm::vec3 size, bool trigger = false) {
  ColliderDef c;
  c.shape = ColliderShape::Box;
  c.size = size;
  c.isTrigger = trigger;
  return c;
}

inline ColliderDef Sphere(float radius) {
  ColliderDef c;
  c.shape = ColliderShape::Sphere;
  c.radius = radius;
  return c;
}

inline ColliderDef Capsule(Axis axis, float radius, float height, glm::vec3 center) {
  ColliderDef c;
  c.shape = ColliderShape::Capsule;
  c.axis = axis;
  c.radius = radius;
  c.height = height;
  c.center = center;
  return c;
}

struct PhysicsTestWorld {
  PhysicsWorld world;
  BodyId ground;

  /// A 40 × 1 × 40 slab whose top is at y = 0.
  explicit PhysicsTestWorld(bool withGround = true) {
    if (!withGround) return;
    BodyDef def;
    def.isStatic = true;
    def.position = {0.f, -0.5f, 0.f};
    def.layer = kGroundLayer;
    def.userValue = 600;
    ground = world.CreateBody(def, {Box({40.f, 1.f, 40.f})});
  }

  BodyId Dynamic(glm::vec3 position, const ColliderDef& collider, int layer = 0,
                 std::uint64_t user = 0, float mass = 1.f) {
    BodyDef def;
    def.position = position;
    def.layer = layer;
    def.userValue = user;
    def.mass = mass;
    return world.CreateBody(def, {collider});
  }

  void Run(float seconds, float h, const std::function<void()>& eachStep = {}) {
    int steps = static_cast<int>(std::lround(seconds / h));
    for (int i = 0; i < steps; ++i) {
      world.Step(h);
      if (eachStep) eachStep();
    }
  }
};

}  // namespace host::testing
