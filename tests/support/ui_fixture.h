#pragma once
// Scenes for UI tests: an overlay canvas over the null backend's 1080x1920
// screen at scale 1 (so canvas units are screen pixels), and helpers that
// make UI nodes placed by their centre in screen pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_app.h"

namespace ui_test {

using engine::Vector2;
using engine::Vector3;

// A node anchored at its parent's lower-left corner, centred on `center`, `size` across.
inline engine::RectTransform& Node(engine::Scene& scene, std::string name, engine::Transform* parent, Vector2 center,
                                   Vector2 size) {
  engine::GameObject& go = scene.CreateObject<engine::RectTransform>(std::move(name), parent);
  auto& rect = *go.GetNode<engine::RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(center);
  return rect;
}

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class UiFixture : public ::testing::Test {
 protected:
  // Loads a scene holding "Canvas" (overlay, scale 1) and whatever `build` adds under it.
  void Build(const std::function<void(engine::Scene&, engine::Transform& canvas)>& build) {
    app.Load([&](engine::Scene& scene) {
      engine::GameObject& canvas = scene.CreateObject<engine::RectTransform>("Canvas");
      canvas.AddComponent<engine::Canvas>();
      if (build) build(scene, canvas.GetTransform());
    });
  }
  engine::Scene& Scene() { return app.Scene(); }
  engine::GameObject& Get(const std::string& name) {
    engine::GameObject* go = Scene().Find(name);
    if (!go) throw std::out_of_range("no object " + name);
    return *go;
  }
  template <class T>
  T& Get(const std::string& name) {
    T* c = Get(name).GetComponent<T>();
    if (!c) throw std::out_of_range("no component on " + name);
    return *c;
  }
  engine::RectTransform& RectOf(const std::string& name) { return *Get(name).GetNode<engine::RectTransform>(); }
  void SetScreen(engine::Vector2Int size) {
    dynamic_cast<engine::NullBackend&>(engine::RenderSystem::Current().Backend()).SetFrameSize(size);
  }

  test_support::TestApp app;
};

}  // namespace ui_test
