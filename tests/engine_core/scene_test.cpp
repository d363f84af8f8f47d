#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/support/SteppingFixture.h"

namespace {

using host::Component;
using host::Ref;
using host::SceneObject;

// Records every hook it receives into a shared journal.
struct Recorder : Component {
  std::vector<std::string>* journal = nullptr;
  std::string id;
  void Say(const char* what) {
    if (journal) journal->push_back(id + ":" + what);
  }
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void OnDisable() override { Say("OnDisable"); }
  void Start() override { Say("Start"); }
  void FixedUpdate() override { Say("FixedUpdate"); }
  void Update() override { Say("Update"); }
  void LateUpdate() override { Say("LateUpdate"); }
  void OnDestroy() override { Say("OnDestroy"); }
};

class SceneTest : public testing_support::SteppingFixture {
 protected:
  std::vector<std::string> journal;
  // The recorders write into journal: delete them while it still exists.
  void TearDown() override { Scene().Clear(); }
  Recorder& AddRecorder(SceneObject& o, std::string id) {
    auto& r = o.AddComponent<Recorder>();
    r.journal = &journal;
    r.id = std::move(id);
    return r;
  }
};

TEST_F(SceneTest, FindsDescendantsByPath) {
  SceneObject& root = Scene().CreateObject("Level");
  SceneObject& ui = root.CreateChild("Ui");
  SceneObject& button = ui.CreateChild("RetryButton");
  struct Case {
    const char* path;
    SceneObject* expected;
  } cases[] = {
      {"Ui/RetryButton", &button}, {"Ui", &ui}, {"", &root}, {"Ui/Missing", nullptr}, {"Missing/RetryButton", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(root.FindPath(c.path), c.expected) << c.path;
  EXPECT_EQ(Scene().Find("Level/Ui/RetryButton"), &button);
  EXPECT_EQ(button.PathFrom(&root), "Ui/RetryButton");
}

TEST_F(SceneTest, HooksRunInTheFixedOrderOfAFrame) {
  SceneObject& o = Scene().CreateObject("A");
  AddRecorder(o, "a");
  journal.clear();
  SetFrameSeconds(0.02);  // exactly one fixed step per frame
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(SceneTest, DestroyDuringTraversalIsDeferredToTheEndOfTheFrame) {
  SceneObject& a = Scene().CreateObject("A");
  SceneObject& b = Scene().CreateObject("B");
  AddRecorder(b, "b");
  struct Killer : Component {
    Ref<SceneObject> victim;
    bool sawVictimAlive = false;
    void Update() override {
      if (auto* v = victim.Get()) {
        v->GetScene().Destroy(*v);
        sawVictimAlive = victim.Get() != nullptr;  // still readable until the frame ends
      }
    }
  };
  auto& killer = a.AddComponent<Killer>();
  killer.victim = &b;
  Ref<SceneObject> bRef(&b);
  journal.clear();
  StepFrames(1);
  EXPECT_TRUE(killer.sawVictimAlive);
  EXPECT_FALSE(bRef) << "a reference to a destroyed object reads null after the frame";
  // B was destroyed before its own Update in this frame's pass: it gets no Update.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:Update"), 0);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "b:OnDestroy"), journal.end());
  EXPECT_EQ(Scene().RootCount(), 1u);
}

TEST_F(SceneTest, ActivationReachesEveryComponentBelow) {
  SceneObject& root = Scene().CreateObject("Root");
  SceneObject& child = root.CreateChild("Child");
  AddRecorder(child, "c");
  journal.clear();
  root.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  child.SetActive(false);  // no change below an inactive parent: no hook
  root.SetActive(true);    // child still inactive itself
  child.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(SceneTest, WorldTransformsComposeThroughParents) {
  SceneObject& parent = Scene().CreateObject("P");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  SceneObject& child = parent.CreateChild("C");
  child.SetLocalPosition({0, 0, 1});
  const glm::vec3 p = child.Position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  child.SetPosition({5, 5, 5});
  EXPECT_NEAR(glm::length(child.Position() - glm::vec3(5)), 0, 1e-5);
  // Reparenting keeps the world placement.
  child.SetParent(nullptr);
  EXPECT_NEAR(glm::length(child.LocalPosition() - glm::vec3(5)), 0, 1e-5);
}

TEST_F(SceneTest, RefusesToParentAnObjectUnderItsOwnDescendant) {
  SceneObject& a = Scene().CreateObject("A");
  SceneObject& b = a.CreateChild("B");
  host::ScopedExpectErrors expect;
  a.SetParent(&b);
  EXPECT_EQ(expect.Count(), 1);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(SceneTest, ComponentsByKindOnTheObjectAndBelow) {
  SceneObject& root = Scene().CreateObject("Root");
  SceneObject& child = root.CreateChild("Child");
  SceneObject& hidden = root.CreateChild("Hidden");
  child.AddComponent<Recorder>();
  hidden.AddComponent<Recorder>();
  hidden.SetActive(false);
  EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), child.GetComponent<Recorder>());
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}

}  // namespace
