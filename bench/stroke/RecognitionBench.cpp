// Cost of recognising one stroke against the full 37-template library, and of
// one frame of capture (append + resample of the whole stroke so far).
#include <benchmark/benchmark.h>

#include <random>

#include "stroke/HumanStrokeGenerator.h"
#include "stroke/SkillLibrary.h"
#include "stroke/SkillShape.h"
#include "stroke/StrokeCapture.h"

namespace {

// Measures stroke recognition and stroke capture on synthetic input. Sample strokes are drawn by a
// generated hand, one for each form of each shape, and passed through StrokeCapture, so
// recognition gets points in the form that a release produces. The capture benchmark instead
// builds a straight line up to a given length with the clock stopped, then times the one point
// that follows.
std::vector<std::vector<glm::vec3>> SampleStrokes() {
  // The fixed seed repeats the same random sequence on each run, which keeps timings comparable.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  drawfight::HumanStrokeGenerator hand([&] { return unit(random); });
  std::vector<std::vector<glm::vec3>> strokes;
  for (const drawfight::SkillShape& shape : drawfight::SkillShapes()) {
    for (const auto& form : shape.forms) {
      drawfight::StrokeCapture capture;
      capture.Press();
      for (const glm::vec3& p : hand.Draw(form)) capture.HoldPoint(p + glm::vec3(0, 1, 0), {});
      std::vector<glm::vec3> inputs, search;
      capture.Release(1.f, inputs, search);
      strokes.push_back(search);
    }
  }
  return strokes;
}

void BM_RecognizeFullLibrary(benchmark::State& state) {
  drawfight::SkillLibrary library;
  library.SetSkillNames(nullptr);
  const auto strokes = SampleStrokes();
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps around the samples, and since it is already incremented when the bone is
    // chosen, the first call uses the right foot and the next the right hand.
    const auto& stroke = strokes[i++ % strokes.size()];
    benchmark::DoNotOptimize(library.GetSkill(stroke, i % 2 ? drawfight::BoneType::RightFoot
                                                            : drawfight::BoneType::RightHand));
  }
  state.SetLabel("37 templates");
}
BENCHMARK(BM_RecognizeFullLibrary)->Unit(benchmark::kMicrosecond);

void BM_CaptureFrame(benchmark::State& state) {
  // One held frame at the given stroke length (raw points so far).
  const int points = static_cast<int>(state.range(0));
  drawfight::StrokeCapture capture;
  for (auto _ : state) {
    state.PauseTiming();
    capture.Press();
    // With 60 points x runs from 0 to 1.77, and the timed point below continues the line at 1.80.
    for (int k = 0; k < points; ++k) capture.HoldPoint(glm::vec3(0.03f * k, 1.f, 0.f), {});
    state.ResumeTiming();
    capture.HoldPoint(glm::vec3(0.03f * points, 1.f, 0.f), {});
  }
}
BENCHMARK(BM_CaptureFrame)->Arg(60)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
