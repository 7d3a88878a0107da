#pragma once
// The app context: every app-wide service (time, random, log, scenes,
// scheduler, fingers and keys, preferences, saves, engine subsystems) lives
// here. Game code reaches them statically through App::Current(); tests
// create an App, use it and destroy it, so nothing leaks into the next test.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/core/random_source.h"
#include "engine/core/scene_director.h"
#include "engine/core/subsystem.h"
#include "engine/input/fingers.h"
#include "engine/input/keyboard.h"
#include "engine/storage/json_file_store.h"
#include "engine/task/scheduler.h"

namespace engine {

struct AppOptions {
  std::uint32_t seed = 0;
  std::filesystem::path dataDir;    // empty: a fresh temporary folder, removed with the app
  std::filesystem::path assetsDir;  // the assets root; empty: the source tree's assets/
  bool consoleLog = true;
  bool captureLog = false;
  float fixedDeltaTime = 0.02f;
};

// App-wide run settings that the platform layer applies.
struct RunSettings {
  int targetFrameRate = -1;  // -1: platform default
  int vSyncCount = 1;
};

class App {
 public:
  explicit App(AppOptions options = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App& Current();
  static bool HasCurrent();

  FrameClock& GetClock() { return _clock; }
  RandomSource& GetRandom() { return _random; }
  Logger& GetLogger() { return _logger; }
  SceneDirector& GetScenes() { return *_scenes; }
  Scheduler& GetScheduler() { return _scheduler; }
  Fingers& GetFingers() { return _fingers; }
  Keyboard& GetKeyboard() { return _keyboard; }
  JsonFileStore& GetPreferences() { return *_preferences; }
  JsonFileStore& GetSaveFile() { return *_saveFile; }
  RunSettings& GetRunSettings() { return _runSettings; }
  const std::filesystem::path& DataDir() const { return _dataDir; }
  const std::filesystem::path& AssetsDir() const { return _assetsDir; }

  // Engine modules that join the frame. Get<T>() throws std::out_of_range when T was never added.
  template <class T>
  T& Add(std::unique_ptr<T> subsystem) {
    T& ref = *subsystem;
    _subsystems.push_back({&typeid(T), std::move(subsystem)});
    return ref;
  }
  template <class T>
  T* Find() {
    // Type identities are compared by address: the whole program is one
    // executable, and this lookup runs many times a frame, where comparing
    // type names would cost a string compare per subsystem.
    for (auto& s : _subsystems)
      if (s.type == &typeid(T)) return static_cast<T*>(s.subsystem.get());
    return nullptr;
  }
  template <class T>
  T& Get() {
    if (T* t = Find<T>()) return *t;
    throw std::out_of_range(std::string("no subsystem ") + typeid(T).name());
  }

  // One frame of `deltaTime` seconds: input, Starts, fixed steps, Updates,
  // scheduled work, subsystems (tweens), LateUpdates, subsystems (canvases,
  // drawing), deferred destruction, then a pending scene load.
  void Step(float deltaTime);

  // Pause, focus and quit notifications from the platform, sent to every component.
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();

 private:
  // By index: a phase may add a subsystem (a tween callback making the first
  // rigid body adds 2D physics); the new one joins from the next phase on.
  template <class F>
  void ForEachSubsystem(F&& f) {
    for (std::size_t i = 0; i < _subsystems.size(); ++i) f(*_subsystems[i].subsystem);
  }

  struct OwnedSubsystem {
    const std::type_info* type;
    std::unique_ptr<Subsystem> subsystem;
  };

  App* _previous;
  std::filesystem::path _dataDir;
  std::filesystem::path _assetsDir;
  bool _ownsDataDir = false;
  FrameClock _clock;
  RandomSource _random;
  Logger _logger;
  RunSettings _runSettings;
  Scheduler _scheduler;
  Fingers _fingers;
  Keyboard _keyboard;
  std::unique_ptr<JsonFileStore> _preferences;
  std::unique_ptr<JsonFileStore> _saveFile;
  std::vector<OwnedSubsystem> _subsystems;
  std::unique_ptr<SceneDirector> _scenes;  // last member: scenes go first, while every service still exists
};

}  // namespace engine
