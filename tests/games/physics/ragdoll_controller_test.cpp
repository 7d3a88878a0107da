// RagdollController: what it finds on creation (the animator beside it, the
// bodies and colliders of the object and its active descendants), the
// switch between animation and physics (nothing changes without bodies),
// velocities and forces for every body, layers for every collider; and the
// shipped scene: walking in place, collapsing under the Collapse button and
// taken back by the animation under Stand up.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/ui/button.h"
#include "games/physics/ragdoll_controller.h"
#include "tests/games/physics/physics_test_support.h"

namespace {

using engine::Animator;
using engine::Rigidbody;
using engine::Vector3;

// A character of two kinematic limbs (masses 2 and 4) in the air, no gravity, and a third limb on an inactive object.
constexpr const char* kCharacter = R"({"objects": [
  {"name": "Character", "components": [{"type": "Animator"}, {"type": "RagdollController"}], "children": [
    {"name": "Upper", "node": {"position": [0, 5, 0]}, "components": [
      {"type": "CapsuleCollider", "radius": 0.1, "height": 0.5}, {"type": "Rigidbody", "mass": 2, "isKinematic": true, "useGravity": false}],
     "children": [{"name": "Pad", "node": {"position": [0.3, 0, 0]}, "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}]}]},
    {"name": "Lower", "node": {"position": [0, 4, 0]}, "components": [
      {"type": "SphereCollider", "radius": 0.2}, {"type": "Rigidbody", "mass": 4, "isKinematic": true, "useGravity": false}]},
    {"name": "Spare", "active": false, "node": {"position": [2, 4, 0]}, "components": [
      {"type": "SphereCollider", "radius": 0.2}, {"type": "Rigidbody", "mass": 1, "isKinematic": true}]}
  ]}
]})";

// The same character with no bodies at all.
constexpr const char* kNoBodies = R"({"objects": [
  {"name": "Character", "components": [{"type": "Animator"}, {"type": "RagdollController"}],
   "children": [{"name": "Limb", "components": [{"type": "SphereCollider", "radius": 0.2}]}]}
]})";

class RagdollControllerTest : public ::testing::Test {
 protected:
  RagdollController& Load(const char* text) {
    app.LoadText(text);
    app.Step();
    return app.Get<RagdollController>("Character");
  }
  Rigidbody& Body(const char* limb) { return app.Get<Rigidbody>(std::string("Character/") + limb); }

  physics_test::PhysicsApp app;
};

TEST_F(RagdollControllerTest, FindsItsAnimatorAndTheBodiesAndCollidersOfActiveObjects) {
  RagdollController& ragdoll = Load(kCharacter);
  EXPECT_EQ(ragdoll.animator.Get(), &app.Get<Animator>("Character"));
  ASSERT_EQ(ragdoll.ragdollRigidbodies.size(), 2u);
  EXPECT_EQ(ragdoll.ragdollRigidbodies[0].Get(), &Body("Upper"));
  EXPECT_EQ(ragdoll.ragdollRigidbodies[1].Get(), &Body("Lower"));
  ASSERT_EQ(ragdoll.ragdollColliders.size(), 3u);
  EXPECT_EQ(&ragdoll.ragdollColliders[1]->GetGameObject(), &app.At("Character/Upper/Pad"));
  EXPECT_EQ(&ragdoll.ragdollColliders[2]->GetGameObject(), &app.At("Character/Lower"));
}

TEST_F(RagdollControllerTest, SetRagdollHandsTheBodiesToPhysicsAndBack) {
  RagdollController& ragdoll = Load(kCharacter);
  Animator& animator = app.Get<Animator>("Character");
  ragdoll.SetRagdoll(true);
  EXPECT_FALSE(Body("Upper").IsKinematic());
  EXPECT_FALSE(Body("Lower").IsKinematic());
  EXPECT_FALSE(animator.Enabled());
  ragdoll.SetRagdoll(false);
  EXPECT_TRUE(Body("Upper").IsKinematic());
  EXPECT_TRUE(Body("Lower").IsKinematic());
  EXPECT_TRUE(animator.Enabled());
  EXPECT_TRUE(app.Get<Rigidbody>("Character/Spare").IsKinematic()) << "an inactive limb is not the controller's";
}

TEST_F(RagdollControllerTest, WithoutBodiesSetRagdollLeavesTheAnimatorAsItIs) {
  for (bool animating : {true, false})
    for (bool ragdoll : {true, false}) {
      SCOPED_TRACE(testing::Message() << "animating " << animating << ", SetRagdoll(" << ragdoll << ")");
      RagdollController& controller = Load(kNoBodies);
      Animator& animator = app.Get<Animator>("Character");
      animator.SetEnabled(animating);
      controller.SetRagdoll(ragdoll);
      EXPECT_EQ(animator.Enabled(), animating);
    }
}

TEST_F(RagdollControllerTest, ForcesAndVelocitiesReachEveryDynamicBody) {
  RagdollController& ragdoll = Load(kCharacter);
  // Kinematic bodies take neither.
  ragdoll.AddForce({0, 0, 8}, engine::ForceMode::Impulse);
  EXPECT_EQ(Body("Upper").Velocity(), (Vector3{0, 0, 0}));
  ragdoll.SetRagdoll(true);
  ragdoll.AddForce({0, 0, 8}, engine::ForceMode::Impulse);
  EXPECT_NEAR(Body("Upper").Velocity().z, 4, 1e-4f);  // 8 N s on 2 kg
  EXPECT_NEAR(Body("Lower").Velocity().z, 2, 1e-4f);  // on 4 kg
  ragdoll.AddForce({1, 0, 0}, engine::ForceMode::VelocityChange);
  EXPECT_NEAR(Body("Upper").Velocity().x, 1, 1e-4f);
  EXPECT_NEAR(Body("Lower").Velocity().x, 1, 1e-4f);
  ragdoll.SetForce({0, -3, 1});
  EXPECT_EQ(Body("Upper").Velocity(), (Vector3{0, -3, 1}));
  EXPECT_EQ(Body("Lower").Velocity(), (Vector3{0, -3, 1}));
}

TEST_F(RagdollControllerTest, SetLayerMovesEveryColliderObjectAndRefusesANonLayer) {
  RagdollController& ragdoll = Load(kCharacter);
  ragdoll.SetLayer(8);
  for (const char* path : {"Character/Upper", "Character/Upper/Pad", "Character/Lower"})
    EXPECT_EQ(app.At(path).Layer(), 8) << path;
  EXPECT_EQ(app.At("Character").Layer(), 0) << "it has no collider";
  for (int bad : {-1, 32}) {
    ragdoll.SetLayer(bad);
    EXPECT_EQ(app.At("Character/Lower").Layer(), 8);
  }
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "32 is not a layer number from 0 to 31"));
}

// The shipped scene.
class RagdollSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.LoadShipped("Ragdoll");
    app.Step();
  }
  void Press(const char* button) { app.Get<engine::Button>(std::string("Canvas/") + button).OnClick().Invoke(); }
  Vector3 At(const char* limb) { return app.At(std::string("Character/") + limb).GetTransform().Position(); }
  std::vector<Rigidbody*> Bodies() {
    std::vector<Rigidbody*> out;
    app.At("Character").GetComponentsInChildren(out);
    return out;
  }

  physics_test::PhysicsApp app;
};

TEST_F(RagdollSceneTest, WalksInPlaceCollapsesUnderThePushAndStandsUpAgain) {
  // Walking: kinematic limbs that the animation swings, the head up high.
  const Vector3 shin = At("ShinL");
  app.StepSeconds(0.25f);
  EXPECT_GT((At("ShinL") - shin).Magnitude(), 0.05f) << "the leg swings";
  EXPECT_GT(At("Head").y, 1.6f);
  for (Rigidbody* b : Bodies()) EXPECT_TRUE(b->IsKinematic());

  Press("Collapse");
  for (Rigidbody* b : Bodies()) EXPECT_FALSE(b->IsKinematic());
  EXPECT_FALSE(app.Get<Animator>("Character").Enabled());
  EXPECT_GT(Bodies()[0]->Velocity().z, 0.5f) << "the push";
  app.StepSeconds(3);
  // On the floor in one piece: every limb low, none through the floor, the joints holding.
  for (const char* limb : {"Pelvis", "Spine", "Head", "ForearmL", "ShinR"}) {
    EXPECT_LT(At(limb).y, 0.6f) << limb;
    EXPECT_GT(At(limb).y, -0.05f) << limb;
  }
  EXPECT_LT((At("Head") - At("Spine")).Magnitude(), 0.5f);

  Press("Stand Up");
  for (Rigidbody* b : Bodies()) EXPECT_TRUE(b->IsKinematic());
  EXPECT_TRUE(app.Get<Animator>("Character").Enabled());
  app.Step(2);
  EXPECT_GT(At("Head").y, 1.6f) << "the animation has it again";
  EXPECT_NEAR(At("Pelvis").x, 0, 1e-3f);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

}  // namespace
