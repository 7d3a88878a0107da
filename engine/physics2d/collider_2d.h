#pragma once
// The base of 2D colliders: a Box2D fixture on the body of the object's
// Rigidbody2D (searched up the hierarchy), or on a static body of its own.
// Sizes follow the object's world scale; a change of shape, scale or
// material rebuilds the fixture before the next step or query.
#include <box2d/b2_fixture.h>

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vector2 Offset;
  bool IsTrigger = false;
  float Density = 1;
  float Friction = 0.4f;
  float Bounciness = 0;

  Rigidbody2D* AttachedRigidbody() const { return _attached; }
  // Whether the world point lies inside this collider.
  bool OverlapPoint(Vector2 worldPoint) const;
  // Asks for the fixture to be rebuilt, after a field was changed.
  void MarkDirty() {
    _dirty = true;
    _failed = false;
    ++s_changes;
  }

 protected:
  Collider2D() = default;
  Collider2D(const Collider2D& other);
  void OnEnable() override;
  void OnDisable() override;

  // The shape in the body's space for the given world scale; `center` is
  // where the collider's origin sits in the body's space.
  virtual const b2Shape& MakeShape(Vector2 center, Vector2 scale) = 0;

 private:
  friend class Physics2DSystem;
  friend class Rigidbody2D;
  void DestroyFixture();
  // The fixture went with its body.
  void ForgetFixture();

  b2Fixture* _fixture = nullptr;
  b2Body* _ownBody = nullptr;  // a static body when there is no Rigidbody2D
  Rigidbody2D* _attached = nullptr;
  Vector2 _builtScale{-1, -1};
  bool _dirty = true;
  bool _failed = false;  // its shape was refused; it waits for MarkDirty

  // Rises whenever any collider is marked dirty or loses its fixture, so the
  // sync can tell at a glance that every fixture it built is still there.
  static inline std::uint64_t s_changes = 0;
};

}  // namespace engine
