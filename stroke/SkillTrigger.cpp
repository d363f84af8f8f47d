/*
 * Converts a demonstration stroke between JSON text and a SkillTrigger. LoadFile reads the whole
 * file and hands it to Parse, with the path as the name used in log messages. Parse checks the
 * fields one after another and gives up at the first bad one, so a caller gets a complete trigger
 * or none. Save writes the same three keys that Parse looks up, so a renamed key must change in
 * both.
 */
#include "stroke/SkillTrigger.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/json_text.h"
#include "platform/format.h"
#include "platform/log.h"

namespace drawfight {
namespace {

// A demonstration stroke is drawn around its fighter: a point this far out
// is a damaged file, not a stroke.
constexpr double kMaxCoordinate = 1000.0;

// Only logs; the caller still has to return nullopt itself.
void Fail(std::string_view sourceName, std::string_view what) {
  host::Log::Error(host::Format("[SkillTrigger.Parse] {0}: {1}", sourceName, what));
}

}  // namespace

std::optional<SkillTrigger> SkillTrigger::Parse(std::string_view text, std::string_view sourceName) {
  host::JsonTextError error;
  const std::optional<nlohmann::json> parsed = host::ParseJsonText(text, error);
  if (!parsed) {
    Fail(sourceName, "not valid JSON: " + error.message);
    return std::nullopt;
  }
  const nlohmann::json& root = *parsed;
  if (!root.is_object()) {
    Fail(sourceName, "the top level is not an object");
    return std::nullopt;
  }
  SkillTrigger trigger;

  const auto name = root.find("animationName");
  // The order matters: the iterator may be dereferenced only once it is known not to be the end,
  // and get_ref throws on a value that is not a string.
  if (name == root.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    Fail(sourceName, "animationName: missing or not a non-empty string");
    return std::nullopt;
  }
  trigger.animationName = name->get<std::string>();

  const auto bone = root.find("boneType");
  if (bone == root.end() || !bone->is_string()) {
    Fail(sourceName, "boneType: missing or not a string");
    return std::nullopt;
  }
  const std::optional<BoneType> boneType = BoneTypeFromName(bone->get_ref<const std::string&>());
  // A known name is not enough, since BoneType also has group values such as LeftHand_RightHand,
  // which do not say where a stroke starts.
  if (!boneType || !IsSingleLimb(*boneType)) {
    Fail(sourceName, host::Format("boneType: \"{0}\" is not a hand, a foot or Body", bone->get<std::string>()));
    return std::nullopt;
  }
  trigger.boneType = *boneType;

  const auto points = root.find("skillSearchInputs");
  if (points == root.end() || !points->is_array()) {
    Fail(sourceName, "skillSearchInputs: missing or not an array");
    return std::nullopt;
  }
  trigger.skillSearchInputs.reserve(points->size());
  for (std::size_t i = 0; i < points->size(); ++i) {
    const nlohmann::json& p = (*points)[i];
    bool good = p.is_array() && p.size() == 3;
    float xyz[3] = {0.f, 0.f, 0.f};
    // Having good in the condition stops at the first bad number and keeps p from being indexed
    // when it is not an array of three.
    for (std::size_t k = 0; good && k < 3; ++k) {
      // The type test comes first because get throws on a non-number. The range is checked as a
      // double, before narrowing to float; 1000 and -1000 still pass, 1000.5 does not.
      good = p[k].is_number() && std::abs(p[k].get<double>()) <= kMaxCoordinate;
      if (good) xyz[k] = p[k].get<float>();
    }
    if (!good) {
      Fail(sourceName, host::Format("skillSearchInputs[{0}]: not three numbers within {1} units", i, kMaxCoordinate));
      return std::nullopt;
    }
    trigger.skillSearchInputs.emplace_back(xyz[0], xyz[1], xyz[2]);
  }
  return trigger;
}

std::optional<SkillTrigger> SkillTrigger::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    host::Log::Error(host::Format("[SkillTrigger.LoadFile] cannot read {0}", path));
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path);
}

std::string SkillTrigger::Save() const {
  // Hand-laid so that the files stay readable and diff well: one point a line.
  std::string out = "{\n";
  // By default dump throws on invalid UTF-8. With replace, the bad bytes become replacement
  // characters, so saving goes on but the name reads back changed.
  out += "  \"animationName\": " + nlohmann::json(animationName).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ",\n";
  out += "  \"boneType\": " + nlohmann::json(std::string(BoneTypeName(boneType))).dump() + ",\n";
  out += "  \"skillSearchInputs\": [";
  for (std::size_t i = 0; i < skillSearchInputs.size(); ++i) {
    const glm::vec3& p = skillSearchInputs[i];
    // The comma goes in front of each point after the first, because JSON allows none after the
    // last.
    out += i == 0 ? "\n    " : ",\n    ";
    out += host::Format("[{0}, {1}, {2}]", p.x, p.y, p.z);
  }
  // An empty stroke closes on the same line as [], which Parse accepts as a stroke without points.
  out += skillSearchInputs.empty() ? "]\n" : "\n  ]\n";
  out += "}\n";
  return out;
}

}  // namespace drawfight
