/*
 * Formats a released stroke as JSON fields, kept in insertion order, and as a log line. An empty
 * key selects the shorter line without template and score, while the JSON carries all five fields
 * either way.
 */
#include "stroke/StrokeReport.h"

#include "platform/format.h"

namespace drawfight {

nlohmann::ordered_json StrokeReleased::ToEventFields() const {
  nlohmann::ordered_json fields;
  fields["bone"] = std::string(BoneTypeName(boneType));
  fields["points"] = points;
  fields["key"] = key;
  fields["template"] = templateNumber;
  fields["score"] = score;
  return fields;
}

std::string StrokeReleased::ToLogLine() const {
  if (key.empty()) {
    return host::Format("[Player.JustPointerUp] stroke released: marker {0}, {1} points, recognised nothing",
                        BoneTypeName(boneType), points);
  }
  return host::Format(
      "[Player.JustPointerUp] stroke released: marker {0}, {1} points, recognised {2} (template {3}, score {4})",
      BoneTypeName(boneType), points, key, templateNumber, score);
}

}  // namespace drawfight
