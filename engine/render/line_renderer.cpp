/*
 * Turns component fields, which code may edit at any time, into the points, style and material
 * that strip drawing needs. The line half keeps no derived geometry: world points and style are
 * worked out afresh on each call. The trail half owns a Trail made in Awake, and LateUpdate relies
 * on that having run. Both halves fall back to the same kind of plain strip material.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/context.h"

namespace host {

std::shared_ptr<SceneMaterial> DefaultStripMaterial() {
  auto m = std::make_shared<SceneMaterial>();
  m->name = "Strip";
  m->lit = false;
  m->transparent = true;
  m->doubleSided = true;
  m->fogged = false;
  m->receiveShadows = false;
  return m;
}

// ------------------------------------------------------------------ line

void LineRenderer::Awake() {
  // A material set before Awake is kept; the path counts only when there is none.
  if (!material_) material_ = material.empty() ? DefaultStripMaterial() : LoadSharedMaterial(material);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<glm::vec3> out;
  out.reserve(positions.size());
  const glm::mat4 toWorld = Object().LocalToWorld();
  // The w of 1 makes the object's translation apply to the point.
  for (const glm::vec3& p : positions) out.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
  return out;
}

LineStyle LineRenderer::Style() const {
  return {Curve::Linear(startWidth, endWidth), Gradient::Between(startColor, endColor)};
}

// ------------------------------------------------------------------ trail

// The trail's settings from the fields, which code may change after Awake.
static TrailSettings SettingsOf(const TrailRenderer& r) {
  TrailSettings settings;
  settings.lifetime = r.time;
  settings.minVertexDistance = r.minVertexDistance;
  settings.style = {Curve::Linear(r.startWidth, r.endWidth), Gradient::Between(r.startColor, r.endColor)};
  return settings;
}

void TrailRenderer::Awake() {
  trail_ = std::make_unique<Trail>(SettingsOf(*this));
  if (!material_) material_ = material.empty() ? DefaultStripMaterial() : LoadSharedMaterial(material);
}

// A trail switched back on starts fresh: no streak across the time it was off.
void TrailRenderer::OnEnable() {
  // Before Awake there is no trail yet, so an early enable has nothing to clear.
  if (trail_) trail_->Clear();
}

void TrailRenderer::LateUpdate() {
  now_ = HostContext::Current().time.time;
  // Settings go in before the update, so a field changed this frame already governs the point
  // recorded now.
  trail_->SetSettings(SettingsOf(*this));
  if (emitting) {
    trail_->Update(Object().Position(), now_);
  } else {
    trail_->Expire(now_);
  }
}

void TrailRenderer::Clear() {
  if (trail_) trail_->Clear();
}

}  // namespace host
