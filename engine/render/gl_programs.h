#pragma once
// The GL backend's compiled shaders: one program per shader, built on first
// use, with its uniforms looked up once. A shader that does not compile is
// logged once (its name, the stage and GL's message) and its draws are
// skipped. Programs go when their shader is gone.
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/shader.h"

namespace engine {

struct GlUniform {
  std::string name;
  GLint location;
  GLenum type;
  GLint textureUnit;  // samplers only
};

struct GlProgram {
  GLuint program = 0;  // 0 when the shader did not build
  GLint matrixVP = -1;
  // The pass's lighting, for lit shaders; -1 when the shader does not read them.
  GLint lightDirection = -1;
  GLint lightColor = -1;
  GLint ambientColor = -1;
  std::vector<GlUniform> uniforms;  // every active uniform but the pass's own above
};

class GlPrograms {
 public:
  GlPrograms() = default;
  ~GlPrograms();
  GlPrograms(const GlPrograms&) = delete;
  GlPrograms& operator=(const GlPrograms&) = delete;

  const GlProgram& Get(const std::shared_ptr<Shader>& shader);
  // Deletes the programs of shaders that no longer exist.
  void DropUnused();

 private:
  struct Entry {
    std::weak_ptr<Shader> shader;
    GlProgram program;
  };
  std::unordered_map<std::uint64_t, Entry> _entries;
};

// Compiles and links a program from a shader's sources; null program and a logged error on failure.
GlProgram BuildProgram(const Shader& shader);

}  // namespace engine
