#pragma once
// Where a finished draw list turns into pixels: the GL backend, or the null
// backend of logic tests. The frame size is the screen size that cameras
// and overlays use.
#include "engine/core/math/vector2_int.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual Vector2Int FrameSize() const = 0;
  // Draws a finished list into the frame.
  virtual void Draw(const DrawList& list) = 0;
  // Gets a material ready to draw with (its shader built, its textures
  // uploaded), so that its first draw does not stall a frame of play.
  virtual void Prepare(const Material& /*material*/) {}
  // Copies the last drawn frame into `into` (resized to the frame size).
  virtual void ReadPixels(Image& into) = 0;
};

}  // namespace engine
