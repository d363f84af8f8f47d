// How well are people's strokes recognised? Draws human-like strokes of every
// skill's figure (size, slant, speed, tremor, rounded corners, where the marker
// stands and which way the fighter faces all vary), runs them through the
// game's stroke capture (whole-pixel touches cast back onto the fighting
// plane, resampling every 0.1) and its recognition, and prints per-skill
// accuracy, the confusion matrix and the accuracy by drawn size and slant, for
// the starting skill set, for all ten skills and for every skill a player can
// own (all ten but the enemies' own "ダブルパンチ"). Deterministic: a fixed seed.
//
// With --steady-hand only the size varies (no slant, tremor, corner rounding,
// speed wander or rest at the press): what the templates themselves tolerate.
//
//   recognition_eval [--strokes N] [--seed S] [--png path] [--steady-hand]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ConfusionChart.h"
#include "progression/master_data.h"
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
  bool steadyHand = false;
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

// The main camera of a level, on the portrait reference screen: as the first
// level's rig frames its fighters (field of view 40°, the two fighters 5.5
// units apart filling 78% of the view), it looks at the fighting plane from
// about 23 units in front, centred between the player and the opponent ahead
// of it. The screen is then some 9.4 units wide, with about 2 units behind the
// player and 7 ahead.
drawfight::ScreenView CameraFor(const glm::vec3& marker, float direction) {
  constexpr float kOpponentDistance = 5.5f;
  constexpr float kCameraDistance = 23.f;
  const float middle = marker.x + direction * 0.5f * kOpponentDistance;
  drawfight::ScreenView view;
  view.camera.fieldOfView = 40.f;
  view.camera.LookAt(glm::vec3(middle, 3.5f, kCameraDistance), glm::vec3(middle, 1.f, 0.f));
  view.screenSize = {720, 1280};
  return view;
}

// Bins of the drawn size factor (0.6–1.6 in steps of 0.2) and of the slant's
// size (0–15° in steps of 5°).
constexpr int kSizeBins = 5;
constexpr int kSlantBins = 3;

int SizeBin(float scale) { return std::clamp(static_cast<int>((scale - 0.6f) / 0.2f), 0, kSizeBins - 1); }
int SlantBin(float degrees) { return std::clamp(static_cast<int>(std::fabs(degrees) / 5.f), 0, kSlantBins - 1); }

// Strokes drawn and strokes recognised as drawn, per skill drawn and bin.
struct BinnedAccuracy {
  std::vector<std::vector<int>> drawn, right;
  BinnedAccuracy(std::size_t skills, int bins)
      : drawn(skills, std::vector<int>(static_cast<std::size_t>(bins), 0)), right(drawn) {}
  void Add(std::size_t skill, int bin, bool correct) {
    ++drawn[skill][static_cast<std::size_t>(bin)];
    if (correct) ++right[skill][static_cast<std::size_t>(bin)];
  }
};

struct Evaluation {
  std::vector<std::string> keys;
  std::vector<std::vector<int>> counts;  // [drawn][recognised]
  BinnedAccuracy bySize, bySlant;
  int offScreen = 0;  // strokes with a touch past the edge of the screen
};

// The way the simulated people draw: loosely, or with a steady hand whose
// strokes differ only in size.
drawfight::HumanStrokeStyle DrawingStyle(bool steadyHand) {
  drawfight::HumanStrokeStyle style;
  if (!steadyHand) return style;
  style.maxRotationDegrees = 0.f;
  style.maxTremor = 0.f;
  style.maxCornerRadius = 0.f;
  style.speedWobble = 0.f;
  style.cornerSlowdown = 0.f;
  style.maxRestFrames = 0;
  return style;
}

Evaluation Evaluate(const std::vector<std::string>& keys, int strokesPerSkill, const drawfight::HumanStrokeStyle& style,
                    std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  const auto uniform = [&] { return unit(random); };
  drawfight::HumanStrokeGenerator hand(uniform, style);
  drawfight::SkillLibrary library;
  library.SetSkillNames(&keys);
  // A flat stage: the ground's top at y = 0.
  const std::vector<drawfight::StrokeCapture::GroundRay> grounds{
      [](const glm::vec3& origin) -> std::optional<float> {
        if (origin.y < 0.f) return std::nullopt;
        return 0.f;
      }};

  Evaluation result{keys, std::vector<std::vector<int>>(keys.size(), std::vector<int>(keys.size(), 0)),
                    BinnedAccuracy(keys.size(), kSizeBins), BinnedAccuracy(keys.size(), kSlantBins)};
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
      const drawfight::ScreenView view = CameraFor(marker, direction);

      capture.Press();
      bool offScreen = false;
      for (const glm::vec3& p : hand.Draw(form)) {
        // The figure is drawn towards the opponent, whichever way the fighter faces.
        const glm::vec3 world = marker + glm::vec3(p.x * direction, p.y, 0.f);
        // A touch arrives in whole pixels; the capture casts the camera's ray
        // through it back onto the plane.
        const glm::vec3 screen = view.WorldToScreen(world);
        offScreen = offScreen || screen.x < 0.f || screen.y < 0.f || screen.x >= static_cast<float>(view.screenSize.x) ||
                    screen.y >= static_cast<float>(view.screenSize.y);
        const host::Ray ray = view.ScreenRay(glm::vec2(std::round(screen.x), std::round(screen.y)));
        capture.Hold(ray.origin, ray.direction, grounds);
      }
      capture.Release(direction, skillInputs, skillSearchInputs);
      const auto skill = library.GetSkill(skillSearchInputs, limb);
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (skill && skill->animationName == keys[k]) ++result.counts[drawn][k];
      }
      const bool correct = skill && skill->animationName == keys[drawn];
      result.bySize.Add(drawn, SizeBin(hand.lastDrawing().scale), correct);
      result.bySlant.Add(drawn, SlantBin(hand.lastDrawing().slantDegrees), correct);
      if (offScreen) ++result.offScreen;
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

void PrintBinned(const char* what, const Evaluation& e, const BinnedAccuracy& a,
                 const std::vector<std::string>& binLabels) {
  std::printf("\naccuracy by %s (%% of the strokes in the bin)\n%-5s", what, "");
  for (const std::string& label : binLabels) std::printf("%10s", label.c_str());
  std::printf("\n");
  std::vector<int> drawn(binLabels.size(), 0), right(binLabels.size(), 0);
  for (std::size_t i = 0; i < e.keys.size(); ++i) {
    std::printf("%-5s", ShortLabel(e.keys[i]));
    for (std::size_t b = 0; b < binLabels.size(); ++b) {
      drawn[b] += a.drawn[i][b];
      right[b] += a.right[i][b];
      std::printf("%10.1f", a.drawn[i][b] ? 100.0 * a.right[i][b] / a.drawn[i][b] : 0.0);
    }
    std::printf("\n");
  }
  std::printf("%-5s", "all");
  for (std::size_t b = 0; b < binLabels.size(); ++b) std::printf("%10.1f", drawn[b] ? 100.0 * right[b] / drawn[b] : 0.0);
  std::printf("\n");
}

void PrintDetails(const Evaluation& e, int strokesPerSkill) {
  PrintBinned("drawn size (factor of the figure's size)", e, e.bySize,
              {"0.6-0.8", "0.8-1.0", "1.0-1.2", "1.2-1.4", "1.4-1.6"});
  PrintBinned("slant (degrees either way)", e, e.bySlant, {"0-5", "5-10", "10-15"});
  const int total = strokesPerSkill * static_cast<int>(e.keys.size());
  std::printf("\nstrokes reaching past the screen's edge: %.1f%%\n",
              total ? 100.0 * e.offScreen / total : 0.0);
}

ConfusionMatrix ToMatrix(const char* title, const Evaluation& e) {
  ConfusionMatrix m{title, {}, e.counts};
  for (const std::string& key : e.keys) m.labels.push_back(ShortLabel(key));
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--steady-hand") == 0) {
      options.steadyHand = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "usage: recognition_eval [--strokes N] [--seed S] [--png path] [--steady-hand]\n");
      return 2;
    }
    if (std::strcmp(argv[i], "--strokes") == 0) {
      options.strokes = std::max(1, std::atoi(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      options.seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (std::strcmp(argv[i], "--png") == 0) {
      options.png = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: recognition_eval [--strokes N] [--seed S] [--png path] [--steady-hand]\n");
      return 2;
    }
    ++i;
  }
  std::printf("recognition_eval: seed %u%s\n", options.seed, options.steadyHand ? ", steady hand" : "");
  const drawfight::HumanStrokeStyle style = DrawingStyle(options.steadyHand);

  const std::vector<std::string> starting{"走る", "ジャンプハイキック", "ためパンチ", "ジャンプ地面パンチ", "バックジャンプ"};
  std::vector<std::string> all;
  for (const drawfight::BuiltInSkill& skill : drawfight::BuiltInSkills()) all.emplace_back(skill.key);

  // A player owns only skills with a master row.
  progression::MasterData::Load(progression::MasterData::kDefault, {});
  std::vector<std::string> ownable;
  for (const std::string& key : all) {
    if (progression::MasterData::FindSkill(key)) ownable.push_back(key);
  }

  // One random stream in this order, so the figures of the first two sets do
  // not depend on the later ones.
  std::mt19937 random(options.seed);
  const Evaluation startingSet = Evaluate(starting, options.strokes, style, random);
  const Evaluation allTen = Evaluate(all, options.strokes, style, random);
  const Evaluation playerSet = Evaluate(ownable, options.strokes, style, random);
  Print("starting skill set", startingSet, options.strokes);
  PrintDetails(startingSet, options.strokes);
  Print("all ten skills", allTen, options.strokes);
  PrintDetails(allTen, options.strokes);
  Print("every skill a player can own", playerSet, options.strokes);
  PrintDetails(playerSet, options.strokes);

  if (!WriteConfusionChart(options.png, {ToMatrix("START", startingSet), ToMatrix("ALL TEN", allTen),
                                         ToMatrix("PLAYER", playerSet)})) {
    std::fprintf(stderr, "recognition_eval: cannot write %s\n", options.png.c_str());
    return 1;
  }
  std::printf("\nchart: %s\n", options.png.c_str());
  return 0;
}
