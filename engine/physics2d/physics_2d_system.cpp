#include "engine/physics2d/physics_2d_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"

namespace engine {

bool detail::NodeSync::Matches(const Transform& t) const { return node == &t && version == t.WorldVersion(); }

void detail::NodeSync::Record(Transform& t) {
  node = &t;
  cell = &t.WorldVersionCell();
  version = t.WorldVersion();
}

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Transforms round-trip through parent conversions; only a real move teleports a body.
constexpr float kPoseTolerance = 1e-4f;

float ZAngle(const Transform& t) {
  Quaternion q = t.Rotation();
  return 2.0f * std::atan2(q.z, q.w);
}

bool PoseDiffers(const b2Body& body, const Transform& t) {
  Vector3 p = t.Position();
  b2Vec2 bp = body.GetPosition();
  float da = std::remainder(ZAngle(t) - body.GetAngle(), 2.0f * Mathf::PI);
  return std::fabs(p.x - bp.x) > kPoseTolerance || std::fabs(p.y - bp.y) > kPoseTolerance ||
         std::fabs(da) > kPoseTolerance;
}

Vector2 AbsScale(const Transform& t) {
  Vector3 s = t.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace

Physics2DSystem& Physics2DSystem::Current() { return Context::Current().Get<Physics2DSystem>(); }

void Physics2DSystem::Teleport(b2Body& body, const Transform& t) {
  Vector3 p = t.Position();
  body.SetTransform({p.x, p.y}, ZAngle(t));
  _worldChanged = true;
}

void Physics2DSystem::SetGravity(Vector2 gravity) {
  _gravity = gravity;
  _worldChanged = true;
  for (auto& w : _worlds) w.world->SetGravity({gravity.x, gravity.y});
}

Physics2DSystem::World& Physics2DSystem::WorldFor(Scene& scene) {
  for (auto& w : _worlds)
    if (w.scene == &scene) return w;
  _worlds.push_back({&scene, std::make_unique<b2World>(b2Vec2{_gravity.x, _gravity.y}), 0});
  return _worlds.back();
}

b2Body* Physics2DSystem::CreateBody(Scene& scene, const b2BodyDef& def) {
  World& w = WorldFor(scene);
  ++w.bodies;
  _worldChanged = true;
  return w.world->CreateBody(&def);
}

void Physics2DSystem::DestroyBody(b2Body* body) {
  for (std::size_t i = 0; i < _worlds.size(); ++i) {
    World& w = _worlds[i];
    if (w.world.get() != body->GetWorld()) continue;
    w.world->DestroyBody(body);
    _worldChanged = true;
    // A world goes with its last body, so a new scene never meets an old scene's world.
    if (--w.bodies == 0) _worlds.erase(_worlds.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void Physics2DSystem::Reserve(std::size_t bodies, std::size_t colliders) {
  _rigidbodies.reserve(_rigidbodies.size() + bodies);
  _bodyRecords.reserve(_rigidbodies.size() + bodies);
  _colliders.reserve(_colliders.size() + colliders);
  _colliderRecords.reserve(_colliders.size() + colliders);
}

void Physics2DSystem::Register(Rigidbody2D& body) {
  _rigidbodies.push_back(&body);
  _bodyRecords.push_back({{}, body._body});
  _recordsCurrent = false;  // a new item's record holds no node yet
}

void Physics2DSystem::Register(Collider2D& collider) {
  _colliders.push_back(&collider);
  _colliderRecords.emplace_back();
  _recordsCurrent = false;
}

// The records of the others stay as they are: each is still beside its own item.
void Physics2DSystem::Unregister(Rigidbody2D& body) {
  const auto at = std::find(_rigidbodies.begin(), _rigidbodies.end(), &body);
  if (at == _rigidbodies.end()) return;
  _bodyRecords.erase(_bodyRecords.begin() + (at - _rigidbodies.begin()));
  _rigidbodies.erase(at);
}

void Physics2DSystem::Unregister(Collider2D& collider) {
  const auto at = std::find(_colliders.begin(), _colliders.end(), &collider);
  if (at == _colliders.end()) return;
  _colliderRecords.erase(_colliderRecords.begin() + (at - _colliders.begin()));
  _colliders.erase(at);
}

void Physics2DSystem::DetachColliders(const Rigidbody2D& body) {
  for (Collider2D* c : _colliders)
    if (c->_attached == &body) c->DestroyFixture();
}

void Physics2DSystem::Rebuild(Collider2D& c, Rigidbody2D* rigidbody, Vector2 scale) {
  c.DestroyFixture();
  Transform& t = c.GetTransform();
  b2Body* body = rigidbody ? rigidbody->_body : nullptr;
  if (!body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {t.Position().x, t.Position().y};
    def.angle = ZAngle(t);
    def.userData.pointer = 0;
    c._ownBody = body = CreateBody(c.GetGameObject().GetScene(), def);
  }
  BuildFixture(c, rigidbody, *body, scale);
  _worldChanged = true;
}

void Physics2DSystem::BuildFixture(Collider2D& c, Rigidbody2D* rigidbody, b2Body& body, Vector2 scale) {
  // A collider on a child of the body's object sits where the child is.
  Vector3 world = c.GetTransform().Position();
  b2Vec2 center = body.GetLocalPoint({world.x, world.y});
  b2FixtureDef def;
  def.shape = &c.MakeShape({center.x, center.y}, scale);
  def.density = c.Density;
  def.friction = c.Friction;
  def.restitution = c.Bounciness;
  def.isSensor = c.IsTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c._fixture = body.CreateFixture(&def);
  c._attached = rigidbody;
  c._builtScale = scale;
  c._dirty = false;
}

void Physics2DSystem::Prepare(GameObject& object) {
  if (object.ActiveInHierarchy()) return;
  _preparing.clear();
  object.GetComponentsInChildren(_preparing, true);
  for (Rigidbody2D* rb : _preparing) {
    if (rb->_body || rb->_prepared) continue;
    b2BodyDef def = rb->MakeBodyDef();
    def.enabled = false;
    // A body switched off changes nothing a step would see: the world is not marked changed.
    World& w = WorldFor(rb->GetGameObject().GetScene());
    ++w.bodies;
    rb->_prepared = w.world->CreateBody(&def);
  }
  _preparingColliders.clear();
  object.GetComponentsInChildren(_preparingColliders, true);
  for (Collider2D* c : _preparingColliders) {
    if (c->_fixture || !c->Enabled()) continue;
    Rigidbody2D* rb = c->GetGameObject().GetComponentInParent<Rigidbody2D>();
    if (!rb || !rb->_prepared) continue;
    try {
      BuildFixture(*c, rb, *rb->_prepared, AbsScale(c->GetTransform()));
    } catch (...) {
      // Refused now, refused when it wakes: it is built, and reported, then.
      c->_dirty = true;
    }
  }
}

void Physics2DSystem::DestroyPrepared(Rigidbody2D& rb) {
  if (!rb._prepared) return;
  for (b2Fixture* f = rb._prepared->GetFixtureList(); f; f = f->GetNext())
    reinterpret_cast<Collider2D*>(f->GetUserData().pointer)->ForgetFixture();
  b2Body* body = rb._prepared;
  rb._prepared = nullptr;
  DestroyBody(body);
}

void Physics2DSystem::SwitchOn(b2Body& body) {
  body.SetEnabled(true);
  body.SetAwake(true);
  _worldChanged = true;
}

void Physics2DSystem::SyncBody(Rigidbody2D& rb, BodyRecord& record) {
  if (!rb._body) {
    record.synced.node = nullptr;
    return;
  }
  // A body made ahead with no fixture on it waits for no collider.
  if (!rb._body->IsEnabled() && !rb._body->GetFixtureList()) SwitchOn(*rb._body);
  Transform& t = rb.GetTransform();
  if (record.synced.Matches(t)) return;
  if (PoseDiffers(*rb._body, t)) Teleport(*rb._body, t);
  record.synced.Record(t);
}

void Physics2DSystem::SyncCollider(Collider2D& c, ColliderRecord& record) {
  SyncColliderNode(c, record.synced);
  // Which body the collider rides on changes only here and when its fixture
  // goes, which counts as a collider change and brings the next sync here.
  const Rigidbody2D* attached = c._attached;
  record.ownBody = attached && &attached->GetGameObject() == &c.GetGameObject() ? attached : nullptr;
}

void Physics2DSystem::SyncColliderNode(Collider2D& c, detail::NodeSync& synced) {
  if (c._failed) {
    synced.node = nullptr;  // passed by until it is marked dirty
    return;
  }
  Transform& t = c.GetTransform();
  if (!c._dirty && c._fixture && synced.Matches(t)) return;
  // Only its own body's write-back moved the node since: the fixture rides
  // on the body, and a write-back changes no scale.
  if (const Rigidbody2D* own = c._attached;
      !c._dirty && c._fixture && own && &own->GetGameObject() == &c.GetGameObject() && synced.node == &t &&
      synced.version == own->_versionBeforeWriteBack && own->_written.Matches(t)) {
    synced.Record(t);
    return;
  }
  // Which body a collider belongs to changes only when a body comes or goes,
  // and both mark the colliders concerned dirty; otherwise the search is skipped.
  Rigidbody2D* rb = c._attached;
  if (c._dirty || !c._fixture) {
    rb = c.GetGameObject().GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->_body) rb = nullptr;
  }
  // A body made ahead joins the broad-phase here, where its collider would have built its fixture.
  auto switchOnWaitingBody = [&] {
    if (rb && rb->_body && !rb->_body->IsEnabled()) SwitchOn(*rb->_body);
  };
  Vector2 scale = AbsScale(t);
  if (c._dirty || !c._fixture || scale != c._builtScale) {
    try {
      Rebuild(c, rb, scale);
    } catch (...) {
      c._failed = true;
      synced.node = nullptr;
      LogCaughtException(c.GetGameObject().Name() + "/" + c.TypeName(), std::current_exception());
      switchOnWaitingBody();
      return;
    }
  }
  switchOnWaitingBody();
  if (c._ownBody && PoseDiffers(*c._ownBody, t)) Teleport(*c._ownBody, t);
  synced.Record(t);
}

void Physics2DSystem::Sync() {
  // Only what moved since the last sync is looked at: a node's world version
  // stays put while neither game code nor the write-back touches it.
  if (_recordsCurrent && _recordsHierarchyVersion == GameObject::HierarchyVersion() &&
      _recordsColliderChanges == Collider2D::s_changes) {
    // No node was replaced or re-parented, nothing registered and no collider
    // was marked dirty or lost its fixture: each record's node is its item's,
    // so a resting item costs its record and its node's version cell.
    for (std::size_t i = 0; i < _bodyRecords.size(); ++i) {
      BodyRecord& record = _bodyRecords[i];
      if (record.synced.node && !record.synced.Holds()) SyncBody(*_rigidbodies[i], record);
    }
    for (std::size_t i = 0; i < _colliderRecords.size(); ++i) {
      ColliderRecord& record = _colliderRecords[i];
      detail::NodeSync& synced = record.synced;
      if (!synced.node || synced.Holds()) continue;
      const std::uint32_t version = synced.node->WorldVersion();
      // The pass-by of a collider whose only move was its own body's
      // write-back (see SyncColliderNode), read from the body alone: the
      // collider's fixture is there and needs no rebuild, as nothing counted
      // as a collider change.
      if (const Rigidbody2D* own = record.ownBody; own && synced.version == own->_versionBeforeWriteBack &&
                                                   own->_written.node == synced.node &&
                                                   own->_written.version == version) {
        synced.version = version;
        continue;
      }
      SyncCollider(*_colliders[i], record);
    }
  } else {
    // Every item is reached through its component, which finds its node as it is now.
    for (std::size_t i = 0; i < _rigidbodies.size(); ++i) SyncBody(*_rigidbodies[i], _bodyRecords[i]);
    for (std::size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i], _colliderRecords[i]);
  }
  // The rebuilds above count as collider changes, but they left their
  // colliders with fresh fixtures (or refused): no record went stale by them.
  _recordsCurrent = true;
  _recordsHierarchyVersion = GameObject::HierarchyVersion();
  _recordsColliderChanges = Collider2D::s_changes;
}

void Physics2DSystem::WriteBack(Rigidbody2D& rb, Transform& t, const b2Body& body) {
  const b2Vec2 p = body.GetPosition();
  const float angle = body.GetAngle();
  // Nothing has touched the node since the last write-back, and the body has
  // not turned (a resting piece, a body with its rotation frozen): the
  // rotation written then still holds, and only the position moves.
  const bool turnHolds = rb._written.Matches(t) && rb._writtenAngle == angle;
  rb._writtenAngle = angle;
  const Transform* parent = t.Parent();
  auto turned = [&] {
    // A body in the plane turns about z only; the rest of the node's rotation is kept.
    const Quaternion rotation = t.Rotation();
    if (rotation.x == 0 && rotation.y == 0) return Quaternion::AngleAxis(angle * Mathf::Rad2Deg, Vector3::Forward());
    const Vector3 e = rotation.EulerAngles();
    return Quaternion::Euler(e.x, e.y, angle * Mathf::Rad2Deg);
  };
  if (!parent) {
    if (!turnHolds) t.SetLocalRotation(turned());
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
    return;
  }
  const Matrix4x4& toWorld = parent->LocalToWorldMatrix();
  bool plain = true;  // the parent neither turns nor scales: local is world minus its origin
  for (int row = 0; row < 3 && plain; ++row)
    for (int col = 0; col < 3; ++col)
      if (toWorld.At(row, col) != (row == col ? 1.0f : 0.0f)) {
        plain = false;
        break;
      }
  if (plain) {
    if (!turnHolds) t.SetLocalRotation(turned());
    t.SetLocalPosition({p.x - toWorld.At(0, 3), p.y - toWorld.At(1, 3), t.LocalPosition().z});
    return;
  }
  // Bodies usually share a parent (the pieces of a field), so one inverse serves them all.
  if (!_parentInverse.valid || std::memcmp(_parentInverse.toWorld.m, toWorld.m, sizeof toWorld.m) != 0) {
    _parentInverse.valid = true;
    _parentInverse.toWorld = toWorld;
    _parentInverse.inverse = toWorld.Inverse();
    _parentInverse.rotation = parent->Rotation().Inverse();
  }
  const float z = t.Position().z;
  if (!turnHolds) t.SetLocalRotation((_parentInverse.rotation * turned()).Normalized());
  t.SetLocalPosition(_parentInverse.inverse.MultiplyPoint({p.x, p.y, z}));
}

void Physics2DSystem::FixedStep(float fixedDeltaTime) {
  if (_colliders.empty() && _rigidbodies.empty()) return;
  Sync();
  // A body that falls asleep in a step has still moved in it, so the bodies
  // awake before the step are written back as well as those awake after it.
  // Both loops read the bodies from the records, so a sleeping body costs its
  // record and its Box2D body, and its component is not reached.
  bool anyAwake = false;
  for (BodyRecord& record : _bodyRecords) {
    record.awakeBeforeStep = record.body && record.body->IsAwake();
    anyAwake |= record.awakeBeforeStep;
  }
  // A world at rest comes out of a Box2D step as it went in: a step moves and
  // collides awake bodies only, and every body sleeps. Box2D would still walk
  // all of its bodies and contacts to find that out, which on a resting pile
  // costs more than the rest of the frame's physics. So the worlds wait for a
  // body to wake (a force, a velocity, a touching contact destroyed) or for a
  // change made outside a step: a body or fixture made or destroyed, a
  // teleport, new gravity.
  if (anyAwake || _worldChanged || _colliderChangesAtStep != Collider2D::s_changes) {
    for (auto& w : _worlds) w.world->Step(fixedDeltaTime, kVelocityIterations, kPositionIterations);
    _worldChanged = false;
    _colliderChangesAtStep = Collider2D::s_changes;
  }
  // The sync above left every record of a body on its node; nothing in a
  // Box2D step re-parents or replaces one, but only the versions can say so.
  const bool nodesKept = _recordsCurrent && _recordsHierarchyVersion == GameObject::HierarchyVersion();
  for (std::size_t i = 0; i < _bodyRecords.size(); ++i) {
    BodyRecord& record = _bodyRecords[i];
    b2Body* body = record.body;
    if (!body || body->GetType() == b2_staticBody || !(body->IsAwake() || record.awakeBeforeStep)) continue;
    Rigidbody2D& rb = *_rigidbodies[i];
    Transform& t = nodesKept && record.synced.node ? *record.synced.node : rb.GetTransform();
    rb._versionBeforeWriteBack = t.WorldVersion();
    WriteBack(rb, t, *body);
    record.synced.Record(t);
    rb._written = record.synced;
  }
}

bool Physics2DSystem::RaycastWorld(const Ray& ray, WorldRaycastHit& hit) {
  // A ray parallel to the plane is seen at its origin, as a camera looking along it would.
  float distance = 0;
  if (std::fabs(ray.direction.z) > 1e-6f) distance = -ray.origin.z / ray.direction.z;
  const Vector3 point = ray.GetPoint(distance);
  Collider2D* collider = Physics2D::OverlapPoint(point.XY());
  if (!collider) return false;
  hit.gameObject = &collider->GetGameObject();
  hit.point = {point.x, point.y, 0};
  hit.distance = distance;
  return true;
}

}  // namespace engine
