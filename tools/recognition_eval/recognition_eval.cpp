// How well are people's strokes recognised? Draws human-like strokes of every
// skill's figure (size, slant, speed, tremor, rounded corners, where the marker
// stands and which way the fighter faces all vary), runs them through the
// game's stroke capture (whole-pixel touches cast back onto the fighting
// plane, resampling every 0.1) and its recognition, and prints
// per-skill accuracy and the confusion matrix for the starting skill set and
// for all ten skills. Deterministic: a fixed seed.
//
//   recognition_eval [--strokes N] [--seed S] [--png path]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ConfusionChart.h"
#include "stroke/BuiltInSkills.h"
#include "stroke/HumanStrokeGenerator.h"
#include "stroke/SkillLibrary.h"
#include "stroke/SkillShape.h"
#include "stroke/ScreenView.h"
#include "stroke/StrokeCapture.h"

namespace {

using drawfight::BoneType;

struct Options {
  int strokes = 500;  // per skill and skill set
  unsigned seed = 20261223;
  std::string png = "recognition_confusion.png";
};

const char* ShortLabel(std::string_view key) {
  static const std::vector<std::pair<std::string_view, const char*>> labels{
      {"走る", "RUN"}, {"ジャンプハイキック", "JHK"}, {"逆ローリングキック", "RRK"}, {"ためパンチ", "CHG"},
      {"ジャンプ地面パンチ", "JGP"}, {"ダブルパンチ", "DBL"}, {"連続パンチ", "CON"}, {"バックジャンプ", "BCK"},
      {"アッパー", "UPR"}, {"旋風脚", "JRK"}};
  for (const auto& [k, label] : labels) {
    if (k == key) return label;
  }
  return "?";
}

// The main camera of a level looks at the fighting plane from in front, on
// the portrait reference screen.
drawfight::ScreenView CameraFor(const glm::vec3& marker) {
  drawfight::ScreenView view;
  view.camera.LookAt(glm::vec3(marker.x, 1.5f, 8.f), glm::vec3(marker.x, 1.f, 0.f));
  view.screenSize = {720, 1280};
  return view;
}

struct Evaluation {
  std::vector<std::string> keys;
  std::vector<std::vector<int>> counts;  // [drawn][recognised]
};

Evaluation Evaluate(const std::vector<std::string>& keys, int strokesPerSkill, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  const auto uniform = [&] { return unit(random); };
  drawfight::HumanStrokeGenerator hand(uniform);
  drawfight::SkillLibrary library;
  library.SetSkillNames(&keys);
  // A flat stage: the ground's top at y = 0.
  const std::vector<drawfight::StrokeCapture::GroundRay> grounds{
      [](const glm::vec3& origin) -> std::optional<float> {
        if (origin.y < 0.f) return std::nullopt;
        return 0.f;
      }};

  Evaluation result{keys, std::vector<std::vector<int>>(keys.size(), std::vector<int>(keys.size(), 0))};
  drawfight::StrokeCapture capture;
  std::vector<glm::vec3> skillInputs, skillSearchInputs;
  for (std::size_t drawn = 0; drawn < keys.size(); ++drawn) {
    const drawfight::SkillShape* shape = drawfight::FindSkillShape(keys[drawn]);
    if (!shape) continue;
    const bool foot = shape->limbClass == BoneType::LeftFoot_RightFoot;
    for (int n = 0; n < strokesPerSkill; ++n) {
      const auto& form = shape->forms[static_cast<std::size_t>(uniform() * static_cast<float>(shape->forms.size())) %
                                      shape->forms.size()];
      const BoneType limb = uniform() < 0.5f ? (foot ? BoneType::LeftFoot : BoneType::LeftHand)
                                              : (foot ? BoneType::RightFoot : BoneType::RightHand);
      const float direction = uniform() < 0.5f ? 1.f : -1.f;
      // Where the marker stands: the limb's place on a fighter somewhere on the stage.
      const glm::vec3 marker(-2.f + 4.f * uniform(), foot ? 0.05f + 0.2f * uniform() : 0.8f + 0.5f * uniform(), 0.f);
      const drawfight::ScreenView view = CameraFor(marker);

      capture.Press();
      for (const glm::vec3& p : hand.Draw(form)) {
        // The figure is drawn towards the opponent, whichever way the fighter faces.
        const glm::vec3 world = marker + glm::vec3(p.x * direction, p.y, 0.f);
        // A touch arrives in whole pixels; the capture casts the camera's ray
        // through it back onto the plane.
        const glm::vec3 screen = view.WorldToScreen(world);
        const host::Ray ray = view.ScreenRay(glm::vec2(std::round(screen.x), std::round(screen.y)));
        capture.Hold(ray.origin, ray.direction, grounds);
      }
      capture.Release(direction, skillInputs, skillSearchInputs);
      const auto skill = library.GetSkill(skillSearchInputs, limb);
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (skill && skill->animationName == keys[k]) ++result.counts[drawn][k];
      }
    }
  }
  return result;
}

void Print(const char* title, const Evaluation& e, int strokesPerSkill) {
  std::printf("\n== %s (%d strokes per skill)\n\n", title, strokesPerSkill);
  std::printf("%-4s %-22s %9s\n", "", "skill", "accuracy");
  int correct = 0, total = 0;
  for (std::size_t i = 0; i < e.keys.size(); ++i) {
    int row = 0;
    for (int c : e.counts[i]) row += c;
    correct += e.counts[i][i];
    total += row;
    std::printf("%-4s %s%*s %8.1f%%\n", ShortLabel(e.keys[i]), e.keys[i].c_str(),
                static_cast<int>(22 - e.keys[i].size() / 3 * 2), "",
                row ? 100.0 * e.counts[i][i] / row : 0.0);
  }
  std::printf("%-4s %-22s %8.1f%%\n", "", "all", total ? 100.0 * correct / total : 0.0);

  std::printf("\nconfusion (row: drawn, column: recognised, %% of the row)\n%-5s", "");
  for (const std::string& key : e.keys) std::printf("%6s", ShortLabel(key));
  std::printf("\n");
  for (std::size_t i = 0; i < e.keys.size(); ++i) {
    int row = 0;
    for (int c : e.counts[i]) row += c;
    std::printf("%-5s", ShortLabel(e.keys[i]));
    for (int c : e.counts[i]) std::printf("%6.1f", row ? 100.0 * c / row : 0.0);
    std::printf("\n");
  }
  std::printf("\npairs confused more than 10%%:\n");
  bool any = false;
  for (std::size_t i = 0; i < e.keys.size(); ++i) {
    int row = 0;
    for (int c : e.counts[i]) row += c;
    for (std::size_t j = 0; j < e.keys.size(); ++j) {
      if (i != j && row && 10.0 * e.counts[i][j] > row) {
        std::printf("  %s drawn, %s recognised: %.1f%%\n", e.keys[i].c_str(), e.keys[j].c_str(),
                    100.0 * e.counts[i][j] / row);
        any = true;
      }
    }
  }
  if (!any) std::printf("  none\n");
}

ConfusionMatrix ToMatrix(const char* title, const Evaluation& e) {
  ConfusionMatrix m{title, {}, e.counts};
  for (const std::string& key : e.keys) m.labels.push_back(ShortLabel(key));
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--strokes") == 0) {
      options.strokes = std::max(1, std::atoi(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      options.seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (std::strcmp(argv[i], "--png") == 0) {
      options.png = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: recognition_eval [--strokes N] [--seed S] [--png path]\n");
      return 2;
    }
  }
  std::printf("recognition_eval: seed %u\n", options.seed);

  const std::vector<std::string> starting{"走る", "ジャンプハイキック", "ためパンチ", "ジャンプ地面パンチ", "バックジャンプ"};
  std::vector<std::string> all;
  for (const drawfight::BuiltInSkill& skill : drawfight::BuiltInSkills()) all.emplace_back(skill.key);

  std::mt19937 random(options.seed);
  const Evaluation startingSet = Evaluate(starting, options.strokes, random);
  const Evaluation allTen = Evaluate(all, options.strokes, random);
  Print("starting skill set", startingSet, options.strokes);
  Print("all ten skills", allTen, options.strokes);

  if (!WriteConfusionChart(options.png, {ToMatrix("START", startingSet), ToMatrix("ALL TEN", allTen)})) {
    std::fprintf(stderr, "recognition_eval: cannot write %s\n", options.png.c_str());
    return 1;
  }
  std::printf("\nchart: %s\n", options.png.c_str());
  return 0;
}
