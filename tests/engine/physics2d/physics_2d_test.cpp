// 2D physics on Box2D: bodies fall and rest on static colliders, transforms
// moved by game code teleport their bodies, and the ray test reports every
// collider on the segment, including the one it starts inside. The sync
// after each step keeps a node's world pose on its body's under any parent,
// and a sleeping body still follows a node that game code moved.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "tests/support/test_app.h"

namespace {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

engine::GameObject& Disc(engine::Scene& s, const char* name, Vector2 at, bool dynamic) {
  auto& go = s.CreateObject(name);
  go.GetTransform().SetPosition(Vector3(at));
  go.AddComponent<engine::CircleCollider2D>().Radius = 0.5f;
  if (dynamic) go.AddComponent<engine::Rigidbody2D>();
  return go;
}

engine::GameObject& Floor(engine::Scene& s) {
  auto& floor = s.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider2D>().Size = {20, 1};
  return floor;
}

TEST(Physics2D, ABodyFallsAndRestsOnAStaticFloor) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    Disc(s, "Ball", {0, 5}, true);
  });
  app.StepSeconds(3);
  Vector3 p = app.Scene().Find("Ball")->GetTransform().Position();
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
}

TEST(Physics2D, MovingTheTransformTeleportsTheBody) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    Disc(s, "Ball", {0, 0.5f}, true);
  });
  app.StepSeconds(0.5f);
  auto& ball = *app.Scene().Find("Ball");
  ball.GetTransform().SetPosition({4, 3, 0});
  app.Step();
  EXPECT_NEAR(ball.GetTransform().Position().x, 4, 1e-3f);
  EXPECT_GT(ball.GetTransform().Position().y, 2.9f);
}

TEST(Physics2D, ANodeUnderAnyParentKeepsTheWorldPoseOfItsBodyAsleepOrAwake) {
  struct Case {
    const char* parent;
    Vector3 position;
    float degrees;
    float scale;
  };
  const Case cases[] = {
      {"none", {}, 0, 1},
      {"moved", {3, 1, 0}, 0, 1},
      {"turned and scaled", {-2, 0.5f, 0}, 30, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    test_support::TestApp app;
    app.Load([&](engine::Scene& s) {
      Floor(s);
      auto& ball = Disc(s, "Ball", {0.3f, 3}, true);
      if (std::string(c.parent) == "none") return;
      auto& parent = s.CreateObject("Parent");
      parent.GetTransform().SetPosition(c.position);
      parent.GetTransform().SetLocalEulerAngles({0, 0, c.degrees});
      parent.GetTransform().SetLocalScale({c.scale, c.scale, 1});
      ball.GetTransform().SetParent(&parent.GetTransform(), false);
    });
    auto& ball = app.Scene().Find("Ball")->GetTransform();
    b2Body& body = *ball.GetGameObject().GetComponent<engine::Rigidbody2D>()->Body();
    auto expectOnBody = [&] {
      EXPECT_NEAR(ball.Position().x, body.GetPosition().x, 1e-4f);
      EXPECT_NEAR(ball.Position().y, body.GetPosition().y, 1e-4f);
      const engine::Quaternion q = ball.Rotation();
      EXPECT_NEAR(std::remainder(2 * std::atan2(q.z, q.w) - body.GetAngle(), 2 * engine::Mathf::PI), 0, 1e-4f);
    };
    body.SetAngularVelocity(3);  // so the angle is written back too
    body.SetAngularDamping(5);   // and the ball still comes to rest
    app.StepSeconds(0.5f);
    EXPECT_TRUE(body.IsAwake());
    expectOnBody();
    app.StepSeconds(4);
    EXPECT_FALSE(body.IsAwake());
    EXPECT_NEAR(ball.Position().y, 0.5f * c.scale, 0.05f);
    expectOnBody();
    // Game code moves the sleeping body's node, directly or through its parent.
    ball.SetPosition({1, 4, 0});
    app.Step(2);  // two frames of 1/60 s hold one physics step
    EXPECT_NEAR(body.GetPosition().y, 4, 0.05f);
    expectOnBody();
    if (Transform* parent = ball.Parent()) {
      app.StepSeconds(4);
      parent->SetPosition(parent->Position() + Vector3{0, 5, 0});
      app.Step(2);
      EXPECT_GT(body.GetPosition().y, 4.5f);
      expectOnBody();
    }
  }
}

TEST(Physics2D, ABodyThatDoesNotTurnKeepsItsNodesTurnUntilGameCodeOrTheBodyTurnsIt) {
  // A resting or rotation-frozen body writes back its position only; any turn
  // from game code, through the node, its parent or the body, still arrives.
  for (const bool underParent : {false, true}) {
    SCOPED_TRACE(underParent ? "under a turned and scaled parent" : "at the root");
    test_support::TestApp app;
    app.Load([&](engine::Scene& s) {
      auto& ball = Disc(s, "Ball", {0.3f, 3}, true);
      ball.GetComponent<engine::Rigidbody2D>()->FreezeRotation = true;
      ball.GetTransform().SetLocalEulerAngles({0, 0, 20});
      if (!underParent) return;
      auto& parent = s.CreateObject("Parent");
      parent.GetTransform().SetPosition({-2, 0.5f, 0});
      parent.GetTransform().SetLocalEulerAngles({0, 0, 30});
      parent.GetTransform().SetLocalScale({2, 2, 1});
      ball.GetTransform().SetParent(&parent.GetTransform(), false);
    });
    auto& ball = app.Scene().Find("Ball")->GetTransform();
    b2Body& body = *ball.GetGameObject().GetComponent<engine::Rigidbody2D>()->Body();
    auto expectTurnedBy = [&](float degrees) {
      const engine::Quaternion q = ball.Rotation();
      const float nodeAngle = 2 * std::atan2(q.z, q.w);
      EXPECT_NEAR(std::remainder(nodeAngle - degrees * engine::Mathf::Deg2Rad, 2 * engine::Mathf::PI), 0, 1e-4f);
      EXPECT_NEAR(std::remainder(nodeAngle - body.GetAngle(), 2 * engine::Mathf::PI), 0, 1e-4f);
      EXPECT_NEAR(ball.Position().x, body.GetPosition().x, 1e-4f);
      EXPECT_NEAR(ball.Position().y, body.GetPosition().y, 1e-4f);
    };
    const float parentDegrees = underParent ? 30.0f : 0.0f;
    const float startY = ball.Position().y;
    app.StepSeconds(0.5f);  // falling, awake, not turning
    EXPECT_TRUE(body.IsAwake());
    EXPECT_LT(body.GetPosition().y, startY - 0.5f);
    expectTurnedBy(parentDegrees + 20);
    ball.SetLocalEulerAngles({0, 0, -10});
    app.StepSeconds(0.1f);
    expectTurnedBy(parentDegrees - 10);
    if (Transform* parent = ball.Parent()) {
      parent->SetLocalEulerAngles({0, 0, 60});
      app.StepSeconds(0.1f);
      expectTurnedBy(60 - 10);
    }
    body.SetTransform(body.GetPosition(), 75 * engine::Mathf::Deg2Rad);
    app.StepSeconds(0.1f);
    expectTurnedBy(75);
  }
}

TEST(Physics2D, TheRayTestReportsTheColliderItStartsInsideAndEveryOtherOnTheWay) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Disc(s, "From", {0, 0}, false);
    Disc(s, "Between", {2, 0}, false);
    Disc(s, "To", {4, 0}, false);
    Disc(s, "Aside", {2, 3}, false);
  });
  std::vector<engine::RaycastHit2D> hits;
  ASSERT_EQ(engine::Physics2D::RaycastAll({0, 0}, {1, 0}, 4, hits), 3);
  EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "From");
  EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "Between");
  EXPECT_EQ(hits[2].collider->GetGameObject().Name(), "To");
  EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f);
  // A clear line: only the two ends.
  EXPECT_EQ(engine::Physics2D::RaycastAll({2, 0}, {0, 1}, 3, hits), 2);
  // A zero-length ray still finds where it starts.
  EXPECT_EQ(engine::Physics2D::RaycastAll({4, 0}, {0, 0}, 0, hits), 1);
  // Layer 2 is left out by default.
  app.Scene().Find("Between")->SetLayer(engine::Physics2D::IgnoreRaycastLayer);
  EXPECT_EQ(engine::Physics2D::RaycastAll({0, 0}, {1, 0}, 4, hits), 2);
}

TEST(Physics2D, CollidersFollowTheirObjectsScale) {
  // A static collider, and one on a falling body whose node the write-back
  // moves every step: a scale from game code reaches both.
  for (const bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "on a falling body" : "static");
    test_support::TestApp app;
    app.Load([&](engine::Scene& s) { Disc(s, "Disc", {0, 0}, dynamic); });
    auto& disc = *app.Scene().Find("Disc");
    auto overlapAt = [&](float dx) {
      const Vector2 at = disc.GetTransform().Position().XY();
      return engine::Physics2D::OverlapPoint(at + Vector2{dx, 0});
    };
    EXPECT_EQ(overlapAt(0.4f), disc.GetComponent<engine::Collider2D>());
    app.Step(6);
    disc.GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // straight after a step, before any query
    EXPECT_EQ(overlapAt(0.4f), nullptr);
    EXPECT_NE(overlapAt(0.2f), nullptr);
    app.Step(6);
    EXPECT_EQ(overlapAt(0.4f), nullptr);
    app.Step(6);
    disc.GetTransform().SetLocalScale({1, 1, 1});
    app.Step(2);
    EXPECT_EQ(overlapAt(0.4f), disc.GetComponent<engine::Collider2D>());
  }
}

TEST(Physics2D, ADestroyedColliderLeavesTheWorld) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) { Disc(s, "Disc", {0, 0}, true); });
  engine::Destroy(*app.Scene().Find("Disc"));
  app.Step();
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST(Physics2D, APolygonWithoutAreaIsLoggedNotFatal) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    auto& flat = s.CreateObject("Flat");
    flat.AddComponent<engine::PolygonCollider2D>().Points = {{0, 0}, {1, 0}, {2, 0}};
  });
  app.Step(3);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error,
                                 "Flat/PolygonCollider2D: PolygonCollider2D on 'Flat': the points enclose no area"));
  EXPECT_EQ(app.Log().ErrorCount(), 1);  // reported once, not every step
}

// Three discs resting on the floor at x = -3, 0 and 3, asleep, with a few
// quiet frames and queries behind them.
void RestThreeDiscs(test_support::TestApp& app) {
  app.Load([](engine::Scene& s) {
    Floor(s);
    Disc(s, "Left", {-3, 0.5f}, true);
    Disc(s, "Middle", {0, 0.5f}, true);
    Disc(s, "Right", {3, 0.5f}, true);
  });
  app.StepSeconds(3);
  for (const char* name : {"Left", "Middle", "Right"})
    ASSERT_FALSE(app.Scene().Find(name)->GetComponent<engine::Rigidbody2D>()->Body()->IsAwake()) << name;
  for (int i = 0; i < 3; ++i) {
    app.Step();
    engine::Physics2D::OverlapPoint({0, 0.5f});
  }
}

engine::Collider2D* ColliderOf(test_support::TestApp& app, const char* name) {
  return app.Scene().Find(name)->GetComponent<engine::Collider2D>();
}

TEST(Physics2D, AQueryAfterQuietFramesFindsARestingBodyWhereGameCodeJustPutItsNode) {
  struct Case {
    const char* how;
    void (*move)(engine::Scene& s, Transform& middle);  // puts the middle disc's centre at (1, 4)
  };
  const Case cases[] = {
      {"its node moved",
       [](engine::Scene&, Transform& middle) {
         middle.SetPosition({1, 4, 0});
       }},
      {"its parent moved",
       [](engine::Scene& s, Transform& middle) {
         auto& parent = s.CreateObject("Parent");
         middle.SetParent(&parent.GetTransform());
         parent.GetTransform().SetPosition({1, 3.5f, 0});
       }},
      {"re-parented in place under a parent elsewhere",
       [](engine::Scene& s, Transform& middle) {
         auto& parent = s.CreateObject("Parent");
         parent.GetTransform().SetPosition({1, 3.5f, 0});
         middle.SetParent(&parent.GetTransform(), false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    test_support::TestApp app;
    RestThreeDiscs(app);
    engine::Collider2D* middle = ColliderOf(app, "Middle");
    c.move(app.Scene(), middle->GetTransform());
    // Before any step: the finger's query is the first to see the move.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1, 4}), middle);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0.5f}), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({-3, 0.5f}), ColliderOf(app, "Left"));
    EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 0.5f}), ColliderOf(app, "Right"));
    // The body was teleported there, and the node stays on it through the steps.
    app.Step(2);
    const b2Vec2 at = middle->AttachedRigidbody()->Body()->GetPosition();
    EXPECT_NEAR(at.x, 1, 0.01f);
    EXPECT_NEAR(at.y, 4, 0.05f);
    EXPECT_NEAR(middle->GetTransform().Position().x, at.x, 1e-4f);
    EXPECT_NEAR(middle->GetTransform().Position().y, at.y, 1e-4f);
  }
}

TEST(Physics2D, ABodyRemovedAndAnotherAddedInItsPlaceLeaveTheOthersOnTheirOwnNodes) {
  test_support::TestApp app;
  RestThreeDiscs(app);
  // The first body registered goes, and a new one comes above its place in the same frame.
  engine::Destroy(*app.Scene().Find("Left"));
  Disc(app.Scene(), "NewLeft", {-3, 3}, true);
  app.Step(2);
  EXPECT_EQ(app.Scene().Find("Left"), nullptr);
  app.StepSeconds(3);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({-3, 0.5f}), ColliderOf(app, "NewLeft"));
  EXPECT_NEAR(app.Scene().Find("NewLeft")->GetTransform().Position().y, 0.5f, 0.05f);
  // The bodies registered after the one that went still answer for their own nodes.
  app.Scene().Find("Right")->GetTransform().SetPosition({3, 5, 0});
  EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 5}), ColliderOf(app, "Right"));
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0.5f}), ColliderOf(app, "Middle"));

  // A body component replaced on the same object: the collider moves onto the
  // new body, which carries the node.
  auto& middle = *app.Scene().Find("Middle");
  engine::Destroy(*middle.GetComponent<engine::Rigidbody2D>());
  middle.AddComponent<engine::Rigidbody2D>();
  app.Step(2);
  EXPECT_EQ(engine::Physics2D::OverlapPoint(middle.GetTransform().Position().XY()), ColliderOf(app, "Middle"));
  auto* body = middle.GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(ColliderOf(app, "Middle")->AttachedRigidbody(), body);
  middle.GetTransform().SetPosition({0, 4, 0});
  app.StepSeconds(0.3f);
  EXPECT_LT(middle.GetTransform().Position().y, 3.9f);
  EXPECT_EQ(engine::Physics2D::OverlapPoint(middle.GetTransform().Position().XY()), ColliderOf(app, "Middle"));
}

TEST(Physics2D, AColliderWhoseBodyGoesAwayStaysWhereItsNodeIs) {
  // A body on a cart with its collider on a child wheel; the body goes, with
  // the wheel still below it or after the wheel was moved out from under it.
  for (const bool movedOut : {false, true}) {
    SCOPED_TRACE(movedOut ? "wheel moved out from under the body first" : "wheel below the body");
    test_support::TestApp app;
    app.Load([](engine::Scene& s) {
      Floor(s);
      auto& cart = s.CreateObject("Cart");
      cart.GetTransform().SetPosition({0, 0.5f, 0});
      cart.AddComponent<engine::Rigidbody2D>();
      auto& wheel = s.CreateObject("Wheel", &cart.GetTransform());
      wheel.GetTransform().SetLocalPosition({1, 0, 0});
      wheel.AddComponent<engine::CircleCollider2D>().Radius = 0.5f;
    });
    app.StepSeconds(1);
    auto& cart = *app.Scene().Find("Cart");
    auto& wheel = cart.GetTransform().GetChild(0);
    auto* collider = wheel.GetGameObject().GetComponent<engine::Collider2D>();
    ASSERT_EQ(collider->AttachedRigidbody(), cart.GetComponent<engine::Rigidbody2D>());
    if (movedOut) {
      wheel.SetParent(nullptr);
      app.Step(2);
    }
    const Vector2 at = wheel.Position().XY();
    engine::Destroy(*cart.GetComponent<engine::Rigidbody2D>());
    app.Step(2);
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapPoint(at), collider);
    // Without a body it no longer falls, and follows its node where game code puts it.
    app.StepSeconds(0.5f);
    EXPECT_EQ(engine::Physics2D::OverlapPoint(at), collider);
    wheel.SetPosition({5, 5, 0});
    EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 5}), collider);
    EXPECT_EQ(engine::Physics2D::OverlapPoint(at), nullptr);
    engine::Destroy(wheel.GetGameObject());
    app.Step(2);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(app.Log().ErrorCount(), 0);
  }
}

TEST(Physics2D, AColliderMarkedDirtyAfterQuietFramesIsRebuiltForTheNextQuery) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Disc(s, "Disc", {0, 0}, false);
    auto& flat = s.CreateObject("Flat");
    flat.GetTransform().SetPosition({5, 0, 0});
    flat.AddComponent<engine::PolygonCollider2D>().Points = {{0, 0}, {1, 0}, {2, 0}};
  });
  app.Step(4);
  auto* disc = app.Scene().Find("Disc")->GetComponent<engine::CircleCollider2D>();
  auto* flat = app.Scene().Find("Flat")->GetComponent<engine::PolygonCollider2D>();
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0.8f, 0}), nullptr);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 0}), nullptr);  // refused
  // The refused one waits for its fix; until then it stays out of the world, quietly.
  app.Scene().Find("Flat")->GetTransform().SetPosition({5, 0.5f, 0});
  app.Step(2);
  EXPECT_EQ(app.Log().ErrorCount(), 1);
  disc->Radius = 1;
  disc->MarkDirty();
  flat->Points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
  flat->MarkDirty();
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0.8f, 0}), disc);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 0.5f}), flat);
  EXPECT_EQ(app.Log().ErrorCount(), 1);
}

}  // namespace

// Every body of a resting pile sleeps and the world waits unstepped; whatever
// wakes a body or changes the world must still move the pile.
engine::Rigidbody2D* BodyOf(engine::Scene& s, const char* name) {
  return s.Find(name)->GetComponent<engine::Rigidbody2D>();
}

TEST(Physics2D, AWorldAtRestAnswersEveryChangeThatWakesIt) {
  struct Case {
    const char* change;
    void (*make)(engine::Scene& s);
    const char* watched;
    float seconds;
    float lowest, highest;  // where the watched disc's centre is then
  };
  const Case cases[] = {
      {"an impulse upward",
       [](engine::Scene& s) {
         BodyOf(s, "Middle")->AddForce({0, 5}, engine::ForceMode2D::Impulse);
       },
       "Middle", 0.25f, 1.5f, 2.1f},
      {"a velocity upward",
       [](engine::Scene& s) {
         BodyOf(s, "Middle")->SetVelocity({0, 20});
       },
       "Middle", 0.25f, 4, 6},
      {"a disc dropped onto it",
       [](engine::Scene& s) {
         Disc(s, "Dropped", {0, 3}, true);
       },
       "Dropped", 1.5f, 1.4f, 1.6f},
      {"the floor taken away", [](engine::Scene& s) { engine::Destroy(*s.Find("Floor")); }, "Middle", 1, -6, -3},
      {"its collider grown",
       [](engine::Scene& s) {
         s.Find("Middle")->GetTransform().SetLocalScale({2, 2, 1});
       },
       "Middle", 1.5f, 0.95f, 1.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    test_support::TestApp app;
    RestThreeDiscs(app);
    app.Step(30);  // quiet frames of the world at rest
    c.make(app.Scene());
    app.StepSeconds(c.seconds);
    const float y = app.Scene().Find(c.watched)->GetTransform().Position().y;
    EXPECT_GE(y, c.lowest);
    EXPECT_LE(y, c.highest);
  }
}
