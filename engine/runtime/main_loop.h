#pragma once
// The app's main loop, split into begin (construction: the window or the
// offscreen frame, the event pump), one frame (events, the app's step,
// presentation, pacing) and end, so whoever owns the frame can drive it: the
// desktop's own loop or the browser's animation frames (DriveFrames). What a
// run adds around a frame (scripted input, screenshots, recordings, reload)
// comes in through FrameHooks.
//
//   engine::MainLoop loop(app, {.window = {.size = {1080, 1920}}, .frameLimit = 600});
//   RenderSystem::Current().SetBackend(std::make_unique<GlBackend>(loop.GetWindow()));
//   while (loop.Frame()) {}
//   loop.End();
//   RenderSystem::Current().SetBackend(std::make_unique<NullBackend>());  // before the loop and its window go
#include <optional>

#include "engine/platform/event_pump.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window.h"
#include "engine/runtime/app.h"

namespace engine {

// What a run does around each frame; every hook is optional.
class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  // Before the app's step of frame `frame` (counted from 1); `last` when the frame limit ends the run with it.
  virtual void BeforeStep(long /*frame*/, bool /*last*/) {}
  // The time the frame steps by: `frameTime` is the fixed or measured time; `fixed` says which.
  virtual float FrameTime(long /*frame*/, float frameTime, bool /*fixed*/) { return frameTime; }
  // After the step and before presentation (the frame can still be read back).
  virtual void AfterStep(long /*frame*/, bool /*last*/) {}
  // After presentation, before the wait for the next frame.
  virtual void AfterPresent(long /*frame*/) {}
  // Quitting was asked for (the window closed) after frame `lastFrame`, which ends the run.
  virtual void Closed(long /*lastFrame*/) {}
};

struct MainLoopOptions {
  WindowOptions window;
  std::optional<long> frameLimit;       // none: until the window is closed
  std::optional<float> fixedFrameTime;  // none: the measured time
  bool paced = true;                    // wait out the frame for vertical sync or the target rate
};

class MainLoop {
 public:
  // Opens the window; throws std::runtime_error with the reason when it cannot.
  MainLoop(App& app, const MainLoopOptions& options);
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  Window& GetWindow() { return _window; }
  // Null: none. The hooks must outlive the loop or be set back to null.
  void SetHooks(FrameHooks* hooks) { _hooks = hooks; }
  void SetInputListener(InputListener* listener) { _events.SetListener(listener); }

  // Runs one frame; false when the run is over (the frame limit was reached or quitting was asked for).
  bool Frame();
  // The end of the run: a run that ended at its frame limit quits the app as a closed window does.
  void End();
  long Frames() const { return _frames; }

 private:
  App& _app;
  MainLoopOptions _options;
  Window _window;
  EventPump _events;
  FramePacer _pacer;
  FrameHooks* _hooks = nullptr;
  long _frames = 0;
};

}  // namespace engine
