/*
 * Drains SDL's queue and turns each event into finger, key or lifecycle calls. Handle picks the
 * case; positions are converted to frame pixels, and touches then pass through Queue, which feeds
 * the app before the listener. The mouse and the touches share one set of finger indexes, each
 * held from press to release, so a Move or Up carries the index its Down was given.
 */
#include "engine/platform/event_pump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/window.h"

namespace engine {

// The loop does not stop at a quit event: events queued behind it are still handled before false
// is returned.
bool EventPump::Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  return !_quit;
}

const char* EventPump::KeyName(SDL_Keycode key) {
  // The back button of a phone leaves a scene the way Escape does on a desktop.
  if (key == SDLK_AC_BACK) return "Escape";
  return SDL_GetKeyName(key);
}

// With the mouse on 0 and touches on 1 and 3 this gives 2. The mouse's -1 while it is up matches
// no index.
int EventPump::LowestFreeIndex() const {
  for (int index = 0;; ++index) {
    bool used = index == _mouseFinger || std::any_of(_touches.begin(), _touches.end(),
                                                     [index](const TouchFinger& t) { return t.index == index; });
    if (!used) return index;
  }
}

// The pointer leads into _touches, so adding or erasing a touch makes it invalid.
EventPump::TouchFinger* EventPump::FindTouch(SDL_TouchID touch, SDL_FingerID finger) {
  for (TouchFinger& t : _touches)
    if (t.touch == touch && t.finger == finger) return &t;
  return nullptr;
}

// In an 800x600 window with a 1600x1200 frame, the point (0, 0) becomes (1, 1199): half a point
// scaled by 2, then y flipped. A window size of zero falls back to scale 1 instead of dividing by
// it.
Vector2 EventPump::MousePoint(int x, int y) const {
  const Vector2Int frame = _window.FrameSize(), window = _window.WindowSize();
  const float sx = window.x > 0 ? static_cast<float>(frame.x) / window.x : 1;
  const float sy = window.y > 0 ? static_cast<float>(frame.y) / window.y : 1;
  return {(x + 0.5f) * sx, frame.y - (y + 0.5f) * sy};
}

Vector2 EventPump::TouchPoint(float x, float y) const {
  const Vector2Int frame = _window.FrameSize();
  return {x * frame.x, (1 - y) * frame.y};
}

// Minimising, hiding and going to the background share this one flag, so two of them in a row send
// a single NotifyPause.
void EventPump::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  _targets.lifecycle.NotifyPause(paused);
}

void EventPump::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: _targets.lifecycle.NotifyFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: _targets.lifecycle.NotifyFocus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED: SetPaused(false); break;
    // A hidden window (a browser tab in the background) is not played either.
    case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
    case SDL_WINDOWEVENT_SHOWN: SetPaused(false); break;
    default: break;
  }
}

void EventPump::Queue(const RawTouch& touch) {
  _targets.fingers.Queue(touch);
  if (_listener) _listener->Touched(touch);
}

void EventPump::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event under SDL_TOUCH_MOUSEID; taking it would
      // count the same finger twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || _mouseFinger >= 0) break;
      _mouseFinger = LowestFreeIndex();
      Queue({_mouseFinger, TouchPhase::Down, MousePoint(event.button.x, event.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || _mouseFinger < 0) break;
      Queue({_mouseFinger, TouchPhase::Move, MousePoint(event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || _mouseFinger < 0) break;
      Queue({_mouseFinger, TouchPhase::Up, MousePoint(event.button.x, event.button.y)});
      // Freed only after the Up is queued, which still needs the index.
      _mouseFinger = -1;
      break;
    case SDL_FINGERDOWN: {
      // A second Down for a finger already held is dropped, so it keeps one entry and one index.
      if (FindTouch(event.tfinger.touchId, event.tfinger.fingerId)) break;
      TouchFinger t{event.tfinger.touchId, event.tfinger.fingerId, LowestFreeIndex()};
      _touches.push_back(t);
      Queue({t.index, TouchPhase::Down, TouchPoint(event.tfinger.x, event.tfinger.y)});
      break;
    }
    case SDL_FINGERMOTION:
      if (TouchFinger* t = FindTouch(event.tfinger.touchId, event.tfinger.fingerId))
        Queue({t->index, TouchPhase::Move, TouchPoint(event.tfinger.x, event.tfinger.y)});
      break;
    case SDL_FINGERUP:
      if (TouchFinger* t = FindTouch(event.tfinger.touchId, event.tfinger.fingerId)) {
        Queue({t->index, TouchPhase::Up, TouchPoint(event.tfinger.x, event.tfinger.y)});
        // Erased by address, after Queue has read the index through t.
        std::erase_if(_touches, [&](const TouchFinger& f) { return &f == t; });
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Key repeats are dropped, so holding a key gives one down and one up.
      if (event.key.repeat) break;
      const char* name = KeyName(event.key.keysym.sym);
      if (name && *name) {
        _targets.keyboard.SetKey(name, event.type == SDL_KEYDOWN);
        if (_listener) _listener->KeyChanged(name, event.type == SDL_KEYDOWN);
      }
      break;
    }
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      if (!_quit) _targets.lifecycle.NotifyQuit();
      _quit = true;
      break;
    default: break;
  }
}

}  // namespace engine
