// Trigger colliders: enter and exit reach their streams exactly once per
// pair, in that order, however the pair ends: the other collider moving out,
// being destroyed, deactivated or losing its collider inside, or the trigger
// itself going.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/core/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "tests/support/test_app.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

// Drives trigger colliders through small scripted scenes and compares their enter and exit reports
// with exact lists. Zone builds a trigger box with a TriggerLog, Visitor a ball without gravity,
// and LogOf and Launch find them again by the object names "Zone" and "Visitor". The log
// subscribes in Start and the reports come while the app is stepped, so a test changes the scene,
// steps, and only then reads the log. A log goes with its zone, so tests that end a logged zone
// read a vector of their own. The random test does without the log and counts stays per pair of
// collider ids.
constexpr float kStep = 0.02f;

// Writes "enter Name" and "exit Name" for what the trigger on its object reports.
class TriggerLog : public engine::Component {
 public:
  std::vector<std::string> lines;
  // Kept for comparing addresses. Once the other collider has been destroyed the pointer must not
  // be followed.
  std::vector<Collider*> exited;
  bool destroyOnEnter = false;
  std::vector<std::string>* outliving = nullptr;  // also written here, for a test that destroys the trigger

 protected:
  void Start() override {
    auto* zone = GetComponent<Collider>();
    zone->TriggerEnter().Subscribe([this](Collider* other) {
      Write("enter " + other->GetGameObject().Name());
      // Comes after the write, because the line above still reads the name from the other object.
      if (destroyOnEnter) engine::Destroy(other->GetGameObject());
    });
    zone->TriggerExit().Subscribe([this](Collider* other) {
      Write("exit " + other->GetGameObject().Name());
      exited.push_back(other);
    });
  }

 private:
  void Write(std::string line) {
    // The copy has to come before the move below, which gives the string away.
    if (outliving) outliving->push_back(line);
    lines.push_back(std::move(line));
  }
};

// Moves its object by a fixed amount every physics step, as game code that drives a trigger does.
class StepMover : public engine::Component {
 public:
  // Distance per physics step, not per second: 0.05 with steps of 0.02 s makes 2.5 m/s.
  Vector3 PerStep;

 protected:
  void FixedUpdate() override { GetTransform().Translate(PerStep); }
};

GameObject& Zone(engine::Scene& s, Vector3 at = {}) {
  auto& zone = s.CreateObject("Zone");
  zone.GetTransform().SetPosition(at);
  auto& box = zone.AddComponent<engine::BoxCollider>();
  // Reaches 1 m from the centre to each side, so a ball of radius 0.5 on an axis touches it once
  // the centres are 1.5 m apart.
  box.Size = {2, 2, 2};
  box.IsTrigger = true;
  zone.AddComponent<TriggerLog>();
  return zone;
}

// A weightless ball coming in from -x at 5 m/s: inside from about 0.5 s to 1.3 s.
GameObject& Visitor(engine::Scene& s, const char* name = "Visitor") {
  auto& ball = s.CreateObject(name);
  ball.GetTransform().SetPosition({-4, 0, 0});
  ball.AddComponent<engine::SphereCollider>().Radius = 0.5f;
  auto& body = ball.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  return ball;
}

// Both lookups are followed without a check, so an object named "Zone" with a log must exist; once
// the zone is destroyed this can't be called.
TriggerLog& LogOf(engine::Scene& s) { return *s.Find("Zone")->GetComponent<TriggerLog>(); }

void Launch(engine::Scene& s) { s.Find("Visitor")->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0}); }

// Loads the zone and the visitor, launches it and steps until the zone has
// reported something, at most two seconds.
void EnterTheZone(test_support::TestApp& app) {
  app.Load([](engine::Scene& s) {
    Zone(s);
    Visitor(s);
  });
  app.Step(1, kStep);
  Launch(app.Scene());
  // Stops at the first report, so the ball is only just inside when the caller takes over.
  for (int i = 0; i < 100 && LogOf(app.Scene()).lines.empty(); ++i) app.Step(1, kStep);
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(LogOf(app.Scene()).lines, std::vector<std::string>{"enter Visitor"});
}

TEST(Triggers, ABodyPassingThroughEntersAndExitsOnce) {
  test_support::TestApp app;
  EnterTheZone(app);
  // Touching starts at x = -1.5 and the ball covers 5 * 0.02 = 0.1 m a step, so the report may
  // come up to one step further in.
  EXPECT_NEAR(app.Scene().Find("Visitor")->GetTransform().Position().x, -1.5f, 0.11f);
  // Another 3 s carry the ball about 15 m, far beyond the zone, so a repeated report would show up
  // in the list.
  app.Step(150, kStep);
  EXPECT_EQ(LogOf(app.Scene()).lines, (std::vector<std::string>{"enter Visitor", "exit Visitor"}));
}

TEST(Triggers, AColliderThatStopsExistingInsideLeavesExactlyOnce) {
  struct Case {
    const char* how;
    void (*end)(GameObject& visitor);
    bool comesBack;  // what happens when it is undone, where it can be
  } cases[] = {
      {"object destroyed", [](GameObject& v) { engine::Destroy(v); }, false},
      {"collider destroyed", [](GameObject& v) { engine::Destroy(*v.GetComponent<Collider>()); }, false},
      {"object deactivated", [](GameObject& v) { v.SetActive(false); }, true},
      {"collider disabled", [](GameObject& v) { v.GetComponent<Collider>()->SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    test_support::TestApp app;
    EnterTheZone(app);
    GameObject& visitor = *app.Scene().Find("Visitor");
    Collider* collider = visitor.GetComponent<Collider>();
    // The ball has to rest inside: still moving, it could leave by itself, and it would not be in
    // place for the second enter below.
    visitor.GetComponent<Rigidbody>()->SetVelocity({});
    c.end(visitor);
    app.Step(1, kStep);
    TriggerLog& log = LogOf(app.Scene());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter Visitor", "exit Visitor"}));
    ASSERT_EQ(log.exited.size(), 1u);
    EXPECT_EQ(log.exited[0], collider);  // the collider itself, reported while it still existed
    app.Step(50, kStep);
    EXPECT_EQ(log.lines.size(), 2u);
    auto* zone = app.Scene().Find("Zone")->GetComponent<Collider>();
    EXPECT_TRUE(zone->Inside().empty());
    // In the two destroying cases the visitor is gone, so nothing below may touch it.
    if (!c.comesBack) continue;
    // Back in place, it is a new stay: one more enter.
    visitor.SetActive(true);
    // Both switches are turned on whichever one the case turned off; the other one is on already.
    visitor.GetComponent<Collider>()->SetEnabled(true);
    app.Step(2, kStep);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter Visitor", "exit Visitor", "enter Visitor"}));
    EXPECT_EQ(zone->Inside(), std::vector<Collider*>{collider});
  }
}

TEST(Triggers, ATriggerDestroyedWithBodiesInsideReportsThemLeavingOnce) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Zone(s);
    // A fills y from 0 to 1 and B from -1 to 0, so both lie within the zone from the first step
    // without overlapping each other.
    Visitor(s, "A").GetTransform().SetPosition({0, 0.5f, 0});
    Visitor(s, "B").GetTransform().SetPosition({0, -0.5f, 0});
  });
  std::vector<std::string> lines;
  // Has to be set before the first step, which already brings both enters.
  LogOf(app.Scene()).outliving = &lines;
  app.Step(1, kStep);
  ASSERT_EQ(lines, (std::vector<std::string>{"enter A", "enter B"}));
  engine::Destroy(*app.Scene().Find("Zone"));
  app.Step(1, kStep);
  EXPECT_EQ(lines, (std::vector<std::string>{"enter A", "enter B", "exit A", "exit B"}));
  app.Step(5, kStep);
  EXPECT_EQ(lines.size(), 4u);
}

TEST(Triggers, AHandlerThatDestroysWhatEnteredSeesOneEnterAndOneExit) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Zone(s).GetComponent<TriggerLog>()->destroyOnEnter = true;
    Visitor(s);
  });
  app.Step(1, kStep);
  Launch(app.Scene());
  // The ball needs about 25 steps to reach the zone; the rest would reveal a second enter or exit
  // for the destroyed object.
  app.Step(100, kStep);
  EXPECT_EQ(LogOf(app.Scene()).lines, (std::vector<std::string>{"enter Visitor", "exit Visitor"}));
  EXPECT_EQ(app.Scene().Find("Visitor"), nullptr);
}

TEST(Triggers, ATriggerMovedByCodeEveryStepReportsEachStaticColliderItSweepsOnce) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    auto& head = Zone(s, {-5, 0, 0});
    // The head reaches 0.25 m and a fruit 0.3 m, so they overlap while their centres are less than
    // 0.55 m apart: for Fruit1 from x = -2.55 to -1.45, some 22 steps. Neither side has a
    // Rigidbody; the head moves by its transform alone.
    head.GetComponent<engine::BoxCollider>()->Size = {0.5f, 0.5f, 0.5f};
    head.AddComponent<StepMover>().PerStep = {0.05f, 0, 0};
    for (auto [name, x] : {std::pair{"Fruit1", -2.0f}, std::pair{"Fruit2", 2.0f}}) {
      auto& fruit = s.CreateObject(name);
      fruit.GetTransform().SetPosition({x, 0, 0});
      fruit.AddComponent<engine::SphereCollider>().Radius = 0.3f;
    }
  });
  app.Step(250, kStep);  // 12.5 m at 2.5 m/s
  EXPECT_EQ(LogOf(app.Scene()).lines,
            (std::vector<std::string>{"enter Fruit1", "exit Fruit1", "enter Fruit2", "exit Fruit2"}));
}

TEST(Triggers, TheBodyATriggerSitsOnIsNotReported) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    auto& ball = Visitor(s, "Carrier");
    ball.GetTransform().SetPosition({0, 0, 0});
    // A child of the ball, so the sensor travels with the ball's body. It is named "Zone" because
    // LogOf looks for that name.
    auto& sensor = s.CreateObject("Zone", &ball.GetTransform());
    auto& box = sensor.AddComponent<engine::BoxCollider>();
    box.IsTrigger = true;
    // Surrounds the carrier's own ball completely, so an "enter Carrier" would appear if the
    // sensor counted the body it sits on.
    box.Size = {3, 3, 3};
    sensor.AddComponent<TriggerLog>();
    Visitor(s, "Other").GetTransform().SetPosition({6, 0, 0});
  });
  app.Step(1, kStep);
  // The carrier drives into the other ball; its sensor moves with it.
  app.Scene().Find("Carrier")->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  // The sensor's edge, 1.5 m ahead, meets the other ball when the carrier is at x = 4, after about
  // 40 steps; the balls themselves touch near step 50.
  app.Step(60, kStep);
  EXPECT_EQ(LogOf(app.Scene()).lines, std::vector<std::string>{"enter Other"});
}

TEST(Triggers, LayersThatTheMatrixSeparatesNeverMeetInATrigger) {
  test_support::TestApp app;
  engine::Physics::IgnoreLayerCollision(8, 9);
  app.Load([](engine::Scene& s) {
    Zone(s).SetLayer(8);
    Visitor(s, "Apart").SetLayer(9);
    Visitor(s, "Together").SetLayer(8);
  });
  // The two balls overlap in the zone, but on layers 8 and 9 they are separated from each other as
  // well, so neither pushes the other out.
  app.Scene().Find("Apart")->GetTransform().SetPosition({0, 0, 0});
  app.Scene().Find("Together")->GetTransform().SetPosition({0, 0.5f, 0});
  app.Step(5, kStep);
  EXPECT_EQ(LogOf(app.Scene()).lines, std::vector<std::string>{"enter Together"});
}

TEST(Triggers, ATriggerTurnedIntoASolidColliderLetsGoOfWhatItHeld) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Zone(s);
    Visitor(s).GetTransform().SetPosition({0, 0, 0});
  });
  app.Step(1, kStep);
  auto* zone = app.Scene().Find("Zone")->GetComponent<Collider>();
  zone->IsTrigger = false;
  app.Step(1, kStep);
  EXPECT_EQ(LogOf(app.Scene()).lines, (std::vector<std::string>{"enter Visitor", "exit Visitor"}));
  EXPECT_TRUE(zone->Inside().empty());
  // The visitor still overlaps the zone, so becoming a trigger again starts a new stay.
  zone->IsTrigger = true;
  app.Step(1, kStep);
  EXPECT_EQ(LogOf(app.Scene()).lines.back(), "enter Visitor");
}

TEST(Triggers, AnUnloadingSceneReportsNoExits) {
  test_support::TestApp app;
  std::vector<std::string> lines;
  app.Load({{"Play",
             [&](engine::Scene& s) {
               Zone(s).GetComponent<TriggerLog>()->outliving = &lines;
               Visitor(s).GetTransform().SetPosition({0, 0, 0});
             }},
            {"Next", [](engine::Scene& s) { s.CreateObject("Empty"); }}});
  app.Step(1, kStep);
  ASSERT_EQ(lines, std::vector<std::string>{"enter Visitor"});
  // Index 1 is "Next", the second scene in the list above. Unloading takes the zone away with the
  // visitor inside, yet unlike an explicit Destroy it adds no exit.
  app.App().GetScenes().LoadScene(1);
  app.Step(2, kStep);
  EXPECT_EQ(app.Scene().Name(), "Next");
  EXPECT_EQ(lines, std::vector<std::string>{"enter Visitor"});
}

// Bodies come, go, fall asleep, are switched off and on in and around three
// overlapping zones, one of them moved by code: every pair's stay is one
// enter and then one exit, and at the end nothing is left inside.
void RandomComingsAndGoings(unsigned seed) {
  test_support::TestApp app;
  // Each count may only go from 0 to 1 on an enter and back to 0 on an exit; any other result is a
  // fault. A pair seen for the first time starts at 0.
  std::map<std::pair<std::uint64_t, std::uint64_t>, int> inside;  // (zone, collider) ids
  int faults = 0, enters = 0;
  app.Load([&](engine::Scene& s) {
    for (int z = 0; z < 3; ++z) {
      auto& zone = s.CreateObject("Zone" + std::to_string(z));
      // Centres at x = -1.5, 0 and 1.5 with boxes 2 m wide: each neighbouring pair overlaps by 0.5
      // m.
      zone.GetTransform().SetPosition({z * 1.5f - 1.5f, 0, 0});
      auto& box = zone.AddComponent<engine::BoxCollider>();
      box.Size = {2, 2, 2};
      box.IsTrigger = true;
      std::uint64_t id = box.InstanceId();
      // The id is captured by value because it is local to this loop pass; the counters are
      // captured by reference and belong to the whole function.
      box.TriggerEnter().Subscribe([&, id](Collider* c) {
        ++enters;
        if (++inside[{id, c->InstanceId()}] != 1) ++faults;
      });
      box.TriggerExit().Subscribe([&, id](Collider* c) {
        if (--inside[{id, c->InstanceId()}] != 0) ++faults;
      });
      if (z == 2) zone.AddComponent<StepMover>().PerStep = {0, 0.01f, 0};
    }
  });
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> coord(-3, 3), speed(-4, 4);
  // Handles rather than pointers, since a ball may be destroyed while it is still listed; Get then
  // gives null and the entry is dropped when next picked.
  std::vector<engine::Handle<GameObject>> balls;
  for (int frame = 0; frame < 400; ++frame) {
    // 0 and 1 create a ball, 2 destroys, 3 toggles the object, 4 teleports and 5 toggles the
    // collider. An empty list always creates.
    int action = static_cast<int>(random() % 6);
    if (action <= 1 || balls.empty()) {
      auto& ball = app.Scene().CreateObject("Ball");
      ball.GetTransform().SetPosition({coord(random), coord(random) * 0.3f, coord(random) * 0.3f});
      ball.AddComponent<engine::SphereCollider>().Radius = 0.3f;
      auto& body = ball.AddComponent<Rigidbody>();
      body.SetUseGravity(false);
      body.SetVelocity({speed(random), speed(random), speed(random)});
      balls.emplace_back(ball);
    } else {
      std::size_t pick = random() % balls.size();
      GameObject* ball = balls[pick].Get();
      if (!ball) {
        balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(pick));
      } else if (action == 2) {
        engine::Destroy(*ball);
      } else if (action == 3) {
        ball->SetActive(!ball->ActiveSelf());
      } else if (action == 4) {
        ball->GetTransform().SetPosition({coord(random), 0, 0});  // a teleport, maybe into a zone
      } else {
        auto* c = ball->GetComponent<Collider>();
        c->SetEnabled(!c->Enabled());
      }
    }
    // For 60 frames the moving zone has no active collider, so its open stays must end here and
    // may start anew afterwards.
    if (frame == 200) app.Scene().Find("Zone2")->GetComponent<Collider>()->SetEnabled(false);
    if (frame == 260) app.Scene().Find("Zone2")->GetComponent<Collider>()->SetEnabled(true);
    app.Step(1, kStep);
  }
  // The first two zones overlap and hold each other too; everything goes now.
  for (auto& b : balls)
    if (b) engine::Destroy(*b);
  for (const char* zone : {"Zone0", "Zone1", "Zone2"}) engine::Destroy(*app.Scene().Find(zone));
  app.Step(1, kStep);
  EXPECT_EQ(faults, 0);
  // Guards against a run in which hardly anything met and the other checks would pass without
  // proving much.
  EXPECT_GT(enters, 50);
  for (auto& [pair, count] : inside) EXPECT_EQ(count, 0);
}

TEST(Triggers, EveryStayIsOneEnterAndOneExitUnderRandomComingsAndGoings) {
  for (unsigned seed : {7u, 11u, 2024u}) {
    SCOPED_TRACE(seed);
    RandomComingsAndGoings(seed);
  }
}

}  // namespace
