#pragma once
// Turns SDL's events into the app's input and lifecycle: the left mouse
// button is a finger (index 0 unless a touch holds it), each touch on a touch
// screen is a finger of its own (the lowest free index), keys go to the
// keyboard by name ("Space", "Escape", "A", "Left"; a phone's back button is
// "Escape"), and focus, minimising or hiding (a browser's tab in the
// background), going to the background and quitting reach the lifecycle's
// NotifyFocus, NotifyPause and NotifyQuit. The pump knows no App: it feeds
// what it is given, so it sits below the runtime. SDL's positions (top-left
// origin, window points or 0..1 for touches) become frame pixels with the
// origin at the lower-left here, once; a mouse position is the centre of
// the pixel it points at.
#include <SDL_events.h>

#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/input/fingers.h"
#include "engine/input/keyboard.h"
#include "engine/platform/app_lifecycle.h"

namespace engine {

class Window;

// Hears every finger and key the pump hands to the app, in the order it
// hands them (a session recorder).
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void Touched(const RawTouch& touch) = 0;
  virtual void KeyChanged(const char* key, bool down) = 0;
};

// Where the pump's events go; each must outlive the pump.
struct EventTargets {
  Fingers& fingers;
  Keyboard& keyboard;
  AppLifecycle& lifecycle;
};

class EventPump {
 public:
  EventPump(const Window& window, EventTargets targets) : _window(window), _targets(targets) {}

  // Handles every waiting event. Returns false once quitting was asked for
  // (NotifyQuit has then been sent).
  bool Poll();
  // Handles one event; Poll calls it for each.
  void Handle(const SDL_Event& event);
  bool QuitRequested() const { return _quit; }
  // Null: none. The listener must outlive the pump or be set back to null.
  void SetListener(InputListener* listener) { _listener = listener; }

  // The key name the keyboard gets for an SDL key; empty for keys without one.
  static const char* KeyName(SDL_Keycode key);

 private:
  struct TouchFinger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int index;
  };
  int LowestFreeIndex() const;
  TouchFinger* FindTouch(SDL_TouchID touch, SDL_FingerID finger);
  Vector2 MousePoint(int x, int y) const;
  Vector2 TouchPoint(float x, float y) const;
  void SetPaused(bool paused);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void Queue(const RawTouch& touch);

  const Window& _window;
  EventTargets _targets;
  int _mouseFinger = -1;  // the mouse's finger index while the button is held
  std::vector<TouchFinger> _touches;
  bool _paused = false;
  bool _quit = false;
  InputListener* _listener = nullptr;
};

}  // namespace engine
