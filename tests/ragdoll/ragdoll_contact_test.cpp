// Contacts between puppets on the game's layers: an attacking fist on the
// chest is one collision enter with the right colliders and layers, and an
// exit when they part; layer pairs the game keeps apart never touch.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/rigidbody_event.h"
#include "tests/ragdoll/ragdoll_fixture.h"

namespace drawfight {
namespace {

using host::HumanBone;
using testing::RagdollFixture;

struct Recorded {
  int enters = 0, exits = 0, either = 0;
  std::vector<const host::Collider*> others;
  std::vector<int> layers;
};

/// A fist (a kinematic ball the size of the models' hands, on `fistLayer`)
/// moves from 0.45 in front of the enemy's upper chest (on `chestLayer`) to
/// 2 cm into its surface, stays, and goes back out.
Recorded PunchTheChest(int fistLayer, int chestLayer, const host::Collider** chestCollider = nullptr) {
  RagdollFixture f;
  f.context->physics->SetGravity({0.f, 0.f, 0.f});
  SandboxFighter enemy = f.Spawn("Enemies/Enemy_Garro", 1.5f, -1);
  enemy->humanoidRigidbody->SetKinematic(true);  // the animated body stands still
  host::SceneObject& chest = *enemy->GetBoneTransform(HumanBone::UpperChest);
  chest.SetLayer(chestLayer);
  if (chestCollider) *chestCollider = chest.GetComponent<host::Collider>();
  f.Tick(0.02f);
  const glm::vec3 target = chest.Position() + glm::vec3(0.f, 0.06f, 0.f);

  host::SceneObject& fist = f.context->scene.CreateObject("Fist");
  fist.SetLayer(fistLayer);
  fist.SetPosition(target - glm::vec3(0.45f, 0.f, 0.f));
  fist.AddComponent<host::Rigidbody>().isKinematic = true;
  fist.AddComponent<host::SphereCollider>().radius = 0.06f;
  Recorded r;
  auto& events = fist.AddComponent<host::RigidbodyEvent>();
  events.onCollisionEnter = [&](const host::Collision& c) {
    ++r.enters;
    r.others.push_back(c.collider.Get());
    r.layers.push_back(c.layer);
  };
  events.onCollisionExit = [&](const host::Collision&) { ++r.exits; };
  events.onTriggerOrCollisionEnter = [&](host::Collider&) { ++r.either; };
  // They touch 0.14 + 0.06 from the chest's centre line.
  // In over 1.2 s, held for 0.6 s, out over 0.6 s.
  for (int s = 0; s <= 120; ++s) {
    const float depth = s <= 60 ? s / 60.f : s <= 90 ? 1.f : (120 - s) / 30.f;
    fist.SetPosition(target + glm::vec3(-0.45f + 0.27f * depth, 0.f, 0.f));
    f.Tick(0.02f);
  }
  return r;
}

TEST(RagdollContactTest, AttackingFistOnTheChestEntersOnceAndExits) {
  const host::Collider* chest = nullptr;
  Recorded r = PunchTheChest(LayerData::playerPuppetAttack, LayerData::enemyPuppet, &chest);
  EXPECT_EQ(r.enters, 1);
  EXPECT_EQ(r.either, 1);
  EXPECT_EQ(r.exits, 1);
  ASSERT_FALSE(r.others.empty());
  EXPECT_EQ(r.others[0], chest);
  EXPECT_EQ(r.layers[0], LayerData::enemyPuppet);
}

TEST(RagdollContactTest, LayersKeptApartNeverTouch) {
  struct Case {
    int fist, chest;
    bool touch;
  };
  const Case cases[] = {
      {LayerData::playerPuppet, LayerData::enemyPuppet, true},        // a resting fist still pushes
      {LayerData::playerPuppetAttack, LayerData::enemyPuppetAttack, true},
      {LayerData::playerPuppetAttack, LayerData::enemyHumanoid, false},  // a hand resting on the animated layer
      {LayerData::playerPuppetAttack, LayerData::playerPuppet, false},  // one's own puppet
      {LayerData::playerPuppet, LayerData::enemyHumanoid, false},
      {LayerData::playerHumanoid, LayerData::enemyHumanoid, false},
      {LayerData::playerHumanoid, LayerData::enemyPuppet, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "layers " << c.fist << " and " << c.chest);
    Recorded r = PunchTheChest(c.fist, c.chest);
    EXPECT_EQ(r.enters, c.touch ? 1 : 0);
  }
}

}  // namespace
}  // namespace drawfight
