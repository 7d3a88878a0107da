// The 3D physics system: a Bullet world per scene and the components in it.
//
// Sections (each opens with a "// ---- name ----" marker):
//   world of one scene               the step's dispatcher and solver, the world record, pose and scale helpers
//   the system, worlds and settings  finding the system, a world per scene, unloading, gravity and layers
//   bodies                           rigid bodies joining, leaving, changing kind, synced and written back
//   colliders                        collider shapes built, rebuilt, synced and destroyed
//   sync and step                    transforms in, the fixed step, the world ray test
//   triggers                         trigger overlaps entering, staying and leaving
//   joints                           joints built, taken down and released with their bodies

#include "engine/physics3d/physics_3d_system.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/component_calls.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_director.h"
#include "engine/core/transform.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/detail/bullet_math.h"
#include "engine/physics3d/detail/bullet_memory.h"
#include "engine/physics3d/joint.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

// ---- world of one scene ----

namespace {

// Triggers find what touches them with their own contact tests after the
// step; the step itself need not build contacts for their pairs as well.
// The list of contact manifolds starts at a working size, so the first
// touches of play (a trigger's first meal) do not grow it.
constexpr int kUsualManifolds = 256;

class StepDispatcher : public btCollisionDispatcher {
 public:
  explicit StepDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(kUsualManifolds);
  }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    // Two colliders without a body never move, push or tell anyone of a touch; a level's walls and floors
    // meet at every seam, and their contacts would be worked out again at every step for nothing.
    if (a->isStaticObject() && b->isStaticObject()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// The solver's scratch arrays grow to exactly what an island needs, one
// body or contact more at a time, as a pile settles; started at a working
// size they stay put from the first frames on.
class StepSolver : public btSequentialImpulseConstraintSolver {
 public:
  StepSolver() {
    constexpr int kBodies = 256;
    constexpr int kContacts = 1024;
    constexpr int kJointRows = 1024;
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverNonContactConstraintPool.reserve(kJointRows);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(kContacts);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderNonContactConstraintPool.reserve(kJointRows);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
    m_tmpConstraintSizesPool.reserve(kJointRows);
  }
};

}  // namespace

struct Physics3DSystem::World {
  Scene* scene = nullptr;
  // Declared in the order Bullet needs them built; destroyed in reverse.
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btGhostPairCallback> ghostCallback;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  int objects = 0;
  bool unloading = false;  // its scene is going: removals emit no trigger exits
  bool collided = false;   // has run a collision pass, in a step or in the warm-up
};

namespace {

// Transforms round-trip through parent conversions; only a real move teleports a body.
constexpr float kPoseTolerance = 1e-4f;
constexpr float kScaleTolerance = 1e-5f;

// The stand-in child of a body without colliders: an empty compound has no
// bounds, and Bullet would drop the body from the simulation.
btEmptyShape& Placeholder() {
  static btEmptyShape shape;
  return shape;
}

bool Near(const btVector3& a, const btVector3& b, float tolerance) {
  return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance &&
         std::fabs(a.z() - b.z()) <= tolerance;
}

bool PoseDiffers(const btTransform& a, const btTransform& b) {
  if (!Near(a.getOrigin(), b.getOrigin(), kPoseTolerance)) return true;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // q and -q are the same rotation.
  float same = std::max(
      {std::fabs(qa.x() - qb.x()), std::fabs(qa.y() - qb.y()), std::fabs(qa.z() - qb.z()), std::fabs(qa.w() - qb.w())});
  float flipped = std::max(
      {std::fabs(qa.x() + qb.x()), std::fabs(qa.y() + qb.y()), std::fabs(qa.z() + qb.z()), std::fabs(qa.w() + qb.w())});
  return std::min(same, flipped) > kPoseTolerance;
}

Vector3 AbsScale(const Transform& t) {
  Vector3 s = t.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

bool ScaleDiffers(Vector3 a, Vector3 b) {
  return std::fabs(a.x - b.x) > kScaleTolerance || std::fabs(a.y - b.y) > kScaleTolerance ||
         std::fabs(a.z - b.z) > kScaleTolerance;
}

btTransform BodyPose(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

// A collider's shape sits at its centre, in its object's scaled space.
btTransform ColliderPose(const Collider& c) {
  const Transform& t = c.GetTransform();
  Vector3 centre = t.Rotation() * Vector3::Scale(c.Center, t.LossyScale());
  return ToBt(t.Position() + centre, t.Rotation());
}

int Group(int layer) { return static_cast<int>(LayerCollisionMatrix::Bit(layer)); }

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

int ChildIndexOf(const btCompoundShape& compound, const btCollisionShape* shape) {
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (compound.getChildShape(i) == shape) return i;
  return -1;
}

// Overlaps a trigger has room for from its start; more grow its lists.
constexpr std::size_t kUsualOverlaps = 8;

// Whether a trigger's ghost truly touches another object, and which of its colliders.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* ghost;
  const Collider* self;
  const Rigidbody* ownBody;
  std::vector<Collider*>* found;

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    bool firstIsGhost = w0->getCollisionObject() == ghost;
    const btCollisionObjectWrapper* other = firstIsGhost ? w1 : w0;
    int index = firstIsGhost ? index1 : index0;
    auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
    if (!c) c = Physics3DSystem::ColliderOf(*other->getCollisionObject(), index);
    if (!c || c == self || (ownBody && c->AttachedRigidbody() == ownBody)) return 0;
    if (!Contains(*found, c)) found->push_back(c);
    return 0;
  }
};

}  // namespace

// ---- the system, worlds and settings ----

Physics3DSystem::Physics3DSystem(Physics3DSettings settings) : _settings(settings) { detail::UseBulletMemory(); }

Physics3DSystem::~Physics3DSystem() {
  // Components normally leave first; anything still here lets go of Bullet
  // before the worlds it lives in are destroyed.
  for (Joint* j : _joints) TakeDown(*j);
  for (Collider* c : _colliders) {
    c->_registered = false;
    c->_inside.clear();
    DestroyShape(*c);
  }
  for (Rigidbody* rb : _rigidbodies) {
    if (rb->_world) rb->_world->removeRigidBody(rb->_body.get());
    rb->_body.reset();
    rb->_compound.reset();
    rb->_world = nullptr;
  }
}

Physics3DSystem& Physics3DSystem::Current() { return Context::Current().Get<Physics3DSystem>(); }

std::unique_ptr<Physics3DSystem> Physics3DSystem::Create(Context& app) {
  Physics3DSettings settings;
  try {
    settings = Physics3DSettings::Read(app.AssetsDir());
  } catch (const std::exception& e) {
    Log::Error("{}", e.what());
  }
  return std::make_unique<Physics3DSystem>(settings);
}

Physics3DSystem* Physics3DSystem::Find() {
  return Context::HasCurrent() ? Context::Current().Find<Physics3DSystem>() : nullptr;
}

Physics3DSystem::World& Physics3DSystem::WorldFor(Scene& scene) {
  for (auto& w : _worlds)
    if (w->scene == &scene && !w->unloading) return *w;
  auto w = std::make_unique<World>();
  w->scene = &scene;
  w->config = std::make_unique<btDefaultCollisionConfiguration>();
  w->dispatcher = std::make_unique<StepDispatcher>(w->config.get());
  w->broadphase = std::make_unique<btDbvtBroadphase>();
  w->ghostCallback = std::make_unique<btGhostPairCallback>();
  w->broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(w->ghostCallback.get());
  w->solver = std::make_unique<StepSolver>();
  w->world = std::make_unique<btDiscreteDynamicsWorld>(w->dispatcher.get(), w->broadphase.get(), w->solver.get(),
                                                       w->config.get());
  w->world->setGravity(ToBt(_settings.gravity));
  // The broadphase trees' traversal stack, grown by the first moved proxy otherwise (the head's trigger following it).
  for (btDbvt& tree : w->broadphase->m_sets) tree.m_stkStack.reserve(btDbvt::DOUBLE_STACKSIZE);
  _worlds.push_back(std::move(w));
  return *_worlds.back();
}

btDiscreteDynamicsWorld& Physics3DSystem::DynamicsWorld(Scene& scene) { return *WorldFor(scene).world; }

btDiscreteDynamicsWorld* Physics3DSystem::FindWorld(const Scene& scene) const {
  for (auto& w : _worlds)
    if (w->scene == &scene && !w->unloading) return w->world.get();
  return nullptr;
}

void Physics3DSystem::AddObject(World& world) { ++world.objects; }

void Physics3DSystem::RemoveObject(World& world) {
  if (--world.objects > 0 || !world.unloading) return;
  // A world goes with the last object of its unloading scene.
  std::erase_if(_worlds, [&](const std::unique_ptr<World>& w) { return w.get() == &world; });
}

void Physics3DSystem::BeforeSceneUnload(Scene& scene) {
  for (auto& w : _worlds)
    if (w->scene == &scene) w->unloading = true;
  std::erase_if(_worlds, [](const std::unique_ptr<World>& w) { return w->unloading && w->objects == 0; });
}

void Physics3DSystem::EndOfFrame() {
  // Colliders that move with no body (a level's ground, walls and triggers)
  // are built at the end of the frame that made them, a scene's the frame it
  // loads, not in the next fixed step: that step is a frame of play.
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    Collider& c = *_colliders[i];
    if (!c._shape && !c._failed && (c.IsTrigger || !c.GetGameObject().GetComponentInParent<Rigidbody>()))
      SyncCollider(c);
  }
  WarmUp();
  // A scene replaced without the unload notice (tests load scenes directly)
  // leaves an empty world behind; drop it once nothing of it is left.
  if (_worlds.empty()) return;
  SceneDirector& scenes = Context::Current().GetScenes();
  std::erase_if(_worlds, [&](const std::unique_ptr<World>& w) {
    if (w->objects > 0) return false;
    bool loaded = false;
    scenes.ForEachScene([&](Scene& s) { loaded = loaded || &s == w->scene; });
    return !loaded;
  });
}

void Physics3DSystem::WarmUp() {
  bool cold = false;
  for (auto& w : _worlds) cold = cold || (!w->collided && !w->unloading);
  if (!cold) return;
  // The bodies' colliders too, as the first step would build them.
  Sync();
  for (auto& w : _worlds) {
    if (w->collided || w->unloading) continue;
    // Bounds, overlapping pairs, a collision algorithm and a contact manifold
    // for each pair: what the first step would make, from the same poses.
    // Nothing moves; the step finds the manifolds made and refreshes them.
    w->world->performDiscreteCollisionDetection();
    w->collided = true;
  }
  // The triggers' contact tests too, their findings dropped: who enters is for the step to tell.
  for (Collider* t : _triggers)
    if (t->_ghost) FindTouching(*t);
  _found.clear();
}

void Physics3DSystem::SetGravity(Vector3 gravity) {
  _settings.gravity = gravity;
  for (auto& w : _worlds) w->world->setGravity(ToBt(gravity));
  for (Rigidbody* rb : _rigidbodies) {
    rb->ApplyGravity();
    if (rb->_body) rb->_body->activate(true);
  }
}

void Physics3DSystem::SetLayerCollision(int a, int b, bool collide) {
  _settings.layers.SetCollides(a, b, collide);
  _layersChanged = true;
}

Collider* Physics3DSystem::ColliderOf(const btCollisionObject& object, int childIndex) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape && shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex >= 0 && childIndex < compound->getNumChildShapes())
      return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
  }
  return static_cast<Collider*>(object.getUserPointer());
}

// ---- bodies ----

void Physics3DSystem::Register(Rigidbody& rb) {
  World& w = WorldFor(rb.GetGameObject().GetScene());
  rb._compound = std::make_unique<btCompoundShape>(true, 1);
  rb._compound->addChildShape(btTransform::getIdentity(), &Placeholder());
  btRigidBody::btRigidBodyConstructionInfo info(rb._mass, nullptr, rb._compound.get());
  info.m_startWorldTransform = BodyPose(rb.GetTransform());
  info.m_linearDamping = rb._drag;
  info.m_angularDamping = rb._angularDrag;
  rb._body = std::make_unique<btRigidBody>(info);
  rb._body->setUserPointer(nullptr);
  rb._world = w.world.get();
  rb._builtLayer = rb.GetGameObject().Layer();
  ApplyKind(rb);
  w.world->addRigidBody(rb._body.get(), Group(rb._builtLayer), static_cast<int>(_settings.layers.Row(rb._builtLayer)));
  rb.ApplyGravity();  // addRigidBody gives every body the world's gravity
  AddObject(w);
  rb._massDirty = true;

  rb._depth = 0;
  for (const Transform* t = rb.GetTransform().Parent(); t; t = t->Parent()) ++rb._depth;
  auto at = std::upper_bound(_rigidbodies.begin(), _rigidbodies.end(), rb._depth,
                             [](int depth, const Rigidbody* other) { return depth < other->_depth; });
  _rigidbodies.insert(at, &rb);

  // Colliders below move onto this body at the next sync.
  std::vector<Collider*> below;
  rb.GetGameObject().GetComponentsInChildren(below, true);
  for (Collider* c : below) c->MarkDirty();
}

void Physics3DSystem::Unregister(Rigidbody& rb) {
  ReleaseJoints(rb);
  for (Collider* c : _colliders)
    if (c->_attached == &rb) DestroyShape(*c);  // they rebuild as static colliders, or on a body above
  std::erase(_rigidbodies, &rb);
  if (!rb._body) return;
  btDiscreteDynamicsWorld* bw = rb._world;
  bw->removeRigidBody(rb._body.get());
  rb._body.reset();
  rb._compound.reset();
  rb._world = nullptr;
  for (auto& w : _worlds)
    if (w->world.get() == bw) {
      RemoveObject(*w);
      break;
    }
}

void Physics3DSystem::ApplyKind(Rigidbody& rb) {
  btRigidBody* body = rb._body.get();
  if (!body) return;
  if (rb._isKinematic) {
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  rb.ApplyMassProps();
  // Bullet files bodies by kind when they join a world.
  if (rb._world && body->isInWorld()) ReAdd(rb);
}

void Physics3DSystem::ReAdd(Rigidbody& rb) {
  btRigidBody* body = rb._body.get();
  rb._world->removeRigidBody(body);
  rb._builtLayer = rb.GetGameObject().Layer();
  rb._world->addRigidBody(body, Group(rb._builtLayer), static_cast<int>(_settings.layers.Row(rb._builtLayer)));
  rb.ApplyGravity();
}

void Physics3DSystem::SyncBody(Rigidbody& rb) {
  btRigidBody* body = rb._body.get();
  if (!body) return;
  if (_layersChanged || rb.GetGameObject().Layer() != rb._builtLayer) ReAdd(rb);
  btTransform want = BodyPose(rb.GetTransform());
  bool moved = PoseDiffers(body->getWorldTransform(), want);
  if (rb._isKinematic) {
    // Exactly where the transform is, however slowly it moves: Bullet takes
    // the kinematic body's velocity from this pose and the last one.
    body->setWorldTransform(want);
  } else if (moved) {
    // A teleport: no sweep from the old pose.
    body->setWorldTransform(want);
    body->setInterpolationWorldTransform(want);
    body->activate(true);
  }
  if (moved) rb._world->updateSingleAabb(body);
}

void Physics3DSystem::WriteBack() {
  for (Rigidbody* rb : _rigidbodies) {
    btRigidBody* body = rb->_body.get();
    if (!body || rb->_isKinematic || !body->isActive()) continue;
    // The world transform, not the motion state, which lags a step behind.
    const btTransform& pose = body->getWorldTransform();
    Transform& t = rb->GetTransform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
  }
}

// ---- colliders ----

void Physics3DSystem::Register(Collider& c) {
  c._registered = true;
  c._dirty = true;
  _colliders.push_back(&c);
}

void Physics3DSystem::Unregister(Collider& c) {
  c._registered = false;
  LeaveAll(c);
  DestroyShape(c);
  std::erase(_colliders, &c);
  std::erase(_triggers, &c);
}

void Physics3DSystem::DestroyShape(Collider& c) {
  if (c._object) {
    btDiscreteDynamicsWorld* bw = c._world;
    bw->removeCollisionObject(c._object.get());
    c._object.reset();
    c._ghost = nullptr;
    c._world = nullptr;
    for (auto& w : _worlds)
      if (w->world.get() == bw) {
        RemoveObject(*w);
        break;
      }
  }
  if (Rigidbody* rb = c._attached; rb && rb->_compound) {
    int index = ChildIndexOf(*rb->_compound, c._shape.get());
    if (index >= 0) rb->_compound->removeChildShapeByIndex(index);
    if (rb->_compound->getNumChildShapes() == 0)
      rb->_compound->addChildShape(btTransform::getIdentity(), &Placeholder());
    rb->_massDirty = true;
  }
  c._shape.reset();
  c._attached = nullptr;
  c._dirty = true;
}

void Physics3DSystem::Rebuild(Collider& c, Rigidbody* rb) {
  DestroyShape(c);
  if (rb && !c.CanMove())
    throw std::invalid_argument("a triangle mesh cannot move with a rigid body; give " + rb->GetGameObject().Name() +
                                " a box, sphere or capsule collider instead");
  Vector3 scale = AbsScale(c.GetTransform());
  c._shape = c.MakeShape(scale);
  c._shape->setUserPointer(&c);
  btTransform pose = ColliderPose(c);
  int layer = c.GetGameObject().Layer();
  if (rb) {
    // The shape's pose in the body's space, from the transforms both follow.
    btTransform local = BodyPose(rb->GetTransform()).inverse() * pose;
    btCompoundShape& compound = *rb->_compound;
    if (compound.getNumChildShapes() == 1 && compound.getChildShape(0) == &Placeholder())
      compound.removeChildShapeByIndex(0);
    compound.addChildShape(local, c._shape.get());
    c._attached = rb;
    rb->_massDirty = true;
  } else {
    World& w = WorldFor(c.GetGameObject().GetScene());
    if (c.IsTrigger) {
      auto ghost = std::make_unique<btPairCachingGhostObject>();
      // Its list of broadphase neighbours grows as things pass through it;
      // room for a crowd from the start keeps that growth out of play.
      constexpr int kTriggerNeighbours = 64;
      ghost->getOverlappingPairs().reserve(kTriggerNeighbours);
      c._ghost = ghost.get();
      c._object = std::move(ghost);
      // Kinematic: its node moves it, never the step. That also keeps it out
      // of the step's simulation islands, where each trigger would be an
      // island of its own, filed (and the lists grown) for nothing.
      c._object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
      c._object->setActivationState(DISABLE_DEACTIVATION);
    } else {
      c._object = std::make_unique<btCollisionObject>();
      c._object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    c._object->setCollisionShape(c._shape.get());
    c._object->setWorldTransform(pose);
    c._object->setUserPointer(&c);
    c._object->setFriction(c.Friction);
    c._object->setRestitution(c.Bounciness);
    w.world->addCollisionObject(c._object.get(), Group(layer), static_cast<int>(_settings.layers.Row(layer)));
    c._world = w.world.get();
    AddObject(w);
    if (c.IsTrigger && !Contains(_triggers, &c)) {
      _triggers.push_back(&c);
      // Room for the overlaps a trigger usually holds, so the first ones met during play allocate nothing.
      c._inside.reserve(kUsualOverlaps);
      _found.reserve(kUsualOverlaps);
      _before.reserve(kUsualOverlaps);
    }
  }
  c._builtScale = scale;
  c._builtLayer = layer;
  c._builtTrigger = c.IsTrigger;
  c._dirty = false;
}

void Physics3DSystem::SyncCollider(Collider& c) {
  if (c._failed) return;
  if (c._shape && c._builtTrigger != c.IsTrigger) {
    // No longer a trigger (or newly one): what it held leaves, and it is built anew.
    if (c._builtTrigger) {
      LeaveAll(c);
      std::erase(_triggers, &c);
    }
    c._dirty = true;
  }
  Rigidbody* rb = c._attached;
  if (c._dirty || !c._shape) {
    rb = c.IsTrigger ? nullptr : c.GetGameObject().GetComponentInParent<Rigidbody>();
    if (rb && !rb->_body) rb = nullptr;
  }
  if (c._dirty || !c._shape || ScaleDiffers(AbsScale(c.GetTransform()), c._builtScale)) {
    try {
      Rebuild(c, rb);
    } catch (...) {
      DestroyShape(c);
      c._failed = true;
      LogCaughtException(c.GetGameObject().Name() + "/" + c.TypeName(), std::current_exception());
      return;
    }
  }
  if (c._object) {
    int layer = c.GetGameObject().Layer();
    if (_layersChanged || layer != c._builtLayer) {
      c._world->removeCollisionObject(c._object.get());
      c._world->addCollisionObject(c._object.get(), Group(layer), static_cast<int>(_settings.layers.Row(layer)));
      c._builtLayer = layer;
    }
    btTransform want = ColliderPose(c);
    if (PoseDiffers(c._object->getWorldTransform(), want)) {
      c._object->setWorldTransform(want);
      c._world->updateSingleAabb(c._object.get());
    }
  } else if (c._attached && &c.GetGameObject() != &c._attached->GetGameObject()) {
    // A collider on a child of the body's object sits where the child is now.
    btCompoundShape& compound = *c._attached->_compound;
    int index = ChildIndexOf(compound, c._shape.get());
    btTransform local = BodyPose(c._attached->GetTransform()).inverse() * ColliderPose(c);
    if (index >= 0 && PoseDiffers(compound.getChildTransform(index), local)) {
      compound.updateChildTransform(index, local);
      c._attached->_massDirty = true;
    }
  }
}

// ---- sync and step ----

void Physics3DSystem::Sync() {
  for (Rigidbody* rb : _rigidbodies) SyncBody(*rb);
  for (std::size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i]);
  for (Rigidbody* rb : _rigidbodies) {
    if (!rb->_massDirty || !rb->_body) continue;
    rb->_massDirty = false;
    rb->ApplyMassProps();
    // The body answers for its first collider, and takes its material.
    btCompoundShape& compound = *rb->_compound;
    auto* first = static_cast<Collider*>(compound.getChildShape(0)->getUserPointer());
    rb->_body->setUserPointer(first);
    if (first) {
      rb->_body->setFriction(first->Friction);
      rb->_body->setRestitution(first->Bounciness);
    }
    rb->_world->updateSingleAabb(rb->_body.get());
  }
  for (std::size_t i = 0; i < _joints.size(); ++i) BuildJoint(*_joints[i]);
  _layersChanged = false;
}

void Physics3DSystem::FixedStep(float fixedDeltaTime) {
  if (_colliders.empty() && _rigidbodies.empty()) return;
  Sync();
  // Exactly one step of the fixed length: the app already runs the fixed-step loop.
  for (auto& w : _worlds) {
    w->world->stepSimulation(fixedDeltaTime, 0);
    w->collided = true;
  }
  WriteBack();
  UpdateTriggers();
}

bool Physics3DSystem::RaycastWorld(const Ray& ray, WorldRaycastHit& hit) {
  if (_colliders.empty()) return false;
  RaycastHit found;
  if (!Physics::Raycast(ray.origin, ray.direction, found, Physics::Infinity, Physics::DefaultRaycastLayers, true))
    return false;
  hit.gameObject = &found.collider->GetGameObject();
  hit.point = found.point;
  hit.distance = found.distance;
  return true;
}

// ---- triggers ----

void Physics3DSystem::UpdateTriggers() {
  // By index: a handler may add colliders, or take triggers away.
  for (std::size_t i = 0; i < _triggers.size(); ++i) {
    Collider& t = *_triggers[i];
    if (!t._ghost) continue;
    // A trigger under a body follows the pose the step just gave it.
    btTransform want = ColliderPose(t);
    if (PoseDiffers(t._ghost->getWorldTransform(), want)) {
      t._ghost->setWorldTransform(want);
      t._world->updateSingleAabb(t._ghost);
    }
  }
  for (std::size_t i = 0; i < _triggers.size(); ++i) UpdateTrigger(*_triggers[i]);
}

void Physics3DSystem::FindTouching(Collider& t) {
  btPairCachingGhostObject* ghost = t._ghost;
  _found.clear();
  TouchCallback touch;
  touch.ghost = ghost;
  touch.self = &t;
  touch.ownBody = t.OwnerRigidbody();
  touch.found = &_found;
  // The broadphase names candidates; the contact test says which truly overlap.
  for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i)
    t._world->contactPairTest(ghost, ghost->getOverlappingObject(i), touch);
  // Broadphase order is Bullet's business; several arrivals in one step are told in creation order.
  std::sort(_found.begin(), _found.end(),
            [](const Collider* x, const Collider* y) { return x->InstanceId() < y->InstanceId(); });
}

void Physics3DSystem::UpdateTrigger(Collider& t) {
  if (!t._ghost) return;
  FindTouching(t);

  // Each change is recorded before its stream runs, so a handler that
  // disables a collider (or the trigger) sees a consistent state and no pair
  // is reported twice.
  _before = t._inside;
  for (Collider* was : _before) {
    if (Contains(_found, was) || !Contains(t._inside, was)) continue;
    std::erase(t._inside, was);
    t._exit.Emit(was);
    if (!t._registered) return;
  }
  for (std::size_t i = 0; i < _found.size(); ++i) {
    Collider* now = _found[i];
    if (!now->_registered || Contains(t._inside, now)) continue;
    t._inside.push_back(now);
    t._enter.Emit(now);
    if (!t._registered || !t._ghost) return;
  }
}

void Physics3DSystem::LeaveAll(Collider& c) {
  // A scene that is going tells nobody: its handlers' owners are going too.
  bool quiet = false;
  for (auto& w : _worlds)
    if (w->scene == &c.GetGameObject().GetScene() && w->unloading) quiet = true;
  for (std::size_t i = 0; i < _triggers.size(); ++i) {
    Collider& t = *_triggers[i];
    if (&t == &c || !Contains(t._inside, &c)) continue;
    std::erase(t._inside, &c);
    if (!quiet) t._exit.Emit(&c);
  }
  while (!c._inside.empty()) {
    Collider* other = c._inside.front();
    c._inside.erase(c._inside.begin());
    if (!quiet) c._exit.Emit(other);
  }
}

// ---- joints ----

void Physics3DSystem::Unregister(Joint& joint) {
  TakeDown(joint);
  std::erase(_joints, &joint);
}

void Physics3DSystem::ReleaseJoints(const Rigidbody& body) {
  for (Joint* j : _joints) {
    if (j->_bodyB == &body) j->_waitForConnected = true;
    if (j->_bodyA == &body || j->_bodyB == &body) TakeDown(*j);
  }
}

void Physics3DSystem::TakeDown(Joint& j) {
  if (j._constraint && j._bodyA && j._bodyA->_world) j._bodyA->_world->removeConstraint(j._constraint.get());
  j._constraint.reset();
  j._bodyA = nullptr;
  j._bodyB = nullptr;
}

void Physics3DSystem::BuildJoint(Joint& j) {
  if (j._constraint || j._failed) return;
  Rigidbody* a = j.GetComponent<Rigidbody>();
  if (!a || !a->_body) return;
  Rigidbody* b = j.ConnectedBody.Get();
  if (!b && j._waitForConnected) return;
  if (b && (!b->_body || b->_world != a->_world || b == a)) return;
  j._waitForConnected = false;

  const Transform& t = j.GetTransform();
  Vector3 axis = t.TransformDirection(j.Axis).Normalized();
  if (axis.SqrMagnitude() < 1e-12f) axis = t.Right();
  Vector3 second = t.TransformDirection(j.SecondaryAxis());
  second = second - axis * Vector3::Dot(second, axis);
  if (second.SqrMagnitude() < 1e-8f) {
    second = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right());
    second = Vector3::Cross(second, axis);
  }
  second = second.Normalized();
  Vector3 third = Vector3::Cross(axis, second);
  btMatrix3x3 basis(axis.x, second.x, third.x, axis.y, second.y, third.y, axis.z, second.z, third.z);
  btTransform frame(basis, ToBt(t.TransformPoint(j.Anchor)));
  btTransform frameA = a->_body->getWorldTransform().inverse() * frame;
  btTransform frameB = b ? b->_body->getWorldTransform().inverse() * frame : frame;
  try {
    j._constraint = j.MakeConstraint(*a->_body, b ? b->_body.get() : nullptr, frameA, frameB);
  } catch (...) {
    j._failed = true;
    LogCaughtException(j.GetGameObject().Name() + "/" + j.TypeName(), std::current_exception());
    return;
  }
  a->_world->addConstraint(j._constraint.get(), !j.EnableCollision);
  j._bodyA = a;
  j._bodyB = b;
}

}  // namespace engine
