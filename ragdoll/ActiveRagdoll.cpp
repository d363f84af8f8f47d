/*
 * Drives a physics ragdoll from an animated twin of its skeleton. CreateRagdoll builds the twin
 * and gives each jointed ragdoll node a follower aimed at the twin node on the same path;
 * SetComponent then collects the followers and hands them the twin's bones. Initialize prepares
 * every collected joint, fills the bone lookup that GetBoneTransform reads and picks drive
 * strengths by physics mode. The order matters: SetComponent returns early without both bodies,
 * and Initialize has nothing to work on while the joint list is empty.
 */
#include "ragdoll/ActiveRagdoll.h"

#include <cfloat>
#include <functional>

#include "engine/physics/collider.h"
#include "platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "progression/user_data.h"

namespace drawfight {

namespace {

using host::HumanBone;

/// The bones SetComponent resolves, in its order (the head twice).
const std::vector<HumanBone>& ResolvedBoneOrder() {
  // Position counts here, since SetComponent builds a second list parallel to this one; the head
  // sits at indexes 0 and 12 of 21.
  static const std::vector<HumanBone> order{
      HumanBone::Head,          HumanBone::Hips,          HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg,
      HumanBone::LeftLowerLeg,  HumanBone::RightLowerLeg, HumanBone::LeftFoot,     HumanBone::RightFoot,
      HumanBone::Spine,         HumanBone::Chest,         HumanBone::UpperChest,   HumanBone::Neck,
      HumanBone::Head,          HumanBone::LeftShoulder,  HumanBone::RightShoulder, HumanBone::LeftUpperArm,
      HumanBone::RightUpperArm, HumanBone::LeftLowerArm,  HumanBone::RightLowerArm, HumanBone::LeftHand,
      HumanBone::RightHand};
  return order;
}

bool CarriesMesh(const host::SceneObject& o) { return o.GetComponent<host::MeshRenderer>() != nullptr; }

/// Copies the children of `from` (and theirs) under `to`: names and local
/// placements, skipping every child that carries a mesh with its subtree.
void CopyHierarchy(const host::SceneObject& from, host::SceneObject& to) {
  // Only names and local placements are carried over, so the copy has no joints, bodies or
  // colliders of its own. The node passed as `from` is itself neither copied nor tested for a
  // mesh.
  for (size_t i = 0; i < from.ChildCount(); ++i) {
    const host::SceneObject& child = from.Child(i);
    if (CarriesMesh(child)) continue;
    host::SceneObject& copy = to.CreateChild(child.Name());
    copy.SetLocalScale(child.LocalScale());
    copy.SetLocalPosition(child.LocalPosition());
    copy.SetLocalRotation(child.LocalRotation());
    CopyHierarchy(child, copy);
  }
}

void SetLayerRecursive(host::SceneObject& o, int layer) {
  o.SetLayer(layer);
  for (size_t i = 0; i < o.ChildCount(); ++i) SetLayerRecursive(o.Child(i), layer);
}

}  // namespace

// Empty references are skipped. The drive values are set after the loop, once every joint has been
// initialized.
void ActiveRagdoll::Initialize(const progression::UserData& user) {
  for (const host::Ref<ActiveRagdollJoint>& ref : ragdollJoints) {
    ActiveRagdollJoint* j = ref.Get();
    if (!j) continue;
    j->Initialize(user);
    if (host::ConfigurableJoint* joint = j->joint.Get())
      joint->SetProjectionMode(host::JointProjectionMode::PositionAndRotation);
    if (host::Rigidbody* body = j->rigidbody.Get()) {
      // The largest float in effect lifts the spin limit, so a fast limb is not slowed by a cap.
      body->SetMaxAngularVelocity(FLT_MAX);
      body->SetCollisionDetectionMode(host::CollisionDetectionMode::ContinuousSpeculative);
    }
    // LastBone marks a joint without a bone. If two joints name the same bone, the later one in
    // the list wins.
    if (j->targetBone != HumanBone::LastBone) joints[j->targetBone] = j->joint;
  }
  // Exact match: any other text, including "Manual", takes the stiffer branch, with 50 times the
  // spring (50000 against 1000) and a damper of 500 instead of none.
  if (user.physicsVersion == "Auto") {
    SetRotationSpring(1000.f);
    SetRotationDamper(0.f);
    SetRotationForce(200.f);
  } else {
    // Raises the count on the humanoid's body only; SetSolverIterations is the call that reaches
    // the ragdoll's bodies.
    if (host::Rigidbody* body = humanoidRigidbody.Get()) body->SetSolverIterations(8);
    SetRotationSpring(50000.f);
    SetRotationDamper(500.f);
    SetRotationForce(200.f);
  }
}

void ActiveRagdoll::SetRotationSpring(float spring) {
  for (const auto& j : ragdollJoints)
    if (j) j->SetRotationSpring(spring);
}

void ActiveRagdoll::SetRotationDamper(float damper) {
  for (const auto& j : ragdollJoints)
    if (j) j->SetRotationDamper(damper);
}

void ActiveRagdoll::SetRotationForce(float force) {
  for (const auto& j : ragdollJoints)
    if (j) j->SetRotationForce(force);
}

void ActiveRagdoll::SetSolverIterations(int solverIterations) {
  for (const auto& j : ragdollJoints)
    if (j && j->rigidbody) j->rigidbody->SetSolverIterations(solverIterations);
}

void ActiveRagdoll::SetFeedForward(bool on) {
  for (const auto& j : ragdollJoints)
    if (j) j->SetFeedForward(on);
}

// Gives the ragdoll's own node, not the twin's. Null before Initialize has run, for a bone no
// joint claimed, or when the stored joint reference is empty.
host::SceneObject* ActiveRagdoll::GetBoneTransform(HumanBone bone) const {
  auto it = joints.find(bone);
  if (it == joints.end()) return nullptr;
  host::ConfigurableJoint* joint = it->second.Get();
  return joint ? &joint->Object() : nullptr;
}

void ActiveRagdoll::CreateRagdoll(int puppetLayer, int humanoidLayer) {
  host::SceneObject* ragdoll = _ragdollBody.Get();
  if (!ragdoll) {
    host::Log::Error("_ragdollBodyをセットしてから実行してください");
    return;
  }
  host::HumanoidAvatar* avatar = ragdoll->GetComponent<host::HumanoidAvatar>();
  // An existing twin is kept and not copied again, so a rerun does not bring over bones added to
  // the ragdoll since.
  if (!_virtualBody) {
    host::Log::Info("VirtualBodyを作成します");
    host::SceneObject& virtualBody = Object().CreateChild("VirtualBody");
    virtualBody.SetLocalPosition(ragdoll->LocalPosition());
    virtualBody.SetLocalRotation(ragdoll->LocalRotation());
    virtualBody.SetLocalScale(ragdoll->LocalScale());
    CopyHierarchy(*ragdoll, virtualBody);
    _virtualBody = &virtualBody;
  }
  host::SceneObject& virtualBody = *_virtualBody;

  // A std::function because the lambda calls itself by name. `path` is relative to the ragdoll
  // root, which has the empty path: a child "Hips" with a child "Spine" gives "Hips/Spine", looked
  // up under the twin.
  std::function<void(host::SceneObject&, const std::string&)> connect = [&](host::SceneObject& node,
                                                                            const std::string& path) {
    if (host::ConfigurableJoint* joint = node.GetComponent<host::ConfigurableJoint>()) {
      ActiveRagdollJoint* follower = node.GetComponent<ActiveRagdollJoint>();
      // Reusing a follower that is already there keeps a rerun from stacking a second one on the
      // node.
      if (!follower) follower = &node.AddComponent<ActiveRagdollJoint>();
      if (host::SceneObject* target = virtualBody.FindPath(path)) follower->Setup(*joint, *target);
      else host::Log::Error("[ActiveRagdoll.CreateRagdoll] no virtual bone " + path);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
      host::SceneObject& child = node.Child(i);
      connect(child, path.empty() ? child.Name() : path + "/" + child.Name());
    }
  };
  connect(*ragdoll, "");

  // Separate layers let collision rules tell the two bodies apart; every descendant is included,
  // so this follows the copying.
  SetLayerRecursive(*ragdoll, puppetLayer);
  SetLayerRecursive(virtualBody, humanoidLayer);

  if (!virtualBody.GetComponent<host::Rigidbody>()) virtualBody.AddComponent<host::Rigidbody>();
  if (!virtualBody.GetComponent<host::CapsuleCollider>()) {
    auto& capsule = virtualBody.AddComponent<host::CapsuleCollider>();
    // Centre 1 and height 2.1 span -0.05 to 2.05 along a vertical axis. An existing capsule keeps
    // its own size.
    capsule.center = {0.f, 1.f, 0.f};
    capsule.height = 2.1f;
  }
  auto* animator = virtualBody.GetComponent<host::AnimatorComponent>();
  if (!animator) animator = &virtualBody.AddComponent<host::AnimatorComponent>();
  animator->alwaysAnimate = true;
  // The avatar comes from the ragdoll, because the copy took over no components.
  animator->SetAvatar(avatar);
}

void ActiveRagdoll::SetComponent() {
  host::SceneObject* virtualBody = _virtualBody.Get();
  host::SceneObject* ragdoll = _ragdollBody.Get();
  if (!virtualBody || !ragdoll) return;
  humanoid = virtualBody->GetComponent<host::AnimatorComponent>();
  humanoidRigidbody = virtualBody->GetComponent<host::Rigidbody>();
  // Cleared first, so calling this again does not list joints twice.
  ragdollJoints.clear();
  for (ActiveRagdollJoint* j : ragdoll->GetComponentsInChildren<ActiveRagdollJoint>()) ragdollJoints.push_back(j);
  const std::vector<HumanBone>& bones = ResolvedBoneOrder();
  std::vector<host::SceneObject*> transforms;
  // A missing bone or animator adds a null rather than being skipped, which keeps each entry at
  // the index of its bone.
  for (HumanBone bone : bones) transforms.push_back(humanoid ? humanoid->GetBoneTransform(bone) : nullptr);
  for (const auto& j : ragdollJoints)
    if (j) j->PrepareSetup(bones, transforms);
}

// The `joints` map is not registered; Initialize rebuilds it from `ragdollJoints`.
void ActiveRagdoll::Register(host::ComponentRegistry& registry) {
  registry.Register<ActiveRagdoll>("ActiveRagdoll")
      .Field("_ragdollBody", &ActiveRagdoll::_ragdollBody)
      .Field("_virtualBody", &ActiveRagdoll::_virtualBody)
      .Field("humanoid", &ActiveRagdoll::humanoid)
      .Field("humanoidRigidbody", &ActiveRagdoll::humanoidRigidbody)
      .Field("ragdollJoints", &ActiveRagdoll::ragdollJoints);
}

void RegisterRagdollComponents(host::ComponentRegistry& registry) {
  ActiveRagdoll::Register(registry);
  ActiveRagdollJoint::Register(registry);
}

}  // namespace drawfight
