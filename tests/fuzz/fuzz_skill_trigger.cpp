// Demonstration strokes as arbitrary bytes: refused, or a stroke of a
// single limb with points in range that saves and reads back the same.
#include <cmath>
#include <cstdint>

#include "stroke/SkillTrigger.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<drawfight::SkillTrigger> trigger = drawfight::SkillTrigger::Parse(text, "SkillTriggers/Fuzz");
  if (!trigger) return 0;
  for (const glm::vec3& p : trigger->skillSearchInputs) {
    fuzz_support::Require(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "points are finite");
  }
  const std::optional<drawfight::SkillTrigger> back = drawfight::SkillTrigger::Parse(trigger->Save(), "saved");
  fuzz_support::Require(back && back->animationName == trigger->animationName && back->boneType == trigger->boneType &&
                            back->skillSearchInputs == trigger->skillSearchInputs,
                        "a saved trigger reads back the same");
  return 0;
}
