/*
 * Turns shader sources into linked GL programs and caches them by shader id. Get builds on the
 * first request through BuildProgram, which compiles both stages, links them, and sorts the active
 * uniforms into the pass's own, kept in named fields, and the rest, kept in a list for the
 * material. A failed build ends as a record with program 0, which callers have to test. Building
 * and deleting need the GL context current.
 */
#include "engine/render/gl_programs.h"

#include "engine/core/log.h"
#include "engine/render/gl_meshes.h"

namespace engine {

namespace {

// The reported length counts the terminating null and is 0 when there is no log, so the buffer
// holds at least one character; trailing nulls and newlines are cut off afterwards.
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

GLuint Compile(const Shader& shader, GLenum stage, const std::string& source) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return s;
  Log::Error("shader '{}': the {} stage does not compile: {}", shader.Name(),
             stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(s, false));
  glDeleteShader(s);
  return 0;
}

}  // namespace

GlProgram BuildProgram(const Shader& shader) {
  GlProgram out;
  GLuint vs = Compile(shader, GL_VERTEX_SHADER, shader.VertexSource());
  // The fragment stage is compiled only when the vertex stage did, so a shader broken in both logs
  // just the vertex error.
  GLuint fs = vs ? Compile(shader, GL_FRAGMENT_SHADER, shader.FragmentSource()) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return out;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Shaders may give the locations themselves; these are for those that do not.
  glBindAttribLocation(program, 0, "_Position");
  glBindAttribLocation(program, 1, "_VertexColor");
  glBindAttribLocation(program, 2, "_TexCoord");
  glBindAttribLocation(program, 3, "_Normal");
  // The mat4 fills locations 4 to 7, so the mat3 starts at 8. These bindings take effect at the
  // link below.
  glBindAttribLocation(program, kObjectToWorldLocation, "_ObjectToWorld");
  glBindAttribLocation(program, kNormalToWorldLocation, "_NormalToWorld");
  glLinkProgram(program);
  // The linked program keeps its attached shaders alive; they are freed with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("shader '{}': the program does not link: {}", shader.Name(), InfoLog(program, true));
    glDeleteProgram(program);
    return out;
  }

  out.program = program;
  glUseProgram(program);
  GLint count = 0, maxName = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxName);
  std::string name(static_cast<std::size_t>(maxName), '\0');
  GLint nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), maxName, &length, &size, &type, name.data());
    std::string uniformName(name.data(), static_cast<std::size_t>(length));
    GLint location = glGetUniformLocation(program, uniformName.c_str());
    if (uniformName == "_MatrixVP") {
      out.matrixVP = location;
      continue;
    }
    if (uniformName == "_LightDirection" || uniformName == "_LightColor" || uniformName == "_AmbientColor") {
      (uniformName == "_LightDirection" ? out.lightDirection
       : uniformName == "_LightColor"   ? out.lightColor
                                        : out.ambientColor) = location;
      continue;
    }
    GLint unit = -1;
    if (type == GL_SAMPLER_2D) {
      // Samplers are numbered in the order GL lists them: the first gets unit 0, the next unit 1.
      // The unit is stored in the program here, which is why it had to be in use.
      unit = nextUnit++;
      glUniform1i(location, unit);
    }
    out.uniforms.push_back({std::move(uniformName), location, type, unit});
  }
  return out;
}

GlPrograms::~GlPrograms() {
  for (auto& [id, entry] : _entries)
    if (entry.program.program) glDeleteProgram(entry.program.program);
}

// A failed build is cached as well, so it is not retried while the entry lives. The reference
// stays valid as other shaders are added, until DropUnused erases the entry.
const GlProgram& GlPrograms::Get(const std::shared_ptr<Shader>& shader) {
  auto it = _entries.find(shader->Id());
  if (it != _entries.end()) return it->second.program;
  return _entries.emplace(shader->Id(), Entry{shader, BuildProgram(*shader)}).first->second.program;
}

void GlPrograms::DropUnused() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.shader.expired()) {
      if (it->second.program.program) glDeleteProgram(it->second.program.program);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
