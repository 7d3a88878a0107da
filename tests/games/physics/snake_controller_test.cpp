// SnakeController: what a solver step's contacts leave in traction and
// surfaceNormal, and the pushes the per-frame steps give: slithering along
// the surface towards the particle in front (a flat surface pushes
// horizontally, downhill is softened, uphill kept whole), lifting and
// steering the head, and nothing for particles without contact.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/math/vector4.h"
#include "engine/physics3d/box_collider.h"
#include "tests/games/physics/snake_test_support.h"

namespace snake_test {
namespace {

using engine::RopeContact;
using engine::Vector4;

constexpr float kDt = test_support::TestApp::kFrameTime;

// A solver without gravity or colliders holding the snake's rope ("Snake",
// with the controller) and another rope ("Other"); one frame has run, so the
// frame time is set and the contact arrays are allocated.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Load([](engine::Scene& s) {
      auto& frame = s.CreateObject("Frame");
      auto& solverObject = s.CreateObject("Solver");
      auto& solver = solverObject.AddComponent<engine::RopeSolver>();
      solver.Gravity = {0, 0, 0};
      for (const char* name : {"Snake", "Other"}) {
        auto& go = s.CreateObject(name, &solverObject.GetTransform());
        auto& rope = go.AddComponent<engine::RopeActor>();
        rope.ParticleCount = 4;
        rope.Spacing = 0.1f;
        rope.Radius = 0.04f;
        go.GetTransform().SetPosition({0, 0, name[0] == 'S' ? 0.0f : 5.0f});
        if (name[0] == 'S') go.AddComponent<SnakeController>().headReferenceFrame = &frame;
      }
    });
    app.Step();
    controller = &app.Controller();
    rope = &app.Rope();
    solver = rope->Solver();
    solver->SetCollisionWorld(nullptr);
    ClearVelocities();
  }
  void ClearVelocities() {
    for (Vector4& v : solver->Velocities()) v = {0, 0, 0, 7};  // the fourth component is left as it is
  }
  void Place(int index, Vector3 p) { solver->Positions()[rope->SolverIndices()[index]] = {p.x, p.y, p.z, 0}; }
  int SimplexOf(const engine::RopeActor& r, int index) {
    const int slot = r.SolverIndices()[index];
    const auto simplices = solver->Simplices();
    for (std::size_t s = 0; s < simplices.size(); ++s)
      if (simplices[s] == slot) return static_cast<int>(s);
    return -1;
  }

  SnakeApp app;
  SnakeController* controller = nullptr;
  engine::RopeActor* rope = nullptr;
  engine::RopeSolver* solver = nullptr;
};

TEST_F(ControllerTest, ArraysHaveOneEntryPerParticleAndTheHandlersListenToTheThreeEvents) {
  EXPECT_EQ(controller->traction.size(), 4u);
  EXPECT_EQ(controller->surfaceNormal.size(), 4u);
  EXPECT_EQ(controller->rope, rope);
  EXPECT_EQ(controller->solver, solver);
  EXPECT_EQ(solver->OnStepBegin.HandlerCount(), 1u);
  EXPECT_EQ(solver->OnCollision.HandlerCount(), 1u);
  EXPECT_EQ(solver->OnParticleCollision.HandlerCount(), 1u);
  engine::Destroy(controller->GetGameObject());
  app.Step();
  EXPECT_EQ(solver->OnStepBegin.HandlerCount(), 0u);
  EXPECT_EQ(solver->OnCollision.HandlerCount(), 0u);
  EXPECT_EQ(solver->OnParticleCollision.HandlerCount(), 0u);
}

TEST_F(ControllerTest, CloseContactsOfThisRopeSetTractionAndSumTheirNormals) {
  const auto& other = *app.Scene().Find("Other")->GetComponent<engine::RopeActor>();
  std::vector<RopeContact> colliders = {
      {0.004f, {0, 1, 0}, {}, SimplexOf(*rope, 1)},  // touching
      {-0.01f, {1, 0, 0}, {}, SimplexOf(*rope, 1)},  // overlapping: touching too, normals add
      {0.005f, {0, 1, 0}, {}, SimplexOf(*rope, 2)},  // near but not touching
      {0.0f, {0, 1, 0}, {}, SimplexOf(other, 3)},    // another rope's
  };
  std::vector<RopeContact> particles = {{0.001f, {0, 0, 1}, {}, SimplexOf(*rope, 3)}};
  controller->ResetSurfaceInfo(solver, 0.02f);
  controller->AnalyzeContacts(solver, colliders);
  controller->AnalyzeContacts(solver, particles);
  EXPECT_EQ(controller->traction, (std::vector<float>{0, 1, 0, 1}));
  const std::vector<Vector3> normals = {{0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 1}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(controller->surfaceNormal[i], normals[i]) << "particle " << i;

  controller->ResetSurfaceInfo(solver, 0.02f);
  EXPECT_EQ(controller->traction, (std::vector<float>(4, 0.0f)));
  for (const Vector3& n : controller->surfaceNormal) EXPECT_EQ(n, Vector3{});
}

struct SlitherCase {
  const char* name;
  Vector3 front, back;  // particles 1 and 2
  Vector3 normal;       // of particle 2
  float traction;
  Vector3 direction;  // of the push on particle 2, before speed and frame time
};

TEST_F(ControllerTest, MoveForwardPushesTouchingBodyParticlesAlongTheirSurfaceTowardsTheOneInFront) {
  const SlitherCase cases[] = {
      {"flat ground: horizontal, towards the front", {0, 0.05f, 0}, {0.1f, 0, 0}, {0, 1, 0}, 1, {-1, 0, 0}},
      {"flat ground, the normal a sum of two", {0, 0.05f, 0}, {0.1f, 0, 0}, {0, 2, 0}, 1, {-1, 0, 0}},
      {"downhill: the downward part scaled by 0.75",
       {0, 0, 0},
       {0.1f, 0.1f, 0},
       {0, 0, 0},
       1,
       {-0.70710678f, -0.70710678f * 0.75f, 0}},
      {"uphill: the upward part whole", {0, 0.1f, 0}, {0.1f, 0, 0}, {0, 0, 0}, 1, {-0.70710678f, 0.70710678f, 0}},
      {"along a wall: the part into it taken away", {0, 0, 0.1f}, {0.1f, 0, 0}, {0, 0, -1}, 1, {-1, 0, 0}},
      {"no contact: no push", {0, 0.05f, 0}, {0.1f, 0, 0}, {0, 1, 0}, 0, {0, 0, 0}},
      {"on the particle in front: no direction", {0.1f, 0, 0}, {0.1f, 0, 0}, {0, 1, 0}, 1, {0, 0, 0}},
      {"straight into the surface: no direction", {0, 0.1f, 0}, {0, 0, 0}, {0, 1, 0}, 1, {0, 0, 0}},
  };
  for (const SlitherCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearVelocities();
    Place(0, {-0.1f, 0, 0});
    Place(1, c.front);
    Place(2, c.back);
    Place(3, c.back + Vector3{0.1f, 0, 0});
    controller->ResetSurfaceInfo(solver, 0.02f);
    controller->traction[0] = 1;  // the head touches too, yet is never slithered
    controller->traction[2] = c.traction;
    controller->surfaceNormal[2] = c.normal;
    controller->MoveForward();
    const Vector3 push = VelocityOf(*rope, 2);
    const Vector3 want = c.direction * (controller->slitherSpeed * kDt);
    EXPECT_NEAR(push.x, want.x, 1e-5f);
    EXPECT_NEAR(push.y, want.y, 1e-5f);
    EXPECT_NEAR(push.z, want.z, 1e-5f);
    EXPECT_EQ(VelocityOf(*rope, 0), Vector3{});
    EXPECT_EQ(VelocityOf(*rope, 1), Vector3{});  // no traction
    EXPECT_EQ(VelocityOf(*rope, 3), Vector3{});
    EXPECT_EQ(solver->Velocities()[rope->SolverIndices()[2]].w, 7);
  }
}

TEST_F(ControllerTest, UpHeadLiftsTheHeadAlone) {
  controller->UpHead();
  EXPECT_EQ(VelocityOf(*rope, 0), (Vector3{0, controller->upSpeed * kDt, 0}));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(VelocityOf(*rope, i), Vector3{});
}

TEST_F(ControllerTest, RotateHeadSteersTheHeadOnlyWithAReferenceFrameAndSlithersEitherWay) {
  for (bool framed : {true, false}) {
    SCOPED_TRACE(framed ? "with a reference frame" : "without one");
    if (!framed) controller->headReferenceFrame = nullptr;
    ClearVelocities();
    for (int i = 0; i < 4; ++i) Place(i, {0.1f * static_cast<float>(i), 0, 0});
    controller->ResetSurfaceInfo(solver, 0.02f);
    controller->traction[1] = 1;
    controller->surfaceNormal[1] = {0, 1, 0};
    controller->RotateHead({0.5f, 1.0f});  // up drives the head towards -x, right towards +z
    const float s = controller->headSpeed * kDt;
    const Vector3 head = VelocityOf(*rope, 0);
    EXPECT_NEAR(head.x, framed ? -1.0f * s : 0.0f, 1e-6f);
    EXPECT_EQ(head.y, 0.0f);
    EXPECT_NEAR(head.z, framed ? 0.5f * s : 0.0f, 1e-6f);
    EXPECT_NEAR(VelocityOf(*rope, 1).x, -controller->slitherSpeed * kDt, 1e-6f);
  }
}

// The contacts come from the solver's own step against the scene's 3D
// physics world: a rope lying on a box touches it with every particle.
TEST(SnakeControllerOnABox, EveryParticleLyingOnTheBoxHasTractionAndAnUpwardNormal) {
  SnakeApp app;
  app.Load([](engine::Scene& s) {
    auto& box = s.CreateObject("Box");
    box.GetTransform().SetPosition({0, -0.5f, 0});
    box.AddComponent<engine::BoxCollider>().Size = {10, 1, 10};
    auto& solverObject = s.CreateObject("Solver");
    solverObject.AddComponent<engine::RopeSolver>();
    auto& go = s.CreateObject("Snake", &solverObject.GetTransform());
    go.GetTransform().SetPosition({-1, 0.2f, 0});
    auto& rope = go.AddComponent<engine::RopeActor>();
    rope.ParticleCount = 12;
    rope.Radius = 0.05f;
    go.AddComponent<SnakeController>();
  });
  app.StepSeconds(1.0f);
  const SnakeController& c = app.Controller();
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(c.traction[i], 1.0f) << "particle " << i;
    EXPECT_NEAR(c.surfaceNormal[i].x, 0, 1e-4f);
    EXPECT_GE(c.surfaceNormal[i].y, 0.9999f);
    EXPECT_NEAR(c.surfaceNormal[i].z, 0, 1e-4f);
  }
}

}  // namespace
}  // namespace snake_test
