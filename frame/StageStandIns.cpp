/*
 * Reads the ground boxes out of a loaded level and registers simple component classes under the
 * kind names that templates use. Registration has to come before a template is loaded, since the
 * search looks for StandInBoxCollider components.
 */
#include "frame/StageStandIns.h"

#include <functional>

namespace drawfight {

namespace {

// Holds the place of a component kind whose behaviour is not in this build:
// the template loads, the object is there, nothing happens.
class PlaceHolder final : public host::Component {};

constexpr const char* kPlaceHolderKinds[] = {"LevelStage",    "LevelGround",     "LevelCamera",
                                             "Rigidbody",     "LevelStageCar",   "LevelStageTrain",
                                             "LevelStagePlane", "LevelStargeWater"};

constexpr std::string_view kGroundTag = "Ground";

}  // namespace

std::vector<GroundBox> FindGroundBoxes(host::SceneObject& level) {
  std::vector<GroundBox> boxes;
  // A std::function lets the lambda call itself; a parent is visited before its children, and
  // level itself is included.
  std::function<void(host::SceneObject&)> visit = [&](host::SceneObject& object) {
    if (object.Tag() == kGroundTag) {
      if (const auto* box = object.GetComponent<StandInBoxCollider>(); box && !box->isTrigger) {
        const glm::vec3 scale = object.LossyScale();
        GroundBox ground;
        ground.center = object.TransformPoint(box->center);
        // The absolute value keeps half sizes positive under a mirrored scale: size 4 at scale -2
        // gives 4, not -4.
        ground.halfSize = glm::abs(box->size * scale) * 0.5f;
        boxes.push_back(ground);
      }
    }
    // Children are searched whether or not their parent is tagged.
    for (size_t i = 0; i < object.ChildCount(); ++i) visit(object.Child(i));
  };
  visit(level);
  return boxes;
}

void RegisterStageStandIns(host::ComponentRegistry& registry) {
  if (!registry.Has("BoxCollider")) {
    registry.Register<StandInBoxCollider>("BoxCollider")
        .Field("center", &StandInBoxCollider::center)
        .Field("size", &StandInBoxCollider::size)
        .Field("isTrigger", &StandInBoxCollider::isTrigger);
  }
  for (const char* kind : kPlaceHolderKinds) {
    if (!registry.Has(kind)) registry.Register<PlaceHolder>(kind);
  }
}

}  // namespace drawfight
