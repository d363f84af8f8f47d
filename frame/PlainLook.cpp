/*
 * Builds capsules between pairs of joints and a ball over the head joint, then keeps them in place
 * from the joints' world positions. The constructor resolves each limb's two ends once and stores
 * them, so Update works on those references without searching the joints again. Update must run
 * after the bones have been posed, or the figure shows the earlier pose. Colour is touched only
 * when the flash state changes.
 */
#include "frame/PlainLook.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/humanoid.h"
#include "engine/render/mesh_renderer.h"

namespace drawfight {

using host::HumanBone;

namespace {

struct LimbDef {
  HumanBone from, to;
  float radius;  // world units
};

// The stick figure: trunk, arms and legs, thickest at the trunk.
constexpr LimbDef kLimbs[] = {
    {HumanBone::Hips, HumanBone::Spine, 0.20f},           {HumanBone::Spine, HumanBone::Chest, 0.22f},
    {HumanBone::Chest, HumanBone::Head, 0.09f},           {HumanBone::Chest, HumanBone::LeftUpperArm, 0.09f},
    {HumanBone::Chest, HumanBone::RightUpperArm, 0.09f},  {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, 0.09f},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, 0.09f},
    {HumanBone::LeftLowerArm, HumanBone::LeftHand, 0.08f}, {HumanBone::RightLowerArm, HumanBone::RightHand, 0.08f},
    {HumanBone::Hips, HumanBone::LeftUpperLeg, 0.12f},    {HumanBone::Hips, HumanBone::RightUpperLeg, 0.12f},
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, 0.12f},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, 0.12f},
    {HumanBone::LeftLowerLeg, HumanBone::LeftFoot, 0.10f}, {HumanBone::RightLowerLeg, HumanBone::RightFoot, 0.10f},
};
constexpr float kHeadRadius = 0.24f;
/// The head ball sits this far above the head bone (world units).
constexpr float kHeadLift = 0.18f;

// The first joint with this bone wins; null tells the constructor to leave out the shape that
// needs it.
host::SceneObject* BoneOf(const std::vector<RigJoint>& joints, HumanBone bone) {
  for (const RigJoint& j : joints) {
    if (j.bone == bone) return j.object.Get();
  }
  return nullptr;
}

host::SceneObject& Shape(host::SceneObject& parent, const char* name, const char* mesh) {
  host::SceneObject& o = parent.CreateChild(name);
  auto& renderer = o.AddComponent<host::MeshRenderer>();
  renderer.SetPrimitive(mesh);
  return o;
}

}  // namespace

PlainLook::PlainLook(host::SceneObject& fighter, const std::vector<RigJoint>& joints, glm::vec4 color)
    : color_(color) {
  host::SceneObject& look = fighter.CreateChild("Look");
  for (const LimbDef& def : kLimbs) {
    host::SceneObject* from = BoneOf(joints, def.from);
    host::SceneObject* to = BoneOf(joints, def.to);
    // A rig that lacks either end loses just this limb, so stored limbs start with both ends set.
    if (!from || !to) continue;
    limbs_.push_back({from, to, &Shape(look, "Limb", "Capsule"), def.radius});
  }
  if (host::SceneObject* head = BoneOf(joints, HumanBone::Head)) {
    headBone_ = head;
    head_ = &Shape(look, "Head", "Sphere");
    // The scale is a diameter, 2 * 0.24 = 0.48, for a unit sphere 1 wide.
    head_->SetLocalScale(glm::vec3(2.f * kHeadRadius));
  }
  // Update(false) paints nothing here, because flashed_ already starts as false, so the first
  // colour has to be set explicitly.
  Paint(color_);
  Update(false);
}

void PlainLook::Paint(const glm::vec4& color) {
  auto paint = [&color](host::SceneObject* o) {
    if (!o) return;
    if (auto* renderer = o->GetComponent<host::MeshRenderer>()) renderer->MaterialInstance().color = color;
  };
  for (const Limb& limb : limbs_) paint(limb.shape.Get());
  paint(head_.Get());
}

void PlainLook::Update(bool flashed) {
  if (flashed != flashed_) {
    flashed_ = flashed;
    Paint(flashed ? kFlashColor : color_);
  }
  for (const Limb& limb : limbs_) {
    host::SceneObject* shape = limb.shape.Get();
    const host::SceneObject* from = limb.from.Get();
    const host::SceneObject* to = limb.to.Get();
    if (!shape || !from || !to) continue;
    const glm::vec3 a = from->Position();
    const glm::vec3 b = to->Position();
    // Joints that nearly coincide give no usable direction; the shape then keeps its last rotation
    // instead of dividing by almost zero.
    const float length = glm::length(b - a);
    shape->SetPosition(0.5f * (a + b));
    // The unit capsule is 2 long along y with radius 0.5.
    if (length > 1e-4f) shape->SetRotation(glm::quat(glm::vec3(0, 1, 0), (b - a) / length));
    // The capsule reaches one radius past each joint, so neighbouring limbs overlap at the bends.
    // With length 0.4 and radius 0.1 the y scale is 0.3, which makes it 0.6 long.
    shape->SetLocalScale({2.f * limb.radius, 0.5f * length + limb.radius, 2.f * limb.radius});
  }
  if (host::SceneObject* head = head_.Get(); head && headBone_) {
    // The lift is along world y, so the ball stays above the bone even when the head is tilted.
    head->SetPosition(headBone_->Position() + glm::vec3(0.f, kHeadLift, 0.f));
  }
}

}  // namespace drawfight
