#pragma once
// Scenes for the widget tests: an overlay canvas at scale 1 over the null
// backend's 1080x1920 screen (canvas units are screen pixels), UI nodes
// placed by their centre, sprites on plain textures, and readers for the
// guard layer's mesh as quads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "tests/support/ui_fixture.h"
#include "widgets/guard_layer_image.h"

namespace widget_test {

using engine::Vector2;
using engine::Vector3;

using ui_test::Node;

// A sprite over a `texW` x `texH` white texture; pixels per unit 100 makes one sprite pixel one canvas unit.
inline std::shared_ptr<engine::Sprite> MakeSprite(int texW, int texH, engine::SpriteSettings s) {
  auto texture = std::make_shared<engine::Texture>(engine::Image(texW, texH, engine::Color32::White()));
  return std::make_shared<engine::Sprite>(texture, s);
}

// The corner of a quad, as the mesh holds it.
struct Corner {
  float x, y, u, v;
};

// One quad: x and y spans, u and v spans (lower-left to upper-right).
struct Quad {
  float x0, x1, y0, y1;
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
};

class WidgetFixture : public ui_test::UiFixture {
 protected:

  // A guard layer named "Layer" that its first frame stretches over "Screen", a
  // `size` rectangle standing on the screen's lower-left corner.
  static PellowUtil::GuardLayerImage& AddLayer(engine::Scene& scene, engine::Transform& canvas,
                                               Vector2 size = {1000, 600}) {
    auto& screen = Node(scene, "Screen", &canvas, size * 0.5f, size);
    auto& node = Node(scene, "Layer", &screen, {0, 0}, {10, 10});
    return node.GetGameObject().AddComponent<PellowUtil::GuardLayerImage>();
  }
  // An image target centred on `center`.
  static engine::UIImage& AddImage(engine::Scene& scene, engine::Transform& canvas, std::string name, Vector2 center,
                                   Vector2 size, std::shared_ptr<engine::Sprite> sprite, engine::ImageType type) {
    auto& image = Node(scene, std::move(name), &canvas, center, size).GetGameObject().AddComponent<engine::UIImage>();
    image.SetSprite(std::move(sprite));
    image.SetType(type);
    return image;
  }

  PellowUtil::GuardLayerImage& Layer() { return Get<PellowUtil::GuardLayerImage>("Layer"); }
  const engine::Mesh& LayerMesh() { return Layer().GetCanvasRenderer().GetMesh(); }

  // The corner `k` (0 lower-left .. 3 lower-right) of quad `q` of the layer's mesh.
  Corner CornerOf(int q, int k) {
    const engine::Vertex& v = LayerMesh().DrawVertices()[static_cast<std::size_t>(q * 4 + k)];
    return {v.position.x, v.position.y, v.uv.x, v.uv.y};
  }
  // Checks quad `q` of the layer's mesh against `expected`, corner by corner.
  void ExpectQuad(int q, const Quad& e, bool uvs = true, float tolerance = 1e-3f) {
    ASSERT_LE((q + 1) * 4, LayerMesh().VertexCount()) << "quad " << q;
    const Corner want[4] = {
        {e.x0, e.y0, e.u0, e.v0}, {e.x0, e.y1, e.u0, e.v1}, {e.x1, e.y1, e.u1, e.v1}, {e.x1, e.y0, e.u1, e.v0}};
    for (int k = 0; k < 4; ++k) {
      const Corner got = CornerOf(q, k);
      SCOPED_TRACE("quad " + std::to_string(q) + " corner " + std::to_string(k));
      EXPECT_NEAR(got.x, want[k].x, tolerance);
      EXPECT_NEAR(got.y, want[k].y, tolerance);
      if (uvs) {
        EXPECT_NEAR(got.u, want[k].u, tolerance);
        EXPECT_NEAR(got.v, want[k].v, tolerance);
      }
    }
  }
  void ExpectHole(float l, float r, float b, float t) {
    EXPECT_NEAR(Layer().centerL, l, 1e-3f);
    EXPECT_NEAR(Layer().centerR, r, 1e-3f);
    EXPECT_NEAR(Layer().centerB, b, 1e-3f);
    EXPECT_NEAR(Layer().centerT, t, 1e-3f);
  }
};

}  // namespace widget_test
