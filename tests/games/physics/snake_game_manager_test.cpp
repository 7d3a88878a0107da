// SnakeGameManager on a small fixture level: the counter, eating through the
// head's trigger (only things named "Strawberry"), the win by count, the
// fall below -2, what the end shows, and the reload two seconds after the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/particles/particle_effect.h"
#include "engine/physics3d/collider.h"
#include "engine/ui/text.h"
#include "tests/games/physics/snake_test_support.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

namespace snake_test {
namespace {

using json = nlohmann::json;
using State = GameSystem::GenericGameState;

struct Thing {
  std::string name;
  bool obstacle = true;  // tagged "Obstacle"
};

json Ref(const char* path) { return {{"ref", path}}; }

// A level without ground: a rope far off in its solver, the head's trigger
// at (0, 1, 0) moved by the test alone, things lying 5 apart along +x away
// from it, and an inactive eat effect.
std::string Fixture(const std::vector<Thing>& things) {
  json objects = json::array();
  objects.push_back({{"name", "GameManager"},
                     {"components",
                      {{{"type", "SnakeGameManager"},
                        {"_joystick", Ref("Canvas/Joystick")},
                        {"_head", Ref("Head")},
                        {"_text", Ref("Canvas/Counter")},
                        {"_eat", Ref("EatEffect")},
                        {"_controller", Ref("Solver/Snake")},
                        {"_allEatenMessage", Ref("Canvas/AllEaten")},
                        {"_fellOffMessage", Ref("Canvas/FellOff")}}}}});
  objects.push_back(
      {{"name", "Solver"},
       {"components", {{{"type", "RopeSolver"}, {"gravity", {0, 0, 0}}}}},
       {"children",
        {{{"name", "Snake"},
          {"node", {{"position", {0, 50, 0}}}},
          {"components", {{{"type", "RopeActor"}, {"particleCount", 5}}, {{"type", "SnakeController"}}}}}}}});
  objects.push_back({{"name", "Head"},
                     {"node", {{"position", {0, 1, 0}}}},
                     {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.2}}}}});
  objects.push_back({{"name", "EatEffect"}, {"active", false}, {"components", {{{"type", "ParticleEffect"}}}}});
  for (std::size_t i = 0; i < things.size(); ++i) {
    json thing = {{"name", things[i].name},
                  {"node", {{"position", {5.0 * static_cast<double>(i + 1), 1, 0}}}},
                  {"components", {{{"type", "Obstacle"}}, {{"type", "SphereCollider"}, {"radius", 0.2}}}}};
    if (things[i].obstacle) thing["tag"] = "Obstacle";
    objects.push_back(thing);
  }
  objects.push_back(
      {{"name", "Canvas"},
       {"node", {{"kind", "RectTransform"}}},
       {"components", {{{"type", "Canvas"}, {"renderMode", 0}}}},
       {"children",
        {{{"name", "Counter"}, {"node", {{"kind", "RectTransform"}}}, {"components", {{{"type", "Text"}}}}},
         {{"name", "AllEaten"},
          {"active", false},
          {"node", {{"kind", "RectTransform"}}},
          {"components", {{{"type", "Text"}}}}},
         {{"name", "FellOff"},
          {"active", false},
          {"node", {{"kind", "RectTransform"}}},
          {"components", {{{"type", "Text"}}}}},
         {{"name", "Joystick"},
          {"node", {{"kind", "RectTransform"}, {"sizeDelta", {200, 200}}}},
          {"components", {{{"type", "Image"}}, {{"type", "Joystick"}}}}}}}});
  return json{{"objects", objects}}.dump();
}

class ManagerTest : public ::testing::Test {
 protected:
  void Load(const std::vector<Thing>& things) { app.LoadText(Fixture(things)); }
  std::string Counter() { return app.Scene().Find("Counter")->GetComponent<engine::Text>()->GetText(); }
  State Current() { return app.Manager().GetStateMachine().GetCurrentState(); }
  engine::GameObject& Head() { return *app.Scene().Find("Head"); }
  // Moves a thing onto the head; the trigger meets it at the next fixed step.
  void Touch(const char* name) {
    app.Scene().Find(name)->GetTransform().SetPosition(Head().GetTransform().Position());
    app.Step();
  }
  bool Exists(const char* name) { return app.Scene().Find(name) != nullptr; }

  SnakeApp app;
};

TEST_F(ManagerTest, TheCounterGoesFrom0Of3To3Of3AndTheLevelEndsAtTheNextTick) {
  Load({{"Strawberry1"}, {"Strawberry2"}, {"Strawberry3"}});
  EXPECT_EQ(Counter(), "0/3");
  EXPECT_EQ(app.Manager().FruitCount(), 3);
  app.Step(3);
  EXPECT_EQ(Current(), State::Start);
  Touch("Strawberry1");
  EXPECT_EQ(Counter(), "1/3");
  EXPECT_FALSE(Exists("Strawberry1"));
  EXPECT_EQ(Current(), State::Start);
  Touch("Strawberry2");
  EXPECT_EQ(Counter(), "2/3");
  EXPECT_EQ(Current(), State::Start);
  Touch("Strawberry3");
  // Eaten in the fixed step of this frame; the frame's tick that followed saw the count and ended the level.
  EXPECT_EQ(Counter(), "3/3");
  EXPECT_EQ(Current(), State::End);
  EXPECT_EQ(app.Manager().EatenCount(), 3);
}

TEST_F(ManagerTest, TheWinComparesCountsWhicheverThingsWereEaten) {
  // Two things tagged, one of them no strawberry; a strawberry without the tag is eaten all the same.
  Load({{"StrawberryA"}, {"Rock"}, {"StrawberryB", false}});
  EXPECT_EQ(Counter(), "0/2");
  Touch("StrawberryA");
  Touch("StrawberryB");
  EXPECT_EQ(Counter(), "2/2");
  EXPECT_EQ(Current(), State::End);
  EXPECT_TRUE(Exists("Rock"));
}

TEST_F(ManagerTest, AnObstacleWithoutStrawberryInItsNameIsCountedButNeverEaten) {
  Load({{"Strawberry1"}, {"Rock"}, {"strawberry (lower case)"}});
  EXPECT_EQ(Counter(), "0/3");
  Touch("Rock");
  Touch("strawberry (lower case)");
  app.Step(5);
  EXPECT_TRUE(Exists("Rock"));
  EXPECT_TRUE(Exists("strawberry (lower case)"));
  EXPECT_EQ(Counter(), "0/3");
  EXPECT_EQ(Current(), State::Start);
}

TEST_F(ManagerTest, EatingPunchesTheHeadAndThrowsTheEffectFromWhereTheHeadIs) {
  Load({{"Strawberry1"}, {"Strawberry2"}});
  Head().GetTransform().SetPosition({1, 2, 3});
  app.Step();
  Touch("Strawberry1");
  std::vector<engine::ParticleEffect*> effects;
  app.Scene().FindObjectsOfType(effects);
  ASSERT_EQ(effects.size(), 1u);  // the template stays inactive; its copy plays
  EXPECT_EQ(effects[0]->GetTransform().Position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(effects[0]->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(effects[0]->IsPlaying());
  EXPECT_NE(Head().GetTransform().LocalScale(), (Vector3{1, 1, 1}));
  app.StepSeconds(0.3f);
  EXPECT_EQ(Head().GetTransform().LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_TRUE(Exists("EatEffect"));
}

// The burst, the punch, the destroyed strawberry, the counter and the log line
// all had their room made when the level loaded.
TEST(SnakeMeal, EatingAStrawberryAllocatesNothing) {
  engine::AppOptions options = test_support::QuietOptions();
  options.captureLog = false;  // a captured line is the test's own copy, not the game's
  SnakeApp app(options);
  app.LoadText(Fixture({{"Strawberry1"}, {"Strawberry2"}, {"Strawberry3"}}));
  app.Step(3);
  for (const char* name : {"Strawberry1", "Strawberry2"}) {
    SCOPED_TRACE(name);
    app.Scene().Find(name)->GetTransform().SetPosition(app.Scene().Find("Head")->GetTransform().Position());
    EXPECT_EQ(engine::AllocationsDuring([&] { app.Step(); }), 0);
    EXPECT_EQ(app.Scene().Find(name), nullptr);  // eaten in that frame
  }
  EXPECT_EQ(app.Manager().EatenCount(), 2);
}

TEST_F(ManagerTest, AStrawberryBeyondTheCountStillThrowsABurst) {
  // One tagged, so one burst is made ahead; the untagged one eaten in the same step needs one more.
  Load({{"StrawberryA"}, {"StrawberryB", false}});
  app.Step();
  const engine::Vector3 head = Head().GetTransform().Position();
  app.Scene().Find("StrawberryA")->GetTransform().SetPosition(head);
  app.Scene().Find("StrawberryB")->GetTransform().SetPosition(head);
  app.Step();
  EXPECT_EQ(app.Manager().EatenCount(), 2);
  std::vector<engine::ParticleEffect*> effects;
  app.Scene().FindObjectsOfType(effects);
  ASSERT_EQ(effects.size(), 2u);
  for (const engine::ParticleEffect* e : effects) EXPECT_TRUE(e->IsPlaying());
}

TEST_F(ManagerTest, ASecondMealWithinTheFirstPunchSwingsAboutTheHeadsOwnSize) {
  Load({{"Strawberry1"}, {"Strawberry2"}, {"Strawberry3"}});
  app.Step();
  Touch("Strawberry1");
  app.Step(3);  // 0.07 s into a 0.2 s punch: the head is swollen
  ASSERT_GT(Head().GetTransform().LocalScale().x, 1.01f);
  Touch("Strawberry2");
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    app.Step();
    largest = std::max(largest, Head().GetTransform().LocalScale().x);
  }
  EXPECT_EQ(Head().GetTransform().LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_LE(largest, 1.4f + 1e-4f);
}

TEST_F(ManagerTest, TheEndShowsWhatHappenedUntilTheLevelLoadsAgain) {
  struct Case {
    const char* name;
    bool fall;
    const char* shown;
    const char* hidden;
  } cases[] = {{"every strawberry eaten", false, "AllEaten", "FellOff"}, {"fell off", true, "FellOff", "AllEaten"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"Strawberry1"}});
    app.Step();
    EXPECT_FALSE(Exists("AllEaten"));  // lookups see active objects only
    EXPECT_FALSE(Exists("FellOff"));
    if (c.fall) {
      Head().GetTransform().SetPosition({0, -3, 0});
      app.Step();
    } else {
      Touch("Strawberry1");
    }
    ASSERT_EQ(Current(), State::End);
    app.StepSeconds(1.9f);
    EXPECT_TRUE(Exists(c.shown));
    EXPECT_FALSE(Exists(c.hidden));
    app.StepSeconds(0.2f);
    ASSERT_EQ(Current(), State::Start);
    EXPECT_FALSE(Exists(c.shown));
  }
}

TEST_F(ManagerTest, TheHeadEndsTheLevelOnlyBelowMinus2) {
  struct Case {
    float y;
    State after;
  };
  for (const Case c : {Case{-2.0f, State::Start}, Case{-2.001f, State::End}}) {
    SCOPED_TRACE(c.y);
    Load({{"Strawberry1"}});
    Head().GetTransform().SetPosition({0, c.y, 0});
    app.Step();
    EXPECT_EQ(Current(), c.after);
  }
}

TEST_F(ManagerTest, ALevelWithoutObstaclesEndsOnItsFirstFrame) {
  Load({{"Strawberry1", false}});
  EXPECT_EQ(Counter(), "0/0");
  app.Step();
  EXPECT_EQ(Current(), State::End);
}

TEST_F(ManagerTest, TheLevelLoadsAgainTwoSecondsAfterItEnds) {
  Load({{"Strawberry1"}, {"Strawberry2"}});
  Touch("Strawberry1");
  Touch("Strawberry2");
  ASSERT_EQ(Current(), State::End);
  const SnakeGameManager* ended = &app.Manager();
  app.StepSeconds(1.9f);
  EXPECT_EQ(&app.Manager(), ended);
  EXPECT_EQ(Current(), State::End);
  EXPECT_EQ(Counter(), "2/2");
  app.StepSeconds(0.2f);
  EXPECT_EQ(Current(), State::Start);
  EXPECT_EQ(Counter(), "0/2");
  EXPECT_TRUE(Exists("Strawberry1"));
  EXPECT_EQ(app.Manager().EatenCount(), 0);
}

}  // namespace
}  // namespace snake_test
