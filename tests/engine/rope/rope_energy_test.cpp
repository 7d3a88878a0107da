// Energy: with no input, a rope's kinetic plus potential energy (with what
// its compliant links hold stretched) never ends a step more than 1% (of
// what its setting can release) above where it started, for plain and
// bending ropes, inextensible and compliant, pinned and free, in contact
// with a collider and in open space. The 1% leaves room for the potential
// energy a contact's undone overlap lifts a particle by, a fraction of a
// millimetre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/rope/rope_fixture.h"

namespace {

using engine::Vector3;
using rope_test::BulletWorld;
using rope_test::LoadRopes;
using rope_test::MechanicalEnergy;
using rope_test::Rope;
using rope_test::RopeSetup;

constexpr float kG = 9.81f;

enum class Held { Pinned, Free };
enum class Around { Open, Contact };

struct Case {
  Held held;
  Around around;
  bool bending;
  float compliance;
};

std::string Name(const Case& c) {
  return std::string(c.held == Held::Pinned ? "pinned" : "free") + (c.around == Around::Contact ? ", in contact" : "") +
         (c.bending ? ", bending" : ", plain") + ", compliance " + std::to_string(c.compliance);
}

// What the solver's ropes hold in their stretched compliant links.
double StretchEnergy(const engine::RopeSolver& solver) {
  double e = 0;
  for (const engine::RopeActor* rope : solver.Actors()) {
    if (rope->StretchCompliance == 0) continue;
    for (int i = 0; i + 1 < rope->ActiveParticleCount(); ++i) {
      const double stretch = Vector3::Distance(rope_test::Position(*rope, i), rope_test::Position(*rope, i + 1)) -
                             static_cast<double>(rope->Spacing);
      e += 0.5 * stretch * stretch / static_cast<double>(rope->StretchCompliance);
    }
  }
  return e;
}

double Energy(const engine::RopeSolver& solver) { return MechanicalEnergy(solver) + StretchEnergy(solver); }

TEST(RopeEnergy, NeverGrowsByMoreThanOnePercentOfWhatTheSettingCanRelease) {
  std::vector<Case> cases;
  for (const Held held : {Held::Pinned, Held::Free})
    for (const Around around : {Around::Open, Around::Contact})
      for (const bool bending : {false, true})
        for (const float compliance : {0.0f, 1e-4f}) cases.push_back({held, around, bending, compliance});
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c));
    test_support::TestApp app;
    BulletWorld bullet;
    RopeSetup rope;
    rope.count = 10;
    rope.bending = c.bending;
    rope.stretchCompliance = c.compliance;
    std::vector<RopeSetup> ropes;
    Vector3 gravity{0, -kG, 0};
    double release = 0;
    const float mass = 0.1f;  // the rope's default particle mass
    if (c.held == Held::Pinned) {
      // Let go level with its pin; at most it can fall to hanging straight down.
      rope.pins = {0};
      for (int i = 1; i < rope.count; ++i) release += mass * kG * rope.spacing * i;
      // Below it, a box it strikes on the way down.
      if (c.around == Around::Contact) bullet.Box({2, 0.5f, 2}, {0.4f, -1.1f, 0});
      ropes = {rope};
    } else if (c.around == Around::Open) {
      // Two ropes thrown at each other in empty space: all there is to release is their motion.
      gravity = {};
      RopeSetup left = rope, right = rope;
      left.name = "Left";
      left.direction = right.direction = {0, 0, 1};
      left.at = {-1, 0, -0.5f};
      right.name = "Right";
      right.at = {1, 0.02f, -0.45f};
      ropes = {left, right};
    } else {
      // Straight, its last particle on the ground and its first a third of a metre up, then let go.
      bullet.Box({5, 0.5f, 5}, {0, -0.5f, 0});
      rope.at = {0, rope.radius, 0};
      ropes = {rope};
    }
    auto& solver = LoadRopes(app, ropes, &bullet.World, gravity);
    if (c.held == Held::Free && c.around == Around::Open) {
      for (int i : Rope(app, "Left").SolverIndices()) solver.Velocities()[i] = {2, 0, 0, 0};
      for (int i : Rope(app, "Right").SolverIndices()) solver.Velocities()[i] = {-2, 0, 0, 0};
      release = rope_test::KineticEnergy(solver);
    }
    if (c.held == Held::Free && c.around == Around::Contact) {
      // Turned up about the last particle, straight so that bending holds nothing.
      const auto& r = Rope(app, "Rope");
      const int hinge = rope.count - 1;
      const float rise = 0.33f / (rope.spacing * hinge);
      for (int i = 0; i < hinge; ++i) {
        const float along = rope.spacing * static_cast<float>(hinge - i);
        engine::Vector4& p = solver.Positions()[r.SolverIndices()[i]];
        p.x = rope.spacing * hinge - along * std::sqrt(1 - rise * rise);
        p.y = rope.radius + along * rise;
        release += mass * kG * along * rise;
      }
    }
    const double start = Energy(solver);
    double worst = -1e9;
    solver.OnStepEnd.Subscribe([&](engine::RopeSolver* s, float) { worst = std::max(worst, Energy(*s) - start); });
    app.StepSeconds(3);
    ASSERT_GT(release, 0);
    EXPECT_LE(worst, 0.01 * release) << "released at most " << release << " J";
  }
}

}  // namespace
