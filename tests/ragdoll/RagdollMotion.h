#pragma once
// The puppets in motion, as figures: how closely a prepared puppet follows a
// scripted pose change of its virtual body, and how two puppets sparring for
// ten seconds hold together, for a drive profile (step, force, solver
// iterations). Shared by the ragdoll tests, which check the figures, and
// bench/ragdoll/ragdoll_motion_figures, which prints them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/ragdoll/ragdoll_fixture.h"

namespace drawfight::testing {

using host::HumanBone;

/// Mean and largest angle (degrees) between each puppet bone's rotation
/// relative to the puppet's hips and its virtual bone's relative to the
/// virtual hips.
struct PoseError {
  float mean = 0.f, max = 0.f;
};

inline PoseError MeasurePose(const ActiveRagdoll& ragdoll) {
  const host::SceneObject* hips = ragdoll.GetBoneTransform(HumanBone::Hips);
  const host::SceneObject* virtualHips = ragdoll.humanoid->GetBoneTransform(HumanBone::Hips);
  PoseError e;
  int n = 0;
  for (const auto& j : ragdoll.ragdollJoints) {
    if (j->targetBone == HumanBone::Hips) continue;
    const glm::quat puppet = glm::inverse(hips->Rotation()) * j->Object().Rotation();
    const glm::quat animated = glm::inverse(virtualHips->Rotation()) * j->targetTransform->Rotation();
    const float a = AngleDegrees(puppet, animated);
    e.mean += a;
    e.max = std::max(e.max, a);
    ++n;
  }
  e.mean /= static_cast<float>(n);
  return e;
}

inline float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

struct Profile {
  const char* name;
  float h;
  float force;
  int iterations;
  bool feedForward = false;
};

inline const Profile kProfiles[] = {{"skill", 0.02f, FLT_MAX, 16},
                                    {"skill", 0.001f, FLT_MAX, 16},
                                    {"between skills", 0.02f, 200.f, 8},
                                    {"between skills", 0.001f, 200.f, 8}};
inline const Profile kFeedForwardProfiles[] = {{"skill + feed-forward", 0.02f, FLT_MAX, 16, true},
                                               {"skill + feed-forward", 0.001f, FLT_MAX, 16, true}};

struct TrackingFigures {
  PoseError worstMoving;  ///< worst mean while the arm swings or the leg kicks
  PoseError armSettled;   ///< 0.1 s after the swing
  PoseError kickSettled;  ///< 0.1 s after the kick
};

/// 0–0.3 s the right arm swings 90° forward; 0.5–0.7 s the left leg kicks
/// 90° forward with the knee bent then straightened.
inline TrackingFigures Track(const Profile& p) {
  RagdollFixture f;
  SandboxFighter fighter = f.Spawn("Players/Player_Garro", 0.f, 1);
  fighter->humanoidRigidbody->SetKinematic(true);  // the animated body stands still
  fighter->SetRotationForce(p.force);
  fighter->SetSolverIterations(p.iterations);
  fighter->SetFeedForward(p.feedForward);
  host::AnimatorComponent& animator = *fighter->humanoid;
  host::SceneObject& arm = *animator.GetBoneTransform(HumanBone::RightUpperArm);
  host::SceneObject& thigh = *animator.GetBoneTransform(HumanBone::LeftUpperLeg);
  host::SceneObject& shin = *animator.GetBoneTransform(HumanBone::LeftLowerLeg);

  std::map<int, PoseError> at;  // by milliseconds
  PoseError worstMoving;
  const int steps = static_cast<int>(std::lround(1.0f / p.h));
  for (int s = 1; s <= steps; ++s) {
    const float t = static_cast<float>(s) * p.h;
    arm.SetLocalRotation(glm::angleAxis(glm::radians(-90.f * Smooth(t / 0.3f)), glm::vec3(0, 1, 0)));
    const float kick = Smooth((t - 0.5f) / 0.2f);
    thigh.SetLocalRotation(glm::angleAxis(glm::radians(-90.f * kick), glm::vec3(1, 0, 0)));
    const float knee = 60.f * (1.f - std::fabs(2.f * kick - 1.f));
    shin.SetLocalRotation(glm::angleAxis(glm::radians(knee), glm::vec3(1, 0, 0)));
    f.Tick(p.h);
    const PoseError e = MeasurePose(*fighter.ragdoll);
    if ((t <= 0.3f) || (t >= 0.5f && t <= 0.7f)) worstMoving.mean = std::max(worstMoving.mean, e.mean);
    at[static_cast<int>(std::lround(t * 1000.f))] = e;
  }
  TrackingFigures figures;
  figures.worstMoving = worstMoving;
  figures.armSettled = at[400];
  figures.kickSettled = at[800];
  return figures;
}

/// Replays a list of animator states back to back.
inline void KeepAttacking(host::AnimatorComponent& animator, const std::vector<const char*>& moves, size_t& next) {
  const host::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  if (next > 0 && info.normalizedTime < 1.f) return;
  animator.CrossFadeInFixedTime(moves[next % moves.size()], 0.05f);
  ++next;
}

struct SparringFigures {
  bool finite = true;
  int contacts = 0;  ///< contacts between the puppets (not with the ground)
  float maxGap = 0.f, gapTime = 0.f;  ///< largest joint gap, world units, and when
  std::string gapBone;
  float maxDistance = 0.f;  ///< furthest bone from the origin
  std::string farBone;
  float highestBody = 0.f;  ///< highest animated body
};

/// Two fighters of different families attacking each other for 10 s.
inline SparringFigures Spar(const Profile& p) {
  RagdollFixture f;
  SandboxFighter a = f.Spawn("Players/Player_Garro", -0.55f, 1);
  SandboxFighter b = f.Spawn("Enemies/Enemy_Athletic", 0.55f, -1);
  std::vector<ActiveRagdoll*> puppets{a.ragdoll.Get(), b.ragdoll.Get()};
  for (ActiveRagdoll* r : puppets) {
    r->SetRotationForce(p.force);
    r->SetSolverIterations(p.iterations);
  }
  f.Tick(p.h);  // bodies and joints made in the authored pose
  // Where each joint's anchor sits on its connected body, from the start.
  struct Anchor {
    host::SceneObject* bone;
    host::SceneObject* connected;
    glm::vec3 local;
  };
  std::vector<Anchor> anchors;
  for (ActiveRagdoll* r : puppets)
    for (const auto& j : r->ragdollJoints)
      if (host::Rigidbody* c = j->joint->connectedBody.Get())
        anchors.push_back({&j->Object(), &c->Object(), c->Object().InverseTransformPoint(j->Object().Position())});

  size_t nextA = 0, nextB = 0;
  SparringFigures figures;
  const int steps = static_cast<int>(std::lround(10.f / p.h));
  for (int s = 0; s < steps && figures.finite; ++s) {
    KeepAttacking(*a->humanoid, {"連続パンチ", "ダブルパンチ", "アッパー"}, nextA);
    KeepAttacking(*b->humanoid, {"ダブルパンチ", "ためパンチ", "旋風脚"}, nextB);
    for (ActiveRagdoll* r : puppets) r->humanoid->Advance(p.h);
    f.Tick(p.h);
    for (const host::ContactEvent& e : f.context->physics->LastContacts())
      if (e.kind == host::ContactKind::CollisionEnter && e.layerA != LayerData::ground &&
          e.layerB != LayerData::ground)
        ++figures.contacts;
    for (ActiveRagdoll* r : puppets)
      figures.highestBody = std::max(figures.highestBody, r->humanoidRigidbody->Object().Position().y);
    for (const Anchor& an : anchors) {
      const glm::vec3 p0 = an.bone->Position();
      if (!std::isfinite(p0.x + p0.y + p0.z)) figures.finite = false;
      if (glm::length(p0) > figures.maxDistance) {
        figures.maxDistance = glm::length(p0);
        figures.farBone = an.bone->Name();
      }
      const float gap = glm::length(p0 - an.connected->TransformPoint(an.local));
      if (gap > figures.maxGap) {
        figures.maxGap = gap;
        figures.gapBone = an.bone->Name();
        figures.gapTime = static_cast<float>(s) * p.h;
      }
    }
  }
  return figures;
}

}  // namespace drawfight::testing
