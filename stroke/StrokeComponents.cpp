#include "stroke/StrokeComponents.h"

#include "stroke/PlayerSkillUi.h"
#include "stroke/StrokeLine.h"

namespace drawfight {

void RegisterStrokeComponents(host::ComponentRegistry& registry) {
  PlayerSkillUi::Register(registry);
  StrokeLine::Register(registry);
}

}  // namespace drawfight
