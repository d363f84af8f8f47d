// Target groups and virtual cameras that frame them.
#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Shared by all cameras. Starting at 1 keeps every issued stamp above the 0 of a camera that was
// never enabled.
std::uint64_t nextActivationStamp = 1;

// Fraction of a lag closed over `seconds` when 99% closes in `damping` seconds.
float DampFraction(float damping, float seconds) {
  if (damping <= 0) return 1;
  // Exponential decay makes the result independent of how time is cut up: with a damping of 0.5,
  // one step of 0.5 s leaves 1% of a lag, and two steps of 0.25 s leave 10% of 10%.
  return 1 - std::exp(-4.60517f * seconds / damping);  // ln(100)
}

// Moves one axis of a lag: nothing inside the dead zone, damped beyond it,
// never leaving more than `soft` behind.
float FollowAxis(float lag, float dead, float soft, float damping, float seconds) {
  const float magnitude = std::abs(lag);
  if (magnitude <= dead) return 0;
  const float sign = lag < 0 ? -1.0f : 1.0f;
  // Only the part of the lag beyond the dead zone is damped, so the point settles on the zone's
  // edge, not its middle.
  float move = sign * (magnitude - dead) * DampFraction(damping, seconds);
  // A soft limit smaller than the dead zone would pull the point into the region where no movement
  // is wanted, so the larger one counts.
  const float limit = std::max(soft, dead);
  const float remaining = lag - move;
  // For a lag of 1, dead 0.2, soft 0.5 and a fraction of 0.25, the damped move is 0.2 and would
  // leave 0.8, so the move becomes 0.5.
  if (std::abs(remaining) > limit) move = lag - sign * limit;
  return move;
}

}  // namespace

CameraState BlendCameraStates(const CameraState& from, const CameraState& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  CameraState out;
  out.position = glm::mix(from.position, to.position, t);
  // glm::slerp takes the shorter way round, even when the two quaternions have opposite signs.
  out.rotation = glm::slerp(from.rotation, to.rotation, t);
  out.fieldOfView = glm::mix(from.fieldOfView, to.fieldOfView, t);
  out.nearClip = glm::mix(from.nearClip, to.nearClip, t);
  out.farClip = glm::mix(from.farClip, to.farClip, t);
  return out;
}

// ---------------------------------------------------------------- groups

void CameraTargetGroup::AddMember(SceneObject* target, float weight, float radius) {
  CameraTargetMember m;
  m.target = target;
  m.weight = weight;
  m.radius = radius;
  members.push_back(m);
}

std::vector<FramedSphere> CameraTargetGroup::Spheres() const {
  std::vector<FramedSphere> out;
  for (const CameraTargetMember& m : members) {
    SceneObject* t = m.target.Get();
    if (!t || m.weight <= 0) continue;
    out.push_back({t->Position(), std::max(0.0f, m.radius)});
  }
  return out;
}

glm::vec3 CameraTargetGroup::WeightedCenter() const {
  glm::vec3 sum(0.0f);
  float weights = 0;
  for (const CameraTargetMember& m : members) {
    SceneObject* t = m.target.Get();
    // Must stay the same test as in Spheres, so that the centre is averaged over exactly the
    // members that get framed.
    if (!t || m.weight <= 0) continue;
    sum += t->Position() * m.weight;
    weights += m.weight;
  }
  return weights > 0 ? sum / weights : Object().Position();
}

// --------------------------------------------------------------- cameras

void VirtualCamera::OnEnable() {
  activationStamp_ = nextActivationStamp++;
  // Without this a camera enabled again would glide from wherever it was left instead of starting
  // on its framing.
  snapNext_ = true;
}

CameraState VirtualCamera::State() const {
  CameraState s;
  s.position = Object().Position();
  s.rotation = Object().Rotation();
  s.fieldOfView = fieldOfView;
  s.nearClip = nearClip;
  s.farClip = farClip;
  return s;
}

glm::vec3 VirtualCamera::IdealPosition(float aspect) const {
  const CameraTargetGroup* group = follow.Get();
  if (!group) return Object().Position();
  const std::vector<FramedSphere> spheres = group->Spheres();
  // FrameSpheres needs at least one sphere. Returning the current position means no movement.
  if (spheres.empty()) return Object().Position();
  const glm::quat rotation = Object().Rotation();
  const glm::vec3 forward = rotation * glm::vec3(0, 0, -1);
  glm::vec3 position =
      FrameSpheres(spheres, rotation, FramingWindow(framing, fieldOfView, aspect), framing.mode);
  // Keep the distance to the group's centre within the allowed range.
  const glm::vec3 center = group->WeightedCenter();
  const float distance = glm::dot(center - position, forward);
  const float lo = std::max(0.0f, framing.minimumDistance);
  // std::clamp requires lo <= hi, so a maximum set below the minimum is raised to it.
  const float hi = std::max(lo, framing.maximumDistance);
  const float clamped = std::clamp(distance, lo, hi);
  // Moving forward shortens the distance by the same amount. At distance 0.4 with a minimum of 1
  // the camera moves by -0.6, which is backwards, and ends up 1 away.
  position += forward * (distance - clamped);
  return position;
}

glm::vec3 VirtualCamera::FollowIdeal(const glm::vec3& current, const glm::vec3& ideal, float aspect,
                                     float seconds) const {
  const glm::quat rotation = Object().Rotation();
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  const glm::vec3 forward = rotation * glm::vec3(0, 0, -1);
  // The lag is split along the camera's own axes so that each can have its own zone and damping.
  const glm::vec3 lag = ideal - current;
  // Zones are fractions of the view at the group's distance.
  const float distance = follow ? std::max(0.01f, glm::dot(follow->WeightedCenter() - ideal, forward)) : 1.0f;
  const ViewWindow full = FullViewWindow(fieldOfView, aspect);
  // The window holds slopes per unit of depth, so multiplying by the distance gives world units.
  // Zones are whole widths, hence the half extents: at distance 10 with x1 = 0.5 the view is 10
  // wide, and a soft zone of 0.1 allows 0.5 to either side.
  const float halfWidth = distance * full.x1, halfHeight = distance * full.y1;
  const float mx = FollowAxis(glm::dot(lag, right), framing.deadZoneWidth * halfWidth,
                              framing.softZoneWidth * halfWidth, framing.damping.x, seconds);
  const float my = FollowAxis(glm::dot(lag, up), framing.deadZoneHeight * halfHeight,
                              framing.softZoneHeight * halfHeight, framing.damping.y, seconds);
  // Depth has no dead zone, so any error in distance is worked off.
  const float mz = FollowAxis(glm::dot(lag, forward), 0, framing.softDistance * distance, framing.damping.z, seconds);
  return current + right * mx + up * my + forward * mz;
}

// Writes only the object's position. Rotation is read but not changed, so whatever turns the
// object also changes the framing position found here.
void VirtualCamera::UpdateCameraState(float aspect, float seconds) {
  // With nothing to frame the camera stays put and still jumps once it has.
  if (!follow || follow->IsEmpty()) return;
  const glm::vec3 ideal = IdealPosition(aspect);
  if (snapNext_) {
    Object().SetPosition(ideal);
    snapNext_ = false;
    return;
  }
  Object().SetPosition(FollowIdeal(Object().Position(), ideal, aspect, seconds));
}

}  // namespace host
