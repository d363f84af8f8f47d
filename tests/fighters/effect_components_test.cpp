// The fighters' small effect components, built from templates as the content
// would build them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/instantiate.h"
#include "engine/core/resources.h"
#include "fighters/FighterComponents.h"
#include "fighters/FireBall.h"
#include "fighters/FireParticle.h"
#include "fighters/SkillEffect.h"
#include "platform/log.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight {
namespace {

class EffectComponents : public testing_support::SteppingFixture {
 protected:
  // The templates name their components by strings such as "FireBall", so the types must be in the
  // registry before the first Make.
  EffectComponents() { RegisterFighterComponents(Host().registry); }

  host::SceneObject* Make(const char* text) {
    return host::InstantiateJson(Host().Templates(), host::Json::parse(text), "test", nullptr);
  }
};

TEST_F(EffectComponents, FireShowsTheBallAtTheStartPoint) {
  host::SceneObject* root = Make(R"({"name": "Caster", "position": [1, 0, 0],
      "components": [{"type": "FireBall", "fireBall": "Ball", "startPos": "Hand/Muzzle"},
                     {"type": "SkillEffect"}],
      "children": [{"name": "Ball", "active": false, "position": [9, 9, 9]},
                   {"name": "Hand", "position": [0, 2, 0], "children": [{"name": "Muzzle", "position": [0.5, 0, 0]}]}]})");
  ASSERT_NE(nullptr, root);
  EXPECT_NE(nullptr, root->GetComponent<SkillEffect>());
  FireBall* fire = root->GetComponent<FireBall>();
  ASSERT_NE(nullptr, fire);
  // Found by path although it is inactive at this point.
  host::SceneObject* ball = root->FindPath("Ball");
  fire->Fire();
  EXPECT_TRUE(ball->ActiveSelf());
  // The muzzle's world position is the sum along its parents: x = 1 + 0 + 0.5 and y = 0 + 2 + 0.
  // The ball's own (9, 9, 9) must be gone.
  const glm::vec3 at = ball->Position();
  EXPECT_NEAR(1.5f, at.x, 1e-5f);
  EXPECT_NEAR(2.f, at.y, 1e-5f);
  EXPECT_NEAR(0.f, at.z, 1e-5f);
  fire->Extinguishing();  // no behaviour: the ball stays where it is
  EXPECT_TRUE(ball->ActiveSelf());
}

TEST_F(EffectComponents, FireWithoutItsObjectsChangesNothing) {
  host::SceneObject* root = Make(R"({"name": "Caster", "components": [{"type": "FireBall", "fireBall": "Ball"}],
      "children": [{"name": "Ball", "active": false}]})");
  ASSERT_NE(nullptr, root);
  root->GetComponent<FireBall>()->Fire();  // no start point
  // The ball exists and only the start point is absent, so this also rules out a half-done Fire
  // that shows the ball without placing it.
  EXPECT_FALSE(root->FindPath("Ball")->ActiveSelf());
}

TEST_F(EffectComponents, AFlameKeepsItsWorldRotationWhileItsCarrierTurns) {
  host::SceneObject* root = Make(R"({"name": "Limb", "rotation": [0, 30, 0],
      "children": [{"name": "Flame", "rotation": [10, 0, 0], "components": [{"type": "FireParticle"}]}]})");
  ASSERT_NE(nullptr, root);
  host::SceneObject* flame = root->FindPath("Flame");
  const glm::quat atStart = flame->Rotation();
  // A quaternion and its negative describe the same rotation, so equality is an absolute dot
  // product of 1. The rotation is already stored here, before any frame has run.
  EXPECT_NEAR(1.f, std::abs(glm::dot(atStart, flame->GetComponent<FireParticle>()->defRot)), 1e-5f);
  StepFrames(1);
  // Turns the carrier about a tilted axis, so that more than one angle would change if the flame
  // followed it.
  root->SetRotation(glm::angleAxis(glm::radians(120.f), glm::normalize(glm::vec3(1, 1, 0))));
  root->SetPosition({3, 1, 0});
  StepFrames(1);
  EXPECT_NEAR(1.f, std::abs(glm::dot(atStart, flame->Rotation())), 1e-5f);
  // The flame has no local offset, so it sits at the carrier's position however the carrier is
  // turned.
  EXPECT_NEAR(3.f, flame->Position().x, 1e-5f) << "it still moves with its carrier";
}

}  // namespace
}  // namespace drawfight
