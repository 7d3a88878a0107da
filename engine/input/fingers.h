#pragma once
// The app-wide touch events. The main loop queues raw touches (from SDL's
// mouse and touch events in a window, from an input script headless) and
// dispatches them once per frame, before the Updates:
//   FingerDown   when a finger starts touching,
//   FingerUpdate every frame for every finger that touches (the frame it
//                goes down and the frame it lifts included),
//   FingerUp     when it stops touching.
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/input/finger.h"
#include "engine/reactive/event_stream.h"

namespace engine {

enum class TouchPhase { Down, Move, Up };

struct RawTouch {
  int finger;
  TouchPhase phase;
  Vector2 screenPosition;
};

class Fingers {
 public:
  // The current app's fingers.
  static Fingers& Current();

  Fingers() {
    _fingers.reserve(10);
    _lifting.reserve(10);  // so the first finger lifted does not grow it
    _queue.reserve(32);
  }

  Stream<Finger> FingerDown;
  Stream<Finger> FingerUpdate;
  Stream<Finger> FingerUp;

  void Queue(RawTouch touch) { _queue.push_back(touch); }
  // Applies this frame's queued touches and raises the events.
  void Dispatch(float deltaTime);

  const std::vector<Finger>& Active() const { return _fingers; }

 private:
  Finger* FindFinger(int index);

  std::vector<Finger> _fingers;
  std::vector<RawTouch> _queue;
  std::vector<int> _lifting;
};

// Static entry points for game code.
class Touch {
 public:
  static Stream<Finger>& OnFingerDown();
  static Stream<Finger>& OnFingerUpdate();
  static Stream<Finger>& OnFingerUp();
};

}  // namespace engine
