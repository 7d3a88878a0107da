// The camera rig: the live virtual camera is the enabled one of highest
// priority (the last enabled among equals); the brain on the main camera
// takes its position, rotation and lens every frame, follows changes of
// priority and enabling, and leaves the camera alone when none is enabled;
// scene files give priority and lens by their field names; following
// allocates nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/camera_rig_system.h"
#include "engine/camera_rig/camera_rig_types.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/content/content.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"

namespace {

using engine::Camera;
using engine::CameraBrain;
using engine::Quaternion;
using engine::Vector3;
using engine::VirtualCamera;

// GoogleTest builds a fresh fixture for each test, so every test starts with its own app and an
// empty scene. The helpers fill that scene with one main camera and any number of virtual ones,
// app.Step() runs a frame, and ExpectFollows compares the two sides afterwards.
class CameraRigTest : public ::testing::Test {
 protected:
  struct Main {
    Camera& camera;
    CameraBrain& brain;
  };
  // The camera starts at z -10, a place no virtual camera in these tests uses, so a brain that did
  // nothing would fail the position check.
  Main MainCamera() {
    auto& go = scene.CreateObject("Main Camera");
    go.SetTag("MainCamera");
    go.GetTransform().SetPosition({0, 0, -10});
    auto& camera = go.AddComponent<Camera>();
    camera.SetOrthographic(true);
    return {camera, go.AddComponent<CameraBrain>()};
  }
  // Position, rotation and lens are derived from the arguments so that two virtual cameras differ
  // in what they hand over: orthoSize 7 gives a field of view of 47, orthoSize 4 gives 44. The
  // clip planes are the same for all of them and cannot tell one virtual camera from another.
  VirtualCamera& Virtual(const char* name, int priority, Vector3 at, float orthoSize) {
    auto& go = scene.CreateObject(name);
    go.GetTransform().SetPosition(at);
    // Taking the second angle from x gives cameras at different x different rotations, so copying
    // the wrong one's rotation shows up in ExpectFollows.
    go.GetTransform().SetRotation(Quaternion::Euler(10, at.x, 0));
    auto& v = go.AddComponent<VirtualCamera>();
    v.SetPriority(priority);
    v.Lens().OrthographicSize = orthoSize;
    v.Lens().FieldOfView = 40 + orthoSize;
    v.Lens().NearClipPlane = 0.5f;
    v.Lens().FarClipPlane = 200;
    return v;
  }
  // Reads the virtual camera's values at the time of the call, so run app.Step() after a change
  // and before this check. The address comparison proves which camera is live even where values
  // coincide. Position and lens must match exactly; only the rotation has a tolerance.
  static void ExpectFollows(const Main& main, const VirtualCamera& v) {
    EXPECT_EQ(main.brain.ActiveVirtualCamera(), &v);
    EXPECT_EQ(main.camera.GetTransform().Position(), v.GetTransform().Position());
    EXPECT_NEAR(Quaternion::Angle(main.camera.GetTransform().Rotation(), v.GetTransform().Rotation()), 0, 1e-3f);
    EXPECT_EQ(main.camera.OrthographicSize(), v.Lens().OrthographicSize);
    EXPECT_EQ(main.camera.FieldOfView(), v.Lens().FieldOfView);
    EXPECT_EQ(main.camera.NearClipPlane(), v.Lens().NearClipPlane);
    EXPECT_EQ(main.camera.FarClipPlane(), v.Lens().FarClipPlane);
  }
  test_support::TestApp app;
  // Bound to the scene of this first, empty load. It must stay below app, because members are
  // initialised in the order of their declaration and this one calls app.Load.
  engine::Scene& scene = app.Load([](engine::Scene&) {});
};

TEST_F(CameraRigTest, TheBrainTakesOnTheVirtualCameraOfHighestPriority) {
  Main main = MainCamera();
  Virtual("Low", 5, {1, 2, 3}, 4);
  // Created between the other two, so picking the first or the last created camera would not pass.
  auto& high = Virtual("High", 20, {-4, 5, -6}, 7);
  Virtual("Middle", 10, {8, 0, -2}, 6);
  app.Step();
  ExpectFollows(main, high);
  EXPECT_TRUE(high.IsLive());
  // Following, frame after frame, allocates nothing.
  const long before = engine::Allocations();
  // The step above has already made the camera live, so the count leaves out the first frame.
  // Moving z from -6 to -4.1 over the 20 frames gives the brain a new position to copy each time.
  for (int i = 0; i < 20; ++i) {
    high.GetTransform().SetPosition({-4, 5, -6.0f + i * 0.1f});
    app.Step();
  }
  // Taken before ExpectFollows, so that only the moves and the frames are counted.
  EXPECT_EQ(engine::Allocations() - before, 0);
  ExpectFollows(main, high);
}

TEST_F(CameraRigTest, PriorityEnablingAndMovingTheLiveOneAreFollowedAtTheNextFrame) {
  Main main = MainCamera();
  auto& a = Virtual("A", 10, {1, 0, 0}, 4);
  auto& b = Virtual("B", 10, {2, 0, 0}, 5);
  app.Step();
  ExpectFollows(main, b);  // equal priorities: the one enabled last

  struct Change {
    const char* what;
    std::function<void()> make;
    VirtualCamera* expected;
  };
  // The rows run in order and build on each other, so they cannot be shuffled. A goes to 11
  // against B's 10, loses only while disabled, and wins again on return. Lowered to 10 it ties
  // with B but still wins, having been enabled later, until B is switched off and on.
  const Change changes[] = {
      {"A raised above B", [&] { a.SetPriority(11); }, &a},
      {"the live one moved and its lens widened",
       [&] {
         // Neither priority nor enabling changes here: this row shows that the live camera's
         // values are copied again and not just once when it takes over.
         a.GetTransform().SetPosition({0, 3, -9});
         a.Lens().OrthographicSize = 6.09375f;
       },
       &a},
      {"A disabled", [&] { a.SetEnabled(false); }, &b},
      {"A enabled again", [&] { a.SetEnabled(true); }, &a},
      {"A lowered to B's priority, enabled after it", [&] { a.SetPriority(10); }, &a},
      {"B's object deactivated and activated: now the last enabled",
       [&] {
         // Both calls fall between two frames, so the new place among equals must come from the
         // enabling itself, not from a frame seen without B.
         b.GetGameObject().SetActive(false);
         b.GetGameObject().SetActive(true);
       },
       &b},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    app.Step();
    ExpectFollows(main, *c.expected);
  }
}

TEST_F(CameraRigTest, WithoutAnEnabledVirtualCameraTheCameraKeepsItsOwnPlaceAndLens) {
  Main main = MainCamera();
  // A size set by hand gives the check below a known value to find untouched.
  main.camera.SetOrthographicSize(3);
  app.Step();
  EXPECT_EQ(main.brain.ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(main.camera.GetTransform().Position(), Vector3(0, 0, -10));
  EXPECT_EQ(main.camera.OrthographicSize(), 3);

  auto& v = Virtual("Shot", 10, {5, 5, 5}, 8);
  app.Step();
  ExpectFollows(main, v);
  // Destruction takes effect at the end of a frame, so v still exists during the first step and
  // the brain first runs without it in the second. After that v dangles, which is why the checks
  // below use literal values.
  scene.Destroy(v.GetGameObject());
  app.Step();  // gone at the end of this frame
  app.Step();
  EXPECT_EQ(main.brain.ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(main.camera.GetTransform().Position(), Vector3(5, 5, 5));  // where the last shot left it
  // The size stays at 8 and does not return to the 3 set at the start: the brain keeps no copy of
  // the camera's former lens to restore.
  EXPECT_EQ(main.camera.OrthographicSize(), 8);
}

TEST_F(CameraRigTest, SceneFilesGivePriorityAndLensByFieldName) {
  engine::TypeRegistry& types = app.App().Get<engine::Content>().Types();
  // Registration has to come before the load, since the scene text names its components by their
  // registered type names.
  test_support::RegisterEngineTypes(types);
  engine::RegisterCameraRigTypes(types);
  engine::RegisterCameraRigTypes(types);  // again: nothing happens
  app.Load([](engine::Scene& s) {
    engine::LoadSceneText(s, "rig.scene.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true},
                                                                  {"type": "CameraBrain"}]},
      {"name": "Wide", "node": {"position": [0, 1, -10]}, "components": [{"type": "VirtualCamera", "priority": 12,
        "lens": {"OrthographicSize": 6.09375, "FieldOfView": 35, "NearClipPlane": 1, "FarClipPlane": 50}}]},
      {"name": "Close", "components": [{"type": "VirtualCamera"}]}]})");
  });
  app.Step();
  // The fixture's scene reference belongs to the earlier load, so the camera of the new scene is
  // looked up afresh.
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  // Wide wins with priority 12 over Close, which has the default 10. The size 6.09375 is 195/32,
  // exact in binary, so reading it from text loses nothing and equality is fair.
  EXPECT_EQ(camera->OrthographicSize(), 6.09375f);
  EXPECT_EQ(camera->FieldOfView(), 35);
  EXPECT_EQ(camera->FarClipPlane(), 50);
  EXPECT_EQ(camera->GetTransform().Position(), Vector3(0, 1, -10));
  // A virtual camera from a file with no fields has the defaults.
  const VirtualCamera* close = nullptr;
  for (const VirtualCamera* v : engine::CameraRigSystem::Current().Cameras())
    if (v->GetGameObject().Name() == "Close") close = v;
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Priority(), 10);
  EXPECT_EQ(close->Lens(), engine::LensSettings{});
}

}  // namespace
