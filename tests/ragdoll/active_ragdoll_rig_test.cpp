// The fighters' rig over a prepared model: what the fighter code reads and
// changes reaches the model's components, and the contact handlers name the
// fighter's own bone and the other object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fighters/ActiveRagdollRig.h"
#include "tests/ragdoll/ragdoll_fixture.h"

namespace drawfight {
namespace {

using host::HumanBone;
using testing::RagdollFixture;

// Changes made through the rig are read back from the model's own components where possible, so a
// rig that merely remembered the values would fail.
TEST(ActiveRagdollRigTest, AdaptsThePreparedModel) {
  RagdollFixture f;
  SandboxFighter fighter = f.Spawn("Players/Player_Athletic", 0.f, 1);
  std::unique_ptr<ActiveRagdollRig> rig = ActiveRagdollRig::Create(*fighter.root);
  ASSERT_TRUE(rig);
  EXPECT_EQ(rig->Joints().size(), 17u);
  EXPECT_EQ(rig->BoneObject(HumanBone::RightHand)->Name(), "RightHand");
  // BoneObject gives the puppet's own bone, while BoneTarget gives the bone of the animated body
  // that it follows.
  EXPECT_EQ(rig->BoneTarget(HumanBone::RightHand), fighter->humanoid->GetBoneTransform(HumanBone::RightHand));

  std::vector<std::string> trails;
  for (const RigTrail& t : rig->Trails()) trails.push_back(t.name);
  // Sorts a copy of the names so the check does not depend on trail order. The indices used below
  // still refer to the rig's own order.
  std::sort(trails.begin(), trails.end());
  EXPECT_EQ(trails, (std::vector<std::string>{"Foot_L_Trail", "Foot_R_Trail", "Hand_L_Trail", "Hand_R_Trail"}));
  rig->SetTrailEmitting(1, true);
  EXPECT_TRUE(rig->TrailEmitting(1));
  EXPECT_FALSE(rig->TrailEmitting(0));

  rig->ConfigureBody("Skills/SkillAnimator", "Materials/SkillCharacter");
  auto* capsule = rig->AnimatorObject()->GetComponent<host::CapsuleCollider>();
  EXPECT_EQ(capsule->radius, 0.4f);
  EXPECT_EQ(fighter->humanoidRigidbody->constraints, host::FreezePositionZ | host::FreezeRotation);
  EXPECT_FALSE(fighter->humanoid->GetCurrentAnimatorStateInfo(0).name.empty()) << "the controller's first state plays";

  // The knock-out look and back.
  const auto materials = rig->RendererMaterials();
  // Needed before the [0][0] access below.
  ASSERT_FALSE(materials.empty());
  rig->ReplaceAllMaterials("Players/Player_Killed");
  EXPECT_EQ(rig->RendererMaterials()[0][0], "Players/Player_Killed");
  rig->SetRendererMaterials(materials);
  EXPECT_EQ(rig->RendererMaterials(), materials);

  // Physics bodies are made on the first tick, so the ray checks have to come after it.
  f.Tick(0.02f);
  EXPECT_TRUE(rig->GroundHit(rig->BodyPosition() + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 1.f));
  // Starts above the fighter and points up, so there is nothing to hit.
  EXPECT_FALSE(rig->GroundHit(rig->BodyPosition() + glm::vec3(0, 3.f, 0), {0, 1, 0}, 1.f));
}

TEST(ActiveRagdollRigTest, ContactHandlersNameTheFightersBoneAndTheOther) {
  RagdollFixture f;
  // Without gravity and with a kinematic body the enemy stays in place, so a target measured once
  // remains valid.
  f.context->physics->SetGravity({0.f, 0.f, 0.f});
  SandboxFighter enemy = f.Spawn("Enemies/Enemy_Garro", 1.5f, -1);
  enemy->humanoidRigidbody->SetKinematic(true);
  std::unique_ptr<ActiveRagdollRig> rig = ActiveRagdollRig::Create(*enemy.root);
  ASSERT_TRUE(rig);
  std::vector<std::string> puppetHits, bodyHits;  // by the fist (the feet touch the ground too)
  auto record = [](std::vector<std::string>& into) {
    // The handler keeps a reference to the list, which must therefore live as long as ticks can
    // report contacts.
    return [&into](host::SceneObject& mine, host::SceneObject& other) {
      if (other.Name() == "Fist") into.push_back(mine.Name());
    };
  };
  rig->SetContactHandlers(record(puppetHits), record(bodyHits));
  f.Tick(0.02f);
  host::SceneObject& chest = *rig->BoneObject(HumanBone::UpperChest);
  const glm::vec3 target = chest.Position() + glm::vec3(0.f, 0.06f, 0.f);
  host::SceneObject& fist = f.context->scene.CreateObject("Fist");
  fist.SetLayer(LayerData::playerPuppetAttack);
  fist.SetPosition(target - glm::vec3(0.45f, 0.f, 0.f));
  fist.AddComponent<host::Rigidbody>().isKinematic = true;
  fist.AddComponent<host::SphereCollider>().radius = 0.06f;
  for (int s = 0; s <= 60; ++s) {
    // The fist moves from 0.45 to 0.18 short of the target over 40 steps, then rests there for the
    // last 20.
    fist.SetPosition(target + glm::vec3(-0.45f + 0.27f * std::min(1.f, s / 40.f), 0.f, 0.f));
    f.Tick(0.02f);
  }
  // One entry each, although the fist stays for many ticks: a lasting touch is reported once. The
  // body handler also names the bone that was hit, not the animated body object.
  EXPECT_EQ(puppetHits, std::vector<std::string>{"UpperChest"});
  EXPECT_EQ(bodyHits, std::vector<std::string>{"UpperChest"});
}

}  // namespace
}  // namespace drawfight
