// Bodies made ahead for an object that waits inactive (Physics2DSystem::Prepare):
// switched off, they are in no step and no query; the object's activation
// switches on the same Box2D body where its node then stands, and from there
// it plays exactly as a body made at activation. Colliders that do not wake
// with the body let their fixtures go, a body whose component stays off is let
// go, and a prepared object destroyed before it ever woke leaves the world.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <set>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/raycast_hit_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "tests/support/test_app.h"

namespace {

using engine::Vector2;
using engine::Vector3;

using Discs = std::vector<engine::GameObject*>;

// A floor and `discs` dynamic discs, put away inactive before the scene wakes.
void FloorAndWaitingDiscs(engine::Scene& s, int discs, Discs& made) {
  auto& floor = s.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider2D>().Size = {20, 1};
  for (int i = 0; i < discs; ++i) {
    auto& disc = s.CreateObject("Disc" + std::to_string(i));
    disc.GetTransform().SetPosition({0, -10, 0});  // out of the way while it waits
    disc.AddComponent<engine::CircleCollider2D>().Radius = 0.5f;
    disc.AddComponent<engine::Rigidbody2D>();
    disc.SetActive(false);
    made.push_back(&disc);
  }
}

std::set<const b2Body*> BodiesInTheWorld() {
  std::set<const b2Body*> bodies;
  engine::Physics2DSystem::Current().ForEachWorld([&](b2World& world) {
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) bodies.insert(b);
  });
  return bodies;
}

// The discs dropped at once from overlapping places, two seconds, and where each came to rest.
std::vector<Vector3> DropAndSettle(test_support::TestApp& app, const Discs& discs) {
  for (std::size_t i = 0; i < discs.size(); ++i) {
    engine::GameObject& disc = *discs[i];
    const float k = static_cast<float>(i);
    disc.GetTransform().SetPosition({0.3f * static_cast<float>(i % 3), 2 + 0.4f * k, 0});
    disc.SetActive(true);
  }
  app.StepSeconds(2);
  std::vector<Vector3> rest;
  for (engine::GameObject* disc : discs) rest.push_back(disc->GetTransform().Position());
  return rest;
}

TEST(PreparedBody, WaitsSwitchedOffThenWakesAsTheSameBodyAndPlaysAsABodyMadeThen) {
  constexpr int kDiscs = 6;
  Discs madeDiscs, preparedDiscs;
  test_support::TestApp made;
  made.Load([&](engine::Scene& s) { FloorAndWaitingDiscs(s, kDiscs, madeDiscs); });
  made.StepSeconds(0.1f);
  made.StepSeconds(0.5f);  // as long as the prepared discs wait below
  const std::vector<Vector3> madeAtTheDrop = DropAndSettle(made, madeDiscs);

  test_support::TestApp prepared;
  prepared.Load([&](engine::Scene& s) { FloorAndWaitingDiscs(s, kDiscs, preparedDiscs); });
  // In the order the drop wakes them: Box2D then lists the bodies as it lists bodies made by the drop.
  for (engine::GameObject* disc : preparedDiscs) engine::Physics2DSystem::Current().Prepare(*disc);
  prepared.StepSeconds(0.1f);  // the floor builds at the first step
  const std::set<const b2Body*> waiting = BodiesInTheWorld();
  ASSERT_EQ(waiting.size(), 1u + kDiscs) << "the floor's body and one switched-off body per disc";
  for (const b2Body* b : waiting) {
    if (b->GetType() == b2_staticBody) continue;
    EXPECT_FALSE(b->IsEnabled());
    ASSERT_NE(b->GetFixtureList(), nullptr) << "the disc's fixture is made with its body";
  }
  std::vector<engine::RaycastHit2D> hits;
  EXPECT_EQ(engine::Physics2D::RaycastAll({-5, -10}, {1, 0}, 10, hits), 0) << "a waiting disc is in no query";
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, -10}), nullptr);
  prepared.StepSeconds(0.5f);
  EXPECT_EQ(preparedDiscs[0]->GetTransform().LocalPosition().y, -10) << "nor in any step";

  const std::vector<Vector3> preparedAtTheDrop = DropAndSettle(prepared, preparedDiscs);
  EXPECT_EQ(BodiesInTheWorld(), waiting) << "waking made no body and kept none back";
  for (int i = 0; i < kDiscs; ++i) {
    SCOPED_TRACE("disc " + std::to_string(i));
    const b2Body* body = preparedDiscs[static_cast<std::size_t>(i)]->GetComponent<engine::Rigidbody2D>()->Body();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsEnabled());
    const Vector3 a = preparedAtTheDrop[static_cast<std::size_t>(i)], b = madeAtTheDrop[static_cast<std::size_t>(i)];
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_LT(a.y, 2.0f) << "it fell";
  }
  EXPECT_EQ(prepared.Log().ErrorCount(), 0);
}

TEST(PreparedBody, AColliderThatStaysAsleepLetsItsFixtureGoWhenTheBodyWakes) {
  engine::GameObject *discObject = nullptr, *wingObject = nullptr;
  test_support::TestApp app;
  app.Load([&](engine::Scene& s) {
    auto& disc = s.CreateObject("Disc");
    disc.AddComponent<engine::CircleCollider2D>().Radius = 0.5f;
    disc.AddComponent<engine::Rigidbody2D>().GravityScale = 0;
    auto& wing = s.CreateObject("Wing");
    wingObject = &wing;
    discObject = &disc;
    wing.GetTransform().SetParent(&disc.GetTransform(), false);
    wing.GetTransform().SetLocalPosition({3, 0, 0});
    wing.AddComponent<engine::BoxCollider2D>().Size = {1, 1};
    disc.SetActive(false);
  });
  engine::GameObject& disc = *discObject;
  engine::Physics2DSystem::Current().Prepare(disc);
  wingObject->SetActive(false);  // after the wing's fixture was made on the disc's body
  disc.SetActive(true);
  app.Step();
  const b2Body* body = disc.GetComponent<engine::Rigidbody2D>()->Body();
  ASSERT_NE(body, nullptr);
  int fixtures = 0;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
  EXPECT_EQ(fixtures, 1) << "the disc's own";
  EXPECT_NE(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 0}), nullptr) << "the inactive wing takes no touch";

  wingObject->SetActive(true);
  app.Step();
  EXPECT_NE(engine::Physics2D::OverlapPoint({3, 0}), nullptr) << "woken, the wing builds as any collider does";
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST(PreparedBody, ABodyWhoseComponentIsOffWhenItsObjectWakesIsLetGo) {
  engine::GameObject* discObject = nullptr;
  test_support::TestApp app;
  app.Load([&](engine::Scene& s) {
    auto& disc = s.CreateObject("Disc");
    discObject = &disc;
    disc.GetTransform().SetPosition({0, 4, 0});
    disc.AddComponent<engine::CircleCollider2D>().Radius = 0.5f;
    disc.AddComponent<engine::Rigidbody2D>();
    disc.SetActive(false);
  });
  engine::GameObject& disc = *discObject;
  engine::Physics2DSystem::Current().Prepare(disc);
  ASSERT_EQ(BodiesInTheWorld().size(), 1u);
  disc.GetComponent<engine::Rigidbody2D>()->SetEnabled(false);
  disc.SetActive(true);
  app.StepSeconds(0.5f);
  // The collider stands alone, on a static body of its own, and the prepared body is gone.
  EXPECT_EQ(disc.GetTransform().Position().y, 4);
  EXPECT_NE(engine::Physics2D::OverlapPoint({0, 4}), nullptr);
  const std::set<const b2Body*> bodies = BodiesInTheWorld();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ((*bodies.begin())->GetType(), b2_staticBody);

  disc.GetComponent<engine::Rigidbody2D>()->SetEnabled(true);
  app.StepSeconds(0.5f);
  EXPECT_LT(disc.GetTransform().Position().y, 3.5f) << "switched on later, it is a body made then, and falls";
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST(PreparedBody, APreparedObjectDestroyedBeforeItWokeLeavesTheWorld) {
  Discs discs;
  test_support::TestApp app;
  app.Load([&](engine::Scene& s) { FloorAndWaitingDiscs(s, 3, discs); });
  for (engine::GameObject* disc : discs) engine::Physics2DSystem::Current().Prepare(*disc);
  app.StepSeconds(0.1f);  // the floor builds at the first step
  ASSERT_EQ(BodiesInTheWorld().size(), 4u);
  engine::Destroy(*discs[0]);
  app.Step();
  EXPECT_EQ(BodiesInTheWorld().size(), 3u);
  // Its collider went with it, and another disc still wakes; the last one waits on until the app goes.
  engine::GameObject& other = *discs[1];
  other.GetTransform().SetPosition({0, 3, 0});
  other.SetActive(true);
  app.StepSeconds(2);
  EXPECT_NEAR(other.GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

}  // namespace
