#include "stroke/StrokeReport.h"

#include "host/format.h"
#include "host/log.h"

namespace drawfight {
namespace {

StrokeReportSink& Sink() {
  static StrokeReportSink sink;
  return sink;
}

}  // namespace

void SetStrokeReportSink(StrokeReportSink sink) { Sink() = std::move(sink); }

void ReportStrokeReleased(const StrokeReleased& report) {
  if (const StrokeReportSink& sink = Sink()) {
    sink(report);
    return;
  }
  host::Log::Info(FormatStrokeReleased(report));
}

std::string FormatStrokeReleased(const StrokeReleased& report) {
  if (report.key.empty()) {
    return host::Format("[Player.JustPointerUp] stroke released: marker {0}, {1} points, recognised nothing",
                        BoneTypeName(report.boneType), report.points);
  }
  return host::Format("[Player.JustPointerUp] stroke released: marker {0}, {1} points, recognised {2} (template {3}, score {4})",
                      BoneTypeName(report.boneType), report.points, report.key, report.templateNumber, report.score);
}

}  // namespace drawfight
