#pragma once
// A 2D rigid body on Box2D. The body follows its object's transform when
// game code moves it, and the transform follows the body after each step.
// An object that waits inactive until it is needed can have its body made
// ahead (Physics2DSystem::Prepare): enabling it then only switches that body on.
#include <box2d/b2_body.h>

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"
#include "engine/physics2d/detail/node_sync.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType = RigidbodyType2D::Dynamic;
  float GravityScale = 1;
  float LinearDrag = 0;
  float AngularDrag = 0.05f;
  bool FreezeRotation = false;

  Vector2 Velocity() const;
  void SetVelocity(Vector2 v);
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  float Mass() const;
  // Moves the body (and its object) at once, as a teleport.
  void SetPosition(Vector2 position);

  b2Body* Body() const { return _body; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2DSystem;
  b2BodyDef MakeBodyDef() const;
  // Puts the prepared body where the node stands, at rest; the next sync switches it on.
  void SwitchOnPrepared();

  b2Body* _body = nullptr;      // the body while enabled (one woken from prepared is switched on by the next sync)
  b2Body* _prepared = nullptr;  // made ahead while inactive, switched off until the next OnEnable
  // The node as the last write-back left it, and the body's angle it was
  // turned to then: while both hold, the node's rotation is still right.
  detail::NodeSync _written;
  float _writtenAngle = 0;
  std::uint32_t _versionBeforeWriteBack = 0;  // the node's world version as the last write-back found it
};

}  // namespace engine
