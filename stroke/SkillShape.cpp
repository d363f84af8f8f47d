#include "stroke/SkillShape.h"

namespace drawfight {
namespace {

using Form = std::vector<glm::vec2>;

// A staircase of `steps` half-unit steps, forward first or up first.
Form Staircase(int steps, bool upFirst) {
  Form form{{0.f, 0.f}};
  glm::vec2 p(0.f);
  for (int i = 0; i < steps; ++i) {
    p += upFirst ? glm::vec2(0.f, 0.5f) : glm::vec2(0.5f, 0.f);
    form.push_back(p);
    p += upFirst ? glm::vec2(0.5f, 0.f) : glm::vec2(0.f, 0.5f);
    form.push_back(p);
  }
  return form;
}

std::vector<SkillShape> MakeShapes() {
  return {
      // A straight forward line.
      {"走る", BoneType::LeftFoot_RightFoot, {Form{{0, 0}, {1, 0}}, Form{{0, 0}, {2, 0}}, Form{{0, 0}, {3, 0}}}},
      // A rising diagonal staircase.
      {"ジャンプハイキック", BoneType::LeftFoot_RightFoot,
       {Staircase(3, false), Staircase(3, true), Staircase(4, false), Staircase(4, true)}},
      // An arch: up, forward, down.
      {"逆ローリングキック", BoneType::LeftFoot_RightFoot, {Form{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}},
      // Pull back and thrust, or forward then straight up.
      {"ためパンチ", BoneType::LeftHand_RightHand,
       {Form{{0, 0}, {-1, 0}, {1, 0}}, Form{{0, 0}, {0.5f, 0}, {0.5f, 2}}}},
      // Up, forward, down onto the ground.
      {"ジャンプ地面パンチ", BoneType::LeftHand_RightHand,
       {Form{{0, 0}, {0, 1.5f}, {1.5f, 1.5f}, {1.5f, 0}}, Form{{0, 0}, {0, 1.5f}, {2, 1.5f}, {2, 0}},
        Form{{0, 0}, {0, 1.5f}, {2.5f, 1.5f}, {2.5f, 0}}}},
      // Forward, back, forward.
      {"ダブルパンチ", BoneType::LeftHand_RightHand, {Form{{0, 0}, {2.5f, 0}, {1, 0}, {2.5f, 0}}}},
      // Forward, then back-and-forth zigzags.
      {"連続パンチ", BoneType::LeftHand_RightHand,
       {Form{{0, 0}, {2, 0}, {1, 0}, {2, 0}}, Form{{0, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 0}},
        Form{{0, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}}}},
      // A straight backward line.
      {"バックジャンプ", BoneType::LeftFoot_RightFoot,
       {Form{{0, 0}, {-1.5f, 0}}, Form{{0, 0}, {-2, 0}}, Form{{0, 0}, {-3, 0}}}},
      // A vertical line up, or a rising staircase.
      {"アッパー", BoneType::LeftHand_RightHand,
       {Form{{0, 0}, {0, 2}}, Form{{0, 0}, {0, 3}}, Staircase(4, false)}},
      // Back, up, forward past the start, down.
      {"旋風脚", BoneType::LeftFoot_RightFoot,
       {Form{{0, 0}, {-1, 0}, {-1, 1.5f}, {1.5f, 1.5f}, {1.5f, 0}},
        Form{{0, 0}, {-1.5f, 0}, {-1.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 0}},
        Form{{0, 0}, {-1.5f, 0}, {-1.5f, 1.5f}, {2, 1.5f}, {2, 0}}}},
  };
}

}  // namespace

const std::vector<SkillShape>& SkillShapes() {
  static const std::vector<SkillShape> shapes = MakeShapes();
  return shapes;
}

const SkillShape* FindSkillShape(std::string_view key) {
  for (const SkillShape& shape : SkillShapes()) {
    if (shape.key == key) return &shape;
  }
  return nullptr;
}

}  // namespace drawfight
