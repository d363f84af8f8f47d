#include "stroke/BuiltInSkills.h"

namespace drawfight {
namespace {

// A straight forward line of `count` grid points from (0, 0); every point after
// the start weighs 5 so that a run of the wrong length costs little but a bend
// costs much.
BuiltInTemplate RunLine(int count) {
  BuiltInTemplate t;
  for (int x = 0; x < count; ++x) t.points.push_back({x, 0});
  t.heavyFrom = 2;
  t.heavyTo = count;
  return t;
}

std::vector<BuiltInSkill> MakeBuiltInSkills() {
  using P = std::vector<std::pair<int, int>>;
  std::vector<BuiltInSkill> skills;

  // 1: templates 1–10, forward lines of 2 to 11 points.
  BuiltInSkill run{"走る", BoneType::LeftFoot_RightFoot, "ダメージ1", {}};
  for (int count = 2; count <= 11; ++count) run.templates.push_back(RunLine(count));
  skills.push_back(run);

  // 2: templates 11–14, rising staircases.
  skills.push_back({"ジャンプハイキック", BoneType::LeftFoot_RightFoot, "ダメージ1",
                    {
                        {P{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}},
                        {P{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}},
                        {P{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}}},
                        {P{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}}},
                    }});

  // 3: template 15, an arch: up 4, forward 4, down 4.
  skills.push_back({"逆ローリングキック", BoneType::LeftFoot_RightFoot, "ダメージ2",
                    {
                        {P{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3},
                           {4, 2}, {4, 1}, {4, 0}}},
                    }});

  // 4: templates 16–17, pull back and thrust, or forward then straight up.
  skills.push_back({"ためパンチ", BoneType::LeftHand_RightHand, "ダメージ1",
                    {
                        {P{{0, 0}, {-1, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}}, 2, 4},
                        {P{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}, 2, 6},
                    }});

  // 5: templates 18–20, up 3, forward 3 to 5, down 3.
  skills.push_back({"ジャンプ地面パンチ", BoneType::LeftHand_RightHand, "ダメージ2",
                    {
                        {P{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}}, 5, 7},
                        {P{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {4, 2}, {4, 1}, {4, 0}},
                         5, 8},
                        {P{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {5, 2}, {5, 1},
                           {5, 0}},
                         5, 9},
                    }});

  // 6: template 21, forward 5, back 3, forward 3.
  skills.push_back({"ダブルパンチ", BoneType::LeftHand_RightHand, "ダメージノックバック",
                    {
                        {P{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {3, 0}, {4, 0},
                           {5, 0}}},
                    }});

  // 7: templates 22–26, forward 4 then back-and-forth zigzags of 2.
  BuiltInSkill punches{"連続パンチ", BoneType::LeftHand_RightHand, "ダメージ1", {}};
  const P zigzag{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 0}, {2, 0}, {3, 0}, {4, 0}};
  for (int count = 9; count <= 13; ++count) {
    punches.templates.push_back({P(zigzag.begin(), zigzag.begin() + count)});
  }
  skills.push_back(punches);

  // 8: templates 27–30, backward lines that start one unit behind the start.
  BuiltInSkill back{"バックジャンプ", BoneType::LeftFoot_RightFoot, "ダメージ1", {}};
  for (int count = 3; count <= 6; ++count) {
    BuiltInTemplate t;
    for (int i = 1; i <= count; ++i) t.points.push_back({-i, 0});
    back.templates.push_back(t);
  }
  skills.push_back(back);

  // 9: templates 31–34, vertical lines up, or a rising staircase.
  BuiltInSkill upper{"アッパー", BoneType::LeftHand_RightHand, "ダメージ2", {}};
  for (int count = 5; count <= 7; ++count) {
    BuiltInTemplate t;
    for (int y = 0; y < count; ++y) t.points.push_back({0, y});
    t.heavyFrom = 3;
    t.heavyTo = count;
    upper.templates.push_back(t);
  }
  upper.templates.push_back({P{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}}, 3, 9});
  skills.push_back(upper);

  // 10: templates 35–37, back 2 or 3, up 3, forward past the start, down 3.
  skills.push_back({"旋風脚", BoneType::LeftFoot_RightFoot, "ダメージ2",
                    {
                        {P{{0, 0}, {-1, 0}, {-2, 0}, {-2, 1}, {-2, 2}, {-2, 3}, {-1, 3}, {0, 3}, {1, 3}, {2, 3},
                           {3, 3}, {3, 2}, {3, 1}, {3, 0}}},
                        {P{{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}, {-3, 1}, {-3, 2}, {-3, 3}, {-2, 3}, {-1, 3}, {0, 3},
                           {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}}},
                        {P{{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}, {-3, 1}, {-3, 2}, {-3, 3}, {-2, 3}, {-1, 3}, {0, 3},
                           {1, 3}, {2, 3}, {3, 3}, {4, 3}, {4, 2}, {4, 1}, {4, 0}}},
                    }});
  return skills;
}

}  // namespace

const std::vector<BuiltInSkill>& BuiltInSkills() {
  static const std::vector<BuiltInSkill> skills = MakeBuiltInSkills();
  return skills;
}

const BuiltInSkill* FindBuiltInSkill(std::string_view key) {
  for (const BuiltInSkill& skill : BuiltInSkills()) {
    if (skill.key == key) return &skill;
  }
  return nullptr;
}

}  // namespace drawfight
