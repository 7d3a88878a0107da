#include "games/physics/ball.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics3d/rigidbody.h"

// The spawn point is taken from the scene at Start, so there is no field to set.
void Ball::Register(engine::TypeRegistry& types) { types.Component<Ball>("Ball"); }

void Ball::Awake() { _rigidbody = GetComponent<engine::Rigidbody>(); }

void Ball::Start() { _spawn = GetTransform().Position(); }

void Ball::Update() {
  engine::Transform& node = GetTransform();
  if (!(node.Position().y < kFallHeight)) return;
  node.SetPosition(_spawn);
  if (auto* body = _rigidbody.Get()) body->SetVelocity({0, 0, 0});
}
