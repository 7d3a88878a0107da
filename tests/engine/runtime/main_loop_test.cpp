// The main loop split into begin, one frame and end: each frame calls the hooks around the app's step in order,
// steps by the fixed time or what the hook makes of it, and stops at the frame limit or when quitting is asked
// for; the end quits the app once, whether the limit or a closed window ended the run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/runtime/main_loop.h"
#include "tests/support/test_app.h"
#include "tests/support/web_skip.h"

namespace {

class QuitCounter : public engine::Component {
 public:
  int* quits = nullptr;

 protected:
  void OnApplicationQuit() override { ++*quits; }
};

class Hooks : public engine::FrameHooks {
 public:
  std::vector<std::string> calls;
  float stepBy = 0;  // 0: the loop's own time

  void BeforeStep(long frame, bool last) override {
    calls.push_back("before " + std::to_string(frame) + (last ? " last" : ""));
  }
  float FrameTime(long frame, float frameTime, bool fixed) override {
    calls.push_back("time " + std::to_string(frame) + (fixed ? " fixed " : " measured ") + std::to_string(frameTime));
    return stepBy > 0 ? stepBy : frameTime;
  }
  void AfterStep(long frame, bool) override { calls.push_back("after " + std::to_string(frame)); }
  void AfterPresent(long frame) override { calls.push_back("present " + std::to_string(frame)); }
};

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PROTOTYPES_SKIP_ON_THE_WEB("window under node");
    scene.CreateObject("Watcher").AddComponent<QuitCounter>().quits = &quits;
  }

  engine::MainLoopOptions Options(std::optional<long> limit) {
    return {.window = {.size = {64, 48}, .headless = true}, .frameLimit = limit, .fixedFrameTime = 0.25f,
            .paced = false};
  }

  test_support::TestApp app;
  engine::Scene& scene = app.Load([](engine::Scene&) {});
  Hooks hooks;
  int quits = 0;
};

TEST_F(MainLoopTest, EachFrameCallsTheHooksAroundTheStepAndTheLimitEndsTheRun) {
  engine::MainLoop loop(app.App(), Options(2));
  loop.SetHooks(&hooks);
  hooks.stepBy = 0.5f;
  EXPECT_TRUE(loop.Frame());
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.5f) << "the hook's time is the step's";
  EXPECT_TRUE(loop.Frame());
  EXPECT_FALSE(loop.Frame()) << "no third frame past the limit";
  EXPECT_EQ(loop.Frames(), 2);
  const std::string fixed = " fixed " + std::to_string(0.25f);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"before 1", "time 1" + fixed, "after 1", "present 1",
                                                   "before 2 last", "time 2" + fixed, "after 2", "present 2"}));
  EXPECT_EQ(quits, 0) << "quitting is the end's";
  loop.End();
  EXPECT_EQ(quits, 1);
}

TEST_F(MainLoopTest, AClosedWindowEndsTheRunAndQuitsTheAppOnce) {
  engine::MainLoop loop(app.App(), Options(std::nullopt));
  loop.SetHooks(&hooks);
  EXPECT_TRUE(loop.Frame());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_FALSE(loop.Frame());
  EXPECT_EQ(loop.Frames(), 1) << "the frame that found the quit did not run";
  EXPECT_EQ(quits, 1) << "the pump sent the quit";
  loop.End();
  EXPECT_EQ(quits, 1) << "and the end does not send it again";
}

}  // namespace
