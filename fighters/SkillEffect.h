#pragma once
// "SkillEffect": marks the object of a skill's effect so that the effect can
// be found among a fighter's children. It has no behaviour.
//
//   {"type": "SkillEffect"}
#include "engine/core/component_registry.h"
#include "engine/core/scene.h"

namespace drawfight {

class SkillEffect : public host::Component {
 public:
  static void Register(host::ComponentRegistry& registry) { registry.Register<SkillEffect>("SkillEffect"); }
};

}  // namespace drawfight
