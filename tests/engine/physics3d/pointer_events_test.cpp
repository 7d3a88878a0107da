// Fingers on 3D colliders: the 3D physics system answers the UI event
// system's world raycast, so a collider under a perspective camera gets the
// pointer events of its components as a 2D collider does, the nearest along
// the line of sight first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"
#include "tests/support/pointer_recorder.h"
#include "tests/support/ui_fixture.h"

namespace {

using namespace engine;

using test_support::PointerRecorder;
std::vector<std::string>& g_events = PointerRecorder::Events();

class Pointer3D : public ui_test::UiFixture {
 protected:
  Pointer3D() { g_events.clear(); }

  // A perspective main camera (60 degrees of height) at z = -10 looking along +z.
  // "Near", a 2-unit box at the origin, covers screen x 355..725 at the middle
  // height; "Behind", a 6-unit box at z = 10, reaches out to x 833 behind it.
  void BuildWorld(bool panelOver = false) {
    Build([&](engine::Scene& scene, Transform& canvas) {
      auto& eye = scene.CreateObject("Main Camera");
      eye.SetTag("MainCamera");
      eye.GetTransform().SetPosition({0, 0, -10});
      eye.AddComponent<Camera>();
      Box(scene, "Near", {0, 0, 0}, 2);
      Box(scene, "Behind", {0, 0, 10}, 6);
      if (panelOver)
        ui_test::Node(scene, "Panel", &canvas, {540, 960}, {100, 100}).GetGameObject().AddComponent<UIImage>();
    });
    app.Step();
  }
  static void Box(engine::Scene& scene, const char* name, Vector3 at, float size) {
    auto& box = scene.CreateObject(name);
    box.GetTransform().SetPosition(at);
    box.AddComponent<BoxCollider>().Size = {size, size, size};
    box.AddComponent<PointerRecorder>();
  }
};

TEST_F(Pointer3D, ATapOnA3DColliderReachesItsPointerHandlers) {
  BuildWorld();
  app.Tap({540, 960});
  EXPECT_EQ(g_events, (std::vector<std::string>{"Near:enter", "Near:down", "Near:up", "Near:click", "Near:exit"}));
}

TEST_F(Pointer3D, TheNearestColliderAlongTheLineOfSightTakesTheTouch) {
  const struct {
    Vector2 at;
    const char* taker;  // empty: nothing is met
  } cases[] = {{{540, 960}, "Near"}, {{780, 960}, "Behind"}, {{700, 1100}, "Near"}, {{1000, 960}, ""}};
  BuildWorld();
  for (const auto& c : cases) {
    g_events.clear();
    app.Down(0, c.at);
    app.Step();
    const std::vector<std::string> expected =
        *c.taker ? std::vector<std::string>{std::string(c.taker) + ":enter", std::string(c.taker) + ":down"}
                 : std::vector<std::string>{};
    EXPECT_EQ(g_events, expected) << c.at.x << "," << c.at.y;
    app.Up(0, c.at);
    app.Step();
  }
}

TEST_F(Pointer3D, AColliderOnTheIgnoreRaycastLayerOrUnderUiGetsNothing) {
  BuildWorld(true);
  app.Tap({540, 960});  // the panel takes it
  EXPECT_TRUE(g_events.empty());
  Get("Near").SetLayer(Physics::IgnoreRaycastLayer);
  app.Tap({600, 960});  // beside the panel: past the ignored box, onto the one behind
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"Behind:enter", "Behind:down", "Behind:up", "Behind:click", "Behind:exit"}));
}

}  // namespace
