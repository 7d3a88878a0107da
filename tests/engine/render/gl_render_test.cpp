// Headless frames on the GL backend, checked pixel by pixel in memory:
// sprites land where the camera says, with their texture the right way up,
// in sorting order; lines, meshes and overlays draw where they should;
// cameras clear their own part of the screen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/headless_gl.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Image;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Texture;
using engine::Vector3;
using render_test::ExpectPixel;

// Renders small scenes into an in-memory frame and compares chosen pixels with known colours. A
// typical test places a camera and some renderers in the fixture's scene, calls Frame, and maps
// world points to pixels through that same camera, so expectations follow the camera's own
// projection. Probes sit a few pixels inside or outside an edge, which pins down size and position
// without depending on edge coverage. Pixel rows count from the bottom, and numbers written
// straight into the tests assume a frame 120 pixels wide and 200 high.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// A plain white sprite of `units` world units on a side.
std::shared_ptr<Sprite> WhiteSprite(float units) {
  engine::SpriteSettings s;
  s.rect = {0, 0, 4, 4};
  // The whole 4-pixel rect has to span `units`: for 0.4 units this gives 10 pixels per unit, and 4
  // / 10 = 0.4. Zero units would divide by zero.
  s.pixelsPerUnit = 4 / units;
  // White texels leave the renderer's colour unchanged when multiplied, so probes can expect the
  // exact tint. Each call builds a new texture, so two sprites from here do not share one.
  return std::make_shared<Sprite>(std::make_shared<Texture>(Image(4, 4, Color32::White())), s);
}

class GlRenderTest : public render_test::HeadlessGl {
 protected:
  // Returns the renderer so that a test can change its order, layer or material after a first
  // frame and render again.
  SpriteRenderer& AddSprite(const char* name, std::shared_ptr<Sprite> sprite, Vector3 at, Color color) {
    auto& go = scene.CreateObject(name);
    go.GetTransform().SetPosition(at);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetColor(color);
    return r;
  }
  // The frame pixel under a world point, through the camera.
  static std::array<int, 2> PixelAt(const engine::Camera& camera, Vector3 world) {
    Vector3 s = camera.WorldToScreenPoint(world);
    // Floor, not a bare cast: a cast rounds towards zero, so a point at -0.5, just off the screen,
    // would read as pixel 0.
    return {static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y))};
  }
  void ExpectAt(const Image& frame, const engine::Camera& camera, Vector3 world, Color32 expected) {
    auto [x, y] = PixelAt(camera, world);
    // Adds the world point to a failure message, since ExpectPixel is given pixel coordinates
    // alone.
    SCOPED_TRACE("world (" + std::to_string(world.x) + ", " + std::to_string(world.y) + ")");
    ExpectPixel(frame, x, y, expected);
  }
};

TEST_F(GlRenderTest, AColouredSpriteIsDrawnWhereTheCameraPutsIt) {
  auto& camera = OrthoCamera(1);  // 200 pixels for 2 units: 100 pixels a unit
  AddSprite("Red", WhiteSprite(0.4f), {0.3f, -0.4f, 0}, Color(1, 0, 0));
  Image frame = Frame();
  // Asserted before any pixel is read, because the positions below mean nothing in a frame of
  // another size.
  ASSERT_EQ(frame.Width(), kWidth);
  ASSERT_EQ(frame.Height(), kHeight);
  auto [cx, cy] = PixelAt(camera, {0.3f, -0.4f, 0});
  // The frame centre is (60, 100), so 0.3 units right is 60 + 30 = 90 and 0.4 down is 100 - 40 =
  // 60.
  EXPECT_EQ(cx, 90);
  EXPECT_EQ(cy, 60);
  // The sprite covers x 0.1 to 0.5 and y -0.6 to -0.2; the second and third probes lie two pixels
  // in from opposite corners.
  for (Vector3 inside : {Vector3{0.3f, -0.4f}, Vector3{0.12f, -0.58f}, Vector3{0.48f, -0.22f}})
    ExpectAt(frame, camera, inside, kRed);
  // The first three probes lie two pixels beyond the bottom, left and top edges. The origin would
  // be red if the sprite ignored its position.
  for (Vector3 outside : {Vector3{0.3f, -0.62f}, Vector3{0.08f, -0.4f}, Vector3{0.3f, -0.18f}, Vector3{0, 0}})
    ExpectAt(frame, camera, outside, kBlack);
}

TEST_F(GlRenderTest, TexturesKeepTheirBottomRowAtTheBottomFromPngToScreen) {
  // A 2x2 picture, written to a PNG and read back as a texture: red lower-left, green lower-right,
  // blue upper-left, white upper-right.
  Image picture(2, 2);
  // Row 0 of an Image is the bottom one, while a PNG stores its top row first. A flip missed on
  // one side of the round trip would swap red with blue and green with white.
  picture.SetPixel(0, 0, kRed);
  picture.SetPixel(1, 0, kGreen);
  picture.SetPixel(0, 1, kBlue);
  picture.SetPixel(1, 1, Color32::White());
  render_test::TempFolder folder;
  picture.WritePng(folder.Path() / "quad.png");
  auto texture = Texture::LoadPng(folder.Path() / "quad.png");
  // Point filtering keeps each texel one flat colour; linear filtering would blend neighbours and
  // upset the exact comparisons.
  texture->SetFilter(engine::FilterMode::Point);
  engine::SpriteSettings s;
  s.rect = {0, 0, 2, 2};
  s.pixelsPerUnit = 1;
  // The view is 3 units high and 1.8 wide, so the 2-unit picture is cut at the sides, but the
  // probes at 0.5 from the centre stay in view.
  auto& camera = OrthoCamera(1.5f);
  AddSprite("Quad", std::make_shared<Sprite>(texture, s), {0, 0, 0}, Color::White());
  Image frame = Frame();
  ExpectAt(frame, camera, {-0.5f, -0.5f}, kRed);
  ExpectAt(frame, camera, {0.5f, -0.5f}, kGreen);
  ExpectAt(frame, camera, {-0.5f, 0.5f}, kBlue);
  ExpectAt(frame, camera, {0.5f, 0.5f}, Color32::White());
}

TEST_F(GlRenderTest, HigherSortingOrdersDrawOverLowerOnesAndFlipsMirrorTheSprite) {
  auto& camera = OrthoCamera(1);
  // Top is created first and still has to win, so creation order cannot account for the result.
  // The sprites overlap from x -0.1 to 0.3.
  auto& top = AddSprite("Top", WhiteSprite(0.6f), {0, 0, 0}, Color(0, 0, 1));
  top.SetSortingOrder(2);
  AddSprite("Bottom", WhiteSprite(0.6f), {0.2f, 0, 0}, Color(0, 1, 0)).SetSortingOrder(1);
  Image frame = Frame();
  ExpectAt(frame, camera, {0.1f, 0}, kBlue);
  ExpectAt(frame, camera, {0.4f, 0}, kGreen);

  // Order 0 is now below Bottom's 1, so the overlap turns green, while x = -0.2, which Top alone
  // covers, stays blue.
  top.SetSortingOrder(0);
  frame = Frame();
  ExpectAt(frame, camera, {0.1f, 0}, kGreen);
  ExpectAt(frame, camera, {-0.2f, 0}, kBlue);
}

TEST_F(GlRenderTest, APerspectiveCameraDrawsAtItsOwnScreenPoint) {
  auto& go = scene.CreateObject("Camera");
  go.GetTransform().SetPosition({0, 0, -5});
  auto& camera = go.AddComponent<engine::Camera>();
  camera.SetFieldOfView(60);
  camera.SetBackgroundColor(Color::Black());
  // The sprite is 8 units from the camera, where the half height in view is 8 * tan(30°), about
  // 4.6 units, or some 22 pixels per unit. Its half width of 0.25 is then about 5 pixels, between
  // the probes at 0.2 and 0.3.
  AddSprite("Far", WhiteSprite(0.5f), {0.8f, 1.2f, 3}, Color(1, 0, 0));
  Image frame = Frame();
  ExpectAt(frame, camera, {0.8f, 1.2f, 3}, kRed);
  ExpectAt(frame, camera, {0.8f + 0.2f, 1.2f - 0.2f, 3}, kRed);
  ExpectAt(frame, camera, {0.8f + 0.3f, 1.2f, 3}, kBlack);
  ExpectAt(frame, camera, {0, 0, 0}, kBlack);
}

TEST_F(GlRenderTest, ALineRendererDrawsARibbonOfItsWidthAlongItsPoints) {
  auto& camera = OrthoCamera(1);
  auto& line = scene.CreateObject("Line").AddComponent<engine::LineRenderer>();
  const Vector3 points[] = {{-0.4f, -0.6f, 0}, {-0.4f, 0.2f, 0}, {0.4f, 0.2f, 0}};
  line.SetPositions(points);
  line.SetWidth(0.1f);
  line.SetColor(Color(0, 1, 0));
  Image frame = Frame();
  // The ribbon reaches 0.05 to either side of its points. The last probe, 0.04 out in both
  // directions from the bend, is green only if the outer corner of the join is filled.
  for (Vector3 on : {Vector3{-0.4f, -0.5f}, Vector3{-0.38f, -0.1f}, Vector3{-0.42f, 0.2f}, Vector3{0, 0.22f},
                     Vector3{0.35f, 0.18f}, Vector3{-0.44f, 0.24f}})
    ExpectAt(frame, camera, on, kGreen);
  // These lie about 0.1 or more from the path, including past both ends, so a cap reaching that
  // far would fail too.
  for (Vector3 off : {Vector3{-0.3f, -0.3f}, Vector3{-0.5f, 0}, Vector3{0, 0.3f}, Vector3{0, 0.1f}, Vector3{0.5f, 0.2f},
                      Vector3{-0.4f, -0.7f}})
    ExpectAt(frame, camera, off, kBlack);

  // Colour runs from start to end along the length; a looped line closes back to its first point.
  line.SetStartColor(Color(1, 0, 0));
  // The sides measure 0.8, 0.8 and about 1.13, 2.73 in all. The middle of the closing edge is 2.17
  // along, or 79 percent: blue near 202 and red near 53, which the loose limits below allow for.
  line.SetEndColor(Color(0, 0, 1));
  line.SetLoop(true);
  frame = Frame();
  ExpectAt(frame, camera, {-0.4f, -0.58f}, kRed);
  ExpectAt(frame, camera, {-0.25f, 0.05f}, kBlack);  // inside the closed triangle
  // The closing edge runs from (0.4, 0.2) back to (-0.4, -0.6), late along the line: mostly blue.
  auto [x, y] = PixelAt(camera, {0.0f, -0.2f});
  Color32 closing = frame.Pixel(x, y);
  EXPECT_GT(closing.b, 150) << render_test::Describe(closing);
  EXPECT_LT(closing.r, 100) << render_test::Describe(closing);
}

TEST_F(GlRenderTest, AMeshDrawsItsTrianglesWithVertexColours) {
  auto& camera = OrthoCamera(1);
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector3 corners[] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  const Color32 colours[] = {kRed, kRed, kBlue, kBlue};
  // Corner 3 is left out of the indices, so the lower right half of the square must stay empty.
  const int triangles[] = {0, 1, 2};
  mesh->SetVertices(corners);
  mesh->SetColors(colours);
  mesh->SetTriangles(triangles);
  auto& go = scene.CreateObject("Mesh");
  go.GetTransform().SetLocalScale({0.5f, 1, 1});
  go.AddComponent<engine::MeshRenderer>().SetMesh(mesh);
  Image frame = Frame();
  // Colours blend across the triangle: nearly red by the red corners, nearly blue by the blue one.
  auto [rx, ry] = PixelAt(camera, {-0.24f, 0});
  // Blue grows with x across the scaled width of 0.5: at -0.24 it is about 2 percent, or 5 of 255,
  // hence a tolerance of 12. The probe near the blue corner is about 6 percent red, hence 40.
  ExpectPixel(frame, rx, ry, kRed, 12);
  auto [bx, by] = PixelAt(camera, {0.22f, 0.47f});
  ExpectPixel(frame, bx, by, kBlue, 40);
  ExpectAt(frame, camera, {0.1f, -0.3f}, kBlack);  // the other half has no triangle
  ExpectAt(frame, camera, {0.3f, 0.4f}, kBlack);   // scaled to half the width
}

// An overlay source like a screen-space canvas: geometry in screen pixels.
class PixelSquare : public engine::DrawSource {
 public:
  // Keeps a reference, not a copy, so the material must outlive the square; the test declares it
  // first for that reason.
  explicit PixelSquare(const engine::Material& material) : _material(material) {}
  void Collect(engine::DrawContext& context) override {
    // An overlay belongs to the whole screen, so it is collected without a camera.
    EXPECT_EQ(context.camera, nullptr);
    const std::array<engine::Vertex, 4> quad{{
        {{10, 20, 0}, kGreen, {0, 0}},
        {{10, 60, 0}, kGreen, {0, 1}},
        {{50, 60, 0}, kGreen, {1, 1}},
        {{50, 20, 0}, kGreen, {1, 0}},
    }};
    // Two triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    const std::array<std::uint32_t, 6> indices{0, 1, 2, 2, 3, 0};
    engine::DrawSettings settings;
    settings.material = &_material;
    context.list.Add(quad, indices, settings);
  }

 private:
  const engine::Material& _material;
};

TEST_F(GlRenderTest, OverlaySourcesDrawInScreenPixelsOverEveryCamera) {
  OrthoCamera(1, Color(1, 0, 0));
  engine::Material material(engine::Shader::Find("UI/Default"));
  PixelSquare square(material);
  engine::RenderSystem::Current().AddSource(square, engine::DrawSpace::Overlay);
  Image frame = Frame();
  // The square is a local handed over by reference, so it has to be taken out before it goes out
  // of scope.
  engine::RenderSystem::Current().RemoveSource(square);
  ExpectPixel(frame, 10, 20, kGreen);
  // The square runs from 10 to 50 and from 20 to 60, and a pixel is filled when its centre is
  // inside: 49.5 is, 50.5 is not, so column 49 and row 59 are the last green ones.
  ExpectPixel(frame, 49, 59, kGreen);
  ExpectPixel(frame, 9, 20, kRed);
  ExpectPixel(frame, 50, 40, kRed);
  ExpectPixel(frame, 30, 60, kRed);
}

TEST_F(GlRenderTest, CamerasClearAndDrawOnlyTheirPartOfTheScreenInDepthOrder) {
  auto& left = OrthoCamera(1, Color(1, 0, 0));
  left.SetViewportRect({0, 0, 0.5f, 1});
  // Bit 0 stands for layer 0, where new objects start, so this camera sees the sprite at first.
  left.SetCullingMask(1u << 0);
  auto& go = scene.CreateObject("Right");
  go.GetTransform().SetPosition({0, 0, -10});
  auto& right = go.AddComponent<engine::Camera>();
  right.SetOrthographic(true);
  right.SetBackgroundColor(Color(0, 0, 1));
  right.SetViewportRect({0.5f, 0, 0.5f, 1});
  right.SetDepth(1);
  right.SetCullingMask(1u << 3);  // sees layer 3 only
  auto& sprite = AddSprite("Green", WhiteSprite(0.5f), {0, 0, 0}, Color(0, 1, 0));
  Image frame = Frame();
  // Each half is 60 pixels wide, so the origin falls on x = 30 for the left camera and x = 90 for
  // the right. A clear running past its own rectangle would spoil the other half's corner colour.
  ExpectPixel(frame, 30, 100, kGreen);
  ExpectPixel(frame, 5, 5, kRed);
  ExpectPixel(frame, 90, 100, kBlue);  // the right camera does not see layer 0
  ExpectPixel(frame, 115, 5, kBlue);

  // Moving the sprite to layer 3 swaps which mask lets it through, so it leaves the left half and
  // appears in the right.
  sprite.GetGameObject().SetLayer(3);
  frame = Frame();
  ExpectPixel(frame, 30, 100, kRed);
  ExpectPixel(frame, 90, 100, kGreen);
}

TEST_F(GlRenderTest, ARenderersOwnMaterialTintsOnlyItself) {
  auto& camera = OrthoCamera(1);
  auto& a = AddSprite("A", WhiteSprite(0.4f), {-0.3f, 0, 0}, Color::White());
  AddSprite("B", WhiteSprite(0.4f), {0.3f, 0, 0}, Color::White());
  // GetMaterial gives A a copy of its own, so the red does not reach the default material that B
  // draws with.
  a.GetMaterial().SetColor("_Color", Color(1, 0, 0));
  Image frame = Frame();
  ExpectAt(frame, camera, {-0.3f, 0}, kRed);
  ExpectAt(frame, camera, {0.3f, 0}, Color32::White());
  // The two sprites differ in material and also in texture, so they land in separate batches.
  EXPECT_EQ(engine::RenderSystem::Current().LastFrame().Batches().size(), 2u);
}

TEST_F(GlRenderTest, AFullPortraitFrameReadsBackAtItsSizeAndWritesAPng) {
  engine::Window big({.size = {1080, 1920}, .headless = true});
  // This backend draws through `big`, a local window, so it must be replaced before the test ends.
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(big));
  // 1920 pixels for 10 units is 192 pixels a unit, so the sprite is a 192-pixel square and the far
  // corner shows the clear colour.
  auto& camera = OrthoCamera(5, Color(0, 0, 1));
  AddSprite("Red", WhiteSprite(1), {0, 0, 0}, Color(1, 0, 0));
  Image frame = Frame();
  ASSERT_EQ(frame.Width(), 1080);
  ASSERT_EQ(frame.Height(), 1920);
  ExpectAt(frame, camera, {0, 0}, kRed);
  ExpectPixel(frame, 1079, 1919, kBlue);
  render_test::TempFolder folder;
  frame.WritePng(folder.Path() / "frame.png");
  Image again = Image::LoadPng(folder.Path() / "frame.png");
  // PNG is lossless, so the bytes must match exactly; a flipped row order or swapped channels
  // would show here.
  EXPECT_EQ(again.Bytes(), frame.Bytes());
  // Back to the suite's window before this one goes.
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>());
  // GL calls go to the current context, so the suite's window has to take over again before `big`
  // is destroyed at the end of the scope.
  window->MakeCurrent();
}

}  // namespace
