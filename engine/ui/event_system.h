#pragma once
// The event system: turns the app's fingers into pointer events on objects.
// Each finger is one pointer. What a screen point hits is decided UI first:
// the topmost graphic (in drawing order, topmost canvas first) that is a
// raycast target, contains the point and is accepted by every raycast
// filter above it (canvas groups that do not block raycasts, a graphic's
// own filter). Only when no UI graphic takes the point are the running
// world raycasters (the 2D physics, see engine/core/world_raycaster.h) asked
// along the main camera's line of sight, and the nearest collider gets it;
// so a panel that blocks touches keeps the world from reacting.
//
// Events go to the object hit or, when it has no handler of that kind, to
// the nearest parent that has one:
//   a finger goes down:  enter (the object and each parent up to what was
//                        hovered already), then down; the object taking the
//                        down (or, without one, the click handler) is pressed;
//   it moves:            move to the hovered objects, exit/enter as it
//                        leaves an object or comes onto one (a finger that is
//                        down moving onto a collider enters it), begin drag
//                        once it moved the drag threshold, then drag;
//   it lifts:            up to the pressed object, click when it lifts over
//                        that object and no drag took the press over, end
//                        drag, exit from everything hovered.
// An exception thrown by a handler is logged with the object and component
// and the other handlers still run.
//
// Added to the app by the first canvas; scenes whose only pointer targets
// are colliders need EventSystem::Current() called once at start-up.
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/core/transform.h"
#include "engine/input/finger.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class Canvas;
class Graphic;
class Transform;

class EventSystem : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Events;

  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The current app's event system, added (and listening to the fingers) on first use.
  static EventSystem& Current();

  // What the point hits now; invalid when nothing does.
  RaycastResult Raycast(Vector2 screenPoint);
  // The data of a finger that touches, or null.
  const PointerEventData* Pointer(int pointerId) const;

  // The object at or above `start` that has an enabled handler of kind H, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* start);
  // Calls the handler on every enabled component of `target` that has one; false when none has.
  template <class H>
  static bool Execute(GameObject& target, PointerEventData& data, void (H::*handler)(PointerEventData&),
                      const char* name);

 private:
  void OnFingerDown(const Finger& finger);
  void OnFingerUpdate(const Finger& finger);
  void OnFingerUp(const Finger& finger);

  bool RaycastUi(Vector2 screenPoint, RaycastResult& result);
  bool RaycastWorld(Vector2 screenPoint, RaycastResult& result);

  PointerEventData* Find(int pointerId);
  void HandleEnterExit(PointerEventData& data, GameObject* target);
  void ProcessDrag(PointerEventData& data);

  std::vector<PointerEventData> _pointers;
  // The hovered lists of lifted pointers, emptied, for the next touch to take
  // over with their storage: a touch-down allocates nothing once the app has
  // seen as many fingers at once.
  std::vector<std::vector<Handle<GameObject>>> _spareHovered;
  std::vector<Canvas*> _canvases;  // scratch for the raycast order
  Subscription _down;
  Subscription _update;
  Subscription _up;
  // Pixels a pressed finger moves before a drag begins.
  int _dragThreshold = 10;
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
  for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent())
    for (const auto& c : t->GetGameObject().Components())
      if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return &t->GetGameObject();
  return nullptr;
}

// Writes the error line for an exception a handler threw.
void ReportHandlerError(const GameObject& target, const Component& component, const char* name);

template <class H>
bool EventSystem::Execute(GameObject& target, PointerEventData& data, void (H::*handler)(PointerEventData&),
                          const char* name) {
  bool handled = false;
  // By index and re-reading the list: a handler may add components.
  for (std::size_t i = 0; i < target.Components().size(); ++i) {
    Component* c = target.Components()[i].get();
    auto* h = dynamic_cast<H*>(c);
    if (!h || !c->IsActiveAndEnabled()) continue;
    handled = true;
    try {
      (h->*handler)(data);
    } catch (...) {
      ReportHandlerError(target, *c, name);
    }
  }
  return handled;
}

}  // namespace engine
