// The rope solver: ropes joining it, and each step of their particles.
//
// Sections (each opens with a "// ---- name ----" marker):
//   (no marker)              helpers and construction
//   ropes joining and leaving
//   the step                 how many substeps, contacts with colliders, particle pairs, the near origin,
//                            overlaps undone, substeps, the contacts reported

#include "engine/rope/rope_solver.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/frame_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics3d/physics_3d_system.h"
#include "engine/rope/detail/shape_distance.h"
#include "engine/rope/rope_actor.h"

namespace engine {

namespace {

Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z}; }
void SetXyz(Vector4& v, Vector3 p) { v.x = p.x, v.y = p.y, v.z = p.z; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }

std::uint32_t NextPowerOfTwo(std::uint32_t n) {
  std::uint32_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

// A grid cell, hashed into a table whose size is a power of two.
std::uint32_t CellHash(int x, int y, int z, std::uint32_t mask) {
  const auto h = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
                 (static_cast<std::uint32_t>(z) * 83492791u);
  return h & mask;
}

// Held within int range (and NaN sent to one end), far past any level.
int Cell(float v, float cellSize) {
  const float c = std::floor(v / cellSize);
  if (!(c > -1e9f)) return -1000000000;
  if (c > 1e9f) return 1000000000;
  return static_cast<int>(c);
}

// Coulomb friction on a position correction: the tangential part of the
// relative motion is taken back entirely while it lies within the static cone
// of the normal correction `depth`, and by friction times depth beyond it.
Vector3 FrictionCorrection(Vector3 motion, Vector3 n, float depth, float friction) {
  const Vector3 tangential = motion - n * Vector3::Dot(motion, n);
  const float length = tangential.Magnitude();
  const float limit = friction * depth;
  if (length <= limit) return tangential;
  return tangential * (limit / length);
}

template <class F>
struct SinkOf final : detail::SurfaceSink {
  explicit SinkOf(F f) : f(std::move(f)) {}
  void Add(const detail::SurfacePoint& p) override { f(p); }
  F f;
};

}  // namespace

RopeSolver::RopeSolver(const RopeSolver& other)
    : Component(other),
      Gravity(other.Gravity),
      Substeps(other.Substeps),
      Damping(other.Damping),
      ContactOffset(other.ContactOffset),
      ParticleCollisions(other.ParticleCollisions),
      CollisionMask(other.CollisionMask),
      _world(other._world),
      _worldGiven(other._worldGiven) {}

RopeSolver::~RopeSolver() {
  // The ropes outlive their solver only when it goes first; they are then in no solver.
  for (RopeActor* actor : _actors) actor->Leave();
}

void RopeSolver::Start() {
  // The collider pass's lists sized when the scene loads, for the world as
  // it stands then (its colliders built now rather than at the first step),
  // so that the first step of play allocates nothing.
  if (!_worldGiven) _world = SceneWorld();
  if (_world) ReserveColliderLists(static_cast<std::size_t>(_world->getCollisionObjectArray().size()));
}

void RopeSolver::FixedUpdate() { Step(Time::FixedDeltaTime()); }

void RopeSolver::ReserveColliderLists(std::size_t objects) {
  _poses.Reserve(objects);
  _candidates.reserve(objects);
}

// ---- ropes joining and leaving ----

void RopeSolver::Join(RopeActor& actor) {
  const std::string who = "RopeActor on '" + actor.GetGameObject().Name() + "': ";
  if (actor.ParticleCount < 1) throw std::invalid_argument(who + "particleCount: must be at least 1");
  if (!(actor.Spacing > 0)) throw std::invalid_argument(who + "spacing: must be above 0");
  if (!(actor.Radius > 0)) throw std::invalid_argument(who + "radius: must be above 0");
  if (!(actor.ParticleMass > 0)) throw std::invalid_argument(who + "particleMass: must be above 0");
  if (actor.StretchCompliance < 0) throw std::invalid_argument(who + "stretchCompliance: must not be negative");
  if (actor.BendCompliance < 0) throw std::invalid_argument(who + "bendCompliance: must not be negative");
  for (int pin : actor.PinnedParticles)
    if (pin < 0 || pin >= actor.ParticleCount)
      throw std::invalid_argument(who + "pinnedParticles: " + std::to_string(pin) + " is not a particle of the rope");

  const Transform& t = actor.GetTransform();
  const Vector3 origin = t.Position();
  const Vector3 direction = t.TransformDirection(actor.Direction).Normalized();
  const Vector3 line = direction.SqrMagnitude() > 0 ? direction : Vector3::Right();

  actor._solverIndices.clear();
  int slot = 0;
  for (int i = 0; i < actor.ParticleCount; ++i) {
    // Free slots first, lowest first; then new ones at the end.
    while (slot < SlotCount() && _owners[slot].Actor) ++slot;
    if (slot == SlotCount()) {
      _positions.emplace_back();
      _velocities.emplace_back();
      _previous.emplace_back();
      _stepStart.emplace_back();
      _invMasses.push_back(0);
      _radii.push_back(0);
      _frictions.push_back(0);
      _owners.emplace_back();
      _slotSimplex.push_back(-1);
      _slotRope.push_back(-1);
    }
    const Vector3 p = origin + line * (actor.Spacing * static_cast<float>(i));
    _positions[slot] = {p.x, p.y, p.z, 0};
    _velocities[slot] = {};
    _previous[slot] = p;
    _invMasses[slot] = 1.0f / actor.ParticleMass;
    _radii[slot] = actor.Radius;
    _frictions[slot] = actor.Friction;
    _owners[slot] = {&actor, i};
    actor._solverIndices.push_back(slot);
    ++slot;
  }
  for (int pin : actor.PinnedParticles) _invMasses[actor._solverIndices[pin]] = 0;
  actor._solver = this;
  _actors.push_back(&actor);
  Rebuild();
}

void RopeSolver::Part(RopeActor& actor) {
  const auto it = std::find(_actors.begin(), _actors.end(), &actor);
  if (it == _actors.end()) return;
  for (int slot : actor._solverIndices) {
    _owners[slot] = {};
    _invMasses[slot] = 0;
    _velocities[slot] = {};
  }
  _actors.erase(it);
  actor.Leave();
  Rebuild();
}

// Each particle of an inextensible rope is tied to the nearest pin on
// either side of it, by the rest length of the chain between them.
void RopeSolver::AddAttachments(const RopeActor& actor) {
  const auto& slots = actor._solverIndices;
  std::vector<int> pins = actor.PinnedParticles;
  std::sort(pins.begin(), pins.end());
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    const auto after = std::lower_bound(pins.begin(), pins.end(), i);
    if (after != pins.end() && *after == i) continue;
    if (after != pins.begin()) {
      const int pin = *(after - 1);
      _attachments.push_back({slots[i], slots[pin], actor.Spacing * static_cast<float>(i - pin)});
    }
    if (after != pins.end())
      _attachments.push_back({slots[i], slots[*after], actor.Spacing * static_cast<float>(*after - i)});
  }
}

void RopeSolver::Rebuild() {
  _simplices.clear();
  _distances.clear();
  _bends.clear();
  _attachments.clear();
  _ropeSkip.clear();
  std::fill(_slotSimplex.begin(), _slotSimplex.end(), -1);
  std::fill(_slotRope.begin(), _slotRope.end(), -1);
  for (std::size_t r = 0; r < _actors.size(); ++r) {
    const RopeActor& actor = *_actors[r];
    const auto& slots = actor._solverIndices;
    for (int slot : slots) {
      _slotSimplex[slot] = static_cast<int>(_simplices.size());
      _slotRope[slot] = static_cast<int>(r);
      _simplices.push_back(slot);
    }
    for (std::size_t i = 0; i + 1 < slots.size(); ++i)
      _distances.push_back({slots[i], slots[i + 1], actor.Spacing, actor.StretchCompliance});
    if (actor.StretchCompliance == 0) AddAttachments(actor);
    if (actor.Bending)
      for (std::size_t i = 0; i + 2 < slots.size(); ++i)
        _bends.push_back({slots[i], slots[i + 1], slots[i + 2], actor.BendCompliance});
    // Particles of one rope closer along the chain than they are wide always
    // touch; they are held apart by the chain itself, not by contacts.
    const float reach = 2 * actor.Radius + ContactOffset;
    _ropeSkip.push_back(std::max(1, static_cast<int>(std::ceil(reach / actor.Spacing)) - 1));
  }
  // Room for the contacts of a rope lying in a corner and packed among
  // others, so that the lists of a running level do not grow step by step.
  const std::size_t n = _simplices.size();
  _colliderContacts.reserve(4 * n);
  _contacts.reserve(4 * n);
  _pairs.reserve(8 * n);
  _particleContacts.reserve(8 * n);
  _cellEntries.reserve(n);
  _cellOf.reserve(n);
  _cellCoords.reserve(n);
  _cellStart.reserve(4 * n + 2);
}

// ---- the step ----

btCollisionWorld* RopeSolver::SceneWorld() {
  Physics3DSystem* physics = Physics3DSystem::Find();
  if (!physics) return nullptr;
  physics->Sync();
  return physics->FindWorld(GetGameObject().GetScene());
}

void RopeSolver::Step(float stepTime) {
  if (!(stepTime > 0)) return;
  if (!_worldGiven) _world = SceneWorld();
  OnStepBegin.Emit(this, stepTime);
  FindColliderContacts(stepTime);
  FindParticlePairs(stepTime);
  const int substeps = SubstepsFor(stepTime);
  const float h = stepTime / static_cast<float>(substeps);
  ToLocal();
  Depenetrate();
  for (int s = 0; s < substeps; ++s) Substep(h, h * static_cast<float>(s + 1), s % 2 == 0);
  ToWorld();
  Report(stepTime);
  OnCollision.Emit(this, _contacts);
  OnParticleCollision.Emit(this, _particleContacts);
  OnStepEnd.Emit(this, stepTime);
}

// Substeps are as long whatever the step, so that the motion comes out the
// same at 30, 60 or 144 steps a second. Contacts that close fast take
// shorter ones where they pay: within one substep a particle travels at
// most a third of its radius against what it touches, or a blow is pushed
// through the constraints that should stop it (a rope thrown at a taut
// line). Held to four times the designer's count, so that one wild step
// costs a bounded frame.
int RopeSolver::SubstepsFor(float stepTime) const {
  const float perSecond = static_cast<float>(std::max(1, Substeps)) / kSubstepsPer;
  const int base = std::max(1, static_cast<int>(std::ceil(stepTime * perSecond - 1e-3f)));
  float travel = 0;  // the most any contact closes in the step, in radii
  for (const ParticlePair& pair : _pairs) {
    const float closing = (Xyz(_velocities[pair.a]) - Xyz(_velocities[pair.b])).Magnitude();
    travel = std::max(travel, closing * stepTime / std::min(_radii[pair.a], _radii[pair.b]));
  }
  for (const ColliderContact& c : _colliderContacts) {
    const float closing = -Vector3::Dot(Xyz(_velocities[c.slot]) - c.drift, c.normal);
    travel = std::max(travel, closing * stepTime / _radii[c.slot]);
  }
  const int forSpeed = static_cast<int>(std::ceil(std::min(travel * kSubstepsPerRadius, 4.0f * base) - 1e-3f));
  return std::max(base, forSpeed);
}

void RopeSolver::FindColliderContacts(float stepTime) {
  _colliderContacts.clear();
  _candidates.clear();
  if (!_world) return;

  // How far each particle's surface may get within the step, and the box around all of them.
  const float fall = Gravity.Magnitude() * stepTime * stepTime;
  auto reachOf = [&](int slot) {
    return _radii[slot] + ContactOffset + Xyz(_velocities[slot]).Magnitude() * stepTime + fall;
  };
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (int slot : _simplices) {
    const Vector3 p = Xyz(_positions[slot]);
    const float r = reachOf(slot);
    lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r), std::min(lo.z, p.z - r)};
    hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r), std::max(hi.z, p.z + r)};
  }

  // Every object's motion is followed, near the rope or not, so that one
  // arriving fast is swept from where it was in the step before.
  const btCollisionObjectArray& objects = _world->getCollisionObjectArray();
  ReserveColliderLists(static_cast<std::size_t>(objects.size()));
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* object = objects[i];
    if (!object->getCollisionShape()) continue;
    if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;
    if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle())
      if ((proxy->m_collisionFilterGroup & CollisionMask) == 0) continue;
    const detail::ColliderMotion motion = _poses.Advance(*object, stepTime);
    if (_simplices.empty()) continue;
    const btCollisionShape& shape = *object->getCollisionShape();
    btVector3 mn, mx;
    shape.getAabb(motion.from, mn, mx);
    // A moving surface reaches as far as its farthest corner travels in the step.
    const btScalar corner = std::max((mn - motion.from.getOrigin()).length(), (mx - motion.from.getOrigin()).length());
    const float sweep =
        motion.swept ? static_cast<float>((motion.linear.length() + motion.angular.length() * corner) * stepTime) : 0;
    if (motion.swept) {
      btVector3 toMin, toMax;
      shape.getAabb(object->getWorldTransform(), toMin, toMax);
      mn.setMin(toMin);
      mx.setMax(toMax);
    }
    if (!TestAabbAgainstAabb2(mn, mx, ToBullet(lo), ToBullet(hi))) continue;
    _candidates.push_back({object, i, FromBullet(mn), FromBullet(mx), motion.from, FromBullet(motion.linear),
                           FromBullet(motion.angular), FromBullet(motion.from.getOrigin()), sweep, motion.swept});
  }
  _poses.EndStep();

  const Candidate* current = nullptr;
  int currentSlot = 0;
  SinkOf sink([&](const detail::SurfacePoint& p) {
    const Vector3 point = FromBullet(p.point);
    const Vector3 velocity = current->linear + Vector3::Cross(current->angular, point - current->center);
    const float friction = std::sqrt(std::max(0.0f, _frictions[currentSlot] * current->object->getFriction()));
    _colliderContacts.push_back({currentSlot, current->index, current->object, point, FromBullet(p.normal), velocity,
                                 current->swept ? velocity : Vector3{}, friction});
  });
  for (int slot : _simplices) {
    const Vector3 p = Xyz(_positions[slot]);
    for (const Candidate& c : _candidates) {
      const float r = reachOf(slot) + c.sweep;
      if (p.x + r < c.aabbMin.x || p.x - r > c.aabbMax.x || p.y + r < c.aabbMin.y || p.y - r > c.aabbMax.y ||
          p.z + r < c.aabbMin.z || p.z - r > c.aabbMax.z)
        continue;
      current = &c;
      currentSlot = slot;
      detail::ClosestSurfaces(*c.object->getCollisionShape(), c.pose, ToBullet(p), r, sink);
    }
  }
}

void RopeSolver::FindParticlePairs(float stepTime) {
  _pairs.clear();
  const auto count = static_cast<std::uint32_t>(_simplices.size());
  if (!ParticleCollisions || count < 2) return;

  // Cells as wide as the farthest two particles may be apart and still meet
  // within the step. Only their motion against each other counts, so a rope
  // falling as a whole keeps small cells: the speed of each particle is taken
  // against the mean, and two particles close in by at most the sum of theirs.
  Vector3 mean;
  for (int slot : _simplices) mean += Xyz(_velocities[slot]);
  mean = mean / static_cast<float>(count);
  float cellSize = 0;
  for (int slot : _simplices)
    cellSize = std::max(cellSize, 2 * (_radii[slot] + (Xyz(_velocities[slot]) - mean).Magnitude() * stepTime));
  cellSize += ContactOffset;

  const std::uint32_t tableSize = NextPowerOfTwo(2 * count);
  const std::uint32_t mask = tableSize - 1;
  _cellStart.assign(tableSize + 1, 0);
  _cellOf.resize(count);
  _cellCoords.resize(count);
  _cellEntries.resize(count);
  for (std::uint32_t s = 0; s < count; ++s) {
    const Vector4& p = _positions[_simplices[s]];
    _cellCoords[s] = {Cell(p.x, cellSize), Cell(p.y, cellSize), Cell(p.z, cellSize)};
    _cellOf[s] = CellHash(_cellCoords[s][0], _cellCoords[s][1], _cellCoords[s][2], mask);
    ++_cellStart[_cellOf[s] + 1];
  }
  for (std::uint32_t c = 0; c < tableSize; ++c) _cellStart[c + 1] += _cellStart[c];
  // Filling moves each cell's start to its end; shifting by one puts the starts back.
  for (std::uint32_t s = 0; s < count; ++s) _cellEntries[_cellStart[_cellOf[s]]++] = static_cast<int>(s);
  for (std::uint32_t c = tableSize; c > 0; --c) _cellStart[c] = _cellStart[c - 1];
  _cellStart[0] = 0;

  for (std::uint32_t s = 0; s < count; ++s) {
    const int a = _simplices[s];
    const Vector3 pa = Xyz(_positions[a]);
    const Vector3 va = Xyz(_velocities[a]);
    const int ropeA = _slotRope[a];
    const int indexA = _owners[a].IndexInActor;
    const int cx = Cell(pa.x, cellSize), cy = Cell(pa.y, cellSize), cz = Cell(pa.z, cellSize);
    // The 27 cells around. Cells that share a hash share a bucket, so each
    // particle of a bucket is taken only by the cell it really lies in.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const std::array<int, 3> cell{cx + dx, cy + dy, cz + dz};
          const std::uint32_t bucket = CellHash(cell[0], cell[1], cell[2], mask);
          for (std::uint32_t e = _cellStart[bucket]; e < _cellStart[bucket + 1]; ++e) {
            const auto other = static_cast<std::uint32_t>(_cellEntries[e]);
            if (other <= s) continue;  // each pair once, from its lower simplex
            if (_cellCoords[other] != cell) continue;
            const int b = _simplices[other];
            if (_slotRope[b] == ropeA && std::abs(_owners[b].IndexInActor - indexA) <= _ropeSkip[ropeA]) continue;
            const float reach =
                _radii[a] + _radii[b] + ContactOffset + (Xyz(_velocities[b]) - va).Magnitude() * stepTime;
            if ((Xyz(_positions[b]) - pa).SqrMagnitude() > reach * reach) continue;
            _pairs.push_back({a, b, 0.5f * (_frictions[a] + _frictions[b])});
          }
        }
  }
}

// Overlaps found at the start of a step (a collider moved or appeared onto
// particles, game code placed them so) are undone by moving the particles
// alone: corrected inside a substep they would turn into velocity and throw
// the particles off.
// Pushes two overlapping particles apart along the line between their centres, each by its share of the
// inverse mass; gives the normal (from b to a) and the depth it undid, or false when they do not overlap.
bool RopeSolver::SeparatePair(const ParticlePair& pair, Vector3& normal, float& depth) {
  Vector4& xa = _positions[pair.a];
  Vector4& xb = _positions[pair.b];
  const float wa = _invMasses[pair.a], wb = _invMasses[pair.b];
  const float w = wa + wb;
  if (w == 0) return false;
  const Vector3 d = Xyz(xa) - Xyz(xb);
  const float length = d.Magnitude();
  depth = _radii[pair.a] + _radii[pair.b] - length;
  if (depth <= 0) return false;
  normal = length > 1e-9f ? d / length : Vector3::Up();
  SetXyz(xa, Xyz(xa) + normal * (depth * wa / w));
  SetXyz(xb, Xyz(xb) - normal * (depth * wb / w));
  return true;
}

// Far from the world's origin a float keeps too few digits for the small
// motions of a substep, and velocities rebuilt from them come out rounded
// by the position's own size. The step therefore runs around a near origin
// (the first particle's place), so that its sums and differences are as
// exact at 100 m as at 1 m.
void RopeSolver::ToLocal() {
  _origin = _simplices.empty() ? Vector3{} : Xyz(_positions[_simplices.front()]);
  for (int slot : _simplices) {
    _stepStart[slot] = Xyz(_positions[slot]);
    SetXyz(_positions[slot], Xyz(_positions[slot]) - _origin);
  }
  for (ColliderContact& c : _colliderContacts) c.point = c.point - _origin;
}

void RopeSolver::ToWorld() {
  for (int slot : _simplices) {
    // Held particles stay exactly where they were held, and do not move on their own.
    if (_invMasses[slot] == 0) {
      SetXyz(_positions[slot], _stepStart[slot]);
      _velocities[slot].x = _velocities[slot].y = _velocities[slot].z = 0;
      continue;
    }
    SetXyz(_positions[slot], Xyz(_positions[slot]) + _origin);
  }
  for (ColliderContact& c : _colliderContacts) c.point = c.point + _origin;
}

void RopeSolver::Depenetrate() {
  Vector3 normal;
  float depth = 0;
  for (const ParticlePair& pair : _pairs) SeparatePair(pair, normal, depth);
  for (const ColliderContact& c : _colliderContacts) {
    if (_invMasses[c.slot] == 0) continue;
    Vector4& x = _positions[c.slot];
    const float depth = _radii[c.slot] - Vector3::Dot(Xyz(x) - c.point, c.normal);
    if (depth > 0) SetXyz(x, Xyz(x) + c.normal * depth);
  }
}

void RopeSolver::ProjectDistance(const DistanceConstraint& c, float h2) {
  Vector4& xa = _positions[c.a];
  Vector4& xb = _positions[c.b];
  const float wa = _invMasses[c.a], wb = _invMasses[c.b];
  const float w = wa + wb;
  if (w == 0) return;
  const Vector3 d = Xyz(xb) - Xyz(xa);
  const float length = d.Magnitude();
  if (length < 1e-9f) return;
  const float lambda = -(length - c.rest) / (w + c.compliance / h2);
  const Vector3 n = d / length;
  SetXyz(xa, Xyz(xa) - n * (wa * lambda));
  SetXyz(xb, Xyz(xb) + n * (wb * lambda));
}

void RopeSolver::Substep(float h, float timeInStep, bool forward) {
  const Vector3 dv = Gravity * h;
  // Damping only takes speed away, whatever the field says.
  const float damping = std::clamp(1.0f - std::max(0.0f, Damping) * h, 0.0f, 1.0f);
  for (int slot : _simplices) {
    Vector4& x = _positions[slot];
    _previous[slot] = Xyz(x);
    if (_invMasses[slot] == 0) continue;
    Vector4& v = _velocities[slot];
    v.x += dv.x, v.y += dv.y, v.z += dv.z;
    x.x += v.x * h, x.y += v.y * h, x.z += v.z * h;
  }

  const float h2 = h * h;
  // Sweeping the chain in turns from either end keeps one end from always
  // being corrected last, which would drag the rope towards it.
  const int distanceCount = static_cast<int>(_distances.size());
  for (int k = 0; k < distanceCount; ++k) ProjectDistance(_distances[forward ? k : distanceCount - 1 - k], h2);

  // Bending: the middle particle of three is drawn towards their centre.
  for (const BendConstraint& c : _bends) {
    Vector4& xa = _positions[c.a];
    Vector4& xb = _positions[c.b];
    Vector4& xc = _positions[c.c];
    const float wa = _invMasses[c.a], wb = _invMasses[c.b], wc = _invMasses[c.c];
    const float w = (wa + 4 * wb + wc) / 9;
    if (w == 0) continue;
    const Vector3 centre = (Xyz(xa) + Xyz(xb) + Xyz(xc)) / 3;
    const Vector3 e = Xyz(xb) - centre;
    const float length = e.Magnitude();
    if (length < 1e-9f) continue;
    const float lambda = -length / (w + c.compliance / h2);
    const Vector3 n = e / length;
    SetXyz(xa, Xyz(xa) - n * (wa * lambda / 3));
    SetXyz(xb, Xyz(xb) + n * (2 * wb * lambda / 3));
    SetXyz(xc, Xyz(xc) - n * (wc * lambda / 3));
  }

  // A particle of an inextensible rope is never farther from a pin than the
  // chain between them is long.
  for (const Attachment& c : _attachments) {
    Vector4& x = _positions[c.slot];
    const Vector3 d = Xyz(x) - Xyz(_positions[c.pin]);
    const float length = d.Magnitude();
    if (length > c.length) SetXyz(x, Xyz(x) - d * ((length - c.length) / length));
  }

  // An overlap that was there when the substep began (left by the other
  // constraints) is undone without turning into speed: only the overlap this
  // substep's motion made is taken back as a bounce-free stop.
  for (const ParticlePair& pair : _pairs) {
    Vector3 n;
    float depth = 0;
    if (!SeparatePair(pair, n, depth)) continue;
    Vector4& xa = _positions[pair.a];
    Vector4& xb = _positions[pair.b];
    const float wa = _invMasses[pair.a], wb = _invMasses[pair.b];
    const float w = wa + wb;
    const float before = _radii[pair.a] + _radii[pair.b] - (_previous[pair.a] - _previous[pair.b]).Magnitude();
    const float old = std::clamp(before, 0.0f, depth);
    _previous[pair.a] += n * (old * wa / w);
    _previous[pair.b] -= n * (old * wb / w);
    const Vector3 motion = (Xyz(xa) - _previous[pair.a]) - (Xyz(xb) - _previous[pair.b]);
    const Vector3 slip = FrictionCorrection(motion, n, depth, pair.friction);
    SetXyz(xa, Xyz(xa) - slip * (wa / w));
    SetXyz(xb, Xyz(xb) + slip * (wb / w));
  }

  for (const ColliderContact& c : _colliderContacts) {
    if (_invMasses[c.slot] == 0) continue;
    Vector4& x = _positions[c.slot];
    // The surface moves on with its velocity through the step.
    const Vector3 surface = c.point + c.drift * timeInStep;
    const float depth = _radii[c.slot] - Vector3::Dot(Xyz(x) - surface, c.normal);
    if (depth <= 0) continue;
    SetXyz(x, Xyz(x) + c.normal * depth);
    const float before = _radii[c.slot] - Vector3::Dot(_previous[c.slot] - (surface - c.drift * h), c.normal);
    _previous[c.slot] += c.normal * std::clamp(before, 0.0f, depth);
    const Vector3 motion = (Xyz(x) - _previous[c.slot]) - c.velocity * h;
    SetXyz(x, Xyz(x) - FrictionCorrection(motion, c.normal, depth, c.friction));
  }

  const float inverseH = 1.0f / h;
  for (int slot : _simplices) {
    if (_invMasses[slot] == 0) continue;
    const Vector3 v = (Xyz(_positions[slot]) - _previous[slot]) * (inverseH * damping);
    SetXyz(_velocities[slot], v);
  }
}

void RopeSolver::Report(float stepTime) {
  _contacts.clear();
  _particleContacts.clear();
  for (const ColliderContact& c : _colliderContacts) {
    const Vector3 x = Xyz(_positions[c.slot]);
    const Vector3 surface = c.point + c.drift * stepTime;
    const float height = Vector3::Dot(x - surface, c.normal);
    const float gap = height - _radii[c.slot];
    if (gap >= ContactOffset) continue;
    _contacts.push_back({gap, c.normal, x - c.normal * height, _slotSimplex[c.slot], c.objectIndex, c.object});
  }
  for (const ParticlePair& pair : _pairs) {
    const Vector3 d = Xyz(_positions[pair.a]) - Xyz(_positions[pair.b]);
    const float length = d.Magnitude();
    const float gap = length - _radii[pair.a] - _radii[pair.b];
    if (gap >= ContactOffset) continue;
    const Vector3 n = length > 1e-9f ? d / length : Vector3::Up();
    _particleContacts.push_back(
        {gap, n, Xyz(_positions[pair.b]) + n * _radii[pair.b], _slotSimplex[pair.a], _slotSimplex[pair.b], nullptr});
  }
}

}  // namespace engine
