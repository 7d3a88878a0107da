/*
 * Turns a finished DrawList into GL calls on one window's context. Draw makes the context current,
 * picks the target, uploads the frame's streams, then walks the passes; each batch looks up its
 * program, sets state and uniforms, and draws either meshes or a range of the shared index buffer.
 * GL state outlives a draw, so state and uniforms are set again for each batch that has a program.
 * _boundVao tracks the stream vertex array within a frame and has to be zeroed whenever other code
 * binds one.
 */
#include "engine/render/gl_backend.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/render/vertex.h"

namespace engine {

namespace {

// Leaves the buffer bound to the target, even for zero bytes, when nothing is copied. Growing
// replaces the storage under the same GL name, so vertex arrays that refer to it stay valid. From
// a capacity of 0, 1000 bytes allocate 1500; a later 1400 fits, and 1600 allocates 2400.
void UploadBuffer(GLenum target, GLuint buffer, const void* data, std::size_t bytes, std::size_t& capacity) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    // Room to grow, so a frame a little larger than the last does not reallocate.
    capacity = bytes + bytes / 2;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlBackend::GlBackend(Window& window) : _window(window) {
  _window.MakeCurrent();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Only the prefix is tested: "OpenGL ES 3.2" passes and "OpenGL ES 2.0" does not. The check
  // comes before the names below are generated, because the destructor does not run for a
  // constructor that throws.
  if (!version || std::string(version).rfind("OpenGL ES 3", 0) != 0)
    throw std::runtime_error(std::string("the GL backend needs a GL ES 3 context, not ") +
                             (version ? version : "none"));

  glGenVertexArrays(1, &_vao);
  glGenVertexArrays(1, &_litVao);
  glGenBuffers(1, &_vertexBuffer);
  glGenBuffers(1, &_litVertexBuffer);
  glGenBuffers(1, &_indexBuffer);
  glGenBuffers(1, &_instanceBuffer);
  glBindVertexArray(_vao);
  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the call, and
  // the vertex array itself keeps the index buffer binding, so both are bound before the
  // attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // The same first three attributes at the same locations, so unlit shaders draw lit vertices too.
  glBindVertexArray(_litVao);
  glBindBuffer(GL_ARRAY_BUFFER, _litVertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                        reinterpret_cast<void*>(offsetof(LitVertex, position)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LitVertex),
                        reinterpret_cast<void*>(offsetof(LitVertex, color)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(LitVertex), reinterpret_cast<void*>(offsetof(LitVertex, uv)));
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                        reinterpret_cast<void*>(offsetof(LitVertex, normal)));
  glBindVertexArray(0);
}

// The program, texture and mesh caches are destroyed after this body, so making the context
// current here serves their deletions too.
GlBackend::~GlBackend() {
  // GL names belong to a context: delete ours in ours, whichever window drew last.
  _window.MakeCurrent();
  glDeleteVertexArrays(1, &_vao);
  glDeleteVertexArrays(1, &_litVao);
  glDeleteBuffers(1, &_vertexBuffer);
  glDeleteBuffers(1, &_litVertexBuffer);
  glDeleteBuffers(1, &_indexBuffer);
  glDeleteBuffers(1, &_instanceBuffer);
  if (_framebuffer) {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_colorBuffer);
    glDeleteRenderbuffers(1, &_depthBuffer);
  }
}

void GlBackend::BindTarget() {
  if (!_window.IsHeadless()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  const Vector2Int size = FrameSize();
  if (!_framebuffer) {
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colorBuffer);
    glGenRenderbuffers(1, &_depthBuffer);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  if (size == _framebufferSize) return;
  glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the offscreen framebuffer of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                             " is incomplete");
  // Recorded only after the completeness check, so a size that failed is set up again on the next
  // call instead of taking the early return.
  _framebufferSize = size;
}

void GlBackend::Upload(const DrawList& list) {
  if (!list.LitVertices().empty())
    UploadBuffer(GL_ARRAY_BUFFER, _litVertexBuffer, list.LitVertices().data(),
                 list.LitVertices().size() * sizeof(LitVertex), _litVertexCapacity);
  // The index buffer binding belongs to the bound vertex array, unlike GL_ARRAY_BUFFER. Without
  // _vao bound here, uploading the indices would attach them to whatever array was current.
  glBindVertexArray(_vao);
  UploadBuffer(GL_ARRAY_BUFFER, _vertexBuffer, list.Vertices().data(), list.Vertices().size() * sizeof(Vertex),
               _vertexCapacity);
  UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer, list.Indices().data(),
               list.Indices().size() * sizeof(std::uint32_t), _indexCapacity);
  if (!list.Instances().empty())
    UploadBuffer(GL_ARRAY_BUFFER, _instanceBuffer, list.Instances().data(), list.Instances().size_bytes(),
                 _instanceCapacity);
}

void GlBackend::BindStream(GLuint vertexArray) {
  // Binding costs even when nothing changes; flat frames never switch.
  if (vertexArray == _boundVao) return;
  glBindVertexArray(vertexArray);
  _boundVao = vertexArray;
  // What the streams lack is read from the context's attribute values, not
  // a vertex array's, and a mesh's draw may leave those undefined, so they
  // are set again here. Flat vertices have no normal: a lit shader drawing
  // them reads (0, 0, 0) and shows ambient light only. Geometry already in
  // the world is placed by identity matrices.
  glVertexAttrib4f(3, 0, 0, 0, 1);
  // Column c gets its 1 in component c, so column 2 is (0, 0, 1, 0). A matrix attribute takes one
  // location per column, here 4 to 7.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttrib4f(kObjectToWorldLocation + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f, c == 2 ? 1.f : 0.f,
                     c == 3 ? 1.f : 0.f);
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttrib3f(kNormalToWorldLocation + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f, c == 2 ? 1.f : 0.f);
}

void GlBackend::ApplyState(const RenderState& state) {
  if (state.blend == BlendMode::Off) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending keeps an opaque target opaque: a source alpha of
    // 0.5 over a target alpha of 1 gives 0.5 + 1 * 0.5 = 1. The other branch adds colour scaled by
    // source alpha and leaves the target's alpha untouched.
    if (state.blend == BlendMode::Alpha)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  }
  if (state.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    // The world is left-handed (x right, y up, z forward) and the camera keeps
    // that on screen, so faces seen from the front wind clockwise.
    glFrontFace(GL_CW);
    glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  if (state.depth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
  }
}

// Walks the program's uniforms rather than the material's properties, so a float or vector uniform
// the material does not name is still written. Uniform values stay in the program object, and
// skipping one would let the value of the last material with this shader show through.
void GlBackend::ApplyProperties(const GlProgram& program, const Material& material, const Texture* mainTexture) {
  for (const GlUniform& u : program.uniforms) {
    const MaterialProperty* found = nullptr;
    for (const MaterialProperty& p : material.Properties())
      if (p.name == u.name) {
        found = &p;
        break;
      }
    if (u.type == GL_SAMPLER_2D) {
      // A missing property, or one of another kind, gives null, for which the texture cache
      // returns its white texture.
      const Texture* texture = found && found->kind == PropertyKind::Texture ? found->texture.get() : nullptr;
      if (mainTexture && u.name == "_MainTex") texture = mainTexture;
      // The unit was written into the sampler once, in BuildProgram; here only the texture on that
      // unit changes.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
      glBindTexture(GL_TEXTURE_2D, _textures.Get(texture));
      continue;
    }
    Vector4 v = found && found->kind != PropertyKind::Texture ? found->value : Vector4{};
    switch (u.type) {
      case GL_FLOAT: glUniform1f(u.location, v.x); break;
      case GL_FLOAT_VEC2: glUniform2f(u.location, v.x, v.y); break;
      case GL_FLOAT_VEC3: glUniform3f(u.location, v.x, v.y, v.z); break;
      case GL_FLOAT_VEC4: glUniform4f(u.location, v.x, v.y, v.z, v.w); break;
      default: break;  // other kinds are the shader's own business
    }
  }
}

void GlBackend::DrawBatch(const DrawList& list, const engine::DrawBatch& batch, const PassSettings& pass) {
  const std::shared_ptr<Shader>& shader = batch.material->GetShader();
  const GlProgram& program = _programs.Get(shader);
  // Get returns a record even for a shader that failed to build, and its program is 0. Leaving
  // here skips the batch before any GL state is touched.
  if (!program.program) return;
  glUseProgram(program.program);
  ApplyState(shader->State());
  if (program.matrixVP >= 0) glUniformMatrix4fv(program.matrixVP, 1, GL_FALSE, pass.viewProjection.m);
  const PassLighting& light = pass.lighting;
  if (program.lightDirection >= 0)
    glUniform3f(program.lightDirection, light.direction.x, light.direction.y, light.direction.z);
  if (program.lightColor >= 0)
    glUniform4f(program.lightColor, light.color.r, light.color.g, light.color.b, light.color.a);
  if (program.ambientColor >= 0)
    glUniform4f(program.ambientColor, light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a);
  ApplyProperties(program, *batch.material, batch.mainTexture);
  if (batch.DrawsMeshes()) {
    for (const MeshDrawCall& call : list.MeshCalls(batch)) {
      const GLsizei indexCount = _meshes.Bind(*call.mesh, _instanceBuffer, call.firstInstance);
      glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(call.instanceCount));
    }
    _boundVao = 0;  // a mesh's own; the next stream draw binds its own again
    return;
  }
  BindStream(batch.lit ? _litVao : _vao);
  // The last argument is a byte offset into the bound index buffer: firstIndex 300 becomes 1200.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
}

void GlBackend::Draw(const DrawList& list) {
  _window.MakeCurrent();
  BindTarget();
  Upload(list);
  _boundVao = 0;  // the first stream draw binds its vertex array and sets the identity placement
  glEnable(GL_SCISSOR_TEST);
  for (const DrawPass& pass : list.Passes()) {
    const PixelRect& r = pass.settings.viewport;
    if (r.width <= 0 || r.height <= 0) continue;
    // Always set: GL keeps the viewport of whatever drew last, and a new context's matches only its first surface.
    glViewport(r.x, r.y, r.width, r.height);
    // glClear ignores the viewport but obeys the scissor, so this keeps a pass's clear inside its
    // own rectangle.
    glScissor(r.x, r.y, r.width, r.height);
    GLbitfield clear = 0;
    if (pass.settings.clearColor) {
      const Color& c = pass.settings.clearColorValue;
      glClearColor(c.r, c.g, c.b, c.a);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.settings.clearDepth) {
      // glClear obeys the depth mask, which the last batch of an earlier pass may have turned off.
      glDepthMask(GL_TRUE);
      clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    for (std::uint32_t b = 0; b < pass.batchCount; ++b) DrawBatch(list, list.Batches()[pass.firstBatch + b], pass.settings);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  // The caches are trimmed after the passes, while the context is still current for the deletions,
  // and before the error check, which therefore covers them too.
  _programs.DropUnused();
  _textures.DropUnused();
  _meshes.DropUnused();
  ReportErrors();
}

// Fills the caches ahead of time and discards the results, so the first Draw with this material
// finds its program and textures there already.
void GlBackend::Prepare(const Material& material) {
  _window.MakeCurrent();
  _programs.Get(material.GetShader());
  for (const MaterialProperty& p : material.Properties())
    if (p.kind == PropertyKind::Texture) _textures.Get(p.texture.get());
}

void GlBackend::ReportErrors() {
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  // Drains the remaining flags so that the next frame's check does not pick up a stale error; the
  // first one is what gets logged.
  while (glGetError() != GL_NO_ERROR) {}
  // Once: a broken draw repeats every frame and would flood the log.
  if (!_reportedError) Log::Error("GL error 0x{:x} while drawing a frame", error);
  _reportedError = true;
}

void GlBackend::ReadPixels(Image& into) {
  if (_window.IsHeadless() && !_framebuffer) throw std::logic_error("ReadPixels before the first frame was drawn");
  _window.MakeCurrent();
  const Vector2Int size = FrameSize();
  into.Resize(size.x, size.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _window.IsHeadless() ? _framebuffer : 0);
  // GL_BACK names a buffer of the default framebuffer only; the offscreen one is read from its
  // colour attachment.
  if (!_window.IsHeadless()) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, into.MutableBytes().data());
}

}  // namespace engine
