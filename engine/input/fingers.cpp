/*
 * Turns queued touches into finger state and events. Dispatch ages the known fingers, applies the
 * queue while raising FingerDown, raises FingerUpdate for each finger, and last removes the lifted
 * ones and raises FingerUp. Touch forwards to the Fingers of the current context.
 */
#include "engine/input/fingers.h"

#include <algorithm>

#include "engine/core/context.h"

namespace engine {

Finger* Fingers::FindFinger(int index) {
  for (auto& f : _fingers)
    if (f.Index == index) return &f;
  return nullptr;
}

void Fingers::Dispatch(float deltaTime) {
  for (auto& f : _fingers) {
    // Stored before the queue is applied, so moves from 10 to 14 to 20 within one frame give a
    // delta of 10.
    f.LastScreenPosition = f.ScreenPosition;
    f.Age += deltaTime;
  }
  _lifting.clear();
  for (const RawTouch& t : _queue) {
    Finger* f = FindFinger(t.finger);
    switch (t.phase) {
      case TouchPhase::Down:
        if (f) break;  // already down: a repeated down is noise
        _fingers.push_back({t.finger, t.screenPosition, t.screenPosition, t.screenPosition, 0, false});
        FingerDown.Emit(_fingers.back());
        break;
      case TouchPhase::Move:
        if (f) f->ScreenPosition = t.screenPosition;
        break;
      case TouchPhase::Up:
        if (!f) break;  // an up without a down
        f->ScreenPosition = t.screenPosition;
        // Only marked here; the finger stays listed so that it still gets its FingerUpdate this
        // frame.
        f->Up = true;
        _lifting.push_back(t.finger);
        break;
    }
  }
  _queue.clear();
  // Handlers may queue touches (tests do), but never change this list while we walk it.
  for (std::size_t i = 0; i < _fingers.size(); ++i) {
    Finger copy = _fingers[i];
    FingerUpdate.Emit(copy);
  }
  for (int index : _lifting) {
    auto it = std::find_if(_fingers.begin(), _fingers.end(), [index](const Finger& f) { return f.Index == index; });
    // Two ups for one finger in a frame list it twice; the second finds nothing.
    if (it == _fingers.end()) continue;
    Finger lifted = *it;
    _fingers.erase(it);
    FingerUp.Emit(lifted);
  }
}

Stream<Finger>& Touch::OnFingerDown() { return Fingers::Current().FingerDown; }
Stream<Finger>& Touch::OnFingerUpdate() { return Fingers::Current().FingerUpdate; }
Stream<Finger>& Touch::OnFingerUp() { return Fingers::Current().FingerUp; }

Fingers& Fingers::Current() { return Context::Current().Get<Fingers>(); }

}  // namespace engine
