#include "stage/LevelGround.h"

#include "records/LayerData.h"

namespace drawfight {

void LevelGround::StartLevel() {
  host::BoxCollider* box = Object().GetComponentInChildren<host::BoxCollider>();
  collider = box;
  Object().SetTag(kGroundTag);
  if (Object().Layer() != LayerData::ground) {
    Object().SetLayer(LayerData::ground);
    // The body was made on the old layer; make it again on the new one.
    if (box && box->IsActiveAndEnabled()) {
      box->SetEnabled(false);
      box->SetEnabled(true);
    }
  }
}

std::optional<float> LevelGround::TopUnder(const glm::vec3& world) const {
  // Before the level start the collider is not looked up yet.
  const host::BoxCollider* box = collider ? collider.Get() : Object().GetComponentInChildren<host::BoxCollider>();
  float top = 0;
  if (!box || !box->TopAt(world.x, world.z, top)) return std::nullopt;
  return top;
}

}  // namespace drawfight
