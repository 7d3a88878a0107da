// The animator: clips from data assets, interpolated and looping keys on
// named child nodes, and nothing written while it is disabled.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/content/resources.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/character_joint.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/physics_3d_types.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Quaternion;
using engine::Vector3;

// A quarter of a second is exact in binary, so sums of frames carry no rounding error. The sample
// times below are multiples of it, and a test reaches each one after a whole number of steps.
constexpr float kFrame = 0.25f;

engine::AppOptions WithFixtures() {
  engine::AppOptions options = test_support::QuietOptions();
  // The fixtures are found beside this source file, whatever directory the tests are run from.
  options.assetsDir = std::filesystem::path(__FILE__).parent_path() / "fixtures";
  return options;
}

class AnimatorTest : public testing::Test {
 protected:
  // Registration comes before any load, since content can only turn a data asset into a clip once
  // it knows the type. Doing it here lets each test call Clip straight away.
  AnimatorTest() : app(WithFixtures()) { engine::RegisterAnimationTypes(app.App().Get<engine::Content>().Types()); }

  std::shared_ptr<AnimationClip> Clip(const char* name) {
    return app.App().Get<engine::Content>()
        .Load(std::string("resources/Animation/") + name + ".asset.json")
        .As<AnimationClip>();
  }

  // A character with a body and an arm under it, animated by `clip`.
  Animator& Character(std::shared_ptr<AnimationClip> clip) {
    // The clip is captured by value, so the builder holds its own share of it for as long as the
    // scene loader keeps the function.
    app.Load([clip](engine::Scene& s) {
      auto& root = s.CreateObject("Character");
      auto& body = s.CreateObject("Body", &root.GetTransform());
      // (9, 9, 9) is a marker no pose in these tests produces. An arm still standing there shows
      // that no animation has written to it.
      s.CreateObject("Arm", &body.GetTransform()).GetTransform().SetLocalPosition({9, 9, 9});
      root.AddComponent<Animator>().Clip = clip;
    });
    // The reference belongs to the scene just loaded. A test that calls Character again must use
    // the new reference, as the loop over broken clips does.
    return *app.Scene().Find("Character")->GetComponent<Animator>();
  }
  engine::Transform& Root() { return app.Scene().Find("Character")->GetTransform(); }
  engine::Transform& Arm() { return *Root().Find("Body")->Find("Arm"); }

  test_support::TestApp app;
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(AnimatorTest, KeysAreInterpolatedHeldAtTheEndsAndTheClipLoops) {
  Animator& animator = Character(Clip("Wave"));
  // Rows must be in rising time, because the loop only steps forward. The arm covers (2, 0, -4)
  // and 90 degrees in the first second, so at 0.25 s it has done a quarter: (0.5, 0, -1) and 22.5
  // degrees. The root's height is still 1 at 0.5 s, passes 2 at 1 s and stays at 3 from 1.5 s.
  struct Sample {
    float time;
    Vector3 armPosition;
    float armYaw;  // degrees
    float rootHeight;
  } samples[] = {
      {0.0f, {0, 0, 0}, 0, 1},          {0.25f, {0.5f, 0, -1}, 22.5f, 1}, {0.5f, {1, 0, -2}, 45, 1},
      {1.0f, {2, 0, -4}, 90, 2},        {1.5f, {2, 0, -4}, 90, 3},        {1.75f, {2, 0, -4}, 90, 3},
      {2.25f, {0.5f, 0, -1}, 22.5f, 1},  // the second round
  };
  int frames = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.time);
    // The small slack keeps a rounding difference from adding a frame. The row at time 0 takes no
    // step at all, so the first pose has to be in place as soon as the scene is loaded.
    while (frames * kFrame < s.time - 1e-4f) {
      app.Step(1, kFrame);
      ++frames;
    }
    // Time is not wrapped by looping: the last row expects 2.25 here, while the pose is that of
    // 0.25 s.
    EXPECT_NEAR(animator.Time(), s.time, 1e-4f);
    ExpectNear(Arm().LocalPosition(), s.armPosition);
    Quaternion expected = Quaternion::Euler(0, s.armYaw, 0);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 and
    // only its size is compared.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(Arm().LocalRotation(), expected)), 1, 1e-5f);
    EXPECT_NEAR(Root().LocalPosition().y, s.rootHeight, 1e-4f);
  }
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopStopsOnItsLastPose) {
  // Content can hand the same clip object to several callers, so the test changes Loop on a copy.
  auto clip = std::make_shared<AnimationClip>(*Clip("Wave"));
  clip->Loop = false;
  Animator& animator = Character(clip);
  app.Step(12, kFrame);  // 3 s into a 2 s clip
  EXPECT_NEAR(animator.Time(), 3, 1e-4f);
  ExpectNear(Arm().LocalPosition(), {2, 0, -4});
  // The height is what tells stopping from looping. A looping clip would be 1 s into its second
  // round, with the arm at the same (2, 0, -4) but the root at 2.
  EXPECT_NEAR(Root().LocalPosition().y, 3, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorWritesNothingAndItsTimeStandsStill) {
  Animator& animator = Character(Clip("Wave"));
  app.Step(1, kFrame);
  animator.SetEnabled(false);
  // Code (or physics) owns the nodes now.
  Arm().SetLocalPosition({7, 7, 7});
  Arm().SetLocalRotation(Quaternion::Euler(10, 20, 30));
  Root().SetLocalPosition({-1, -1, -1});
  // These six frames are 1.5 s. Had the clock run on while disabled, the frame after enabling
  // would bring it to 2 s instead of 0.5 s.
  app.Step(6, kFrame);
  ExpectNear(Arm().LocalPosition(), {7, 7, 7});
  EXPECT_NEAR(std::fabs(Quaternion::Dot(Arm().LocalRotation(), Quaternion::Euler(10, 20, 30))), 1, 1e-6f);
  ExpectNear(Root().LocalPosition(), {-1, -1, -1});
  EXPECT_NEAR(animator.Time(), 0.25f, 1e-6f);
  // Enabled again, it goes on from where it stood.
  animator.SetEnabled(true);
  app.Step(1, kFrame);
  EXPECT_NEAR(animator.Time(), 0.5f, 1e-6f);
  ExpectNear(Arm().LocalPosition(), {1, 0, -2});
}

TEST_F(AnimatorTest, BrokenClipsAreReportedOnceAndWriteNothing) {
  struct Case {
    const char* clip;
    const char* message;
  } cases[] = {
      {"Lost", "resources/Animation/Lost.asset.json: tracks[0].path: no child named \"Tail\" under Body"},
      {"Backwards",
       "resources/Animation/Backwards.asset.json: tracks[0].position[1]: time 0.250000 does not come after the key "
       "before it (0.500000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    app.Log().ClearCaptured();
    // Counted before the scene is built, so an error reported while loading is included. The four
    // frames that follow would show a message repeated each frame.
    int errorsBefore = app.Log().ErrorCount();
    Animator& animator = Character(Clip(c.clip));
    app.Step(4, kFrame);
    EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, c.message));
    EXPECT_EQ(app.Log().ErrorCount(), errorsBefore + 1);
    EXPECT_FALSE(animator.IsPlaying());
    ExpectNear(Arm().LocalPosition(), {9, 9, 9});
  }
}

TEST_F(AnimatorTest, PlayStartsAnotherClipFromItsBeginning) {
  Animator& animator = Character(nullptr);
  app.Step(2, kFrame);
  EXPECT_FALSE(animator.IsPlaying());
  ExpectNear(Arm().LocalPosition(), {9, 9, 9});
  // Play poses the nodes itself, so the arm leaves its marker position before any frame is
  // stepped.
  animator.Play(Clip("Wave"));
  EXPECT_TRUE(animator.IsPlaying());
  ExpectNear(Arm().LocalPosition(), {0, 0, 0});  // the first pose, at once
  // Speed scales the frame time: one frame of 0.25 s at speed 2 moves the clip to 0.5 s.
  animator.Speed = 2;
  app.Step(1, kFrame);
  EXPECT_NEAR(animator.Time(), 0.5f, 1e-6f);
  ExpectNear(Arm().LocalPosition(), {1, 0, -2});
}

TEST_F(AnimatorTest, AnAnimatedKinematicLimbFollowsTheClipAndFallsWhenHandedToPhysics) {
  Character(Clip("Wave"));
  Arm().GetGameObject().AddComponent<engine::CapsuleCollider>();
  auto& body = Arm().GetGameObject().AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  Animator& animator = *Root().GetGameObject().GetComponent<Animator>();
  app.Step(1, kFrame);
  // At the next step the body sits where the animation put the arm.
  Vector3 arm = Arm().Position();
  // This frame also moves the arm on to its next pose, so the body is compared with the position
  // saved before the step, not with the arm's current one.
  app.Step(1, kFrame);
  auto origin = body.Body()->getWorldTransform().getOrigin();
  ExpectNear({origin.x(), origin.y(), origin.z()}, arm);
  // The ragdoll switch: the animation lets go, physics takes the limb.
  animator.SetEnabled(false);
  body.SetIsKinematic(false);
  app.Step(4, kFrame);
  // Four frames make one second of falling. The bound asks for a clear drop and not an exact
  // distance.
  EXPECT_LT(Arm().Position().y, arm.y - 1);
  // And back: the animation owns it again.
  body.SetIsKinematic(true);
  animator.SetEnabled(true);
  // The clip's time stood at 0.5 s during the fall, so this one frame takes it to 0.75 s and pulls
  // the arm back from wherever physics left it.
  app.Step(1, kFrame);
  EXPECT_NEAR(Arm().LocalPosition().x, 1.5f, 1e-4f);  // 0.75 s into the clip
}

TEST_F(AnimatorTest, ACharacterOfBodiesJointsAndAnAnimatorLoadsFromAPrefab) {
  // Every component type named in the prefab has to be registered before the prefab is read.
  test_support::RegisterEngineTypes(app.App().Get<engine::Content>().Types());
  engine::RegisterPhysics3DTypes(app.App().Get<engine::Content>().Types());
  engine::RegisterPhysics3DTypes(app.App().Get<engine::Content>().Types());  // twice changes nothing
  app.Load([](engine::Scene& s) { s.Instantiate(*engine::Resources::Load<engine::GameObject>("Character"), nullptr); });
  // An assertion, because the lines below dereference what they look up and a prefab that failed
  // to load would crash them.
  ASSERT_EQ(app.Log().ErrorCount(), 0);
  app.Step(1, kFrame);
  engine::Transform& body = *Root().Find("Body");
  engine::Transform& arm = *body.Find("Arm");
  auto* bodyRb = body.GetGameObject().GetComponent<engine::Rigidbody>();
  EXPECT_EQ(bodyRb->Mass(), 4);
  EXPECT_TRUE(bodyRb->IsKinematic());
  EXPECT_NEAR(body.GetGameObject().GetComponent<engine::CapsuleCollider>()->Radius, 0.2f, 1e-6f);
  EXPECT_EQ(arm.GetGameObject().GetComponent<engine::BoxCollider>()->Size, (Vector3{0.2f, 0.6f, 0.2f}));
  auto* joint = arm.GetGameObject().GetComponent<engine::CharacterJoint>();
  EXPECT_EQ(joint->ConnectedBody.Get(), bodyRb);  // the copy's body, not the prefab's
  EXPECT_NE(joint->Constraint(), nullptr);
  EXPECT_TRUE(body.Find("Hand")->GetGameObject().GetComponent<engine::SphereCollider>()->IsTrigger);
  EXPECT_EQ(Root().Find("Ground")->GetGameObject().GetComponent<engine::MeshCollider>()->Triangles.size(), 3u);
  // The hinge has no body of its own to hold and waits, quietly.
  EXPECT_EQ(body.Find("Hand")->GetGameObject().GetComponent<engine::HingeJoint>()->Constraint(), nullptr);
  EXPECT_NEAR(body.LocalEulerAngles().z, 15, 1e-3f);  // the swing, 0.25 s in
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

}  // namespace
