/*
 * Exercises the scene tree and the hooks its components receive. Recorder components write into
 * the fixture's journal, so a test makes a change, runs a frame or a single pass, and compares the
 * lines with the order it expects. Destroying is deferred: an object drops out of later hook calls
 * at once but stays readable until the frame's end or an explicit flush. The last two tests repeat
 * the same comparison after one change upon another, because the scene keeps lists of components
 * that must follow the tree.
 */
#include <gtest/gtest.h>

#include <functional>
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
    // The journal is set after the component is added, so a hook that runs during the adding finds
    // null here and leaves no line.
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
  // An empty path means the object itself, and a missing step gives null whether it is the first
  // or the last.
  struct Case {
    const char* path;
    SceneObject* expected;
  } cases[] = {
      {"Ui/RetryButton", &button}, {"Ui", &ui}, {"", &root}, {"Ui/Missing", nullptr}, {"Missing/RetryButton", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(root.FindPath(c.path), c.expected) << c.path;
  // From the scene the path begins with the root's own name; from an object, as above and in
  // PathFrom, that object is left out.
  EXPECT_EQ(Scene().Find("Level/Ui/RetryButton"), &button);
  EXPECT_EQ(button.PathFrom(&root), "Ui/RetryButton");
}

TEST_F(SceneTest, HooksRunInTheFixedOrderOfAFrame) {
  SceneObject& o = Scene().CreateObject("A");
  AddRecorder(o, "a");
  // Drops whatever the set-up recorded, so the comparison below covers the frame alone.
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
      // The victim is reached through a reference that turns null once the object is gone, so a
      // later Update would not destroy it twice.
      if (auto* v = victim.Get()) {
        v->GetScene().Destroy(*v);
        sawVictimAlive = victim.Get() != nullptr;  // still readable until the frame ends
      }
    }
  };
  auto& killer = a.AddComponent<Killer>();
  // A was created before B and is updated first, so B is destroyed while the same pass still has B
  // ahead of it.
  killer.victim = &b;
  Ref<SceneObject> bRef(&b);
  journal.clear();
  StepFrames(1);
  EXPECT_TRUE(killer.sawVictimAlive);
  EXPECT_FALSE(bRef) << "a reference to a destroyed object reads null after the frame";
  // B was destroyed before its own Update in this frame's pass: it gets no Update.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:Update"), 0);
  // OnDestroy still arrives although the Update was skipped.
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
  // An object's own flag is separate from its parent's: the child is inactive in the hierarchy
  // while still set active itself.
  EXPECT_TRUE(child.ActiveSelf());
  child.SetActive(false);  // no change below an inactive parent: no hook
  root.SetActive(true);    // child still inactive itself
  // The first moment when child and parent are both active again, so the single OnEnable belongs
  // here. Four switches give just two lines.
  child.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(SceneTest, WorldTransformsComposeThroughParents) {
  SceneObject& parent = Scene().CreateObject("P");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  SceneObject& child = parent.CreateChild("C");
  child.SetLocalPosition({0, 0, 1});
  // A quarter turn about y takes the child's offset (0, 0, 1) to (1, 0, 0), and the parent's
  // position (1, 2, 3) makes that (2, 2, 3). Scaling aside, a wrong order of turn and shift would
  // give another result.
  const glm::vec3 p = child.Position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  child.SetPosition({5, 5, 5});
  EXPECT_NEAR(glm::length(child.Position() - glm::vec3(5)), 0, 1e-5);
  // Reparenting keeps the world placement.
  child.SetParent(nullptr);
  // Without a parent, local and world position are the same, so the local one has to become the
  // old world position, 5 on each axis.
  EXPECT_NEAR(glm::length(child.LocalPosition() - glm::vec3(5)), 0, 1e-5);
}

TEST_F(SceneTest, RefusesToParentAnObjectUnderItsOwnDescendant) {
  SceneObject& a = Scene().CreateObject("A");
  SceneObject& b = a.CreateChild("B");
  host::ScopedExpectErrors expect;
  // Accepting this would make a loop of a and b, cut off from the roots, in which any walk up or
  // down would never end. Both links must be as before, besides the one error.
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
  // Inactive objects are left out unless the argument is true, which is why the count goes from 1
  // to 2 below.
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}

// The scene's list of a kind must be what walking every root would give, in
// the same order, after each kind of change to the tree.
TEST_F(SceneTest, ComponentsOfAKindFollowEveryChangeOfTheTree) {
  SceneObject& a = Scene().CreateObject("A");
  SceneObject& b = Scene().CreateObject("B");
  SceneObject& a1 = a.CreateChild("A1");
  Recorder* ra = &AddRecorder(a, "a");
  Recorder* ra1 = &AddRecorder(a1, "a1");
  Recorder* rb = &AddRecorder(b, "b");
  // The slow but plain answer: walk each root in order and collect below it, inactive objects
  // included. The scene's own list has to match it.
  auto walked = [&] {
    std::vector<Recorder*> all;
    for (size_t i = 0; i < Scene().RootCount(); ++i)
      for (Recorder* r : Scene().Root(i).GetComponentsInChildren<Recorder>(true)) all.push_back(r);
    return all;
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    std::function<std::vector<Recorder*>()> expected;  // read after the change: b2 exists only then
  };
  // Filled in by the second step; the steps capture it by reference, so later expectations see the
  // new pointer and not the null.
  Recorder* rb2 = nullptr;
  using List = std::vector<Recorder*>;
  // The steps build on one another and must run in this order. Under B, A1 comes after B's own
  // components; as a root again it goes to the end of the roots, so the expected list stays the
  // same. A1 has left A by the time A is deleted, which is why ra1 outlives it.
  const std::vector<Step> steps = {
      {"first use", [] {}, [&] { return List{ra, ra1, rb}; }},
      {"added", [&] { rb2 = &AddRecorder(b, "b2"); }, [&] { return List{ra, ra1, rb, rb2}; }},
      {"disabled and deactivated stay listed", [&] { rb->SetEnabled(false); a1.SetActive(false); },
       [&] { return List{ra, ra1, rb, rb2}; }},
      {"reparented under B", [&] { a1.SetParent(&b); }, [&] { return List{ra, rb, rb2, ra1}; }},
      {"back to a root", [&] { a1.SetParent(nullptr); }, [&] { return List{ra, rb, rb2, ra1}; }},
      {"component deleted", [&] { b.DestroyComponent(*rb); Scene().FlushDestroyed(); },
       [&] { return List{ra, rb2, ra1}; }},
      {"object deleted", [&] { Scene().Destroy(a); Scene().FlushDestroyed(); }, [&] { return List{rb2, ra1}; }},
      {"deleted at once", [&] { Scene().DestroyImmediate(a1); }, [&] { return List{rb2}; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    const std::vector<Recorder*>& listed = Scene().ComponentsOfType<Recorder>();
    // Compared with a list written by hand as well as with the walk, so an error shared by the
    // list and the walk would still show.
    EXPECT_EQ(listed, step.expected());
    EXPECT_EQ(listed, walked());
  }
}

// The hook passes reuse their list of components while nothing changes; each
// change between or during passes must still reach the next pass.
TEST_F(SceneTest, HookPassesSeeEveryChangeOfActivity) {
  SceneObject& a = Scene().CreateObject("A");
  SceneObject& b = Scene().CreateObject("B");
  SceneObject& b1 = b.CreateChild("B1");
  Recorder& ra = AddRecorder(a, "a");
  AddRecorder(b1, "b1");
  // A full frame gets Start out of the way, so the single passes below can call Update directly.
  StepFrames(1);
  // Applies the change first and clears the journal after it, so hooks fired by the change itself
  // do not count. Runs one Update pass and returns its lines.
  auto updates = [&](const std::function<void()>& change) {
    change();
    journal.clear();
    Scene().RunUpdate();
    std::vector<std::string> out;
    // Keeps lines that end in ":Update", which is 7 characters long. The colon matters:
    // "a:FixedUpdate" ends in "dUpdate" and is not taken for an Update.
    for (const std::string& line : journal)
      if (line.size() > 7 && line.compare(line.size() - 7, 7, ":Update") == 0) out.push_back(line);
    return out;
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(updates([] {}), (Lines{"a:Update", "b1:Update"}));
  EXPECT_EQ(updates([&] { ra.SetEnabled(false); }), (Lines{"b1:Update"}));
  EXPECT_EQ(updates([&] { ra.SetEnabled(true); b.SetActive(false); }), (Lines{"a:Update"}));
  EXPECT_EQ(updates([&] { b.SetActive(true); b1.SetParent(&a); }), (Lines{"a:Update", "b1:Update"}));
  // B1 was moved under A in the line before, so destroying A silences both recorders, even though
  // nothing has been flushed yet.
  EXPECT_EQ(updates([&] { Scene().Destroy(a); }), (Lines{}));
  // Added during a pass: not in that pass, in the next one (after its Start).
  SceneObject& c = Scene().CreateObject("C");
  struct Adder : Component {
    std::function<void()> onUpdate;
    void Update() override {
      if (onUpdate) onUpdate();
      // Cleared after the call so that the recorder is added just once, however many passes
      // follow.
      onUpdate = nullptr;
    }
  };
  c.AddComponent<Adder>().onUpdate = [&] { AddRecorder(c, "late"); };
  Scene().RunStart();
  // The recorder is added in the middle of this pass, to the very object being updated. The pass
  // must not pick it up, and the Adder writes no line of its own, so the result is empty.
  EXPECT_EQ(updates([] {}), (Lines{}));
  Scene().RunStart();
  EXPECT_EQ(updates([] {}), (Lines{"late:Update"}));
}

}  // namespace
