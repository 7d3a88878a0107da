// Each of the four scenes, once it is running as a player sees it (the ball
// rolling and coming back, the ragdoll walking and then collapsed, the ship
// under a held finger, the fitted camera), steps its frames without a heap
// allocation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "tests/games/physics/physics_test_support.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

namespace {

struct SceneCase {
  const char* name;
  const char* what;
  std::function<void(physics_test::PhysicsApp&)> play;  // brings the scene to the state measured
};

TEST(SteadyFrameAllocationTest, NoSceneAllocatesInASteadyFrame) {
  const SceneCase cases[] = {
      {"Ball", "rolling off and back", [](physics_test::PhysicsApp& app) { app.StepSeconds(2); }},
      {"Ragdoll", "walking", [](physics_test::PhysicsApp& app) { app.StepSeconds(1); }},
      {"Ragdoll", "collapsed",
       [](physics_test::PhysicsApp& app) {
         app.Get<engine::Button>("Canvas/Collapse").OnClick().Invoke();
         app.StepSeconds(1);
       }},
      {"Ship", "under a held finger",
       [](physics_test::PhysicsApp& app) {
         app.Down(0, {540, 900});
         app.Step();
         app.Move(0, {700, 1000});
         app.StepSeconds(1);
       }},
      {"CameraFit", "fitted", [](physics_test::PhysicsApp& app) { app.StepSeconds(1); }},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + c.what);
    physics_test::PhysicsApp app;
    app.LoadShipped(c.name);
    app.Step();
    c.play(app);
    // Over five seconds, so the ball comes back at least once in the measured frames.
    const long allocations = engine::AllocationsDuring([&] { app.StepSeconds(5); });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(app.Log().ErrorCount(), 0);
  }
}

}  // namespace
