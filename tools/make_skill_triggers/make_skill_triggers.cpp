// Builds the demonstration strokes the enemies, the skill preview and the
// start-screen demonstration perform. Each is a figure (corner points in world
// units, +x forward) drawn smoothly through the game's own stroke capture, so
// the stored stroke has exactly the form of a player's stroke. The tool checks
// that every stroke is recognised as its own skill before writing anything.
//
//   make_skill_triggers [assets folder]   (default: the repository's assets/)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stroke/HumanStrokeGenerator.h"
#include "stroke/SkillLibrary.h"
#include "stroke/SkillTrigger.h"
#include "stroke/StrokeCapture.h"

namespace {

using drawfight::BoneType;
using Figure = std::vector<glm::vec2>;

struct TriggerSource {
  const char* name;        // resource name under SkillTriggers/
  const char* key;         // skill key
  BoneType boneType;       // the limb it is drawn from
  Figure figure;           // corner points, world units
  float cornerRadius = 0;  // rounding of the corners, world units
};

Figure Staircase(int steps, bool upFirst, float step = 0.5f) {
  Figure f{{0, 0}};
  glm::vec2 p(0.f);
  for (int i = 0; i < steps; ++i) {
    p += upFirst ? glm::vec2(0, step) : glm::vec2(step, 0);
    f.push_back(p);
    p += upFirst ? glm::vec2(step, 0) : glm::vec2(0, step);
    f.push_back(p);
  }
  return f;
}

Figure Arch(float height, float width) { return {{0, 0}, {0, height}, {width, height}, {width, 0}}; }

std::vector<TriggerSource> Sources() {
  const BoneType rf = BoneType::RightFoot, lf = BoneType::LeftFoot, rh = BoneType::RightHand,
                 lh = BoneType::LeftHand;
  return {
      // The skills' own demonstrations (preview and start screen), by English name.
      {"Run", "走る", rf, {{0, 0}, {2, 0}}},
      {"JumpHighKick", "ジャンプハイキック", rf, Staircase(3, false)},
      {"ChargePunch", "ためパンチ", rh, {{0, 0}, {-1, 0}, {1, 0}}},
      {"JumpGroundPunch", "ジャンプ地面パンチ", rh, {{0, 0}, {0, 1.5f}, {1.5f, 1.5f}, {1.5f, 0}}},
      {"BackJump", "バックジャンプ", rf, {{0, 0}, {-1.5f, 0}}},
      {"ReverseRollingKick", "逆ローリングキック", rf, Arch(2, 2)},
      {"ContinuousPunch", "連続パンチ", rh, {{0, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}}},
      {"Upper", "アッパー", rh, {{0, 0}, {0, 2.5f}}},
      {"JumpRollingKick", "旋風脚", rf, {{0, 0}, {-1, 0}, {-1, 1.5f}, {1.5f, 1.5f}, {1.5f, 0}}},
      // The enemies' attacks.
      {"Demo", "ためパンチ", rh, {{0, 0}, {0.5f, 0}, {0.5f, 2}}},
      {"TamePunch", "ためパンチ", rh, {{0, 0}, {-1, 0}, {1, 0}}},
      {"JumpHightKick1", "ジャンプハイキック", rf, Staircase(3, false)},
      {"JumpHightKick2", "ジャンプハイキック", lf, Staircase(3, true)},
      {"JumpHightKick3", "ジャンプハイキック", rf, Staircase(4, false)},
      {"JumpHightKick4", "ジャンプハイキック", lf, Staircase(4, true)},
      {"JumpHightKick5star", "ジャンプハイキック", rf, Staircase(4, false), 0.1f},
      {"JumpHightKick6arrow", "ジャンプハイキック", rf, Staircase(3, true), 0.1f},
      {"JumpHightKick7m", "ジャンプハイキック", lf, Staircase(3, false), 0.1f},
      {"ReverseRollingKick_2", "逆ローリングキック", rf, Arch(2, 2)},
      {"ReverseRollingKick3", "逆ローリングキック", lf, Arch(2, 2), 0.2f},
      {"ReverseRollingKick5M", "逆ローリングキック", rf, Arch(2, 2.5f)},
      {"ReverseRollingKick6E", "逆ローリングキック", rf, Arch(2.5f, 2)},
      {"ReverseRollingKick7B", "逆ローリングキック", lf, Arch(2, 2), 0.3f},
      {"ReverseRollingKick8triangle", "逆ローリングキック", rf, {{0, 0}, {0.25f, 2}, {1.75f, 2}, {2, 0}}},
      {"ReverseRollingKick10T", "逆ローリングキック", rf, Arch(2.5f, 2.5f), 0.2f},
      {"DoublePunch", "ダブルパンチ", rh, {{0, 0}, {2.5f, 0}, {1, 0}, {2.5f, 0}}},
      {"JumpHammer", "ジャンプ地面パンチ", rh, {{0, 0}, {0, 1.5f}, {2, 1.5f}, {2, 0}}},
      {"CometPunch", "連続パンチ", rh, {{0, 0}, {2, 0}, {1, 0}, {2, 0}}},
      {"CometPunch2star", "連続パンチ", lh, {{0, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 0}}},
  };
}

// Rounds a float to 4 decimals so the files read well; the capture's spacing
// is 0.1, far coarser.
float Tidy(float v) {
  const float r = std::round(v * 10000.f) / 10000.f;
  return r == 0.f ? 0.f : r;
}

drawfight::SkillTrigger Build(const TriggerSource& source) {
  // A steady, even hand: no slant, no tremor, one size; only the corner rounding.
  drawfight::HumanStrokeStyle style;
  style.minScale = style.maxScale = 1.f;
  style.maxRotationDegrees = 0.f;
  style.minSpeed = style.maxSpeed = 1.f;
  style.speedWobble = 0.f;
  style.cornerSlowdown = 0.f;
  style.maxTremor = 0.f;
  style.maxCornerRadius = source.cornerRadius;
  style.maxRestFrames = 0;
  drawfight::HumanStrokeGenerator hand([] { return 1.f; }, style);

  drawfight::StrokeCapture capture;
  capture.Press();
  for (const glm::vec3& p : hand.Draw(source.figure)) capture.HoldPoint(p, {});
  std::vector<glm::vec3> skillInputs;
  drawfight::SkillTrigger trigger;
  trigger.animationName = source.key;
  trigger.boneType = source.boneType;
  capture.Release(1.f, skillInputs, trigger.skillSearchInputs);
  for (glm::vec3& p : trigger.skillSearchInputs) p = glm::vec3(Tidy(p.x), Tidy(p.y), 0.f);
  return trigger;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : DRAWFIGHT_ASSETS_DIR;
  const std::filesystem::path folder = assets / "SkillTriggers";
  drawfight::SkillLibrary library;
  library.SetSkillNames(nullptr);

  std::vector<std::pair<std::string, drawfight::SkillTrigger>> built;
  bool good = true;
  for (const TriggerSource& source : Sources()) {
    drawfight::SkillTrigger trigger = Build(source);
    const auto skill = library.GetSkill(trigger.skillSearchInputs, trigger.boneType);
    const std::string recognised = skill ? skill->animationName : "(none)";
    std::printf("%-28s %-22s %3zu points  recognised %s (score %.2f)\n", source.name, source.key,
                trigger.skillSearchInputs.size(), recognised.c_str(), skill ? skill->score : -1.f);
    if (recognised != source.key) {
      std::fprintf(stderr, "make_skill_triggers: %s is recognised as %s, not %s\n", source.name, recognised.c_str(),
                   source.key);
      good = false;
    }
    built.emplace_back(source.name, std::move(trigger));
  }
  if (!good) return 1;

  std::filesystem::create_directories(folder);
  for (const auto& [name, trigger] : built) {
    std::ofstream file(folder / (name + ".json"), std::ios::binary);
    file << trigger.Save();
    if (!file) {
      std::fprintf(stderr, "make_skill_triggers: cannot write %s\n", (folder / (name + ".json")).string().c_str());
      return 1;
    }
  }
  std::printf("wrote %zu triggers to %s\n", built.size(), folder.string().c_str());
  return 0;
}
