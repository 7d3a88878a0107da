#include "engine/runtime/app.h"

#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/storage/stores.h"

namespace engine {

namespace {
App* g_currentApp = nullptr;
}  // namespace

App& App::Current() {
  if (!g_currentApp) throw std::logic_error("no app is running");
  return *g_currentApp;
}

bool App::HasCurrent() { return g_currentApp != nullptr; }

App::App(AppOptions options) : Context(options), _stores(std::make_unique<Stores>(DataDir())) {
  _previousApp = g_currentApp;
  g_currentApp = this;
  Provide(_scheduler);
  Provide(_fingers);
  Provide(_keyboard);
  Provide(*_stores);
}

JsonFileStore& App::GetPreferences() { return _stores->preferences; }

JsonFileStore& App::GetSaveFile() { return _stores->saves; }

App::~App() {
  // Scenes go first, while every service their OnDestroy hooks may reach still exists.
  UnloadScenes();
  _scheduler.Clear();
  DropSubsystemsAndScenes();
  g_currentApp = _previousApp;
}

void App::Step(float deltaTime) {
  SceneDirector& scenes = GetScenes();
  _clock.deltaTime = deltaTime;
  _clock.time += deltaTime;
  _clock.frameCount += 1;
  _scheduler.SetClock(_clock.time, _clock.frameCount);
  FrameObserver* observer = GetFrameObserver();
  if (observer) {
    observer->FrameBegins(_clock.frameCount);
    observer->PhaseBegins(FramePhase::Input);
  }

  _keyboard.BeginFrame();
  _fingers.Dispatch(deltaTime);
  scenes.ForEachScene([](Scene& s) { s.RunPendingStarts(); });

  MarkPhase(FramePhase::Physics);
  _clock.fixedAccumulator += deltaTime;
  // A small slack keeps float sums of frame times from dropping a step now and then.
  while (_clock.fixedAccumulator >= _clock.fixedDeltaTime - 1e-6f) {
    _clock.fixedAccumulator -= _clock.fixedDeltaTime;
    _clock.deltaTime = _clock.fixedDeltaTime;
    scenes.ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
    ForEachSubsystem([&](Subsystem& s) { s.FixedStep(_clock.fixedDeltaTime); });
  }
  _clock.deltaTime = deltaTime;

  MarkPhase(FramePhase::Update);
  scenes.ForEachScene([](Scene& s) { s.RunUpdate(); });
  _scheduler.Run();
  MarkPhase(FramePhase::Tweens);
  ForEachSubsystem([](Subsystem& s) { s.AfterUpdate(); });
  MarkPhase(FramePhase::LateUpdate);
  scenes.ForEachScene([](Scene& s) { s.RunLateUpdate(); });
  // The render system marks the draw once the canvases are rebuilt.
  MarkPhase(FramePhase::Canvas);
  ForEachSubsystem([](Subsystem& s) { s.AfterLateUpdate(); });

  MarkPhase(FramePhase::EndOfFrame);
  scenes.ForEachScene([](Scene& s) { s.FlushDestroyed(); });
  ForEachSubsystem([](Subsystem& s) { s.EndOfFrame(); });
  _stores->ReportWrites();  // saves are written off the frame; a failed one is told here
  if (scenes.HasPendingLoad()) {
    if (scenes.HasActiveScene()) ForEachSubsystem([&](Subsystem& s) { s.BeforeSceneUnload(scenes.ActiveScene()); });
    scenes.ApplyPendingLoad();
  }
  // The observer may have been removed by the frame (a scene that turned the tools off).
  if (FrameObserver* still = GetFrameObserver()) still->FrameEnds();
}

void App::NotifyPause(bool paused) {
  GetScenes().ForEachScene([paused](Scene& s) { s.BroadcastPause(paused); });
}
void App::NotifyFocus(bool focused) {
  GetScenes().ForEachScene([focused](Scene& s) { s.BroadcastFocus(focused); });
}
void App::NotifyQuit() {
  GetScenes().ForEachScene([](Scene& s) { s.BroadcastQuit(); });
}

}  // namespace engine
