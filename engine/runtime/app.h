#pragma once
// The app: assembles every app-wide service on the core context (time,
// random, log, scenes, subsystems) and adds the ones of the modules above
// core (the scheduler, fingers and keys, preferences and saves), provides
// them to those modules, and runs the frame. Game code reaches it statically
// through App::Current(); tests create an App, use it and destroy it, so
// nothing leaks into the next test.
#include <memory>

#include "engine/core/context.h"
#include "engine/input/fingers.h"
#include "engine/input/keyboard.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/task/scheduler.h"

namespace engine {

class JsonFileStore;
struct Stores;

class App : public Context, public AppLifecycle {
 public:
  explicit App(AppOptions options = {});
  ~App();

  static App& Current();
  static bool HasCurrent();

  Scheduler& GetScheduler() { return _scheduler; }
  Fingers& GetFingers() { return _fingers; }
  Keyboard& GetKeyboard() { return _keyboard; }
  JsonFileStore& GetPreferences();
  JsonFileStore& GetSaveFile();

  // One frame of `deltaTime` seconds: input, Starts, fixed steps, Updates,
  // scheduled work, subsystems (tweens), LateUpdates, subsystems (canvases,
  // drawing), deferred destruction, then a pending scene load.
  void Step(float deltaTime);

  // Pause, focus and quit notifications from the platform, sent to every component.
  void NotifyPause(bool paused) override;
  void NotifyFocus(bool focused) override;
  void NotifyQuit() override;

 private:
  Scheduler _scheduler;
  Fingers _fingers;
  Keyboard _keyboard;
  // Held apart, so that what only runs the app needs no JSON.
  std::unique_ptr<Stores> _stores;
  App* _previousApp = nullptr;
};

}  // namespace engine
