// The shipped Snake level, loaded as it ships: the snake crawls with J held,
// the stick steers it onto a strawberry, the climb button holds the lift,
// and with no input nothing pushes the rope but its own simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/math/vector4.h"
#include "engine/ui/hold_button.h"
#include "engine/ui/text.h"
#include "tests/games/physics/snake_test_support.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

namespace snake_test {
namespace {

using engine::Vector2;
using engine::Vector4;

// Screen pixels of a 1080x1920 frame, origin at the lower left, as the level lays them out.
constexpr Vector2 kStick{250, 320};
constexpr Vector2 kClimb{1080 - 230, 320};

std::string Counter(SnakeApp& app) { return app.Scene().Find("Counter")->GetComponent<engine::Text>()->GetText(); }

// Pushes the stick `degrees` clockwise from straight up, 150 pixels out.
void PushStick(SnakeApp& app, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  app.Down(0, kStick);
  app.Step();
  app.Move(0, kStick + Vector2{std::sin(a), std::cos(a)} * 150.0f);
}

TEST(SnakeLevel, StartsWithThreeStrawberriesAndTheSnakeLyingOnTheGround) {
  SnakeApp app;
  app.LoadLevel();
  app.StepSeconds(0.5f);
  EXPECT_EQ(Counter(app), "0/3");
  const engine::RopeActor& rope = app.Rope();
  EXPECT_GE(rope.ActiveParticleCount(), 30);
  EXPECT_LE(rope.ActiveParticleCount(), 60);
  for (float t : app.Controller().traction) EXPECT_EQ(t, 1.0f);
  EXPECT_EQ(app.Scene().Find("SnakeHead")->GetTransform().Position(), ParticleAt(rope, 0));
}

TEST(SnakeLevel, HoldingJForFiveSecondsCrawlsTheHeadForwardMoreThanTwoBodyLengths) {
  SnakeApp app;
  app.LoadLevel();
  app.Step();
  const engine::RopeActor& rope = app.Rope();
  const Vector3 start = ParticleAt(rope, 0);
  app.Key("J", true);
  app.StepSeconds(5.0f);
  const Vector3 end = ParticleAt(rope, 0);
  // Forward is -x, where the stick's up steers too.
  EXPECT_GT(start.x - end.x, 2 * BodyLength(rope));
  EXPECT_NEAR(end.z, start.z, 0.1f);
  EXPECT_NEAR(end.y, start.y, 0.02f);  // on the flat ground all the way
  EXPECT_EQ(app.Manager().GetStateMachine().GetCurrentState(), GameSystem::GenericGameState::Start);
}

TEST(SnakeLevel, TheStickSteersTheSnakeOntoAStrawberryAndTheCounterCountsIt) {
  SnakeApp app;
  app.LoadLevel();
  app.Step();
  ASSERT_NE(app.Scene().Find("Strawberry1"), nullptr);
  PushStick(app, 16);  // up and a little right: towards -x and +z
  app.StepSeconds(4.0f);
  EXPECT_EQ(Counter(app), "1/3");
  EXPECT_EQ(app.Scene().Find("Strawberry1"), nullptr);
  EXPECT_NE(app.Scene().Find("Strawberry2"), nullptr);
}

TEST(SnakeLevel, TheClimbButtonHoldsTheLiftFromPressToRelease) {
  SnakeApp app;
  app.LoadLevel();
  app.StepSeconds(0.5f);
  const engine::RopeActor& rope = app.Rope();
  const float resting = ParticleAt(rope, 0).y;
  app.Down(1, kClimb);
  app.Step();
  EXPECT_TRUE(app.Manager().IsPressed());
  app.StepSeconds(0.3f);
  EXPECT_GT(ParticleAt(rope, 0).y, resting + 0.05f);
  app.Up(1, kClimb);
  app.Step();
  EXPECT_FALSE(app.Manager().IsPressed());
}

// Steers at each strawberry in turn, the stick pushed straight at it as
// seen from above, each frame run by `step`; the last waypoint lies at the
// ramp's foot, so that the snake goes up it straight to the third.
void SteerAtEachStrawberry(SnakeApp& app, const std::function<void()>& step) {
  const engine::RopeActor& rope = app.Rope();
  app.Down(0, kStick);
  step();
  const Vector3 waypoints[] = {{-1.5f, 0, 1.5f}, {-5, 0, -2.5f}, {-6.5f, 0, -4.5f}, {-12, 0, -4.5f}};
  std::size_t next = 0;
  for (int frame = 0; frame < 60 * 20 && next < std::size(waypoints); ++frame) {
    Vector3 to = waypoints[next] - ParticleAt(rope, 0);
    to.y = 0;
    if (to.Magnitude() < 0.25f) {
      ++next;
      continue;
    }
    to = to / to.Magnitude();
    app.Move(0, kStick + Vector2{to.z, -to.x} * 150.0f);  // the stick's up is -x, its right +z
    step();
  }
  step();
}

// Eats all three, the last up the ramp on the platform; the level then ends and loads again.
TEST(SnakeLevel, EveryStrawberryCanBeReachedAndEatingTheLastEndsTheLevel) {
  SnakeApp app;
  app.LoadLevel();
  app.Step();
  SteerAtEachStrawberry(app, [&] { app.Step(); });
  EXPECT_EQ(Counter(app), "3/3");
  EXPECT_GT(ParticleAt(app.Rope(), 0).y, 1.0f);  // on the platform
  EXPECT_EQ(app.Manager().GetStateMachine().GetCurrentState(), GameSystem::GenericGameState::End);
  app.StepSeconds(2.1f);
  EXPECT_EQ(Counter(app), "0/3");
}

TEST(SnakeLevel, CrawlingIntoTheGapEndsTheLevelAndItLoadsAgain) {
  SnakeApp app;
  app.LoadLevel();
  app.Step();
  const engine::RopeActor& rope = app.Rope();
  PushStick(app, 90);  // right: +z, where the ground stops at z = 5
  using State = GameSystem::GenericGameState;
  int frames = 0;
  while (app.Manager().GetStateMachine().GetCurrentState() == State::Start && frames < 60 * 10) {
    app.Step();
    ++frames;
  }
  ASSERT_EQ(app.Manager().GetStateMachine().GetCurrentState(), State::End);
  EXPECT_LT(app.Scene().Find("SnakeHead")->GetTransform().Position().y, -2.0f);
  EXPECT_GT(ParticleAt(rope, 0).z, 5.0f);
  EXPECT_EQ(Counter(app), "0/3");
  app.StepSeconds(2.1f);
  EXPECT_EQ(app.Manager().GetStateMachine().GetCurrentState(), State::Start);
  EXPECT_GT(ParticleAt(app.Rope(), 0).y, 0.0f);  // a fresh snake on the ground
}

// Velocities as a step left them and as the next one finds them: whatever
// differs was written in between, by the frame's pushes.
class PushWatch {
 public:
  explicit PushWatch(engine::RopeSolver& solver) {
    _end = solver.OnStepEnd.Subscribe([this](engine::RopeSolver* const& s, const float&) {
      const auto v = s->Velocities();
      _after.assign(v.begin(), v.end());
    });
    _begin = solver.OnStepBegin.Subscribe([this](engine::RopeSolver* const& s, const float&) {
      const auto v = s->Velocities();
      for (std::size_t i = 0; i < _after.size() && i < v.size(); ++i) {
        const Vector4 d{v[i].x - _after[i].x, v[i].y - _after[i].y, v[i].z - _after[i].z, 0};
        if (d.x != 0 || d.y != 0 || d.z != 0) {
          ++_pushed;
          if (i == static_cast<std::size_t>(_watched)) _watchedPush = _watchedPush + Vector3{d.x, d.y, d.z};
        }
      }
    });
  }
  ~PushWatch() {
    _end.Dispose();
    _begin.Dispose();
  }
  void Watch(int slot) { _watched = slot; }
  int Pushed() const { return _pushed; }
  Vector3 WatchedPush() const { return _watchedPush; }

 private:
  engine::Subscription _end, _begin;
  std::vector<Vector4> _after;
  int _pushed = 0;
  int _watched = -1;
  Vector3 _watchedPush;
};

TEST(SnakeLevel, OnlyInputPushesTheRope) {
  struct Case {
    const char* name;
    std::function<void(SnakeApp&)> input;
    bool pushes;
  };
  const Case cases[] = {
      {"no input", [](SnakeApp&) {}, false},
      {"the stick touched but at rest", [](SnakeApp& app) { app.Down(0, kStick); }, false},
      {"J", [](SnakeApp& app) { app.Key("J", true); }, true},
      {"Space", [](SnakeApp& app) { app.Key("Space", true); }, true},
      {"the climb button", [](SnakeApp& app) { app.Down(1, kClimb); }, true},
      {"the stick", [](SnakeApp& app) { PushStick(app, 90); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnakeApp app;
    app.LoadLevel();
    app.StepSeconds(0.5f);
    PushWatch watch(*app.Rope().Solver());
    c.input(app);
    app.StepSeconds(0.5f);
    if (c.pushes) EXPECT_GT(watch.Pushed(), 0);
    else EXPECT_EQ(watch.Pushed(), 0);
  }
}

TEST(SnakeLevel, WithoutAHeadReferenceFrameTheStickSlithersButNeverSteers) {
  for (bool framed : {true, false}) {
    SCOPED_TRACE(framed ? "with the frame" : "without it");
    SnakeApp app;
    app.LoadLevel();
    app.StepSeconds(0.5f);
    if (!framed) app.Controller().headReferenceFrame = nullptr;
    PushWatch watch(*app.Rope().Solver());
    watch.Watch(app.Rope().SolverIndices()[0]);
    PushStick(app, 90);  // right: +z
    app.StepSeconds(0.5f);
    EXPECT_GT(watch.Pushed(), 0);  // the body slithers either way
    if (framed) EXPECT_GT(watch.WatchedPush().z, 0.0f);
    else EXPECT_EQ(watch.WatchedPush(), Vector3{});
  }
}

// In one frame the stick's steering runs its slither step and J runs another.
TEST(SnakeLevel, JHeldWithTheStickPushedSlithersTwiceInAFrame) {
  Vector3 pushes[2];
  for (bool j : {false, true}) {
    SCOPED_TRACE(j ? "stick and J" : "stick alone");
    SnakeApp app;
    app.LoadLevel();
    app.StepSeconds(0.5f);
    app.Down(0, kStick);
    app.Step();
    PushWatch watch(*app.Rope().Solver());
    watch.Watch(app.Rope().SolverIndices()[10]);
    app.Move(0, kStick + Vector2{0, 150});
    if (j) app.Key("J", true);
    // The ticks push until a solver step finds the pushes; both runs step alike.
    app.Step(2);
    pushes[j] = watch.WatchedPush();
  }
  EXPECT_GT(pushes[0].SqrMagnitude(), 0.0f);
  EXPECT_NEAR(pushes[1].x, 2 * pushes[0].x, 1e-4f);
  EXPECT_NEAR(pushes[1].y, 2 * pushes[0].y, 1e-4f);
  EXPECT_NEAR(pushes[1].z, 2 * pushes[0].z, 1e-4f);
}

TEST(SnakeLevel, SteadyFramesOfCrawlingAndSteeringAllocateNothing) {
  SnakeApp app;
  app.LoadLevel();
  app.Key("J", true);
  PushStick(app, 20);
  app.StepSeconds(1.0f);  // every list at its working size
  const long before = engine::Allocations();
  app.StepSeconds(0.5f);
  EXPECT_EQ(engine::Allocations() - before, 0);
}

// The level's load ends with its first frame (the canvases laid out, the
// world's first collision pass, the draw list's room): from the first frame
// of play to the end of the level (its first rope and physics steps, each
// meal and its burst, the end message, the wait before the level loads
// again) nothing is taken from the heap. The frame that loads it again is a
// load, and left out.
TEST(SnakeLevel, FromItsFirstFrameOfPlayToItsEndTheLevelAllocatesNothing) {
  engine::AppOptions options = test_support::QuietOptions();
  options.captureLog = false;  // kept log lines would be the test's allocations, not the game's
  SnakeApp app(options);
  app.LoadLevel();
  app.Step();
  const engine::Scene* level = &app.Scene();
  long allocations = 0;
  auto step = [&] {
    const long before = engine::ThreadAllocations();
    app.Step();
    if (&app.Scene() == level) allocations += engine::ThreadAllocations() - before;
  };
  SteerAtEachStrawberry(app, step);
  ASSERT_EQ(app.Manager().EatenCount(), 3);
  ASSERT_EQ(app.Manager().GetStateMachine().GetCurrentState(), GameSystem::GenericGameState::End);
  ASSERT_NE(app.Scene().Find("AllEaten"), nullptr);  // the end message shows
  for (int frame = 0; frame < 3 * 60 && &app.Scene() == level; ++frame) step();
  EXPECT_NE(&app.Scene(), level);  // loaded again
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace snake_test
