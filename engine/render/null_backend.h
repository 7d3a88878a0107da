#pragma once
// The backend of logic tests: it keeps a frame size for cameras and
// overlays and counts what it was asked to draw, but draws no pixels.
#include "engine/render/render_backend.h"

namespace engine {

class NullBackend : public RenderBackend {
 public:
  explicit NullBackend(Vector2Int frameSize = {1080, 1920}) : _frameSize(frameSize) {}

  Vector2Int FrameSize() const override { return _frameSize; }
  void SetFrameSize(Vector2Int size) { _frameSize = size; }
  void Draw(const DrawList& list) override;
  // Throws std::logic_error: there are no pixels to read.
  void ReadPixels(Image& into) override;

  std::size_t LastBatchCount() const { return _lastBatches; }
  // The draw calls the GL backend would make: one per batch, or one per mesh draw call of a mesh batch.
  std::size_t LastDrawCallCount() const { return _lastDrawCalls; }
  // Copies of meshes drawn from their own buffers.
  std::size_t LastInstanceCount() const { return _lastInstances; }

 private:
  Vector2Int _frameSize;
  std::size_t _lastBatches = 0;
  std::size_t _lastDrawCalls = 0;
  std::size_t _lastInstances = 0;
};

}  // namespace engine
