#pragma once
// An in-process app for tests: builds a scene in code (or takes a build
// list), steps frames with a fixed frame time, and injects fingers and keys.
// Logs are captured, not printed, so tests can assert on them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/runtime/app.h"

namespace test_support {

inline engine::AppOptions QuietOptions(std::uint32_t seed = 1) {
  engine::AppOptions o;
  o.seed = seed;
  o.consoleLog = false;
  o.captureLog = true;
  return o;
}

class TestApp {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  explicit TestApp(engine::AppOptions options = QuietOptions()) : _app(std::move(options)) {}

  engine::App& App() { return _app; }
  engine::Logger& Log() { return _app.GetLogger(); }

  // Makes `build` the only scene of the build list and loads it.
  engine::Scene& Load(std::function<void(engine::Scene&)> build, std::string name = "Test") {
    _app.GetScenes().SetBuildList({{std::move(name), std::move(build)}});
    _app.GetScenes().LoadSceneNow(0);
    return _app.GetScenes().ActiveScene();
  }
  // Loads scene `index` of a build list of several scenes.
  engine::Scene& Load(std::vector<engine::SceneEntry> buildList, int index = 0) {
    _app.GetScenes().SetBuildList(std::move(buildList));
    _app.GetScenes().LoadSceneNow(index);
    return _app.GetScenes().ActiveScene();
  }
  engine::Scene& Scene() { return _app.GetScenes().ActiveScene(); }

  void Step(int frames = 1, float frameTime = kFrameTime) {
    for (int i = 0; i < frames; ++i) _app.Step(frameTime);
  }
  // Steps until `seconds` of game time have passed.
  void StepSeconds(float seconds, float frameTime = kFrameTime) {
    Step(static_cast<int>(seconds / frameTime + 0.5f), frameTime);
  }

  // Touches take effect at the next Step.
  void Down(int finger, engine::Vector2 at) { _app.GetFingers().Queue({finger, engine::TouchPhase::Down, at}); }
  void Move(int finger, engine::Vector2 to) { _app.GetFingers().Queue({finger, engine::TouchPhase::Move, to}); }
  void Up(int finger, engine::Vector2 at) { _app.GetFingers().Queue({finger, engine::TouchPhase::Up, at}); }
  void Key(const std::string& key, bool down) { _app.GetKeyboard().SetKey(key, down); }
  // Finger 0 down at `at` for one frame, then up there: a tap, answered by the end of the second frame.
  void Tap(engine::Vector2 at) {
    Down(0, at);
    Step();
    Up(0, at);
    Step();
  }

 private:
  engine::App _app;
};

}  // namespace test_support
