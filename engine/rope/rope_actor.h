#pragma once
// A rope: a chain of particles in a RopeSolver, held together by distance
// constraints and, when Bending is on, bending constraints that keep it
// straight with a set softness. The rope joins its solver when it is enabled
// and leaves it when it is disabled or destroyed; while it is in, its
// solver-index table maps each rope index (0 is the first particle, the head
// of a snake) to the particle's slot in the solver's arrays.
//
// The particles start on a straight line from the object's position along
// Direction (in the object's frame), Spacing apart, at rest.
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector3.h"

namespace engine {

class RopeSolver;

class RopeActor : public Component {
 public:
  RopeActor() = default;
  RopeActor(const RopeActor& other);
  ~RopeActor() override;

  // Designer fields; read when the rope joins its solver.
  Handle<RopeSolver> SolverRef;  // null: the nearest RopeSolver on this object or above it
  int ParticleCount = 20;        // at least 1
  float Spacing = 0.1f;          // rest distance between neighbours, above 0
  float Radius = 0.05f;          // of every particle's collision sphere, above 0
  float ParticleMass = 0.1f;     // above 0
  float StretchCompliance = 0;   // metres per newton; 0 is inextensible
  bool Bending = false;
  float BendCompliance = 0.001f;     // softness of the bending constraint
  float Friction = 0.5f;             // combined with each collider's friction by their geometric mean
  Vector3 Direction{1, 0, 0};        // the line of the particles at the start, in the object's frame
  std::vector<int> PinnedParticles;  // rope indices held in place (infinite mass)

  // The solver the rope is in; null when it is in none.
  RopeSolver* Solver() const { return _solver; }
  int ActiveParticleCount() const { return static_cast<int>(_solverIndices.size()); }
  // Rope index -> slot in the solver's arrays; empty when the rope is in no solver.
  std::span<const int> SolverIndices() const { return _solverIndices; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RopeSolver;
  void Leave();

  // Plain pointers both ways: each side takes itself out of the other when it
  // goes, even while a scene tears down and handles already read as null.
  RopeSolver* _solver = nullptr;
  std::vector<int> _solverIndices;
};

}  // namespace engine
