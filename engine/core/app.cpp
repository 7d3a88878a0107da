/*
 * Keeps a stack of running apps, with the newest reachable as the current one, and drives each
 * frame in a fixed order of phases. Step writes the frame's time into the clock, which the
 * scheduler, the fixed-step loop and the static Time functions then share. The constructor sets up
 * data folder, stores and scenes; the destructor takes them down and hands the current place back
 * to the app before it.
 */
#include "engine/core/app.h"

#include <stdexcept>

namespace engine {

namespace {
App* g_current = nullptr;

std::filesystem::path MakeTemporaryDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "prototypes-data-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so after success `pattern` holds the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder in " + pattern);
  return pattern;
}
}  // namespace

App& App::Current() {
  if (!g_current) throw std::logic_error("no app is running");
  return *g_current;
}

bool App::HasCurrent() { return g_current != nullptr; }

App::App(AppOptions options)
    : _previous(g_current), _random(options.seed), _logger(options.consoleLog, options.captureLog) {
  g_current = this;
  _clock.fixedDeltaTime = options.fixedDeltaTime;
  _assetsDir = options.assetsDir.empty() ? std::filesystem::path(PROTOTYPES_ASSETS_DIR) : options.assetsDir;
  _dataDir = options.dataDir;
  if (_dataDir.empty()) {
    _dataDir = MakeTemporaryDataDir();
    _ownsDataDir = true;
  }
  std::filesystem::create_directories(_dataDir);
  _preferences = std::make_unique<JsonFileStore>(_dataDir / "preferences.json");
  _saveFile = std::make_unique<JsonFileStore>(_dataDir / "saves.json");
  _scenes = std::make_unique<SceneDirector>();
}

App::~App() {
  // Scenes go first, while every service their OnDestroy hooks may reach still exists.
  _scenes->UnloadAll();
  _scheduler.Clear();
  _subsystems.clear();
  _scenes.reset();
  if (_ownsDataDir) {
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
  // Nested apps must end in reverse order of creation, since each one restores the app it found at
  // construction.
  g_current = _previous;
}

void App::Step(float deltaTime) {
  _clock.deltaTime = deltaTime;
  _clock.time += deltaTime;
  _clock.frameCount += 1;
  _scheduler.SetClock(_clock.time, _clock.frameCount);

  _keyboard.BeginFrame();
  _fingers.Dispatch(deltaTime);
  _scenes->ForEachScene([](Scene& s) { s.RunPendingStarts(); });

  _clock.fixedAccumulator += deltaTime;
  // A small slack keeps float sums of frame times from dropping a step now and then.
  while (_clock.fixedAccumulator >= _clock.fixedDeltaTime - 1e-6f) {
    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01, so a second such frame starts from 0.06 and runs three.
    _clock.fixedAccumulator -= _clock.fixedDeltaTime;
    // Time::DeltaTime() gives the fixed step inside fixed updates; the frame's own value must be
    // back before the Updates below.
    _clock.deltaTime = _clock.fixedDeltaTime;
    _scenes->ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
    ForEachSubsystem([&](Subsystem& s) { s.FixedStep(_clock.fixedDeltaTime); });
  }
  _clock.deltaTime = deltaTime;

  _scenes->ForEachScene([](Scene& s) { s.RunUpdate(); });
  _scheduler.Run();
  ForEachSubsystem([](Subsystem& s) { s.AfterUpdate(); });
  _scenes->ForEachScene([](Scene& s) { s.RunLateUpdate(); });
  ForEachSubsystem([](Subsystem& s) { s.AfterLateUpdate(); });

  _scenes->ForEachScene([](Scene& s) { s.FlushDestroyed(); });
  ForEachSubsystem([](Subsystem& s) { s.EndOfFrame(); });
  if (_scenes->HasPendingLoad()) {
    // The first load has no active scene to announce as leaving.
    if (_scenes->HasActiveScene())
      ForEachSubsystem([&](Subsystem& s) { s.BeforeSceneUnload(_scenes->ActiveScene()); });
    _scenes->ApplyPendingLoad();
  }
}

void App::NotifyPause(bool paused) {
  _scenes->ForEachScene([paused](Scene& s) { s.BroadcastPause(paused); });
}
void App::NotifyFocus(bool focused) {
  _scenes->ForEachScene([focused](Scene& s) { s.BroadcastFocus(focused); });
}
void App::NotifyQuit() {
  _scenes->ForEachScene([](Scene& s) { s.BroadcastQuit(); });
}

float Time::DeltaTime() { return App::Current().GetClock().deltaTime; }
float Time::FixedDeltaTime() { return App::Current().GetClock().fixedDeltaTime; }
float Time::TimeSinceStart() { return static_cast<float>(App::Current().GetClock().time); }
long Time::FrameCount() { return App::Current().GetClock().frameCount; }

}  // namespace engine
