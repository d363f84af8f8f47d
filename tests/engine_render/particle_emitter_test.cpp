/*
 * Checks the life of a spark burst: Burst creates particles from the settings and the seeded
 * random sequence, Step ages and moves them and removes the expired, and BuildMesh turns the
 * living ones into quads spanned by the two given axes. Random values are tested by their limits
 * or by comparing equal seeds, so no expected value depends on the generator itself.
 */
#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace {

std::vector<host::ParticleEmitter::Particle> Simulate(std::uint64_t seed, int frames) {
  host::ParticleEmitter emitter({}, seed);
  emitter.Burst({0, 1, 0});
  for (int i = 0; i < frames; ++i) emitter.Step(1.0f / 60.0f);
  // Returned by value, so the particles outlive the local emitter.
  return emitter.Particles();
}

TEST(ParticleEmitterTest, SameSeedSameSparksOtherSeedOtherSparks) {
  const auto a = Simulate(42, 10), b = Simulate(42, 10), c = Simulate(43, 10);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Compared exactly, without tolerance: equal seeds and equal steps must repeat the same
    // arithmetic.
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].lifetime, b[i].lifetime);
  }
  ASSERT_FALSE(c.empty());
  EXPECT_NE(a[0].position, c[0].position);
}

TEST(ParticleEmitterTest, BurstFollowsSettingsThenExpires) {
  host::ParticleEmitterSettings settings;
  settings.burstCount = 50;
  settings.lifetimeMin = 0.2f;
  settings.lifetimeMax = 0.4f;
  settings.speedMin = 1.0f;
  settings.speedMax = 2.0f;
  settings.direction = {0, 1, 0};
  settings.coneAngle = 60.0f;
  host::ParticleEmitter emitter(settings, 1);
  emitter.Burst({0, 0, 0});
  ASSERT_EQ(emitter.AliveCount(), 50u);
  for (const auto& p : emitter.Particles()) {
    const float speed = glm::length(p.velocity);
    EXPECT_GE(speed, 1.0f);
    EXPECT_LE(speed, 2.0f);
    // The cone angle is the full opening, so a spark strays at most 30 degrees from the axis. As
    // the axis is +y, y / speed is the cosine of that angle.
    EXPECT_GE(p.velocity.y / speed, std::cos(glm::radians(30.0f)) - 1e-4f);  // inside the cone
    EXPECT_GE(p.lifetime, 0.2f);
    EXPECT_LE(p.lifetime, 0.4f);
  }
  const float vy = emitter.Particles()[0].velocity.y;
  // 0.1 s is below the shortest lifetime, so particle 0 is still the one whose speed was noted.
  emitter.Step(0.1f);
  EXPECT_LT(emitter.Particles()[0].velocity.y, vy);  // gravity
  // The total of 0.41 s passes the longest lifetime of 0.4 s.
  emitter.Step(0.31f);
  EXPECT_EQ(emitter.AliveCount(), 0u);
}

TEST(ParticleEmitterTest, CapAndMeshQuads) {
  host::ParticleEmitterSettings settings;
  settings.maxParticles = 30;
  settings.startSize = 0.5f;
  settings.sizeOverLife = host::Curve::Constant(1.0f);
  host::ParticleEmitter emitter(settings, 9);
  emitter.Burst({0, 0, 0}, 20);
  emitter.Burst({0, 0, 0}, 20);
  // The second burst only fills the 10 places left under the cap. The mesh then has 30 * 4 = 120
  // vertices and 30 * 2 = 60 triangles.
  EXPECT_EQ(emitter.AliveCount(), 30u);
  host::Mesh mesh;
  emitter.BuildMesh({1, 0, 0}, {0, 1, 0}, mesh);
  EXPECT_TRUE(mesh.Valid());
  EXPECT_EQ(mesh.VertexCount(), 120u);
  EXPECT_EQ(mesh.TriangleCount(), 60u);
  EXPECT_NEAR(glm::distance(mesh.positions[0], mesh.positions[1]), 0.5f, 1e-5f);
}

}  // namespace
