// Shaders: every shipped source holds to "#version 300 es" and every shipped
// shader compiles and links on GL ES; broken shader files and sources are
// reported by name and never crash a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/render/gl_programs.h"
#include "engine/render/render_assets.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/headless_gl.h"

namespace {

using engine::Shader;

// The version tests treat sources as plain text and need no GL, while the two fixtures further
// down run on a headless GL window. ShippedShaders walks this folder, turns each descriptor's path
// back into a lookup name and builds a program from it. ShaderFiles instead writes small sources
// and descriptors into a temporary folder and starts a second app rooted there. In that fixture a
// descriptor has to be on disk before its first lookup, and UseFolder has to run before any
// lookup.
const std::filesystem::path kShaders = std::filesystem::path(PROTOTYPES_ASSETS_DIR) / "shaders";

// A file that cannot be opened gives an empty string, so it fails the comparison instead of being
// passed over. std::getline removes only the "\n"; where the platform does not translate line
// ends, a "\r" stays and fails the exact match too.
std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(ShaderVersion, EveryShippedSourceStartsWithVersion300Es) {
  int sources = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kShaders)) {
    const auto ext = entry.path().extension();
    if (ext != ".vert" && ext != ".frag" && ext != ".glsl") continue;
    ++sources;
    EXPECT_EQ(FirstLine(entry.path()), "#version 300 es") << entry.path();
  }
  // Without a minimum, an empty folder or changed extensions would let the loop pass having
  // checked nothing.
  EXPECT_GE(sources, 2);
}

TEST(ShaderVersion, OnlyVersion300EsOnTheFirstLinePasses) {
  struct Case {
    const char* source;
    bool passes;
  };
  // A carriage return after the directive and a source that ends right after it both pass. A blank
  // line before it fails, because the directive must be the very first line.
  const Case cases[] = {
      {"#version 300 es\nvoid main() {}", true},
      {"#version 300 es\r\nvoid main() {}", true},
      {"#version 300 es", true},
      {"#version 320 es\nvoid main() {}", false},
      {"#version 300\nvoid main() {}", false},
      {"#version 100\n", false},
      {"\n#version 300 es\n", false},
      {"void main() {}", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    if (c.passes) {
      EXPECT_NO_THROW(Shader::CheckVersion(c.source, "test.frag"));
    } else {
      // Caught by hand rather than with EXPECT_THROW so that the message can be searched for the
      // label passed in.
      try {
        Shader::CheckVersion(c.source, "test.frag");
        ADD_FAILURE() << "passed";
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("test.frag"), std::string::npos) << e.what();
      }
    }
  }
  // The constructor applies the same check: only the vertex source is wrong here, and no GL
  // context exists in this test.
  EXPECT_THROW(Shader("Bad", "#version 310 es\n", "#version 300 es\n"), std::invalid_argument);
}

class ShippedShaders : public render_test::HeadlessGl {};

TEST_F(ShippedShaders, EveryShaderFileLoadsByNameAndBuildsOnGlEs) {
  int shaders = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kShaders)) {
    std::string file = entry.path().filename().string();
    if (!file.ends_with(".shader.json")) continue;
    // The name is the path below the shaders folder with forward slashes and no suffix:
    // "Sprites/Default.shader.json" becomes "Sprites/Default".
    std::string name = std::filesystem::relative(entry.path(), kShaders).generic_string();
    name.resize(name.size() - std::string(".shader.json").size());
    SCOPED_TRACE(name);
    ++shaders;
    auto shader = Shader::Find(name);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->Name(), name);
    engine::GlProgram program = engine::BuildProgram(*shader);
    EXPECT_NE(program.program, 0u);
    // GL reports a uniform that is not active in the linked program as location -1, so 0 is a
    // valid result here.
    EXPECT_GE(program.matrixVP, 0);
    // The caller owns the built program. The check is needed because a failed EXPECT does not stop
    // the test.
    if (program.program) glDeleteProgram(program.program);
  }
  EXPECT_GE(shaders, 2);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
  // Looked up by their literal names, since the walk above would still pass if either file were
  // renamed.
  EXPECT_NE(Shader::Find("Sprites/Default"), nullptr);
  EXPECT_NE(Shader::Find("UI/Default"), nullptr);
}

class ShaderFiles : public render_test::HeadlessGl {
 protected:
  // The two bad fragment sources each differ from ok.frag in one place, the version number or the
  // vec5 call, so a shader using one can fail for that reason only.
  ShaderFiles() {
    folder.Write("shaders/Common/ok.vert",
                 "#version 300 es\nuniform mat4 _MatrixVP;\nin vec3 _Position;\n"
                 "void main() { gl_Position = _MatrixVP * vec4(_Position, 1.0); }\n");
    folder.Write("shaders/Common/ok.frag",
                 "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    folder.Write("shaders/Common/new.frag",
                 "#version 320 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    folder.Write("shaders/Common/typo.frag",
                 "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec5(1.0); }\n");
  }
  // The app is created first so that the current render system is the one that receives the
  // backend. The window's context is made current before the GL backend is built on it.
  void UseFolder() {
    engine::AppOptions options = test_support::QuietOptions();
    options.assetsDir = folder.Path();
    local.emplace(options);
    local->Load([](engine::Scene&) {});
    window->MakeCurrent();
    engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(*window));
  }
  // A slash in the name becomes a subfolder: "Test/Additive" is written to shaders/Test, from
  // where "../Common/ok.vert" reaches the shared sources.
  void Descriptor(const char* name, const std::string& json) {
    folder.Write(std::string("shaders/") + name + ".shader.json", json);
  }

  // Declared before the app so that it is destroyed after it; the app's assets root exists for the
  // app's whole life.
  render_test::TempFolder folder;
  std::optional<test_support::TestApp> local;
};

TEST_F(ShaderFiles, ADescriptorGivesItsStateAndDefaults) {
  Descriptor("Test/Additive", R"({"type": "Shader", "vertex": "../Common/ok.vert", "fragment": "../Common/ok.frag",
      "blend": "additive", "cull": "back", "depth": true, "properties": {"_Color": [1, 0.5, 0, 1], "_Amount": 2}})");
  UseFolder();
  auto shader = Shader::Find("Test/Additive");
  ASSERT_NE(shader, nullptr);
  // The descriptor leaves out depthWrite, so the fourth member keeps its default, which the last
  // check of this test shows to be true.
  EXPECT_EQ(shader->State(), (engine::RenderState{engine::BlendMode::Additive, engine::CullMode::Back, true}));
  engine::Material material(shader);
  EXPECT_EQ(material.GetColor("_Color"), engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(material.GetFloat("_Amount"), 2);
  // A repeated lookup returns the same object, not an equal copy.
  EXPECT_EQ(Shader::Find("Test/Additive"), shader);
  // See-through draws test depth without writing it.
  Descriptor("Test/SeeThrough", R"({"type": "Shader", "vertex": "../Common/ok.vert", "fragment": "../Common/ok.frag",
      "depth": true, "depthWrite": false})");
  // This descriptor was written after the app started, so lookup has to read the disk on demand.
  auto seeThrough = Shader::Find("Test/SeeThrough");
  ASSERT_NE(seeThrough, nullptr);
  EXPECT_EQ(seeThrough->State(), (engine::RenderState{engine::BlendMode::Alpha, engine::CullMode::Off, true, false}));
  EXPECT_TRUE(shader->State().depthWrite);
}

TEST_F(ShaderFiles, MissingShadersAreNullAndBrokenOnesAreLoggedOnceByFile) {
  struct Case {
    const char* name;
    const char* json;
    const char* says;
  };
  // The third string is a piece the log line must contain. In "Bad/Outside" the path starts in
  // shaders/Bad: the first ".." reaches shaders, the second the assets root, and the third leaves
  // it.
  const Case cases[] = {
      {"Bad/Version", R"({"type": "Shader", "vertex": "../Common/ok.vert", "fragment": "../Common/new.frag"})",
       "#version 300 es"},
      {"Bad/Blend",
       R"({"type": "Shader", "vertex": "../Common/ok.vert", "fragment": "../Common/ok.frag", "blend": "mix"})",
       "blend"},
      {"Bad/Source", R"({"type": "Shader", "vertex": "../Common/none.vert", "fragment": "../Common/ok.frag"})",
       "vertex"},
      {"Bad/Outside", R"({"type": "Shader", "vertex": "../../../etc/x.vert", "fragment": "../Common/ok.frag"})",
       "leaves the assets root"},
      {"Bad/Type", R"({"type": "Sprite"})", "type"},
  };
  for (const Case& c : cases) Descriptor(c.name, c.json);
  UseFolder();
  EXPECT_EQ(Shader::Find("Nothing/Here"), nullptr);
  // A name with no file is an ordinary null result and logs nothing, unlike a file that exists but
  // is broken.
  EXPECT_EQ(local->Log().ErrorCount(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    local->Log().ClearCaptured();
    EXPECT_EQ(Shader::Find(c.name), nullptr);
    // The second lookup must stay silent; the single captured line expected below covers both
    // calls.
    EXPECT_EQ(Shader::Find(c.name), nullptr);
    ASSERT_EQ(local->Log().Captured().size(), 1u);
    const std::string& line = local->Log().Captured()[0].text;
    EXPECT_NE(line.find(std::string(c.name) + ".shader.json"), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
  }
  EXPECT_EQ(Shader::Find("../outside"), nullptr);
}

TEST_F(ShaderFiles, ASourceThatDoesNotCompileIsLoggedOnceAndItsDrawsAreSkipped) {
  Descriptor("Bad/Typo", R"({"type": "Shader", "vertex": "../Common/ok.vert", "fragment": "../Common/typo.frag"})");
  UseFolder();
  auto shader = Shader::Find("Bad/Typo");
  ASSERT_NE(shader, nullptr);  // the version is right; GL finds the fault
  auto& scene = local->Scene();
  auto& cam = scene.CreateObject("Camera").AddComponent<engine::Camera>();
  cam.SetOrthographic(true);
  engine::SpriteSettings s;
  s.rect = {0, 0, 1, 1};
  auto& sprite = scene.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite(std::make_shared<engine::Sprite>(engine::Texture::Solid(engine::Color32::White()), s));
  sprite.SetSharedMaterial(std::make_shared<engine::Material>(shader));
  // Several frames are drawn so that a compile retried on each frame would show up as more than
  // one error.
  local->Step(3);
  int compileErrors = 0;
  for (const auto& line : local->Log().Captured())
    if (line.text.find("'Bad/Typo'") != std::string::npos && line.text.find("fragment") != std::string::npos)
      ++compileErrors;
  EXPECT_EQ(compileErrors, 1);
  // The total is checked as well, so skipping the sprite's draws must not add errors of another
  // kind.
  EXPECT_EQ(local->Log().ErrorCount(), 1);
}

}  // namespace
