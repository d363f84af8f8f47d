/*
 * Checks how a drawn stroke becomes a skill. SetSkillNames fills a library from the built-in
 * table, either with the named skills or, given a null pointer, with all of them. GetSkill then
 * snaps the stroke to a half-unit grid, scores each template held and returns the one with the
 * lowest score, leaving the scores on the templates, where the tests read them. Template order
 * carries meaning throughout: it decides ties, and template numbers in the tests count from 1
 * while vector indexes count from 0.
 */
#include "stroke/SkillLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "stroke/BuiltInSkills.h"

namespace drawfight {
namespace {

using Points = std::vector<glm::vec3>;

// World-unit stroke from grid points (one grid unit is 0.5 world units).
Points FromGrid(const std::vector<std::pair<int, int>>& grid) {
  // Halves are exact in binary, so snapping gives back the same integers: grid (3, 0) becomes
  // world (1.5, 0, 0) and snaps to 3 again.
  Points points;
  for (const auto& [x, y] : grid) points.emplace_back(0.5f * x, 0.5f * y, 0.f);
  return points;
}

TEST(BuiltInSkills, ThirtySevenTemplatesInTableOrder) {
  SkillLibrary library;
  library.SetSkillNames(nullptr);
  ASSERT_EQ(37u, library.skills().size());
  // Spot checks of the table: sizes and weights of a few templates.
  const auto& t = library.skills();
  // Index i is template i + 1, and z of an input is its weight. Template 16, at index 15, has its
  // heavy run at points 2 to 4, which are indexes 1 to 3: so index 2 weighs 5 and index 4 weighs
  // 1.
  EXPECT_EQ("走る", t[0]->animationName);
  EXPECT_EQ(2u, t[0]->inputs.size());
  EXPECT_EQ(5.f, t[0]->inputs[1].z);
  EXPECT_EQ(11u, t[9]->inputs.size());
  EXPECT_EQ("ためパンチ", t[15]->animationName);
  EXPECT_EQ(5.f, t[15]->inputs[2].z);
  EXPECT_EQ(1.f, t[15]->inputs[4].z);
  EXPECT_EQ("ジャンプ地面パンチ", t[19]->animationName);
  EXPECT_EQ(1.f, t[19]->inputs[3].z);
  EXPECT_EQ(5.f, t[19]->inputs[8].z);
  EXPECT_EQ(1.f, t[19]->inputs[9].z);
  EXPECT_EQ("ダブルパンチ", t[20]->animationName);
  EXPECT_EQ("ダメージノックバック", t[20]->damageAnimation);
  EXPECT_EQ(glm::vec3(-1, 0, 1), t[26]->inputs[0]);  // backward lines start behind the start
  EXPECT_EQ(1.f, t[30]->inputs[1].z);
  EXPECT_EQ(5.f, t[30]->inputs[2].z);
  EXPECT_EQ(17u, t[36]->inputs.size());
  EXPECT_EQ(BoneType::LeftFoot_RightFoot, t[36]->boneType);
  EXPECT_EQ(BoneType::LeftHand_RightHand, t[33]->boneType);
}

// The templates exactly as the move list tables them: key, grid points in
// drawing order, and the 1-based run of points that weigh 5 (0–0: none).
TEST(BuiltInSkills, EveryTemplateIsAsTabled) {
  // One row per template, compared by position with the filled library, so the row order is part
  // of what is tested. Both ends of the heavy run are included.
  struct Row {
    const char* key;
    const char* points;  // "(x,y) (x,y) ..."
    int heavyFrom, heavyTo;
  };
  const std::vector<Row> table = {
      {"走る", "(0,0) (1,0)", 2, 2},
      {"走る", "(0,0) (1,0) (2,0)", 2, 3},
      {"走る", "(0,0) (1,0) (2,0) (3,0)", 2, 4},
      {"走る", "(0,0) (1,0) (2,0) (3,0) (4,0)", 2, 5},
      {"走る", "(0,0) (1,0) (2,0) (3,0) (4,0) (5,0)", 2, 6},
      {"走る", "(0,0) (1,0) (2,0) (3,0) (4,0) (5,0) (6,0)", 2, 7},
      {"走る", "(0,0) (1,0) (2,0) (3,0) (4,0) (5,0) (6,0) (7,0)", 2, 8},
      {"走る", "(0,0) (1,0) (2,0) (3,0) (4,0) (5,0) (6,0) (7,0) (8,0)", 2, 9},
      {"走る", "(0,0) (1,0) (2,0) (3,0) (4,0) (5,0) (6,0) (7,0) (8,0) (9,0)", 2, 10},
      {"走る", "(0,0) (1,0) (2,0) (3,0) (4,0) (5,0) (6,0) (7,0) (8,0) (9,0) (10,0)", 2, 11},
      {"ジャンプハイキック", "(0,0) (1,0) (1,1) (2,1) (2,2) (3,2) (3,3)", 0, 0},
      {"ジャンプハイキック", "(0,0) (0,1) (1,1) (1,2) (2,2) (2,3) (3,3)", 0, 0},
      {"ジャンプハイキック", "(0,0) (1,0) (1,1) (2,1) (2,2) (3,2) (3,3) (4,3) (4,4)", 0, 0},
      {"ジャンプハイキック", "(0,0) (0,1) (1,1) (1,2) (2,2) (2,3) (3,3) (3,4) (4,4)", 0, 0},
      {"逆ローリングキック", "(0,0) (0,1) (0,2) (0,3) (0,4) (1,4) (2,4) (3,4) (4,4) (4,3) (4,2) (4,1) (4,0)", 0, 0},
      {"ためパンチ", "(0,0) (-1,0) (-2,0) (-1,0) (0,0) (1,0) (2,0)", 2, 4},
      {"ためパンチ", "(0,0) (1,0) (1,1) (1,2) (1,3) (1,4)", 2, 6},
      {"ジャンプ地面パンチ", "(0,0) (0,1) (0,2) (0,3) (1,3) (2,3) (3,3) (3,2) (3,1) (3,0)", 5, 7},
      {"ジャンプ地面パンチ", "(0,0) (0,1) (0,2) (0,3) (1,3) (2,3) (3,3) (4,3) (4,2) (4,1) (4,0)", 5, 8},
      {"ジャンプ地面パンチ", "(0,0) (0,1) (0,2) (0,3) (1,3) (2,3) (3,3) (4,3) (5,3) (5,2) (5,1) (5,0)", 5, 9},
      {"ダブルパンチ", "(0,0) (1,0) (2,0) (3,0) (4,0) (5,0) (4,0) (3,0) (2,0) (3,0) (4,0) (5,0)", 0, 0},
      {"連続パンチ", "(0,0) (1,0) (2,0) (3,0) (4,0) (3,0) (2,0) (3,0) (4,0)", 0, 0},
      {"連続パンチ", "(0,0) (1,0) (2,0) (3,0) (4,0) (3,0) (2,0) (3,0) (4,0) (3,0)", 0, 0},
      {"連続パンチ", "(0,0) (1,0) (2,0) (3,0) (4,0) (3,0) (2,0) (3,0) (4,0) (3,0) (2,0)", 0, 0},
      {"連続パンチ", "(0,0) (1,0) (2,0) (3,0) (4,0) (3,0) (2,0) (3,0) (4,0) (3,0) (2,0) (3,0)", 0, 0},
      {"連続パンチ", "(0,0) (1,0) (2,0) (3,0) (4,0) (3,0) (2,0) (3,0) (4,0) (3,0) (2,0) (3,0) (4,0)", 0, 0},
      {"バックジャンプ", "(-1,0) (-2,0) (-3,0)", 0, 0},
      {"バックジャンプ", "(-1,0) (-2,0) (-3,0) (-4,0)", 0, 0},
      {"バックジャンプ", "(-1,0) (-2,0) (-3,0) (-4,0) (-5,0)", 0, 0},
      {"バックジャンプ", "(-1,0) (-2,0) (-3,0) (-4,0) (-5,0) (-6,0)", 0, 0},
      {"アッパー", "(0,0) (0,1) (0,2) (0,3) (0,4)", 3, 5},
      {"アッパー", "(0,0) (0,1) (0,2) (0,3) (0,4) (0,5)", 3, 6},
      {"アッパー", "(0,0) (0,1) (0,2) (0,3) (0,4) (0,5) (0,6)", 3, 7},
      {"アッパー", "(0,0) (1,0) (1,1) (2,1) (2,2) (3,2) (3,3) (4,3) (4,4)", 3, 9},
      {"旋風脚", "(0,0) (-1,0) (-2,0) (-2,1) (-2,2) (-2,3) (-1,3) (0,3) (1,3) (2,3) (3,3) (3,2) (3,1) (3,0)", 0, 0},
      {"旋風脚", "(0,0) (-1,0) (-2,0) (-3,0) (-3,1) (-3,2) (-3,3) (-2,3) (-1,3) (0,3) (1,3) (2,3) (3,3) (3,2) (3,1) (3,0)", 0, 0},
      {"旋風脚", "(0,0) (-1,0) (-2,0) (-3,0) (-3,1) (-3,2) (-3,3) (-2,3) (-1,3) (0,3) (1,3) (2,3) (3,3) (4,3) (4,2) (4,1) (4,0)", 0, 0},
  };
  // Limb class and reaction of each skill.
  const std::map<std::string, std::pair<BoneType, std::string>> skills = {
      {"走る", {BoneType::LeftFoot_RightFoot, "ダメージ1"}},
      {"ジャンプハイキック", {BoneType::LeftFoot_RightFoot, "ダメージ1"}},
      {"逆ローリングキック", {BoneType::LeftFoot_RightFoot, "ダメージ2"}},
      {"ためパンチ", {BoneType::LeftHand_RightHand, "ダメージ1"}},
      {"ジャンプ地面パンチ", {BoneType::LeftHand_RightHand, "ダメージ2"}},
      {"ダブルパンチ", {BoneType::LeftHand_RightHand, "ダメージノックバック"}},
      {"連続パンチ", {BoneType::LeftHand_RightHand, "ダメージ1"}},
      {"バックジャンプ", {BoneType::LeftFoot_RightFoot, "ダメージ1"}},
      {"アッパー", {BoneType::LeftHand_RightHand, "ダメージ2"}},
      {"旋風脚", {BoneType::LeftFoot_RightFoot, "ダメージ2"}},
  };
  // A null list asks for all skills, which puts the whole table into the library in its own order.
  SkillLibrary library;
  library.SetSkillNames(nullptr);
  ASSERT_EQ(table.size(), library.skills().size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE("template " + std::to_string(i + 1));
    const SkillData& t = *library.skills()[i];
    EXPECT_EQ(table[i].key, t.animationName);
    // Stops the test here for an unknown key, since the at calls below would throw.
    ASSERT_TRUE(skills.count(t.animationName));
    EXPECT_EQ(skills.at(t.animationName).first, t.boneType);
    EXPECT_EQ(skills.at(t.animationName).second, t.damageAnimation);
    Points expected;
    std::istringstream in(table[i].points);
    char open = 0, comma = 0, close = 0;
    int x = 0, y = 0;
    // Reads one "(x,y)" per pass. Extracting a char skips blanks, so the gaps between points need
    // no handling, and the loop ends when the text runs out.
    while (in >> open >> x >> comma >> y >> close) {
      const int number = static_cast<int>(expected.size()) + 1;
      // Numbers start at 1, so the run 0–0 matches no point. The row "(0,0) (1,0)" with run 2–2
      // gives (0, 0, 1) and (1, 0, 5).
      const bool heavy = number >= table[i].heavyFrom && number <= table[i].heavyTo;
      expected.emplace_back(static_cast<float>(x), static_cast<float>(y), heavy ? 5.f : 1.f);
    }
    // Exact comparison is fine here because small whole numbers have exact float values.
    EXPECT_EQ(expected, t.inputs);
  }
}

struct RecognitionCase {
  const char* name;
  Points stroke;      // world units relative to the start
  BoneType marker;
  const std::vector<std::string>* owned;  // nullptr = all ten
  const char* expectedKey;
  int expectedTemplate;  // number in the built-in table, whatever the library holds
  float expectedScore;
};

TEST(SkillLibraryRecognition, EdgeCases) {
  const float maxFloat = std::numeric_limits<float>::max();
  // The cases keep pointers to these lists, so the lists have to live as long as the table of
  // cases.
  const std::vector<std::string> runOnly{"走る"};
  const std::vector<std::string> backOnly{"バックジャンプ"};
  // Holds both foot and hand skills, so the hand stroke has foot templates to refuse. Among the
  // hand ones, template 17 scores about 47.4, ahead of template 18 at about 54.7 and template 16
  // at 64.
  const std::vector<std::string> starting{"走る", "ジャンプハイキック", "ためパンチ", "ジャンプ地面パンチ", "バックジャンプ"};
  // Five grid points from 0 to 4. Template 4 has the same five, so every distance is 0 and so is
  // the score.
  const Points forward2 = FromGrid({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  // The expected scores pair points by position, add distance times the template point's weight,
  // and add a flat 5 for each point that one side has more than the other. A tap is just (0, 0):
  // it meets the first point of template 1 at distance 0 and lacks the second, giving 5. That 5 is
  // not multiplied by the missing point's weight, or it would be 25. A limb that a template does
  // not take scores the largest float, so for Body all templates tie and the first one wins.
  const std::vector<RecognitionCase> cases = {
      {"2-unit forward line from a foot", forward2, BoneType::RightFoot, nullptr, "走る", 4, 0.f},
      // Template 17 (forward then up) is the best hand fit: 5 × (√2 + √8 + √18) + 5 × 1.
      {"same line from a hand skips the foot templates", forward2, BoneType::LeftHand, &starting, "ためパンチ", 17,
       5.f * (std::sqrt(2.f) + std::sqrt(8.f) + std::sqrt(18.f)) + 5.f},
      {"a Body stroke fits nothing: the first template wins", forward2, BoneType::Body, &runOnly, "走る", 1, maxFloat},
      {"a tap is the start point alone", {}, BoneType::LeftFoot, &runOnly, "走る", 1, 5.f},
      {"backward line matches template 28", FromGrid({{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}), BoneType::LeftFoot,
       &backOnly, "バックジャンプ", 28, 4.f},
      {"consecutive duplicates collapse", FromGrid({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}}), BoneType::RightFoot,
       &runOnly, "走る", 2, 0.f},
      {"snapping: 0.24 stays, 0.26 moves", {{0.24f, 0, 0}, {0.26f, 0, 0}}, BoneType::RightFoot, &runOnly, "走る", 1,
       0.f},
      {"the arch from a foot", FromGrid({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4},
                                         {4, 3}, {4, 2}, {4, 1}, {4, 0}}),
       BoneType::LeftFoot, nullptr, "逆ローリングキック", 15, 0.f},
      {"a vertical line from a hand", FromGrid({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}),
       BoneType::RightHand, nullptr, "アッパー", 32, 0.f},
  };
  for (const RecognitionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new library for each case, because SetSkillNames adds to what is already held.
    SkillLibrary library;
    library.SetSkillNames(c.owned);
    const std::shared_ptr<SkillData> chosen = library.GetSkill(c.stroke, c.marker);
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ(c.expectedKey, chosen->animationName);
    // The number refers to the full table, not to the place in this library: with only the back
    // jumps loaded, the second template still reports 28.
    EXPECT_EQ(c.expectedTemplate, library.TemplateNumber(chosen.get()));
    EXPECT_NEAR(c.expectedScore, chosen->score, 1e-3f);
  }
}

TEST(SkillLibraryRecognition, HandStrokeScoresEveryFootTemplateAtTheLargestFloat) {
  SkillLibrary library;
  library.SetSkillNames(nullptr);
  // The returned skill is not needed. The call is made for the scores that it leaves on every
  // template, refused ones included.
  library.GetSkill(FromGrid({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), BoneType::RightHand);
  for (const auto& skill : library.skills()) {
    if (skill->boneType == BoneType::LeftFoot_RightFoot) {
      EXPECT_EQ(std::numeric_limits<float>::max(), skill->score) << skill->animationName;
    } else {
      EXPECT_LT(skill->score, std::numeric_limits<float>::max()) << skill->animationName;
    }
  }
}

TEST(SkillLibraryRecognition, BackJumpTemplateScores) {
  SkillLibrary library;
  const std::vector<std::string> backOnly{"バックジャンプ"};
  library.SetSkillNames(&backOnly);
  // The stroke starts at 0 while the back jump templates start at -1, so each pair is one cell
  // apart. Template 27 has three points against the stroke's four: three distances of 1 plus 5 for
  // the extra point. Template 28 has four points and so pays only the distances.
  library.GetSkill(FromGrid({{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}), BoneType::RightFoot);
  EXPECT_FLOAT_EQ(8.f, library.skills()[0]->score);  // template 27: 3 + 5
  EXPECT_FLOAT_EQ(4.f, library.skills()[1]->score);  // template 28: 1 + 1 + 1 + 1
}

TEST(SkillLibraryRecognition, EmptyLibraryGivesNone) {
  SkillLibrary library;
  const std::vector<std::string> none;
  // An empty list means no skills, unlike a null pointer, which means all of them. With no
  // template to choose from, GetSkill returns null instead of falling back to a first one.
  library.SetSkillNames(&none);
  EXPECT_TRUE(library.skills().empty());
  EXPECT_EQ(nullptr, library.GetSkill(Points{{1, 0, 0}}, BoneType::RightFoot));
}

TEST(SkillLibrary, FillingTwiceDoublesAndKeyLookupFindsTheFirstCopy) {
  SkillLibrary library;
  const std::vector<std::string> owned{"走る", "アッパー"};
  library.SetSkillNames(&owned);
  // Ten templates for the first skill and four for the second, in table order, so the second skill
  // begins at index 10.
  ASSERT_EQ(14u, library.skills().size());
  library.SetSkillNames(nullptr);
  // Filling again appends and does not replace, so these two skills are now held twice. Lookup by
  // key returns the copy nearest the front.
  EXPECT_EQ(14u + 37u, library.skills().size());
  EXPECT_EQ(library.skills()[0], library.GetSkill("走る"));
  EXPECT_EQ(library.skills()[10], library.GetSkill("アッパー"));
  EXPECT_EQ(nullptr, library.GetSkill("存在しない"));
  // A chosen template outlives a refill of its library.
  const std::shared_ptr<SkillData> kept = library.GetSkill("走る");
  // Clear drops the library's own references; the shared pointer in kept is what keeps the
  // template alive.
  library.Clear();
  EXPECT_EQ("走る", kept->animationName);
}

TEST(SkillLibrary, SnapToGridRoundsHalvesToEven) {
  // Snapping doubles the world value and rounds. The quarters are exact floats and therefore true
  // ties: 0.25 gives 0.5 and goes to 0, 0.75 gives 1.5 and goes to 2, 1.25 gives 2.5 and goes to
  // 2. Rounding halves away from zero would turn the first into 1 and the last into 3. For -0.25 a
  // result of negative zero passes as well, since it compares equal to 0.
  const std::vector<std::pair<float, float>> cases = {
      {0.24f, 0.f}, {0.26f, 1.f}, {0.25f, 0.f}, {0.75f, 2.f}, {1.25f, 2.f}, {-0.25f, 0.f},
      {-0.75f, -2.f}, {-0.26f, -1.f}, {2.f, 4.f}, {-1.f, -2.f},
  };
  for (const auto& [world, grid] : cases) EXPECT_EQ(grid, SkillLibrary::SnapToGrid(world)) << world;
}

TEST(SkillLibrary, GridStrokeKeepsReturnsToEarlierCells) {
  Points grid;
  // Only neighbouring repeats collapse: the second (1, 0) goes, while the later visits to (0, 0)
  // and (1, 0) stay. Removing all repeats would make a back-and-forth punch look like a plain
  // line.
  SkillLibrary::ToGridStroke(FromGrid({{0, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}}), grid);
  EXPECT_EQ((Points{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}}), grid);
}

TEST(SkillLibrary, NonFiniteStrokeDoesNotCrash) {
  SkillLibrary library;
  library.SetSkillNames(nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Which skill comes back is left open; the test asks only that a filled library still returns
  // one when coordinates are not numbers.
  EXPECT_NE(nullptr, library.GetSkill(Points{{nan, 0, 0}, {1, nan, 0}}, BoneType::RightFoot));
}

TEST(SkillLibrary, BoneOfEachBoneType) {
  // LastBone is the answer for types that do not stand for one bone, such as None, All and a pair
  // of limbs.
  const std::vector<std::pair<BoneType, host::HumanBone>> cases = {
      {BoneType::Body, host::HumanBone::Spine},          {BoneType::LeftHand, host::HumanBone::LeftHand},
      {BoneType::RightHand, host::HumanBone::RightHand}, {BoneType::LeftFoot, host::HumanBone::LeftFoot},
      {BoneType::RightFoot, host::HumanBone::RightFoot}, {BoneType::None, host::HumanBone::LastBone},
      {BoneType::All, host::HumanBone::LastBone},        {BoneType::LeftHand_RightHand, host::HumanBone::LastBone},
  };
  for (const auto& [type, bone] : cases) EXPECT_EQ(bone, SkillLibrary::GetBone(type)) << BoneTypeName(type);
}

// The trace and the stroke scene report the table's number, not the place in
// a library that holds only some skills (or holds them twice).
TEST(SkillLibraryTemplateNumber, IsTheTableNumberWhateverTheLibraryHolds) {
  const std::vector<std::string> owned{"ためパンチ", "バックジャンプ"};
  SkillLibrary library;
  library.SetSkillNames(&owned);
  library.SetSkillNames(&owned);  // a second fill doubles the templates
  const auto& t = library.skills();
  // Two templates plus four, filled twice. The assertion also keeps the index into expected within
  // its twelve entries.
  ASSERT_EQ(12u, t.size());
  const std::vector<int> expected{16, 17, 27, 28, 29, 30, 16, 17, 27, 28, 29, 30};
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(expected[i], library.TemplateNumber(t[i].get())) << i;

  SkillLibrary other;
  other.SetSkillNames(nullptr);
  // Templates are told apart by address, so one owned by another library is not found. Table
  // numbers start at 1, which leaves 0 free to mean none.
  EXPECT_EQ(0, library.TemplateNumber(other.skills()[0].get()));  // not in this library
  EXPECT_EQ(0, library.TemplateNumber(nullptr));
}

}  // namespace
}  // namespace drawfight
