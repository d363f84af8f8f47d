/*
 * Spins a propeller and scrolls a texture by unscaled frame time.
 */
#include "stage/LevelStagePlane.h"

#include <glm/gtc/quaternion.hpp>

#include "util/TimeUtil.h"

namespace drawfight {

void LevelStagePlane::Update() { Advance(util::TimeUtil::UnscaledDeltaTime()); }

void LevelStagePlane::Advance(float seconds) {
  host::MeshRenderer* r = renderer.Get();
  // Fetched once and kept, so later frames add to the same material's offset.
  if (r && !_material) _material = &r->MaterialInstance();
  if (host::SceneObject* propeller = rotation.Get()) {
    const glm::quat turn = glm::angleAxis(glm::radians(kPropellerTurn * seconds), glm::vec3(0, 0, 1));
    propeller->SetLocalRotation(turn * propeller->LocalRotation());
  }
  // Half a second moves the texture by 0.1 along v.
  if (r && _material) _material->textureOffset += glm::vec2(0, kScrollSpeed * seconds);
}

}  // namespace drawfight
