/*
 * Each frame polls events, settles on a time, steps the app, presents the result and paces,
 * calling any hooks in between.
 */
#include "engine/runtime/main_loop.h"

namespace engine {

MainLoop::MainLoop(App& app, const MainLoopOptions& options)
    : _app(app),
      _options(options),
      _window(options.window),
      _events(_window, {app.GetFingers(), app.GetKeyboard(), app}) {}

bool MainLoop::Frame() {
  if (_options.frameLimit && _frames >= *_options.frameLimit) return false;
  if (!_events.Poll()) {
    if (_hooks) _hooks->Closed(_frames);
    return false;
  }
  ++_frames;
  // With a limit of 600, the 600th call is last; the 601st returns false before polling.
  const bool last = _options.frameLimit && _frames == *_options.frameLimit;
  if (_hooks) _hooks->BeforeStep(_frames, last);
  float frameTime = _pacer.BeginFrame();
  if (_options.fixedFrameTime) frameTime = *_options.fixedFrameTime;
  // The hook has the final say, even over a fixed time.
  if (_hooks) frameTime = _hooks->FrameTime(_frames, frameTime, _options.fixedFrameTime.has_value());
  _app.Step(frameTime);
  if (_hooks) _hooks->AfterStep(_frames, last);
  _window.Present();
  if (_hooks) _hooks->AfterPresent(_frames);
  if (_options.paced) _pacer.EndFrame(_app.GetRunSettings(), _window);
  return true;
}

void MainLoop::End() {
  // Notifies only when no quit was requested, as at the frame limit.
  if (!_events.QuitRequested()) _app.NotifyQuit();
}

}  // namespace engine
