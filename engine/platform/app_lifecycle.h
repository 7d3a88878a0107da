#pragma once
// What the platform tells the app about its life: pause (minimised, in the
// background, a hidden tab), focus and quit. The event pump and the web page
// send these; the runtime's App hears them and passes them to every component.
namespace engine {

class AppLifecycle {
 public:
  virtual ~AppLifecycle() = default;
  virtual void NotifyPause(bool paused) = 0;
  virtual void NotifyFocus(bool focused) = 0;
  virtual void NotifyQuit() = 0;
};

}  // namespace engine
