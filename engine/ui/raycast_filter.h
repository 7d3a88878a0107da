#pragma once
// A component that can turn down a screen point for the graphics on its
// object and below it. The event system asks every such filter from the hit
// graphic up to the root (canvas groups answer with their blocksRaycasts
// flag); one that says no makes the point miss the graphic, so the touch
// goes on to whatever lies underneath.
#include "engine/core/math/vector2.h"

namespace engine {

class Camera;

class ICanvasRaycastFilter {
 public:
  // `eventCamera` is null for screen-space overlay canvases.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) = 0;

 protected:
  ~ICanvasRaycastFilter() = default;
};

}  // namespace engine
