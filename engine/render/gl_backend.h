#pragma once
// Draws frames with GL ES 3.0 in the window's context. In a window it draws
// to the window's back buffer at the drawable size; headless it draws into
// an offscreen framebuffer of the asked size. One vertex buffer for flat
// geometry, one for lit geometry, one index buffer and one buffer of mesh
// placements hold the whole frame and only grow, so steady frames allocate
// nothing; meshes keep buffers of their own (GlMeshes). Read the frame back before the window presents it. The window
// must outlive the backend: its GL objects live in the window's context.
#include <GLES3/gl3.h>

#include "engine/platform/window.h"
#include "engine/render/gl_meshes.h"
#include "engine/render/gl_programs.h"
#include "engine/render/gl_textures.h"
#include "engine/render/render_backend.h"

namespace engine {

class GlBackend : public RenderBackend {
 public:
  // Draws in the window's context (made current for each frame). Throws
  // std::runtime_error when the context is not GL ES 3.
  explicit GlBackend(Window& window);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  Vector2Int FrameSize() const override { return _window.FrameSize(); }
  void Draw(const DrawList& list) override;
  void Prepare(const Material& material) override;
  void ReadPixels(Image& into) override;

 private:
  void BindTarget();
  void Upload(const DrawList& list);
  void DrawBatch(const DrawList& list, const engine::DrawBatch& batch, const PassSettings& pass);
  // Binds the vertex array of the list's own streams, unless it is bound already.
  void BindStream(GLuint vertexArray);
  void ApplyState(const RenderState& state);
  void ApplyProperties(const GlProgram& program, const Material& material, const Texture* mainTexture);
  void ReportErrors();

  Window& _window;
  GlPrograms _programs;
  GlTextures _textures;
  GlMeshes _meshes;
  GLuint _vao = 0;
  GLuint _vertexBuffer = 0;
  GLuint _litVao = 0;
  GLuint _litVertexBuffer = 0;
  GLuint _boundVao = 0;  // during Draw
  GLuint _indexBuffer = 0;
  GLuint _instanceBuffer = 0;
  std::size_t _vertexCapacity = 0;  // bytes
  std::size_t _litVertexCapacity = 0;
  std::size_t _indexCapacity = 0;
  std::size_t _instanceCapacity = 0;
  // Headless: the offscreen framebuffer and its size.
  GLuint _framebuffer = 0;
  GLuint _colorBuffer = 0;
  GLuint _depthBuffer = 0;
  Vector2Int _framebufferSize;
  bool _reportedError = false;
};

}  // namespace engine
