// Component lifecycle: hook order, deferred destroy, handles, and errors
// caught at the hook boundary.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "tests/support/test_app.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;

// Recorders on different objects append to this one list, so a single comparison checks the order
// between objects as well as within one.
std::vector<std::string> g_calls;

// Each hook adds its label and its own name, as in "a.Awake". A hook that runs twice or too early
// therefore shows up as an extra or misplaced entry.
class Recorder : public Component {
 public:
  explicit Recorder(std::string l) : label(std::move(l)) {}
  std::string label;

 protected:
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// The label comes through the constructor: a component added during play wakes inside AddComponent.
Recorder& AddRecorder(GameObject& go, std::string label) { return go.AddComponent<Recorder>(std::move(label)); }

class LifecycleTest : public ::testing::Test {
 protected:
  // The list outlives a test. The app is a member and goes away after the test body, so hooks that
  // run during its teardown are also cleared here, before the next test reads the list.
  void SetUp() override { g_calls.clear(); }
  test_support::TestApp app;
};

TEST_F(LifecycleTest, LoadWakesEverythingInCreationOrderThenStartsBeforeTheFirstFrame) {
  app.Load([](Scene& s) {
    auto& a = s.CreateObject("A");
    AddRecorder(a, "a");
    auto& b = s.CreateObject("B", &a.GetTransform());
    AddRecorder(b, "b");
    // Nothing runs while the scene is being built.
    EXPECT_TRUE(g_calls.empty());
  });
  // Waking is one pass, with Awake and OnEnable together for each object, and Start is a second
  // pass. By the time a.Start runs, b has already been through Awake.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
  g_calls.clear();
  app.Step();
  // Every Update comes before the first LateUpdate, and Start does not come again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringPlayWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  // The scene is loaded empty, so whatever is created afterwards counts as created during play.
  Scene& scene = app.Load([](Scene&) {});
  auto& go = scene.CreateObject("Late");
  AddRecorder(go, "late");
  // Start is still missing here; it comes with the next step, just ahead of the first Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  app.Step();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsWithAwakeUntilActivated) {
  GameObject* hidden = nullptr;
  app.Load([&](Scene& s) {
    hidden = &s.CreateObject("Hidden");
    // The object is switched off before it gets its component, so the recorder never sees an
    // active object while the scene loads.
    hidden->SetActive(false);
    AddRecorder(*hidden, "h");
  });
  app.Step();
  // Neither the load nor a whole frame wakes a component on an inactive object.
  EXPECT_TRUE(g_calls.empty());
  hidden->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
  hidden->SetActive(false);
  EXPECT_EQ(g_calls.back(), "h.OnDisable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNullAfterwards) {
  Scene& scene = app.Load([](Scene& s) {
    auto& parent = s.CreateObject("Parent");
    AddRecorder(parent, "p");
    auto& child = s.CreateObject("Child", &parent.GetTransform());
    AddRecorder(child, "c");
  });
  GameObject* parent = scene.Find("Parent");
  engine::Handle<GameObject> parentHandle(parent);
  // This handle watches a component on the child, which nobody destroys directly, to show that
  // destroying the parent reaches down the tree.
  engine::Handle<Recorder> childRecorder(scene.Find("Child")->GetComponent<Recorder>());
  engine::Destroy(*parent);
  EXPECT_TRUE(parentHandle);  // still usable until the frame ends
  // Drops the calls from the load so that the comparison below starts with the frame in which the
  // objects go.
  g_calls.clear();
  app.Step();
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  // Both objects still get their full frame after Destroy. At its end the parent finishes
  // OnDisable and OnDestroy before the child begins.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                               "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  Scene& scene = app.Load([](Scene& s) {
    auto& go = s.CreateObject("Go");
    AddRecorder(go, "x");
    AddRecorder(go, "y");
  });
  GameObject& go = *scene.Find("Go");
  // Two recorders match; the lookup returns the first one added, "x", which is why "y" must be the
  // one left.
  engine::Destroy(*go.GetComponent<Recorder>());
  app.Step();
  // An assertion, because the next line reads element 0 and must not do so on an empty list.
  ASSERT_EQ(go.Components().size(), 1u);
  EXPECT_EQ(static_cast<Recorder&>(*go.Components()[0]).label, "y");
}

class Thrower : public Component {
 protected:
  // Faulty is created between two recorders, so an exception that ended the pass would cost
  // "after" its Update.
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInOneUpdateIsLoggedWithObjectAndComponentWhileTheOthersRun) {
  app.Load([](Scene& s) {
    AddRecorder(s.CreateObject("Before"), "before");
    s.CreateObject("Faulty").AddComponent<Thrower>();
    AddRecorder(s.CreateObject("After"), "after");
  });
  g_calls.clear();
  app.Step();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"before.Update", "after.Update", "before.LateUpdate", "after.LateUpdate"}));
  // The text is put together from the object's name, the component's type, the hook and the
  // exception's message.
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "Faulty/Thrower.Update: boom"));
  EXPECT_EQ(app.Log().ErrorCount(), 1);
}

// Components of types with some frame hooks and not others, side by side.
class LateOnly : public Component {
 protected:
  // The name is read at the time of the call, so a copy that is renamed after it was made reports
  // under its new name.
  void LateUpdate() override { g_calls.push_back(GetGameObject().Name() + ".LateUpdate"); }
};
class Quiet : public Component {};
class QuietRecorder : public Recorder {  // inherits the hooks it does not declare
 public:
  using Recorder::Recorder;
};

TEST_F(LifecycleTest, FrameHooksKeepTheirOrderWhileComponentsWithoutThemDropOut) {
  Scene& scene = app.Load([](Scene& s) {
    auto& a = s.CreateObject("A");
    a.AddComponent<Quiet>();
    AddRecorder(a, "a");
    s.CreateObject("L").AddComponent<LateOnly>();
    s.CreateObject("B").AddComponent<QuietRecorder>("b");
    // Disabled while the scene is being built, this component has not had its Start when play
    // begins; the call turns up only in the last comparison.
    AddRecorder(s.CreateObject("Off"), "off").SetEnabled(false);
  });
  const std::vector<std::string> frame{"a.Update", "b.Update", "a.LateUpdate", "L.LateUpdate", "b.LateUpdate"};
  // Several frames are needed because components without a hook drop out along the way. The order
  // must be the same before and after that.
  for (int i = 0; i < 3; ++i) {
    g_calls.clear();
    app.Step();
    EXPECT_EQ(g_calls, frame) << "frame " << i;
  }
  // A component that was disabled while the others dropped out still gets its hooks once enabled,
  // and a copy of an object whose components dropped out takes only the hooks its types have.
  scene.Find("Off")->GetComponent<Recorder>()->SetEnabled(true);
  // The copy has no recorder, only LateOnly, so it may add nothing but "L2.LateUpdate" below.
  engine::Instantiate(*scene.Find("L")).SetName("L2");
  g_calls.clear();
  app.Step();
  // The re-enabled component returns to its place by creation, after b and before the new copy,
  // and its Start precedes all updates of the frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"off.Start", "a.Update", "b.Update", "off.Update", "a.LateUpdate",
                                               "L.LateUpdate", "b.LateUpdate", "off.LateUpdate", "L2.LateUpdate"}));
}

class CopyMe : public Component {
 public:
  int value = 0;
};

TEST_F(LifecycleTest, InstantiateCopiesComponentsAndChildrenBeforeWakingThem) {
  Scene& scene = app.Load([](Scene& s) {
    auto& original = s.CreateObject("Original");
    original.AddComponent<CopyMe>().value = 7;
    original.GetTransform().SetLocalPosition({1, 2, 3});
    s.CreateObject("Kid", &original.GetTransform()).AddComponent<CopyMe>().value = 8;
  });
  // No step follows: the copied values and children must be there as soon as Instantiate returns.
  GameObject& copy = engine::Instantiate(*scene.Find("Original"));
  EXPECT_EQ(copy.GetComponent<CopyMe>()->value, 7);
  EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
  ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
  EXPECT_EQ(copy.GetChildObject(0).GetComponent<CopyMe>()->value, 8);
  // Equal values alone could come from a shared component; different addresses show that the
  // child's component was copied too.
  EXPECT_NE(copy.GetChildObject(0).GetComponent<CopyMe>(), scene.Find("Kid")->GetComponent<CopyMe>());
}

TEST_F(LifecycleTest, FindsActiveObjectsByTagAndByComponentType) {
  Scene& scene = app.Load([](Scene& s) {
    s.CreateObject("P1").SetTag("Player");
    auto& hidden = s.CreateObject("P2");
    hidden.SetTag("Player");
    hidden.SetActive(false);
    s.CreateObject("C").AddComponent<CopyMe>();
  });
  std::vector<GameObject*> players;
  scene.FindGameObjectsWithTag("Player", players);
  // P2 carries the same tag but is inactive, so only P1 counts.
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]->Name(), "P1");
  EXPECT_EQ(scene.FindObjectOfType<CopyMe>()->GetGameObject().Name(), "C");
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
}

}  // namespace
