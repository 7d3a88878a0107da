#pragma once
// The base of 3D colliders. A collider under a Rigidbody (searched up the
// hierarchy) is one child shape of that body's compound; any other collider
// is a static collision object of its own that follows its transform when
// game code moves it. A trigger is always an object of its own, a ghost that
// follows its transform every step (moved by code, by an animation or by the
// body it sits under) and reports what enters and leaves it.
//
// Trigger streams, on the trigger collider: TriggerEnter() and TriggerExit()
// emit the other collider, exactly once per pair and in that order. A
// collider that is disabled or destroyed while inside leaves at that moment
// (its exit runs while it still exists); so does everything inside a trigger
// that is disabled or destroyed. Colliders of the trigger's own body are not
// reported.
//
// Every collider's Bullet shape, and its own collision object, carry a user
// pointer back to the collider: see Physics3DSystem::ColliderOf.
//
// Layers: a collider of its own collides by its object's layer; the
// colliders of a body make one Bullet object and collide by the layer of the
// body's object.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/reactive/event_stream.h"

class btCollisionShape;
class btCollisionObject;
class btPairCachingGhostObject;
class btDiscreteDynamicsWorld;

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  Vector3 Center;  // the shape's centre in the object's space
  bool IsTrigger = false;
  float Friction = 0.6f;
  float Bounciness = 0;

  // The body this collider moves with, or null for a static collider or a trigger.
  Rigidbody* AttachedRigidbody() const { return _attached; }
  // The body whose colliders a trigger leaves out, or null.
  Rigidbody* OwnerRigidbody() const;

  Stream<Collider*>& TriggerEnter() { return _enter; }
  Stream<Collider*>& TriggerExit() { return _exit; }
  // The colliders inside this trigger now, in the order they entered.
  const std::vector<Collider*>& Inside() const { return _inside; }

  // The collision object this collider is part of (its own, or its body's), or null before the first step.
  btCollisionObject* CollisionObject() const;
  btCollisionShape* Shape() const { return _shape.get(); }

  // Asks for the shape to be rebuilt before the next step, after a field was changed.
  void MarkDirty() {
    _dirty = true;
    _failed = false;
  }

 protected:
  Collider();
  Collider(const Collider& other);
  void OnEnable() override;
  void OnDisable() override;

  // The shape for the object's (absolute) world scale, centred at its own origin.
  // Throws std::invalid_argument for a shape that cannot be built.
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) = 0;
  // Whether the shape may be part of a moving body (triangle meshes may not).
  virtual bool CanMove() const { return true; }

 private:
  friend class Physics3DSystem;
  friend class Rigidbody;

  std::unique_ptr<btCollisionShape> _shape;
  std::unique_ptr<btCollisionObject> _object;  // own object: static collider or trigger ghost
  btPairCachingGhostObject* _ghost = nullptr;  // _object, when this is a trigger
  btDiscreteDynamicsWorld* _world = nullptr;   // where _object is
  Rigidbody* _attached = nullptr;              // the body whose compound holds _shape
  Vector3 _builtScale{-1, -1, -1};
  int _builtLayer = -1;
  bool _builtTrigger = false;
  bool _dirty = true;
  bool _failed = false;      // its shape was refused; it waits for MarkDirty
  bool _registered = false;  // enabled and known to the system
  std::vector<Collider*> _inside;
  Stream<Collider*> _enter;
  Stream<Collider*> _exit;
};

}  // namespace engine
