#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/build_list.h"
#include "app/hub.h"
#include "app/input_script.h"
#include "app/registration.h"
#include "app/run_report.h"
#include "app/screenshot_plan.h"
#include "engine/core/log.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window.h"
#include "engine/render/gl_backend.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime/app.h"
#include "framework/game_settings.h"

namespace app {

namespace {

constexpr long kDefaultHeadlessFrames = 600;

int Fail(int status, const std::string& message) {
  // Messages quote paths and file contents; one reason stays one line.
  std::fprintf(stderr, "prototypes: %s\n", engine::EscapeControlCharacters(message).c_str());
  return status;
}

// A screenshot that cannot be written ends the run with this, the report still written.
class ScreenshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where --screenshot writes must be a file in a folder that exists or can be made;
// finding out at the first shot would throw away the whole run.
std::optional<std::string> CheckScreenshotPath(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.filename().empty() || std::filesystem::is_directory(file, ec))
    return "--screenshot: " + file.string() + " is a folder; give a file such as shot.png";
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
    return "--screenshot: " + file.string() + " is not a regular file";
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "--screenshot: cannot make the folder " + file.parent_path().string() + ": " + ec.message();
  }
  return std::nullopt;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Headless runs must never reach for a screen or a sound card; set before SDL or OpenAL start.
void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "prototypes";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "prototypes";
  return std::filesystem::current_path() / "prototypes-data";
}

// A scene given by name or by build index; nullopt when there is none.
std::optional<int> ResolveScene(const engine::SceneDirector& scenes, const std::string& wanted) {
  if (wanted.empty()) return 0;
  int byName = scenes.IndexOf(wanted);
  if (byName >= 0) return byName;
  char* end = nullptr;
  long index = std::strtol(wanted.c_str(), &end, 10);
  if (end != wanted.c_str() && *end == '\0' && index >= 0 && index < static_cast<long>(scenes.BuildList().size()))
    return static_cast<int>(index);
  return std::nullopt;
}

RunReport MakeReport(engine::App& app, long frames) {
  RunReport r;
  if (app.GetScenes().HasActiveScene()) {
    r.scene = app.GetScenes().ActiveScene().Name();
    r.buildIndex = app.GetScenes().ActiveScene().BuildIndex();
  }
  r.frames = frames;
  r.errors = app.GetLogger().ErrorCount();
  r.warnings = app.GetLogger().WarningCount();
  return r;
}

// The frames of one run: a window (or the offscreen frame headless), input
// from SDL and the script, the app's frame, screenshots, presentation.
class MainLoop {
 public:
  MainLoop(engine::App& app, const RunOptions& options, bool headless, std::optional<InputScript> script)
      : _app(app),
        _options(options),
        _headless(headless),
        _script(std::move(script)),
        _shots(options.screenshot, options.screenshotAt, options.screenshotEvery),
        _window(engine::WindowOptions{{options.width, options.height}, headless, "prototypes"}),
        _events(_window) {
    engine::RenderSystem::Get().SetBackend(std::make_unique<engine::GlBackend>(_window));
  }
  ~MainLoop() {
    // The GL backend must go before the window and its context.
    engine::RenderSystem::Get().SetBackend(std::make_unique<engine::NullBackend>());
  }

  long Frames() const { return _frames; }

  // Runs until the frame limit or until the window is closed. Returns the frames run.
  long Run() {
    const std::optional<long> limit = _options.frames ? _options.frames
                                      : _headless     ? std::optional<long>(kDefaultHeadlessFrames)
                                                      : std::nullopt;
    const float fixedFrameTime = _options.frameTime.value_or(1.0f / 60.0f);
    const bool fixedTime = _headless || _options.frameTime.has_value();
    while (!limit || _frames < *limit) {
      if (!_events.Poll(_app)) break;
      ++_frames;
      if (_script) _script->Feed(_frames, _app);
      const bool shoot = _shots.Due(_frames, limit && _frames == *limit);
      if (_headless) engine::RenderSystem::Get().SetDrawing(shoot);
      float frameTime = _pacer.BeginFrame();
      _app.Step(fixedTime ? fixedFrameTime : frameTime);
      if (shoot) Shoot();
      _window.Present();
      if (!_headless) _pacer.EndFrame(_app.GetRunSettings(), _window);
    }
    // A run that ends at its frame limit quits like a closed window does.
    if (!_events.QuitRequested()) _app.NotifyQuit();
    return _frames;
  }

 private:
  void Shoot() {
    auto file = _shots.FileFor(_frames);
    try {
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
      engine::RenderSystem::Get().ReadPixels().WritePng(file);
    } catch (const std::exception& e) {
      // The folder may have gone or filled up since the run started.
      throw ScreenshotError("--screenshot: cannot write frame " + std::to_string(_frames) + ": " + e.what());
    }
    std::printf("prototypes: wrote screenshot %s (frame %ld)\n", file.c_str(), _frames);
  }

  engine::App& _app;
  const RunOptions& _options;
  bool _headless;
  std::optional<InputScript> _script;
  ScreenshotPlan _shots;
  engine::Window _window;
  engine::EventPump _events;
  engine::FramePacer _pacer;
  long _frames = 0;
};

}  // namespace

int Run(const RunOptions& options) {
  const bool headless = options.headless || !HasDisplay();
  if (headless) UseHeadlessDrivers();

  std::optional<InputScript> script;
  if (!options.inputScript.empty()) {
    try {
      script = InputScript::Load(options.inputScript);
    } catch (const std::exception& e) {
      return Fail(2, std::string("--input: ") + e.what());
    }
  }

  engine::AppOptions appOptions;
  appOptions.seed =
      RunSeed(options.seed, headless, static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  appOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  appOptions.assetsDir = options.assetsDir;
  std::optional<engine::App> app;
  try {
    app.emplace(appOptions);
    RegisterAllTypes(*app);
    ApplyDeviceOptions(*app, options);
    app->GetScenes().SetBuildList(AppBuildList());
    InstallBackToHub(*app);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }

  if (options.listScenes) {
    const auto& list = app->GetScenes().BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) std::printf("%zu %s\n", i, list[i].name.c_str());
    return 0;
  }
  std::optional<int> first = ResolveScene(app->GetScenes(), options.scene);
  if (!first) return Fail(2, "--scene: no scene '" + options.scene + "' in the build list (see --list-scenes)");

  app->GetScenes().OnFirstSceneLoaded(&GameSystem::GameSettings::Load);
  long frames = 0;
  auto finish = [&](int status) {
    if (!options.report.empty()) {
      try {
        WriteRunReport(options.report, MakeReport(*app, frames));
      } catch (const std::exception& e) {
        return Fail(1, std::string("--report: ") + e.what());
      }
    }
    return status;
  };

  if (!options.screenshot.empty())
    if (auto problem = CheckScreenshotPath(options.screenshot)) {
      Fail(2, *problem);
      return finish(2);
    }

  std::optional<MainLoop> loop;
  try {
    loop.emplace(*app, options, headless, std::move(script));
  } catch (const std::exception& e) {
    return Fail(1, std::string("cannot open the ") + (headless ? "offscreen frame" : "window") + ": " + e.what());
  }
  try {
    app->GetScenes().LoadSceneNow(*first);
    frames = loop->Run();
  } catch (const engine::SceneLoadError& e) {
    Fail(1, e.what());
    return finish(1);
  } catch (const ScreenshotError& e) {
    frames = loop->Frames();
    Fail(1, e.what());
    return finish(1);
  }
  engine::Log::Info("ran {} frames{}; ended in scene '{}'", frames, headless ? " headless" : "",
                    app->GetScenes().ActiveScene().Name());
  int status = finish(0);
  loop.reset();
  return status;
}

}  // namespace app
