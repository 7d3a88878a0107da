#include "engine/physics2d/physics_2d_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"

namespace engine {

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

void Teleport(b2Body& body, const Transform& t) {
  Vector3 p = t.Position();
  body.SetTransform({p.x, p.y}, ZAngle(t));
}

Vector2 AbsScale(const Transform& t) {
  Vector3 s = t.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace

Physics2DSystem& Physics2DSystem::Current() {
  Context& app = Context::Current();
  if (auto* s = app.Find<Physics2DSystem>()) return *s;
  return app.Add(std::make_unique<Physics2DSystem>());
}

void Physics2DSystem::SetGravity(Vector2 gravity) {
  _gravity = gravity;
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
  return w.world->CreateBody(&def);
}

void Physics2DSystem::DestroyBody(b2Body* body) {
  for (std::size_t i = 0; i < _worlds.size(); ++i) {
    World& w = _worlds[i];
    if (w.world.get() != body->GetWorld()) continue;
    w.world->DestroyBody(body);
    // A world goes with its last body, so a new scene never meets an old scene's world.
    if (--w.bodies == 0) _worlds.erase(_worlds.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void Physics2DSystem::Unregister(Rigidbody2D& body) { std::erase(_rigidbodies, &body); }
void Physics2DSystem::Unregister(Collider2D& collider) { std::erase(_colliders, &collider); }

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
  // A collider on a child of the body's object sits where the child is.
  Vector3 world = t.Position();
  b2Vec2 center = body->GetLocalPoint({world.x, world.y});
  b2FixtureDef def;
  def.shape = &c.MakeShape({center.x, center.y}, scale);
  def.density = c.Density;
  def.friction = c.Friction;
  def.restitution = c.Bounciness;
  def.isSensor = c.IsTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c._fixture = body->CreateFixture(&def);
  c._attached = rigidbody;
  c._builtScale = scale;
  c._dirty = false;
}

void Physics2DSystem::Sync() {
  for (Rigidbody2D* rb : _rigidbodies)
    if (rb->_body && PoseDiffers(*rb->_body, rb->GetTransform())) Teleport(*rb->_body, rb->GetTransform());
  for (Collider2D* c : _colliders) {
    if (c->_failed) continue;
    // Which body a collider belongs to changes only when a body comes or goes,
    // and both mark the colliders concerned dirty; otherwise the search is skipped.
    Rigidbody2D* rb = c->_attached;
    if (c->_dirty || !c->_fixture) {
      rb = c->GetGameObject().GetComponentInParent<Rigidbody2D>();
      if (rb && !rb->_body) rb = nullptr;
    }
    Vector2 scale = AbsScale(c->GetTransform());
    if (c->_dirty || !c->_fixture || scale != c->_builtScale) {
      try {
        Rebuild(*c, rb, scale);
      } catch (...) {
        c->_failed = true;
        LogCaughtException(c->GetGameObject().Name() + "/" + c->TypeName(), std::current_exception());
        continue;
      }
    }
    if (c->_ownBody && PoseDiffers(*c->_ownBody, c->GetTransform())) Teleport(*c->_ownBody, c->GetTransform());
  }
}

void Physics2DSystem::FixedStep(float fixedDeltaTime) {
  if (_colliders.empty() && _rigidbodies.empty()) return;
  Sync();
  for (auto& w : _worlds) w.world->Step(fixedDeltaTime, kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* rb : _rigidbodies) {
    b2Body* body = rb->_body;
    if (!body || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
    Transform& t = rb->GetTransform();
    Vector3 p = t.Position();
    t.SetPosition({body->GetPosition().x, body->GetPosition().y, p.z});
    Vector3 e = t.EulerAngles();
    t.SetRotation(Quaternion::Euler(e.x, e.y, body->GetAngle() * Mathf::Rad2Deg));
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
