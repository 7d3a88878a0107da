// Lit 3D frames on the GL backend, checked in memory: a cube under one
// directional light shows each visible face at its own Lambert brightness;
// the depth buffer hides what is behind whatever the submission order; a
// texture and the material colour tint the shading; the overlay draws over
// the 3D pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/headless_gl.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Image;
using engine::MeshRenderer;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using render_test::ExpectPixel;

class GlLitTest : public render_test::HeadlessGl {
 protected:
  // A perspective camera above and in front of the origin, looking down at it.
  engine::Camera& PerspectiveCamera() {
    auto& go = scene.CreateObject("Camera");
    go.SetTag("MainCamera");
    go.GetTransform().SetPosition({0, 2.5f, -4});
    go.GetTransform().SetRotation(Quaternion::Euler(30, 0, 0));
    auto& camera = go.AddComponent<engine::Camera>();
    camera.SetFieldOfView(50);
    camera.SetBackgroundColor(Color::Black());
    return camera;
  }
  engine::Light& Sun(Vector3 travels, Color color = Color::White()) {
    auto& go = scene.CreateObject("Sun");
    go.GetTransform().SetRotation(LookAlong(travels));
    auto& light = go.AddComponent<engine::Light>();
    light.SetColor(color);
    return light;
  }
  MeshRenderer& Shape(const char* name, PrimitiveType type, Vector3 at, Color color, float yaw = 0) {
    auto& go = scene.CreateObject(name);
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetPrimitive(type);
    r.GetMaterial().SetMainColor(color);
    return r;
  }
  // A sun from above at the left, a dim ambient and a warm colour: what the cube tests shade and compare.
  struct Lighting {
    Vector3 travels;
    Color ambient, albedo;
  };
  Lighting CubeLighting() {
    const Lighting lighting{{-1, -2, 0.5f}, {0.2f, 0.2f, 0.2f, 1}, {0.9f, 0.7f, 0.3f, 1}};
    Sun(lighting.travels);
    engine::RenderSystem::Current().SetAmbientLight(lighting.ambient);
    return lighting;
  }
  // A rotation whose forward is `direction`: yaw about y, then pitch about x.
  static Quaternion LookAlong(Vector3 d) {
    d = d.Normalized();
    const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float pitch = -std::asin(d.y) * engine::Mathf::Rad2Deg;
    return Quaternion::Euler(pitch, yaw, 0);
  }
  static std::array<int, 2> PixelAt(const engine::Camera& camera, Vector3 world) {
    Vector3 s = camera.WorldToScreenPoint(world);
    return {static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y))};
  }
  // What the lit shader gives a white-lit face of `albedo` with normal `n`.
  static Color32 Lambert(Color albedo, Vector3 n, Vector3 travels, Color ambient) {
    const float diffuse = std::max(Vector3::Dot(n.Normalized(), -travels.Normalized()), 0.0f);
    auto channel = [&](float a, float amb) {
      return static_cast<std::uint8_t>(std::lround(std::clamp(a * (amb + diffuse), 0.0f, 1.0f) * 255));
    };
    return {channel(albedo.r, ambient.r), channel(albedo.g, ambient.g), channel(albedo.b, ambient.b), 255};
  }
  static void Keep(const Image& frame, const std::string& name) {
    const auto folder = std::filesystem::path(PROTOTYPES_ASSETS_DIR).parent_path() / "build" / "screenshots";
    std::filesystem::create_directories(folder);
    frame.WritePng(folder / name);
  }
};

TEST_F(GlLitTest, ACubeShowsItsLitAndShadowedFacesAtTheirOwnBrightness) {
  auto& camera = PerspectiveCamera();
  const auto [travels, ambient, albedo] = CubeLighting();
  Shape("Cube", PrimitiveType::Cube, {0, 0, 0}, albedo, 45);
  Image frame = Frame();
  Keep(frame, "render-lit-cube.png");

  // The three faces the camera sees: the top, and the two sides turned 45 degrees towards it.
  const float s = std::sqrt(0.5f);
  struct Face {
    const char* name;
    Vector3 centre, normal;
  };
  const Face faces[] = {
      {"top", {0, 0.5f, 0}, {0, 1, 0}},
      {"left side", {-0.5f * s, 0, -0.5f * s}, {-s, 0, -s}},
      {"right side", {0.5f * s, 0, -0.5f * s}, {s, 0, -s}},
  };
  std::array<Color32, 3> seen{};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(faces[i].name);
    auto [x, y] = PixelAt(camera, faces[i].centre);
    seen[static_cast<std::size_t>(i)] = frame.Pixel(x, y);
    ExpectPixel(frame, x, y, Lambert(albedo, faces[i].normal, travels, ambient), 3);
  }
  // Lit and shadowed faces really differ: the left side faces away from the light and gets ambient only.
  EXPECT_GT(seen[0].r, seen[2].r + 40);
  EXPECT_GT(seen[2].r, seen[1].r + 40);
  ExpectPixel(frame, 2, 2, {0, 0, 0, 255});  // the clear colour around it
}

TEST_F(GlLitTest, AnOrthographicCameraSeesTheSameShadingFromAbove) {
  auto& camera = OrthoCamera(1.5f);
  camera.GetTransform().SetPosition({0, 10, 0});
  camera.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));  // looking straight down
  const Vector3 travels{0.5f, -1, 0.2f};
  Sun(travels);
  const Color ambient{0.1f, 0.1f, 0.1f, 1};
  engine::RenderSystem::Current().SetAmbientLight(ambient);
  const Color albedo{0.2f, 0.8f, 0.6f, 1};
  Shape("Cube", PrimitiveType::Cube, {0, 0, 0}, albedo);
  Image frame = Frame();
  auto [x, y] = PixelAt(camera, {0.1f, 0.5f, 0.1f});
  EXPECT_EQ(x, kWidth / 2 + 6);
  ExpectPixel(frame, x, y, Lambert(albedo, {0, 1, 0}, travels, ambient), 3);
  ExpectPixel(frame, kWidth / 2, kHeight - 3, {0, 0, 0, 255});  // beyond the cube: cleared
}

TEST_F(GlLitTest, TheNearerShapeHidesTheFartherWhateverOrderTheyCameIn) {
  auto& camera = PerspectiveCamera();
  Sun({0, -1, 1});
  engine::RenderSystem::Current().SetAmbientLight(Color::White());  // flat colours: ambient alone saturates
  // The near one first, so the far one is drawn over it unless depth testing keeps it behind.
  Shape("Near", PrimitiveType::Sphere, {0, 0, -1}, {0, 0, 1, 1});
  Shape("Far", PrimitiveType::Cube, {0, 0, 1}, {1, 0, 0, 1});
  Image frame = Frame();
  auto [x, y] = PixelAt(camera, {0, 0, -1.5f});
  ExpectPixel(frame, x, y, {0, 0, 255, 255});
  auto [fx, fy] = PixelAt(camera, {0.49f, 0.49f, 0.6f});  // a corner of the far cube beside the sphere
  ExpectPixel(frame, fx, fy, {255, 0, 0, 255});
}

TEST_F(GlLitTest, TheMainTextureAndTheMaterialColourTintTheShading) {
  auto& camera = PerspectiveCamera();
  engine::RenderSystem::Current().SetAmbientLight(Color::White());
  auto& r = Shape("Plane", PrimitiveType::Plane, {0, 0, 0}, {1, 0.5f, 1, 1});
  r.GetTransform().SetLocalScale({0.2f, 1, 0.2f});
  // Left half of the texture green, right half white (u grows with x).
  Image picture(2, 1);
  picture.SetPixel(0, 0, {0, 255, 0, 255});
  picture.SetPixel(1, 0, {255, 255, 255, 255});
  auto texture = std::make_shared<engine::Texture>(picture);
  texture->SetFilter(engine::FilterMode::Point);
  r.GetMaterial().SetMainTexture(texture);
  Image frame = Frame();
  auto [lx, ly] = PixelAt(camera, {-0.5f, 0, 0});
  auto [rx, ry] = PixelAt(camera, {0.5f, 0, 0});
  ExpectPixel(frame, lx, ly, {0, 128, 0, 255});
  ExpectPixel(frame, rx, ry, {255, 128, 255, 255});
}

TEST_F(GlLitTest, TheOverlayDrawsOverTheThreeDimensionalPass) {
  auto& camera = PerspectiveCamera();
  engine::RenderSystem::Current().SetAmbientLight(Color::White());
  Shape("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
  // An overlay quad of screen pixels over the cube's centre.
  struct Overlay : engine::DrawSource {
    engine::Vector2 at;
    void Collect(engine::DrawContext& context) override {
      const engine::Vertex v[] = {{{at.x - 5, at.y - 5, 0}, Color32{0, 255, 0, 255}, {}},
                                  {{at.x + 5, at.y - 5, 0}, Color32{0, 255, 0, 255}, {}},
                                  {{at.x + 5, at.y + 5, 0}, Color32{0, 255, 0, 255}, {}},
                                  {{at.x - 5, at.y + 5, 0}, Color32{0, 255, 0, 255}, {}}};
      const std::uint32_t t[] = {0, 1, 2, 0, 2, 3};
      engine::DrawSettings s;
      s.material = engine::RenderAssets::Current().DefaultMaterial("UI/Default");
      context.list.Add(v, t, s);
    }
  } overlay;
  auto [x, y] = PixelAt(camera, {0, 0.5f, 0});
  overlay.at = {static_cast<float>(x), static_cast<float>(y)};
  engine::RenderSystem::Current().AddSource(overlay, engine::DrawSpace::Overlay);
  Image frame = Frame();
  engine::RenderSystem::Current().RemoveSource(overlay);
  ExpectPixel(frame, x, y, {0, 255, 0, 255});
  ExpectPixel(frame, x + 8, y, {255, 0, 0, 255});
}

TEST_F(GlLitTest, CopiesOfOneMeshDrawInOneInstancedCallEachAtItsOwnPlaceAndShading) {
  auto& camera = PerspectiveCamera();
  const auto [travels, ambient, albedo] = CubeLighting();
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Lit/Default"));
  material->SetMainColor(albedo);
  const auto cube = engine::primitive_mesh::Create(PrimitiveType::Cube);
  struct Copy {
    Vector3 at;
    float yaw;
    Vector3 scale;
  };
  const Copy copies[] = {{{0, 0, -1.5f}, 45, {1, 1, 1}}, {{0, 0, 0}, 0, {0.6f, 0.6f, 0.6f}}, {{0, 0, 1.6f}, 0, {1, 0.5f, 1}}};
  for (const Copy& c : copies) {
    auto& go = scene.CreateObject("Copy");
    go.GetTransform().SetPosition(c.at);
    go.GetTransform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
    go.GetTransform().SetLocalScale(c.scale);
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(cube);
    r.SetSharedMaterial(material);
  }
  Image frame = Frame();
  Keep(frame, "render-lit-copies.png");
  const engine::DrawList& list = engine::RenderSystem::Current().LastFrame();
  ASSERT_EQ(list.MeshCalls().size(), 1u);
  EXPECT_EQ(list.MeshCalls()[0].instanceCount, 3u);
  // Each top shows where its copy stands, at the brightness of an upward face whatever the copy's turn and
  // scale; the nearest copy's side shows it turned.
  for (const Copy& c : copies) {
    SCOPED_TRACE(c.at.z);
    auto [x, y] = PixelAt(camera, c.at + Vector3{0, 0.5f * c.scale.y, 0});
    ExpectPixel(frame, x, y, Lambert(albedo, {0, 1, 0}, travels, ambient), 3);
  }
  const float s = std::sqrt(0.5f);
  auto [sx, sy] = PixelAt(camera, copies[0].at + Vector3{0.5f * s, 0, -0.5f * s});
  ExpectPixel(frame, sx, sy, Lambert(albedo, {s, 0, -s}, travels, ambient), 3);
}

TEST_F(GlLitTest, AMeshChangedAfterItWasDrawnDrawsItsNewShape) {
  auto& camera = PerspectiveCamera();
  engine::RenderSystem::Current().SetAmbientLight(Color::White());
  auto& r = Shape("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
  const auto mesh = std::make_shared<engine::Mesh>(*r.GetMesh());
  r.SetMesh(mesh);
  auto [x, y] = PixelAt(camera, {0, 1.2f, 0});
  ExpectPixel(Frame(), x, y, {0, 0, 0, 255});  // above the cube: cleared
  // Its version moves, so the copy on the GPU is filled again before the next draw.
  std::vector<Vector3> raised;
  for (int i = 0; i < mesh->VertexCount(); ++i) raised.push_back(mesh->GetVertex(i) + Vector3{0, 1.2f, 0});
  mesh->SetVertices(raised);
  ExpectPixel(Frame(), x, y, {255, 0, 0, 255});
}

// A small scene of every primitive on a plane, kept as a PNG: each shape
// shows a lit side and a shadowed side, not one flat colour.
TEST_F(GlLitTest, EveryPrimitiveShadesFromLitToShadowedInASmallScene) {
  auto& camera = PerspectiveCamera();
  camera.GetTransform().SetPosition({0, 5, -10});
  camera.GetTransform().SetRotation(Quaternion::Euler(30, 0, 0));
  const Vector3 travels{1, -1.5f, 0.6f};
  Sun(travels);
  engine::RenderSystem::Current().SetAmbientLight({0.15f, 0.15f, 0.2f, 1});
  Shape("Ground", PrimitiveType::Plane, {0, -1, 1}, {0.4f, 0.6f, 0.4f, 1})
      .GetTransform()
      .SetLocalScale({0.8f, 1, 0.8f});
  struct Placed {
    const char* name;
    PrimitiveType type;
    Vector3 at;
    Color color;
  };
  const Placed shapes[] = {
      {"Cube", PrimitiveType::Cube, {-1.8f, -0.5f, 0}, {0.9f, 0.5f, 0.2f, 1}},
      {"Sphere", PrimitiveType::Sphere, {-0.6f, -0.5f, 0}, {0.3f, 0.6f, 0.9f, 1}},
      {"Capsule", PrimitiveType::Capsule, {0.6f, 0, 0}, {0.9f, 0.9f, 0.3f, 1}},
      {"Cylinder", PrimitiveType::Cylinder, {1.8f, 0, 0}, {0.8f, 0.3f, 0.8f, 1}},
  };
  for (const Placed& p : shapes) Shape(p.name, p.type, p.at, p.color, 30);
  Image frame = Frame();
  Keep(frame, "render-lit-primitives.png");
  for (const Placed& p : shapes) {
    SCOPED_TRACE(p.name);
    // The brightest and darkest red of a small window around the shape's centre, left to right.
    int lo = 255, hi = 0;
    for (float dx = -0.4f; dx <= 0.41f; dx += 0.1f) {
      auto [x, y] = PixelAt(camera, p.at + Vector3{dx, 0, -0.45f});
      const int r = frame.Pixel(x, y).r;
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    EXPECT_GT(hi - lo, 30) << "one flat colour; frame written to " << render_test::SaveForInspection(frame);
  }
}

}  // namespace
