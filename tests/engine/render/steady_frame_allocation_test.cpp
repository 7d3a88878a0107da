// A steady frame allocates nothing: renderers reuse their scratch, the draw
// list and the render system keep their capacity, the GL backend reuses its
// buffers, programs and textures; sprites enabled at once into room made
// ahead allocate nothing either. Counted at the malloc level (the shared
// counter) while frames run; on the GL backend only what goes through
// operator new counts, since Mesa's software rasteriser allocates inside the
// driver for every draw call and upload, which no backend code can avoid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/headless_gl.h"

namespace {

using engine::Vector3;

// A lit mesh whose vertices, normals and triangles are set anew every frame.
class RebuiltTube : public engine::MeshRenderer {
 protected:
  void Update() override {
    ++_frame;
    for (int i = 0; i < kRings; ++i)
      for (int j = 0; j < kSides; ++j) {
        const float a = static_cast<float>(j) / kSides * 6.2831853f;
        const std::size_t k = static_cast<std::size_t>(i * kSides + j);
        _normals[k] = {std::cos(a), std::sin(a), 0};
        _positions[k] = Vector3{0, 0, i * 0.2f + _frame * 0.01f} + _normals[k] * 0.1f;
      }
    for (int i = 0, t = 0; i + 1 < kRings; ++i)
      for (int j = 0; j < kSides; ++j) {
        const int a = i * kSides + j, b = i * kSides + (j + 1) % kSides;
        for (int v : {a, a + kSides, b, b, a + kSides, b + kSides}) _triangles[static_cast<std::size_t>(t++)] = v;
      }
    engine::Mesh& mesh = *GetMesh();
    mesh.SetTriangles(std::span<const int>{});
    mesh.SetVertices(_positions);
    mesh.SetNormals(_normals);
    mesh.SetTriangles(_triangles);
  }

 private:
  static constexpr int kRings = 12, kSides = 8;
  int _frame = 0;
  std::array<Vector3, kRings * kSides> _positions{};
  std::array<Vector3, kRings * kSides> _normals{};
  std::array<int, (kRings - 1) * kSides * 6> _triangles{};
};

std::shared_ptr<engine::Sprite> SmallSprite() {
  engine::SpriteSettings s;
  s.rect = {0, 0, 4, 4};
  return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(engine::Image(4, 4)), s);
}

class SteadyFrame : public render_test::HeadlessGl {
 protected:
  void Populate() {
    OrthoCamera(5);
    for (int i = 0; i < 50; ++i) {
      auto& go = scene.CreateObject("Sprite");
      go.GetTransform().SetPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2, 0});
      auto& r = go.AddComponent<engine::SpriteRenderer>();
      r.SetSprite(sprite);
      r.SetSortingOrder(i % 3);
    }
    auto& line = scene.CreateObject("Line").AddComponent<engine::LineRenderer>();
    line.SetPositionCount(20);
    for (int i = 0; i < 20; ++i) line.SetPosition(i, {i * 0.3f - 3, (i % 2) * 0.5f, 0});
    auto mesh = std::make_shared<engine::Mesh>();
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const int t[] = {0, 1, 2};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    scene.CreateObject("Mesh").AddComponent<engine::MeshRenderer>().SetMesh(mesh);
    // Lit shapes under a light, and a tube rebuilt every frame as a rope's would be.
    scene.CreateObject("Sun").AddComponent<engine::Light>();
    for (auto type : {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule})
      scene.CreateObject("Shape").AddComponent<engine::MeshRenderer>().SetPrimitive(type);
    auto& tube = scene.CreateObject("Tube").AddComponent<RebuiltTube>();
    tube.SetMesh(std::make_shared<engine::Mesh>());
  }
  std::shared_ptr<engine::Sprite> sprite = SmallSprite();
  long AllocationsOver(int frames, long (*counter)() = engine::Allocations) {
    app.Step(3);  // warm up: buffers, programs and textures reach their working size
    const long before = counter();
    app.Step(frames);
    return counter() - before;
  }
};

TEST_F(SteadyFrame, OnTheGlBackendNothingIsAllocated) {
  Populate();
  EXPECT_EQ(AllocationsOver(20, engine::NewAllocations), 0);
  EXPECT_EQ(engine::RenderSystem::Current().LastFrame().ItemCount(), 56u);
  EXPECT_GT(engine::RenderSystem::Current().LastFrame().LitVertexCount(), 0u);
}

TEST_F(SteadyFrame, OnTheNullBackendNothingIsAllocated) {
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>());
  Populate();
  EXPECT_EQ(AllocationsOver(20), 0);
}

// Sprites that wait disabled (made and put away as the scene loads) and are
// then enabled at once, more than any frame drew before: the draw list has
// the room for them.
TEST_F(SteadyFrame, SpritesEnabledAtOnceIntoRoomMadeAheadAllocateNothing) {
  constexpr int kShown = 20;
  constexpr int kWaiting = 120;
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>());
  OrthoCamera(5);
  std::vector<engine::GameObject*> waiting;
  for (int i = 0; i < kShown + kWaiting; ++i) {
    auto& go = scene.CreateObject("Sprite");
    go.GetTransform().SetPosition({static_cast<float>(i % 12) - 6, static_cast<float>(i / 12) - 6, 0});
    go.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
    if (i < kShown) continue;
    go.SetActive(false);
    waiting.push_back(&go);
  }
  engine::RenderSystem::Current().ReserveSprites(kWaiting);
  EXPECT_EQ(AllocationsOver(0), 0);  // the warm-up frames draw the shown ones
  const long before = engine::Allocations();
  for (auto* go : waiting) go->SetActive(true);
  app.Step(2);
  EXPECT_EQ(engine::Allocations() - before, 0);
  EXPECT_EQ(engine::RenderSystem::Current().LastFrame().ItemCount(), static_cast<std::size_t>(kShown + kWaiting));
}

}  // namespace
