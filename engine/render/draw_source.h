#pragma once
// Anything that puts geometry into a frame: the renderer components and the
// UI's canvases. The render system asks every registered source once per
// pass; world sources are asked once per camera whose culling mask holds
// their layer, overlay sources once, in screen pixels, after every camera.
#include "engine/core/math/vector3.h"
#include "engine/render/draw_list.h"
#include "engine/render/view_frustum.h"

namespace engine {

class Camera;

struct DrawContext {
  DrawList& list;
  const Camera* camera;  // null in the overlay pass
  Vector3 viewPosition;
  Vector3 viewForward;
  ViewFrustum frustum;  // what the pass sees; sources whose bounds lie outside it need not add anything

  // Distance along the view, the depth that orders draws of one sorting order.
  float DepthOf(Vector3 point) const { return Vector3::Dot(point - viewPosition, viewForward); }
};

enum class DrawSpace { World, Overlay };

class DrawSource {
 public:
  virtual ~DrawSource() = default;
  virtual void Collect(DrawContext& context) = 0;
  // The layer tested against a camera's culling mask (world sources only).
  virtual int DrawLayer() const { return 0; }
};

}  // namespace engine
