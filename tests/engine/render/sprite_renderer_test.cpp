// Sprite quads in world space: wherever a node sits in its hierarchy, each
// corner of its sprite is the node's matrix applied to the corner in the
// node's space, and a kept quad follows the node as it moves and turns.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/math/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/test_app.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

class SpriteRendererTest : public ::testing::Test {
 protected:
  SpriteRendererTest() {
    auto& camera = scene.CreateObject("Camera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().SetOrthographic(true);
    engine::SpriteSettings s;
    s.rect = {0, 0, 6, 4};
    s.pivot = {0.25f, 0.75f};
    s.padding = {1, 0, 0, 1};
    s.pixelsPerUnit = 4;
    sprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(engine::Image(8, 4)), s);
  }
  // The corners of the one quad drawn this frame.
  std::array<Vector3, 4> Corners() {
    app.Step();
    const auto& vertices = engine::RenderSystem::Current().LastFrame().Vertices();
    EXPECT_EQ(vertices.size(), 4u);
    std::array<Vector3, 4> corners{};
    for (std::size_t i = 0; i < corners.size() && i < vertices.size(); ++i) corners[i] = vertices[i].position;
    return corners;
  }
  static std::array<Vector3, 4> Expected(const engine::Transform& node, Vector2 lo, Vector2 hi) {
    const engine::Matrix4x4& m = node.LocalToWorldMatrix();
    return {m.MultiplyPoint({lo.x, lo.y, 0}), m.MultiplyPoint({lo.x, hi.y, 0}), m.MultiplyPoint({hi.x, hi.y, 0}),
            m.MultiplyPoint({hi.x, lo.y, 0})};
  }

  test_support::TestApp app;
  engine::Scene& scene = app.Load([](engine::Scene&) {});
  std::shared_ptr<engine::Sprite> sprite;
};

TEST_F(SpriteRendererTest, CornersAreTheNodesMatrixAppliedToTheLocalQuadUnderAnyParent) {
  struct Case {
    const char* parent;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool flipX;
  };
  const Case cases[] = {
      {"moved", {3, -1.5f, 0}, Quaternion::Identity(), {1, 1, 1}, false},
      {"turned and scaled", {-2, 0.5f, 1}, Quaternion::Euler(0, 0, 30), {2, 0.5f, 1}, false},
      {"mirrored and flipped", {0, 0, 0}, Quaternion::Euler(0, 0, 135), {-1, 1, 1}, true},
      {"turned out of the plane", {1, 2, 3}, Quaternion::Euler(40, 25, 10), {1, 1.5f, 2}, false},
  };
  auto& parent = scene.CreateObject("Parent").GetTransform();
  auto& r = scene.CreateObject("Sprite", &parent).AddComponent<engine::SpriteRenderer>();
  r.SetSprite(sprite);
  engine::Transform& node = r.GetTransform();
  node.SetLocalPosition({0.5f, 0.25f, 0});
  node.SetLocalEulerAngles({0, 0, -70});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    parent.SetLocalPosition(c.position);
    parent.SetLocalRotation(c.rotation);
    parent.SetLocalScale(c.scale);
    r.SetFlipX(c.flipX);
    Vector2 lo = r.LocalMin(), hi = r.LocalMax();
    if (c.flipX) {
      lo.x = -r.LocalMax().x;
      hi.x = -r.LocalMin().x;
    }
    EXPECT_EQ(Corners(), Expected(node, lo, hi));
    // The node moves and turns under the same parent: the kept quad goes with it.
    node.SetLocalPosition(node.LocalPosition() + Vector3{0.125f, -1, 0});
    node.SetLocalRotation(node.LocalRotation() * Quaternion::Euler(0, 0, 15));
    EXPECT_EQ(Corners(), Expected(node, lo, hi));
  }
}

}  // namespace
