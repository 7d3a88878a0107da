#pragma once
// RopeSolver: a particle solver for ropes (extended position-based dynamics,
// XPBD, with small substeps and one constraint pass per substep; each
// particle of an inextensible rope is also held within the chain's length
// of the pins on either side of it, a long-range attachment). It owns
// the particle arrays of every rope in it: positions and velocities as
// 4-vectors (the fourth component is left alone), inverse masses and radii,
// indexed by slot. A slot is a particle's place in these arrays; a rope keeps
// its slots while it stays in, and slots freed by a rope that leaves are
// taken again by the next one.
//
// Tables: the simplex table maps a simplex index (the particle numbering
// contacts use: the particles of every rope, rope after rope in joining
// order) to a slot; the particle-to-actor table maps a slot to its rope and
// the particle's index within that rope.
//
// One step (FixedUpdate, or Step from code), all on the main thread:
//   1. OnStepBegin(solver, step time);
//   2. contacts found once against the collision world and between
//      particles, including those the particles may reach within the step;
//      overlaps already there are undone by moving the particles, without
//      adding velocity;
//   3. substeps (Substeps per 0.02 s, so as long at any step rate, and more
//      while contacts close fast), each run around a near origin so that a
//      rope 100 m out moves as one at 1 m:
//      gravity, prediction, distance, bending and attachment constraints,
//      particle and collider constraints with friction (an overlap left by
//      the constraints before is undone without speed), velocities from the
//      motion;
//   4. OnCollision(solver, collider contacts) and
//      OnParticleCollision(solver, particle contacts), each fired every step,
//      with the contacts whose gap is below ContactOffset at the step's end;
//   5. OnStepEnd(solver, step time), the particles where the step left them.
// Velocities that game code writes between steps are where the next step
// starts from. Nothing allocates in a steady step: every list is reused.
//
// Colliders are the collision objects of a Bullet world: the one given with
// SetCollisionWorld, or else the 3D physics world of the solver's scene,
// brought up to date with the scene's colliders before each step (so a
// collider made or moved by code this frame is met in this step). Objects
// without contact response (triggers) are passed by, as are
// objects whose filter group is outside CollisionMask. A collider moved
// since the last step (by code, or as a kinematic or dynamic body) is swept
// from its pose then to its pose now: contacts are found where it was, with
// a reach grown by how far it travels, and its surface moves through the
// substeps with the velocity of that motion, so it pushes particles ahead of
// it and carries them by friction. One that did not move lends its own
// velocity (a rigid body's, or a plain object's interpolation velocity) to
// the friction of its contacts.
// The coupling is one way: particles do not push bodies back.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"
#include "engine/reactive/event_stream.h"
#include "engine/rope/detail/collider_motion.h"
#include "engine/rope/rope_contact.h"

class btCollisionWorld;
class btCollisionObject;

namespace engine {

class RopeActor;

struct RopeParticleOwner {
  RopeActor* Actor = nullptr;  // null: a free slot
  int IndexInActor = -1;
};

class RopeSolver : public Component {
 public:
  RopeSolver() = default;
  RopeSolver(const RopeSolver& other);
  ~RopeSolver() override;

  // The step time Substeps is counted over: the app's fixed step.
  static constexpr float kSubstepsPer = 0.02f;
  // Substeps a contact closing by one particle radius within the step asks for.
  static constexpr float kSubstepsPerRadius = 3;

  // Designer fields.
  Vector3 Gravity{0, -9.81f, 0};
  int Substeps = 12;            // per 0.02 s of step time (kSubstepsPer), at least 1; a step takes at least 1
  float Damping = 0;            // fraction of velocity lost per second
  float ContactOffset = 0.02f;  // contacts are kept and reported while their gap is below this
  bool ParticleCollisions = true;
  int CollisionMask = -1;  // Bullet filter groups the particles collide with

  // Collides with this world instead of the scene's (null: with none). The
  // world must outlive the solver or be taken back with UseSceneWorld.
  void SetCollisionWorld(btCollisionWorld* world) {
    _world = world;
    _worldGiven = true;
  }
  // Back to the scene's 3D physics world, the default.
  void UseSceneWorld() {
    _world = nullptr;
    _worldGiven = false;
  }
  // The world of the last step (or the one given); null when there is none.
  btCollisionWorld* CollisionWorld() const { return _world; }

  // One step of `stepTime` seconds; FixedUpdate calls it with the fixed step.
  void Step(float stepTime);

  EventStream<RopeSolver*, float> OnStepBegin;
  EventStream<RopeSolver*, std::vector<RopeContact>> OnCollision;
  EventStream<RopeSolver*, std::vector<RopeContact>> OnParticleCollision;
  EventStream<RopeSolver*, float> OnStepEnd;

  // By slot. Game code may write positions and velocities between steps.
  std::span<Vector4> Positions() { return _positions; }
  std::span<Vector4> Velocities() { return _velocities; }
  std::span<float> InvMasses() { return _invMasses; }
  std::span<const Vector4> Positions() const { return _positions; }
  std::span<const Vector4> Velocities() const { return _velocities; }
  std::span<const float> InvMasses() const { return _invMasses; }
  std::span<const float> Radii() const { return _radii; }
  int SlotCount() const { return static_cast<int>(_positions.size()); }

  // Simplex index -> slot.
  std::span<const int> Simplices() const { return _simplices; }
  // Slot -> owning rope and index within it.
  std::span<const RopeParticleOwner> ParticleToActor() const { return _owners; }
  const std::vector<RopeActor*>& Actors() const { return _actors; }

  // The contacts of the last step, as the events delivered them.
  const std::vector<RopeContact>& Contacts() const { return _contacts; }
  const std::vector<RopeContact>& ParticleContacts() const { return _particleContacts; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  friend class RopeActor;
  // Throws std::invalid_argument naming the field when the rope's set-up cannot simulate.
  void Join(RopeActor& actor);
  void Part(RopeActor& actor);
  void Rebuild();
  void AddAttachments(const RopeActor& actor);
  // The scene's 3D physics world, synchronised with its colliders; null when the scene has none.
  btCollisionWorld* SceneWorld();
  // Room in the collider pass's lists for a world of `objects` collision objects.
  void ReserveColliderLists(std::size_t objects);
  void FindColliderContacts(float stepTime);
  void FindParticlePairs(float stepTime);
  void ToLocal();
  void ToWorld();
  void Depenetrate();
  int SubstepsFor(float stepTime) const;
  void Substep(float h, float timeInStep, bool forward);
  void Report(float stepTime);

  struct DistanceConstraint {
    int a, b;
    float rest, compliance;
  };
  struct BendConstraint {
    int a, b, c;
    float compliance;
  };
  // A long-range attachment: a particle no farther from a pin than the chain between them.
  struct Attachment {
    int slot, pin;
    float length;
  };
  struct ColliderContact {
    int slot;
    int objectIndex;
    const btCollisionObject* object;
    Vector3 point;  // on the surface at the step's start
    Vector3 normal;
    Vector3 velocity;  // of the surface at the point
    Vector3 drift;     // how fast the surface travels through the step: its velocity when swept, else none
    float friction;
  };
  struct ParticlePair {
    int a, b;
    float friction;
  };
  bool SeparatePair(const ParticlePair& pair, Vector3& normal, float& depth);
  void ProjectDistance(const DistanceConstraint& c, float h2);
  struct Candidate {
    const btCollisionObject* object;
    int index;
    Vector3 aabbMin, aabbMax;  // around the whole sweep
    btTransform pose;          // where the step starts
    Vector3 linear, angular, center;
    float sweep;  // how far its surface may travel in the step
    bool swept;
  };

  btCollisionWorld* _world = nullptr;
  bool _worldGiven = false;
  detail::ColliderPoses _poses;
  std::vector<RopeActor*> _actors;

  // By slot.
  std::vector<Vector4> _positions;
  std::vector<Vector4> _velocities;
  std::vector<Vector3> _previous;   // positions at the start of the substep
  std::vector<Vector3> _stepStart;  // world positions at the start of the step
  std::vector<float> _invMasses;
  std::vector<float> _radii;
  std::vector<float> _frictions;
  std::vector<RopeParticleOwner> _owners;
  std::vector<int> _slotSimplex;  // -1 for a free slot
  std::vector<int> _slotRope;     // index into _actors, -1 for a free slot
  std::vector<int> _ropeSkip;     // by rope: rope-index gaps too close along the chain to collide

  std::vector<int> _simplices;
  std::vector<DistanceConstraint> _distances;
  std::vector<BendConstraint> _bends;
  std::vector<Attachment> _attachments;
  Vector3 _origin;  // of the step's local frame, in world space

  // Per step, reused.
  std::vector<Candidate> _candidates;
  std::vector<ColliderContact> _colliderContacts;
  std::vector<ParticlePair> _pairs;
  std::vector<std::uint32_t> _cellStart;
  std::vector<int> _cellEntries;
  std::vector<std::uint32_t> _cellOf;
  std::vector<std::array<int, 3>> _cellCoords;
  std::vector<RopeContact> _contacts;
  std::vector<RopeContact> _particleContacts;
};

}  // namespace engine
