#pragma once
// Every released stroke is reported once: which marker it started on, how
// many points it had and what it was recognised as. The game's event trace
// installs a sink; without one the report is a log line.
#include <cstddef>
#include <functional>
#include <string>

#include "stroke/BoneType.h"

namespace drawfight {

/// One released stroke.
struct StrokeReleased {
  BoneType boneType = BoneType::None;  ///< bone type of the marker the stroke started on
  std::size_t points = 0;              ///< points of the recognised stroke (skillSearchInputs)
  std::string key;                     ///< recognised skill key; empty when nothing was recognised
  int templateNumber = 0;              ///< 1-based place of the winning template in the library; 0 for none
  float score = 0.f;                   ///< the winning template's score
};

/// Receives every report. An empty sink restores the log line.
using StrokeReportSink = std::function<void(const StrokeReleased&)>;

/// Installs the sink (process-wide; the trace sets it at start, tests reset it).
void SetStrokeReportSink(StrokeReportSink sink);

/// Sends `report` to the sink, or logs FormatStrokeReleased as an Info line.
void ReportStrokeReleased(const StrokeReleased& report);

/// "[Player.JustPointerUp] stroke released: marker RightFoot, 21 points,
/// recognised 走る (template 4, score 0)".
std::string FormatStrokeReleased(const StrokeReleased& report);

}  // namespace drawfight
