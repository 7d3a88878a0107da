#include "engine/physics2d/collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/rigidbody_2d.h"

namespace engine {

// Fixture, body and attachment keep their null defaults, so a copy never shares the source's
// fixture.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      Offset(other.Offset),
      IsTrigger(other.IsTrigger),
      Density(other.Density),
      Friction(other.Friction),
      Bounciness(other.Bounciness) {}

Collider2D::~Collider2D() { DestroyFixture(); }

void Collider2D::OnEnable() {
  auto& system = Physics2DSystem::Current();
  // A fixture built ahead on a prepared body (Physics2DSystem::Prepare) is kept
  // when that body wakes now as well; when it does not, the prepared body is
  // let go, and the colliders build as they would have without it.
  if (_fixture && _attached && !_attached->Enabled()) system.DestroyPrepared(*_attached);
  if (!_fixture) _dirty = true;
  system.Register(*this);
}

void Collider2D::OnDisable() {
  DestroyFixture();
  Physics2DSystem::Current().Unregister(*this);
}

void Collider2D::ForgetFixture() {
  _fixture = nullptr;
  _attached = nullptr;
  _dirty = true;
  ++s_changes;
}

void Collider2D::DestroyFixture() {
  if (!_fixture) return;
  if (_ownBody) {
    Physics2DSystem::Current().DestroyBody(_ownBody);  // takes the fixture with it
  } else {
    _fixture->GetBody()->DestroyFixture(_fixture);
  }
  _fixture = nullptr;
  _ownBody = nullptr;
  _attached = nullptr;
  _dirty = true;
  ++s_changes;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  // The sync may build or replace the fixture, so it runs before _fixture is read.
  Physics2DSystem::Current().Sync();
  return _fixture && _fixture->TestPoint({worldPoint.x, worldPoint.y});
}

}  // namespace engine
