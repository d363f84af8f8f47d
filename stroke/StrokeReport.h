#pragma once
// Every released stroke is reported once: which marker it started on, how
// many points it had and what it was recognised as. The game's event trace
// receives it as a "stroke" event; without a trace it is a log line.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "stroke/BoneType.h"

namespace drawfight {

/// One released stroke.
struct StrokeReleased {
  BoneType boneType = BoneType::None;  ///< bone type of the marker the stroke started on
  std::size_t points = 0;              ///< points of the recognised stroke (skillSearchInputs)
  std::string key;                     ///< recognised skill key; empty when nothing was recognised
  int templateNumber = 0;              ///< the winning template's number in the built-in table (1–37); 0 for none
  float score = 0.f;                   ///< the winning template's score

  /// The event's fields: {"bone", "points", "key", "template", "score"}.
  nlohmann::ordered_json ToEventFields() const;
  /// "[Player.JustPointerUp] stroke released: marker RightFoot, 21 points,
  /// recognised 走る (template 4, score 0)".
  std::string ToLogLine() const;
};

}  // namespace drawfight
