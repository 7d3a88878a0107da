// Materials: shader defaults, named properties, copies; a renderer's own
// copy; and render assets through the content system (material, sprite and
// shader files, scene files that set renderer and camera fields).
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_file.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_types.h"
#include "tests/support/render_test_support.h"
#include "tests/support/test_app.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Shader;

// Checks how materials hold and share values, first on shaders built in code and then on asset
// files loaded from a temporary folder. The plain tests start from this shader's defaults and
// override them by name, on a single material, on a copy or through a renderer. The content tests
// write their JSON and PNG files first and start the app afterwards, so that loading, caching and
// error messages run against a real folder. Nothing here looks at pixels; the last test just
// counts the items in a frame.
std::shared_ptr<Shader> ShaderWithDefaults() {
  engine::MaterialProperty color{"_Color", engine::PropertyKind::Vector, {1, 1, 1, 1}, nullptr};
  // A Float lives in the first of the four numbers, and the other three stay zero.
  engine::MaterialProperty amount{"_Amount", engine::PropertyKind::Float, {0.5f, 0, 0, 0}, nullptr};
  // The sources are bare version lines without a main, which is enough because these tests read
  // properties and do not draw with this shader.
  return std::make_shared<Shader>("Test/Defaults", "#version 300 es\n", "#version 300 es\n", engine::RenderState{},
                                  std::vector<engine::MaterialProperty>{color, amount});
}

TEST(MaterialTest, PropertiesStartFromTheShaderAndAreReadBackByNameAndKind) {
  Material m(ShaderWithDefaults());
  EXPECT_EQ(m.GetColor("_Color"), Color::White());
  // Exact comparison is fine for the floats used here: 0.5 and 0.25 have exact binary forms.
  EXPECT_EQ(m.GetFloat("_Amount"), 0.5f);
  m.SetColor("_Color", {1, 0, 0, 0.5f});
  // The shader declares neither _Cutoff nor _Offset; setting a value under a new name adds the
  // property and fixes its kind.
  m.SetFloat("_Cutoff", 0.25f);
  m.SetVector("_Offset", {1, 2, 3, 4});
  auto texture = engine::Texture::Solid(engine::Color32::White());
  m.SetMainTexture(texture);
  EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0, 0.5f));
  // The main colour is the _Color property under another accessor, so both reads must agree.
  EXPECT_EQ(m.GetMainColor(), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(m.GetFloat("_Cutoff"), 0.25f);
  EXPECT_EQ(m.GetVector("_Offset"), engine::Vector4(1, 2, 3, 4));
  EXPECT_EQ(m.MainTexture(), texture.get());
  EXPECT_TRUE(m.HasProperty("_Offset"));
  EXPECT_FALSE(m.HasProperty("_Missing"));

  // One name that was never set and two read as the wrong kind: a Float as a colour and a Vector
  // as a texture. A mismatch is reported like a missing name, not converted.
  const std::pair<const char*, std::function<void()>> bad[] = {
      {"_Missing", [&] { m.GetFloat("_Missing"); }},
      {"_Cutoff", [&] { m.GetColor("_Cutoff"); }},
      {"_Color", [&] { m.GetTexture("_Color"); }},
  };
  for (const auto& [name, get] : bad) {
    // Caught by hand rather than with EXPECT_THROW because the message must also contain the
    // property's name. An exception of another type escapes and fails the test.
    try {
      get();
      ADD_FAILURE() << name;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  // A material cannot exist without a shader, so the constructor refuses null.
  EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

TEST(MaterialTest, ACopyIsIndependentAndANewShaderKeepsSetValues) {
  Material original(ShaderWithDefaults());
  original.SetFloat("_Amount", 2);
  Material copy(original);
  copy.SetFloat("_Amount", 3);
  EXPECT_EQ(original.GetFloat("_Amount"), 2);
  EXPECT_EQ(copy.GetFloat("_Amount"), 3);
  // The id belongs to the object, not to its values, so a copy can be told from its source.
  EXPECT_NE(copy.Id(), original.Id());
  // Test/Plain declares no properties, so the 3 survives only if the material keeps its set values
  // when the shader changes.
  copy.SetShader(std::make_shared<Shader>("Test/Plain", "#version 300 es\n", "#version 300 es\n"));
  EXPECT_EQ(copy.GetFloat("_Amount"), 3);
}

TEST(MaterialTest, ARendererGetsItsOwnCopyOnceAndSharesUntilThen) {
  test_support::TestApp app;
  auto& scene = app.Load([](engine::Scene&) {});
  auto shared = std::make_shared<Material>(ShaderWithDefaults());
  auto& a = scene.CreateObject("A").AddComponent<engine::SpriteRenderer>();
  auto& b = scene.CreateObject("B").AddComponent<engine::SpriteRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  // The first call replaces the shared material with a copy; the next must return that same copy,
  // or values set through an earlier reference would be lost.
  Material& own = a.GetMaterial();
  EXPECT_NE(&own, shared.get());
  EXPECT_EQ(&a.GetMaterial(), &own);
  own.SetFloat("_Amount", 9);
  // Still the shader's default, so the 9 went to A's copy alone.
  EXPECT_EQ(shared->GetFloat("_Amount"), 0.5f);
  EXPECT_EQ(b.SharedMaterial(), shared);
  // Without a material of its own a renderer copies the default one of its kind.
  auto& c = scene.CreateObject("C").AddComponent<engine::SpriteRenderer>();
  EXPECT_EQ(c.GetMaterial().GetShader()->Name(), "Sprites/Default");
  // A copied object shares the original's material until it asks for its own.
  auto& copy = *engine::Instantiate(a.GetGameObject()).GetComponent<engine::SpriteRenderer>();
  // Compared before GetMaterial is called on the copy, because that call ends the sharing.
  EXPECT_EQ(copy.SharedMaterial(), a.SharedMaterial());
  EXPECT_NE(&copy.GetMaterial(), &own);
}

// Gives each test a fresh assets folder holding a shader, a picture, two sprites and a material.
// The app starts at the first App call, so a test can write more files beforehand.
class RenderContentTest : public ::testing::Test {
 protected:
  RenderContentTest() {
    const std::string ok = R"({"type": "Shader", "vertex": "plain.vert", "fragment": "plain.frag",
        "properties": {"_Color": [1, 1, 1, 1]}})";
    // A shader's name is its path below shaders/ without the ending, so this file is found as
    // "Sprites/Default". The source files it lists are named relative to its own folder.
    folder.Write("shaders/Sprites/Default.shader.json", ok);
    folder.Write("shaders/Sprites/plain.vert", "#version 300 es\nvoid main() {}\n");
    folder.Write("shaders/Sprites/plain.frag", "#version 300 es\nvoid main() {}\n");
    // The picture is written by Image rather than by folder.Write, so its directory is made first.
    std::filesystem::create_directories(folder.Path() / "sprites");
    // At 8 by 4 pixels the picture holds two 4x4 tiles side by side: the left starts at x = 0, the
    // right at x = 4.
    engine::Image(8, 4, engine::Color32::White()).WritePng(folder.Path() / "sprites" / "tile.png");
    folder.Write("sprites/tile.sprite.json",
                 R"({"type": "Sprite", "texture": "tile.png", "rect": [0, 0, 4, 4], "border": [1, 1, 1, 1]})");
    folder.Write("sprites/tile_right.sprite.json",
                 R"({"type": "Sprite", "texture": "tile.png", "rect": [4, 0, 4, 4]})");
    // One property of each kind: four numbers make a Vector, a single number a Float, and an asset
    // object a texture. The asset path starts at the assets root, unlike the sprite files'
    // "tile.png".
    folder.Write("materials/red.material.json", R"({"type": "Material", "shader": "Sprites/Default",
        "properties": {"_Color": [1, 0, 0, 1], "_Amount": 0.25, "_Mask": {"asset": "sprites/tile.png"}}})");
  }
  // Builds the app once and returns the same one on later calls, so content loaded earlier in a
  // test stays loaded.
  test_support::TestApp& App() {
    if (!app) {
      engine::AppOptions options = test_support::QuietOptions();
      options.assetsDir = folder.Path();
      app.emplace(options);
      // As the app does at start-up.
      test_support::RegisterEngineTypes(engine::Content::Current().Types());
      // Registration needs the app's Content to exist and must come before the first load, since
      // files name their types in "type" fields.
      engine::RegisterRenderTypes(engine::Content::Current().Types());
    }
    return *app;
  }
  // Returns the message of a ContentError, or "no error" if the load succeeds. That text matches
  // none of the expected parts, so a broken file that loads still fails the caller's check.
  std::string LoadError(const std::string& path) {
    App();
    try {
      engine::Content::Current().Load(path);
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "no error";
  }

  // Declared before the app so that it is destroyed after it: the folder is still there while the
  // app shuts down.
  render_test::TempFolder folder;
  std::optional<test_support::TestApp> app;
};

TEST_F(RenderContentTest, MaterialAndSpriteFilesLoadThroughTheContentCacheAndShareTextures) {
  App();
  auto red = engine::Content::Current().Load("materials/red.material.json").As<Material>();
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(red->GetFloat("_Amount"), 0.25f);
  auto& assets = engine::RenderAssets::Current();
  // Compares pointers: the material and the direct lookup must share one cached shader, not two
  // equal ones.
  EXPECT_EQ(red->GetShader(), assets.FindShader("Sprites/Default"));
  auto tile = assets.LoadSprite("tile");
  EXPECT_EQ(tile->Name(), "tile");
  // The material says "sprites/tile.png" and the sprite says "tile.png" from its own folder; both
  // must resolve to one path, or the picture would be loaded twice.
  EXPECT_EQ(tile->GetTexture(), red->GetTexture("_Mask"));
  EXPECT_EQ(assets.LoadSprite("tile_right")->GetTexture(), tile->GetTexture());
  EXPECT_EQ(assets.LoadTexture("sprites/tile.png"), tile->GetTexture());
  EXPECT_THROW(assets.LoadSprite("nothing"), engine::AssetPathError);
}

TEST_F(RenderContentTest, BrokenRenderAssetFilesNameTheFileAndTheField) {
  folder.Write("materials/noshader.material.json", R"({"type": "Material", "shader": "Sprites/None"})");
  // Two numbers where the shader's _Color takes four.
  folder.Write("materials/badvalue.material.json",
               R"({"type": "Material", "shader": "Sprites/Default", "properties": {"_Color": [1, 0]}})");
  folder.Write("sprites/wide.sprite.json", R"({"type": "Sprite", "texture": "tile.png", "rect": [0, 0, 9, 4]})");
  // From sprites/, the first ".." reaches the assets root and the second climbs out of it, so the
  // path is refused as leaving the root.
  folder.Write("sprites/lost.sprite.json", R"({"type": "Sprite", "texture": "../../lost.png", "rect": [0, 0, 1, 1]})");
  struct Case {
    const char* path;
    const char* says;
  };
  // Parts of messages, matched anywhere in the text. The first shows the full form: the file, the
  // place in it, the field, then the cause, with the shader name turned into the path that was
  // tried.
  const Case cases[] = {
      {"materials/noshader.material.json",
       "materials/noshader.material.json: (file): shader: missing asset 'shaders/Sprites/None.shader.json'"},
      {"materials/badvalue.material.json", "properties._Color: expected a number, an array of 4"},
      {"sprites/wide.sprite.json", "sprites/wide.sprite.json: (file): rect: [0, 0, 9, 4] leaves the 8x4 texture"},
      {"sprites/lost.sprite.json", "texture: path 'sprites/../../lost.png' leaves the assets root"},
  };
  // The cases run in one app, so a failed load must not disturb the next.
  for (const Case& c : cases) {
    std::string error = LoadError(c.path);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(RenderContentTest, SceneFilesSetCameraAndRendererFields) {
  App().Load([](engine::Scene& scene) {
    // The asset references resolve against the fixture's folder, so the tile pulls in the sprite,
    // its texture and the red material.
    engine::LoadSceneText(scene, "scenes/render.scene.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true,
        "orthographicSize": 7, "backgroundColor": "#102030", "depth": 2, "rect": [0, 0, 0.5, 1]}]},
      {"name": "Tile", "components": [{"type": "SpriteRenderer", "sprite": {"asset": "sprites/tile.sprite.json"},
        "color": [0, 1, 0, 1], "sortingOrder": 4, "flipX": true, "material": {"asset": "materials/red.material.json"}}]},
      {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]],
        "startWidth": 0.5, "endColor": [0, 0, 1, 1], "loop": true}]}
    ]})");
  });
  // The main camera is found by the "MainCamera" tag given in the scene text.
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->Orthographic());
  EXPECT_EQ(camera->OrthographicSize(), 7);
  EXPECT_EQ(camera->Depth(), 2);
  EXPECT_EQ(camera->ViewportRect(), engine::Rect(0, 0, 0.5f, 1));
  auto& scene = App().Scene();
  auto* tile = scene.Find("Tile")->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(tile->GetSprite()->Name(), "tile");
  EXPECT_EQ(tile->GetColor(), Color(0, 1, 0, 1));
  EXPECT_EQ(tile->SortingOrder(), 4);
  EXPECT_TRUE(tile->FlipX());
  // The renderer's green and the material's red are separate values; neither overwrites the other
  // on loading.
  EXPECT_EQ(tile->SharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));
  auto* line = scene.Find("Line")->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), engine::Vector3(1, 2, 3));
  EXPECT_EQ(line->StartWidth(), 0.5f);
  EXPECT_TRUE(line->Loop());
  App().Step();
  // One item for the tile and one for the line; the camera object adds none. The count needs a
  // step first, because that is what produces a frame.
  EXPECT_EQ(engine::RenderSystem::Current().LastFrame().ItemCount(), 2u);
}

}  // namespace
