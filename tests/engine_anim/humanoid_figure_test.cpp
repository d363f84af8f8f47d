// The shape-drawn figure that shows the animations agrees with the skeleton
// the contact sheets and the game compute: every bone object is bound and,
// once posed, stands where forward kinematics of the same pose puts it.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator_component.h"
#include "engine/core/context.h"
#include "engine/render/humanoid_figure.h"

namespace host {
namespace {

TEST(HumanoidFigure, ItsBonesStandWhereTheSkeletonPutsThem) {
  ScopedHostContext context(HostContext::Options{});
  SceneObject& fighter = context->scene.CreateObject("Fighter");
  fighter.SetLocalPosition({2.f, 0.f, 0.f});
  fighter.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // faces +x
  AnimatorComponent& animator = BuildHumanoidFigure(fighter, "Skills/SkillAnimator");
  ASSERT_NE(animator.Player().controller(), nullptr);
  animator.Play("ためパンチ", 0, 0.6f);  // the fist out, far from the rest pose
  animator.Advance(0.f);

  const auto expected = ComputeModelSpace(animator.CurrentPose());
  for (const auto& info : kHumanBones) {
    SceneObject* bone = animator.GetBoneTransform(info.bone);
    ASSERT_NE(bone, nullptr) << info.name;
    const glm::vec3 want = fighter.TransformPoint(expected[static_cast<int>(info.bone)].position);
    EXPECT_NEAR(glm::distance(bone->Position(), want), 0.f, 1e-4f) << info.name;
  }
}

}  // namespace
}  // namespace host
