/*
 * Writes small JSON templates to a temporary folder and builds scene objects from them.
 * Registration ties JSON keys to members of a component; Instantiate then reads a template by its
 * path without the extension, fills in fields and references, and wakes the components. The tests
 * share one context per test, so its template cache lasts from one Instantiate call to the next.
 * Bad content is watched through the log, since the objects that did load are still returned.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log.h"
#include "tests/support/SteppingFixture.h"

namespace {

using host::Component;
using host::Ref;
using host::SceneObject;

struct Mover : Component {
  float speed = 1;
  std::string label;
  glm::vec3 offset{0};
  std::vector<int> steps;
  Ref<SceneObject> wheel;
  // Holds what Awake saw, because the reference read later in a test would not tell when it was
  // filled in.
  bool awokeWithWheel = false;
  void Awake() override { awokeWithWheel = static_cast<bool>(wheel); }
};

class InstantiateTest : public ::testing::Test {
 protected:
  testing_support::TempDir assets;
  // Created in SetUp, as its options need the folder's path. Declared after the folder, so it is
  // destroyed first and the folder outlives the resources that read from it.
  std::unique_ptr<host::ScopedHostContext> context;

  void SetUp() override {
    host::HostContext::Options options;
    options.assetsRoot = assets.Path();
    context = std::make_unique<host::ScopedHostContext>(options);
    (*context)->registry.Register<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("label", &Mover::label)
        .Field("offset", &Mover::offset)
        .Field("steps", &Mover::steps)
        .Field("wheel", &Mover::wheel);
  }
  void Write(const std::string& path, const std::string& text) {
    auto file = assets.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary: it closes at the end of this statement, so the text is on disk
    // before a template is loaded.
    std::ofstream(file) << text;
  }
  SceneObject* Instantiate(const std::string& path) {
    return host::Instantiate((*context)->Templates(), path, nullptr);
  }
};

TEST_F(InstantiateTest, BuildsTheTreeWithFieldsAndReferencesBeforeAwake) {
  Write("Props/Car.json", R"({"name":"Car","position":[1,0,0],"components":[
      {"type":"Mover","speed":4.5,"label":"car","offset":[0,1,2],"steps":[1,2,3],"wheel":"Body/Wheel"}],
      "children":[{"name":"Body","children":[{"name":"Wheel","layer":6}]}]})");
  SceneObject* car = Instantiate("Props/Car");
  ASSERT_NE(car, nullptr);
  auto* mover = car->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->speed, 4.5f);
  EXPECT_EQ(mover->label, "car");
  EXPECT_EQ(mover->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(mover->wheel.Get(), car->FindPath("Body/Wheel"));
  // The wheel is two levels below the car, so the whole tree has to exist before references are
  // resolved, and that in turn has to happen before Awake.
  EXPECT_TRUE(mover->awokeWithWheel);
  EXPECT_EQ(car->FindPath("Body/Wheel")->Layer(), 6);
  EXPECT_FLOAT_EQ(car->Position().x, 1);
  EXPECT_TRUE(car->ActiveInHierarchy());
}

TEST_F(InstantiateTest, NestedTemplatesStartFromTheirBase) {
  Write("Base.json", R"({"name":"Base","components":[{"type":"Mover","speed":2}],"children":[{"name":"Part"}]})");
  Write("Derived.json", R"({"template":"Base","name":"Derived","components":[{"type":"Mover","override":true,"speed":7}]})");
  SceneObject* o = Instantiate("Derived");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Name(), "Derived");
  // The override flag changes the Mover that came from the base; a second one beside it would make
  // this 2. The speed goes from 2 to 7, and the base's child is kept.
  EXPECT_EQ(o->GetComponents<Mover>().size(), 1u);
  EXPECT_FLOAT_EQ(o->GetComponent<Mover>()->speed, 7);
  EXPECT_NE(o->FindPath("Part"), nullptr);
}

TEST_F(InstantiateTest, BadContentIsReportedWithFileAndPathAndTheRestLoads) {
  // Three separate faults: text where a number belongs, an unknown component type, and a number in
  // the list of children. The valid label and child next to them show that loading goes on after
  // each.
  Write("Broken.json", R"({"name":"Broken","components":[{"type":"Mover","speed":"fast","label":"ok"},
      {"type":"NoSuchKind"}],"children":[{"name":"Fine"}, 5]})");
  std::vector<std::string> errors;
  int id = host::Log::AddListener([&](const host::LogMessage& m) {
    if (m.level == host::LogLevel::Error) errors.push_back(m.text);
  });
  SceneObject* o = nullptr;
  {
    host::ScopedExpectErrors expect;
    o = Instantiate("Broken");
  }
  // The listener holds a reference to the local errors list, so it has to go before any assertion
  // can leave the test.
  host::Log::RemoveListener(id);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetComponent<Mover>()->label, "ok");
  EXPECT_FLOAT_EQ(o->GetComponent<Mover>()->speed, 1) << "a bad field keeps its default";
  EXPECT_NE(o->FindPath("Fine"), nullptr);
  // Asserted rather than expected, because the lines below index into the list. The order is that
  // of loading: components first, then children, with positions counted from 0.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Broken: /components/0/speed"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("/components/1"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("/children/1"), std::string::npos) << errors[2];
}

TEST_F(InstantiateTest, MalformedJsonIsAnErrorNotACrash) {
  Write("Truncated.json", R"({"name":"T","children":[)");
  host::ScopedExpectErrors expect;
  EXPECT_EQ(Instantiate("Truncated"), nullptr);
  // One error for the whole file, without follow-up reports for what the missing end left out.
  EXPECT_EQ(expect.Count(), 1);
}

TEST(ResourcePaths, OnlyPathsInsideTheAssetsFolderAreAccepted) {
  struct Case {
    // A string with its own length, so that the case with a zero byte keeps all 3 characters; a
    // plain C string would end after the "a" and test something else.
    std::string path;
    bool safe;
  } cases[] = {
      {"Levels/Level_01", true},   {"LevelLists/Default", true}, {"../etc/passwd", false},
      {"Levels/../../x", false},   {"/etc/passwd", false},       {"Levels\\Level_01", false},
      {std::string("a\0b", 3), false}, {"", false},              {"Levels//Level_01", false},
      {"./Levels", false},         {"C:/x", false},              {"Levels/\x01", false},
  };
  for (const Case& c : cases) EXPECT_EQ(host::Resources::IsSafePath(c.path), c.safe) << c.path;
}

}  // namespace

namespace {

// A released template is parsed again from its file on the next use (so a
// level's parse need not be kept between levels); the templates it used stay.
TEST_F(InstantiateTest, AReleasedTemplateIsReadAgainAndItsBasesStayCached) {
  Write("Base.json", R"({"name":"Base","components":[{"type":"Mover","speed":2}]})");
  Write("Levels/Big.json", R"({"name":"Big","children":[{"template":"Base","position":[1,0,0]}]})");
  // Loading the big template also brings Base into the cache, which is what the later checks start
  // from.
  ASSERT_NE(Instantiate("Levels/Big"), nullptr);
  host::Resources& resources = (*context)->resources;
  resources.Release("Levels/Big");
  resources.Release("Levels/Missing");  // nothing held: no effect
  EXPECT_FALSE(resources.IsCached("Levels/Big"));
  EXPECT_TRUE(resources.IsCached("Base"));

  // The changed name and the second child show where the next load comes from: a copy still in the
  // cache would give "Big" with one child.
  Write("Levels/Big.json", R"({"name":"Bigger","children":[{"template":"Base"},{"template":"Base"}]})");
  SceneObject* again = Instantiate("Levels/Big");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Name(), "Bigger");
  EXPECT_EQ(again->ChildCount(), 2u);
  EXPECT_FLOAT_EQ(again->Child(0).GetComponent<Mover>()->speed, 2);
}

}  // namespace
