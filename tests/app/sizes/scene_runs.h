#pragma once
// The app's scenes run in process at a given screen size and drawn headless,
// for the screen-size matrix and the resize test: one offscreen window whose
// frame each run resizes, the app's own registration, device options and
// build list, and the played moments each scene is checked in (a connect
// chain held, a backpack piece dragged over the grid, the snake after its
// first strawberry, a consent dialog up).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "tests/app/sizes/screen_checks.h"
#include "tests/support/program_run.h"
#include "tests/support/test_app.h"

namespace sizes_test {

struct ScreenSize {
  int width, height;
};
// From 21:9 portrait to 16:9 landscape, with tablets and a square between.
inline constexpr ScreenSize kScreenSizes[] = {{540, 960},   {1080, 2340}, {1080, 2520}, {1536, 2048},
                                              {1080, 1080}, {1280, 720},  {1920, 1080}};

class SceneRun;

// One scene of the build list as the matrix checks it.
struct SceneCase {
  std::string name;   // of its screenshots
  std::string scene;  // in the build list
  std::string locale, timezone;
  // Plays up to the checked moment; steps without drawing.
  std::function<void(SceneRun&)> play;
  // The parts of the play field that must stay on the screen.
  std::function<std::vector<FieldPart>(SceneRun&)> field;
  // What the scene asks beyond the common checks: one message per fault. May be empty.
  std::function<std::vector<std::string>(SceneRun&)> own = nullptr;
};

// A second of the scene, nothing pressed.
void WaitASecond(SceneRun& run);

// Every scene of the build list, the consent dialogs in English, German and Polish and the Californian one.
std::vector<SceneCase> SceneCases();

class SceneRun {
 public:
  // Opens the scene on `window`, resized to `size`.
  SceneRun(engine::Window& window, ScreenSize size, const SceneCase& scene);
  ~SceneRun();
  SceneRun(const SceneRun&) = delete;
  SceneRun& operator=(const SceneRun&) = delete;

  test_support::TestApp& App() { return *_app; }
  engine::Scene& Scene() { return _app->Scene(); }
  engine::Window& Window() { return _window; }
  // Steps frames without drawing.
  void Step(int frames);
  // Steps one frame, draws it and gives it back.
  engine::Image Draw();
  // Draws the frame and checks it; faults are named with `moment`.
  std::vector<std::string> DrawAndCheck(const std::string& moment, engine::Image& frame);
  // The finger positions that play the scenes, in screen pixels.
  engine::Vector2 ScreenCentreOf(const std::string& path);
  const SceneCase& Case() const { return _case; }

 private:
  engine::Window& _window;
  SceneCase _case;
  test_support::TemporaryFolder _data;
  std::unique_ptr<test_support::TestApp> _app;
};

// One offscreen window per test suite, which each run resizes; `Base` is the suite's gtest base.
template <class Base>
class SizesWindow : public Base {
 protected:
  static void SetUpTestSuite() { window = new engine::Window({.size = {1080, 1920}, .headless = true}); }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  inline static engine::Window* window = nullptr;
};

// Where the matrix keeps its screenshots: build/screenshots/sizes/.
std::filesystem::path SizesFolder();

// Frames side by side, each scaled to `height` pixels, on a dark strip.
engine::Image Montage(const std::vector<engine::Image>& frames, int height);

}  // namespace sizes_test
