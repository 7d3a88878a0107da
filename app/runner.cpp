#include "app/runner.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/build_list.h"
#include "app/input_script.h"
#include "app/run_report.h"
#include "engine/core/app.h"
#include "framework/game_settings.h"

namespace app {

namespace {

constexpr long kDefaultHeadlessFrames = 600;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "prototypes: %s\n", message.c_str());
  return status;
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
  appOptions.seed = options.seed;
  appOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::optional<engine::App> app;
  try {
    app.emplace(appOptions);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }
  app->GetScenes().SetBuildList(AppBuildList());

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

  try {
    app->GetScenes().LoadSceneNow(*first);
  } catch (const engine::SceneLoadError& e) {
    Fail(1, e.what());
    return finish(1);
  }

  const float frameTime = options.frameTime.value_or(1.0f / 60.0f);
  const long frameLimit = options.frames.value_or(kDefaultHeadlessFrames);
  try {
    while (frames < frameLimit) {
      ++frames;
      if (script) script->Feed(frames, *app);
      app->Step(frameTime);
    }
  } catch (const engine::SceneLoadError& e) {
    Fail(1, e.what());
    return finish(1);
  }
  app->NotifyQuit();
  engine::Log::Info("ran {} frames headless; ended in scene '{}'", frames, app->GetScenes().ActiveScene().Name());
  return finish(0);
}

}  // namespace app
