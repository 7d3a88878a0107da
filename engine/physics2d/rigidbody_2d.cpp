#include "engine/physics2d/rigidbody_2d.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"

namespace engine {

// Copies the settings only. _body stays null in the copy, which gets a body of its own when
// enabled; a shared pointer would have two components destroying one body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      BodyType(other.BodyType),
      GravityScale(other.GravityScale),
      LinearDrag(other.LinearDrag),
      AngularDrag(other.AngularDrag),
      FreezeRotation(other.FreezeRotation) {}

Rigidbody2D::~Rigidbody2D() {
  // An object destroyed before it ever woke gets no OnDestroy: its body made ahead goes here.
  if (!_prepared || !Context::HasCurrent()) return;
  if (auto* system = Context::Current().Find<Physics2DSystem>()) system->DestroyPrepared(*this);
}

b2BodyDef Rigidbody2D::MakeBodyDef() const {
  const Transform& t = GetTransform();
  b2BodyDef def;
  def.type = BodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : BodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                      : b2_staticBody;
  def.position = {t.Position().x, t.Position().y};
  Quaternion q = t.Rotation();
  def.angle = 2.0f * std::atan2(q.z, q.w);
  def.gravityScale = GravityScale;
  def.linearDamping = LinearDrag;
  def.angularDamping = AngularDrag;
  def.fixedRotation = FreezeRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  return def;
}

void Rigidbody2D::OnEnable() {
  auto& system = Physics2DSystem::Current();
  if (_prepared) {
    SwitchOnPrepared();
    system.Register(*this);
    return;
  }
  const b2BodyDef def = MakeBodyDef();
  _body = system.CreateBody(GetGameObject().GetScene(), def);
  system.Register(*this);
  // Colliders below move their fixtures onto this body at the next sync.
  // Kept between calls: a drop of many pieces enables as many bodies in one frame.
  static std::vector<Collider2D*> below;
  below.clear();
  GetGameObject().GetComponentsInChildren(below, true);
  for (Collider2D* c : below) c->MarkDirty();
}

void Rigidbody2D::SwitchOnPrepared() {
  // As a body made now would be: where the node is, unmoving, with the
  // settings as they are now. Its fixtures were built with it, so the colliders
  // that wake with it keep theirs; one that gave its fixture up meanwhile
  // builds anew at the next sync, as every collider without a fixture does.
  _body = _prepared;
  _prepared = nullptr;
  // A collider that sleeps on while its body wakes (on a child left inactive, or switched off) lets its fixture go.
  for (b2Fixture* f = _body->GetFixtureList(); f;) {
    b2Fixture* next = f->GetNext();
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!c->GetGameObject().ActiveInHierarchy() || !c->Enabled()) c->DestroyFixture();
    f = next;
  }
  const b2BodyDef def = MakeBodyDef();
  _body->SetType(def.type);
  _body->SetGravityScale(def.gravityScale);
  _body->SetLinearDamping(def.linearDamping);
  _body->SetAngularDamping(def.angularDamping);
  _body->SetFixedRotation(def.fixedRotation);
  _body->SetTransform(def.position, def.angle);
  _body->SetLinearVelocity({0, 0});
  _body->SetAngularVelocity(0);
  // Switched on by the next sync, where its colliders would have built their
  // fixtures: Box2D meets the fixtures in the order it would have met new ones.
}

// Colliders are detached and the component unregistered while the body still exists; clearing
// _body last makes later calls take their no-body path.
void Rigidbody2D::OnDisable() {
  auto& system = Physics2DSystem::Current();
  // The fixtures go with the body; their colliders rebuild on a body of their own.
  system.DetachColliders(*this);
  system.Unregister(*this);
  system.DestroyBody(_body);
  _body = nullptr;
}

void Rigidbody2D::OnDestroy() {
  // A body made ahead that never woke: its fixtures are the colliders' that were built on it.
  if (_prepared) Physics2DSystem::Current().DestroyPrepared(*this);
}

Vector2 Rigidbody2D::Velocity() const {
  if (!_body) return {};
  auto v = _body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (_body) _body->SetLinearVelocity({v.x, v.y});
}

// Box2D works in radians, the public interface in degrees.
float Rigidbody2D::AngularVelocity() const { return _body ? _body->GetAngularVelocity() * Mathf::Rad2Deg : 0; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (_body) _body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!_body) return;
  Physics2DSystem::Current().Sync();  // fixtures give the body its mass
  // The true argument wakes a sleeping body, which would otherwise ignore the push.
  if (mode == ForceMode2D::Force) _body->ApplyForceToCenter({force.x, force.y}, true);
  else _body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

float Rigidbody2D::Mass() const {
  if (!_body) return 0;
  Physics2DSystem::Current().Sync();
  return _body->GetMass();
}

// A 2D position has no depth, so the object's z is kept, as is the body's angle. Transform and
// body are both written here, so they agree without waiting for a step.
void Rigidbody2D::SetPosition(Vector2 position) {
  Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({position.x, position.y, p.z});
  if (!_body) return;
  _body->SetTransform({position.x, position.y}, _body->GetAngle());
  Physics2DSystem::Current().NoteWorldChanged();
}

}  // namespace engine
