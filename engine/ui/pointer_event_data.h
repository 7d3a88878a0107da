#pragma once
// What the event system knows about one pointer (a finger) while it
// touches: where it is and was, where it went down, and the objects it is
// over, pressed, and drags. Handlers receive it with every event.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/camera.h"

namespace engine {

// The object a screen point found: a UI graphic's object or a 2D collider's.
struct RaycastResult {
  Handle<GameObject> gameObject;
  Vector2 screenPosition;
  Vector3 worldPosition;
  // The camera the point went through; null for overlay canvases.
  Handle<Camera> eventCamera;
  bool fromUi = false;

  bool IsValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;  // since the previous event of this pointer
  Vector2 pressPosition;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The deepest object under the pointer, and every object from it up that got an enter.
  Handle<GameObject> pointerEnter;
  std::vector<Handle<GameObject>> hovered;
  // The object that took the press (or would take the click), the object actually hit, and the drag target.
  Handle<GameObject> pointerPress;
  Handle<GameObject> rawPointerPress;
  Handle<GameObject> pointerDrag;

  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;

  // The camera of the press (null for overlays).
  const Camera* PressEventCamera() const { return pointerPressRaycast.eventCamera.Get(); }
  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

}  // namespace engine
