#pragma once
// Screen points and UI rectangles. A screen point (pixels, origin at the
// lower-left) reaches a rectangle through a camera (screen-space camera and
// world-space canvases) or straight (overlay canvases, camera null, where
// world units are screen pixels): the point's line of sight meets the
// rectangle's plane, and the meeting point is taken into the node's space.
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // False when the line of sight runs parallel to the rectangle's plane.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector3& worldPoint);
  // The point in the node's own space (the space of GetRect()).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  // Inside the rectangle: left and bottom edges included, right and top excluded.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
  // Where a world point shows on screen: through the camera, or its x and y for overlays.
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace engine
